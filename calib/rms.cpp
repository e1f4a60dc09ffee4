// RMS converter zero: the V-shaped response of the shorted converter to its
// trim code, fitted with straight lines on each side.
#include "calib/rms.h"

#include "calib/calib.h"
#include "calib/convert.h"
#include "calib/liaison.h"
#include "calib/releve.h"
#include "runtime/rt_time.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "torv2/torv2.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

float residu_rms = 0.0f;

namespace {

// The code is kept before the link is closed (which resets torv2_err).
int fatale(const char* texte) {
    const int code = torv2_err;
    calib_affiche_erreur_fatale(texte, code);
    return code;
}

struct essai {
    int code;
    float lecture;
};

// The code to fall back on when the lines cannot place the minimum: the
// lowest reading taken, the one nearest the middle among equals.
bool meilleur_essai(const std::vector<essai>& essais, int milieu, essai* choix) {
    bool trouve = false;
    for (const essai& e : essais) {
        if (!std::isfinite(e.lecture)) continue;
        if (!trouve || e.lecture < choix->lecture ||
            (e.lecture == choix->lecture && std::abs(e.code - milieu) < std::abs(choix->code - milieu))) {
            *choix = e;
            trouve = true;
        }
    }
    return trouve;
}

}  // namespace

int rms_mot_residu(double y, int modele, char* mot) {
    const double z = y * 100.0;
    if (!std::isfinite(z) || std::fabs(z) > 1.0e6) {
        mot[0] = '\0';
        return -1;
    }
    long long n = std::llround(z);
    if (modele == 0 || modele == 8) n = -n;
    return mot_signe(n, mot);
}

int programmation_input_rms(int code, float* lecture) {
    if (code < 0 || code > 0xFFFF) return -1;
    char mot[TAILLE_MOT];
    std::snprintf(mot, sizeof mot, "%04x", static_cast<unsigned>(code));
    if (calib_ecrire_mot(35, mot) != 0) return fatale("torv2_write_eeprom (35, data)");
    const int commut = test_position_commut();
    // The switch was moved: the readings taken so far mean nothing, and
    // the adjustment starts again from its first code.
    if (commut == 1) return 1;
    if (commut != 0) return commut;
    if (torv2_voltage(4, 4, 0, 0.0, 0, 0, 0, 0) != 0) return fatale("torv2_voltage (4, 4, 0, 0, 0, 0, 0, 0)");
    Delay(5.0);
    if (torv2_data(3) != 0) return fatale("torv2_data (3)");
    float v = 0.0f;
    *lecture = calib_lecture_nombre(torv2_smeasure, &v) ? v : std::numeric_limits<float>::quiet_NaN();
    return 0;
}

namespace {
int passe_rms();
}

// A run interrupted by a turned switch starts again; its result is that of
// the run that went through.
int calib_rms() {
    for (;;) {
        const int r = passe_rms();
        if (r != 1) return r;
    }
}

namespace {
int passe_rms() {
    attente_on(T(msg_attente_calib_rms));
    set_attente_pourc(0);
    if (calib_ecrire_mot(34, "0000") != 0) return fatale("torv2_write_eeprom (34, 0000)");
    calib_connexion = 0;
    if (torv2_measurement_mode(1) != 0) return fatale("torv2_measurement_mode (1)");

    const bool etroit = torv2_point == 0 || torv2_point == 8;
    const int lo = 0;
    const int hi = etroit ? 255 : 1023;
    const int d = etroit ? 10 : 50;

    std::vector<essai> essais;
    auto lire = [&](int code, float* r) {
        const int e = programmation_input_rms(code, r);
        if (e == 0) essais.push_back({code, *r});
        return e;
    };

    int e = 0;
    float rlo = 0.0f, rhi = 0.0f, rm = 0.0f;
    if ((e = lire(lo, &rlo)) != 0) return e;
    set_attente_pourc(10);
    if ((e = lire(hi, &rhi)) != 0) return e;
    set_attente_pourc(20);

    // The side with the higher end carries the middle reading.
    double a1 = 0, b1 = 0, a2 = 0, b2 = 0;
    if (rhi < rlo) {
        const int m = (hi - lo) / 2 - d;
        if ((e = lire(m, &rm)) != 0) return e;
        a1 = (static_cast<double>(rm) - rlo) / (m - lo);
        b1 = rlo - a1 * lo;
        a2 = -a1;
        b2 = rhi - a2 * hi;
    } else {
        const int m = (hi - lo) / 2 + d;
        if ((e = lire(m, &rm)) != 0) return e;
        a1 = (static_cast<double>(rm) - rhi) / (m - hi);
        b1 = rhi - a1 * hi;
        a2 = -a1;
        b2 = rlo - a2 * lo;
    }
    set_attente_pourc(30);

    const double x0 = (b2 - b1) / (a1 - a2);
    set_attente_pourc(40);

    // The second pair of readings must fall strictly inside the codes, or
    // its lines through the ends have no slope.
    bool place = std::isfinite(x0) && x0 > lo && x0 < hi;
    int code = 0;
    double y = 0.0;
    if (place) {
        const int x0_entier = static_cast<int>(x0);
        const int k1 = x0_entier - d;
        const int k2 = x0_entier + d;
        place = k1 > lo && k2 < hi;
        if (place) {
            float r1 = 0.0f, r2 = 0.0f;
            if ((e = lire(k1, &r1)) != 0) return e;
            set_attente_pourc(50);
            if ((e = lire(k2, &r2)) != 0) return e;
            set_attente_pourc(60);
            const double a3 = (static_cast<double>(rlo) - r1) / (lo - k1);
            const double b3 = rlo - a3 * lo;
            const double a4 = (static_cast<double>(rhi) - r2) / (hi - k2);
            const double b4 = rhi - a4 * hi;
            set_attente_pourc(70);
            const double x1 = (b4 - b3) / (a3 - a4);
            y = (a3 * b4 - a4 * b3) / (a3 - a4);
            place = std::isfinite(x1) && std::isfinite(y) && x1 > lo - 0.5 && x1 < hi + 0.5;
            if (place) code = static_cast<int>(std::lround(x1));
        }
    }
    bool impossible = !place;
    if (!place) {
        essai choix{(hi - lo) / 2, std::numeric_limits<float>::quiet_NaN()};
        if (meilleur_essai(essais, (hi - lo) / 2, &choix)) y = choix.lecture;
        code = choix.code;
    }

    set_attente_pourc(80);
    char s[TAILLE_MOT];
    std::snprintf(s, sizeof s, "%04x", static_cast<unsigned>(code));
    if (calib_ecrire_mot(35, s) != 0) return fatale("torv2_write_eeprom (35, s)");
    set_attente_pourc(90);

    // Word 34 still holds "0000" from the start: left so when the residue
    // is unknown or too large for it, and the slope of the AC range must
    // then not subtract one either.
    if (std::isfinite(y) && rms_mot_residu(y, torv2_point, s) == 0) {
        residu_rms = static_cast<float>(y / 10.0);
        if (calib_ecrire_mot(34, s) != 0) return fatale("torv2_write_eeprom (34, s)");
    } else {
        residu_rms = 0.0f;
        impossible = true;
    }

    set_attente_pourc(100);
    attente_off();
    flag_active_calibration = 0;
    if (impossible) return calib_point_impossible();
    return 0;
}
}  // namespace
