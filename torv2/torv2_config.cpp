// Configuration commands: function, range, reference value and options.
// Each command reads the meter's status first and sends only what changes
// its state; a refused combination sends nothing at all.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "torv2.h"

namespace {
constexpr double kDelaiLecture = 1.0;

// Compares against the model code held in torv2_point, so the answer is only as fresh as that
// global; the functions below call torv2_status before asking.
bool modele_parmi(std::initializer_list<int> codes) {
    for (int c : codes)
        if (torv2_point == c) return true;
    return false;
}

// Sets torv2_err and returns it in one step. It also serves for success: refus(TORV2_OK) wipes
// whatever error an earlier call left behind, which matters on paths that send nothing.
int refus(int code) {
    torv2_err = code;
    return torv2_err;
}

// Accepts 0 and 1 only. On failure torv2_err holds the caller's code, so callers just return
// torv2_err.
bool drapeau_invalide(int valeur, int code) {
    return torv2_invalid_integer_range(valeur, 0, 1, code) != 0;
}

bool fonction_invalide(int fonction, int code) {
    // The accepted codes have gaps (1 and 5 are refused), so a plain range test would not do.
    if (fonction == 0 || fonction == 2 || fonction == 3 || fonction == 4 || fonction == 6) return false;
    torv2_err = code;
    return true;
}

// Selection command of a configuration, sent only when another one is active.
int selection(int code, const std::string& commande) {
    // Relies on torv2_ctrl_config being current, so torv2_status has to run first. The active code
    // and the command digits are related: torv2_frequency, for example, passes 41 = 2 x 16 + 9
    // with "229". When the configuration is already active, success is reported without any
    // traffic.
    if (torv2_ctrl_config == code) return refus(TORV2_OK);
    return torv2_commande(commande);
}

// Frequency and duty cycle: allowed at switch 4 on every model, elsewhere
// only on the models that have the function on that position.
bool commut_frequence_refuse() {
    const int c = torv2_commut;
    // Read from left to right: position 4 passes at once; models 0, 3 and 8 then fail everywhere
    // else; models 1 and 2 need position 5, 6, 8 or 9; other models pass. Model 1 at position 0 is
    // therefore refused, while model 5 at position 0 is accepted.
    const bool permis =
        c == 4 || (!modele_parmi({0, 3, 8}) &&
                   (c == 5 || c == 6 || c == 8 || c == 9 || !modele_parmi({1, 2})));
    return !permis;
}

// Makes no model test: both callers, torv2_pulse_count and torv2_chrono, have already refused
// every model but 2.
bool commut_comptage_refuse() {
    const int c = torv2_commut;
    return !(c == 4 || c == 5 || c == 6 || c == 8 || c == 9);
}

// ---------------------------------------------------------------- reference values
// |v| x factor, rounded, right-aligned in `largeur` characters; "" when it
// does not fit.
std::string champ_entier(double v, double facteur, int largeur) {
    // The sign is dropped here; callers that need it carry it in the last character. llround
    // rounds halves away from zero.
    const long long n = std::llround(std::fabs(v) * facteur);
    char texte[32];
    std::snprintf(texte, sizeof texte, "%*lld", largeur, n);
    std::string s = texte;
    // The printf width only pads and never truncates, so a longer result means too many digits.
    // Returning "" rather than a cut number keeps a wrong value from reaching the meter.
    return static_cast<int>(s.size()) == largeur ? s : std::string();
}

// |v| with the given decimals (always a point, whatever the C locale),
// right-aligned in `largeur` characters; "" when it does not fit.
std::string champ_decimal(double v, int decimales, int largeur) {
    char texte[64];
    // With an explicit precision to_chars rounds to that many decimals, so 99.996 with two
    // decimals becomes "100.00", one character wider than 99.99.
    const auto r = std::to_chars(texte, texte + sizeof texte, std::fabs(v),
                                 std::chars_format::fixed, decimales);
    std::string s(texte, r.ptr);
    // This test must come before the padding: largeur - s.size() would wrap around for a longer
    // text.
    if (static_cast<int>(s.size()) > largeur) return std::string();
    return std::string(largeur - s.size(), ' ') + s;
}

// Characters of a field at the given positions, in the given order.
std::string prendre(const std::string& champ, std::initializer_list<int> positions) {
    std::string s;
    // Positions are not checked, so callers must have ruled out the empty field first and stay
    // within its width. Leading blanks of the field are copied like digits.
    for (int p : positions) s += champ[static_cast<size_t>(p)];
    return s;
}

// Layout shared by voltage, current and resistance; `code` is the last
// character (range digit, plus 8 for a negative value).
std::string disposition_plage(double v, int k, char code) {
    // Scaled by 100000 and ten wide, so the last character is the fifth decimal. k shifts the
    // window left by one character per range and must stay within 0 to 5, otherwise the lowest
    // position becomes negative.
    const std::string champ = champ_entier(v, 100000.0, 10);
    if (champ.empty()) return champ;
    // Least significant digit first. 1.2345 with k = 1 gives the field "    123450"; positions 8,
    // 7, 6, 5, 4 yield "54321", and the code character follows.
    if (torv2_resol == 1) return prendre(champ, {9 - k, 8 - k, 7 - k, 6 - k, 5 - k}) + code;
    // One digit fewer at the low end, replaced by a '0' after the others so that the total stays
    // six characters: 1.2345 with k = 1 yields "4321", then '0', then the code.
    return prendre(champ, {8 - k, 7 - k, 6 - k, 5 - k}) + '0' + code;
}

// "" when the value cannot be given to the meter.
std::string reference_tension(double valeur) {
    // The range is chosen from the magnitude of the reference itself, not from the range argument
    // of torv2_voltage. torv2_commut must be current.
    const double v = std::fabs(valeur);
    int k;
    if (torv2_commut == 5) {
        if (v >= 0.5) return std::string();  // no layout beyond the 500 mV range
        k = 0;
    } else {
        // Upper bounds are exclusive: 4.999 takes range 1, and 5 takes range 2.
        k = v < 5 ? 1 : v < 50 ? 2 : v < 500 ? 3 : 4;
    }
    // The sign travels in the range digit: -3.3 outside position 5 has k = 1 and passes 1 + 8 = 9
    // to torv2_quartet.
    return disposition_plage(v, k, torv2_quartet(k + (valeur < 0 ? 8 : 0)));
}

std::string reference_courant(double valeur) {
    const double v = std::fabs(valeur);
    int k;
    // Below 500 the range follows the magnitude alone. From 500 upwards only position 9 has a
    // layout, with k = 5; k = 4 is never produced.
    if (v < 500)
        k = v < 0.5 ? 0 : v < 5 ? 1 : v < 50 ? 2 : 3;
    else if (torv2_commut == 9)
        k = 5;
    else
        return std::string();  // no layout beyond the 500 mA range
    return disposition_plage(v, k, torv2_quartet(k + (valeur < 0 ? 8 : 0)));
}

std::string reference_resistance(double v) {
    // The caller has limited v to 0 to 50000. The top value scales to 5000000000, exactly the ten
    // characters available, and k = 5 reads positions down to 0.
    const int k = v < 0.5 ? 0 : v < 5 ? 1 : v < 50 ? 2 : v < 500 ? 3 : v < 5000 ? 4 : 5;
    return disposition_plage(v, k, static_cast<char>('0' + k));
}

std::string reference_capacite(double v) {
    // The first bound is 0.05, ten times lower than for resistance, so there are seven ranges and
    // k reaches 6.
    const int k = v < 0.05 ? 0 : v < 0.5 ? 1 : v < 5 ? 2 : v < 50 ? 3 : v < 500 ? 4 : v < 5000 ? 5 : 6;
    const std::string champ = champ_entier(v, 100000.0, 10);
    if (champ.empty()) return champ;
    // Always four digits, whatever torv2_resol says, which keeps the lowest position at 0 when k =
    // 6. Example: 2.5 has k = 2 and the field "    250000"; positions 7, 6, 5, 4 give "0052", and
    // the result is "005202".
    return prendre(champ, {9 - k, 8 - k, 7 - k, 6 - k}) + '0' + static_cast<char>('0' + k);
}

std::string reference_temperature(double v, int sonde) {
    // Sensor 0 drops the hundredths to make room for thousands, while sensor 1 keeps them and
    // drops the first character. 123.4 gives the field " 12340": sensor 0 sends "4321 0" and
    // sensor 1 sends "043210". torv2_temperature has already kept the value below 5000 or 500
    // respectively.
    const int p = sonde == 0 ? 1 : 0;
    const std::string champ = champ_entier(v, 100.0, 6);
    if (champ.empty()) return champ;
    return prendre(champ, {5 - p, 4 - p, 3 - p, 2 - p, 1 - p}) + '0';
}

std::string reference_db(double valeur) {
    const std::string d = champ_decimal(valeur, 2, 6);
    if (d.empty()) return d;
    // The last character carries the sign, 8 higher for a negative value as in the other signed
    // layouts.
    const char signe = valeur < 0 ? '9' : '1';
    // Position 3 is skipped because it holds the decimal point: 12.34 gives " 12.34" and is sent
    // as "4321 1".
    if (torv2_resol == 1) return prendre(d, {5, 4, 2, 1, 0}) + signe;
    // Without the extra resolution the second decimal is cut, not rounded, since champ_decimal has
    // already rounded to two: 12.34 becomes "321 01".
    return prendre(d, {4, 2, 1, 0}) + '0' + signe;
}

// Only the first decimal is sent, whatever torv2_resol says: 230.5 gives "230.50", then "5032" and
// the fixed ending, "503203" in all. The caller's limit of 600 still fits the six characters.
std::string reference_testline(double v) {
    const std::string d = champ_decimal(v, 2, 6);
    return d.empty() ? d : prendre(d, {4, 2, 1, 0}) + "03";
}

// Same digit positions as reference_db, but no sign is needed because the caller accepts 0 to 500
// only.
std::string reference_continuite(double v) {
    const std::string d = champ_decimal(v, 2, 6);
    if (d.empty()) return d;
    if (torv2_resol == 1) return prendre(d, {5, 4, 2, 1, 0}) + '0';
    return prendre(d, {4, 2, 1, 0}) + "00";
}

// Three decimals with the point at position 1, which is skipped: 0.652 is sent as "256001". The
// caller's limit of 2 leaves a single digit before the point.
std::string reference_diode(double v) {
    const std::string d = champ_decimal(v, 3, 5);
    return d.empty() ? d : prendre(d, {4, 3, 2, 0}) + "01";
}

// Four digits only: 100 % has no layout.
std::string reference_cycle(double v) {
    // 50 gives "50.00" and is sent as "000500". Anything that rounds to 100.00 needs six
    // characters and comes back empty.
    const std::string d = champ_decimal(v, 2, 5);
    return d.empty() ? d : prendre(d, {4, 3, 1, 0}) + "00";
}

// Expects exactly the six characters built by the reference_ functions; an empty string has to be
// refused before this point.
int envoie_reference(const std::string& six) { return torv2_commande("23:" + six); }

// Single toggles: the meter's flag is read first.
int bascule(int valeur, const int& drapeau, const char* commande) {
    // drapeau is taken by reference on purpose: it is compared after torv2_status has run, so the
    // fresh value is seen. Passed by value, it would be the one from before the reading.
    if (torv2_device_closed()) return torv2_err;
    if (drapeau_invalide(valeur, -1)) return torv2_err;
    if (torv2_status()) return torv2_err;
    // The command carries no target state, so sending it when the flag already matches would
    // switch the option the wrong way.
    if (drapeau == valeur) return refus(TORV2_OK);
    return torv2_commande(commande);
}
}  // namespace

