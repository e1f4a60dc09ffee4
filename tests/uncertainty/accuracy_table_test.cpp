// Calibrator accuracy tables: the file format, its errors, the row an
// output takes, the model of an identification, the folder beside the program.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "uncertainty/uncertainty.h"

namespace {

using unc::Quantity;

// Parses a text that is expected to be valid. On failure the parser's messages are joined into the
// test output and an empty table comes back. The check is an EXPECT because an ASSERT cannot be
// used in a function that returns a value, so callers must check the row count themselves before
// indexing.
unc::AccuracyTable table_of(const std::string& text) {
    unc::TableParse p = unc::parse_accuracy_table(text);
    std::string errors;
    for (const auto& e : p.errors) errors += unc::describe(e) + "\n";
    EXPECT_TRUE(p.table) << errors;
    return p.table ? *p.table : unc::AccuracyTable{};
}

// ---------------------------------------------------------------- reading a row

struct RowCase {
    const char* text;  // one row, below "model M" and "confidence 99%"
    Quantity quantity;
    // Expected values are in base units with the prefix multiplied out, so 20nA is 20e-9. A range
    // with one bound is symmetric about zero (330mV gives -0.33 to 0.33), a band of "-" gives 0
    // and 0, and an accuracy in percent is turned into ppm (0.5% gives 5000).
    double range_low, range_high, band_low, band_high, ppm, floor;
};

TEST(AccuracyTable, RowsReadWithTheirUnitsAndPrefixes) {
    // Micro, ohm and degree signs are given as UTF-8 bytes. Where the next character is A or C,
    // the literal is split in two, because a hexadecimal escape would otherwise swallow that
    // letter as one more digit.
    const RowCase cases[] = {
        {"dcv 330mV - 15 1uV", Quantity::dc_voltage, -0.33, 0.33, 0, 0, 15, 1e-6},
        {"acv 3.3V 45Hz..10kHz 150ppm 60uV", Quantity::ac_voltage, -3.3, 3.3, 45, 10000, 150, 60e-6},
        {"dci 330\xC2\xB5" "A - 100 20nA", Quantity::dc_current, -330e-6, 330e-6, 0, 0, 100, 20e-9},
        {"aci 11A 45Hz..1kHz 600 2mA", Quantity::ac_current, -11, 11, 45, 1000, 600, 2e-3},
        {"ohm 1.1Mohm - 32 2ohm", Quantity::resistance, -1.1e6, 1.1e6, 0, 0, 32, 2},
        {"ohm 11\xCE\xA9 - 40 1m\xCE\xA9", Quantity::resistance, -11, 11, 0, 0, 40, 1e-3},
        {"cap 3.3nF - 0.5% 10pF", Quantity::capacitance, -3.3e-9, 3.3e-9, 0, 0, 5000, 10e-12},
        {"temp -200C..0C - 0 0.04\xC2\xB0" "C", Quantity::temperature, -200, 0, 0, 0, 0, 0.04},
        {"freq 2MHz - 2.5 0Hz", Quantity::frequency, -2e6, 2e6, 0, 0, 2.5, 0},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.text);
        const unc::AccuracyTable t = table_of(std::string("model M\nconfidence 99%\n") + c.text + "\n");
        ASSERT_EQ(t.rows.size(), 1u);
        const unc::AccuracyRow& r = t.rows[0];
        EXPECT_EQ(r.quantity, c.quantity);
        EXPECT_DOUBLE_EQ(r.range_low, c.range_low);
        EXPECT_DOUBLE_EQ(r.range_high, c.range_high);
        EXPECT_DOUBLE_EQ(r.band_low, c.band_low);
        EXPECT_DOUBLE_EQ(r.band_high, c.band_high);
        EXPECT_DOUBLE_EQ(r.ppm, c.ppm);
        EXPECT_DOUBLE_EQ(r.floor, c.floor);
        EXPECT_EQ(r.line, 3);
    }
}

