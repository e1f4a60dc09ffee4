// Control channel of the simulated meter: a line protocol for a person at
// the bench (stdin of qxtorv2-sim, or a loopback TCP port while the program
// runs with a simulated meter). docs/simulator.md lists the commands.
#include "sim_internal.h"
#include "rt_pty.h"

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

// Reply to "help" and "?". The words and limits quoted here are tested separately in
// execute_words, so a changed command has to be changed in both places.
const char kHelp[] =
    "Commands (one per line):\n"
    "  status                      meter state, inputs and display\n"
    "  read                        what the display shows\n"
    "  switch N                    rotary switch position 0..15\n"
    "  model N                     model code (EEPROM word 60)\n"
    "  benchtop on|off             bench-top marker (word 59)\n"
    "  version short|long          status of 11 or 15 bytes\n"
    "  fuse 1|2 blown|ok\n"
    "  battery low|ok|NNNN         battery flag, or the value of the long status\n"
    "  keyboard N\n"
    "  apply VALUE UNIT [FREQ Hz] [dc VALUE] [duty PERCENT] [on V|mA|10A]\n"
    "                              e.g. apply 1.9 V, apply 400 mV 400Hz, apply 4.9 mA,\n"
    "                              apply 490 ohm, apply 490 nF, apply 25 C\n"
    "  short | open                V/Ohm and COM short-circuited, inputs left open\n"
    "  fault none|noanswer|noack|nocr|garbage|short|othermodel [COUNT]\n"
    "  othermodel N                model code sent under 'fault othermodel'\n"
    "  cable pulled|plugged\n"
    "  eeprom ADDR [XXXX]          read or write a word (decimal address, hex word)\n"
    "  error RANGE GAIN OFFSET     range error before adjustment (ranges: see 'errors')\n"
    "  errors                      list the ranges and their errors\n"
    "  rmszero CODE COUNTS         best RMS trim code and zero error per code\n"
    "  pacing on|off               2400-baud pacing of the answers\n"
    "  delay SECONDS               extra time before each answer\n"
    "  log [clear]                 bytes received and sent\n"
    "  reset                       factory state\n"
    "  help\n";

// Extraction skips runs of blanks, so no word is empty, and a blank line gives an empty vector.
// sim_control_execute answers that case before anything reads w[0].
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

