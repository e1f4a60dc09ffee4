// The calibrator's answers read from their bytes: what each parser takes,
// and the answers it refuses rather than guess.
#include <gtest/gtest.h>

#include "instruments/answers.h"

using namespace instruments;

namespace {

TEST(CalibratorAnswers, IdentificationHasFourFieldsAndAModel) {
    const auto id = parse_idn("FLUKE,5522A,1234567,1.9\r\n");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->maker, "FLUKE");
    EXPECT_EQ(id->model, "5522A");
    EXPECT_EQ(id->serial, "1234567");
    EXPECT_EQ(id->version, "1.9");
    const auto blanks = parse_idn("  QXSIM , CAL-5000 ,, 2 \n");
    ASSERT_TRUE(blanks);
    EXPECT_EQ(blanks->model, "CAL-5000");
    EXPECT_EQ(blanks->serial, "");
    for (const char* bad : {"", "FLUKE,5522A,123", "FLUKE,5522A,1,2,3", ",5522A,1,2", "FLUKE,,1,2",
                            "FLU\x01KE,5522A,1,2"})
        EXPECT_FALSE(parse_idn(bad)) << bad;
}

TEST(CalibratorAnswers, ErrorQueueEntries) {
    const struct {
        const char* answer;
        int code;
        const char* text;
    } kGood[] = {
        {"0,\"No error\"\n", 0, "No error"},
        {"-222,\"Data out of range\"", -222, "Data out of range"},
        {"+12 , \"Output \"\"A\"\" overload\" \r\n", 12, "Output \"A\" overload"},
        {"-113,\"\"", -113, ""},
    };
    for (const auto& g : kGood) {
        SCOPED_TRACE(g.answer);
        const auto e = parse_err(g.answer);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, g.code);
        EXPECT_EQ(e->text, g.text);
    }
    for (const char* bad : {"", "0", "0,No error", "x,\"text\"", "-,\"t\"", "1234567,\"t\"", "0,\"open",
                            "0,\"a\"b\"", "0,\"a\" trailing"})
        EXPECT_FALSE(parse_err(bad)) << bad;
}

TEST(CalibratorAnswers, OutputReadback) {
    const auto o = parse_out("1.9000E+00,V,4.0000E+02\n");
    ASSERT_TRUE(o);
    EXPECT_DOUBLE_EQ(o->value, 1.9);
    EXPECT_EQ(o->unit, "V");
    EXPECT_DOUBLE_EQ(o->frequency, 400.0);
    const auto lower = parse_out("-4.9e-3,a,0");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->unit, "A");
    EXPECT_DOUBLE_EQ(lower->value, -4.9e-3);
    for (const char* bad : {"", "1.9,V", "1.9,V,400,1", "1.9,VOLT,0", "nan,V,0", "inf,V,0", "1e999,V,0",
                            "1.9,V,-1", "0x10,V,0", "1.9 V,V,0"})
        EXPECT_FALSE(parse_out(bad)) << bad;
}

TEST(CalibratorAnswers, OperatingAndSettled) {
    EXPECT_EQ(parse_oper("1\n"), std::optional<bool>(true));
    EXPECT_EQ(parse_oper(" 0\r\n"), std::optional<bool>(false));
    for (const char* bad : {"", "2", "ON", "10"}) EXPECT_FALSE(parse_oper(bad)) << bad;
    EXPECT_TRUE(parse_opc("1\r\n"));
    for (const char* bad : {"", "0", "11", "+1"}) EXPECT_FALSE(parse_opc(bad)) << bad;
}

}  // namespace
