// Point table: every point the program can adjust (rows 0 to 26, in the
// order an adjustment run visits them) or verify (rows 27 to 134), the
// tolerance rules that go with it, and the model names of the family.
//
// The table is static data for the whole run. Its constant fields never
// change; `actif` and `etalon` of rows 0-26 are edited by the operator; the
// other fields are written by the procedures and start at zero.
//
// Function fields. The adjustment and set-up functions live in the calib
// module, above this library, so the table cannot name them directly. Each
// row carries instead the numbers of its functions (`id_ajustage` and
// `id_mesure`), and the program binds the pointers once at start-up:
//
//     #define QX_LIEN(id, fn) fn,
//     static const fonction_point t_ajustage[NB_ID_AJUSTAGE] = {
//         nullptr, CALIB_FONCTIONS_AJUSTAGE(QX_LIEN)};
//     static const fonction_point t_mesure[NB_ID_MESURE] = {
//         nullptr, CALIB_FONCTIONS_MESURE(QX_LIEN)};
//     #undef QX_LIEN
//     calib_etalon_lier(t_ajustage, t_mesure);
//
// The two lists below give the numbers and the functions in one place, so
// the binding table cannot drift from the numbering. Until bound,
// `fonction_ajustage` and `fonction_mesure` are null on every row.
#pragma once

#include "messages.h"

constexpr int NB_POINTS_ETALON = 135;      // rows of calib_etalon
constexpr int NB_POINTS_AJUSTAGE = 27;     // rows 0-26: adjustment points
constexpr int NB_COLONNES_TOLERANCE = 6;   // one per model index 0-5
constexpr int TAILLE_LIBELLE = 16;
constexpr int TAILLE_TEXTE_APRES = 12;
constexpr int TAILLE_TEXTE_COEFFICIENT = 15;
constexpr int NB_NOMS_APPAREIL = 8;
constexpr int TAILLE_NOM_APPAREIL = 10;

// Adjustment function (reads calib_indice and calib_type) or set-up
// function (reads calib_indice): 0 on success, else the driver's error code.
using fonction_point = int (*)();

// Adjustment functions of rows 0-26, by number (row 8 is the RMS zero).
#define CALIB_FONCTIONS_AJUSTAGE(X)           \
    X(AJ_MVDC_OFFSET, calib_mvdc_offset)       \
    X(AJ_MVDC_PENTE1, calib_mvdc_pente1)       \
    X(AJ_MVDC_PENTE2, calib_mvdc_pente2)       \
    X(AJ_5VDC_OFFSET, calib_5vdc_offset)       \
    X(AJ_5VDC_PENTE, calib_5vdc_pente)         \
    X(AJ_50VDC_PENTE, calib_50vdc_pente)       \
    X(AJ_500VDC_PENTE, calib_500vdc_pente)     \
    X(AJ_1000VDC_PENTE, calib_1000vdc_pente)   \
    X(AJ_RMS, calib_rms)                       \
    X(AJ_MVAC_PENTE, calib_mvac_pente)         \
    X(AJ_500OHM_OFFSET, calib_500ohm_offset)   \
    X(AJ_500OHM_PENTE, calib_500ohm_pente)     \
    X(AJ_5KOHM_PENTE, calib_5kohm_pente)       \
    X(AJ_50KOHM_PENTE, calib_50kohm_pente)     \
    X(AJ_500KOHM_PENTE, calib_500kohm_pente)   \
    X(AJ_5MOHM_PENTE, calib_5mohm_pente)       \
    X(AJ_50MOHM_PENTE, calib_50mohm_pente)     \
    X(AJ_50NF_OFFSET, calib_50nf_offset)       \
    X(AJ_500NF_PENTE, calib_500nf_pente)       \
    X(AJ_DIODE_OFFSET, calib_diode_offset)     \
    X(AJ_DIODE_PENTE, calib_diode_pente)       \
    X(AJ_500UA_OFFSET, calib_500ua_offset)     \
    X(AJ_500UA_PENTE, calib_500ua_pente)       \
    X(AJ_5MA_PENTE, calib_5ma_pente)           \
    X(AJ_50MA_PENTE, calib_50ma_pente)         \
    X(AJ_500MA_PENTE, calib_500ma_pente)       \
    X(AJ_10A_PENTE, calib_10a_pente)

// Measurement set-up functions, by number.
#define CALIB_FONCTIONS_MESURE(X)   \
    X(ME_VOLTAGE, voltage)           \
    X(ME_CURRENT, current)           \
    X(ME_RESISTANCE, resistance)     \
    X(ME_CAPACITANCE, capacitance)   \
    X(ME_DIODE, diode)               \
    X(ME_CONTINUITY, continuity)     \
    X(ME_FREQUENCY, frequency)       \
    X(ME_CYCLE, cycle)               \
    X(ME_TEMPERATURE, temperature)   \
    X(ME_TESTLIGNE, testligne)       \
    X(ME_DB, db)