// A confidence line holds for the rows below it until the next one. The header lines also carry a
// trailing comment, repeated spaces and a carriage return, none of which may end up in the model
// name.
TEST(AccuracyTable, EachRowTakesTheConfidenceAboveIt) {
    const unc::AccuracyTable t = table_of(
        "# comment\n"
        "model  QX-TORV2 SIM   # trailing comment\r\n"
        "title 1 year\n"
        "confidence 99%\n"
        "dcv 1V - 1 1uV\n"
        "confidence k=2\n"
        "dcv 10V - 1 1uV\n"
        "confidence 95.45%\n"
        "dcv 100V - 1 1uV\n"
        "confidence rectangular\n"
        "dcv 1000V - 1 1uV\n");
    EXPECT_EQ(t.model, "QX-TORV2 SIM");
    EXPECT_EQ(t.title, "1 year");
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_NEAR(t.rows[0].coverage, 2.5758, 1e-4);
    EXPECT_EQ(t.rows[0].confidence, 99);
    EXPECT_EQ(t.rows[1].coverage, 2.0);
    // The level 95.45% goes through the normal distribution and only comes close to 2, hence the
    // tolerance; k=2 above is taken as written and compared exactly.
    EXPECT_NEAR(t.rows[2].coverage, 2.0, 1e-4);
    EXPECT_EQ(t.rows[3].distribution, unc::Distribution::rectangular);
    // For a rectangular distribution the limit is the half-width, which is the square root of 3
    // times the standard deviation.
    EXPECT_DOUBLE_EQ(t.rows[3].coverage, std::sqrt(3.0));
}

// The levels are two-sided: 95% leaves 2.5% in each tail of the normal distribution, which gives
// 1.95996.
TEST(AccuracyTable, CoverageFactorOfAConfidenceLevel) {
    const struct {
        double level, k;
    } cases[] = {{68.27, 1.0}, {95, 1.95996}, {95.45, 2.0}, {99, 2.57583}, {99.73, 3.0}};
    for (const auto& c : cases) EXPECT_NEAR(unc::coverage_factor(c.level), c.k, 1e-4) << c.level;
    // Zero is the answer for a level without a usable factor. Both ends are excluded, since 100%
    // would need an infinite factor, and NaN must be refused as well.
    for (double bad : {0.0, 100.0, -5.0, 120.0, std::nan("")}) EXPECT_EQ(unc::coverage_factor(bad), 0) << bad;
}

// ---------------------------------------------------------------- errors

struct ErrorCase {
    const char* text;
    int line;           // line of the first error
    const char* words;  // part of its message
};

