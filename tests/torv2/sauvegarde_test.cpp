// The EEPROM backup text: reader from a table of texts, writer, and the two
// together.
#include <gtest/gtest.h>

#include <string>

#include "torv2/torv2_sauvegarde.h"

TEST(Torv2Backup, ReaderTakesWordLinesCommentsAndBlankLines) {
    struct Case {
        const char* name;
        std::string text;
        int line;           // 0 with an empty error: read
        const char* error;  // part of the error text
        torv2_mots words;   // when read
    };
    std::string today;  // the tool's old form: 64 bare lines
    torv2_mots all;
    for (int a = 0; a < 64; ++a) {
        char line[16];
        // Address 5 gives "05 0505": the word starts at offset 3 and is four characters long. The
        // largest, 63 times 0x0101, is 3F3F, so the width holds for the whole range.
        std::snprintf(line, sizeof line, "%02d %04X\n", a, 0x0101 * a);
        today += line;
        all[a] = std::string(line + 3, 4);
    }
    const Case cases[] = {
        {"old_form", today, 0, "", all},
        {"comments_and_blank_lines",
         "# TORV II EEPROM backup\n#model code: 1\n\n05 1234\n   \n  # indented comment\n", 0, "",
         {{5, "1234"}}},
        {"crlf_and_lower_case", "# x\r\n00 abcd\r\n63 0f0F\r\n", 0, "", {{0, "ABCD"}, {63, "0F0F"}}},
        {"last_line_without_end_and_any_order", "12 0001\n03 FFFF", 0, "", {{3, "FFFF"}, {12, "0001"}}},
        {"trailing_blanks", "07 1234  \t\n", 0, "", {{7, "1234"}}},
        {"empty", "", 0, "no word", {}},
        {"comments_only", "# nothing\n\n", 0, "no word", {}},
        {"duplicated_address", "# x\n05 1234\n06 0000\n05 1234\n", 4, "given twice (first on line 2)", {}},
        {"bad_hex_digit", "05 12G4\n", 1, "\"G\" is not a hexadecimal digit", {}},
        {"control_byte", std::string("05 12\0" "4\n", 8), 1, "byte 0x00 is not a hexadecimal digit", {}},
        {"address_64", "00 0000\n64 0000\n", 2, "address 64 is not 00 to 63", {}},
        {"address_99", "99 0000\n", 1, "address 99", {}},
        {"one_digit_address", "5 1234\n", 1, "not a word line", {}},
        {"three_hex_digits", "05 123\n", 1, "not a word line", {}},
        {"five_hex_digits", "05 12345\n", 1, "not a word line", {}},
        {"tab_separator", "05\t1234\n", 1, "not a word line", {}},
        {"two_blanks", "05  1234\n", 1, "not a word line", {}},
        {"negative_address", "-5 1234\n", 1, "not a word line", {}},
        {"text", "hello\n", 1, "not a word line", {}},
    };
    for (const Case& c : cases) {
        const torv2_sauvegarde r = torv2_sauvegarde_lit(c.text);
        EXPECT_EQ(r.ligne, c.line) << c.name;
        // The empty string marks a readable row; a plain search for it would succeed in whatever
        // message came back, so success needs its own exact check.
        if (*c.error == '\0') {
            EXPECT_EQ(r.erreur, "") << c.name;
            EXPECT_EQ(r.mots, c.words) << c.name;
        } else {
            EXPECT_NE(r.erreur.find(c.error), std::string::npos) << c.name << ": " << r.erreur;
            EXPECT_TRUE(r.mots.empty()) << c.name << ": no word from a file with an error";
        }
    }
}

TEST(Torv2Backup, WrittenTextReadsBackAndBadWordsMakeNoText) {
    // The words are given out of address order and in mixed case: the text comes out sorted and
    // keeps "0a1B", while the reader raises it to "0A1B".
    const torv2_mots words = {{63, "FFFF"}, {0, "0a1B"}, {34, "8003"}};
    // The serial number holds a line feed on purpose. The header turns it into a blank; otherwise
    // "X" would start a line of its own, without a comment sign, and the reader would refuse the
    // text.
    const auto header = torv2_sauvegarde_entete("qxtorv2-meter", 10, 1, "SN 4711\nX", "2024-11-03 14:05:09");
    std::string text;
    std::string error;
    ASSERT_EQ(torv2_sauvegarde_ecrit(words, header, &text, &error), 0) << error;
    EXPECT_EQ(text,
              "# TORV II EEPROM backup\n"
              "# program: qxtorv2-meter\n"
              "# model code: 10\n"
              "# bench-top: yes\n"
              "# serial number: SN 4711 X\n"
              "# date: 2024-11-03 14:05:09\n"
              "00 0a1B\n"
              "34 8003\n"
              "63 FFFF\n");
    const torv2_sauvegarde back = torv2_sauvegarde_lit(text);
    ASSERT_EQ(back.erreur, "");
    EXPECT_EQ(back.mots, (torv2_mots{{0, "0A1B"}, {34, "8003"}, {63, "FFFF"}}));

    // An empty serial number drops its header line altogether instead of leaving a label with no
    // value.
    const auto no_serial = torv2_sauvegarde_entete("p", 1, 0, "", "d");
    ASSERT_EQ(torv2_sauvegarde_ecrit({{1, "0000"}}, no_serial, &text, &error), 0);
    EXPECT_EQ(text.find("serial"), std::string::npos);
    EXPECT_NE(text.find("# bench-top: no\n"), std::string::npos);

    // Addresses just outside both ends of 0 to 63, then a digit that is not hexadecimal, a word
    // too short and one too long.
    for (const torv2_mots& bad : {torv2_mots{{64, "0000"}}, torv2_mots{{-1, "0000"}},
                                  torv2_mots{{5, "12G4"}}, torv2_mots{{5, "123"}},
                                  torv2_mots{{5, "12345"}}}) {
        // The marker shows that a refusal leaves the caller's text alone. The error is emptied on
        // each pass so that a message from the previous bad word cannot satisfy the last check.
        text = "untouched";
        error.clear();
        EXPECT_EQ(torv2_sauvegarde_ecrit(bad, {}, &text, &error), -1);
        EXPECT_EQ(text, "untouched");
        EXPECT_FALSE(error.empty());
    }
}
