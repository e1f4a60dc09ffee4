// The meter's answer frames as plain functions of their bytes: no port, no
// globals. The driver reads the bytes, calls these and copies a good result
// into its globals; a refused frame changes none of them. Only what the meter
// sends is taken: a frame of the right length ending with a carriage return
// is still refused (TORV2_ERR_TRAME) when a byte is not of its kind.
#pragma once

#include <cstddef>

// Measurement frame, 16 bytes: display (7), unit (8), carriage return.
struct torv2_trame_mesure {
    int err = 0;            // 0 or TORV2_ERR_TRAME
    int depassement = 0;    // 1: overflow (valeur 0, affichage " ", unite "OVERFLOW    ")
    float valeur = 0.0f;    // SI units: displayed number times the prefix factor
    float coef = 0.0f;      // prefix factor (not applied on overflow: left 0)
    char affichage[8] = {};  // the 7 characters of the display
    char unite[13] = {};     // the 8 characters of the unit, or "OVERFLOW    "
};
torv2_trame_mesure torv2_analyse_mesure(const char* octets, size_t n);

// Fixed decimal form of the display: sign ("-", "+" or blank) in byte 0,
// byte 1 blank or part of the number, then digits with at most one decimal
// point, blanks allowed only around them. No exponent, no "inf" or "nan".
// True with the value (minus zero as plus zero).
bool torv2_nombre_affiche(const char* sept, double* valeur);

// Secondary frame, 11 bytes: five digits (least significant first), range,
// flag, voltage/current digit, configuration (low nibble first), CR. The
// unit of configuration 10 depends on the meter's temperature unit `degre`.
struct torv2_trame_secondaire {
    int err = 0;
    int depassement = 0;
    int configuration = 0;   // K
    int gamme = 0;           // R
    float valeur = 0.0f;     // SI units
    float coef = 0.0f;       // factor of the unit's prefix (not on overflow)
    char affichage[20] = {};  // the scaled value, 6 decimals, at least 7 characters
    char unite[13] = {};      // 12 characters
};
torv2_trame_secondaire torv2_analyse_secondaire(const char* octets, size_t n, int degre);

// Status answer: 11 bytes (short) or 15 (long, with the battery value).
struct torv2_trame_status {
    int err = 0;
    int modele = 0;          // byte 0, compared by the caller with the model expected
    int commut = 0;
    int ctrl_config = 0;     // 16 less at the current positions 8 to 13
    int keyboard = 0;
    int range = 0;
    int drapeaux[16] = {};   // bytes 6 to 9, bit 0 first: lrhd mem surv rel, ranging type
                             // zoom bip, Ze reject sensorpt degre, resol fuse1 fuse2 batt
    int version = 0;         // 1 short, 0 long
    int sbat = -1;           // long status only, -1 in a short one
};
torv2_trame_status torv2_analyse_status(const char* octets, size_t n);

// EEPROM word answer, 5 bytes: four nibble characters "0".."?" and CR.
struct torv2_trame_mot {
    int err = 0;
    char mot[5] = {};  // four upper-case hexadecimal digits
};
torv2_trame_mot torv2_analyse_mot(const char* octets, size_t n);

// The four nibble characters of a data word of four hexadecimal digits
// (either case), as the write command carries them; false (nothing written)
// when a character is not a hexadecimal digit.
bool torv2_code_mot(const char* quatre, char* nibbles);

// Value of a nibble character "0".."?", -1 for any other byte.
int torv2_valeur_quartet(char c);