TEST(AccuracyTable, ErrorsNameTheLineAndTheField) {
    const std::string head = "model M\nconfidence 99%\n";  // lines 1 and 2
    // The pair with 330mV and 0.33V shows that duplicates are found by value and not by spelling;
    // the error falls on the second row and names the first. Numbers are plain decimals: infinity,
    // hexadecimal, trailing letters and a value too large for a double (1e400) are all refused.
    const ErrorCase cases[] = {
        {"dcv 330mA - 15 1uV", 3, "range: '330mA' is not a number with the unit V"},
        {"dcv 330mV - 15 1uA", 3, "floor: '1uA' is not a voltage"},
        {"dcv 330mV - 15 1u", 3, "floor"},
        {"dcv 330mV - 15", 3, "takes four fields"},
        {"dcv 330mV 45Hz..1kHz 15 1uV", 3, "dcv takes no frequency band"},
        {"acv 330mV - 15 1uV", 3, "acv needs a frequency band"},
        {"acv 330mV 1kHz..45Hz 15 1uV", 3, "does not go from low to high"},
        {"acv 330mV -5Hz..45Hz 15 1uV", 3, "cannot be negative"},
        {"acv 330mV 45Hz 15 1uV", 3, "expected LOW..HIGH"},
        {"dcv 0V - 15 1uV", 3, "must be above zero"},
        {"dcv -1V - 15 1uV", 3, "must be above zero"},
        {"temp 0C..-200C - 0 0.04C", 3, "does not go from low to high"},
        {"dcv 330mV - -1 1uV", 3, "ppm"},
        {"dcv 330mV - 15x 1uV", 3, "ppm"},
        {"dcv 330mV - 15 -1uV", 3, "floor"},
        {"dcv 330mV - inf 1uV", 3, "ppm"},
        {"dcv 1e400V - 15 1uV", 3, "range"},
        {"dcv 0x10V - 15 1uV", 3, "range"},
        {"volts 330mV - 15 1uV", 3, "unknown statement 'volts'"},
        {"dcv 330mV - 15 1uV\ndcv 0.33V - 9 2uV", 4, "same quantity, range and band as line 3"},
        {"confidence 100%", 3, "between 0% and 100%"},
        {"confidence k=0", 3, "coverage factor"},
        {"confidence 99", 3, "confidence takes a level"},
        {"confidence 99% normal", 3, "confidence takes one value"},
        {"model N", 3, "a second model line (the first is on line 1)"},
        {"title", 3, "title is empty"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        const unc::TableParse p = unc::parse_accuracy_table(head + c.text + "\n");
        // One bad line is enough to withhold the whole table, so a caller never gets one with rows
        // silently dropped.
        EXPECT_FALSE(p.table);
        ASSERT_FALSE(p.errors.empty());
        EXPECT_EQ(p.errors[0].line, c.line);
        // Only the first error is examined, because cases such as the empty title also leave the
        // file without any row.
        EXPECT_NE(p.errors[0].message.find(c.words), std::string::npos) << p.errors[0].message;
        // Searching backwards from position 0 can only match at the start, so this tests that the
        // description begins with the line number.
        EXPECT_EQ(unc::describe(p.errors[0]).rfind("line " + std::to_string(c.line) + ": ", 0), 0u);
    }
}

TEST(AccuracyTable, WholeFileErrors) {
    const struct {
        const char* text;
        const char* words;
    } cases[] = {
        {"", "no model line"},
        {"confidence 99%\ndcv 1V - 1 1uV\n", "no model line"},
        {"model M\n", "no accuracy row"},
        {"model M\ndcv 1V - 1 1uV\n", "no valid confidence line above this row"},
        // A bad confidence line is not silently replaced by the one before.
        {"model M\nconfidence 99%\nconfidence 200%\ndcv 1V - 1 1uV\n", "between 0% and 100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const unc::TableParse p = unc::parse_accuracy_table(c.text);
        EXPECT_FALSE(p.table);
        // The whole list is searched, since these texts can break more than one rule and the order
        // of the errors is not what is tested here.
        bool found = false;
        for (const auto& e : p.errors) found = found || e.message.find(c.words) != std::string::npos;
        EXPECT_TRUE(found);
    }
    // The rows after the bad confidence line are refused too, each with its line.
    const unc::TableParse p = unc::parse_accuracy_table(cases[4].text);
    ASSERT_EQ(p.errors.size(), 2u);
    EXPECT_EQ(p.errors[1].line, 4);
}

TEST(AccuracyTable, EveryErrorOfAFileIsListed) {
    const unc::TableParse p = unc::parse_accuracy_table(
        "model M\nconfidence 99%\ndcv 1V - 1 1uV\ndcv 2X - 1 1uV\nacv 1V - 1 1uV\ndci 1A - 1 1uV\n");
    ASSERT_EQ(p.errors.size(), 3u);
    EXPECT_EQ(p.errors[0].line, 4);
    EXPECT_EQ(p.errors[1].line, 5);
    EXPECT_EQ(p.errors[2].line, 6);
}

// ---------------------------------------------------------------- the row of an output

TEST(AccuracyTable, AnOutputTakesTheNarrowestRangeThatHoldsIt) {
    const unc::AccuracyTable t = table_of(
        "model M\nconfidence 99%\n"
        "dcv 3.3V - 12 2uV\n"         // line 3, listed before the smaller range
        "dcv 330mV - 15 1uV\n"        // line 4
        "acv 3.3V 10Hz..45Hz 600 50uV\n"   // line 5
        "acv 3.3V 45Hz..10kHz 150 60uV\n"  // line 6
        "temp -200C..0C - 0 0.04C\n"       // line 7
        "temp 0C..400C - 0 0.05C\n");      // line 8
    // A product such as 330 * 1e-3 need not equal the parsed bound bit for bit, so the lookup has
    // to allow for rounding at the edges. The allowance must stay small: 3.31 V and 10001 Hz are
    // still outside.
    const struct {
        Quantity q;
        double value, frequency;
        int line;  // 0: none
    } cases[] = {
        {Quantity::dc_voltage, 0.0, 0, 4},       // a zero point: the floor of the smallest range
        {Quantity::dc_voltage, 0.33, 0, 4},      // the range's own bound
        {Quantity::dc_voltage, 330 * 1e-3, 0, 4},  // the same as the procedures compute it
        {Quantity::dc_voltage, -0.33, 0, 4},
        {Quantity::dc_voltage, 0.49, 0, 3},
        {Quantity::dc_voltage, -3.3, 0, 3},
        {Quantity::dc_voltage, 3.31, 0, 0},
        {Quantity::ac_voltage, 1.0, 45, 5},      // a shared band edge: the first row
        {Quantity::ac_voltage, 1.0, 400, 6},
        {Quantity::ac_voltage, 1.0, 10000, 6},
        {Quantity::ac_voltage, 1.0, 10001, 0},
        {Quantity::ac_voltage, 1.0, 9.99, 0},
        {Quantity::ac_voltage, 1.0, 0, 0},       // an AC row needs a frequency
        {Quantity::temperature, -50, 0, 7},
        {Quantity::temperature, 0, 0, 7},
        {Quantity::temperature, 100, 0, 8},
        {Quantity::temperature, 401, 0, 0},
        {Quantity::dc_current, 0.001, 0, 0},     // no current rows at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(unc::quantity_keyword(c.q)) + " " + std::to_string(c.value) + " at " +
                     std::to_string(c.frequency));
        const unc::AccuracyRow* r = unc::accuracy_row(t, c.q, c.value, c.frequency);
        if (c.line == 0) EXPECT_EQ(r, nullptr);
        else {
            // Stops the test here if no row was found, before the pointer is used below.
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->line, c.line);
        }
    }
    const unc::AccuracyRow* r = unc::accuracy_row(t, Quantity::dc_voltage, -0.2, 0);
    ASSERT_NE(r, nullptr);
    // The limit is ppm times the magnitude of the output plus the floor: 15 ppm of 0.2 V is 3 uV,
    // and with the 1 uV floor that makes 4 uV. The negative sign of the output must not reduce it.
    EXPECT_DOUBLE_EQ(unc::accuracy_limit(*r, -0.2), 15 * 0.2 / 1e6 + 1e-6);
}

