// A multifunction calibrator driven over one of the links of transport.h,
// in the command language of profile.h. This is the manual of the
// instruments library; the other headers are its parts:
//
//   uri.h        where the calibrator is ("tcp:192.168.0.20:5025", ...)
//   transport.h  serial, network and GPIB-adapter links, with time-outs
//   profile.h    dialects: set-points into commands, the instrument's limits
//   answers.h    the calibrator's answers, read from their bytes
//   settings.h   the calibrator settings file
//
// The library knows nothing of the procedures that use it. It keeps no
// state outside the objects it hands out.
//
// A set-point is put out as:
//   STBY                the output off while it changes
//   OUT ... [DUTY ...]  the standard (profile.h)
//   ERR?                must be 0: otherwise the calibrator's text is the error
//   OPER                output on (not for "nothing connected": it stays off)
//   *OPC?               1 once the output has settled
//   OPER?, OUT?         what the calibrator says it puts out, checked against the set-point
// Any failure (an error of the calibrator, silence, a link gone) leaves the
// point not applied, with a text that says what and, when the calibrator
// gave one, its own words. The caller decides; the library never guesses.
// After a query went unanswered, an answer may still be on its way: the
// next call first asks *IDN? and reads until the identification comes, so
// that no late answer is taken for the answer of another query.
#pragma once

#include "instruments/answers.h"
#include "instruments/profile.h"
#include "instruments/transport.h"

#include <memory>
#include <string>

namespace instruments {

struct Timeouts {
    double answer = 2.0;   // seconds for an answer to a query
    double settle = 30.0;  // seconds for *OPC? after a change of the output
};

// What the calibrator said it puts out, after the last apply or standby.
struct OutputState {
    bool known = false;      // false until a command sequence went through
    bool operating = false;  // OPER? 1
    SetPoint point;          // the set-point last applied
    OutputReadback readback; // OUT? as the calibrator answered it (operating only)
};

class Calibrator {
public:
    Calibrator(std::unique_ptr<Transport> link, const Profile& profile, Timeouts timeouts = {});

    // *IDN?, then *CLS so that the error queue starts empty.
    bool identify(Identity* identity, std::string* error);
    // The sequence above. false: the output is not to be trusted (the caller
    // puts it in standby or tells the technician).
    bool apply(const SetPoint& point, std::string* error);
    // STBY, then OPER? must say 0. After a failure the STBY is sent before
    // the calibrator is brought back in step.
    bool standby(std::string* error);
    // The link let go (the next call opens it again).
    void disconnect();

    const OutputState& output() const { return output_; }
    const Profile& profile() const { return *profile_; }
    const Timeouts& timeouts() const { return timeouts_; }
    std::string describe_link() const { return link_->describe(); }
    // "1.9000 V, 400 Hz, operating" / "standby", from the calibrator's answers.
    std::string describe_output() const;

private:
    bool command(const std::string& line, std::string* error);
    bool ask(const std::string& line, std::string* answer, double timeout, std::string* error);
    // ERR? : true when the queue was empty; the calibrator's text otherwise.
    bool no_error(const std::string& after, std::string* error);
    // Back in step after a failure (see above).
    bool resync(std::string* error);

    std::unique_ptr<Transport> link_;
    const Profile* profile_;
    Timeouts timeouts_;
    OutputState output_;
    bool in_step_ = true;
};

// A calibrator on the link an address names, in its profile (the default
// one when it names none). Null and *error for "none" or an unknown profile.
std::unique_ptr<Calibrator> make_calibrator(const CalibratorAddress& address, double settle_timeout,
                                            std::string* error);

}  // namespace instruments
