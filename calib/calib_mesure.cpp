// Meter set-up of each verification point: the function and range of the
// point-table row, sent as one or two driver commands.
#include "calib/calib.h"

#include "torv2/torv2.h"

#include <span>

namespace {

// The set-up functions, including the line-test variant that has no number
// of its own in the point table.
enum reglage_fn { R_VOLTAGE, R_CURRENT, R_RESISTANCE, R_CAPACITANCE, R_DIODE, R_CONTINUITY,
                  R_FREQUENCY, R_CYCLE, R_TEMPERATURE, R_TESTLIGNE, R_TESTLIGNEBIS, R_DB };

enum commande_kind { C_AUCUNE, C_TENSION, C_COURANT, C_RESISTANCE, C_CAPACITE, C_DIODE,
                     C_CONTINUITE, C_FREQUENCE, C_CYCLE, C_TEMPERATURE, C_TEST_LIGNE, C_DB };

// Range taken from the row's place in its range of rows (see plage::gammes).
constexpr int PAR_LIGNE = 100;
constexpr int AUTO = -1;

// One driver call: only these two arguments vary, every other one is the
// driver's "off" (no relative mode, reference 0.0, options off).
struct commande {
    commande_kind kind;
    int a;  // voltage / current: function; cycle: kind; temperature: unit
    int b;  // voltage / current / resistance / capacitance: range; temperature: sensor
};

constexpr commande V(int f, int r) { return {C_TENSION, f, r}; }
constexpr commande I(int f, int r) { return {C_COURANT, f, r}; }
constexpr commande OHM(int r) { return {C_RESISTANCE, 0, r}; }
constexpr commande CAPA(int r) { return {C_CAPACITE, 0, r}; }
constexpr commande CYCLE(int k) { return {C_CYCLE, k, 0}; }
constexpr commande TEMP(int unite, int sonde) { return {C_TEMPERATURE, unite, sonde}; }
constexpr commande DIODE{C_DIODE, 0, 0};
constexpr commande CONTINUITE{C_CONTINUITE, 0, 0};
constexpr commande FREQ{C_FREQUENCE, 0, 0};
constexpr commande TESTLINE{C_TEST_LIGNE, 0, 0};
constexpr commande DB{C_DB, 0, 0};
constexpr commande AUCUNE{C_AUCUNE, 0, 0};

constexpr int kTension[] = {0, 1, 2, 3, 4};
constexpr int kTensionAC[] = {1, 2, 3, 4};
// Current range 4 does not exist: the 10 A range is 5.
constexpr int kCourant[] = {0, 1, 2, 3, 5};
constexpr int kCourantMA[] = {1, 2, 3, 5};
constexpr int kTensionHaute[] = {2, 3, 4};
constexpr int kOhm[] = {1, 2, 3, 4, 5};
constexpr int kCapa[] = {2, 3, 4, 5, 6};

constexpr int TOUTES = -1;  // premiere: any row

struct plage {
    reglage_fn fonction;
    int premiere, derniere;    // rows, inclusive
    commande premier, second;  // second: C_AUCUNE when one command is enough
    std::span<const int> gammes;  // range of each row, in order, where a command says PAR_LIGNE
};

// Looked up in order: the first range of rows that holds the row wins, so a
// catch-all comes last.
constexpr plage kPlages[] = {
    {R_VOLTAGE, 0, 2, V(0, 0), AUCUNE, {}},
    {R_VOLTAGE, 3, 4, V(0, 1), AUCUNE, {}},
    {R_VOLTAGE, 5, 7, V(0, PAR_LIGNE), AUCUNE, kTensionHaute},
    {R_VOLTAGE, 9, 9, V(6, 0), AUCUNE, {}},
    {R_VOLTAGE, 27, 31, V(0, PAR_LIGNE), V(2, PAR_LIGNE), kTension},
    {R_VOLTAGE, 32, 36, V(0, PAR_LIGNE), V(3, PAR_LIGNE), kTension},
    {R_VOLTAGE, 37, 40, V(4, PAR_LIGNE), AUCUNE, kTensionAC},
    {R_VOLTAGE, 41, 44, V(6, PAR_LIGNE), AUCUNE, kTensionAC},

    {R_CURRENT, 21, 22, I(0, 0), AUCUNE, {}},
    {R_CURRENT, 23, 26, I(0, PAR_LIGNE), AUCUNE, kCourantMA},
    {R_CURRENT, 45, 49, I(0, PAR_LIGNE), I(2, PAR_LIGNE), kCourant},
    {R_CURRENT, 50, 54, I(0, PAR_LIGNE), I(3, PAR_LIGNE), kCourant},
    {R_CURRENT, 55, 59, I(4, PAR_LIGNE), AUCUNE, kCourant},
    {R_CURRENT, 60, 64, I(6, PAR_LIGNE), AUCUNE, kCourant},

    {R_RESISTANCE, 10, 11, OHM(0), AUCUNE, {}},
    {R_RESISTANCE, 12, 16, OHM(PAR_LIGNE), AUCUNE, kOhm},

    {R_CAPACITANCE, 17, 17, CAPA(0), AUCUNE, {}},
    {R_CAPACITANCE, 66, 66, CAPA(0), AUCUNE, {}},
    {R_CAPACITANCE, 18, 18, CAPA(1), AUCUNE, {}},
    {R_CAPACITANCE, 67, 71, CAPA(PAR_LIGNE), AUCUNE, kCapa},

    {R_DIODE, 19, 20, DIODE, AUCUNE, {}},
    {R_CONTINUITY, 65, 65, CONTINUITE, AUCUNE, {}},

    {R_FREQUENCY, 72, 75, V(4, PAR_LIGNE), FREQ, kTensionAC},
    {R_FREQUENCY, 76, 80, V(6, PAR_LIGNE), FREQ, kTension},
    {R_FREQUENCY, 81, 85, I(4, PAR_LIGNE), FREQ, kCourant},
    {R_FREQUENCY, 86, 90, I(6, PAR_LIGNE), FREQ, kCourant},
    {R_FREQUENCY, TOUTES, 0, FREQ, AUCUNE, {}},

    {R_CYCLE, 91, 94, V(4, PAR_LIGNE), CYCLE(0), kTensionAC},
    {R_CYCLE, 95, 99, V(6, PAR_LIGNE), CYCLE(0), kTension},
    {R_CYCLE, 100, 104, I(4, PAR_LIGNE), CYCLE(0), kCourant},
    {R_CYCLE, 105, 109, I(6, PAR_LIGNE), CYCLE(0), kCourant},
    {R_CYCLE, 110, 113, V(4, PAR_LIGNE), CYCLE(1), kTensionAC},
    {R_CYCLE, 114, 118, V(6, PAR_LIGNE), CYCLE(1), kTension},
    {R_CYCLE, 119, 123, I(4, PAR_LIGNE), CYCLE(1), kCourant},
    {R_CYCLE, 124, 128, I(6, PAR_LIGNE), CYCLE(1), kCourant},

    {R_TEMPERATURE, 129, 129, TEMP(0, 0), AUCUNE, {}},
    {R_TEMPERATURE, 130, 130, TEMP(0, 1), AUCUNE, {}},
    {R_TEMPERATURE, 131, 131, TEMP(1, 0), AUCUNE, {}},
    {R_TEMPERATURE, 132, 132, TEMP(1, 1), AUCUNE, {}},

    {R_TESTLIGNE, TOUTES, 0, V(4, 2), TESTLINE, {}},
    {R_TESTLIGNEBIS, TOUTES, 0, V(4, 3), TESTLINE, {}},
    {R_DB, TOUTES, 0, V(4, AUTO), DB, {}},
};

// Every range of rows that takes its ranges by row has one range per row.
consteval bool gammes_completes() {
    for (const plage& p : kPlages) {
        const bool par_ligne = p.premier.b == PAR_LIGNE || p.second.b == PAR_LIGNE;
        if (par_ligne && (p.premiere == TOUTES || p.gammes.size() != static_cast<size_t>(p.derniere - p.premiere + 1)))
            return false;
    }
    return true;
}
static_assert(gammes_completes());

const plage* trouver(reglage_fn fonction, int ligne) {
    for (const plage& p : kPlages) {
        if (p.fonction != fonction) continue;
        if (p.premiere == TOUTES || (ligne >= p.premiere && ligne <= p.derniere)) return &p;
    }
    return nullptr;
}

int envoyer(commande c, const plage& p, int ligne) {
    int gamme = c.b;
    if (gamme == PAR_LIGNE) {
        const size_t k = static_cast<size_t>(ligne - p.premiere);
        gamme = p.gammes[k];
    }
    switch (c.kind) {
    case C_TENSION: return torv2_voltage(c.a, gamme, 0, 0.0, 0, 0, 0, 0);
    case C_COURANT: return torv2_current(c.a, gamme, 0, 0.0, 0, 0, 0);
    case C_RESISTANCE: return torv2_resistance(gamme, 0, 0.0, 0, 0, 0);
    case C_CAPACITE: return torv2_capacitance(gamme, 0, 0.0, 0, 0, 0);
    case C_DIODE: return torv2_diode(0, 0.0, 0, 0);
    case C_CONTINUITE: return torv2_continuity_test(0, 0.0, 0, 0, 0);
    case C_FREQUENCE: return torv2_frequency(0, 0, 0, 0);
    case C_CYCLE: return torv2_cycle(c.a, 0, 0.0, 0, 0);
    case C_TEMPERATURE: return torv2_temperature(c.a, gamme, 0, 0.0, 0, 0);
    case C_TEST_LIGNE: return torv2_testline(0, 0.0, 0, 0);
    case C_DB: return torv2_dB(0, 0.0, 0, 0);
    case C_AUCUNE: break;
    }
    return 0;
}

// A row the function does not handle gets nothing and counts as set up.
// With two commands the first one's result does not count: the second
// leaves the meter in the point's function either way.
int regler(reglage_fn fonction) {
    const int ligne = calib_indice;
    const plage* p = trouver(fonction, ligne);
    if (!p) return 0;
    if (p->second.kind == C_AUCUNE) return envoyer(p->premier, *p, ligne);
    envoyer(p->premier, *p, ligne);
    return envoyer(p->second, *p, ligne);
}

}  // namespace

int voltage() { return regler(R_VOLTAGE); }
int current() { return regler(R_CURRENT); }
int resistance() { return regler(R_RESISTANCE); }
int capacitance() { return regler(R_CAPACITANCE); }
int diode() { return regler(R_DIODE); }
int continuity() { return regler(R_CONTINUITY); }
int frequency() { return regler(R_FREQUENCY); }
int cycle() { return regler(R_CYCLE); }
int temperature() { return regler(R_TEMPERATURE); }

// The line test and dB go on whatever the meter answered; their reading
// loop talks to the meter again.
int testligne() {
    regler(R_TESTLIGNE);
    return 0;
}
int testlignebis() {
    regler(R_TESTLIGNEBIS);
    return 0;
}
int db() {
    regler(R_DB);
    return 0;
}

#define QX_LIEN(id, fn) fn,
const fonction_point calib_fonctions_mesure[NB_ID_MESURE] = {nullptr, CALIB_FONCTIONS_MESURE(QX_LIEN)};
#undef QX_LIEN
