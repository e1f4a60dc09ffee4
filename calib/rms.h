// RMS converter zero: finds the trim code of EEPROM word 35 that cancels the
// converter's zero offset, and stores the residue left at that code in word
// 34 and in `residu_rms` (subtracted by the AC slope adjustment). Adjustment
// function of row 8; runs in one piece under the wait panel.
#pragma once

extern float residu_rms;               // residue at the chosen code / 10

// Tries codes on the shorted inputs, fits the V-shaped response with two
// pairs of lines and writes the code at their intersection. 0 on success;
// the driver's code after a failed exchange (the procedure has been ended);
// the switch check's result when it failed. When the switch had to be
// turned half-way, the readings taken so far are dropped and the adjustment
// starts again from its first code; the result is that of the run that went
// through.
//
// A response the lines cannot place (flat, or a minimum so close to either
// end of the codes that the second pair of readings would fall outside
// them) writes the best code actually tried, and its reading as residue, and
// marks the point impossible to adjust. A residue too large for word 34
// leaves it at "0000" (and `residu_rms` at 0) and marks the point too.
int calib_rms();

// One reading with the converter trimmed to code: writes word 35, checks the
// switch, selects AC volts on the 1000 V range, lets the converter settle for
// 5 s and reads. 0 and the displayed number in *lecture (NaN when the meter
// showed none); 1 when the switch had to be turned (the readings of the run
// are then worth nothing); else the switch check's or the driver's code.
int programmation_input_rms(int code, float* lecture);

// Word 34 for a residue y (in the units the meter shows) on a model code:
// y x 100 rounded, negated for codes 0 and 8, as a signed word. 0, or -1 and
// "" when the word cannot carry it.
int rms_mot_residu(double y, int modele, char* mot);
