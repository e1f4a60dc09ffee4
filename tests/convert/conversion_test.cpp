// Coefficient words: the worked examples and the limits of each word.
#include <gtest/gtest.h>

#include "calib/convert.h"
#include "calib/rms.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

// The values count from 0 and index the name array in libelle, so a kind added or moved here must
// be added or moved there too.
enum Sorte { OFFSET1, OFFSET2, PENTE1, PENTE2, PENTE3 };

// One row drives one of five converters: the offset kinds read texte, the slope kinds read pente,
// and the other input is left null or 0. A refused row has resultat -1 and empty expected words. A
// null mot2 means there is no second word to compare.
struct CasMot {
    Sorte sorte;
    const char* texte;  // OFFSET1 / OFFSET2
    float pente;        // PENTE1 / 2 / 3
    int resultat;
    const char* mot;    // PENTE2: the tenths word
    const char* mot2;   // PENTE2: the digits word
};

// Infinity and NaN have no digits to store. NaN also makes every ordered comparison false, so a
// converter that only tests for "too large" or "too small" would let it through.
const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// For "-0.25" the digits give 25, times ten 250, and the minus sign adds 8 to the first digit:
// 8250. With a first digit of 7 the sum is 15, so -0.799 becomes F990. The second offset kind has
// no factor of ten: -12.34 gives 1234, then 9234. In the two-word slope, tenths 4 to 9 belong to
// 0.4 to 0.9 and tenths 0 to 3 to 1.0 to 1.3, so one digit is enough without the integer part;
// slopes outside that span are refused.
const CasMot kCas[] = {
    // The decimal point goes, the number is times ten, the sign is in the first digit.
    {OFFSET1, "-0.25", 0, 0, "8250", nullptr},
    {OFFSET1, "0.79", 0, 0, "0790", nullptr},
    {OFFSET1, "0.00", 0, 0, "0000", nullptr},
    {OFFSET1, "-0.00", 0, 0, "0000", nullptr},
    {OFFSET1, "-000.25", 0, 0, "8250", nullptr},
    {OFFSET1, " 000.35", 0, 0, "0350", nullptr},
    {OFFSET1, "  00.90", 0, 0, "0900", nullptr},
    {OFFSET1, " 0.0012", 0, 0, "0120", nullptr},
    {OFFSET1, "- 000.3", 0, 0, "8030", nullptr},  // the meter's blank after its sign
    {OFFSET1, "0.799", 0, 0, "7990", nullptr},
    {OFFSET1, "-0.799", 0, 0, "F990", nullptr},
    {OFFSET1, "0.800", 0, -1, "", nullptr},       // 8000 would read as -0
    {OFFSET1, "-0.800", 0, -1, "", nullptr},
    {OFFSET1, " 99999999999999999999", 0, -1, "", nullptr},
    {OFFSET1, " ", 0, -1, "", nullptr},           // overflow shown by the meter
    {OFFSET1, " .OL ", 0, -1, "", nullptr},
    {OFFSET1, "", 0, -1, "", nullptr},
    {OFFSET2, "12.34", 0, 0, "1234", nullptr},
    {OFFSET2, "-12.34", 0, 0, "9234", nullptr},
    {OFFSET2, " 0.0012", 0, 0, "0012", nullptr},
    {OFFSET2, "-0.0300", 0, 0, "8300", nullptr},
    {OFFSET2, "79.99", 0, 0, "7999", nullptr},
    {OFFSET2, "-79.99", 0, 0, "F999", nullptr},
    {OFFSET2, "80.00", 0, -1, "", nullptr},
    {OFFSET2, " 0.8123", 0, -1, "", nullptr},
    {OFFSET2, "-", 0, -1, "", nullptr},
    // Deviation from 1 in units of 0.00001, the first decimal dropped.
    {PENTE1, nullptr, 1.01234f, 0, "1234", nullptr},
    {PENTE1, nullptr, 0.98766f, 0, "9234", nullptr},
    {PENTE1, nullptr, 1.0f, 0, "0000", nullptr},
    {PENTE1, nullptr, 0.999999f, 0, "0000", nullptr},
    {PENTE1, nullptr, 1.07999f, 0, "7999", nullptr},
    {PENTE1, nullptr, 0.92001f, 0, "F999", nullptr},
    {PENTE1, nullptr, 1.08f, -1, "", nullptr},
    {PENTE1, nullptr, 0.92f, -1, "", nullptr},
    {PENTE1, nullptr, 1.1f, -1, "", nullptr},     // tenths digit 1: would be written as 0000
    {PENTE1, nullptr, 0.5f, -1, "", nullptr},
    {PENTE1, nullptr, 12.0f, -1, "", nullptr},
    {PENTE1, nullptr, kInf, -1, "", nullptr},
    {PENTE1, nullptr, kNaN, -1, "", nullptr},
    // First decimal in its own word, decimals 2 to 5 in the other.
    {PENTE2, nullptr, 1.2f, 0, "0002", "0000"},
    {PENTE2, nullptr, 0.65432f, 0, "0006", "5432"},
    {PENTE2, nullptr, 0.4f, 0, "0004", "0000"},
    {PENTE2, nullptr, 1.39999f, 0, "0003", "9999"},
    {PENTE2, nullptr, 0.999999f, 0, "0000", "0000"},  // rounds to 1.00000
    {PENTE2, nullptr, 0.39999f, -1, "", ""},
    {PENTE2, nullptr, 1.4f, -1, "", ""},
    {PENTE2, nullptr, 2.5f, -1, "", ""},
    {PENTE2, nullptr, -0.5f, -1, "", ""},
    {PENTE2, nullptr, kInf, -1, "", ""},
    // Four decimals, rounded; the integer part is not stored.
    {PENTE3, nullptr, 1.23456f, 0, "2346", nullptr},
    {PENTE3, nullptr, 0.9f, 0, "9000", nullptr},
    {PENTE3, nullptr, 0.45662f, 0, "4566", nullptr},
    {PENTE3, nullptr, 1.79994f, 0, "7999", nullptr},
    {PENTE3, nullptr, 1.99996f, -1, "", nullptr},  // rounds to 2.0000
    {PENTE3, nullptr, -0.1f, -1, "", nullptr},
    {PENTE3, nullptr, kNaN, -1, "", nullptr},
};

