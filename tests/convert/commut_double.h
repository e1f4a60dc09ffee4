// Stand-in for the procedure panel's rotary-switch check, so that the RMS
// adjustment can be driven without the panel: it answers from a script and
// notes what the wait panel showed at each reading.
#pragma once

#include <deque>
#include <string>
#include <vector>

struct CommutDouble {
    std::deque<int> reponses;           // results in order; 0 once used up
    std::vector<int> progression;       // wait panel's progress at each call
    std::vector<std::string> messages;  // wait panel's text at each call
    int appels = 0;
    void remettre() { *this = CommutDouble{}; }
};
extern CommutDouble commut_double;
