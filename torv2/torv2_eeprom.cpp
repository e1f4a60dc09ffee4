// Opening the link, identification of the meter, status request and the
// EEPROM words.
#include <cstdio>
#include <cstring>

#include "runtime/rt_serial.h"
#include "runtime/rt_time.h"
#include "runtime/rt_util.h"
#include "torv2.h"
#include "torv2_trames.h"

// Opens the serial link to the meter, finds out which model answers, and moves EEPROM words both
// ways. torv2_init either writes the model into word 60 or reads it from there, then reads word
// 59, the identity words and a status. Each word read lands in the one buffer torv2_code_eeprom,
// which the next read replaces, so callers take what they need before asking again. Errors are
// left in torv2_err. The bulk functions walk addresses 0 to 63.
int torv2_instrument = 0;
int torv2_point = 0;
int torv2_benchtop = 0;
int torv2_ohm_value = -1;
int torv2_clock = -1;
char torv2_date[16] = "";
char torv2_code_eeprom[12] = "";
// One row per address: four hexadecimal characters and the terminator. A row never filled is an
// empty string, which torv2_write_eeprom refuses.
char torv2_data_eeprom[64][5] = {};

int torv2_commut = 0;
int torv2_ctrl_config = 0;
int torv2_keyboard = 0;
int torv2_range = 0;
int torv2_lrhd = 0, torv2_mem = 0, torv2_surv = 0, torv2_rel = 0;
int torv2_ranging = 0, torv2_type = 0, torv2_zoom = 0, torv2_bip = 0;
int torv2_Ze = 0, torv2_reject = 0, torv2_sensorpt = 0, torv2_degre = 0;
int torv2_resol = 0, torv2_fuse1 = 0, torv2_fuse2 = 0, torv2_batt = 0;
int torv2_version = 0;
int torv2_sbat = 0;

