// Ordinary errors: a popup with an entry of the error table.
#pragma once

// Hides the wait panel, then shows entry `entry` of the error table in the
// current language, titled "Error!".
void calib_affiche_erreur(int entry);