// ------------------------------------------------------------------ functions

int torv2_voltage(int function, int range, int rel, double value, int zoom, int mem, int lrhd,
                  int surv) {
    if (torv2_device_closed()) return torv2_err;
    // Each error code is the negative position of the argument, here -1 for function to -8 for
    // surv. The tests short-circuit, so the first bad argument decides. The other functions number
    // their arguments the same way.
    if (fonction_invalide(function, -1) || torv2_invalid_integer_range(range, -1, 4, -2) ||
        torv2_invalid_integer_range(rel, -1, 1, -3) ||
        torv2_invalid_real_range(value, -5000, 5000, -4) || drapeau_invalide(zoom, -5) ||
        drapeau_invalide(mem, -6) || drapeau_invalide(lrhd, -7) || drapeau_invalide(surv, -8))
        return torv2_err;
    if (torv2_status()) return torv2_err;

    const int c = torv2_commut;
    const bool crete = function == 2 || function == 3;
    // With a reference to send, functions 2, 4 and 6 refuse a negative value and function 3 a
    // positive one; function 0 takes either sign. surv is accepted only on the range the meter
    // already has, and functions 2 and 3 exclude both surv and lrhd.
    if ((value < 0 && rel < 0 && (function == 2 || function == 4 || function == 6)) ||
        (value > 0 && rel < 0 && function == 3) || (surv == 1 && range != torv2_range) ||
        (crete && (surv == 1 || lrhd == 1)))
        return refus(TORV2_ERR_COMBINAISON);
    // Range 0 and position 5 require each other. Position 4 takes function 4 only, position 6
    // takes any function but 4, and position 5 takes all of them.
    if ((range == 0) != (c == 5) || c < 4 || c > 6 || (c == 4 && function != 4) ||
        (c == 6 && function == 4))
        return refus(TORV2_ERR_COMMUTATEUR);
    std::string reference;
    // The reference is built before the first command, so a value that does not fit is refused
    // while the meter is still untouched. It is built only for rel = -1; otherwise value is
    // ignored apart from its range check.
    if (rel == -1 && (reference = reference_tension(value)).empty()) return refus(TORV2_ERR_COMBINAISON);

    if (selection(16 + function, std::string("21") + torv2_quartet(function))) return torv2_err;
    // No range command goes out at position 5, where range can only be 0, nor for functions 2 and
    // 3 at position 6 with range -1.
    if ((c == 4 || (c == 6 && !(range == -1 && crete))) && torv2_change_range(range))
        return torv2_err;
    if (rel == -1 && envoie_reference(reference)) return torv2_err;
    // Options come last because this call reads the status again and compares them with the
    // configuration just selected.
    return torv2_change_config(rel, surv, mem, lrhd, zoom);
}

