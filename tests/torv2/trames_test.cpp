// The frame decoders on their own, from tables of byte strings, and the
// storing callers: a refused frame leaves every global as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "runtime/rt_util.h"
#include "torv2/torv2.h"
#include "torv2/torv2_trames.h"

namespace {
// Fifteen characters and the carriage return.
template <size_t N>
std::string frame(const char (&fifteen)[N]) {
    // The 16 counts the literal's closing zero byte, so a mistyped row fails to compile instead of
    // testing the length check by accident.
    static_assert(N == 16, "a measurement frame has 15 characters before its carriage return");
    return std::string(fifteen, fifteen + 15) + '\r';
}
}  // namespace

// Bytes 0 to 6 are the display, 7 to 14 the unit and 15 the carriage return. The first unit byte
// is also the scale prefix: "-000.25" with "m" gives -0.25 times 1e-3, or -0.00025.
TEST(Torv2Frames, MeasurementFrameTakesOnlyTheFixedDecimalForm) {
    struct Case {
        std::string bytes;
        int err;
        float value;  // checked when err is 0
    };
    // Byte 0 is for the sign or a blank, so " -1.234" and "1234.56" are refused although both are
    // numbers. Blanks may come before the first digit, as in "- 012.3", but not after it, as in "
    // 12 .34". The inf, nan, 1e3 and 0x1A rows are there because general C number parsing would
    // accept them.
    const Case cases[] = {
        // what the meter writes: sign or blank, leading zeros, blank byte 1 with 4 digits
        {frame("-000.25mVDC    "), 0, -0.00025f},
        {frame("- 012.3 VDC    "), 0, -12.3f},
        {frame(" 0123.4nF      "), 0, 123.4e-9f},
        {frame("   5000uF      "), 0, 5000e-6f},
        {frame("+ 1.234 VDC    "), 0, 1.234f},
        {frame(" 45.67 MOHM    "), 0, 45.67e6f},
        {frame(" 5.     VDC    "), 0, 5.0f},
        {frame(" 1.2345kHZ     "), 0, 1234.5f},
        {frame(" 1.2345?HZ     "), 0, 1.2345f},  // an unknown prefix has factor 1
        // overflow, whatever the other bytes
        {frame("  XXX.X VDC    "), 0, 0.0f},
        {frame("  .OX.  VAC    "), 0, 0.0f},
        // not numbers of the display
        {frame("    inf VDC    "), 303, 0},
        {frame("   -inf VDC    "), 303, 0},
        {frame("    nan VDC    "), 303, 0},
        {frame("    1e3 VDC    "), 303, 0},
        {frame("  1.E+2 VDC    "), 303, 0},
        {frame("   0x1A VDC    "), 303, 0},
        {frame(" -1.234 VDC    "), 303, 0},
        {frame("--1.234 VDC    "), 303, 0},
        {frame("1234.56 VDC    "), 303, 0},
        {frame(" 12 .34 VDC    "), 303, 0},
        {frame(" 1.2.34 VDC    "), 303, 0},
        {frame("      . VDC    "), 303, 0},
        {frame("        VDC    "), 303, 0},
        {frame(" 1,2345 VDC    "), 303, 0},
        // the unit: printable characters only
        {frame(" 1.2345 V\tC    "), 303, 0},
        {frame(" 1.2345 VDC   \x7f"), 303, 0},
        {frame(" 1.2345 VD\xb5    "), 303, 0},
        // length and end
        {std::string(" 1.2345 VDC    \n"), 303, 0},
        {std::string(" 1.2345 VDC   \r"), 303, 0},
        {std::string(" 1.2345 VDC     \r"), 303, 0},
        {std::string(), 303, 0},
    };
    for (const Case& c : cases) {
        const torv2_trame_mesure t = torv2_analyse_mesure(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(t.err, c.err) << c.bytes;
        if (c.err == 0) {
            EXPECT_FLOAT_EQ(t.valeur, c.value) << c.bytes;
            // Checked beside the value so that infinity or not-a-number cannot pass as a reading
            // with err 0.
            EXPECT_TRUE(std::isfinite(t.valeur)) << c.bytes;
            if (!t.depassement) {
                // Both texts are the frame's own bytes, blanks included, and the prefix stays in
                // the unit: "-000.25" and "mVDC    ".
                EXPECT_EQ(std::string(t.affichage), c.bytes.substr(0, 7)) << c.bytes;
                EXPECT_EQ(std::string(t.unite), c.bytes.substr(7, 8)) << c.bytes;
            } else {
                // An overflow is a valid frame with err 0, so depassement, not err, tells its
                // value of 0 from a real zero reading.
                EXPECT_STREQ(t.unite, "OVERFLOW    ");
                EXPECT_STREQ(t.affichage, " ");
            }
        } else {
            // A refused frame gives back empty fields and no partly decoded display or unit.
            EXPECT_STREQ(t.affichage, "") << c.bytes;
            EXPECT_STREQ(t.unite, "") << c.bytes;
            EXPECT_EQ(t.valeur, 0.0f) << c.bytes;
        }
    }
    // The length of 16 is that of a good frame, so the refusal comes from the null pointer and not
    // from the size.
    EXPECT_EQ(torv2_analyse_mesure(nullptr, 16).err, 303);
}

TEST(Torv2Frames, StatusFrameIsElevenOrFifteenBytesOfItsKind) {
    struct Case {
        std::string bytes;
        int err;
        int commut, config, version, sbat;
    };
    // The characters "0" to "?" carry 0 to 15 in their low four bits. In "1610010000" byte 1 gives
    // position 6, and bytes 2 and 3 form hexadecimal 10, or 16. Eleven bytes mean version 1 with
    // no battery value (-1); fifteen mean version 0 with four decimal digits, which is why "91:0"
    // is refused there while ":" is legal earlier.
    const Case cases[] = {
        {"1610010000\r", 0, 6, 16, 1, -1},
        {"1610010000" "9120\r", 0, 6, 16, 0, 9120},
        {"=912????0?" "0000\r", 0, 9, 2, 0, 0},  // model 13, current position: 18 - 16
        {"1?2?????0?\r", 0, 15, 47, 1, -1},
        {"1610010000\n", 303, 0, 0, 0, 0},
        {"1610010000" "9120\n", 303, 0, 0, 0, 0},
        {"1610010000" "\r120\r", 303, 0, 0, 0, 0},
        {"1610010000" "91:0\r", 303, 0, 0, 0, 0},
        {"16100100@0\r", 303, 0, 0, 0, 0},
        {"A610010000\r", 303, 0, 0, 0, 0},
        {"1610010000" "912\r", 303, 0, 0, 0, 0},
        {"161001000\r", 303, 0, 0, 0, 0},
        {std::string("16\0" "0010000\r", 11), 303, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const torv2_trame_status t = torv2_analyse_status(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(t.err, c.err) << c.bytes;
        if (c.err != 0) continue;
        // Subtracting "0" also works past 9: "=" gives model 13.
        EXPECT_EQ(t.modele, c.bytes[0] - '0') << c.bytes;
        EXPECT_EQ(t.commut, c.commut) << c.bytes;
        EXPECT_EQ(t.ctrl_config, c.config) << c.bytes;
        EXPECT_EQ(t.version, c.version) << c.bytes;
        EXPECT_EQ(t.sbat, c.sbat) << c.bytes;
    }
    // Each flag from its own bit: "1248" sets bit 0, 1, 2, 3 of bytes 6 to 9.
    const torv2_trame_status t = torv2_analyse_status("1610011248\r", 11);
    ASSERT_EQ(t.err, 0);
    // Flag b is bit b % 4 of byte 6 + b / 4, so with 1, 2, 4 and 8 in those bytes just flags 0, 5,
    // 10 and 15 are set. A swapped bit order or byte order would move at least one of them.
    for (int b = 0; b < 16; ++b) EXPECT_EQ(t.drapeaux[b], b % 4 == b / 4 ? 1 : 0) << "flag " << b;
}

TEST(Torv2Frames, EepromWordIsFourNibbleCharactersAndRoundTripsWithTheWriteEncoding) {
    struct Case {
        std::string bytes;
        const char* word;  // nullptr: refused
    };
    // The meter's digits run from "0" to "?", so ten is ":" and not "A": "0:?9" reads as 0AF9. The
    // rows with "/" and "@" sit one character outside either end of that range, and real
    // hexadecimal letters are refused as well.
    const Case cases[] = {
        {"0000\r", "0000"}, {"0:?9\r", "0AF9"}, {"????\r", "FFFF"}, {";<=>\r", "BCDE"},
        {"12@4\r", nullptr}, {"12A4\r", nullptr}, {"12a4\r", nullptr}, {"1 34\r", nullptr},
        {"/000\r", nullptr}, {"0000\n", nullptr}, {"000\r", nullptr},  {"00000\r", nullptr},
        {std::string("00\0" "0\r", 5), nullptr},
    };
    for (const Case& c : cases) {
        const torv2_trame_mot t = torv2_analyse_mot(c.bytes.data(), c.bytes.size());
        if (!c.word) {
            EXPECT_EQ(t.err, 303) << c.bytes;
            EXPECT_STREQ(t.mot, "") << c.bytes;
            continue;
        }
        ASSERT_EQ(t.err, 0) << c.bytes;
        EXPECT_STREQ(t.mot, c.word);
        // Four characters with no closing zero, hence the explicit length wherever the buffer is
        // turned into a string.
        char nibbles[4];
        ASSERT_TRUE(torv2_code_mot(t.mot, nibbles));
        EXPECT_EQ(std::string(nibbles, 4), c.bytes.substr(0, 4)) << "written back as it was read";
    }
    // The marker catches a partial write: "12g4" starts with two good digits, so the encoder has
    // to check the whole word before it stores the first character.
    char nibbles[4] = {'x', 'x', 'x', 'x'};
    for (const char* bad : {"12g4", "12 4", "123", ""}) {
        EXPECT_FALSE(torv2_code_mot(bad, nibbles)) << bad;
        EXPECT_EQ(std::string(nibbles, 4), "xxxx") << bad << ": nothing written";
    }
    // Either case is accepted: a, B and f become ten, eleven and fifteen, written as ":", ";" and
    // "?".
    ASSERT_TRUE(torv2_code_mot("aBf9", nibbles));
    EXPECT_EQ(std::string(nibbles, 4), ":;?9");
}

TEST(Torv2Frames, SecondaryFrameBytesAreDigitsOfTheirKind) {
    struct Case {
        std::string bytes;
        int err;
        float value;
        const char* unit;
    };
    // The five digits come lowest first, so "54321" is 12345. Bit 3 of byte 5 is the sign and the
    // rest the range: "1" gives 12.345, "9" is 1 + 8 and gives -12.345. Bit 3 of byte 6 marks an
    // overflow. Bytes 8 and 9 hold the unit code, low half first: "01" is 16, and "?<" is 15 + 12
    // x 16 = 207. The \xff row is split because a hexadecimal escape would swallow the digits
    // after it.
    const Case cases[] = {
        {"54321100" "01\r", 0, 12.345f, " VDC        "},
        {"54321900" "01\r", 0, -12.345f, " VDC        "},
        {"54321?00" "01\r", 0, -12345.0f, " VDC        "},  // negative, range 7: no scale
        {"54321180" "01\r", 0, 0.0f, "OVERFLOW    "},
        {"543211?0" "01\r", 0, 0.0f, "OVERFLOW    "},
        {"5432110=" "?<\r", 0, 12345.0f, "            "},  // code 207: no scale, no unit
        {"5432a100" "01\r", 303, 0, nullptr},
        {"54321@00" "01\r", 303, 0, nullptr},
        {"54321100" "0G\r", 303, 0, nullptr},
        {"543211\xff" "0" "01\r", 303, 0, nullptr},
        {"54321100" "01\n", 303, 0, nullptr},
        {"54321100" "1\r", 303, 0, nullptr},
    };
    for (const Case& c : cases) {
        const torv2_trame_secondaire t = torv2_analyse_secondaire(c.bytes.data(), c.bytes.size(), 0);
        EXPECT_EQ(t.err, c.err) << c.bytes;
        // Refused rows have a null unit in the table, so they must leave the loop before the text
        // comparison below.
        if (c.err != 0) {
            EXPECT_STREQ(t.unite, "") << c.bytes;
            continue;
        }
        EXPECT_FLOAT_EQ(t.valeur, c.value) << c.bytes;
        EXPECT_STREQ(t.unite, c.unit) << c.bytes;
    }
}

// The storing callers: a good frame sets the globals, a refused one leaves
// every one of them as it was.
TEST(Torv2Frames, RefusedFrameLeavesTheGlobalsAsTheyWere) {
    // Values that neither refused frame could produce, so a global that was cleared shows up as
    // surely as one that was overwritten.
    auto mark = [] {
        torv2_dmeasure = 7.0f;
        torv2_coef = 3.0f;
        CopyString(torv2_smeasure, "before");
        CopyString(torv2_unit, "before");
    };
    // Comparing floats exactly is sound here: 7 and 3 have exact representations and are expected
    // back untouched.
    auto unchanged = [] {
        return torv2_dmeasure == 7.0f && torv2_coef == 3.0f &&
               std::strcmp(torv2_smeasure, "before") == 0 && std::strcmp(torv2_unit, "before") == 0;
    };
    const std::string bad_reading = frame("    inf VDC    ");
    mark();
    EXPECT_EQ(torv2_prend_mesure(bad_reading.data(), bad_reading.size()), 303);
    EXPECT_TRUE(unchanged());
    // Marked afresh so that the secondary frame is judged on its own, whatever the measurement
    // call did.
    mark();
    EXPECT_EQ(torv2_prend_secondaire("5432a100" "01\r", 11), 303);
    EXPECT_TRUE(unchanged());

    // The display reads -12.3 and the prefix "m" gives the factor 1e-3, so -0.0123 is stored along
    // with the factor itself.
    const std::string reading = frame("- 012.3mADC    ");
    ASSERT_EQ(torv2_prend_mesure(reading.data(), reading.size()), 0);
    EXPECT_FLOAT_EQ(torv2_dmeasure, -0.0123f);
    EXPECT_FLOAT_EQ(torv2_coef, 1e-3f);
    EXPECT_STREQ(torv2_smeasure, "- 012.3");
    EXPECT_STREQ(torv2_unit, "mADC    ");
    // This frame has a blank prefix, which would mean factor 1 in a normal reading. The factor is
    // still 1e-3 from the reading before, so the order of these two calls matters.
    const std::string overflow = frame("  XXX.X VDC    ");
    ASSERT_EQ(torv2_prend_mesure(overflow.data(), overflow.size()), 0);
    EXPECT_FLOAT_EQ(torv2_coef, 1e-3f) << "an overflow keeps the factor applied last";

    CopyString(torv2_code_eeprom, "BEEF");
    EXPECT_EQ(torv2_prend_mot("12@4\r", 5), 303);
    EXPECT_STREQ(torv2_code_eeprom, "BEEF");

    torv2_point = 1;
    torv2_commut = 99;
    torv2_version = 7;
    torv2_sbat = 1234;
    // The frame is well formed but its first byte says model 2, which has its own code, 223, apart
    // from 303 for a malformed one.
    EXPECT_EQ(torv2_prend_status("2610010000\r", 11), 223) << "another model";
    // Here the model is right and the fault lies in the battery digits, near the end. Position 6
    // was readable before it, yet torv2_commut must still be 99: nothing is stored until the whole
    // frame has passed.
    EXPECT_EQ(torv2_prend_status("1610010000" "9:20\r", 15), 303);
    EXPECT_EQ(torv2_commut, 99);
    EXPECT_EQ(torv2_version, 7);
    // The decoder reports -1 for the battery of an eleven-byte frame; the caller must not store
    // that over the last known value, 1234.
    ASSERT_EQ(torv2_prend_status("1510010000\r", 11), 0);
    EXPECT_EQ(torv2_commut, 5);
    EXPECT_EQ(torv2_version, 1);
    EXPECT_EQ(torv2_sbat, 1234) << "a short status carries no battery value";
}
