// Placeholders while the measurement point lists are being written; removed with them.
#include "calib/liste.h"

// The lists stay empty: the shared pointers start null, counting gives 0, decoding gives no
// records and encoding gives an empty text. Loading and saving both report -1, and the callbacks
// return 0 without looking at their event.
pt_mesure* liste_courante = nullptr;
pt_mesure* liste_ancienne = nullptr;
pt_mesure* pt_mesure_courante = nullptr;
// The empty braces value-initialise the point, so members without a default initialiser start at
// zero or null.
pt_mesure pt_mesure_init{};
// An index of -1 lies outside any list and goes with the null pt_mesure_liste below.
int index_pt_mesure_liste = -1;
pt_mesure* pt_mesure_liste = nullptr;
char verif_fichier_liste[TAILLE_CHEMIN];
void creer_chaine(pt_mesure*) {}
void dupliquer_liste_courante() {}
// Takes the address of the caller's head pointer so that it can set that pointer to null.
void verif_liste_liberer(pt_mesure** liste) { *liste = nullptr; }
int verif_liste_nombre(const pt_mesure*) { return 0; }
int verif_liste_charge(const char*) { return -1; }
int verif_liste_sauve(const char*) { return -1; }
std::vector<enregistrement_mes> verif_liste_decoder(const std::string&) { return {}; }
std::string verif_liste_encoder(const pt_mesure*) { return {}; }
void cf_menu_pts_mesure(int, int, void*, int) {}
int cf_panel_pts_mesure(int, int, int, void*, int, int) { return 0; }
int cf_input_2_fonction(int, int, int, void*, int, int) { return 0; }
int cf_input_2_gamme(int, int, int, void*, int, int) { return 0; }
int cf_input_2_valeur(int, int, int, void*, int, int) { return 0; }
int cf_input_2_frequence(int, int, int, void*, int, int) { return 0; }
int cf_input_2_liste(int, int, int, void*, int, int) { return 0; }
int cf_button_input_2_coller(int, int, int, void*, int, int) { return 0; }
int cf_button_input_2_copier(int, int, int, void*, int, int) { return 0; }
int cf_button_input_2_couper(int, int, int, void*, int, int) { return 0; }
int cf_button_input_2_ok(int, int, int, void*, int, int) { return 0; }
int cf_button_input_2_abandon(int, int, int, void*, int, int) { return 0; }
int cf_button_input_2_defaut(int, int, int, void*, int, int) { return 0; }
int cf_button_input_2_charger(int, int, int, void*, int, int) { return 0; }
int cf_button_input_2_enregistrer(int, int, int, void*, int, int) { return 0; }
void liste_register_callbacks() {}
