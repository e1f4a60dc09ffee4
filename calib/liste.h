// Measurement point lists: the point record, the current list and its
// backup, the list file (".mes", 16-byte records), the display line of a
// point, the table from function and range to point-table row, and the
// list editor P_INPUT_2.
#pragma once

#include "shell/reglages.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int NB_FONCTIONS_LISTE = 18;  // function codes 0-17
constexpr int NB_GAMMES_LISTE = 7;      // range indices 0-6
constexpr int TAILLE_CHAINE = 100;      // display line: 99 characters and the NUL

// Function codes.
enum {
    F_VDC = 0, F_VDC_PKP, F_VDC_PKM, F_VAC, F_VACDC, F_IDC, F_IDC_PKP, F_IDC_PKM, F_IAC, F_IACDC,
    F_OHM, F_CAPA, F_DIODE, F_FREQ, F_CYCLE_P, F_CYCLE_M, F_TEMP, F_TEST_LIGNE
};

struct pt_mesure {
    int32_t fonction;
    int32_t gamme;
    float valeur;
    int32_t frequence;
    char chaine[TAILLE_CHAINE];
    float mesure;
    int32_t mesuree;
    float limite_min;
    float limite_max;
    pt_mesure* suivant;
};

extern pt_mesure* liste_courante;      // the current list, empty at start-up
extern pt_mesure* liste_ancienne;      // the editor's backup
// Outside the editor: the point being verified. In the editor: the editing record.
extern pt_mesure* pt_mesure_courante;
extern pt_mesure pt_mesure_init;       // editing record for an empty list
extern int index_pt_mesure_liste;      // selection in the editor's list box
extern pt_mesure* pt_mesure_liste;     // its predecessor in the chain (none: the first)
extern char verif_fichier_liste[TAILLE_CHEMIN];

// Point-table row of a function and range.
extern const int32_t t_correspond_c_v[NB_FONCTIONS_LISTE][NB_GAMMES_LISTE];
// Labels (the same in every language).
extern const char* const libelle_fonction_liste[NB_FONCTIONS_LISTE];
int nb_gammes_liste(int fonction);  // 0 for a code outside 0-17
const char* libelle_gamme_liste(int fonction, int gamme);  // "" outside the table

// Rebuilds the point's display line from its other fields.
void creer_chaine(pt_mesure* point);
// liste_ancienne = a deep copy of liste_courante.
void dupliquer_liste_courante();
// Releases a chain and sets its head to none.
void verif_liste_liberer(pt_mesure** liste);
// Number of points of a chain.
int verif_liste_nombre(const pt_mesure* liste);
// Reads a list file into the current list (through the editor's paste
// path); 0, or -1 when the file cannot be opened.
int verif_liste_charge(const char* path);
// Writes the current list; 0, or -1 (the previous file is left untouched).
int verif_liste_sauve(const char* path);

// List file bytes. A record is {fonction, gamme, valeur, frequence}, each 4
// bytes little-endian; files written on Windows carry a 0x0D before every
// 0x0A byte, which the reader takes out.
struct enregistrement_mes {
    int32_t fonction;
    int32_t gamme;
    float valeur;
    int32_t frequence;
};
std::vector<enregistrement_mes> verif_liste_decoder(const std::string& octets);
std::string verif_liste_encoder(const pt_mesure* liste);

// ---------------------------------------------------------------- editor callbacks
void cf_menu_pts_mesure(int menuBar, int menuItem, void* callbackData, int panel);
int cf_panel_pts_mesure(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
int cf_input_2_fonction(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
int cf_input_2_gamme(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2);
int cf_input_2_valeur(int panel, int control, int event, void* callbackData, int eventData1,
                      int eventData2);
int cf_input_2_frequence(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
int cf_input_2_liste(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2);
int cf_button_input_2_coller(int panel, int control, int event, void* callbackData,
                             int eventData1, int eventData2);
int cf_button_input_2_copier(int panel, int control, int event, void* callbackData,
                             int eventData1, int eventData2);
int cf_button_input_2_couper(int panel, int control, int event, void* callbackData,
                             int eventData1, int eventData2);
int cf_button_input_2_ok(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
int cf_button_input_2_abandon(int panel, int control, int event, void* callbackData,
                              int eventData1, int eventData2);
int cf_button_input_2_defaut(int panel, int control, int event, void* callbackData,
                             int eventData1, int eventData2);
int cf_button_input_2_charger(int panel, int control, int event, void* callbackData,
                              int eventData1, int eventData2);
int cf_button_input_2_enregistrer(int panel, int control, int event, void* callbackData,
                                  int eventData1, int eventData2);
void liste_register_callbacks();
