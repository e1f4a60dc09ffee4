// The reader of the program's own small settings files: records.ini,
// qx_torv2.ports, qx_torv2.calibrator and laboratory.ini. One syntax, one
// set of messages, for all four (qx_torv2.ini, the .cfg and .mes files keep
// their own formats and readers).
//
// A file is lines of text (UTF-8; LF or CR LF; a byte order mark at the
// start is skipped):
//
//   # a comment line (also ; ...), and blank lines, are skipped
//   location = postgresql://bench1@lab-server:5432/records
//   [decision]                a section: the keys below belong to it
//   rule = guarded
//
// Blanks around the key, the '=' and the value do not count; the value is
// the rest of the line after the first '=' (so it may hold '=' and '#':
// there are no comments at the end of a line). Keys and sections are made
// of letters, digits, '_' and '-' and are read without regard to case.
//
// What a file may hold is a table of keys, one row a key:
//
//   const ini::Key<Records> kKeys[] = {
//       // key        check, and where the value goes    what is done when it is refused
//       {"location", ini::text(&Records::location, lieu), "the runs wait in records-pending.txt"},
//       {"bench",    ini::text(&Records::bench),          "the computer's name is used"},
//   };
//   std::vector<ini::Problem> problems = ini::read(text, kKeys, records);
//
// A key is "name" (a file without sections) or "section.name"; "section.*"
// takes every key of a section and "*.*" every key of a section no other row
// names. Adding a key to a file is adding a row to its table (and a field to
// its settings, and a line to its writer).
//
// read() never refuses a file: every line that cannot be taken is a Problem
// with its line number and, in English, why and what is done instead, and
// the settings keep what they held for it (their defaults):
//   - a line that is not key = value, a key or section of other characters,
//     a line with a control character, a section header without its ]: the
//     line (for a header, its section) is ignored;
//   - a key the table does not know (a misspelt "locaton" would otherwise
//     be silently lost), a key given twice (the first holds);
//   - a value its check refuses: the row's "instead";
//   - a required key missing (line 0).
// The program says these at start-up, naming the file.
#pragma once

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ini {

// A line of the file that is a key and its value. The section and the name
// are in lower case; the value is without its surrounding blanks.
struct Entry {
    int line = 0;
    std::string section;  // "" before any section header
    std::string name;
    std::string value;
};

// A line that could not be taken (line 0: the file as a whole).
struct Problem {
    int line = 0;
    std::string message;  // English: why, then what is done instead
    bool operator==(const Problem&) const = default;
};
// "line 12: ..." or the message alone for line 0.
std::string describe(const Problem& problem);

// Checks an entry's value and puts it where it goes. Returns "" when taken,
// else why it is refused (naming the key), the settings left as they were.
template <class Settings>
using Take = std::function<std::string(const Entry& entry, Settings& into)>;

template <class Settings>
struct Key {
    std::string_view key;      // "name", "section.name", "section.*", "*.*"
    Take<Settings> take;
    std::string_view instead;  // what the program does when the value is refused or missing
    bool required = false;     // a file without it is a problem
};

// ---------------------------------------------------------------- checks
// Each gives a Take that checks the value and stores it in the member.

// Any text (a value is one line); check, when given, returns "" or why.
template <class S>
Take<S> text(std::string S::*member, std::string (*check)(std::string_view value) = nullptr);
// A decimal number from low to high (a point, never a comma: files do not
// follow the computer's language).
template <class S>
Take<S> number(double S::*member, double low, double high);
// A whole number from low to high.
template <class S>
Take<S> integer(int S::*member, int low, int high);
// yes / no (also true / false, on / off, 1 / 0).
template <class S>
Take<S> yes_no(bool S::*member);

// ---------------------------------------------------------------- reading

// The entries of a text and the problems of its other lines (the syntax
// alone, no table).
struct Lines {
    std::vector<Entry> entries;
    std::vector<Problem> problems;
};
Lines split(std::string_view text);

// The row of the table each entry goes to (-1: none, with its problem), and
// the problems of the required rows that no entry gives.
struct Row {
    std::string_view key;
    std::string_view instead;
    bool required;
};
std::vector<int> match(const std::vector<Entry>& entries, std::span<const Row> rows, std::vector<Problem>* problems);

// The problem of a refused value, with the row's instead.
Problem refused(const Entry& entry, const std::string& why, std::string_view instead);

template <class S>
std::vector<Problem> read(std::string_view text, std::span<const Key<S>> keys, S& into) {
    Lines lines = split(text);
    std::vector<Problem> problems = std::move(lines.problems);
    std::vector<Row> rows;
    rows.reserve(keys.size());
    for (const Key<S>& k : keys) rows.push_back({k.key, k.instead, k.required});
    const std::vector<int> to = match(lines.entries, rows, &problems);
    for (size_t i = 0; i < lines.entries.size(); ++i) {
        if (to[i] < 0) continue;
        const Key<S>& k = keys[static_cast<size_t>(to[i])];
        if (std::string why = k.take(lines.entries[i], into); !why.empty())
            problems.push_back(refused(lines.entries[i], why, k.instead));
    }
    // In the order of the file, the whole file's last.
    std::stable_sort(problems.begin(), problems.end(), [](const Problem& a, const Problem& b) {
        return (a.line == 0 ? 1 << 30 : a.line) < (b.line == 0 ? 1 << 30 : b.line);
    });
    return problems;
}
template <class S, size_t N>
std::vector<Problem> read(std::string_view text, const Key<S> (&keys)[N], S& into) {
    return read(text, std::span<const Key<S>>(keys, N), into);
}

// ---------------------------------------------------------------- the checks' parts
namespace detail {
bool parse_number(std::string_view s, double* v);
bool parse_integer(std::string_view s, long long* v);
std::string shortest(double v);
// 1 yes, 0 no, -1 neither.
int parse_yes_no(std::string_view s);
}  // namespace detail

template <class S>
Take<S> text(std::string S::*member, std::string (*check)(std::string_view)) {
    return [member, check](const Entry& e, S& into) -> std::string {
        if (check)
            if (std::string why = check(e.value); !why.empty()) return why;
        into.*member = e.value;
        return {};
    };
}

template <class S>
Take<S> number(double S::*member, double low, double high) {
    return [member, low, high](const Entry& e, S& into) -> std::string {
        double v = 0;
        if (!detail::parse_number(e.value, &v) || v < low || v > high)
            return e.name + " is a number from " + detail::shortest(low) + " to " + detail::shortest(high);
        into.*member = v;
        return {};
    };
}

template <class S>
Take<S> integer(int S::*member, int low, int high) {
    return [member, low, high](const Entry& e, S& into) -> std::string {
        long long v = 0;
        if (!detail::parse_integer(e.value, &v) || v < low || v > high)
            return e.name + " is a whole number from " + std::to_string(low) + " to " + std::to_string(high);
        into.*member = static_cast<int>(v);
        return {};
    };
}

template <class S>
Take<S> yes_no(bool S::*member) {
    return [member](const Entry& e, S& into) -> std::string {
        const int v = detail::parse_yes_no(e.value);
        if (v < 0) return e.name + " is yes or no";
        into.*member = v == 1;
        return {};
    };
}

}  // namespace ini
