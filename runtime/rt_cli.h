// The command lines of the programs, read by QCommandLineParser under one
// set of rules:
//   -h, --help     the help on standard output, exit status 0;
//   -v, --version  "PROGRAM VERSION" on standard output, exit status 0;
//   a usage error  "PROGRAM: what is wrong (see --help)" on standard error,
//                  naming the option, exit status 2.
// A program declares its options and positional arguments on its parser,
// then calls rt_cli_parse; numbers go through rt_cli_integer, and errors it
// finds itself through rt_cli_usage_error, so that all speak alike.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

// The version of the program, from the build (CMake's project version).
const char* rt_cli_version();

// Adds -h/--help and -v/--version to the parser and parses args (argv as
// given, the program's name first). nullopt: the program goes on; else the
// exit status to return at once (0 after the help or the version, 2 after a
// usage error, already reported).
std::optional<int> rt_cli_parse(QCommandLineParser& parser, const QStringList& args);

// Reports a usage error of the program named by args.first() given to
// rt_cli_parse and returns 2.
int rt_cli_usage_error(const QString& text);

// The integer value of an option that was set, within [min, max]. nullopt
// after a usage error naming the option and the range (already reported).
std::optional<long long> rt_cli_integer(const QCommandLineParser& parser, const QString& option, long long min,
                                        long long max);