namespace {
constexpr double kPause = 0.2;
constexpr double kDelaiLecture = 1.0;
constexpr int kEsc = 27;

int chiffre(char c) { return static_cast<unsigned char>(c) - '0'; }

bool hexa(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool est_chiffre(char c) { return c >= '0' && c <= '9'; }

// Leading decimal integer of a word, -1 when it does not begin with a digit.
int entier_en_tete(const char* mot) {
    // -1 lasts until the first digit: "12A4" gives 12, "A124" stays -1.
    int valeur = -1;
    for (int i = 0; i < 4 && est_chiffre(mot[i]); ++i)
        valeur = (valeur < 0 ? 0 : valeur * 10) + (mot[i] - '0');
    return valeur;
}

// A word of four decimal digits as a number, -1 otherwise.
int nombre_decimal(const char* mot) {
    int valeur = 0;
    for (int i = 0; i < 4; ++i) {
        if (!est_chiffre(mot[i])) return -1;
        valeur = valeur * 10 + (mot[i] - '0');
    }
    return valeur;
}

bool lire_mot(int adresse) { return torv2_read_eeprom(adresse, 0) == 0; }

// Identification from the words the meter keeps about itself. The five words
// are always all asked for; a word that cannot be read leaves its value
// unknown instead of reusing the characters of the word read before it.
void lire_identite_secondaire() {
    torv2_ohm_value = lire_mot(55) ? entier_en_tete(torv2_code_eeprom) : -1;

    const int minutes_secondes = lire_mot(53) ? nombre_decimal(torv2_code_eeprom) : -1;
    const bool heure_lue = lire_mot(54) && est_chiffre(torv2_code_eeprom[3]);
    // Only the last character of word 54 counts: "3045" in word 53 and a final 7 in word 54 give
    // 3045 + 70000 = 73045.
    torv2_clock = (minutes_secondes >= 0 && heure_lue)
                      ? minutes_secondes + 10000 * chiffre(torv2_code_eeprom[3])
                      : -1;

    char jour[3] = "";
    const bool jour_lu = lire_mot(61);
    if (jour_lu) {
        jour[0] = torv2_code_eeprom[2];
        jour[1] = torv2_code_eeprom[3];
    }
    torv2_date[0] = '\0';
    // The read stands left of jour_lu, so word 62 is asked for even when word 61 failed. Words
    // "0015" and "0399" give "15/03/99".
    if (lire_mot(62) && jour_lu)
        std::snprintf(torv2_date, sizeof torv2_date, "%s/%c%c/%c%c", jour, torv2_code_eeprom[0],
                      torv2_code_eeprom[1], torv2_code_eeprom[2], torv2_code_eeprom[3]);
}
}  // namespace

// Returns -1 to -4 for an argument out of range, otherwise torv2_err. With init 1 the model is
// written and neither identity nor status is read; with init 0, model and variant are
// range-checked but not used.
int torv2_init(int port, int model, int variant, int init) {
    if (torv2_invalid_integer_range(port, 1, 4, -1) ||
        torv2_invalid_integer_range(model, 0, 5, -2) ||
        torv2_invalid_integer_range(variant, 0, 1, -3) ||
        torv2_invalid_integer_range(init, 0, 1, -4))
        return torv2_err;

    // A link still open (possibly on another port) is closed first, so that
    // no device stays held by a handle nobody knows about.
    if (torv2_port != 0) {
        CloseCom(torv2_port);
        torv2_port = 0;
    }
    if (OpenComConfig(port, "", 2400, NO_PARITY, 8, 1, 512, 512) < 0) {
        torv2_err = TORV2_ERR_OUVERTURE;
        return torv2_err;
    }
    torv2_port = port;
    if (ComWrtByte(port, kEsc) < 0 || torv2_delai(kDelaiLecture) < 0) {
        CloseCom(port);
        torv2_port = 0;
        torv2_err = TORV2_ERR_REGLAGE_PORT;
        return torv2_err;
    }
    torv2_err = TORV2_OK;

    if (init == 1) {
        torv2_instrument = model;
        // Model 3 with variant 0 gives 11, written as "000b"; variant 1 gives "0003". Both fall in
        // the ranges accepted when the word is read back.
        torv2_point = variant == 0 ? model + 8 : model;
        char mot[8];
        std::snprintf(mot, sizeof mot, "%04x", torv2_point);
        return torv2_write_eeprom(60, mot);
    }

    if (torv2_read_eeprom(60, 0)) return torv2_err;
    bool valide = true;
    int code = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = torv2_code_eeprom[i];
        if (!hexa(c)) {
            valide = false;
            break;
        }
        // c | 0x20 turns a capital into its small letter, so 'B' and 'b' both give 11.
        code = code * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    if (valide) torv2_instrument = code;
    if (!valide || !((code >= 0 && code <= 5) || (code >= 8 && code <= 13))) {
        torv2_err = TORV2_ERR_NON_IDENTIFIE;
        return torv2_err;
    }
    // Needed before torv2_status, which refuses a frame whose model differs from torv2_point.
    torv2_point = torv2_instrument;

    if (torv2_read_eeprom(59, 0)) return torv2_err;
    torv2_benchtop = (torv2_code_eeprom[0] == 'A' && torv2_code_eeprom[1] == 'A') ? 1 : 0;

    // An unreadable word here does not fail the opening: torv2_status sets torv2_err afresh.
    lire_identite_secondaire();
    return torv2_status();
}

// The frame and its model are checked before anything is stored, so a refused frame leaves the
// globals untouched.
int torv2_prend_status(const char* octets, size_t n) {
    const torv2_trame_status t = torv2_analyse_status(octets, n);
    if (t.err) return t.err;
    if (t.modele != torv2_point) return TORV2_ERR_NON_IDENTIFIE;
    torv2_commut = t.commut;
    torv2_ctrl_config = t.ctrl_config;
    torv2_keyboard = t.keyboard;
    torv2_range = t.range;
    // The order is that of the bits: entry b is bit b % 4 of status character 6 + b / 4, counted
    // from 0. torv2_degre, entry 11, is therefore bit 3 of character 8.
    int* const drapeaux[16] = {&torv2_lrhd,    &torv2_mem,  &torv2_surv,   &torv2_rel,
                               &torv2_ranging, &torv2_type, &torv2_zoom,   &torv2_bip,
                               &torv2_Ze,      &torv2_reject, &torv2_sensorpt, &torv2_degre,
                               &torv2_resol,   &torv2_fuse1, &torv2_fuse2, &torv2_batt};
    for (int b = 0; b < 16; ++b) *drapeaux[b] = t.drapeaux[b];
    torv2_version = t.version;
    if (t.version == 0) torv2_sbat = t.sbat;
    return TORV2_OK;
}

int torv2_prend_mot(const char* octets, size_t n) {
    const torv2_trame_mot t = torv2_analyse_mot(octets, n);
    if (t.err) return t.err;
    CopyString(torv2_code_eeprom, t.mot);
    return TORV2_OK;
}

int torv2_status(void) {
    if (torv2_device_closed()) return torv2_err;
    char reponse[16] = {};
    int longueur = 0;
    torv2_delai(kDelaiLecture);
    // The rest of a long status belongs to the same attempt: a short status
    // whose carriage return was lost waits for it and is asked again.
    torv2_essais(
        [&]() {
            std::memset(reponse, 0, sizeof reponse);
            longueur = 0;
            if (torv2_write_data("35\r", 3)) return torv2_err;
            if (torv2_lire_reponse(reponse, 11) != 11) return TORV2_ERR_SANS_REPONSE;
            longueur = 11;
            if (reponse[10] == '\r') return TORV2_OK;
            if (torv2_lire_reponse(reponse + 11, 4) != 4) return TORV2_ERR_SANS_REPONSE;
            longueur = 15;
            return TORV2_OK;
        },
        TORV2_POPUP_FRANCAIS);
    if (torv2_err) return torv2_err;
    // Decoding is outside the attempts: a complete but malformed frame is an error at once and is
    // not asked for again.
    torv2_err = torv2_prend_status(reponse, static_cast<size_t>(longueur));
    return torv2_err;
}

// retry 0 makes one attempt without popup; another value goes through torv2_essais. On failure
// torv2_code_eeprom keeps the previous word, so the result must be checked before the buffer is
// used.
int torv2_read_eeprom(int address, int retry) {
    if (torv2_device_closed()) return torv2_err;
    if (torv2_invalid_integer_range(address, 0, 63, -1)) return torv2_err;
    torv2_delai(kDelaiLecture);

    const char commande[5] = {'1', '0', torv2_quartet(address >> 4), torv2_quartet(address), '\r'};
    char reponse[8] = {};
    auto essai = [&]() {
        std::memset(reponse, 0, sizeof reponse);
        if (torv2_write_data(commande, 5)) return torv2_err;
        return torv2_lire_reponse(reponse, 5) == 5 ? TORV2_OK : TORV2_ERR_SANS_REPONSE;
    };
    if (retry)
        torv2_essais(essai, TORV2_POPUP_LANGUE);
    else
        torv2_err = essai();
    if (torv2_err) return torv2_err;
    // A word is four nibble characters: anything else would be stored here
    // and refused only when it is written back.
    torv2_err = torv2_prend_mot(reponse, 5);
    return torv2_err;
}

int torv2_write_eeprom(int address, const char* data) {
    if (torv2_device_closed()) return torv2_err;
    if (torv2_invalid_integer_range(address, 0, 63, -1)) return torv2_err;
    torv2_delai(kDelaiLecture);

    // Exactly four digits: a shorter or longer word would shift the frame.
    if (data == nullptr || std::strlen(data) != 4) {
        torv2_err = -2;
        return torv2_err;
    }
    // The command and address characters take cells 0 to 3, the data cells 4 to 7; torv2_commande
    // adds the carriage return.
    char commande[9] = {'0', '0', torv2_quartet(address >> 4), torv2_quartet(address)};
    if (!torv2_code_mot(data, commande + 4)) {
        torv2_err = -2;
        return torv2_err;
    }
    commande[8] = '\0';
    return torv2_commande(commande);
}

// Stops at the first unreadable word: rows before it are new, the others keep their old content.
int torv2_verif_eeprom(void) {
    for (int adresse = 0; adresse < 64; ++adresse) {
        if (torv2_read_eeprom(adresse, 0)) return torv2_err;
        CopyString(torv2_data_eeprom[adresse], torv2_code_eeprom);
    }
    return torv2_err;
}

// After a failure the words already written stay in the meter. Word 60, which identifies the
// model, is rewritten with the rest.
int torv2_trans_eeprom(void) {
    if (torv2_device_closed()) return torv2_err;
    for (int adresse = 0; adresse < 64; ++adresse) {
        Delay(kPause);
        if (torv2_write_eeprom(adresse, torv2_data_eeprom[adresse])) return torv2_err;
    }
    return torv2_err;
}

// Puts the same word everywhere, the identification included: after "FFFF", word 60 reads as 65535
// and torv2_init with init 0 answers TORV2_ERR_NON_IDENTIFIE.
int torv2_init_eeprom(const char* data) {
    if (torv2_device_closed()) return torv2_err;
    for (int adresse = 0; adresse < 64; ++adresse) {
        Delay(kPause);
        if (torv2_write_eeprom(adresse, data)) return torv2_err;
    }
    return torv2_err;
}