int torv2_current(int function, int range, int rel, double value, int zoom, int mem, int surv) {
    if (torv2_device_closed()) return torv2_err;
    if (fonction_invalide(function, -1) || torv2_invalid_integer_range(range, -1, 5, -2) ||
        torv2_invalid_integer_range(rel, -1, 1, -3) ||
        torv2_invalid_real_range(value, -50000, 50000, -4) || drapeau_invalide(zoom, -5) ||
        drapeau_invalide(mem, -6) || drapeau_invalide(surv, -7))
        return torv2_err;
    if (torv2_status()) return torv2_err;

    const int c = torv2_commut;
    const bool crete = function == 2 || function == 3;
    // On models 0 and 8 the positions 10, 11 and 12 stand for ranges 1, 2 and 3, and each pair
    // must agree in both directions.
    if (modele_parmi({0, 8}) &&
        ((range == 3) != (c == 12) || (range == 2) != (c == 11) || (range == 1) != (c == 10)))
        return refus(TORV2_ERR_MODELE);
    // This runs before the position test below, so range 5 at position 4, for example, reports a
    // bad combination and not a bad switch position.
    if ((range == 5) != (c == 9) || (surv == 1 && range != torv2_range) ||
        (value < 0 && rel < 0 && (function == 2 || function == 4 || function == 6)) ||
        (value > 0 && rel < 0 && function == 3) || (crete && surv == 1))
        return refus(TORV2_ERR_COMBINAISON);
    if (c < 8 || c > 13) return refus(TORV2_ERR_COMMUTATEUR);
    std::string reference;
    if (rel == -1 && (reference = reference_courant(value)).empty()) return refus(TORV2_ERR_COMBINAISON);

    // At the current positions the meter reports the function code itself.
    if (selection(function, std::string("21") + torv2_quartet(function))) return torv2_err;
    // Only position 8 leaves the range open to a command; at the other current positions it is not
    // sent.
    if (c == 8 && !(range == -1 && crete) && torv2_change_range(range)) return torv2_err;
    if (rel == -1 && envoie_reference(reference)) return torv2_err;
    return torv2_change_config(rel, surv, mem, 0, zoom);
}

