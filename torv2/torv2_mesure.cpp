// Readings: requests, measurement frames, secondary frames and the
// continuous mode.
#include <algorithm>

#include "runtime/rt_serial.h"
#include "runtime/rt_time.h"
#include "runtime/rt_util.h"
#include "torv2.h"
#include "torv2_trames.h"

float torv2_dmeasure = 0.0f;
char torv2_smeasure[20] = "";
char torv2_unit[20] = "";
float torv2_coef = 1.0f;

namespace {
constexpr double kDelaiLecture = 1.0;
constexpr double kDelaiContinu = 40000.0;
constexpr double kScrutation = 0.1;  // how often the continuous wait looks at the keyboard
constexpr int kEsc = 27;

int lecture_secondaire(int type) {
    torv2_delai(kDelaiLecture);
    const char commande[4] = {'3', '8', static_cast<char>('0' + type), '\r'};
    if (torv2_write_data(commande, 4)) return torv2_err;
    char trame[12] = {};
    if (torv2_lire_reponse(trame, 11) != 11) {
        torv2_err = TORV2_ERR_SANS_REPONSE;
        return torv2_err;
    }
    torv2_err = torv2_prend_secondaire(trame, 11);
    return torv2_err;
}

// One request and its frame under the three-attempt scheme; a frame that
// cannot be decoded counts as no answer.
int lecture_trame(const char* commande) {
    return torv2_essais(
        [&]() {
            if (torv2_write_data(commande, 3)) return torv2_err;
            return torv2_decode() == TORV2_OK ? TORV2_OK : TORV2_ERR_SANS_REPONSE;
        },
        TORV2_POPUP_FRANCAIS);
}
}  // namespace

namespace {
// The reading globals from a decoded frame of either kind; a refused frame changes nothing.
template <typename Trame> int prendre(const Trame& t) {
    if (t.err) return t.err;
    torv2_dmeasure = t.valeur;
    CopyString(torv2_smeasure, t.affichage);
    CopyString(torv2_unit, t.unite);
    if (!t.depassement) torv2_coef = t.coef;
    return TORV2_OK;
}
}  // namespace

int torv2_prend_mesure(const char* octets, size_t n) { return prendre(torv2_analyse_mesure(octets, n)); }

int torv2_prend_secondaire(const char* octets, size_t n) {
    return prendre(torv2_analyse_secondaire(octets, n, torv2_degre));
}

int torv2_decode(void) {
    if (torv2_device_closed()) return torv2_err;
    torv2_smeasure[0] = '\0';
    torv2_err = TORV2_OK;
    // One frame each time: in continuous mode no request comes in between.
    torv2_derniere_reponse.clear();
    torv2_reponse_attendue = 0;
    char trame[17] = {};
    if (torv2_lire_reponse(trame, 16) != 16) {
        torv2_err = TORV2_ERR_SANS_REPONSE;
        return torv2_err;
    }
    torv2_err = torv2_prend_mesure(trame, 16);
    return torv2_err;
}

int torv2_data(int type) {
    if (torv2_device_closed()) return torv2_err;
    if (torv2_invalid_integer_range(type, 0, 5, -1)) return torv2_err;
    switch (type) {
        case 0:
        case 1:
        case 2: return lecture_secondaire(type);
        case 3:
            torv2_delai(kDelaiLecture);
            torv2_err = TORV2_OK;
            return lecture_trame("30\r");
        case 4:
            if (torv2_status()) return torv2_err;
            torv2_delai(kDelaiContinu);
            lecture_trame("31\r");
            // Back to the ordinary time-out whatever the outcome, so that no
            // later read inherits the long wait.
            torv2_delai(kDelaiLecture);
            return torv2_err;
        default:
            if (torv2_status()) return torv2_err;
            torv2_delai(kDelaiContinu);
            return torv2_write_data("33\r", 3);
    }
}

int torv2_repet(void) {
    if (torv2_device_closed()) return torv2_err;
    const double fin = Timer() + torv2_delai_courant();
    for (;;) {
        const int en_attente = GetInQLen(torv2_port);
        if (en_attente != 0) break;  // bytes waiting, or a port error the read will report
        if (torv2_touche_echap && torv2_touche_echap()) {
            ComWrtByte(torv2_port, kEsc);
            torv2_delai(kDelaiLecture);
            torv2_err = TORV2_OK;
            return torv2_err;
        }
        const double reste = fin - Timer();
        if (reste <= 0) break;
        if (rt_com_wait_input(torv2_port, std::min(reste, kScrutation)) < 0) break;
    }
    return torv2_decode();
}
