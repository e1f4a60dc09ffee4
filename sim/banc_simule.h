// The simulated bench of --simulate: a calibrator that applies to the
// simulated meter the standard each point asks for, and turns the meter's
// rotary switch where the point needs it. The operator can still override
// the signal through the simulator's control channel.
#pragma once

#include "calib/calibrateur.h"

extern const calibrateur calibrateur_simule;