int torv2_dB(int rel, double value, int surv, int mem) {
    if (torv2_device_closed()) return torv2_err;
    if (torv2_invalid_integer_range(rel, -1, 1, -1) ||
        torv2_invalid_real_range(value, -500, 500, -2) || drapeau_invalide(surv, -3) ||
        drapeau_invalide(mem, -4))
        return torv2_err;
    if (torv2_status()) return torv2_err;
    if (modele_parmi({0, 8})) return refus(TORV2_ERR_MODELE);
    if (torv2_commut != 4) return refus(TORV2_ERR_COMMUTATEUR);
    std::string reference;
    // Six characters hold up to "999.99", so the ±500 accepted above leaves room to spare.
    if (rel == -1 && (reference = reference_db(value)).empty()) return refus(TORV2_ERR_COMBINAISON);

    if (selection(24, "218")) return torv2_err;
    if (rel == -1 && envoie_reference(reference)) return torv2_err;
    return torv2_change_config(rel, surv, mem, 0, 0);
}

int torv2_testline(int rel, double value, int mem, int surv) {
    if (torv2_device_closed()) return torv2_err;
    if (torv2_invalid_integer_range(rel, -1, 1, -1) ||
        torv2_invalid_real_range(value, 0, 600, -2) || drapeau_invalide(mem, -3) ||
        drapeau_invalide(surv, -4))
        return torv2_err;
    if (torv2_status()) return torv2_err;
    if (!modele_parmi({1, 2})) return refus(TORV2_ERR_MODELE);
    if (torv2_commut != 4) return refus(TORV2_ERR_COMMUTATEUR);
    std::string reference;
    if (rel == -1 && (reference = reference_testline(value)).empty()) return refus(TORV2_ERR_COMBINAISON);

    if (selection(25, "219")) return torv2_err;
    if (rel == -1 && envoie_reference(reference)) return torv2_err;
    // zoom is passed as 0, yet torv2_change_config leaves an active zoom alone while configuration
    // 25 is selected.
    return torv2_change_config(rel, surv, mem, 0, 0);
}

