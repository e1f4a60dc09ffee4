// Formatting, files, paths, text encoding, printing and launching programs.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// ---------------------------------------------------------------- Fmt
// Formats into target following a "%s<source" format: the source part is
// copied with each %s (const char*), %d / %i (int) and %f (double) replaced
// by the next argument. %f writes the value with up to 6 decimals and no
// trailing zeros ("100", "1.9", "0.000125"); %f[pN] writes exactly N
// decimals. Returns the length written. Never writes more than size bytes.
int Fmt(char* target, size_t size, const char* format, ...);
template <size_t N, typename... A> int Fmt(char (&target)[N], const char* format, A... args) {
    return Fmt(static_cast<char*>(target), N, format, args...);
}
std::string FmtStr(const char* format, ...);
std::string vFmtStr(const char* format, va_list args);
// The %f default of Fmt on its own.
std::string rt_format_real(double value);

// Bounded copy: at most size-1 bytes, always terminated.
void CopyString(char* target, size_t size, const char* source);
template <size_t N> void CopyString(char (&target)[N], const char* source) {
    CopyString(target, N, source);
}

// ---------------------------------------------------------------- text encoding
#include <QString>
QString rt_from_cp1252(const char* text);
QString rt_from_cp1252(const std::string& text);
std::string rt_to_cp1252(const QString& text);
// Menu/button label: "__X" marks the mnemonic; shown as Qt's "&X".
QString rt_mnemonic_label(const char* text);

// ---------------------------------------------------------------- files and paths
// Paths are the operating system's, not a code page's: every path crossing
// this interface is in the file system's encoding (the bytes of the names on
// Linux, UTF-8 on Windows), from the file dialog to the open call. Only texts
// shown and stored are Windows-1252. These two convert a path for Qt and back.
QString rt_chemin_vers_qt(const std::string& path);
std::string rt_chemin_de_qt(const QString& path);

// The program's directory (where the executable lies), without a trailing separator.
std::string GetProjectDir();
void rt_set_project_dir(const std::string& dir);  // tests
// Where the program's files are. A program in a folder of its own (a build
// tree, a folder it was copied into) has everything in its directory. An
// installed one (/usr/bin/qxtorv2c, as the Debian package lays it out) is
// told by its data folder beside it, ../share/qxtorv2c; its laboratory's
// configuration is then in ../../etc/qxtorv2c (/etc/qxtorv2c), and it writes
// only into the user's data folder.
bool rt_programme_installe();
// Its own files, read and never written: the panels, the toolbar pictures,
// the translations. The program's directory, or share/qxtorv2c installed.
std::string rt_dossier_donnees();
// The laboratory's configuration (laboratory.ini, accuracy/, qx_torv2.ports,
// qx_torv2.calibrator, records.ini, defaults of qx_torv2.ini): the program's
// directory, or /etc/qxtorv2c installed.
std::string rt_dossier_laboratoire();
// Where the program writes what it keeps beside itself (its settings, the
// files of a run when no other folder was chosen, the print temporary
// files): the program's directory when files can be made there, as in a
// folder the program was copied into; else, and always for an installed
// program whoever runs it, the user's data folder (XDG_DATA_HOME/qxtorv2c,
// by default ~/.local/share/qxtorv2c; created when needed). Everything that
// writes beside the program asks here.
std::string rt_dossier_ecriture();
// A file the program reads from beside itself (settings, serial ports, the
// laboratory's files): the one in rt_dossier_ecriture() when it is there,
// else the laboratory's (rt_dossier_laboratoire()).
std::string rt_fichier_programme(const std::string& fileName);
std::string MakePathname(const std::string& directory, const std::string& fileName);
// File's modification date; returns 0 or a negative error.
int GetFileDate(const char* path, int* month, int* day, int* year);
int GetFileSize(const char* path, long* size);
bool rt_file_exists(const std::string& path);
// Opens a file like fopen.
std::FILE* rt_fopen(const std::string& path, const char* mode);
// RAII owner for rt_fopen results.
struct RtFileCloser { void operator()(std::FILE* f) const { if (f) std::fclose(f); } };
int rt_delete_file(const std::string& path);
// Reads one line of at most maxChars characters (the rest of a longer line
// is dropped), without its line end (LF or CR LF). Returns the number of
// characters kept, -1 at end of file.
int rt_read_line(std::FILE* file, char* buffer, size_t size, size_t maxChars);
// Splits a path into directory and file name.
void rt_split_path(const std::string& path, std::string* directory, std::string* fileName);

// ---------------------------------------------------------------- printing
// Prints a text file on the default printer, fixed-pitch font; form feeds
// start a new page. Returns 0 or a negative error.
int PrintTextFile(const char* path, const char* outputFile /*"" = printer*/);
// The title of the documents printed from now on (Windows-1252; "" for the
// file's name): a PDF's title, a print job's name.
void rt_print_title(const std::string& title);
// Result of PrintTextFile when the machine has no printer to print on.
enum { RT_PAS_D_IMPRIMANTE = -3 };
// Text-print attributes (identifiers 1300 to 1310) for the next prints.
// Returns 0, or -1 for an identifier outside them.
int SetPrintAttributeEx(int attribute, int value);
int rt_print_attribute(int attribute);  // the value set, 0 when none
// Tests replace the printer: the hook receives the file's text. Output to a
// PDF file is not the printer and is always written.
using PrintHook = std::function<int(const std::string& path, const std::string& text)>;
PrintHook rt_set_print_hook(PrintHook hook);

// ---------------------------------------------------------------- programs and web
// Starts a program with its arguments (never through a shell). handle > 0.
enum { LE_SHOWNORMAL = 1, LE_HIDE = 0 };
int LaunchExecutableEx(const std::vector<std::string>& argv, int windowState, int* handle);
int TerminateExecutable(int handle);
int INET_LaunchDefaultWebBrowser(const char* url);
// Tests replace launching: receives the argument vector / URL, returns the result.
using LaunchHook = std::function<int(const std::vector<std::string>& argv)>;
LaunchHook rt_set_launch_hook(LaunchHook hook);
