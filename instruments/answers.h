// What a calibrator says back, read from its bytes. Each parser is a plain
// function of the answer line (the line ending may still be on it); it gives
// nothing (std::nullopt) for an answer it cannot trust, never a guess.
//
//   *IDN?  MAKER,MODEL,SERIAL,VERSION
//   ERR?   code,"text"            0,"No error" when the queue is empty
//   OUT?   value,unit,frequency   1.9000E+00,V,4.0000E+02
//   OPER?  1 (operating) or 0 (standby)
//   *OPC?  1 once the output has settled
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace instruments {

struct Identity {
    std::string maker, model, serial, version;
};

struct ErrorEntry {
    int code = 0;       // 0: no error
    std::string text;   // the calibrator's own words, quotes taken off
};

struct OutputReadback {
    double value = 0.0;      // in the unit below
    std::string unit;        // V, A, OHM, F, CEL (upper case)
    double frequency = 0.0;  // Hz, 0 for DC
};

// Four comma-separated fields, blanks around them taken off; maker and
// model must not be empty.
std::optional<Identity> parse_idn(std::string_view answer);
// A decimal code, a comma, a text in double quotes (a doubled quote inside
// stands for one).
std::optional<ErrorEntry> parse_err(std::string_view answer);
// Three fields: a finite number, a unit of the list above, a finite
// frequency not below 0.
std::optional<OutputReadback> parse_out(std::string_view answer);
// "1" or "0" (operating or standby).
std::optional<bool> parse_oper(std::string_view answer);
// "1": settled. Anything else is not an answer to *OPC?.
bool parse_opc(std::string_view answer);

// The answer without its line ending and the blanks around it.
std::string_view trim(std::string_view s);

}  // namespace instruments
