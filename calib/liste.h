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

// Start-up values: pt_mesure_init as the program starts with it, an empty
// current list and no backup.
void liste_init_demarrage();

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
// The current list becomes the default list (outside the editor: the
// information panel offers it when no list is open), as Default values
// makes it. 0, or -1 when not one point could be made.
int verif_liste_defaut();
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
constexpr int TAILLE_ENREGISTREMENT_MES = 16;
// The records of a file, in order, up to the first incomplete one. Records
// whose function or range is not in the tables above are left out.
std::vector<enregistrement_mes> verif_liste_decoder(const std::string& octets);
std::string verif_liste_encoder(const pt_mesure* liste);

// The built-in list put in by Default values.
constexpr int NB_VALEURS_DEFAUT = 55;
extern const enregistrement_mes valeur_defaut[NB_VALEURS_DEFAUT];

// ---------------------------------------------------------------- limits of a point
// Value limits of the editor for a function and range (singles, as stored);
// during Open and Default values the wide limits apply instead.
constexpr float VALEUR_MIN_LARGE = -9999.9f;
constexpr float VALEUR_MAX_LARGE = 9999.9f;
void limites_valeur_liste(int fonction, int gamme, float* minimum, float* maximum);
// Frequency limits (Hz).
void limites_frequence_liste(int fonction, int gamme, int* minimum, int* maximum);
// The operator chooses the frequency of these functions only.
bool frequence_modifiable(int fonction);
// What the frequency field shows for a function: the point's own frequency
// when it can be chosen, 5000 for the line test, 400 otherwise.
int32_t frequence_regle(int fonction, int32_t frequence);
// A value as the editor keeps it: written "%f", cut to five significant
// digits, read back. Not a number when it is none.
float valeur_cinq_digits(double valeur);

// ---------------------------------------------------------------- editor state
extern int activation_liste_defaut;  // 1 while Open or Default values fill the list
extern int val_def;                  // 1 while Default values runs
extern int touche;                   // 1: the next range refresh selects the record's range
extern int appuis_coller;            // 1 while Paste runs: validating stores the value
extern int flag_valeur_oor;          // the value lies outside its limits
extern int flag_valeur_oor_f;        // the frequency lies outside its limits
extern int pb_mem;                   // a point could not be allocated

// Refresh of the editing fields from the editing record.
void maj_FONCTION_P_INPUT_2();
void maj_GAMME_P_INPUT_2();
void maj_VALEUR_P_INPUT_2();
void maj_FREQUENCE_P_INPUT_2();
// Fills the editor from the current list: a new editing record, the list
// box, the last point selected.
void verif_liste_init();

// Tests: the allocation of a pasted point fails once `reussies` more have
// succeeded (-1 turns the fault off).
void verif_liste_set_allocation_defaillante(int reussies);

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
