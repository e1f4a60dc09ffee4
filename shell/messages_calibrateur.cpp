// Texts of the driven calibrator (see messages_calibrateur.h), Windows-1252.
#include "shell/messages_calibrateur.h"

const char* const msg_cal_menu[NB_LANGUES] = {"__Calibrateur...", "__Calibrator...", "", ""};
const char* const msg_cal_titre[NB_LANGUES] = {"Calibrateur", "Calibrator", "", ""};
const char* const msg_cal_liaison[NB_LANGUES] = {"Liaison", "Link", "", ""};
const char* const msg_cal_liaisons[5][NB_LANGUES] = {
    {"Aucun (\xE9talons r\xE9gl\xE9s \xE0 la main)", "None (standards set by hand)", "", ""},
    {"RS-232", "RS-232", "", ""},
    {"R\xE9seau (TCP)", "Network (TCP)", "", ""},
    {"GPIB par adaptateur RS-232", "GPIB through a serial adapter", "", ""},
    {"GPIB par adaptateur r\xE9seau", "GPIB through a network adapter", "", ""},
};
const char* const msg_cal_port[NB_LANGUES] = {"Port s\xE9rie, ou h\xF4te:port", "Serial port, or host:port", "", ""};
const char* const msg_cal_vitesse[NB_LANGUES] = {"Vitesse (bauds)", "Baud rate", "", ""};
const char* const msg_cal_adresse_gpib[NB_LANGUES] = {"Adresse GPIB", "GPIB address", "", ""};
const char* const msg_cal_profil[NB_LANGUES] = {"Profil", "Profile", "", ""};
const char* const msg_cal_uri[NB_LANGUES] = {"Adresse (option --calibrator)", "Address (--calibrator option)", "", ""};
const char* const msg_cal_tester[NB_LANGUES] = {"__Tester", "__Test", "", ""};
const char* const msg_cal_reponse[NB_LANGUES] = {"R\xE9ponse : %s", "Answer: %s", "", ""};
const char* const msg_cal_uri_refusee[NB_LANGUES] = {"Adresse refus\xE9" "e : %s", "Address refused: %s", "", ""};
const char* const msg_cal_aide[NB_LANGUES] = {
    "Options / Calibrateur : le calibrateur que le programme pilote (liaison RS-232, r\xE9seau ou "
    "adaptateur GPIB) pour sortir lui-m\xEAme l'\xE9talon de chaque point. Tester envoie *IDN? et "
    "montre la r\xE9ponse. Aucun : le technicien r\xE8gle les \xE9talons \xE0 la main.",
    "Options / Calibrator: the calibrator the program drives (RS-232, network or GPIB adapter) to put "
    "out each point's standard itself. Test sends *IDN? and shows the answer. None: the technician "
    "sets the standards by hand.",
    "", ""};
const char* const msg_cal_reglages_echec[NB_LANGUES] = {
    "Impossible d'enregistrer les r\xE9glages du calibrateur dans :\n%s\nLes r\xE9glages pr\xE9" "c\xE9" "dents "
    "restent en place.",
    "The calibrator settings could not be saved in:\n%s\nThe previous settings stay as they were.", "", ""};
const char* const msg_cal_reglages_illisibles[NB_LANGUES] = {
    "Le fichier des r\xE9glages du calibrateur est illisible :\n%s\n%s\nAucun calibrateur n'est pilot\xE9.",
    "The calibrator settings file cannot be read:\n%s\n%s\nNo calibrator is driven.", "", ""};

const char* const msg_cal_etat[NB_LANGUES] = {"Calibrateur : %s", "Calibrator: %s", "", ""};
const char* const msg_cal_a_la_main_etat[NB_LANGUES] = {
    "Calibrateur : r\xE9gl\xE9 \xE0 la main jusqu'\xE0 la fin de la proc\xE9" "dure",
    "Calibrator: set by hand until the end of the procedure", "", ""};