// Power and frequency take no reference value: with rel = -1 there is
// nothing to give the meter, and relative mode is left as it is.
int torv2_power(int rel, int mem, int surv) {
    if (torv2_device_closed()) return torv2_err;
    if (torv2_invalid_integer_range(rel, -1, 1, -1) || drapeau_invalide(mem, -2) ||
        drapeau_invalide(surv, -3))
        return torv2_err;
    if (torv2_status()) return torv2_err;
    if (!modele_parmi({2})) return refus(TORV2_ERR_MODELE);
    if (torv2_commut != 6) return refus(TORV2_ERR_COMMUTATEUR);

    // Code 26 is 16 + 10, and ':' is the character ten places after '0'.
    if (selection(26, "21:")) return torv2_err;
    return torv2_change_config(rel, surv, mem, 0, 0);
}

int torv2_frequency(int rel, int zoom, int mem, int surv) {
    if (torv2_device_closed()) return torv2_err;
    if (torv2_invalid_integer_range(rel, -1, 1, -1) || drapeau_invalide(zoom, -2) ||
        drapeau_invalide(mem, -3) || drapeau_invalide(surv, -4))
        return torv2_err;
    if (torv2_status()) return torv2_err;
    if (commut_frequence_refuse()) return refus(TORV2_ERR_COMMUTATEUR);

    // The status read above supplies both the switch position for the previous test and the active
    // configuration compared here.
    if (selection(41, "229")) return torv2_err;
    return torv2_change_config(rel, surv, mem, 0, zoom);
}

int torv2_cycle(int kind, int rel, double value, int mem, int surv) {
    if (torv2_device_closed()) return torv2_err;
    if (drapeau_invalide(kind, -1) || torv2_invalid_integer_range(rel, -1, 1, -2) ||
        torv2_invalid_real_range(value, 0, 100, -3) || drapeau_invalide(mem, -4) ||
        drapeau_invalide(surv, -5))
        return torv2_err;
    if (torv2_status()) return torv2_err;
    if (modele_parmi({3})) return refus(TORV2_ERR_MODELE);
    if (commut_frequence_refuse()) return refus(TORV2_ERR_COMMUTATEUR);
    // On model 5, rel = -1 sends no reference, and value is then not tested for fit either: 100
    // passes there but is refused on the models that take a reference.
    const bool avec_reference = rel == -1 && !modele_parmi({5});
    std::string reference;
    if (avec_reference && (reference = reference_cycle(value)).empty()) return refus(TORV2_ERR_COMBINAISON);

    // kind selects two neighbouring codes, 44 with "22<" and 45 with "22=".
    if (selection(44 + kind, kind == 0 ? "22<" : "22=")) return torv2_err;
    if (avec_reference && envoie_reference(reference)) return torv2_err;
    return torv2_change_config(rel, surv, mem, 0, 0);
}