TEST(AccuracyTable, TheModelOfAnIdentification) {
    // Only the model names matter for the match, so the tables have no rows.
    std::vector<unc::AccuracyTable> tables(3);
    tables[0].model = "QX-TORV2 SIM";
    tables[1].model = "Fluke 5522A";
    tables[2].model = "QX-TORV2 SIM 2";
    const struct {
        const char* identity;
        int table;  // -1: none
    } cases[] = {
        {"QX-TORV2,SIM,0,1.0", 0},
        {"qx-torv2  sim", 0},
        {"FLUKE,5522A,1234567,2.1", 1},
        {"QX-TORV2,SIM 2,0,1.0", 2},  // the longest model that matches
        {"QX-TORV2,SIMULATOR,0", -1}, // whole words only
        {"AQX-TORV2,SIM", -1},
        {"", -1},
    };
    // Case is ignored, and commas and spaces both count as separators between words. The identity
    // with "SIM 2" fits the first and the third table, and the longer name wins.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identity);
        const unc::AccuracyTable* t = unc::table_for_identity(tables, c.identity);
        // Addresses are compared, so the result must point into the caller's vector and not to a
        // copy. It is valid only as long as that vector is unchanged.
        EXPECT_EQ(t, c.table < 0 ? nullptr : &tables[static_cast<size_t>(c.table)]);
    }
}

// ---------------------------------------------------------------- the folder and the shipped table

