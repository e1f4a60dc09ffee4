// Number texts of the reports and lists: "%f", five significant digits and
// two decimals, truncated and never rounded, whatever the locale.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "reports/impr.h"

namespace {

struct Cas {
    const char* source;
    const char* attendu;
};

}  // namespace

TEST(TextesNombres, FiveSignificantDigits) {
    const Cas cas[] = {
        {"0.020000", "0.0200"},       {"490.000000", "490.00"},   {"-490.000000", "-490.00"},
        {"4.9", "4.9000"},            {"1234", "1234.0"},         {"12345.678900", "12345"},
        {"1234567.000000", "1234567"}, {"-12.345678", "-12.345"}, {"0.999999", "0.9999"},
        {"-0.031250", "-0.0312"},     {"99999.999999", "99999"},  {"-7", "-7.0000"},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(cinq_digits(std::string(c.source)), c.attendu) << c.source;
        char destination[TAILLE_CHIFFRES];
        cinq_digits(c.source, destination);
        EXPECT_STREQ(destination, c.attendu) << c.source;
    }
}

TEST(TextesNombres, TwoDecimals) {
    const Cas cas[] = {
        {"12.345678", "12.34"}, {"0.5", "0.50"},          {"7", "7.00"},
        {"-1.234", "-1.23"},    {"-12.345678", "-12.34"}, {"99.999999", "99.99"},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(deux_chiffres_apres_virgule(std::string(c.source)), c.attendu) << c.source;
        char destination[TAILLE_CHIFFRES];
        deux_chiffres_apres_virgule(c.source, destination);
        EXPECT_STREQ(destination, c.attendu) << c.source;
    }
}

TEST(TextesNombres, DestinationIsNeverOverrun) {
    char petit[5] = {'x', 'x', 'x', 'x', 'x'};
    cinq_digits("490.000000", petit, 4);
    EXPECT_STREQ(petit, "490");
    EXPECT_EQ(petit[4], 'x');
    deux_chiffres_apres_virgule("-12.345678", petit, 4);
    EXPECT_STREQ(petit, "-12");
}

TEST(TextesNombres, PercentFWithADecimalPointInEveryLocale) {
    const struct {
        double valeur;
        const char* attendu;
    } cas[] = {
        {490.0f, "490.000000"},   {-12.345678, "-12.345678"}, {0.02f, "0.020000"},
        {4.9f, "4.900000"},       {1e7, "10000000.000000"},   {-0.0000004, "-0.000000"},
        {66.666664f, "66.666664"},
    };
    const std::string avant = std::setlocale(LC_NUMERIC, nullptr);
    std::string virgule;
    for (const char* nom : {"fr_FR.UTF-8", "fr_FR.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR",
                            "French_France.1252"})
        if (std::setlocale(LC_NUMERIC, nom) && std::localeconv()->decimal_point[0] == ',') {
            virgule = nom;
            break;
        }
    for (const std::string& locale : {std::string("C"), virgule}) {
        if (locale.empty()) continue;  // no decimal-comma locale on this machine
        std::setlocale(LC_NUMERIC, locale.c_str());
        for (const auto& c : cas) EXPECT_EQ(texte_f(c.valeur), c.attendu) << c.valeur << " in " << locale;
    }
    std::setlocale(LC_NUMERIC, avant.c_str());
}