int torv2_pulse_count(int kind, int mem) {
    if (torv2_device_closed()) return torv2_err;
    if (drapeau_invalide(kind, -1) || drapeau_invalide(mem, -2)) return torv2_err;
    if (torv2_status()) return torv2_err;
    if (!modele_parmi({2})) return refus(TORV2_ERR_MODELE);
    if (commut_comptage_refuse()) return refus(TORV2_ERR_COMMUTATEUR);

    // Sent on every call, without the comparison that selection makes. The options that follow are
    // requested with rel and surv at 0, so both are switched off if they were on.
    if (torv2_commande(kind == 0 ? "22>" : "22?")) return torv2_err;
    return torv2_change_config(0, 0, mem, 0, 0);
}

int torv2_chrono(int kind, int mem, int surv) {
    if (torv2_device_closed()) return torv2_err;
    if (drapeau_invalide(kind, -1) || drapeau_invalide(mem, -2) || drapeau_invalide(surv, -3))
        return torv2_err;
    if (torv2_status()) return torv2_err;
    if (!modele_parmi({2})) return refus(TORV2_ERR_MODELE);
    if (commut_comptage_refuse()) return refus(TORV2_ERR_COMMUTATEUR);

    // kind 0 is code 42 with "22:", kind 1 is code 43 with "22;". Unlike torv2_pulse_count,
    // nothing is sent when that code is already active.
    if (selection(42 + kind, kind == 0 ? "22:" : "22;")) return torv2_err;
    return torv2_change_config(0, surv, mem, 0, 0);
}

int torv2_resistance(int range, int rel, double value, int zoom, int mem, int surv) {
    if (torv2_device_closed()) return torv2_err;
    if (torv2_invalid_integer_range(range, -1, 5, -1) ||
        torv2_invalid_integer_range(rel, -1, 1, -2) ||
        torv2_invalid_real_range(value, 0, 50000, -3) || drapeau_invalide(zoom, -4) ||
        drapeau_invalide(mem, -5) || drapeau_invalide(surv, -6))
        return torv2_err;
    if (torv2_status()) return torv2_err;
    // Tested against the range just read from the meter, before the switch position, so this
    // refusal wins when both apply.
    if (surv == 1 && range != torv2_range) return refus(TORV2_ERR_COMBINAISON);
    if (torv2_commut != 0) return refus(TORV2_ERR_COMMUTATEUR);
    std::string reference;
    if (rel == -1 && (reference = reference_resistance(value)).empty()) return refus(TORV2_ERR_COMBINAISON);

    if (selection(14, "20>")) return torv2_err;
    // The range goes out after the selection and before the reference, and without comparing it to
    // the current one.
    if (torv2_change_range(range)) return torv2_err;
    if (rel == -1 && envoie_reference(reference)) return torv2_err;
    return torv2_change_config(rel, surv, mem, 0, zoom);
}

int torv2_continuity_test(int rel, double value, int zoom, int mem, int surv) {
    if (torv2_device_closed()) return torv2_err;
    if (torv2_invalid_integer_range(rel, -1, 1, -1) ||
        torv2_invalid_real_range(value, 0, 500, -2) || drapeau_invalide(zoom, -3) ||
        drapeau_invalide(mem, -4) || drapeau_invalide(surv, -5))
        return torv2_err;
    if (torv2_status()) return torv2_err;
    if (torv2_commut != 0) return refus(TORV2_ERR_COMMUTATEUR);
    std::string reference;
    // The layout depends on torv2_resol, so it can only be built after the status has been read.
    if (rel == -1 && (reference = reference_continuite(value)).empty()) return refus(TORV2_ERR_COMBINAISON);

    if (selection(11, "20;")) return torv2_err;
    if (rel == -1 && envoie_reference(reference)) return torv2_err;
    return torv2_change_config(rel, surv, mem, 0, zoom);
}

int torv2_capacitance(int range, int rel, double value, int zoom, int mem, int surv) {
    if (torv2_device_closed()) return torv2_err;
    if (torv2_invalid_integer_range(range, -1, 6, -1) ||
        torv2_invalid_integer_range(rel, -1, 1, -2) ||
        torv2_invalid_real_range(value, 0, 50000, -3) || drapeau_invalide(zoom, -4) ||
        drapeau_invalide(mem, -5) || drapeau_invalide(surv, -6))
        return torv2_err;
    if (torv2_status()) return torv2_err;
    if (torv2_commut != 1) return refus(TORV2_ERR_COMMUTATEUR);
    std::string reference;
    if (rel == -1 && (reference = reference_capacite(value)).empty()) return refus(TORV2_ERR_COMBINAISON);

    if (selection(15, "20?")) return torv2_err;
    // Here range runs from -1 to 6, one step further than for resistance, in line with the seven
    // layouts of reference_capacite.
    if (torv2_change_range(range)) return torv2_err;
    if (rel == -1 && envoie_reference(reference)) return torv2_err;
    return torv2_change_config(rel, surv, mem, 0, zoom);
}

