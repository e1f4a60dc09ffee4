// Lowest layer of the driver: writing commands, acknowledgements, the
// three-attempt scheme with its operator popup, closing the port.
#include "torv2.h"

#include "runtime/rt_serial.h"
#include "runtime/rt_time.h"
#include "runtime/rt_ui.h"
#include "shell/messages.h"

// This state is shared by the whole driver. A port of 0 means closed, and torv2_err keeps the last
// result, which the functions also return. The last two variables describe the current exchange,
// the bytes received and the number asked for, and start afresh with each write.
int torv2_port = 0;
int torv2_err = 0;
std::string torv2_derniere_reponse;
int torv2_reponse_attendue = 0;

int (*torv2_touche_echap)(void) = nullptr;

namespace {
// Copy of the time-out last set through torv2_delai. torv2_repet computes its deadline from it, so
// setting the port's time-out by another route would make the two disagree.
double g_delai = 1.0;

constexpr double kPause = 0.2;        // before every command
constexpr double kDelaiAcquit = 5.0;  // acknowledgement byte
constexpr double kDelaiVidage = 2.0;  // output queue drain on closing

// Returns 1 for "Again", anything else means "Cancel".
int popup_liaison(int popup) {
    rt_popup_origine(msg_erreur_liaison);
    if (popup == TORV2_POPUP_FRANCAIS)
        return GenericMessagePopup("Attention!", "Probl\350me de liaison", "Reprendre",
                                   "Abandonner", "", 1, 1, 3);
    return GenericMessagePopup(T(msg_attention_titre), T(msg_erreur_liaison),
                               T(msg_calib_reprise), T(msg_calib_cancel), "", 1, 1, 3);
}
}  // namespace

int torv2_delai(double secondes) {
    g_delai = secondes;
    return SetComTime(torv2_port, secondes);
}

double torv2_delai_courant(void) { return g_delai; }

// Leaves torv2_err alone when the port is open; when it returns -1 the callers return torv2_err.
int torv2_device_closed(void) {
    if (torv2_port == 0) {
        torv2_err = TORV2_ERR_FERME;
        return -1;
    }
    return 0;
}

int torv2_invalid_integer_range(int value, int low, int high, int code) {
    if (value >= low && value <= high) return 0;
    torv2_err = code;
    return -1;
}

int torv2_invalid_real_range(double value, double low, double high, int code) {
    // Written so that a NaN is out of range.
    if (value >= low && value <= high) return 0;
    torv2_err = code;
    return -1;
}

// Sets an error but never clears one: a well-ended answer returns whatever torv2_err already held.
int torv2_verify(const char* answer, int length) {
    if (answer == nullptr || length <= 0 || answer[length - 1] != '\r') torv2_err = TORV2_ERR_TRAME;
    return torv2_err;
}

int torv2_write_data(const char* command, int length) {
    if (torv2_device_closed()) return torv2_err;
    Delay(kPause);
    // Emptying the queues before writing keeps leftover bytes from being taken for the new answer.
    FlushInQ(torv2_port);
    FlushOutQ(torv2_port);
    torv2_err = TORV2_OK;
    torv2_derniere_reponse.clear();
    torv2_reponse_attendue = 0;
    if (ComWrt(torv2_port, command, length) != length) torv2_err = TORV2_ERR_ECRITURE;
    return torv2_err;
}

int torv2_lire_reponse(char* tampon, int n) {
    const int lus = ComRd(torv2_port, tampon, n);
    // Counts the bytes asked for even when fewer or none arrive, so the shortfall can be seen
    // afterwards.
    torv2_reponse_attendue += n;
    if (lus <= 0) return 0;
    torv2_derniere_reponse.append(tampon, static_cast<size_t>(lus));
    return lus;
}

// When non-zero, torv2_essais makes one attempt and never opens the popup.
int torv2_une_tentative = 0;

int torv2_essais(const std::function<int()>& essai, int popup) {
    if (torv2_une_tentative) {
        torv2_err = essai();
        return torv2_err;
    }
    int compteur = 0;
    for (;;) {
        // Attempts run with the counter at 0, 1 and 2, so the question comes after the third
        // silence. "Again" resets it to 0 and the next test raises it to 1, giving two more
        // attempts before the next question. Other errors return at once.
        torv2_err = essai();
        // A failed write is retried but never asks the operator.
        if (torv2_err == TORV2_ERR_SANS_REPONSE && compteur >= 2 && popup_liaison(popup) == 1)
            compteur = 0;
        if ((torv2_err == TORV2_ERR_ECRITURE || torv2_err == TORV2_ERR_SANS_REPONSE) && compteur < 2) {
            ++compteur;
            continue;
        }
        return torv2_err;
    }
}

int torv2_send(const char* command, int length) {
    if (torv2_device_closed()) return torv2_err;
    // Pause, time-out and emptying happen once: a late acknowledgement of an
    // earlier attempt still counts for the next one.
    Delay(kPause);
    torv2_delai(kDelaiAcquit);
    FlushInQ(torv2_port);
    FlushOutQ(torv2_port);
    return torv2_essais(
        [&]() {
            torv2_derniere_reponse.clear();
            torv2_reponse_attendue = 0;
            if (ComWrt(torv2_port, command, length) != length) return TORV2_ERR_ECRITURE;
            char acquit = 0;
            // One byte is enough; its value is not examined.
            return torv2_lire_reponse(&acquit, 1) == 1 ? TORV2_OK : TORV2_ERR_SANS_REPONSE;
        },
        TORV2_POPUP_LANGUE);
}

int torv2_commande(const std::string& texte) {
    const std::string trame = texte + '\r';
    return torv2_send(trame.data(), static_cast<int>(trame.size()));
}

int torv2_close(void) {
    if (torv2_device_closed()) return torv2_err;
    torv2_err = TORV2_OK;
    // The wait is bounded, so a port that never drains cannot block closing.
    const double fin = Timer() + kDelaiVidage;
    while (GetOutQLen(torv2_port) > 0 && Timer() < fin) Delay(0.02);
    if (CloseCom(torv2_port) < 0) {
        // torv2_port stays set here, so the port still counts as open and closing can be tried
        // again.
        torv2_err = TORV2_ERR_FERMETURE;
        return torv2_err;
    }
    torv2_port = 0;
    return torv2_err;
}
