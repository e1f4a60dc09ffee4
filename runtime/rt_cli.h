// The command lines of the programs, read by QCommandLineParser under one
// set of rules:
//   -h, --help     the help on standard output, exit status 0;
//   -v, --version  "PROGRAM VERSION" on standard output, exit status 0;
//   a usage error  "PROGRAM: what is wrong (see --help)" on standard error,
//                  naming the option, exit status 2.
// A program declares its options and positional arguments on its parser,
// then calls rt_cli_parse; numbers go through rt_cli_integer and rt_cli_real,
// and errors it finds itself through rt_cli_usage_error, so that all speak
// alike.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

// The version of the program, from the build (CMake's project version).
const char* rt_cli_version();

// Where the help, the version and the usage errors go: the process's own
// streams, or those of a program run inside another (its tests).
struct RtCliFlux {
    std::FILE* sortie = stdout;
    std::FILE* erreurs = stderr;
};

// Adds -h/--help and -v/--version to the parser and parses args (argv as
// given, the program's name first). nullopt: the program goes on; else the
// exit status to return at once (0 after the help or the version, 2 after a
// usage error, already reported). The streams serve the usage errors
// reported after it too, until the next call.
std::optional<int> rt_cli_parse(QCommandLineParser& parser, const QStringList& args, RtCliFlux flux = {});

// For a program with a window whose arguments are read before its
// QApplication exists (to choose the platform from them): Qt's own options
// (-platform NAME, -style NAME, -reverse...) are accepted and left to Qt,
// and a single dash introduces a long option as Qt's do. Call before
// rt_cli_parse.
void rt_cli_accept_qt_options(QCommandLineParser& parser);

// Reports a usage error of the program named by args.first() given to
// rt_cli_parse and returns 2.
int rt_cli_usage_error(const QString& text);

// The integer value of an option that was set, within [min, max]. nullopt
// after a usage error naming the option and the range (already reported).
std::optional<long long> rt_cli_integer(const QCommandLineParser& parser, const QString& option, long long min,
                                        long long max);

// The same for a decimal number (a point before the decimals, whatever the
// locale).
std::optional<double> rt_cli_real(const QCommandLineParser& parser, const QString& option, double min, double max);

// An option with a default: *value takes the option's number when it was
// given, and stays as it is otherwise (the range within an int for the
// first). false after a usage error (reported).
bool rt_cli_read_integer(const QCommandLineParser& parser, const QString& option, long long min, long long max,
                         int* value);
bool rt_cli_read_real(const QCommandLineParser& parser, const QString& option, double min, double max, double* value);
