// Status answers: a status taken has 11 bytes ending with CR (short) or 15
// (long, battery in decimal digits), every field comes back from its own
// nibble, and the storing caller changes nothing for a refused status or one
// from another model.
#include <cstdint>

#include "fuzz_verif.h"
#include "torv2/torv2.h"
#include "torv2/torv2_trames.h"

namespace {
int* const kDrapeaux[16] = {&torv2_lrhd,    &torv2_mem,    &torv2_surv,     &torv2_rel,
                            &torv2_ranging, &torv2_type,   &torv2_zoom,     &torv2_bip,
                            &torv2_Ze,      &torv2_reject, &torv2_sensorpt, &torv2_degre,
                            &torv2_resol,   &torv2_fuse1,  &torv2_fuse2,    &torv2_batt};

void marque() {
    torv2_commut = torv2_ctrl_config = torv2_keyboard = torv2_range = -9;
    for (int* d : kDrapeaux) *d = -9;
    torv2_version = -9;
    torv2_sbat = -9;
}

bool intacts() {
    bool ok = torv2_commut == -9 && torv2_ctrl_config == -9 && torv2_keyboard == -9 &&
              torv2_range == -9 && torv2_version == -9 && torv2_sbat == -9;
    for (int* d : kDrapeaux) ok = ok && *d == -9;
    return ok;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* o = reinterpret_cast<const char*>(data);
    const torv2_trame_status t = torv2_analyse_status(o, size);
    QX_FUZZ_VERIF(t.err == 0 || t.err == TORV2_ERR_TRAME);
    if (t.err) {
        QX_FUZZ_VERIF(t.modele == 0 && t.commut == 0 && t.ctrl_config == 0 && t.version == 0);
        QX_FUZZ_VERIF(t.sbat == -1);
    } else {
        const bool court = size == 11 && o[10] == '\r';
        QX_FUZZ_VERIF(court || (size == 15 && o[14] == '\r'));
        QX_FUZZ_VERIF(t.version == (court ? 1 : 0));
        int q[10];
        for (int i = 0; i < 10; ++i) {
            QX_FUZZ_VERIF(o[i] >= '0' && o[i] <= '?');
            q[i] = o[i] - '0';
        }
        QX_FUZZ_VERIF(t.modele == q[0] && t.commut == q[1] && t.keyboard == q[4] && t.range == q[5]);
        const int config = 16 * q[2] + q[3] - (q[1] >= 8 && q[1] <= 13 ? 16 : 0);
        QX_FUZZ_VERIF(t.ctrl_config == config && config >= -16 && config <= 255);
        for (int octet = 0; octet < 4; ++octet) {
            int recompose = 0;
            for (int bit = 0; bit < 4; ++bit) {
                const int d = t.drapeaux[4 * octet + bit];
                QX_FUZZ_VERIF(d == 0 || d == 1);
                recompose |= d << bit;
            }
            QX_FUZZ_VERIF(recompose == q[6 + octet]);
        }
        if (court) {
            QX_FUZZ_VERIF(t.sbat == -1);
        } else {
            int sbat = 0;
            for (int i = 10; i < 14; ++i) {
                QX_FUZZ_VERIF(o[i] >= '0' && o[i] <= '9');
                sbat = sbat * 10 + (o[i] - '0');
            }
            QX_FUZZ_VERIF(t.sbat == sbat);
        }
    }

    // The storing caller, once with the model the status carries and once
    // with another one.
    for (int autre = 0; autre < 2; ++autre) {
        torv2_point = t.err ? 1 : (autre ? (t.modele ^ 1) : t.modele);
        marque();
        const int code = torv2_prend_status(o, size);
        if (t.err) {
            QX_FUZZ_VERIF(code == t.err && intacts());
        } else if (autre) {
            QX_FUZZ_VERIF(code == TORV2_ERR_NON_IDENTIFIE && intacts());
        } else {
            QX_FUZZ_VERIF(code == 0);
            QX_FUZZ_VERIF(torv2_commut == t.commut && torv2_ctrl_config == t.ctrl_config);
            QX_FUZZ_VERIF(torv2_keyboard == t.keyboard && torv2_range == t.range);
            for (int b = 0; b < 16; ++b) QX_FUZZ_VERIF(*kDrapeaux[b] == t.drapeaux[b]);
            QX_FUZZ_VERIF(torv2_version == t.version);
            QX_FUZZ_VERIF(torv2_sbat == (t.version ? -9 : t.sbat));  // a short status keeps it
        }
    }
    return 0;
}
