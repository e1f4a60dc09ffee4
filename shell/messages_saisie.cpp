// Texts of the checks made on typed entries (see messages_saisie.h), Windows-1252.
#include "messages_saisie.h"

const char* const msg_saisie_titre[NB_LANGUES] = {"Saisie refus\xE9" "e", "Entry refused", "", ""};
const char* const msg_saisie_caractere[NB_LANGUES] = {
    "Le champ \xAB %s \xBB contient %s (caract\xE8re %d).\nLes rapports et le fichier de configuration sont "
    "\xE9" "crits en Windows-1252, une ligne par valeur : ce caract\xE8re n'y serait pas gard\xE9 tel quel.\n"
    "Remplacez-le ou supprimez-le.",
    "The field \"%s\" holds %s (character %d).\nThe reports and the settings file are written in "
    "Windows-1252, one line per value: that character would not be kept as typed.\nReplace it or remove it.",
    "", ""};
const char* const msg_saisie_saut_ligne[NB_LANGUES] = {"un saut de ligne", "a line break", "", ""};
const char* const msg_saisie_tabulation[NB_LANGUES] = {"une tabulation", "a tab", "", ""};
const char* const msg_saisie_controle[NB_LANGUES] = {"un caract\xE8re de commande (U+%04X)",
                                                     "a control character (U+%04X)", "", ""};
const char* const msg_saisie_hors_page[NB_LANGUES] = {"le caract\xE8re U+%04X, que Windows-1252 n'a pas",
                                                      "the character U+%04X, which Windows-1252 does not have",
                                                      "", ""};
const char* const msg_saisie_bidi[NB_LANGUES] = {
    "un caract\xE8re de direction du texte, %s (U+%04X), qui change l'ordre dans lequel le texte se lit",
    "a bidirectional control, %s (U+%04X), which changes the order in which the text reads", "", ""};
const saisie_nom_bidi msg_saisie_noms_bidi[] = {
    {0x202A, {"l'ench\xE2ssement de gauche \xE0 droite", "the left-to-right embedding", "", ""}},
    {0x202B, {"l'ench\xE2ssement de droite \xE0 gauche", "the right-to-left embedding", "", ""}},
    {0x202C, {"le d\xE9pilement de formatage directionnel", "the pop directional formatting", "", ""}},
    {0x202D, {"le for\xE7" "age de gauche \xE0 droite", "the left-to-right override", "", ""}},
    {0x202E, {"le for\xE7" "age de droite \xE0 gauche", "the right-to-left override", "", ""}},
    {0x2066, {"l'isolat de gauche \xE0 droite", "the left-to-right isolate", "", ""}},
    {0x2067, {"l'isolat de droite \xE0 gauche", "the right-to-left isolate", "", ""}},
    {0x2068, {"l'isolat \xE0 direction d\xE9termin\xE9" "e", "the first strong isolate", "", ""}},
    {0x2069, {"le d\xE9pilement d'isolat", "the pop directional isolate", "", ""}},
    {0x200E, {"la marque de gauche \xE0 droite", "the left-to-right mark", "", ""}},
    {0x200F, {"la marque de droite \xE0 gauche", "the right-to-left mark", "", ""}},
    {0x061C, {"la marque de lettre arabe", "the Arabic letter mark", "", ""}},
};
const int msg_saisie_nb_noms_bidi = static_cast<int>(sizeof msg_saisie_noms_bidi / sizeof msg_saisie_noms_bidi[0]);
const char* const msg_saisie_instrument[NB_LANGUES] = {"%s, instrument %d", "%s, instrument %d", "", ""};
const char* const msg_saisie_num_serie[NB_LANGUES] = {
    "Le num\xE9ro de s\xE9rie du multim\xE8tre est obligatoire : il nomme la copie de ses coefficients et "
    "le relev\xE9, et figure dans les rapports.\nSaisissez-le dans le champ \xAB %s \xBB.",
    "The multimeter's serial number is required: it names the copy of its coefficients and the run "
    "record, and appears in the reports.\nType it in the field \"%s\".",
    "", ""};
const char* const msg_saisie_seuil_avis[NB_LANGUES] = {"Hors limites : de %d \xE0 %d %%",
                                                       "Out of range: %d to %d %%", "", ""};
const char* const msg_saisie_seuil[NB_LANGUES] = {
    "Le seuil d'ajustage va de %d \xE0 %d %% : %d ne peut pas \xEAtre retenu.\nCorrigez-le pour continuer.",
    "The adjustment threshold goes from %d to %d %%: %d cannot be taken.\nCorrect it to go on.", "", ""};

const char* TS(const char* const group[NB_LANGUES]) {
    const char* t = T(group);
    return *t ? t : group[1];
}
