// The laboratory settings file: what it selects, its errors, and the text
// written for it.
#include <gtest/gtest.h>

#include <string>

#include "uncertainty/uncertainty.h"

namespace {

TEST(LaboratorySettings, NoFileIsSimpleAcceptanceAt4To1) {
    const unc::SettingsParse p = unc::parse_laboratory_settings("");
    EXPECT_TRUE(p.errors.empty());
    EXPECT_EQ(p.settings.rule, unc::Rule::simple);
    EXPECT_EQ(p.settings.minimum_tur, 4.0);
    EXPECT_FALSE(p.settings.term);
    // U rounded to the nearest, no pass only at TUR 1 and below.
    EXPECT_EQ(p.settings.rounding, unc::Rounding::nearest);
    EXPECT_FALSE(p.settings.pass_needs_minimum_tur);
    EXPECT_EQ(p.settings.reliability_target, 90) << "calibration intervals aim at 90 % in tolerance";
}

TEST(LaboratorySettings, AFullFile) {
    const unc::SettingsParse p = unc::parse_laboratory_settings(
        "# Laboratory settings\r\n"
        "[Decision]\r\n"
        "Rule = method6\r\n"
        "minimum_tur = 3.5\r\n"
        "pass_needs_minimum_tur = Yes\r\n"
        "\n"
        "[uncertainty]\n"
        "rounding = up\n"
        "term = Leads and thermal EMF # not a comment\n"
        "term_ppm = 2\n"
        "term_digits = 0.5\n"
        "term_distribution = normal\n"
        "[intervals]\n"
        "reliability_target = 95 %\n"
        "[laboratory]\n"
        "name = Laboratoire d'\xC3\xA9talonnage = Nord\n"
        "; a comment\n"
        "[signature]\n"
        "nickname = lab\n");
    for (const auto& e : p.errors) ADD_FAILURE() << unc::describe(e);
    const unc::LaboratorySettings& s = p.settings;
    EXPECT_EQ(s.rule, unc::Rule::method6);
    EXPECT_EQ(s.minimum_tur, 3.5);
    EXPECT_TRUE(s.pass_needs_minimum_tur);
    EXPECT_EQ(s.rounding, unc::Rounding::up);
    ASSERT_TRUE(s.term);
    EXPECT_EQ(s.term->name, "Leads and thermal EMF # not a comment");
    EXPECT_EQ(s.term->ppm, 2);
    EXPECT_EQ(s.term->digits, 0.5);
    EXPECT_EQ(s.term->distribution, unc::Distribution::normal);
    EXPECT_EQ(s.reliability_target, 95);
    ASSERT_EQ(s.other.size(), 2u);
    EXPECT_EQ(s.other.at("laboratory.name"), "Laboratoire d'\xC3\xA9talonnage = Nord");
    EXPECT_EQ(s.other.at("signature.nickname"), "lab");

    // Written and read again: the same settings.
    const unc::SettingsParse again = unc::parse_laboratory_settings(unc::encode_laboratory_settings(s));
    EXPECT_TRUE(again.errors.empty());
    EXPECT_EQ(again.settings.rule, s.rule);
    EXPECT_EQ(again.settings.minimum_tur, s.minimum_tur);
    EXPECT_EQ(again.settings.pass_needs_minimum_tur, s.pass_needs_minimum_tur);
    EXPECT_EQ(again.settings.rounding, s.rounding);
    ASSERT_TRUE(again.settings.term);
    EXPECT_EQ(again.settings.term->name, s.term->name);
    EXPECT_EQ(again.settings.term->ppm, s.term->ppm);
    EXPECT_EQ(again.settings.term->digits, s.term->digits);
    EXPECT_EQ(again.settings.term->distribution, s.term->distribution);
    EXPECT_EQ(again.settings.reliability_target, s.reliability_target);
    EXPECT_EQ(again.settings.other, s.other);
}

TEST(LaboratorySettings, ErrorsNameTheLineAndKeepTheDefault) {
    const struct {
        const char* text;
        int line;
        const char* words;
    } cases[] = {
        {"[decision]\nrule = guard\n", 2, "unknown rule 'guard' (simple, guarded, method6 or rss)"},
        {"[decision]\nminimum_tur = 0\n", 2, "minimum_tur is a number above 0"},
        {"[decision]\nminimum_tur = 4,5\n", 2, "minimum_tur"},
        {"[decision]\nrisk = 2\n", 2, "unknown key risk in [decision]"},
        {"[decision]\nrule = guarded\nrule = rss\n", 3, "rule is already given on line 2"},
        {"rule = guarded\n", 1, "key outside a section"},
        {"[decision\n", 1, "ends with ]"},
        {"[a.b]\n", 1, "section name"},
        {"[decision]\nrule guarded\n", 2, "expected key = value"},
        {"[uncertainty]\nterm_ppm = -1\nterm = x\n", 2, "term_ppm is a number at or above 0"},
        {"[uncertainty]\nterm_distribution = uniform\nterm = x\n", 2, "rectangular or normal"},
        {"[uncertainty]\nterm_ppm = 3\n", 0, "has no name"},
        {"[decision]\npass_needs_minimum_tur = sometimes\n", 2, "pass_needs_minimum_tur is yes or no"},
        {"[uncertainty]\nrounding = down\n", 2, "rounding is nearest or up"},
        {"[uncertainty]\nround = up\n", 2, "unknown key round in [uncertainty] (rounding,"},
        {"[bench]\nhigh_voltage_confirmation = always\n", 2, "every_point or once_per_set_up"},
        {"[intervals]\nreliability_target = 100\n", 2, "reliability_target is a percentage from 50 to below 100"},
        {"[intervals]\nreliability_target = 0.9\n", 2, "(90 for 90 %)"},
        {"[intervals]\nreliability_target = 95\n[intervals]\ntarget = 90\n", 4, "unknown key target in [intervals]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const unc::SettingsParse p = unc::parse_laboratory_settings(c.text);
        ASSERT_EQ(p.errors.size(), 1u);
        EXPECT_EQ(p.errors[0].line, c.line);
        EXPECT_NE(p.errors[0].message.find(c.words), std::string::npos) << p.errors[0].message;
    }
    // A rule that could not be read stays simple acceptance, and says so.
    const unc::SettingsParse p = unc::parse_laboratory_settings(cases[0].text);
    EXPECT_EQ(p.settings.rule, unc::Rule::simple);
    // The first rule of a repeated key holds.
    EXPECT_EQ(unc::parse_laboratory_settings(cases[4].text).settings.rule, unc::Rule::guarded);
}

}  // namespace
