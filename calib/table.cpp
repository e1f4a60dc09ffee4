// Point table data and its tolerance rules.
#include "table.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

namespace {

// Six tolerance columns (model index 0 to 5), all spelled out: a row with a
// column missing does not compile.
struct colonnes {
    // The position in v is the column calib_colonne_tolerance returns, so reordering the values
    // would give each model another model's tolerance.
    float v[NB_COLONNES_TOLERANCE];
    // None of the six parameters has a default. With a plain array initialiser a forgotten column
    // would silently become 0, which is a zero tolerance. Integer 0 is accepted in a braced row
    // because it is a constant that a float holds exactly.
    constexpr colonnes(float c0, float c1, float c2, float c3, float c4, float c5)
        : v{c0, c1, c2, c3, c4, c5} {}
};

// Adjustment rows a point depends on, listed by row number.
struct dependances_de {
    // One flag per adjustment row rather than a list of numbers: {0, 1, 2, 5} sets v[0], v[1],
    // v[2] and v[5] to 1 and leaves the others at 0. A lookup by row number then needs no search.
    unsigned char v[NB_POINTS_AJUSTAGE] = {};
    // Chosen by empty braces, as in the frequency, duty-cycle, continuity and line test rows: no
    // flag is set and the point depends on no adjustment.
    constexpr dependances_de() = default;
    // {0} comes here as a list of one row number, so it means "depends on row 0", not "no
    // dependency". A number given twice sets the same flag twice and changes nothing.
    constexpr dependances_de(std::initializer_list<int> lignes) {
        for (int k : lignes) {
            // A throw cannot be part of a constant expression, and calib_etalon is constinit, so a
            // bad number in the table stops the build instead of writing outside v. Verification
            // rows, from 27 on, cannot be named as dependencies.
            if (k < 0 || k >= NB_POINTS_AJUSTAGE) throw "dependency outside the adjustment rows";
            v[k] = 1;
        }
    }
};

// A label too long for its field stops the build instead of being cut.
constexpr void copier_libelle(char (&cible)[TAILLE_LIBELLE], const char* texte) {
    // Declared outside the loop because its final value is the place of the terminator.
    int n = 0;
    for (; texte[n] != '\0'; ++n) {
        // Tested before the copy so that one byte stays free for the terminator: a label of
        // TAILLE_LIBELLE - 1 characters passes and one more fails. An octal escape such as \265
        // counts as one character. It also ends after three digits, so the A of "\265ADC" stays a
        // letter, whereas a hexadecimal escape would have swallowed it.
        if (n >= TAILLE_LIBELLE - 1) throw "label longer than its field";
        cible[n] = texte[n];
    }
    cible[n] = '\0';
}

constexpr unsigned char oui = 1;  // a standard value is applied
constexpr unsigned char non = 0;  // zero point: inputs short-circuited or open

// Common base of ajust and verif, filling what both kinds of row have. The pictures, codes and
// connection are all unsigned char, so exchanged arguments compile without a word. The order also
// differs between the helpers: ajust takes the connection before the switch numbers, verif after
// them.
constexpr point_etalon point(const char* libelle, unsigned char image, unsigned char code,
                             unsigned char image_a, unsigned char code_a, unsigned char connexion,
                             message_groupe message, message_groupe message2,
                             const colonnes& pourcent, const colonnes& absolue,
                             const dependances_de& dep, mesure_id me) {
    // Value-initialised so that fields not set by this function or its callers still hold a
    // defined value, which constant evaluation needs as soon as they are read. The function
    // pointers are not set here: calib_etalon_lier fills them at run time from the identifiers.
    point_etalon p{};
    p.commut_image = image;
    p.commut_code = code;
    p.commut_image_a = image_a;
    p.commut_code_a = code_a;
    // The text is copied into the row, so the label lives in the table itself and not behind a
    // pointer to the literal.
    copier_libelle(p.libelle, libelle);
    p.message = message;
    p.message2 = message2;
    // Percent and absolute parts are copied under the same column index, because
    // calib_limites_ligne reads both with a single j.
    for (int j = 0; j < NB_COLONNES_TOLERANCE; ++j) {
        p.tol_pourcent[j] = pourcent.v[j];
        p.tol_absolue[j] = absolue.v[j];
    }
    p.connexion = connexion;
    // Index k is the number of an adjustment row, not a rank in the list: for row 5, listed as {0,
    // 1, 2, 3, 5}, dependances[4] is 0 and dependances[5] is 1.
    for (int k = 0; k < NB_POINTS_AJUSTAGE; ++k) p.dependances[k] = dep.v[k];
    p.id_mesure = me;
    return p;
}

// Rows 0-26, arguments in the order: label, standard, allowed standard min
// and max, value applied, connection, switch picture / code, the same for
// codes 0 and 8, message, second message, adjustment and set-up functions,
// then tolerances in percent and absolute, and dependencies.
constexpr point_etalon ajust(const char* libelle, float etalon, float etalon_min, float etalon_max,
                             unsigned char avec_valeur, unsigned char connexion,
                             unsigned char image, unsigned char code,
                             unsigned char image_a, unsigned char code_a,
                             message_groupe message, message_groupe message2,
                             ajustage_id aj, mesure_id me,
                             const colonnes& pourcent, const colonnes& absolue,
                             const dependances_de& dep) {
    // The arguments are put back into the order of point, which wants the switch numbers first and
    // the connection after them. The compiler cannot tell these unsigned char values apart, so
    // this call has to follow any change in either signature.
    point_etalon p = point(libelle, image, code, image_a, code_a, connexion, message, message2,
                           pourcent, absolue, dep, me);
    // Set for adjustment rows here and not by verif. The flag and its _sauve twin start equal, so
    // they must be changed together when the starting state of a row changes.
    p.actif = 1;
    p.actif_sauve = 1;
    // The nominal standard, in the unit the label shows: 4.9 for 5 VDC but 490 for 500 mVDC.
    // calib_limites_etalon centres the limits on this field, so they follow it when it is changed
    // at run time.
    p.etalon = etalon;
    p.etalon_sauve = etalon;
    // The pair is ordered by signed value, not by size: the negative point of row 2 runs from -499
    // to 0, not from 0 to -499. Most zero points have 0 for both ends; row 8 goes up to 0.499.
    p.etalon_min = etalon_min;
    p.etalon_max = etalon_max;
    p.avec_valeur = avec_valeur;
    // The row holds an identifier, not an address. The procedure itself is reached through
    // fonction_ajustage once calib_etalon_lier has run.
    p.id_ajustage = aj;
    return p;
}

// Verification rows, arguments in the order: label, switch picture / code,
// the same for codes 0 and 8, connection, message, tolerances in percent and
// absolute, dependencies, set-up function.
constexpr point_etalon verif(const char* libelle, unsigned char image, unsigned char code,
                             unsigned char image_a, unsigned char code_a, unsigned char connexion,
                             message_groupe message, const colonnes& pourcent,
                             const colonnes& absolue, const dependances_de& dep, mesure_id me) {
    // The second message is null for every verification row, so code that shows message2 must test
    // it first. Many adjustment rows have none either.
    point_etalon p = point(libelle, image, code, image_a, code_a, connexion, message, nullptr,
                           pourcent, absolue, dep, me);
    // Holds for all verification rows, even the continuity test, whose message is the one of the
    // short-circuited zero points. No standard is stored: the value to check against has to come
    // from the caller of calib_limites_ligne.
    p.avec_valeur = oui;
    return p;
}

// Frequency rows: switch 1 / 4 on every model, 0.03 % and nothing absolute.
constexpr point_etalon freq(const char* libelle, message_groupe message, unsigned char connexion) {
    // Codes 0 and 8 get the same 1 / 4 pair as the others, so the model makes no difference to the
    // switch here. With no absolute part the tolerance shrinks with the value: 0.3 at 1000, 0.015
    // at 50 and nothing at 0. The last {} means no dependency.
    return verif(libelle, 1, 4, 1, 4, connexion, message,
                 {0.03f, 0.03f, 0.03f, 0.03f, 0.03f, 0.03f}, {0, 0, 0, 0, 0, 0}, {}, ME_FREQUENCY);
}

// Duty-cycle rows: no tolerances (the procedures use 0 and 100 instead).
constexpr point_etalon cycl(const char* libelle, unsigned char connexion) {
    // With both tolerances at 0, calib_limites_ligne gives a band of no width for these rows: a
    // value of 50 yields 50 to 50. Its result is therefore of no use as a pass criterion for a
    // duty cycle.
    return verif(libelle, 1, 4, 1, 4, connexion, msg_calib_vi_pourc,
                 {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {}, ME_CYCLE);
}

}  // namespace

// Indexed by identifier. The empty name at index 0 shifts the list by one, so the first function
// of CALIB_FONCTIONS_AJUSTAGE is at index 1, and the identifiers must be numbered in the same
// order. #fn turns the function's name into text, so renaming a function changes the string too. A
// list longer than NB_ID_AJUSTAGE does not compile, but a shorter one would leave null pointers at
// the end.
const char* const calib_nom_ajustage[NB_ID_AJUSTAGE] = {
    "",
#define QX_TABLE_NOM(id, fn) #fn,
    CALIB_FONCTIONS_AJUSTAGE(QX_TABLE_NOM)
};
// Same layout for the set-up functions, made with the same macro, which is why it is undefined
// after this list and not after the first.
const char* const calib_nom_mesure[NB_ID_MESURE] = {
    "",
    CALIB_FONCTIONS_MESURE(QX_TABLE_NOM)
#undef QX_TABLE_NOM
};

// The bound is left to the rows: a row too many or too few conflicts with
// the declaration in the header.
constinit point_etalon calib_etalon[] = {
    // Adjustment points.
    /*  0 */ ajust(" 500 mVDC(0) ", 0.0f, 0.0f, 0.0f, non, 0, 2, 5, 2, 5, msg_calib_vi_court_circuit1, msg_calib_vi_court_circuit, AJ_MVDC_OFFSET, ME_VOLTAGE,
                   {0.1f, 0.05f, 0.025f, 0.025f, 0.025f, 0.025f}, {0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f}, {0}),
    /*  1 */ ajust(" 500 mVDC(+) ", 490.0f, 0.0f, 499.0f, oui, 0, 2, 5, 2, 5, msg_calib_vi_mv, nullptr, AJ_MVDC_PENTE1, ME_VOLTAGE,
                   {0.1f, 0.05f, 0.025f, 0.025f, 0.025f, 0.025f}, {0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f}, {0, 1, 2}),
    /*  2 */ ajust(" 500 mVDC(-) ", -490.0f, -499.0f, 0.0f, oui, 0, 2, 5, 2, 5, msg_calib_vi_mv, nullptr, AJ_MVDC_PENTE2, ME_VOLTAGE,
                   {0.1f, 0.05f, 0.025f, 0.025f, 0.025f, 0.025f}, {0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f}, {0, 1, 2}),
    /*  3 */ ajust(" VDC (0) ", 0.0f, 0.0f, 0.0f, non, 0, 3, 6, 3, 6, msg_calib_vi_court_circuit1, msg_calib_vi_court_circuit, AJ_5VDC_OFFSET, ME_VOLTAGE,
                   {0.1f, 0.05f, 0.025f, 0.025f, 0.025f, 0.025f}, {0.0002f, 0.0002f, 0.0002f, 0.0002f, 0.0002f, 0.0002f}, {0, 1, 2, 3}),
    /*  4 */ ajust(" 5 VDC  ", 4.9f, 0.0f, 4.99f, oui, 0, 3, 6, 3, 6, msg_calib_vi_v, nullptr, AJ_5VDC_PENTE, ME_VOLTAGE,
                   {0.1f, 0.05f, 0.025f, 0.025f, 0.025f, 0.025f}, {0.0002f, 0.0002f, 0.0002f, 0.0002f, 0.0002f, 0.0002f}, {0, 1, 2, 3, 4}),
    /*  5 */ ajust(" 50 VDC ", 49.0f, 0.0f, 49.9f, oui, 0, 3, 6, 3, 6, msg_calib_vi_v, nullptr, AJ_50VDC_PENTE, ME_VOLTAGE,
                   {0.1f, 0.05f, 0.025f, 0.025f, 0.025f, 0.025f}, {0.002f, 0.002f, 0.002f, 0.002f, 0.002f, 0.002f}, {0, 1, 2, 3, 5}),
    /*  6 */ ajust(" 500 VDC ", 490.0f, 0.0f, 499.0f, oui, 0, 3, 6, 3, 6, msg_calib_vi_v, nullptr, AJ_500VDC_PENTE, ME_VOLTAGE,
                   {0.2f, 0.05f, 0.025f, 0.025f, 0.025f, 0.025f}, {0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f}, {0, 1, 2, 3, 6}),
    /*  7 */ ajust(" 1000 VDC ", 990.0f, 0.0f, 999.0f, oui, 0, 3, 6, 3, 6, msg_calib_vi_v, nullptr, AJ_1000VDC_PENTE, ME_VOLTAGE,
                   {0.3f, 0.05f, 0.025f, 0.025f, 0.025f, 0.025f}, {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}, {0, 1, 2, 3, 7}),
    /*  8 */ ajust(" Z\351ro RMS ", 0.0f, 0.0f, 0.499f, non, 0, 1, 4, 1, 4, msg_calib_vi_court_circuit_rms, nullptr, AJ_RMS, ME_AUCUNE,
                   {1.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {0.003f, 0.003f, 0.003f, 0.003f, 0.003f, 0.003f}, {8}),
    /*  9 */ ajust(" 500 mVAC+DC", 490.0f, 0.0f, 499.0f, oui, 0, 2, 5, 2, 5, msg_calib_vi_mvacdc, nullptr, AJ_MVAC_PENTE, ME_VOLTAGE,
                   {1.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {0, 1, 2, 9}),
    /* 10 */ ajust(" ohm (0) ", 0.0f, 0.0f, 0.0f, non, 0, 4, 0, 4, 0, msg_calib_vi_court_circuit1, msg_calib_vi_court_circuit, AJ_500OHM_OFFSET, ME_RESISTANCE,
                   {0.1f, 0.07f, 0.07f, 0.07f, 0.07f, 0.07f}, {0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f}, {10}),
    /* 11 */ ajust(" 500 ohm ", 490.0f, 0.0f, 499.0f, oui, 0, 4, 0, 4, 0, msg_calib_vi_ohm, nullptr, AJ_500OHM_PENTE, ME_RESISTANCE,
                   {0.1f, 0.07f, 0.07f, 0.07f, 0.07f, 0.07f}, {0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f}, {10, 11}),
    /* 12 */ ajust(" 5 kohm ", 4.9f, 0.0f, 49.9f, oui, 0, 4, 0, 4, 0, msg_calib_vi_kohm, nullptr, AJ_5KOHM_PENTE, ME_RESISTANCE,
                   {0.1f, 0.07f, 0.07f, 0.07f, 0.07f, 0.07f}, {0.0003f, 0.0002f, 0.0002f, 0.0002f, 0.0002f, 0.0002f}, {10, 12}),
    /* 13 */ ajust(" 50 kohm ", 49.0f, 0.0f, 49.9f, oui, 0, 4, 0, 4, 0, msg_calib_vi_kohm, nullptr, AJ_50KOHM_PENTE, ME_RESISTANCE,
                   {0.1f, 0.07f, 0.07f, 0.07f, 0.07f, 0.07f}, {0.003f, 0.002f, 0.002f, 0.002f, 0.002f, 0.002f}, {13}),
    /* 14 */ ajust(" 500 kohm ", 490.0f, 0.0f, 499.0f, oui, 0, 4, 0, 4, 0, msg_calib_vi_kohm, nullptr, AJ_500KOHM_PENTE, ME_RESISTANCE,
                   {0.1f, 0.07f, 0.07f, 0.07f, 0.07f, 0.07f}, {0.03f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f}, {14}),
    /* 15 */ ajust(" 5 Mohm ", 4.9f, 0.0f, 49.9f, oui, 0, 4, 0, 4, 0, msg_calib_vi_mohm, nullptr, AJ_5MOHM_PENTE, ME_RESISTANCE,
                   {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {0.0003f, 0.0002f, 0.0002f, 0.0002f, 0.0002f, 0.0002f}, {15}),
    /* 16 */ ajust(" 50 Mohm ", 49.0f, 0.0f, 49.9f, oui, 0, 4, 0, 4, 0, msg_calib_vi_mohm, nullptr, AJ_50MOHM_PENTE, ME_RESISTANCE,
                   {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {0.003f, 0.002f, 0.002f, 0.002f, 0.002f, 0.002f}, {16}),
    /* 17 */ ajust(" nF (0) ", 0.0f, 0.0f, 0.0f, non, 3, 5, 1, 5, 1, msg_calib_vi_en_l_air_bis, msg_calib_vi_en_l_air, AJ_50NF_OFFSET, ME_CAPACITANCE,
                   {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f}, {17}),
    /* 18 */ ajust(" 500 nF ", 490.0f, 0.0f, 499.0f, oui, 0, 5, 1, 5, 1, msg_calib_vi_nf, nullptr, AJ_500NF_PENTE, ME_CAPACITANCE,
                   {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}, {10, 14, 17, 18}),
    /* 19 */ ajust(" Diode (0) ", 0.0f, 0.0f, 0.0f, non, 0, 5, 1, 5, 1, msg_calib_vi_court_circuit1, msg_calib_vi_court_circuit, AJ_DIODE_OFFSET, ME_DIODE,
                   {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f}, {19}),
    /* 20 */ ajust(" Diode ", 1.9f, 0.0f, 3.0f, oui, 0, 5, 1, 5, 1, msg_calib_vi_v, nullptr, AJ_DIODE_PENTE, ME_DIODE,
                   {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f}, {19, 20}),
    /* 21 */ ajust(" ADC(0) ", 0.0f, 0.0f, 0.0f, non, 3, 7, 8, 7, 10, msg_calib_vi_circuit_ouvert, msg_calib_vi_court_circuit, AJ_500UA_OFFSET, ME_CURRENT,
                   {0.0f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}, {0.0f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f}, {0, 1, 2, 21}),
    /* 22 */ ajust(" 500 \265ADC  ", 490.0f, 0.0f, 499.0f, oui, 1, 7, 8, 0, 0, msg_calib_vi_uadc, nullptr, AJ_500UA_PENTE, ME_CURRENT,
                   {0.0f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}, {0.0f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f}, {0, 1, 2, 21, 22}),
    /* 23 */ ajust(" 5 mADC ", 4.9f, 0.0f, 4.99f, oui, 1, 7, 8, 7, 10, msg_calib_vi_madc, nullptr, AJ_5MA_PENTE, ME_CURRENT,
                   {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}, {0.0002f, 0.0002f, 0.0002f, 0.0002f, 0.0002f, 0.0002f}, {0, 1, 2, 23}),
    /* 24 */ ajust(" 50 mADC    ", 49.0f, 0.0f, 49.9f, oui, 1, 7, 8, 8, 11, msg_calib_vi_madc, nullptr, AJ_50MA_PENTE, ME_CURRENT,
                   {0.2f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f}, {0.002f, 0.002f, 0.002f, 0.002f, 0.002f, 0.002f}, {0, 1, 2, 24}),
    /* 25 */ ajust(" 500 mADC   ", 490.0f, 0.0f, 499.0f, oui, 1, 7, 8, 9, 12, msg_calib_vi_madc, nullptr, AJ_500MA_PENTE, ME_CURRENT,
                   {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}, {0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f}, {0, 1, 2, 25}),
    /* 26 */ ajust(" 10 ADC  ", 9.9f, 0.0f, 9.99f, oui, 2, 8, 9, 10, 9, msg_calib_vi_adc, nullptr, AJ_10A_PENTE, ME_CURRENT,
                   {0.2f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {0.005f, 0.005f, 0.005f, 0.005f, 0.005f, 0.005f}, {0, 1, 2, 26}),

    // Verification points: DC voltage peaks, AC and AC+DC voltage.
    /* 27 */ verif(" 500 mVDC pk+", 2, 5, 2, 5, 0, msg_calib_vi_mv, {1.1f, 1.05f, 1.025f, 1.025f, 1.025f, 1.025f}, {0.52f, 0.52f, 0.52f, 0.52f, 0.52f, 0.52f}, {0, 1, 2}, ME_VOLTAGE),
    /* 28 */ verif(" 5 VDC pk+ ", 3, 6, 3, 6, 0, msg_calib_vi_v, {1.1f, 1.05f, 1.025f, 1.025f, 1.025f, 1.025f}, {0.0052f, 0.0052f, 0.0052f, 0.0052f, 0.0052f, 0.0052f}, {0, 1, 2, 3, 4}, ME_VOLTAGE),
    /* 29 */ verif(" 50 VDC pk+", 3, 6, 3, 6, 0, msg_calib_vi_v, {1.1f, 1.05f, 1.025f, 1.025f, 1.025f, 1.025f}, {0.052f, 0.052f, 0.052f, 0.052f, 0.052f, 0.052f}, {0, 1, 2, 5}, ME_VOLTAGE),
    /* 30 */ verif(" 500 VDC pk+", 3, 6, 3, 6, 0, msg_calib_vi_v, {1.2f, 1.05f, 1.025f, 1.025f, 1.025f, 1.025f}, {0.52f, 0.52f, 0.52f, 0.52f, 0.52f, 0.52f}, {0, 1, 2, 6}, ME_VOLTAGE),
    /* 31 */ verif(" 1000 VDC pk+", 3, 6, 3, 6, 0, msg_calib_vi_v, {1.3f, 1.05f, 1.025f, 1.025f, 1.025f, 1.025f}, {5.2f, 5.2f, 5.2f, 5.2f, 5.2f, 5.2f}, {0, 1, 2, 7}, ME_VOLTAGE),
    /* 32 */ verif(" 500 mVDC pk-", 2, 5, 2, 5, 0, msg_calib_vi_mv, {1.1f, 1.05f, 1.025f, 1.025f, 1.025f, 1.025f}, {0.52f, 0.52f, 0.52f, 0.52f, 0.52f, 0.52f}, {0, 1, 2}, ME_VOLTAGE),
    /* 33 */ verif(" 5 VDC pk- ", 3, 6, 3, 6, 0, msg_calib_vi_v, {1.1f, 1.05f, 1.025f, 1.025f, 1.025f, 1.025f}, {0.0052f, 0.0052f, 0.0052f, 0.0052f, 0.0052f, 0.0052f}, {0, 1, 2, 3, 4}, ME_VOLTAGE),
    /* 34 */ verif(" 50 VDC pk-", 3, 6, 3, 6, 0, msg_calib_vi_v, {1.1f, 1.05f, 1.025f, 1.025f, 1.025f, 1.025f}, {0.052f, 0.052f, 0.052f, 0.052f, 0.052f, 0.052f}, {0, 1, 2, 5}, ME_VOLTAGE),
    /* 35 */ verif(" 500 VDC pk-", 3, 6, 3, 6, 0, msg_calib_vi_v, {1.2f, 1.05f, 1.025f, 1.025f, 1.025f, 1.025f}, {0.52f, 0.52f, 0.52f, 0.52f, 0.52f, 0.52f}, {0, 1, 2, 6}, ME_VOLTAGE),
    /* 36 */ verif(" 1000 VDC pk-", 3, 6, 3, 6, 0, msg_calib_vi_v, {1.3f, 1.05f, 1.025f, 1.025f, 1.025f, 1.025f}, {5.2f, 5.2f, 5.2f, 5.2f, 5.2f, 5.2f}, {0, 1, 2, 7}, ME_VOLTAGE),
    /* 37 */ verif(" 5 VAC", 1, 4, 1, 4, 0, msg_calib_vi_vac, {1.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {0.003f, 0.003f, 0.003f, 0.003f, 0.003f, 0.003f}, {0, 1, 2, 3, 4, 8, 9}, ME_VOLTAGE),
    /* 38 */ verif(" 50 VAC", 1, 4, 1, 4, 0, msg_calib_vi_vac, {1.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {0.03f, 0.03f, 0.03f, 0.03f, 0.03f, 0.03f}, {0, 1, 2, 5, 8, 9}, ME_VOLTAGE),
    /* 39 */ verif(" 500 VAC", 1, 4, 1, 4, 0, msg_calib_vi_vac, {1.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {0, 1, 2, 6, 8, 9}, ME_VOLTAGE),
    /* 40 */ verif(" 1000 VAC", 1, 4, 1, 4, 0, msg_calib_vi_vac, {1.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {3.0f, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f}, {0, 1, 2, 7, 8, 9}, ME_VOLTAGE),
    /* 41 */ verif(" 5 VAC+DC", 3, 6, 3, 6, 0, msg_calib_vi_vacdc, {1.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {0.003f, 0.003f, 0.003f, 0.003f, 0.003f, 0.003f}, {0, 1, 2, 3, 4, 8, 9}, ME_VOLTAGE),
    /* 42 */ verif(" 50 VAC+DC", 3, 6, 3, 6, 0, msg_calib_vi_vacdc, {1.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {0.03f, 0.03f, 0.03f, 0.03f, 0.03f, 0.03f}, {0, 1, 2, 5, 8, 9}, ME_VOLTAGE),
    /* 43 */ verif(" 500 VAC+DC", 3, 6, 3, 6, 0, msg_calib_vi_vacdc, {1.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {0, 1, 2, 6, 8, 9}, ME_VOLTAGE),
    /* 44 */ verif(" 1000 VAC+DC", 3, 6, 3, 6, 0, msg_calib_vi_vacdc, {1.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {3.0f, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f}, {0, 1, 2, 7, 8, 9}, ME_VOLTAGE),

    // Current: DC peaks, AC, AC+DC.
    /* 45 */ verif(" 500 \265ADC pk+ ", 7, 8, 0, 0, 1, msg_calib_vi_uadc, {0.0f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f}, {0.0f, 0.55f, 0.55f, 0.55f, 0.55f, 0.55f}, {0, 1, 2, 21, 22}, ME_CURRENT),
    /* 46 */ verif(" 5 mADC pk+", 7, 8, 7, 10, 1, msg_calib_vi_madc, {1.2f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f}, {0.0052f, 0.0052f, 0.0052f, 0.0052f, 0.0052f, 0.0052f}, {0, 1, 2, 23}, ME_CURRENT),
    /* 47 */ verif(" 50 mADC pk+", 7, 8, 8, 11, 1, msg_calib_vi_madc, {1.2f, 1.05f, 1.05f, 1.05f, 1.05f, 1.05f}, {0.052f, 0.052f, 0.052f, 0.052f, 0.052f, 0.052f}, {0, 1, 2, 24}, ME_CURRENT),
    /* 48 */ verif(" 500 mADC pk+ ", 7, 8, 9, 12, 1, msg_calib_vi_madc, {1.2f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f}, {0.52f, 0.52f, 0.52f, 0.52f, 0.52f, 0.52f}, {0, 1, 2, 25}, ME_CURRENT),
    /* 49 */ verif(" 10 ADC pk+", 8, 9, 10, 9, 2, msg_calib_vi_adc, {1.2f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f}, {0.052f, 0.052f, 0.052f, 0.052f, 0.052f, 0.052f}, {0, 1, 2, 26}, ME_CURRENT),
    /* 50 */ verif(" 500 \265ADC pk- ", 7, 8, 0, 0, 1, msg_calib_vi_uadc, {0.0f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f}, {0.0f, 0.55f, 0.55f, 0.55f, 0.55f, 0.55f}, {0, 1, 2, 21, 22}, ME_CURRENT),
    /* 51 */ verif(" 5 mADC pk-", 7, 8, 7, 10, 1, msg_calib_vi_madc, {1.2f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f}, {0.0052f, 0.0052f, 0.0052f, 0.0052f, 0.0052f, 0.0052f}, {0, 1, 2, 23}, ME_CURRENT),
    /* 52 */ verif(" 50 mADC pk-", 7, 8, 8, 11, 1, msg_calib_vi_madc, {1.2f, 1.05f, 1.05f, 1.05f, 1.05f, 1.05f}, {0.052f, 0.052f, 0.052f, 0.052f, 0.052f, 0.052f}, {0, 1, 2, 24}, ME_CURRENT),
    /* 53 */ verif(" 500 mADC pk- ", 7, 8, 9, 12, 1, msg_calib_vi_madc, {1.2f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f}, {0.52f, 0.52f, 0.52f, 0.52f, 0.52f, 0.52f}, {0, 1, 2, 25}, ME_CURRENT),
    /* 54 */ verif(" 10 ADC pk-", 8, 9, 10, 9, 2, msg_calib_vi_adc, {1.2f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f}, {0.052f, 0.052f, 0.052f, 0.052f, 0.052f, 0.052f}, {0, 1, 2, 26}, ME_CURRENT),
    /* 55 */ verif(" 500 \265A AC ", 7, 8, 0, 0, 1, msg_calib_vi_uaac, {0.0f, 0.75f, 0.75f, 0.75f, 0.75f, 0.75f}, {0.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {0, 1, 2, 8, 9, 22}, ME_CURRENT),
    /* 56 */ verif(" 5 mA AC ", 7, 8, 7, 10, 1, msg_calib_vi_maac, {1.0f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f}, {0.003f, 0.003f, 0.003f, 0.003f, 0.003f, 0.003f}, {0, 1, 2, 8, 9, 23}, ME_CURRENT),
    /* 57 */ verif(" 50 mA AC    ", 7, 8, 8, 11, 1, msg_calib_vi_maac, {1.0f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f}, {0.03f, 0.03f, 0.03f, 0.03f, 0.03f, 0.03f}, {0, 1, 2, 8, 9, 24}, ME_CURRENT),
    /* 58 */ verif(" 500 mA AC    ", 7, 8, 9, 12, 1, msg_calib_vi_maac, {1.0f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f}, {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {0, 1, 2, 8, 9, 25}, ME_CURRENT),
    /* 59 */ verif(" 10 A AC", 8, 9, 10, 9, 2, msg_calib_vi_aac, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {0.003f, 0.003f, 0.003f, 0.003f, 0.003f, 0.003f}, {0, 1, 2, 8, 9, 26}, ME_CURRENT),
    /* 60 */ verif(" 500 \265A AC+DC  ", 7, 8, 0, 0, 1, msg_calib_vi_uaacdc, {0.0f, 0.75f, 0.75f, 0.75f, 0.75f, 0.75f}, {0.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {0, 1, 2, 8, 9, 22}, ME_CURRENT),
    /* 61 */ verif(" 5 mA AC+DC ", 7, 8, 7, 10, 1, msg_calib_vi_maacdc, {1.0f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f}, {0.003f, 0.003f, 0.003f, 0.003f, 0.003f, 0.003f}, {0, 1, 2, 8, 9, 23}, ME_CURRENT),
    /* 62 */ verif(" 50 mA AC+DC", 7, 8, 8, 11, 1, msg_calib_vi_maacdc, {1.0f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f}, {0.03f, 0.03f, 0.03f, 0.03f, 0.03f, 0.03f}, {0, 1, 2, 8, 9, 24}, ME_CURRENT),
    /* 63 */ verif(" 500 mA AC+DC", 7, 8, 9, 12, 1, msg_calib_vi_maacdc, {1.0f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f}, {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {0, 1, 2, 8, 9, 25}, ME_CURRENT),
    /* 64 */ verif(" 10 A AC+DC  ", 8, 9, 10, 9, 2, msg_calib_vi_aacdc, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {0.003f, 0.003f, 0.003f, 0.003f, 0.003f, 0.003f}, {0, 1, 2, 8, 9, 26}, ME_CURRENT),

    // Continuity and capacitance.
    /* 65 */ verif("Continuity test", 4, 0, 4, 0, 0, msg_calib_vi_court_circuit1, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {}, ME_CONTINUITY),
    /* 66 */ verif(" 50 nF ", 5, 1, 5, 1, 0, msg_calib_vi_nf, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f}, {14, 15, 17, 18}, ME_CAPACITANCE),
    /* 67 */ verif(" 5 \265F ", 5, 1, 5, 1, 0, msg_calib_vi_uf, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {0.002f, 0.002f, 0.002f, 0.002f, 0.002f, 0.002f}, {13, 17, 18}, ME_CAPACITANCE),
    /* 68 */ verif(" 50 \265F ", 5, 1, 5, 1, 0, msg_calib_vi_uf, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f}, {12, 17, 18}, ME_CAPACITANCE),
    /* 69 */ verif(" 500 \265F ", 5, 1, 5, 1, 0, msg_calib_vi_uf, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}, {10, 11, 17, 18}, ME_CAPACITANCE),
    /* 70 */ verif(" 5000 \265F ", 5, 1, 5, 1, 0, msg_calib_vi_uf, {2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f}, {10, 11, 17, 18}, ME_CAPACITANCE),
    /* 71 */ verif(" 50 mF ", 5, 1, 5, 1, 0, msg_calib_vi_mf, {2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f}, {10, 11, 17, 18}, ME_CAPACITANCE),

    // Frequency: label, message, connection.
    /* 72 */ freq(" Freq. 5VAC", msg_calib_vi_5vac, 0),
    /* 73 */ freq(" Freq. 50VAC", msg_calib_vi_50vac, 0),
    /* 74 */ freq(" Freq.500VAC", msg_calib_vi_500vac, 0),
    /* 75 */ freq(" Freq.1000VAC", msg_calib_vi_1000vac, 0),
    /* 76 */ freq("Freq.500mVAC+DC", msg_calib_vi_500mvacdc, 0),
    /* 77 */ freq(" Freq.5VAC+DC", msg_calib_vi_5vacdc, 0),
    /* 78 */ freq(" Freq.50VAC+DC", msg_calib_vi_50vacdc, 0),
    /* 79 */ freq(" Freq.500VAC+DC", msg_calib_vi_500vacdc, 0),
    /* 80 */ freq("Freq.1000VAC+DC", msg_calib_vi_1000vacdc, 0),
    /* 81 */ freq(" Freq.500\265AAC", msg_calib_vi_500uaac, 1),
    /* 82 */ freq(" Freq. 5mAAC", msg_calib_vi_5maac, 1),
    /* 83 */ freq(" Freq. 50mAAC", msg_calib_vi_50maac, 1),
    /* 84 */ freq(" Freq.500mAAC", msg_calib_vi_500maac, 1),
    /* 85 */ freq(" Freq.10AAC", msg_calib_vi_10aac, 2),
    /* 86 */ freq("Freq.500\265AAC+DC", msg_calib_vi_500uaacdc, 1),
    /* 87 */ freq(" Freq.5mAAC+DC", msg_calib_vi_5maacdc, 1),
    /* 88 */ freq(" Freq.50mAAC+DC", msg_calib_vi_50maacdc, 1),
    /* 89 */ freq("Freq.500mAAC+DC", msg_calib_vi_500maacdc, 1),
    /* 90 */ freq(" Freq.10AAC+DC", msg_calib_vi_10aacdc, 2),

    // Duty cycle: label, connection.
    /*  91 */ cycl(" DutyC+ VAC", 0),
    /*  92 */ cycl(" DutyC+ 50VAC", 0),
    /*  93 */ cycl(" DutyC+ 500VAC", 0),
    /*  94 */ cycl(" DutyC+ 1000VAC", 0),
    /*  95 */ cycl("DC+ 500mVAC+DC", 0),
    /*  96 */ cycl("DC+ 5VAC+DC", 0),
    /*  97 */ cycl("DC+ 50VAC+DC", 0),
    /*  98 */ cycl("DC+ 500VAC+DC", 0),
    /*  99 */ cycl("DC+ 1000VAC+DC", 0),
    /* 100 */ cycl("DC+ 500\265AAC", 1),
    /* 101 */ cycl(" DC+ 5mAAC", 1),
    /* 102 */ cycl(" DC+ 50mAAC", 1),
    /* 103 */ cycl(" DC+ 500mAAC", 1),
    /* 104 */ cycl(" DC+ 10AAC", 2),
    /* 105 */ cycl("DC+ 500\265AAC+DC", 1),
    /* 106 */ cycl("DC+ 5mAAC+DC", 1),
    /* 107 */ cycl("DC+ 50mAAC+DC", 1),
    /* 108 */ cycl("DC+ 500mAAC+DC", 1),
    /* 109 */ cycl("DC+ 10AAC+DC", 2),
    /* 110 */ cycl(" DutyC- VAC", 0),
    /* 111 */ cycl(" DutyC- 50VAC", 0),
    /* 112 */ cycl(" DutyC- 500VAC", 0),
    /* 113 */ cycl(" DutyC- 1000VAC", 0),
    /* 114 */ cycl("DC- 500mVAC+DC", 0),
    /* 115 */ cycl("DC- 5VAC+DC", 0),
    /* 116 */ cycl("DC- 50VAC+DC", 0),
    /* 117 */ cycl("DC- 500VAC+DC", 0),
    /* 118 */ cycl("DC- 1000VAC+DC", 0),
    /* 119 */ cycl("DC- 500\265AAC", 1),
    /* 120 */ cycl("DC- 5mAAC", 1),
    /* 121 */ cycl("DC- 50mAAC", 1),
    /* 122 */ cycl("DC- 500mAAC", 1),
    /* 123 */ cycl("DC- 10AAC", 2),
    /* 124 */ cycl("DC- 500\265AAC+DC", 1),
    /* 125 */ cycl("DC- 5mAAC+DC", 1),
    /* 126 */ cycl("DC- 50mAAC+DC", 1),
    /* 127 */ cycl("DC- 500mAAC+DC", 1),
    /* 128 */ cycl("DC- 10AAC+DC", 2),

    // Temperature, line test, dB.
    /* 129 */ verif(" Temp \260C pt1000", 9, 3, 0, 0, 0, msg_calib_vi_deg_C, {0, 0, 0, 0, 0, 0}, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, {10, 11, 12}, ME_TEMPERATURE),
    /* 130 */ verif(" Temp \260C pt100", 9, 3, 0, 0, 0, msg_calib_vi_deg_C, {0, 0, 0, 0, 0, 0}, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, {10, 11, 12}, ME_TEMPERATURE),
    /* 131 */ verif(" Temp \260F pt1000", 9, 3, 0, 0, 0, msg_calib_vi_deg_F, {0, 0, 0, 0, 0, 0}, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, {10, 11, 12}, ME_TEMPERATURE),
    /* 132 */ verif(" Temp \260F pt100", 9, 3, 0, 0, 0, msg_calib_vi_deg_F, {0, 0, 0, 0, 0, 0}, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, {10, 11, 12}, ME_TEMPERATURE),
    /* 133 */ verif(" Line Test ", 1, 4, 0, 0, 0, msg_calib_vi_test_line, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {}, ME_TESTLIGNE),
    /* 134 */ verif(" dB ", 1, 4, 0, 0, 0, msg_calib_vi_db, {0.27f, 0.27f, 0.27f, 0.27f, 0.27f, 0.27f}, {0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, ME_DB),
};
// This catches a wrong number of rows, not a wrong order. Row numbers are used as indexes, by the
// dependency lists and by every function taking ligne, so inserting or moving a row also means
// renumbering the dependencies that name the rows behind it.
static_assert(std::size(calib_etalon) == NB_POINTS_ETALON);

// Read as two groups of four: calib_nom_modele starts at index 4 for a bench-top meter and at 0
// otherwise. All eight entries hold the same text, so the choice of index does not show in the
// name at present.
const char calib_nom_appareil[NB_NOMS_APPAREIL][TAILLE_NOM_APPAREIL] = {
    "TORV II", "TORV II", "TORV II", "TORV II", "TORV II", "TORV II", "TORV II", "TORV II",
};

// Turns the identifiers of every row into function pointers. Each array is indexed by identifier
// and must have NB_ID_AJUSTAGE or NB_ID_MESURE entries, since its length cannot be checked here.
// Call it before anything uses fonction_ajustage or fonction_mesure. It may be called again with
// other arrays, which replaces all the earlier pointers.
int calib_etalon_lier(const fonction_point* ajustage, const fonction_point* mesure) {
    // Once at -1 it stays there: a failed row does not stop the loop, so the rows after it are
    // still bound.
    int resultat = 0;
    // Taken by reference because the pointers are written into the table itself; a copy would lose
    // them.
    for (point_etalon& p : calib_etalon) {
        // Cleared first so that a row which cannot be bound this time does not keep the pointer of
        // an earlier call.
        p.fonction_ajustage = nullptr;
        // A row with no adjustment is normal, as for the verification points: its pointer stays
        // null and the result is not affected.
        if (p.id_ajustage != AJ_AUCUNE) {
            // The array and the identifier are both tested before the access. A null array is
            // therefore allowed: it leaves the rows unbound and gives -1.
            if (ajustage && p.id_ajustage < NB_ID_AJUSTAGE) p.fonction_ajustage = ajustage[p.id_ajustage];
            // One test covers three failures: no array, an identifier out of range, and an array
            // entry that is itself null.
            if (!p.fonction_ajustage) resultat = -1;
        }
        p.fonction_mesure = nullptr;
        // Row 8 is the one row of the table with ME_AUCUNE, because its adjustment selects the
        // meter's function itself for each reading. A null fonction_mesure is correct there, and
        // callers must allow for it.
        if (p.id_mesure != ME_AUCUNE) {
            if (mesure && p.id_mesure < NB_ID_MESURE) p.fonction_mesure = mesure[p.id_mesure];
            if (!p.fonction_mesure) resultat = -1;
        }
    }
    // After -1 the table is partly usable: the rows that could be bound are, and the others hold
    // null.
    return resultat;
}

// Codes from 8 on use the same tolerances as the codes 8 below them: 2 and 10 both give column 2.
// The result can index the tolerance arrays whatever the code.
int calib_colonne_tolerance(int modele) {
    const int j = modele < 8 ? modele : modele - 8;
    // There are six columns for eight codes in each group, so 6, 7, 14 and 15 all fall on column
    // 5, the last. A negative code gives column 0.
    return std::clamp(j, 0, NB_COLONNES_TOLERANCE - 1);
}

double calib_tolerance(double valeur, double pourcent, double absolue) {
    // The absolute value makes -490 as tolerant as 490. Without it the percent part would be
    // subtracted for negative values, and calib_limites could return min above max.
    return std::fabs(valeur * pourcent) / 100.0 + absolue;
}

// min is the lower number even below zero, not the one nearer to zero: -490 with a tolerance of
// 0.1425 gives -490.1425 to -489.8575. This order holds as long as absolue is not negative.
limites_acceptation calib_limites(double valeur, double pourcent, double absolue) {
    const double t = calib_tolerance(valeur, pourcent, absolue);
    return {valeur - t, valeur + t};
}

// The band is centred on the value passed in, not on the row's own standard, so it serves
// verification rows as well. Example: row 6, model 9, value 490 uses column 1, 0.05 % and 0.02, so
// the tolerance is 0.245 + 0.02 = 0.265 and the limits are 489.735 and 490.265.
limites_acceptation calib_limites_ligne(int ligne, int modele, double valeur) {
    // An unknown row gives a band of no width around the value, not an error. The caller cannot
    // tell it from a row with zero tolerances, so a row number that may be wrong has to be checked
    // beforehand.
    if (ligne < 0 || ligne >= NB_POINTS_ETALON) return {valeur, valeur};
    const point_etalon& p = calib_etalon[ligne];
    const int j = calib_colonne_tolerance(modele);
    return calib_limites(valeur, p.tol_pourcent[j], p.tol_absolue[j]);
}

// Stores the limits in the row, where they stay until the next call. Call it again whenever the
// standard or the model changes, otherwise limite_min and limite_max still describe the former
// ones.
int calib_limites_etalon(int ligne, int modele) {
    // The bound is tighter than in calib_limites_ligne because verification rows have no standard
    // to centre the limits on: row 27 is refused here and accepted there. On -1 the table is
    // unchanged.
    if (ligne < 0 || ligne >= NB_POINTS_AJUSTAGE) return -1;
    point_etalon& p = calib_etalon[ligne];
    const limites_acceptation l = calib_limites_ligne(ligne, modele, p.etalon);
    // Computed in double and rounded to float at the end. Near 490 neighbouring floats are about
    // 0.00003 apart, far less than the 0.02 absolute tolerance of the 500 V row.
    p.limite_min = static_cast<float>(l.min);
    p.limite_max = static_cast<float>(l.max);
    return 0;
}

// Model codes that have their own switch positions. The picture and the code both go through this
// test, so they come from the same pair. Tolerances do not follow this split: they go by column,
// where 0 and 8 share the first.
static bool modele_a(int modele) { return modele == 0 || modele == 8; }

// Example: row 24, 50 mADC, gives picture 8 for models 0 and 8 and picture 7 for the others.
unsigned char calib_commut_image_modele(int ligne, int modele) {
    // 0 is also what some rows hold for models 0 and 8, such as row 22, so it does not by itself
    // prove that the row number was wrong.
    if (ligne < 0 || ligne >= NB_POINTS_ETALON) return 0;
    const point_etalon& p = calib_etalon[ligne];
    return modele_a(modele) ? p.commut_image_a : p.commut_image;
}

// Must be asked for with the same row and model as the picture: row 24 gives code 11 with picture
// 8, or code 8 with picture 7.
unsigned char calib_commut_code_modele(int ligne, int modele) {
    // 0 is a real code too: the resistance rows 10 to 16 have picture 4 with code 0. The return
    // value cannot be used as an error test.
    if (ligne < 0 || ligne >= NB_POINTS_ETALON) return 0;
    const point_etalon& p = calib_etalon[ligne];
    return modele_a(modele) ? p.commut_code_a : p.commut_code;
}

const char* calib_nom_modele(int benchtop, int modele) {
    // The table has 8 entries while 4 x benchtop + model index reaches 9
    // (codes 4 and 5 on a bench-top meter): hold the index within the table.
    const int m = modele < 8 ? modele : modele - 8;
    // Any non-zero benchtop counts as 1, since a raw value of 2 would already start at 8, past the
    // end. Examples: portable model 2 gives 2, bench-top model 1 gives 4 + 1 = 5, bench-top model
    // 5 gives 9 and is held at 7. Portable model 4 and bench-top model 0 share entry 4.
    const int i = std::clamp(4 * (benchtop != 0 ? 1 : 0) + m, 0, NB_NOMS_APPAREIL - 1);
    // Points into the constant table: it is not null, stays valid for the whole run and must not
    // be freed.
    return calib_nom_appareil[i];
}
