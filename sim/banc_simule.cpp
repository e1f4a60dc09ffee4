#include "sim/banc_simule.h"

#include "sim/sim_meter.h"

namespace {

int identifier(std::string* identite) {
    // As a calibrator answers *IDN?: maker, model, serial, firmware.
    if (identite) *identite = "QX-TORV2,SIM,0,1.0";
    return sim_running() ? 0 : -1;
}

int appliquer(const consigne_calibrateur& c) {
    SimSignal s;
    switch (c.grandeur) {
    case CAL_ARRET:
    case CAL_OUVERT: s.quantity = SIM_OPEN; break;
    case CAL_COURT_CIRCUIT: s.quantity = SIM_SHORT; break;
    case CAL_TENSION: s.quantity = SIM_VOLT; break;
    case CAL_COURANT: s.quantity = SIM_AMPERE; break;
    case CAL_RESISTANCE: s.quantity = SIM_OHM; break;
    case CAL_CAPACITE: s.quantity = SIM_FARAD; break;
    case CAL_TEMPERATURE: s.quantity = SIM_CELSIUS; break;
    }
    s.value = c.valeur;
    s.frequency = c.frequence;
    s.duty = c.rapport_cyclique;
    s.terminals = c.bornes == 1 ? SIM_TERM_MA : c.bornes == 2 ? SIM_TERM_10A : SIM_TERM_V;
    if (c.grandeur == CAL_ARRET || c.grandeur == CAL_OUVERT) s.terminals = SIM_TERM_NONE;
    sim_apply(s);
    return 0;
}

int attente() {
    sim_apply(SIM_OPEN, 0.0);
    return 0;
}

void commutateur(int position) { sim_set_switch(position); }

}  // namespace

// It cannot fail and asks nothing: none of a linked calibrator's additions.
const calibrateur calibrateur_simule = {"simulated calibrator", identifier, appliquer, attente, commutateur,
                                        nullptr, nullptr, nullptr, 0.0, nullptr};
