// The link to the meter as a procedure sees it: opening it (with the
// COM1 / COM2 choice when the meter does not answer) and ending a procedure
// after a failed exchange.
#pragma once

// Opens the link through torv2_init on calib_port. 0 when the meter
// answered, 223 when it was not identified (after the error popup), -1 when
// the operator cancelled the port choice. On failure the menus are enabled.
int init_rs232(int model, int variant, int init);

// Ends the running procedure after a failed driver exchange: wait panel
// hidden, procedure panel hidden, menus enabled, link closed (torv2_err
// kept), then the operator is told which exchange failed.
void calib_affiche_erreur_fatale(const char* step, int code);
// Puts the meter back in corrected readings, where an adjustment phase
// ends and before a verification: 0, or the driver's code after the fatal
// error was shown.
int calib_mesures_corrigees();
// Text composed by the last fatal error ("step : code"), empty when none.
extern char calib_texte_erreur_fatale[256];