const char* const msg_cal_titre_erreur[NB_LANGUES] = {"Calibrateur", "Calibrator", "", ""};
const char* const msg_cal_erreur_point[NB_LANGUES] = {
    "Le calibrateur n'a pas pu sortir %s :\n%s\n\nAucune mesure n'est prise sur cette sortie.",
    "The calibrator could not put out %s:\n%s\n\nNo reading is taken on this output.", "", ""};
const char* const msg_cal_erreur_ident[NB_LANGUES] = {
    "Le calibrateur ne r\xE9pond pas :\n%s", "The calibrator does not answer:\n%s", "", ""};
const char* const msg_cal_attente_echec[NB_LANGUES] = {
    "Le calibrateur n'a pas pu \xEAtre mis en attente :\n%s\n\nCoupez sa sortie \xE0 la main (STBY).",
    "The calibrator could not be put in standby:\n%s\n\nSwitch its output off by hand (STBY).", "", ""};
const char* const msg_cal_haute_tension[NB_LANGUES] = {
    "Le calibrateur va sortir %s sur les entr\xE9" "es V/Ohm et COM.\nV\xE9rifiez les branchements de ce point "
    "avant de mettre la sortie en marche.",
    "The calibrator is about to put out %s on the V/Ohm and COM inputs.\nCheck the connections of this point "
    "before the output is switched on.",
    "", ""};
const char* const msg_cal_reessayer[NB_LANGUES] = {"R\xE9" "essayer", "Retry", "", ""};
const char* const msg_cal_a_la_main[NB_LANGUES] = {"Continuer \xE0 la main", "Go on by hand", "", ""};
const char* const msg_cal_abandonner[NB_LANGUES] = {"Abandonner la proc\xE9" "dure", "Cancel the procedure", "", ""};
const char* const msg_cal_sortie_en_marche[NB_LANGUES] = {"Mettre la sortie en marche", "Switch the output on", "",
                                                          ""};

#define MSG_CAL(g) {#g, g}
const MsgCalibrateur msg_calibrateur_catalogue[] = {
    MSG_CAL(msg_cal_menu),           MSG_CAL(msg_cal_titre),          MSG_CAL(msg_cal_liaison),
    {"msg_cal_liaisons[0]", msg_cal_liaisons[0]}, {"msg_cal_liaisons[1]", msg_cal_liaisons[1]},
    {"msg_cal_liaisons[2]", msg_cal_liaisons[2]}, {"msg_cal_liaisons[3]", msg_cal_liaisons[3]},
    {"msg_cal_liaisons[4]", msg_cal_liaisons[4]},
    MSG_CAL(msg_cal_port),           MSG_CAL(msg_cal_vitesse),        MSG_CAL(msg_cal_adresse_gpib),
    MSG_CAL(msg_cal_profil),         MSG_CAL(msg_cal_uri),            MSG_CAL(msg_cal_tester),
    MSG_CAL(msg_cal_reponse),        MSG_CAL(msg_cal_uri_refusee),    MSG_CAL(msg_cal_aide),
    MSG_CAL(msg_cal_reglages_echec), MSG_CAL(msg_cal_reglages_illisibles),
    MSG_CAL(msg_cal_etat),           MSG_CAL(msg_cal_a_la_main_etat), MSG_CAL(msg_cal_titre_erreur),
    MSG_CAL(msg_cal_erreur_point),   MSG_CAL(msg_cal_erreur_ident),   MSG_CAL(msg_cal_attente_echec),
    MSG_CAL(msg_cal_haute_tension),  MSG_CAL(msg_cal_reessayer),      MSG_CAL(msg_cal_a_la_main),
    MSG_CAL(msg_cal_abandonner),     MSG_CAL(msg_cal_sortie_en_marche),
};
const int msg_calibrateur_count = static_cast<int>(sizeof msg_calibrateur_catalogue / sizeof msg_calibrateur_catalogue[0]);
