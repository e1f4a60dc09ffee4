// Settings and procedure information kept from one run to the next: the
// options, the directories, the 23 information texts and the threshold,
// with the start-up copies that Quit puts back when "Save settings on exit"
// is unticked. The file that holds them is read and written by the
// application (config); the procedures only read and change the values.
#pragma once

constexpr int TAILLE_CHEMIN = 260;
constexpr int TAILLE_TEXTE = 128;
constexpr int MAX_CAR_TEXTE = 125;   // characters kept of an information text
constexpr int MAX_CAR_CHEMIN = 128;  // characters kept of a path read from the file
constexpr int MAX_CAR_COPIE_CHEMIN = 245;

extern short calib_flag_config;
extern short calib_port;
extern short calib_flag_pv;
extern short flag_rapport_verif;
extern short flag_constat_verif;
extern char calib_fichier_etalon[TAILLE_CHEMIN];
extern char calib_repertoire_etalon[TAILLE_CHEMIN];
extern char calib_repertoire_pv[TAILLE_CHEMIN];
extern char calib_ste_calib[TAILLE_TEXTE], calib_ste_client[TAILLE_TEXTE],
    calib_num_dossier[TAILLE_TEXTE], calib_num_multimetre[TAILLE_TEXTE], calib_ville[TAILLE_TEXTE],
    calib_service[TAILLE_TEXTE], calib_operateur[TAILLE_TEXTE], calib_temperature[TAILLE_TEXTE],
    calib_humidite[TAILLE_TEXTE], calib_periodicite[TAILLE_TEXTE], calib_calibrateur1[TAILLE_TEXTE],
    calib_calibrateur2[TAILLE_TEXTE], calib_calibrateur3[TAILLE_TEXTE],
    calib_calib1_num[TAILLE_TEXTE], calib_calib2_num[TAILLE_TEXTE], calib_calib3_num[TAILLE_TEXTE],
    calib_calib1_valid[TAILLE_TEXTE], calib_calib2_valid[TAILLE_TEXTE],
    calib_calib3_valid[TAILLE_TEXTE], calib_calib1_interval[TAILLE_TEXTE],
    calib_calib2_interval[TAILLE_TEXTE], calib_calib3_interval[TAILLE_TEXTE],
    calib_commentaire[TAILLE_TEXTE];
extern int calib_seuil;

// Start-up copies ("snapshot").
extern short calib_old_langue, calib_old_port, calib_old_flag_pv, old_flag_rapport_verif,
    old_flag_constat_verif;
extern char calib_old_fichier_etalon[TAILLE_CHEMIN];
extern char calib_old_repertoire_etalon[256];
extern char calib_old_repertoire_pv[TAILLE_CHEMIN];
extern char calib_old_ste_calib[TAILLE_TEXTE], calib_old_ste_client[TAILLE_TEXTE],
    calib_old_num_dossier[TAILLE_TEXTE], calib_old_num_multimetre[TAILLE_TEXTE],
    calib_old_ville[TAILLE_TEXTE], calib_old_service[TAILLE_TEXTE],
    calib_old_operateur[TAILLE_TEXTE], calib_old_temperature[TAILLE_TEXTE],
    calib_old_humidite[TAILLE_TEXTE], calib_old_periodicite[TAILLE_TEXTE],
    calib_old_calibrateur1[TAILLE_TEXTE], calib_old_calibrateur2[TAILLE_TEXTE],
    calib_old_calibrateur3[TAILLE_TEXTE], calib_old_calib1_num[TAILLE_TEXTE],
    calib_old_calib2_num[TAILLE_TEXTE], calib_old_calib3_num[TAILLE_TEXTE],
    calib_old_calib1_valid[TAILLE_TEXTE], calib_old_calib2_valid[TAILLE_TEXTE],
    calib_old_calib3_valid[TAILLE_TEXTE], calib_old_calib1_interval[TAILLE_TEXTE],
    calib_old_calib2_interval[TAILLE_TEXTE], calib_old_calib3_interval[TAILLE_TEXTE],
    calib_old_commentaire[TAILLE_TEXTE];
extern int calib_old_seuil;

// The serial port of the next link: calib_port and the checkmarks of the
// COM1 / COM2 menu items (port 1 or 2).
void calib_selection_port(int port);

// A path can be kept in the settings file only when it holds no line break
// (it would shift the lines after it).
bool chemin_stockable(const char* chemin);
// Refuses such a path with a message: true when the path can be kept.
bool chemin_accepte(const char* chemin);

// Number of characters after the decimal point of a text, 0 without one.
int precision(const char* text);