int torv2_diode(int rel, double value, int mem, int surv) {
    if (torv2_device_closed()) return torv2_err;
    if (torv2_invalid_integer_range(rel, -1, 1, -1) ||
        torv2_invalid_real_range(value, 0, 2, -2) || drapeau_invalide(mem, -3) ||
        drapeau_invalide(surv, -4))
        return torv2_err;
    if (torv2_status()) return torv2_err;
    if (torv2_commut != 1) return refus(TORV2_ERR_COMMUTATEUR);
    std::string reference;
    // The value is at most 2, so the text is always five characters, "2.000" at the top.
    if (rel == -1 && (reference = reference_diode(value)).empty()) return refus(TORV2_ERR_COMBINAISON);

    if (selection(13, "20=")) return torv2_err;
    if (rel == -1 && envoie_reference(reference)) return torv2_err;
    return torv2_change_config(rel, surv, mem, 0, 0);
}

int torv2_temperature(int unit, int sensor, int rel, double value, int mem, int surv) {
    if (torv2_device_closed()) return torv2_err;
    if (drapeau_invalide(unit, -1) || drapeau_invalide(sensor, -2) ||
        torv2_invalid_integer_range(rel, -1, 1, -3))
        return torv2_err;
    // A reference value must fit the sensor's layout; otherwise only its sign counts.
    const double haut = sensor == 1 ? 500.0 : 5000.0;
    // Written with negations so that a NaN is refused too. With rel = -1 and sensor 1, 499.9
    // passes and 500 does not; with rel 0 or 1 any value from 0 upwards is accepted.
    if (!(value >= 0) || (rel < 0 && !(value < haut))) return refus(-4);
    if (drapeau_invalide(mem, -5) || drapeau_invalide(surv, -6)) return torv2_err;
    if (torv2_status()) return torv2_err;
    if (!modele_parmi({1})) return refus(TORV2_ERR_MODELE);
    if (torv2_commut != 3) return refus(TORV2_ERR_COMMUTATEUR);
    std::string reference;
    if (rel == -1 && (reference = reference_temperature(value, sensor)).empty()) return refus(TORV2_ERR_COMBINAISON);

    if (selection(10, "20:")) return torv2_err;
    // Neither this command nor the next one names the wanted unit or sensor, so each is sent only
    // on a mismatch. Both precede the reference, whose layout assumes the requested sensor.
    if (torv2_degre != unit && torv2_commande("239")) return torv2_err;
    if (torv2_sensorpt != sensor && torv2_commande("23=")) return torv2_err;
    if (rel == -1 && envoie_reference(reference)) return torv2_err;
    return torv2_change_config(rel, surv, mem, 0, 0);
}

// ------------------------------------------------------------------ single settings

int torv2_resolution(int on) { return bascule(on, torv2_resol, "247"); }
int torv2_rejection(int on) { return bascule(on, torv2_reject, "245"); }
int torv2_input_impedance(int on) { return bascule(on, torv2_Ze, "246"); }

int torv2_measurement_mode(int mode) {
    // torv2_type follows only when bascule succeeded; after a failure it keeps its value and the
    // next call can try again.
    if (bascule(mode, torv2_type, "248") == 0) torv2_type = mode;
    return torv2_err;
}

// The display setting is not compared with anything, so the command is sent on every call, and no
// status is read first.
int torv2_lcd(int value) {
    if (torv2_device_closed()) return torv2_err;
    if (drapeau_invalide(value, -1)) return torv2_err;
    torv2_delai(kDelaiLecture);
    return torv2_commande(std::string("37") + static_cast<char>('0' + value));
}

// The remembered value changes only once the meter has acknowledged it, so
// that a failed command is sent again next time.
int torv2_ref_ohm(int value) {
    if (torv2_device_closed()) return torv2_err;
    if (torv2_invalid_integer_range(value, 0, 9999, -1)) return torv2_err;
    if (value == torv2_ohm_value) return refus(TORV2_OK);
    char chiffres[16];
    std::snprintf(chiffres, sizeof chiffres, "%04d", value);
    const std::string texte = chiffres;
    // Four digits with leading zeros are needed before reversing: 50 becomes "0050", then "0500",
    // and the command is "23;0500".
    const std::string inverse(texte.rbegin(), texte.rend());  // least significant first
    if (torv2_commande("23;" + inverse) == 0) torv2_ohm_value = value;
    return torv2_err;
}

