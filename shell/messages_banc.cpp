// Texts of the hands-off bench (see messages_banc.h), Windows-1252.
#include "shell/messages_banc.h"

const char* const msg_auto_etalon[NB_LANGUES] = {
    "Le calibrateur sort l'\xE9talon de ce point : %s.",
    "The calibrator puts out this point's standard: %s.",
    "", ""};
const char* const msg_auto_enregistre[NB_LANGUES] = {
    "Le programme enregistre la mesure et continue de lui-m\xEAme d\xE8s que %d lectures concordent \xE0 %s "
    "digit pr\xE8s. Pause (Entr\xE9" "e) vous rend la main.",
    "The program saves the reading and goes on by itself once %d readings agree within %s digit. "
    "Pause (Enter) hands it to you.",
    "", ""};
const char* const msg_auto_pause[NB_LANGUES] = {"__Pause", "__Pause", "", ""};
const char* const msg_auto_reprendre[NB_LANGUES] = {"__Reprendre", "__Resume", "", ""};
const char* const msg_auto_etat_lectures[NB_LANGUES] = {
    "Lectures stables : %d sur %d", "Steady readings: %d of %d", "", ""};
const char* const msg_auto_etat_pause[NB_LANGUES] = {
    "En pause : \xE0 vous d'enregistrer et de passer au point suivant.",
    "Paused: you save and go on yourself.", "", ""};
const char* const msg_auto_etat_main[NB_LANGUES] = {
    "Ce point vous revient.", "This point is yours.", "", ""};
const char* const msg_auto_delai[NB_LANGUES] = {
    "La mesure ne s'est pas stabilis\xE9" "e en %d s : ce point vous revient (%s quand elle est stable).",
    "The reading did not settle within %d s: this point is yours (%s once it is stable).",
    "", ""};
const char* const msg_auto_hors_fenetre[NB_LANGUES] = {
    "La mesure stable est hors de la fen\xEAtre d'ajustage : ce point vous revient (v\xE9rifiez les "
    "branchements ; Ajustage le d\xE9" "clare impossible \xE0 ajuster).",
    "The steady reading lies outside the adjustment window: this point is yours (check the connections; "
    "Adjustment marks it impossible to adjust).",
    "", ""};
const char* const msg_auto_hors_limites[NB_LANGUES] = {
    "La mesure corrig\xE9" "e est stable hors de ses limites : ce point vous revient (Reprise, ou Suite).",
    "The corrected reading is steady outside its limits: this point is yours (Again, or Next).",
    "", ""};
const char* const msg_auto_point_passe[NB_LANGUES] = {
    "Point pass\xE9 : %s", "Point passed over: %s", "", ""};
const char* const msg_auto_connexion[3][NB_LANGUES] = {
    {"Reliez le calibrateur aux entr\xE9" "es V/OHM et COM puis cliquez sur Suite.",
     "Connect the calibrator to the V/OHM and COM inputs then click on Next.", "", ""},
    {"Reliez le calibrateur aux entr\xE9" "es \xB5" "A mA et COM puis cliquez sur Suite.",
     "Connect the calibrator to the \xB5" "A mA and COM inputs then click on Next.", "", ""},
    {"Reliez le calibrateur aux entr\xE9" "es 10A et COM puis cliquez sur Suite.",
     "Connect the calibrator to the 10A and COM inputs then click on Next.", "", ""},
};
const char* const msg_auto_montage_haute_tension[NB_LANGUES] = {
    "Le calibrateur sortira jusqu'\xE0 %s sur ces entr\xE9" "es : Suite confirme ces branchements pour "
    "toutes ces tensions.",
    "The calibrator will put out up to %s on these inputs: Next confirms these connections for all of them.",
    "", ""};
const char* const msg_commut_position[NB_LANGUES] = {
    "Position %d : %s.", "Position %d: %s.", "", ""};
const char* const msg_commut_position_seule[NB_LANGUES] = {"Position %d.", "Position %d.", "", ""};
const char* const msg_point_non_enregistre[NB_LANGUES] = {
    "La mesure de ce point n'est pas enregistr\xE9" "e.", "This point's reading is not saved.", "", ""};