std::string libelle(const CasMot& c) {
    static const char* const noms[] = {"offset1", "offset2", "pente1", "pente2", "pente3"};
    std::string s = noms[c.sorte];
    // Text input is quoted so that a blank or empty reading still shows in a failure message.
    s += c.texte ? " \"" + std::string(c.texte) + "\"" : " " + std::to_string(c.pente);
    return s;
}

}  // namespace

TEST(Conversion, WordsAndTheirLimits) {
    for (const CasMot& c : kCas) {
        SCOPED_TRACE(libelle(c));
        // The filler differs from every expected word, so a converter that returns without
        // touching its output fails. On refusal the word must come back empty, not stale, and for
        // the two-word slope both must.
        char mot[TAILLE_MOT] = "xxxx";
        char mot2[TAILLE_MOT] = "yyyy";
        int r = 0;
        switch (c.sorte) {
        case OFFSET1: r = conversion_offset1(c.texte, mot); break;
        case OFFSET2: r = conversion_offset2(c.texte, mot); break;
        case PENTE1: r = conversion_pente1(c.pente, mot); break;
        case PENTE2: r = conversion_pente2(c.pente, mot, mot2); break;
        case PENTE3: r = conversion_pente3(c.pente, mot); break;
        }
        EXPECT_EQ(r, c.resultat);
        EXPECT_STREQ(mot, c.mot);
        if (c.mot2) {
            EXPECT_STREQ(mot2, c.mot2);
        }
    }
}

// The magnitude stays decimal and only the first digit carries the sign: 2501 has first digit 2,
// plus 8 is 10, hence A501. Magnitudes stop at 7999 because 8000 would look the same as a negative
// zero.
TEST(Conversion, SignedWord) {
    struct {
        long long n;
        int r;
        const char* mot;
    } const cas[] = {{-123, 0, "8123"}, {123, 0, "0123"}, {-2501, 0, "A501"}, {-7999, 0, "F999"},
                     {7999, 0, "7999"}, {0, 0, "0000"},   {8000, -1, ""},     {-8000, -1, ""}};
    for (const auto& c : cas) {
        char mot[TAILLE_MOT] = "xxxx";
        EXPECT_EQ(mot_signe(c.n, mot), c.r) << c.n;
        EXPECT_STREQ(mot, c.mot) << c.n;
    }
}

TEST(Conversion, ReadingNumber) {
    struct {
        const char* texte;
        bool ok;
        float valeur;
    } const cas[] = {
        {"-0.25", true, -0.25f},  {" 512.43", true, 512.43f}, {"- 001.2", true, -1.2f},
        {"-000.25", true, -0.25f}, {" 0998.2", true, 998.2f}, {"+3", true, 3.0f},
        {" ", false, 0},          {"", false, 0},            {" .OL ", false, 0},
        {"-", false, 0},
    };
    for (const auto& c : cas) {
        // The starting value matches no expected number, so reporting success without storing a
        // result is caught. After a refusal the variable is not checked.
        float v = 12345.0f;
        EXPECT_EQ(calib_lecture_nombre(c.texte, &v), c.ok) << '"' << c.texte << '"';
        if (c.ok) {
            // The comparison is exact: parsing must give the very float the compiler makes from
            // the literal.
            EXPECT_EQ(v, c.valeur) << '"' << c.texte << '"';
        }
    }
}

// Word 34: the residue times 100, negated for models 0 and 8.
TEST(Conversion, RmsResidueWord) {
    // For -0.05 the product is -5, written 8005 for model 2, while models 0 and 8 flip it to 5 and
    // get 0005. A residue of 0.004 gives 0.4, which becomes 0000, and 80.0 reaches 8000, one past
    // the largest magnitude.
    struct {
        double y;
        int modele;
        int r;
        const char* mot;
    } const cas[] = {
        {-0.05, 2, 0, "8005"}, {-0.05, 0, 0, "0005"}, {-0.05, 8, 0, "0005"}, {0.3, 1, 0, "0030"},
        {0.3, 8, 0, "8030"},   {0.004, 1, 0, "0000"}, {79.99, 1, 0, "7999"}, {-79.99, 13, 0, "F999"},
        {80.0, 1, -1, ""},     {std::nan(""), 1, -1, ""},
    };
    for (const auto& c : cas) {
        char mot[TAILLE_MOT] = "xxxx";
        // The model is part of the message because the same residue appears with several models
        // and different words.
        EXPECT_EQ(rms_mot_residu(c.y, c.modele, mot), c.r) << c.y << " model " << c.modele;
        EXPECT_STREQ(mot, c.mot) << c.y << " model " << c.modele;
    }
}
