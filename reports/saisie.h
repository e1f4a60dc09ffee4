// Checks of what the operator types into fields whose text goes into the
// reports, the settings file, the run record and file names.
#pragma once

#include <string>

// A text field holding a character the files cannot keep (outside
// Windows-1252, or a control character such as a line break or a tab) is
// refused: a box names the field (its label, Windows-1252) and the
// character, and the field gets the focus. True when the text can be kept.
bool saisie_texte_valide(int panel, int control, const std::string& libelle);

// A label as the message quotes it: without the colon that ends it on the panel.
std::string saisie_libelle(const char* libelle);
