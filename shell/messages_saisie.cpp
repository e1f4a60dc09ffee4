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