std::filesystem::path fresh_folder(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / name;
    // Clears what an earlier run may have left when a failed ASSERT ended the test before its own
    // clean-up. A folder that does not exist is no error here.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void write(const std::filesystem::path& p, const std::string& text) {
    // Binary mode keeps the line ends as given on every platform. The temporary stream is
    // destroyed at the end of the statement, so the file is complete before the loader reads it.
    std::ofstream(p, std::ios::binary) << text;
}

TEST(AccuracyTable, AFolderGivesItsGoodFilesAndNamesTheProblemsOfTheOthers) {
    const auto dir = fresh_folder("qx_unc_tables");
    write(dir / "a.acc", "model Alpha\nconfidence 99%\ndcv 1V - 1 1uV\n");
    write(dir / "b.acc", "model Beta\nconfidence 99%\ndcv 1V - 1 1uX\n");
    write(dir / "c.acc", "model ALPHA\nconfidence 95%\ndcv 1V - 1 1uV\n");  // the same model again
    write(dir / "d.txt", "model Delta\nconfidence 99%\ndcv 1V - 1 1uV\n");  // not a table file
    write(dir / "e.acc", "model Echo\nconfidence k=2\ndci 1A - 1 1uA\n");
    const unc::TableFolder f = unc::load_accuracy_tables(dir);
    // The tables are expected in the order of the file names, although directory iteration
    // promises no order. That order also decides that a.acc keeps the model Alpha and c.acc is
    // reported as the repeat.
    ASSERT_EQ(f.tables.size(), 2u);
    EXPECT_EQ(f.tables[0].model, "Alpha");
    EXPECT_EQ(f.tables[1].model, "Echo");
    // The text file adds no problem of its own: files with another extension are passed over in
    // silence.
    ASSERT_EQ(f.problems.size(), 2u);
    EXPECT_EQ(f.problems[0].rfind("b.acc: line 3: floor", 0), 0u) << f.problems[0];
    EXPECT_EQ(f.problems[1], "c.acc: model ALPHA is already given by another file");

    const unc::TableFolder none = unc::load_accuracy_tables(dir / "missing");
    EXPECT_TRUE(none.tables.empty());
    // A missing folder is reported as a problem rather than thrown as an exception.
    ASSERT_EQ(none.problems.size(), 1u);
    std::filesystem::remove_all(dir);
}

TEST(AccuracyTable, TheSimulatedCalibratorsTableIsBesideTheProgramAndReadsBackAsWritten) {
    const unc::TableFolder f = unc::load_accuracy_tables(std::filesystem::path(QX_BIN_DIR) / "accuracy");
    // The streamed message is evaluated only when the check fails, so the first problem is not
    // indexed while the list is empty.
    EXPECT_TRUE(f.problems.empty()) << f.problems[0];
    const unc::AccuracyTable* t = unc::table_for_identity(f.tables, "QX-TORV2,SIM,0,1.0");
    ASSERT_NE(t, nullptr);
    // A rough lower bound that catches a truncated table without tying the test to an exact number
    // of rows.
    EXPECT_GT(t->rows.size(), 50u);
    // The canonical text reads back as the same table.
    const unc::TableParse again = unc::parse_accuracy_table(unc::encode_accuracy_table(*t));
    ASSERT_TRUE(again.table);
    EXPECT_EQ(again.table->model, t->model);
    EXPECT_EQ(again.table->title, t->title);
    ASSERT_EQ(again.table->rows.size(), t->rows.size());
    for (size_t i = 0; i < t->rows.size(); ++i) {
        const unc::AccuracyRow &a = t->rows[i], &b = again.table->rows[i];
        // Exact comparison is intended: the encoder must write enough digits for each number to
        // read back as the same double. The line numbers are left out, since the canonical text
        // may place rows on other lines.
        EXPECT_TRUE(a.quantity == b.quantity && a.range_low == b.range_low && a.range_high == b.range_high &&
                    a.band_low == b.band_low && a.band_high == b.band_high && a.ppm == b.ppm &&
                    a.floor == b.floor && a.coverage == b.coverage && a.distribution == b.distribution)
            << "row of line " << a.line;
    }
}

}  // namespace
