// The reader of the small settings files: its syntax, how lines find their
// key in a file's table, the checks, and the problems it names.
#include <gtest/gtest.h>

#include "inifile/inifile.h"

#include <string>
#include <vector>

namespace {

struct Reglages {
    std::string location, bench, rule, other;
    double settle = 30;
    int port = 1;
    bool save = false;
    int taken = 0;  // values stored through the catch-all rows
};

std::string aussi(const ini::Entry& e, Reglages& r) {
    r.other += e.section + "." + e.name + "=" + e.value + ";";
    ++r.taken;
    return {};
}

std::string pas_de_bla(std::string_view v) { return v == "bla" ? "location is not bla" : ""; }

const ini::Key<Reglages> kPlat[] = {
    {"location", ini::text(&Reglages::location, pas_de_bla), "the runs wait", true},
    {"bench", ini::text(&Reglages::bench), "the computer's name is used"},
    {"settle", ini::number(&Reglages::settle, 1, 600), "30 s is used"},
    {"port", ini::integer(&Reglages::port, 1, 4), "COM1 is used"},
    {"save", ini::yes_no(&Reglages::save), "nothing is saved"},
};

const ini::Key<Reglages> kSections[] = {
    {"decision.rule", ini::text(&Reglages::rule), "simple acceptance applies"},
    {"extra.*", aussi, ""},
    {"*.*", aussi, ""},
};

std::vector<std::string> decrits(const std::vector<ini::Problem>& p) {
    std::vector<std::string> out;
    for (const ini::Problem& x : p) out.push_back(ini::describe(x));
    return out;
}

TEST(SettingsFileReader, TheSyntaxIsTheSameForEveryFile) {
    const struct {
        const char* what;
        const char* text;
        const char* location;  // what the file gives
        const char* bench;
    } cases[] = {
        {"no blanks", "location=sqlite:/srv/r.sqlite\nbench=B1\n", "sqlite:/srv/r.sqlite", "B1"},
        {"blanks around =", "location = sqlite:/srv/r.sqlite\n  bench\t=  B1  \n", "sqlite:/srv/r.sqlite", "B1"},
        {"CR LF and no last line end", "location = a\r\nbench = b", "a", "b"},
        {"a byte order mark", "\xEF\xBB\xBFlocation = a\n", "a", ""},
        {"comments and blank lines", "# location = x\n; bench = y\n\n   # indented\nlocation = a\n", "a", ""},
        {"= and # in a value", "location = postgresql://u@h/db?options=-c x=1 # not a comment\n",
         "postgresql://u@h/db?options=-c x=1 # not a comment", ""},
        {"keys without regard to case", "LOCATION = a\nBench = b\n", "a", "b"},
        {"an empty value", "location = a\nbench =\n", "a", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reglages r;
        const auto p = ini::read(c.text, kPlat, r);
        EXPECT_TRUE(p.empty()) << decrits(p)[0];
        EXPECT_EQ(r.location, c.location);
        EXPECT_EQ(r.bench, c.bench);
    }
}

TEST(SettingsFileReader, EveryLineNotTakenIsNamedWithWhyAndWhatIsDoneInstead) {
    const struct {
        const char* what;
        const char* text;
        std::vector<std::string> problems;
    } cases[] = {
        {"a misspelt key", "location = a\nlocaton = b\n",
         {"line 2: unknown key locaton (location, bench, settle, port, save); the line is ignored"}},
        {"no =", "location = a\nbench B1\n", {"line 2: expected key = value; the line is ignored"}},
        {"no key", "location = a\n= B1\n", {"line 2: expected key = value; the line is ignored"}},
        {"a key of other characters", "location = a\nbench name = B1\n",
         {"line 2: a key is made of letters, digits, _ and -; the line is ignored"}},
        {"a control character", "location = a\nbench = B\x01" "1\n",
         {"line 2: a line holds a control character; it is ignored"}},
        {"a key given twice", "location = a\nlocation = b\n",
         {"line 2: location is already given on line 1; this line is ignored"}},
        {"a value refused", "location = bla\n", {"line 1: location is not bla; the runs wait"}},
        {"a required key missing", "bench = B1\n", {"no location line; the runs wait"}},
        {"a section in a file without", "location = a\n[more]\nbench = B1\n",
         {"line 3: unknown key bench in [more]: no such section; the line is ignored"}},
        {"in the order of the file, the file's own last", "settle = 0\nport = 9\nsave = maybe\n",
         {"line 1: settle is a number from 1 to 600; 30 s is used", "line 2: port is a whole number from 1 to 4; COM1 is used",
          "line 3: save is yes or no; nothing is saved", "no location line; the runs wait"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reglages r;
        EXPECT_EQ(decrits(ini::read(c.text, kPlat, r)), c.problems);
    }
    // What was refused kept its default, the first of a key given twice holds.
    Reglages r;
    ini::read("location = a\nlocation = b\nsettle = 0\nport = 0\n", kPlat, r);
    EXPECT_EQ(r.location, "a");
    EXPECT_EQ(r.settle, 30);
    EXPECT_EQ(r.port, 1);
}

TEST(SettingsFileReader, ChecksReadNumbersTheSameOnEveryComputer) {
    const struct {
        const char* value;
        bool taken;
        double settle;
    } cases[] = {
        {"12.5", true, 12.5}, {"+12", true, 12},   {"1e2", true, 100},  {"600", true, 600},
        {"12,5", false, 30},  {"600.1", false, 30}, {"inf", false, 30}, {"nan", false, 30},
        {"0x10", false, 30},  {"", false, 30},      {"12 s", false, 30}, {"--1", false, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Reglages r;
        const auto p = ini::read("location = a\nsettle = " + std::string(c.value) + "\n", kPlat, r);
        EXPECT_EQ(p.empty(), c.taken);
        EXPECT_EQ(r.settle, c.settle);
    }
    for (const auto& [text, value] : std::vector<std::pair<const char*, bool>>{
             {"yes", true}, {"On", true}, {"1", true}, {"TRUE", true}, {"no", false}, {"off", false}}) {
        Reglages r;
        r.save = !value;
        EXPECT_TRUE(ini::read("location = a\nsave = " + std::string(text), kPlat, r).empty()) << text;
        EXPECT_EQ(r.save, value) << text;
    }
}

TEST(SettingsFileReader, SectionsFindTheirRowsAndTheRestIsKeptOrNamed) {
    Reglages r;
    const auto p = ini::read(
        "[Decision]\nRule = guarded\nrisk = 2\n[extra]\nA = 1\n[laboratory]\nname = Lab = Nord\n"
        "[bad section\nlost = 1\n[ok]\nkept = 2\n",
        kSections, r);
    EXPECT_EQ(r.rule, "guarded");
    EXPECT_EQ(r.other, "extra.a=1;laboratory.name=Lab = Nord;ok.kept=2;");
    EXPECT_EQ(decrits(p), (std::vector<std::string>{
                              "line 3: unknown key risk in [decision] (rule); the line is ignored",
                              "line 8: a section header ends with ]; the lines up to the next section are ignored",
                          }));
    Reglages dehors;
    EXPECT_EQ(decrits(ini::read("rule = guarded\n[a.b]\nx = 1\n", kSections, dehors)),
              (std::vector<std::string>{
                  "line 1: rule: key outside a section ([decision], [extra]); the line is ignored",
                  "line 2: a section name is made of letters, digits, _ and -; the lines up to the next section "
                  "are ignored",
              }));
    EXPECT_EQ(dehors.taken, 0);
}

}  // namespace
