#include "instruments/calibrator.h"

#include <cmath>

namespace instruments {

namespace {

const char* unit_of(Quantity q) {
    switch (q) {
    case Quantity::Voltage: return "V";
    case Quantity::Current: return "A";
    case Quantity::Resistance: return "OHM";
    case Quantity::Capacitance: return "F";
    case Quantity::Temperature: return "CEL";
    default: return "";
    }
}

bool close_to(double a, double b) { return std::fabs(a - b) <= 1e-5 * std::fabs(b) + 1e-15; }

}  // namespace

Calibrator::Calibrator(std::unique_ptr<Transport> link, const Profile& profile, Timeouts timeouts)
    : link_(std::move(link)), profile_(&profile), timeouts_(timeouts) {}

bool Calibrator::command(const std::string& line, std::string* error) {
    if (link_->send(line, error)) return true;
    in_step_ = false;
    return false;
}

bool Calibrator::ask(const std::string& line, std::string* answer, double timeout, std::string* error) {
    if (link_->query(line, answer, timeout, error)) return true;
    in_step_ = false;
    return false;
}

bool Calibrator::resync(std::string* error) {
    if (in_step_) return true;
    std::string a;
    if (!link_->query("*IDN?", &a, timeouts_.answer, error)) return false;
    // Late answers come first; the identification ends them.
    for (int k = 0; k < 16 && !parse_idn(a); ++k)
        if (!link_->read_pending(&a, timeouts_.answer, error)) return false;
    if (!parse_idn(a)) {
        if (error) *error = "the calibrator does not answer *IDN? any more";
        return false;
    }
    in_step_ = true;
    return true;
}

bool Calibrator::no_error(const std::string& after, std::string* error) {
    std::string a;
    if (!ask("ERR?", &a, timeouts_.answer, error)) return false;
    const std::optional<ErrorEntry> e = parse_err(a);
    if (!e) {
        if (error) *error = "the calibrator answered ERR? with \"" + a + "\"";
        return false;
    }
    if (e->code == 0) return true;
    if (error) *error = e->text + " (error " + std::to_string(e->code) + " after " + after + ")";
    // The queue is emptied so that a retry starts clean.
    std::string ignored;
    command("*CLS", &ignored);
    return false;
}

bool Calibrator::identify(Identity* identity, std::string* error) {
    if (!resync(error)) return false;
    std::string a;
    if (!ask("*IDN?", &a, timeouts_.answer, error)) return false;
    const std::optional<Identity> id = parse_idn(a);
    if (!id) {
        if (error) *error = "the calibrator answered *IDN? with \"" + a + "\"";
        return false;
    }
    if (!command("*CLS", error)) return false;
    if (identity) *identity = *id;
    return true;
}

bool Calibrator::standby(std::string* error) {
    output_.known = false;
    // Out of step, STBY goes first: the calibrator takes it as soon as it
    // reads on, even if it cannot answer in time.
    if (!in_step_) {
        std::string ignored;
        link_->send("STBY", &ignored);
    }
    if (!resync(error)) return false;
    if (!command("STBY", error)) return false;
    std::string a;
    if (!ask("OPER?", &a, timeouts_.answer, error)) return false;
    const std::optional<bool> on = parse_oper(a);
    if (!on || *on) {
        if (error) *error = on ? "the output is still on after STBY" : "the calibrator answered OPER? with \"" + a + "\"";
        return false;
    }
    output_ = OutputState{true, false, SetPoint{}, {}};
    return true;
}

bool Calibrator::apply(const SetPoint& point, std::string* error) {
    const ComposeResult c = compose(*profile_, point);
    if (!c.commands) {
        if (error) *error = c.error;
        return false;
    }
    output_.known = false;
    if (!resync(error)) return false;
    if (!command("STBY", error)) return false;
    std::string last = "STBY";
    for (const std::string& line : c.commands->lines) {
        if (!command(line, error)) return false;
        last = line;
    }
    if (!no_error(last, error)) return false;
    if (c.commands->operate && !command("OPER", error)) return false;
    std::string a;
    if (!ask("*OPC?", &a, timeouts_.settle, error)) return false;
    if (!parse_opc(a)) {
        if (error) *error = "the calibrator answered *OPC? with \"" + a + "\"";
        return false;
    }
    if (!ask("OPER?", &a, timeouts_.answer, error)) return false;
    const std::optional<bool> on = parse_oper(a);
    if (!on) {
        if (error) *error = "the calibrator answered OPER? with \"" + a + "\"";
        return false;
    }
    if (*on != c.commands->operate) {
        // Its own reason first, when it has one.
        if (no_error("OPER", error) && error)
            *error = *on ? "the output is on where it should be off" : "the output did not switch on";
        return false;
    }
    OutputState s{true, *on, point, {}};
    if (*on) {
        if (!ask("OUT?", &a, timeouts_.answer, error)) return false;
        const std::optional<OutputReadback> r = parse_out(a);
        if (!r) {
            if (error) *error = "the calibrator answered OUT? with \"" + a + "\"";
            return false;
        }
        const bool zero = point.quantity == Quantity::Short;
        const bool same = zero ? r->value == 0.0
                               : r->unit == unit_of(point.quantity) && close_to(r->value, point.value) &&
                                     close_to(r->frequency, point.frequency);
        if (!same) {
            if (error) *error = "the calibrator puts out \"" + a + "\" instead of " + describe(point);
            return false;
        }
        s.readback = *r;
    }
    output_ = s;
    return true;
}

void Calibrator::disconnect() {
    link_->close();
    output_.known = false;
}

std::string Calibrator::describe_output() const {
    if (!output_.known) return "unknown";
    if (!output_.operating) {
        if (output_.point.quantity == Quantity::Open) return "nothing connected, standby";
        return "standby";
    }
    if (output_.point.quantity == Quantity::Short) return "short circuit, operating";
    SetPoint shown = output_.point;
    shown.value = output_.readback.value;
    shown.frequency = output_.readback.frequency;
    return describe(shown) + ", operating";
}

std::unique_ptr<Calibrator> make_calibrator(const CalibratorAddress& address, double settle_timeout,
                                            std::string* error) {
    const Profile* p = find_profile(address.profile);
    if (!p) {
        if (error) *error = "no calibrator profile named \"" + address.profile + "\"";
        return nullptr;
    }
    std::unique_ptr<Transport> link = make_transport(address);
    if (!link) {
        if (error) *error = "no calibrator";
        return nullptr;
    }
    return std::make_unique<Calibrator>(std::move(link), *p, Timeouts{address.timeout, settle_timeout});
}

}  // namespace instruments
