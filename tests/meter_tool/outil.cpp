// The tool's code, built into the test program without its main.
#define QXTORV2_METER_SANS_MAIN
#include "tools/tool_meter.cpp"
