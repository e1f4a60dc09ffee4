// Texts of the checks made on what the operator types (the information
// panel, the Other remark of the statement), Windows-1252. Where the German
// or Spanish text is empty the English one is shown: an empty warning would
// tell the operator nothing.
#pragma once

#include "messages.h"

// Title of the boxes that refuse an entry.
extern const char* const msg_saisie_titre[NB_LANGUES];
// A character the files cannot keep (%s: the field's label, %s: the
// character as described below, %d: its position in the text, from 1).
extern const char* const msg_saisie_caractere[NB_LANGUES];
// The character, named.
extern const char* const msg_saisie_saut_ligne[NB_LANGUES];
extern const char* const msg_saisie_tabulation[NB_LANGUES];
extern const char* const msg_saisie_controle[NB_LANGUES];   // %04X: its Unicode value
extern const char* const msg_saisie_hors_page[NB_LANGUES];  // %04X: its Unicode value
// A bidirectional control (%s: its name from the table, %04X: its value).
extern const char* const msg_saisie_bidi[NB_LANGUES];
struct saisie_nom_bidi {
    char32_t code;
    const char* noms[NB_LANGUES];
};
extern const saisie_nom_bidi msg_saisie_noms_bidi[];
extern const int msg_saisie_nb_noms_bidi;
// The label of an instrument's field (%s: the column, %d: the instrument 1-3).
extern const char* const msg_saisie_instrument[NB_LANGUES];
// An empty serial number (%s: the field's label).
extern const char* const msg_saisie_num_serie[NB_LANGUES];
// A threshold outside the field's limits: beside the field (%d, %d: lowest
// and highest), and when OK refuses it (%d, %d: lowest and highest, %d: typed).
extern const char* const msg_saisie_seuil_avis[NB_LANGUES];
extern const char* const msg_saisie_seuil[NB_LANGUES];

// The text of a group in the current language, the English one where it is empty.
const char* TS(const char* const group[NB_LANGUES]);