std::string lower(std::string s) {
    // The cast is needed because a byte such as B5 can be negative as a plain char, and
    // std::tolower is undefined for negative values other than EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Micro and ohm signs as typed (UTF-8 or Windows-1252) become "u" and "ohm".
std::string plain_units(std::string s) {
    struct Sub { const char* from; const char* to; };
    // The two-byte UTF-8 forms come before the single bytes: replacing B5 first would turn C2 B5
    // into C2 followed by "u" and leave a stray byte in the unit. Degree signs are simply dropped,
    // which leaves "C". No replacement contains the bytes it replaces, so the inner loop ends.
    static const Sub kSubs[] = {{"\xC2\xB5", "u"}, {"\xCE\xBC", "u"}, {"\xB5", "u"}, {"\xCE\xA9", "ohm"},
                                {"\xC2\xB0", ""}, {"\xB0", ""}};
    for (const Sub& sub : kSubs) {
        size_t at;
        std::string from = sub.from;
        while ((at = s.find(from)) != std::string::npos) s.replace(at, from.size(), sub.to);
    }
    return s;
}

// The whole word has to be a number: "1.9V" is refused because strtod stops at the V. Infinities,
// NaN and values that overflow to infinity are refused too. The target may be overwritten even
// when the result is false.
bool parse_number(const std::string& s, double* v) {
    if (s.empty()) return false;
    char* end = nullptr;
    *v = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(*v);
}

// Works through parse_number, so "1e1" is accepted as 10 while "1.5" is refused. The 1e9 limit is
// tested before the cast, since converting a double that does not fit an int is undefined.
bool parse_int(const std::string& s, int* v) {
    double d;
    if (!parse_number(s, &d) || d != std::floor(d) || std::fabs(d) > 1e9) return false;
    *v = static_cast<int>(d);
    return true;
}

// The factor brings a typed value to the base unit of its quantity, the one the signal is stored
// in: 490 nF becomes 490 * 1e-9 F.
struct UnitDef { const char* name; SimQuantity q; double factor; };
const UnitDef kUnits[] = {
    {"V", SIM_VOLT, 1}, {"mV", SIM_VOLT, 1e-3}, {"uV", SIM_VOLT, 1e-6}, {"kV", SIM_VOLT, 1e3},
    {"A", SIM_AMPERE, 1}, {"mA", SIM_AMPERE, 1e-3}, {"uA", SIM_AMPERE, 1e-6},
    {"ohm", SIM_OHM, 1}, {"kohm", SIM_OHM, 1e3}, {"Mohm", SIM_OHM, 1e6},
    {"F", SIM_FARAD, 1}, {"mF", SIM_FARAD, 1e-3}, {"uF", SIM_FARAD, 1e-6}, {"nF", SIM_FARAD, 1e-9},
    {"pF", SIM_FARAD, 1e-12},
    {"C", SIM_CELSIUS, 1}, {"degC", SIM_CELSIUS, 1},
    {"VA", SIM_VA, 1},
};

// Outside the resistance units the comparison is exact, so "mF" is found and "MF" is not. The two
// results are written only on a match.
bool find_unit(const std::string& text, SimQuantity* q, double* factor) {
    for (const UnitDef& u : kUnits) {
        // "M" and "m" differ; "ohm" may be written in any case.
        bool same = text == u.name;
        if (!same && u.q == SIM_OHM) {
            std::string want = u.name;
            // The first letter is compared as typed and the rest in lower case: "MOHM" finds Mohm
            // (1e6), while "mohm" finds nothing rather than being taken for megohms.
            same = text.size() == want.size() && text[0] == want[0] && lower(text.substr(1)) == want.substr(1);
        }
        if (same) {
            *q = u.q;
            *factor = u.factor;
            return true;
        }
    }
    return false;
}

// A value and its unit, joined ("1.9V") or in two words ("1.9 V"). i moves past them.
bool value_with_unit(const std::vector<std::string>& w, size_t* i, SimQuantity* q, double* value) {
    if (*i >= w.size()) return false;
    std::string t = w[*i];
    size_t split_at = 0;
    // Finds where the number ends. "400mV" stops at index 3, which gives 400 and "mV", so 0.4 V;
    // in "1e3V" the exponent stays with the number, which gives 1000 V.
    while (split_at < t.size() && (std::isdigit(static_cast<unsigned char>(t[split_at])) || t[split_at] == '.' ||
                                   t[split_at] == '-' || t[split_at] == '+' || t[split_at] == 'e'))
        ++split_at;
    // "e" of an exponent only when digits follow it
    while (split_at > 0 && t[split_at - 1] == 'e') --split_at;
    double number;
    // A word that starts with no digits, such as "open", leaves an empty number here and is
    // refused.
    if (!parse_number(t.substr(0, split_at), &number)) return false;
    std::string unit = t.substr(split_at);
    size_t next = *i + 1;
    // Nothing is joined to the number, so the next word has to be the unit. The caller's index
    // moves only after the unit is recognised, so after a failure the same word can still be read
    // another way, as the dc option does.
    if (unit.empty()) {
        if (next >= w.size()) return false;
        unit = w[next++];
    }
    double factor;
    if (!find_unit(unit, q, &factor)) return false;
    *value = number * factor;
    *i = next;
    return true;
}

// Reads "400Hz" or "400 Hz" at the current word, in any letter case. The index must be inside the
// list on entry. When the result is false, neither the index nor the frequency has changed.
bool frequency_word(const std::vector<std::string>& w, size_t* i, double* hz) {
    std::string t = lower(w[*i]);
    double mult = 0;
    std::string number;
    // "khz" has to be tried first because it also ends in "hz": "1kHz" would otherwise leave "1k",
    // which is no number. Taken in this order it gives 1 * 1000 Hz.
    for (auto [suffix, m] : {std::pair<const char*, double>{"khz", 1e3}, {"hz", 1.0}}) {
        std::string s = suffix;
        // Strictly longer than the suffix, so a bare "hz" is not taken for a joined frequency with
        // an empty number.
        if (t.size() > s.size() && t.compare(t.size() - s.size(), s.size(), s) == 0) {
            number = t.substr(0, t.size() - s.size());
            mult = m;
            break;
        }
    }
    if (mult > 0) {
        double v;
        if (!parse_number(number, &v) || v < 0) return false;
        *hz = v * mult;
        ++*i;
        return true;
    }
    // Two-word form: "1.5 kHz" gives 1500 and uses up both words. A number without a following
    // unit is not accepted as a frequency.
    if (*i + 1 < w.size()) {
        std::string u = lower(w[*i + 1]);
        double v;
        if ((u == "hz" || u == "khz") && parse_number(t, &v) && v >= 0) {
            *hz = v * (u == "khz" ? 1e3 : 1.0);
            *i += 2;
            return true;
        }
    }
    return false;
}

// Several spellings of each input are accepted. The terminals keep their earlier value when the
// word is not one of them.
bool terminals_word(const std::string& t, int* terminals) {
    std::string s = lower(plain_units(t));
    if (s == "v" || s == "vohm" || s == "v/ohm") *terminals = SIM_TERM_V;
    else if (s == "ma" || s == "ua" || s == "uama" || s == "ua/ma") *terminals = SIM_TERM_MA;
    else if (s == "10a") *terminals = SIM_TERM_10A;
    else if (s == "none") *terminals = SIM_TERM_NONE;
    else return false;
    return true;
}

const char* quantity_unit(SimQuantity q) {
    switch (q) {
    case SIM_VOLT: return "V";
    case SIM_AMPERE: return "A";
    case SIM_OHM: return "ohm";
    case SIM_FARAD: return "F";
    case SIM_CELSIUS: return "C";
    case SIM_VA: return "VA";
    case SIM_SHORT: return "short";
    default: return "open";
    }
}

// Indexed by the terminals number of a signal, so the order has to follow the SIM_TERM_ values.
const char* const kTerminalNames[] = {"V/Ohm", "uA/mA", "10A", "none"};

std::string describe_signal(const SimSignal& s) {
    if (s.quantity == SIM_OPEN) return "inputs open";
    if (s.quantity == SIM_SHORT) return "V/Ohm and COM short-circuited";
    char text[160];
    std::snprintf(text, sizeof text, "%g %s", s.value, quantity_unit(s.quantity));
    std::string out = text;
    // dc and duty are printed only beside a frequency, and a duty of 50 is left out. A signal of
    // 0.4 V at 400 Hz reads "0.4 V 400 Hz on V/Ohm".
    if (s.frequency > 0) {
        std::snprintf(text, sizeof text, " %g Hz", s.frequency);
        out += text;
        if (s.dc != 0) {
            std::snprintf(text, sizeof text, " dc %g", s.dc);
            out += text;
        }
        if (s.duty != 50.0) {
            std::snprintf(text, sizeof text, " duty %g%%", s.duty);
            out += text;
        }
    }
    out += " on ";
    // The mask keeps the index within the four names, whatever number the field holds.
    out += kTerminalNames[s.terminals & 3];
    return out;
}

// Used in both directions: the fault command looks up the typed word, and fault_name looks up the
// word for the status text. A fault without a row here cannot be typed and is shown as "?".
struct FaultName { const char* name; SimFault fault; };
const FaultName kFaults[] = {
    {"none", SIM_FAULT_NONE}, {"noanswer", SIM_FAULT_NO_ANSWER}, {"noack", SIM_FAULT_NO_ACK},
    {"nocr", SIM_FAULT_NO_CR}, {"garbage", SIM_FAULT_GARBAGE}, {"short", SIM_FAULT_SHORT_FRAME},
    {"othermodel", SIM_FAULT_OTHER_MODEL},
};

const char* fault_name(SimFault f) {
    for (const FaultName& n : kFaults)
        if (n.fault == f) return n.name;
    return "?";
}

// Makes logged bytes readable on one line. The loop variable is unsigned, so a byte above 127
// prints as two hex digits, such as <B5>, instead of a sign-extended number.
std::string printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\r') out += "<CR>";
        else if (c == '\n') out += "<LF>";
        else if (c == 27) out += "<ESC>";
        else if (c < 32 || c >= 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string status_text() {
    // This copy supplies the fields of the first three lines. The bench-top marker, signal,
    // display, fault and pacing are fetched by their own calls. The marker counts as set when the
    // high byte of EEPROM word 59 is AA.
    SimState s = sim_state();
    char text[512];
    std::snprintf(text, sizeof text,
                  "model %d%s, %s status, switch %d, configuration %d, range %d%s\n"
                  "fuse 1 %s, fuse 2 %s, battery %s (%04d)\n"
                  "relative %d, memory %d, capture %d, monitoring %d, zoom %d, high resolution %d, "
                  "uncorrected %d\n",
                  s.model, sim_eeprom(59) >> 8 == 0xAA ? " bench-top" : "", s.version ? "short" : "long",
                  s.commut, s.config, s.range, s.autorange ? " (automatic)" : "", s.flags.fuse1 ? "blown" : "ok",
                  s.flags.fuse2 ? "blown" : "ok", s.flags.batt ? "low" : "ok", s.sbat, s.flags.rel, s.flags.mem,
                  s.flags.lrhd, s.flags.surv, s.flags.zoom, s.flags.resol, s.flags.type);
    std::string out = text;
    out += "input: " + describe_signal(sim_signal()) + "\n";
    out += "display: [" + sim_display() + "]\n";
    out += std::string("cable ") + (s.cable_plugged ? "plugged" : "pulled") + ", fault " + fault_name(sim_fault()) +
           ", pacing " + (sim_pacing() ? "on" : "off");
    if (sim_running()) out += ", device " + sim_device_path();
    return out;
}

// fail and ok let a command set its reply and return in one statement; their -1 and 0 become the
// result of sim_control_execute. A null reply is accepted: the text is dropped and the code still
// returned.
int fail(std::string* reply, const std::string& text) {
    if (reply) *reply = text;
    return -1;
}

int ok(std::string* reply, const std::string& text) {
    if (reply) *reply = text;
    return 0;
}

// Returns false on an unknown word and leaves the value alone. Its callers then match no command,
// and the line ends in the unknown-command reply.
bool on_off(const std::string& word, bool* value) {
    std::string w = lower(word);
    if (w == "on" || w == "1" || w == "yes") *value = true;
    else if (w == "off" || w == "0" || w == "no") *value = false;
    else return false;
    return true;
}

int apply_command(const std::vector<std::string>& w, std::string* reply) {
    SimSignal s;
    size_t i = 1;
    // These two words carry no number, so they are handled before the value is read. "apply short"
    // does the same as "short" alone.
    if (w.size() == 2 && (lower(w[1]) == "short" || lower(w[1]) == "open")) {
        sim_apply(lower(w[1]) == "short" ? SIM_SHORT : SIM_OPEN, 0.0);
        return ok(reply, "input: " + describe_signal(sim_signal()));
    }
    if (!value_with_unit(w, &i, &s.quantity, &s.value))
        return fail(reply, "apply: give a value and a unit, e.g. \"apply 1.9 V\" or \"apply 400 mV 400Hz\"");
    // Default input, which a later "on" can replace. Currents above 0.5 A in either direction go
    // to the 10A input and smaller ones to mA: 4.9 mA is 0.0049 A, so it goes to mA.
    s.terminals = SIM_TERM_V;
    if (s.quantity == SIM_AMPERE) s.terminals = std::fabs(s.value) > 0.5 ? SIM_TERM_10A : SIM_TERM_MA;
    // The options may come in any order, and a repeated one replaces the earlier value. Each pass
    // either moves the index forward or returns, so the loop ends.
    while (i < w.size()) {
        std::string word = lower(w[i]);
        double v;
        if (frequency_word(w, &i, &s.frequency)) continue;
        if (word == "dc" && i + 1 < w.size()) {
            SimQuantity q;
            // A separate index, so that a failed reading does not move the main one. A unit of the
            // same quantity is tried first: "dc 100 mV" on a voltage gives 0.1.
            size_t j = i + 1;
            if (value_with_unit(w, &j, &q, &v) && q == s.quantity) {
                s.dc = v;
                i = j;
                continue;
            }
            // Without a unit the offset is in the base unit. In "dc 2 duty 30" the word "duty" is
            // no unit, so the 2 is read here and "duty" is left for the next pass.
            if (parse_number(w[i + 1], &v)) {
                s.dc = v;
                i += 2;
                continue;
            }
            return fail(reply, "apply: dc needs a value");
        }
        if (word == "duty" && i + 1 < w.size()) {
            std::string d = w[i + 1];
            // The percent sign is optional: "30%" and "30" both give 30.
            if (!d.empty() && d.back() == '%') d.pop_back();
            if (!parse_number(d, &v) || v < 0 || v > 100) return fail(reply, "apply: duty is 0 to 100");
            s.duty = v;
            i += 2;
            continue;
        }
        if (word == "on" && i + 1 < w.size() && terminals_word(w[i + 1], &s.terminals)) {
            i += 2;
            continue;
        }
        return fail(reply, "apply: cannot read \"" + w[i] + "\"");
    }
    // The signal is applied only after the whole line has been read, so a mistyped option leaves
    // the previous input in place.
    sim_apply(s);
    return ok(reply, "input: " + describe_signal(s));
}

std::string errors_text() {
    // The errors are not part of the public state; show them through a
    // reading of the model tables.
    std::string out = "ranges: ";
    for (int r = 0; r < SIM_R_COUNT; ++r) {
        out += sim_model_range_name(static_cast<SimRange>(r));
        out += r + 1 < SIM_R_COUNT ? ", " : "";
    }
    return out;
}

// Runs one command; the list must hold at least one word. Most tests include the argument count
// and range, so "switch 16" matches nothing and falls to the unknown-command reply at the end.
// Commands that check their arguments inside the block answer with their own usage text instead.
int execute_words(const std::vector<std::string>& w, std::string* reply) {
    const std::string cmd = lower(w[0]);
    int n;
    bool flag;
    if (cmd == "help" || cmd == "?") return ok(reply, kHelp);
    if (cmd == "status") return ok(reply, status_text());
    if (cmd == "read") return ok(reply, "[" + sim_display() + "]");
    if (cmd == "switch" && w.size() == 2 && parse_int(w[1], &n) && n >= 0 && n <= 15) {
        sim_set_switch(n);
        return ok(reply, "switch " + std::to_string(n));
    }
    if (cmd == "model" && w.size() == 2 && parse_int(w[1], &n) && n >= 0 && n <= 15) {
        sim_set_model(n);
        return ok(reply, "model " + std::to_string(n));
    }
    if (cmd == "benchtop" && w.size() == 2 && on_off(w[1], &flag)) {
        sim_set_benchtop(flag);
        return ok(reply, flag ? "bench-top" : "hand-held");
    }
    if (cmd == "version" && w.size() == 2) {
        std::string v = lower(w[1]);
        // The stored number is 1 for the short status and 0 for the long one, the same sense in
        // which status_text reads it.
        if (v == "short" || v == "1") sim_set_version(1);
        else if (v == "long" || v == "0") sim_set_version(0);
        else return fail(reply, "version short|long");
        return ok(reply, std::string("version ") + (v == "short" || v == "1" ? "short" : "long"));
    }
    if (cmd == "fuse" && w.size() == 3 && parse_int(w[1], &n) && (n == 1 || n == 2)) {
        std::string st = lower(w[2]);
        if (st != "blown" && st != "ok") return fail(reply, "fuse 1|2 blown|ok");
        sim_set_fuse(n, st == "blown");
        return ok(reply, "fuse " + std::to_string(n) + " " + st);
    }
    if (cmd == "battery" && w.size() == 2) {
        std::string st = lower(w[1]);
        // The words set the battery flag, while a number sets the separate value that status
        // prints with four digits, hence the upper limit of 9999.
        if (st == "low" || st == "ok") {
            sim_set_battery_low(st == "low");
            return ok(reply, "battery " + st);
        }
        if (parse_int(w[1], &n) && n >= 0 && n <= 9999) {
            sim_set_battery(n);
            return ok(reply, "battery value " + std::to_string(n));
        }
        return fail(reply, "battery low|ok|0..9999");
    }
    if (cmd == "keyboard" && w.size() == 2 && parse_int(w[1], &n) && n >= 0 && n <= 15) {
        sim_set_keyboard(n);
        return ok(reply, "keyboard " + std::to_string(n));
    }
    if (cmd == "apply") return apply_command(w, reply);
    if ((cmd == "short" || cmd == "open") && w.size() == 1) {
        sim_apply(cmd == "short" ? SIM_SHORT : SIM_OPEN, 0.0);
        return ok(reply, "input: " + describe_signal(sim_signal()));
    }
    if (cmd == "fault" && (w.size() == 2 || w.size() == 3)) {
        // -1 is passed on when no count was typed. A typed count has to be at least 1, so the two
        // cases cannot be confused.
        int count = -1;
        if (w.size() == 3 && (!parse_int(w[2], &count) || count < 1)) return fail(reply, "fault: count is 1 or more");
        for (const FaultName& f : kFaults) {
            if (lower(w[1]) == f.name) {
                sim_set_fault(f.fault, count);
                return ok(reply, std::string("fault ") + f.name +
                                     (count > 0 ? " for " + std::to_string(count) : std::string()));
            }
        }
        return fail(reply, "fault none|noanswer|noack|nocr|garbage|short|othermodel [COUNT]");
    }
    // Sets only the model code; the fault itself is switched on with "fault othermodel".
    if (cmd == "othermodel" && w.size() == 2 && parse_int(w[1], &n) && n >= 0 && n <= 15) {
        sim_set_fault_model(n);
        return ok(reply, "other model " + std::to_string(n));
    }
    if (cmd == "cable" && w.size() == 2) {
        std::string st = lower(w[1]);
        if (st != "pulled" && st != "plugged") return fail(reply, "cable pulled|plugged");
        sim_set_cable(st == "plugged");
        return ok(reply, "cable " + st);
    }
    if (cmd == "eeprom" && (w.size() == 2 || w.size() == 3) && parse_int(w[1], &n) && n >= 0 && n <= 63) {
        // With a third word the write comes first, and a refused word ends the command. The reply
        // is then read back from the EEPROM, so it shows the stored word and not the typed text.
        if (w.size() == 3 && !sim_set_eeprom_text(n, w[2])) return fail(reply, "eeprom: the word is 4 hex digits");
        return ok(reply, "word " + std::to_string(n) + " = " + sim_eeprom_text(n));
    }
    if (cmd == "error" && w.size() == 4) {
        double g, o;
        // The gain has to be above zero; the offset may have either sign.
        if (!parse_number(w[2], &g) || !parse_number(w[3], &o) || g <= 0) return fail(reply, "error RANGE GAIN OFFSET");
        for (int r = 0; r < SIM_R_COUNT; ++r) {
            // Both sides are put in lower case, so a range name can be typed in any case. The name
            // must be complete, and an unknown one is answered with the list of names.
            if (lower(w[1]) == lower(sim_model_range_name(static_cast<SimRange>(r)))) {
                sim_set_range_error(static_cast<SimRange>(r), g, o);
                return ok(reply, "error " + w[1] + " set");
            }
        }
        return fail(reply, "error: unknown range; " + errors_text());
    }
    if (cmd == "errors") return ok(reply, errors_text());
    if (cmd == "rmszero" && w.size() == 3) {
        double c;
        if (!parse_int(w[1], &n) || n < 0 || !parse_number(w[2], &c) || c <= 0) return fail(reply, "rmszero CODE COUNTS");
        sim_set_rms_zero(n, c);
        return ok(reply, "RMS zero at code " + std::to_string(n));
    }
    if (cmd == "pacing" && w.size() == 2 && on_off(w[1], &flag)) {
        sim_set_pacing(flag);
        return ok(reply, std::string("pacing ") + (flag ? "on" : "off"));
    }
    if (cmd == "delay" && w.size() == 2) {
        double d;
        // The limit of 60 keeps a mistyped delay from holding up the answers for longer than a
        // minute.
        if (!parse_number(w[1], &d) || d < 0 || d > 60) return fail(reply, "delay SECONDS (0 to 60)");
        sim_set_answer_delay(d);
        return ok(reply, "answer delay " + w[1] + " s");
    }
    if (cmd == "log" && w.size() == 2 && lower(w[1]) == "clear") {
        sim_clear_log();
        return ok(reply, "log cleared");
    }
    if (cmd == "log" && w.size() == 1) {
        std::string out;
        char stamp[32];
        for (const SimLogEntry& e : sim_log()) {
            std::snprintf(stamp, sizeof stamp, "%10.3f %c ", e.time, e.direction);
            out += stamp + printable(e.bytes) + "\n";
        }
        // Drops the newline after the last entry; serve_client puts one back when it sends the
        // reply.
        if (!out.empty()) out.pop_back();
        return ok(reply, out.empty() ? "log empty" : out);
    }
    if (cmd == "reset" && w.size() == 1) {
        sim_reset();
        return ok(reply, "factory state");
    }
    return fail(reply, "unknown command \"" + w[0] + "\" (try help)");
}

// ---------------------------------------------------------------- TCP server

std::thread g_server;
// Atomic because the starting or stopping thread writes it while the server thread polls it in
// both of its loops.
std::atomic<bool> g_server_stop{false};
// Not atomic: it is set before the server thread starts and cleared after that thread has been
// joined, so the two never touch it at the same moment.
int g_listen = -1;
std::mutex g_server_lock;  // guards starting and stopping the server

// The caller must hold g_server_lock. The handle is closed only after the join, because the server
// thread goes on using it until it sees the flag. Without a running server nothing happens.
void stop_server() {
    if (!g_server.joinable()) return;
    g_server_stop = true;
    g_server.join();
    rt_loopback_close(g_listen);
    g_listen = -1;
}

// Destroying a std::thread that is still joinable ends the program through std::terminate, so the
// server is joined here at exit. The object has to stay below g_server and g_server_lock: statics
// of one source file are destroyed in reverse order, and its destructor uses both.
struct StopAtExit {
    ~StopAtExit() {
        std::lock_guard<std::mutex> guard(g_server_lock);
        stop_server();
    }
} g_stop_at_exit;

// Talks to one client until it leaves, a write fails or the server stops. The handle stays the
// property of serve_control, which closes it on return.
void serve_client(int client) {
    const char greeting[] = "QX-TORV2 simulated meter. Type help.\n";
    rt_loopback_write(client, greeting, sizeof greeting - 1);
    std::string pending;
    char buffer[256];
    while (!g_server_stop) {
        // The wait is limited so that the stop flag is looked at regularly even when the client
        // sends nothing. A result of 0 adds nothing to the pending text, and a negative one ends
        // the session.
        int n = rt_loopback_read(client, buffer, sizeof buffer, 50);
        if (n < 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        if (pending.size() > 4096) pending.clear();  // nobody types that much
        size_t at;
        // One read can bring several commands or part of one. Each complete line is executed in
        // order, and the unfinished rest waits for the next read.
        while ((at = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, at);
            pending.erase(0, at + 1);
            std::string reply;
            sim_control_execute(line, &reply);
            // Each reply ends in a newline, so an empty command is still answered, with a blank
            // line.
            if (reply.empty() || reply.back() != '\n') reply += '\n';
            if (rt_loopback_write(client, reply.data(), static_cast<int>(reply.size())) < 0) return;
        }
    }
}

// Clients are served one after another: a second connection is accepted only when the first has
// ended. Leaving a client returns to waiting, so the server goes on until it is stopped.
void serve_control() {
    while (!g_server_stop) {
        int client = rt_loopback_accept(g_listen, 100);
        if (client < 0) {
            // Pause after a failed accept, so that a lasting error does not keep the thread
            // spinning at full load.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        if (client == 0) continue;
        serve_client(client);
        rt_loopback_close(client);
    }
}

}  // namespace

int sim_control_execute(const std::string& line, std::string* reply) {
    // Signs are replaced in the whole line before it is split, so each command sees plain units.
    std::string text = plain_units(line);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    std::vector<std::string> words = split(text);
    // A blank line counts as success with an empty reply, which also guarantees execute_words its
    // first word.
    if (words.empty()) return ok(reply, "");
    return execute_words(words, reply);
}

int sim_control_listen(int port, int* actualPort) {
    std::lock_guard<std::mutex> guard(g_server_lock);
    // A server already running is stopped first, so there is never more than one, and its old port
    // is released before the new one is opened. If the new port then fails, no server is left
    // running.
    stop_server();
    int used = 0;
    int handle = rt_loopback_listen(port, &used);
    // Reports the port really opened, or 0 on failure, before the error return, so the caller has
    // a defined value in both cases.
    if (actualPort) *actualPort = handle > 0 ? used : 0;
    if (handle < 0) return -1;
    g_listen = handle;
    // The handle and the cleared flag have to be in place before the thread starts: a flag left
    // true by an earlier stop would make serve_control return at once.
    g_server_stop = false;
    g_server = std::thread(serve_control);
    return 0;
}

// Waits until the server thread has ended, so it must not be called from a command that thread is
// executing. Calling it with no server running has no effect.
void sim_control_stop() {
    std::lock_guard<std::mutex> guard(g_server_lock);
    stop_server();
}