#define QX_TABLE_ID(id, fn) id,
// 0 = no function; NB_ID_... = size of a binding table.
enum ajustage_id : unsigned char { AJ_AUCUNE = 0, CALIB_FONCTIONS_AJUSTAGE(QX_TABLE_ID) NB_ID_AJUSTAGE };
enum mesure_id : unsigned char { ME_AUCUNE = 0, CALIB_FONCTIONS_MESURE(QX_TABLE_ID) NB_ID_MESURE };
#undef QX_TABLE_ID

// Function names by number ("" for number 0), for messages and checks.
extern const char* const calib_nom_ajustage[NB_ID_AJUSTAGE];
extern const char* const calib_nom_mesure[NB_ID_MESURE];

// A message group of the catalogue: NB_LANGUES texts indexed by calib_langue
// (use T(group)). Null where a row has none (message2 outside zero points).
using message_groupe = const char* const*;

struct point_etalon {
    int actif;                     // rows 0-26: 1 = point part of the run
    int actif_sauve;
    unsigned char commut_image;    // rotary-switch picture, model codes other than 0 and 8
    unsigned char commut_image_a;  // the same for codes 0 and 8
    unsigned char commut_code;     // switch code the meter must report
    unsigned char commut_code_a;   // the same for codes 0 and 8 (0 with image 0: no such range)
    char libelle[TAILLE_LIBELLE];  // blanks are part of the label
    float etalon;                  // rows 0-26: standard value to apply; 0 elsewhere
    float etalon_sauve;
    message_groupe message;        // instruction (zero point) or unit text after the value
    message_groupe message2;       // second instruction of zero points, else null
    float mesure_avant;
    float mesure_apres;
    char texte_apres[TAILLE_TEXTE_APRES];
    float etalon_min;
    float etalon_max;
    float fenetre_min;
    float fenetre_max;
    float tol_pourcent[NB_COLONNES_TOLERANCE];
    float tol_absolue[NB_COLONNES_TOLERANCE];
    float limite_min;
    float limite_max;
    unsigned char avec_valeur;     // 1 = a value is applied, 0 = zero point
    char texte_coefficient[TAILLE_TEXTE_COEFFICIENT];
    float pente;
    unsigned char connexion;       // 0 V/Ohm-COM, 1 uA/mA-COM, 2 10A-COM, 3 inputs open
    fonction_point fonction_ajustage;  // rows 0-26, bound at start-up
    unsigned char ajuste;
    unsigned char dependances[NB_POINTS_AJUSTAGE];  // [k] = 1: depends on adjustment row k
    fonction_point fonction_mesure;    // bound at start-up; none on row 8
    // Numbers of the two functions above, constant.
    ajustage_id id_ajustage;
    mesure_id id_mesure;
};

extern point_etalon calib_etalon[NB_POINTS_ETALON];

// Binds fonction_ajustage / fonction_mesure of every row from two tables
// indexed by ajustage_id / mesure_id (NB_ID_AJUSTAGE and NB_ID_MESURE
// entries; entry 0 is not used). A null table binds nothing. Returns 0 when
// every row that names a function got one, -1 when some row was left null.
int calib_etalon_lier(const fonction_point* ajustage, const fonction_point* mesure);

// ---------------------------------------------------------------- tolerances
// Tolerance column of a model code: the code itself below 8, else code - 8
// (a code and the code plus 8 share their tolerances). Codes outside 0-5 and
// 8-13 are brought into 0-5 so that the column can always be indexed.
int calib_colonne_tolerance(int modele);

// Half-width of the acceptance band: |valeur x pourcent| / 100 + absolue,
// in double.
double calib_tolerance(double valeur, double pourcent, double absolue);

struct limites_acceptation {
    double min;
    double max;
};
// valeur -/+ calib_tolerance(valeur, pourcent, absolue).
limites_acceptation calib_limites(double valeur, double pourcent, double absolue);
// The same with the row's own tolerances in the model code's column.
// An unknown row gives a band of zero width, as do the duty-cycle rows,
// which carry no tolerance (their callers use 0 and 100).
limites_acceptation calib_limites_ligne(int ligne, int modele, double valeur);
// Adjustment rows: limits around `etalon`, stored into limite_min /
// limite_max of the row. Returns 0, or -1 for a row outside 0-26.
int calib_limites_etalon(int ligne, int modele);

// ---------------------------------------------------------------- rotary switch
// Picture and code of a row for a model code: the "_a" fields for codes 0
// and 8. 0 for a row outside the table.
unsigned char calib_commut_image_modele(int ligne, int modele);
unsigned char calib_commut_code_modele(int ligne, int modele);

// ---------------------------------------------------------------- model names
extern const char calib_nom_appareil[NB_NOMS_APPAREIL][TAILLE_NOM_APPAREIL];
// Name of the meter for its bench-top marker and model code, taken from the
// entry 4 x benchtop + model index (model code less 8 from code 8 on), the
// index held within 0-7. Never reads outside the table.
const char* calib_nom_modele(int benchtop, int modele);
