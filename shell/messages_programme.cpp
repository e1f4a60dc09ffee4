// The program's own texts (see messages.h), Windows-1252.
#include "messages.h"

#include "runtime/rt_ui.h"

const char* TQ(const char* const group[NB_LANGUES]) {
    rt_popup_origine(group);
    return T(group);
}

const char* const msg_chemin_saut_ligne[NB_LANGUES] = {
    "Ce nom de fichier contient un saut de ligne et ne peut pas \xEAtre retenu.\nChoisissez un autre nom.",
    "This file name holds a line break and cannot be kept.\nChoose another name.", "", ""};
const char* const msg_sauvegarde_eeprom_echec[NB_LANGUES] = {
    "Impossible d'enregistrer la copie des coefficients du multim\xE8tre :\n%s\nL'ajustage est abandonn\xE9 "
    "avant toute \xE9" "criture dans le multim\xE8tre.",
    "The copy of the multimeter's coefficients could not be saved:\n%s\nThe adjustment is stopped before "
    "anything is written into the multimeter.",
    "", ""};
const char* const msg_fichier_charger[NB_LANGUES] = {"Charger", "Load", "", ""};
const char* const msg_fichier_choisir[NB_LANGUES] = {"Choisir", "Select", "", ""};
const char* const msg_tl_bruit[NB_LANGUES] = {"Bruit", "Noise", "", ""};
const char* const msg_tl_crete[NB_LANGUES] = {"Cr\xEAte", "Peak", "", ""};
const char* const msg_releve_echec[NB_LANGUES] = {
    "Impossible d'enregistrer le relev\xE9 de cette proc\xE9" "dure :\n%s\nLes rapports ne sont pas concern\xE9s.",
    "The record of this run could not be saved:\n%s\nThe reports are not affected.", "", ""};
const char* const msg_restauration_eeprom[NB_LANGUES] = {
    "Le multim\xE8tre peut \xEAtre rest\xE9 \xE0 moiti\xE9 ajust\xE9. Ses coefficients d'avant l'ajustage sont "
    "dans :\n%s\nPour les lui rendre, multim\xE8tre branch\xE9 et allum\xE9 :\n%s %s eeprom-restore \"%s\"",
    "The multimeter may have been left half-adjusted. Its coefficients from before the adjustment are in:\n%s\n"
    "To put them back, with the multimeter connected and switched on:\n%s %s eeprom-restore \"%s\"",
    "", ""};
const char* const msg_point_refuse[NB_LANGUES] = {
    "Le multim\xE8tre refuse d'\xEAtre r\xE9gl\xE9 pour le point %s :\n%s (code %d)\nCe point est pass\xE9 ; le relev\xE9 "
    "de la proc\xE9" "dure le note.",
    "The multimeter refuses to be set up for the point %s:\n%s (code %d)\nThis point is skipped; the run record "
    "notes it.",
    "", ""};
const char* const msg_reglages_problemes[NB_LANGUES] = {
    "Des fichiers de r\xE9glages ont des lignes que le programme ne peut pas prendre. Il fait ainsi :\n\n%s",
    "Some settings files hold lines the program cannot take. This is what it does instead:\n\n%s", "", ""};
const char* const msg_refus_modele[NB_LANGUES] = {
    "cette fonction n'existe pas sur ce mod\xE8le", "this function is not available on this model", "", ""};
const char* const msg_refus_combinaison[NB_LANGUES] = {
    "ce calibre et ces options ne sont pas accept\xE9s ensemble", "this range and these options are not accepted together",
    "", ""};
const char* const msg_deroulement_ajustage[NB_LANGUES] = {"Ajustage", "Adjustment", "", ""};
const char* const msg_deroulement_verification[NB_LANGUES] = {"V\xE9rification", "Verification", "", ""};
const char* const msg_deroulement_verif1[NB_LANGUES] = {"Premi\xE8re v\xE9rification", "First verification", "", ""};
const char* const msg_deroulement_verif2[NB_LANGUES] = {"Seconde v\xE9rification", "Second verification", "", ""};
const char* const msg_deroulement_point[NB_LANGUES] = {"Point %d sur %d", "Point %d of %d", "", ""};
const char* const msg_deroulement_reste[NB_LANGUES] = {"Environ %d min restantes", "About %d min left", "", ""};
const char* const msg_deroulement_fin[NB_LANGUES] = {"Moins d'une minute restante", "Less than a minute left", "", ""};
