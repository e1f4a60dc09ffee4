// Serial port services, blocking, on the user-interface thread.
// Ports are numbered 1..4 (COM1..COM4); each maps to a device (see
// rt_com_device). Read time-outs follow the run-time clock (rt_time.h).
#pragma once

#include "inifile/inifile.h"

#include <string>
#include <string_view>
#include <vector>

// Error codes returned by the serial calls (negative).
enum {
    kRS_NoErr = 0,
    kRS_UnknownSysError = -1,
    kRS_InvalidPortNum = -2,
    kRS_PortNotOpen = -3,
    kRS_CannotOpenPort = -4,
    kRS_TimeOutErr = -99,
};

enum { NO_PARITY = 0, ODD_PARITY = 1, EVEN_PARITY = 2 };

// Opens the port. Returns 0 or a negative error (-4 when the device cannot
// be opened). Opening a port already open closes it first.
int OpenComConfig(int port, const char* deviceName, long baudRate, int parity,
                  int dataBits, int stopBits, int inputQueueSize, int outputQueueSize);
int CloseCom(int port);
// Returns the number of bytes handed to the system (fewer than count when
// the device failed or took too long; the rest is dropped), or a negative
// error.
int ComWrt(int port, const char* buffer, int count);
// 1 when the byte was queued, or a negative error.
int ComWrtByte(int port, int byte);
// Reads up to count bytes, returning when count bytes came or the time-out
// passed. Returns the number of bytes read, or a negative error.
int ComRd(int port, char* buffer, int count);
// One byte, or a negative value on time-out or error.
int ComRdByte(int port);
// Drops what came in and was not read yet.
int FlushInQ(int port);
// Drops what was written but not yet handed to the system.
int FlushOutQ(int port);
int GetInQLen(int port);
int GetOutQLen(int port);
// Read time-out in seconds.
int SetComTime(int port, double seconds);
// Last error of the serial layer, 0 when none; reading it does not clear it.
int GetRs232Err();

// Waits until bytes are in the input queue or the given time has passed, on
// the run-time clock like a read time-out. Returns the bytes waiting (0 when
// none came), or a negative error.
int rt_com_wait_input(int port, double seconds);

// Device of a port: environment variable QXTORV2_COMn, else the line
// "COMn = device" of the file qx_torv2.ports in the program's directory, else
// /dev/ttyS(n-1) on Linux and COMn on Windows. A value that is a path is
// used as it is.
std::string rt_com_device(int port);
// The ports file, in the syntax of the program's small settings files
// (inifile/inifile.h; keys COM1 to COM4): the devices it names ("" none),
// and the problems of its lines.
struct RtPortsFile {
    std::string devices[5];
    std::vector<ini::Problem> problems;
};
RtPortsFile rt_com_parse_ports(std::string_view text);
// Where it is read (the user's copy first, where the program cannot write
// beside itself), and what it holds (nothing when there is none).
std::string rt_com_ports_path();
RtPortsFile rt_com_read_ports_file();
// Maps a port to a device for this run only (e.g. the simulated meter).
void rt_set_com_device(int port, const std::string& device);
