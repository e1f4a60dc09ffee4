// Placeholder while the rotary-switch check is being written; removed with it.
#include "calib/calib.h"

int test_position_commut() { return -1; }