int torv2_timer(const char* text) {
    if (torv2_device_closed()) return torv2_err;
    // One integer H MM SS of at most five digits, blanks around allowed.
    std::string t = text ? text : "";
    const size_t debut = t.find_first_not_of(" \t");
    const size_t fin = t.find_last_not_of(" \t");
    // A null or blank text ends up empty here and is refused below with -1.
    t = debut == std::string::npos ? std::string() : t.substr(debut, fin - debut + 1);
    bool valide = !t.empty() && t.size() <= 5;
    for (char c : t) valide = valide && c >= '0' && c <= '9';
    // std::stoi throws on text without digits, so it runs only once the text is known to be one to
    // five digits, which also rules out overflow.
    const int valeur = valide ? std::stoi(t) : -1;
    // The two divisions pick out the tens of minutes and of seconds: 12345 gives 2 and 4, that is
    // 1 h 23 min 45 s, while 170 gives 7 for the seconds and is refused.
    if (!valide || valeur >= 95960 || (valeur / 1000) % 10 > 5 || (valeur / 10) % 10 > 5)
        return refus(-1);

    // Compared with the remembered value only; the meter is not asked.
    if (valeur == torv2_clock) return refus(TORV2_OK);
    char chiffres[16];
    // Short entries are filled to five digits, so "130" means 1 min 30 s: "00130", reversed
    // "03100", sent as "23<03100".
    std::snprintf(chiffres, sizeof chiffres, "%05d", valeur);
    const std::string texte = chiffres;
    const std::string inverse(texte.rbegin(), texte.rend());  // least significant first
    if (torv2_commande("23<" + inverse) == 0) torv2_clock = valeur;
    return torv2_err;
}

int torv2_change_range(int range) {
    if (torv2_device_closed()) return torv2_err;
    if (torv2_invalid_integer_range(range, -1, 9, -1)) return torv2_err;
    if (torv2_status()) return torv2_err;
    // Range -1 is sent as ':' in place of a digit. The bounds here are wider than any caller's, so
    // each caller has to check the limits of its own function.
    return torv2_commande(range == -1 ? std::string("24::")
                                      : std::string("24:") + static_cast<char>('0' + range));
}

int torv2_change_config(int rel, int surv, int mem, int lrhd, int zoom) {
    if (torv2_device_closed()) return torv2_err;
    if (torv2_status()) return torv2_err;
    // These copies track what the meter will hold after each command, which saves reading the
    // status again. The options are toggles, so a stale copy would leave one in the wrong state.
    int surv_meter = torv2_surv;
    int mem_meter = torv2_mem;
    int lrhd_meter = torv2_lrhd;
    const bool zoom_permis = modele_parmi({1, 2});

    // Leaving or entering relative mode switches the meter's other options off.
    if ((rel > 0 && torv2_rel == 0) || (rel == 0 && torv2_rel == 1)) {
        if (torv2_commande("233")) return torv2_err;
        // Example on model 1 with relative mode off, surv and mem on, and all three requested:
        // "233" clears both, so "231" and "235" are sent again to restore them.
        surv_meter = mem_meter = lrhd_meter = 0;
    }
    // rel = -1 matches neither case above and leaves relative mode alone. On models other than 1
    // and 2 a difference in surv is passed over without an error.
    if (surv != surv_meter && modele_parmi({1, 2})) {
        if (torv2_commande("231")) return torv2_err;
        mem_meter = lrhd_meter = 0;
    }
    // mem and lrhd must come after surv, because switching surv clears them both.
    if (mem != mem_meter && torv2_commande("235")) return torv2_err;
    if (lrhd != lrhd_meter && torv2_commande("232")) return torv2_err;
    // Zoom is compared with the value from the status, since the commands above are not taken to
    // change it.
    if (((zoom == 1 && torv2_zoom == 0) ||
         (zoom == 0 && torv2_zoom == 1 && torv2_ctrl_config != 25)) &&
        zoom_permis && torv2_commande("236"))
        return torv2_err;
    return refus(TORV2_OK);
}