const char* const msg_deroulement_procedure[NB_LANGUES] = {
    "Proc\xE9" "dure : point %d sur %d", "Run: point %d of %d", "", ""};
const char* const msg_infos_liste_defaut[NB_LANGUES] = {
    "Aucune liste de points de mesure n'est ouverte : OK v\xE9rifie le multim\xE8tre aux %d points de la "
    "liste par d\xE9" "faut (Fichier / Points de mesure en ouvre une autre).",
    "No list of measurement points is open: OK verifies the meter at the %d points of the default list "
    "(File / Measurement Points opens another).",
    "", ""};
const char* const msg_infos_etalon_inconnu[NB_LANGUES] = {
    "\x97 inconnu du registre \x97", "\x97 unknown to the register \x97", "", ""};
const char* const msg_infos_etalon_inconnu_avis[NB_LANGUES] = {
    "L'instrument %d, %s n\xB0 %s, est inconnu du registre des \xE9talons : rien ne dit qu'il est en cours "
    "de validit\xE9.\nOK d\xE9marre la proc\xE9" "dure avec lui ; corrigez-le sinon.",
    "Instrument %d, %s No. %s, is unknown to the register of standards: nothing says it is within its "
    "calibration.\nOK starts the procedure with it; otherwise correct it.",
    "", ""};
const char* const msg_infos_registre_item_garde[NB_LANGUES] = {
    "n\xB0 %s  %s  (\xC9" "CHU le %s, gard\xE9)", "No. %s  %s  (EXPIRED %s, kept)", "", ""};
const char* const msg_cal_auto[NB_LANGUES] = {
    "Enregistrer les mesures stables et continuer sans intervention",
    "Save steady readings and go on without a hand", "", ""};
const char* const msg_cal_auto_lectures[NB_LANGUES] = {"Lectures concordantes", "Readings that agree", "", ""};
const char* const msg_cal_auto_chiffres[NB_LANGUES] = {"\xC0 digits pr\xE8s", "Within digits", "", ""};
const char* const msg_cal_auto_delai[NB_LANGUES] = {"Abandon apr\xE8s (s)", "Give up after (s)", "", ""};

#define MSG_ENTRY(group) {#group, group}
const MsgEntry msg_banc_catalogue[] = {
    MSG_ENTRY(msg_auto_etalon),
    MSG_ENTRY(msg_auto_enregistre),
    MSG_ENTRY(msg_auto_pause),
    MSG_ENTRY(msg_auto_reprendre),
    MSG_ENTRY(msg_auto_etat_lectures),
    MSG_ENTRY(msg_auto_etat_pause),
    MSG_ENTRY(msg_auto_etat_main),
    MSG_ENTRY(msg_auto_delai),
    MSG_ENTRY(msg_auto_hors_fenetre),
    MSG_ENTRY(msg_auto_hors_limites),
    MSG_ENTRY(msg_auto_point_passe),
    {"msg_auto_connexion[0]", msg_auto_connexion[0]},
    {"msg_auto_connexion[1]", msg_auto_connexion[1]},
    {"msg_auto_connexion[2]", msg_auto_connexion[2]},
    MSG_ENTRY(msg_auto_montage_haute_tension),
    MSG_ENTRY(msg_commut_position),
    MSG_ENTRY(msg_commut_position_seule),
    MSG_ENTRY(msg_point_non_enregistre),
    MSG_ENTRY(msg_deroulement_procedure),
    MSG_ENTRY(msg_infos_liste_defaut),
    MSG_ENTRY(msg_infos_etalon_inconnu),
    MSG_ENTRY(msg_infos_etalon_inconnu_avis),
    MSG_ENTRY(msg_infos_registre_item_garde),
    MSG_ENTRY(msg_cal_auto),
    MSG_ENTRY(msg_cal_auto_lectures),
    MSG_ENTRY(msg_cal_auto_chiffres),
    MSG_ENTRY(msg_cal_auto_delai),
};
#undef MSG_ENTRY
const int msg_banc_catalogue_count = static_cast<int>(sizeof msg_banc_catalogue / sizeof msg_banc_catalogue[0]);
