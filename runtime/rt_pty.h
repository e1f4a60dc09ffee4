// Pseudo-terminals and a loopback socket for the simulated meter.
// Only POSIX systems have them; on Windows every call fails.
#pragma once

#include <string>

// ---------------------------------------------------------------- pseudo-terminals

// Opens a pseudo-terminal in raw mode (no echo, no line editing, no CR/LF
// translation) and fills slavePath with the device the program opens.
// The slave side stays open here too, so the device keeps working while the
// program opens and closes it. Returns a handle > 0, or -1.
int rt_pty_open(std::string* slavePath);
// Opens a terminal device (e.g. the slave of a pseudo-terminal) in raw mode,
// as a client of it (tests). Returns a handle > 0, or -1.
int rt_pty_open_device(const std::string& path);
// Waits up to timeoutMs for bytes and reads what has come, at most size.
// Returns the count read, 0 when nothing came, -1 on error.
int rt_pty_read(int handle, char* buffer, int size, int timeoutMs);
// Reads until count bytes have come or timeoutMs has passed in all.
// Returns the count read (possibly short), -1 on error.
int rt_pty_read_all(int handle, char* buffer, int count, int timeoutMs);
// Writes every byte; returns count, or -1.
int rt_pty_write(int handle, const char* buffer, int count);
// Throws away the bytes received and not yet read.
void rt_pty_discard_input(int handle);
void rt_pty_close(int handle);

// ---------------------------------------------------------------- loopback socket

// Listens on 127.0.0.1:port (0 = a free port). Fills actualPort. Returns a
// handle > 0, or -1.
int rt_loopback_listen(int port, int* actualPort);
// Waits up to timeoutMs for a connection: its handle > 0, 0 when none came, -1 on error.
int rt_loopback_accept(int listenHandle, int timeoutMs);
// Connects to 127.0.0.1:port (tests). Returns a handle > 0, or -1.
int rt_loopback_connect(int port);
// Bytes read (> 0), 0 when nothing came within timeoutMs, -1 when the peer
// closed or on error.
int rt_loopback_read(int handle, char* buffer, int size, int timeoutMs);
int rt_loopback_write(int handle, const char* buffer, int count);
void rt_loopback_close(int handle);
