// Range coefficients: the 26 adjustment functions of rows 0-26 (row 8, the
// RMS zero, lives in rms.h) and the conversions of a reading or a slope into
// the meter's four-character coefficient words.
//
// Each adjustment function is called twice by the procedure for its row
// (`calib_indice`): with `calib_type` 1 it sets the meter's function and
// range, the acceptance window of the reading and the neutral words; with
// `calib_type` 2 it turns the reading `torv2_smeasure` into a coefficient and
// writes it into the EEPROM. 0 on success; after a failed exchange the
// procedure has been ended (calib_affiche_erreur_fatale) and the driver's
// code is returned.
//
// A coefficient that its word cannot carry (a slope deviation beyond the
// word's four digits, an offset that does not scan or is too large, a
// division by a zero reading) is never written: the point is marked
// impossible to adjust exactly as a reading outside the window is (warning,
// `pb_ajust`, repair verdict), nothing is written and 0 is returned, so that
// the procedure drops the point at Next.
#pragma once

#include "calib/calib.h"
#include "calib/table.h"

// ---------------------------------------------------------------- coefficient words
constexpr int TAILLE_MOT = 5;  // four characters and the NUL

// Signed word: magnitude 0-7999 in four digits, the sign in bit 3 of the
// first one ("8123" is -123). 0, or -1 (and "") when |valeur| > 7999.
int mot_signe(long long valeur, char* mot);

// Reading text -> signed word in units of one more decimal than the text
// (the decimal point removed, the number times 10, the last digit 0).
// 0, or -1 (and "") when the text holds no number or the word cannot carry it.
int conversion_offset1(const char* lecture, char* mot);
// Text -> signed word, the decimal point removed. 0, or -1 (and "").
int conversion_offset2(const char* texte, char* mot);
// Slope -> signed word of its deviation from 1 in units of 0.00001
// (|pente - 1| up to 0.07999). 0, or -1 (and "") beyond that.
int conversion_pente1(float pente, char* mot);
// Slope 0.4 to 1.39999 -> tenths word ("000" + first decimal) and digits word
// (decimals 2 to 5); the integer part is left to the meter. 0, or -1 (and
// two "") outside that span.
int conversion_pente2(float pente, char* dixiemes, char* chiffres);
// Slope -> its four decimals; the integer part (0 or 1) is left to the meter.
// 0, or -1 (and "") for a slope that is not below 2 or is negative.
int conversion_pente3(float pente, char* mot);

// The number of a meter's reading text ("-0.25", " 012.34", "- 001.2": the
// blank the meter may leave after the sign is skipped). Decimal point
// whatever the locale. false when the text holds no number.
bool calib_lecture_nombre(const char* texte, float* valeur);

// ---------------------------------------------------------------- adjustment functions
int calib_mvdc_offset();
int calib_mvdc_pente1();
int calib_mvdc_pente2();
int calib_5vdc_offset();
int calib_5vdc_pente();
int calib_50vdc_pente();
int calib_500vdc_pente();
int calib_1000vdc_pente();
int calib_mvac_pente();
int calib_500ohm_offset();
int calib_500ohm_pente();
int calib_5kohm_pente();
int calib_50kohm_pente();
int calib_500kohm_pente();
int calib_5mohm_pente();
int calib_50mohm_pente();
int calib_50nf_offset();
int calib_500nf_pente();
int calib_diode_offset();
int calib_diode_pente();
int calib_500ua_offset();
int calib_500ua_pente();
int calib_5ma_pente();
int calib_50ma_pente();
int calib_500ma_pente();
int calib_10a_pente();

// Marks the current point impossible to adjust (a reading outside its
// window, a coefficient its word cannot carry): the neutral words its
// preparation wrote are put back from the words saved before the phase (and
// noted in the run record), then the warning box, pb_ajust and the
// provisional repair verdict. 0, or the driver's code after a failed write
// ended the procedure.
int calib_point_impossible();

// Adjustment functions by number (entry 0 unused, AJ_RMS = calib_rms), for
// calib_etalon_lier.
extern const fonction_point calib_fonctions_ajustage[NB_ID_AJUSTAGE];
