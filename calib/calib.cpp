// The procedure driver: the state of the running procedure.
#include "calib/calib.h"


int MODE = 0;
int SOUS_MODE = 0;

int calib_indice = 0;
int calib_type = 0;
int nb_calibration = 0;
int nb_calib_effectue = 0;
int nb_verification = 0;
int nb_verif_effectue = 0;
int nb_verif = 0;
int verif_effectuee = 0;
int suite_action = 0;
int action_suite = 0;
int flag_traitement = 1;
int appuis_enregistrer = 0;
int calib_prec_1000vdc = 0;
int pb_ajust = 0;
int repare_provisoire = 0;
int indice_pb_provisoire = 0;
int repare = 0;
int indice_pb = 0;
int old_etalon[NB_POINTS_AJUSTAGE];
char calib_data_eeprom[50][6];
unsigned char calib_old_500ua_offset = 0;
unsigned char calib_old_500ua_pente = 0;
int calib_nb_decimal = -1;
float seuil_min_calib = 0.0f;
float seuil_max_calib = 0.0f;
int couleur = 0;
int couleur_avant = 0;
int couleur_apres = 0;
int modif_present = 0;
unsigned char calib_connexion = 0;
int TL = 0, TL_ok = 1, TL_ok_p = 1, noise_attendu = 0, peak_attendu = 0;
int dispo = 1;
int connexion = 0;
message_groupe input_msg = nullptr;
float calib_p = 0.0f;
float calib_D = 0.0f;
int flag_active_calibration = 0;
int flag_active_suite = 0;

bool calib_phase_ajustage() { return MODE == 0 || (MODE == 2 && SOUS_MODE == 0); }
