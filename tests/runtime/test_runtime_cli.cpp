// The programs' shared reading of a command line: what ends the program at
// once and with which status, and what it lets through.
#include <gtest/gtest.h>

#include "runtime/rt_cli.h"

#include <QCommandLineParser>

#include <cstdio>
#include <optional>
#include <string>

namespace {

struct CasLigne {
    const char* nom;
    QStringList args;
    std::optional<int> attendu;  // nullopt: the program goes on
};

class LigneDeCommande : public ::testing::TestWithParam<CasLigne> {};

TEST_P(LigneDeCommande, FinitOuContinueSelonLaLigne) {
    const CasLigne& c = GetParam();
    QCommandLineParser p;
    p.addOption({QStringLiteral("runs"), QStringLiteral("runs"), QStringLiteral("N")});
    p.addOption({QStringLiteral("force"), QStringLiteral("replace")});
    p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("a file"));
    EXPECT_EQ(rt_cli_parse(p, c.args), c.attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, LigneDeCommande,
    ::testing::Values(CasLigne{"aide", {"prog", "--help"}, 0}, CasLigne{"aide_courte", {"prog", "-h"}, 0},
                      CasLigne{"version", {"prog", "--version"}, 0}, CasLigne{"version_courte", {"prog", "-v"}, 0},
                      CasLigne{"aide_apres_une_erreur_de_valeur", {"prog", "--help", "x"}, 0},
                      CasLigne{"option_inconnue", {"prog", "--nope"}, 2},
                      // Qt's --help-all would be left to the program, which would run.
                      CasLigne{"aide_de_qt", {"prog", "--help-all"}, 2},
                      CasLigne{"valeur_manquante", {"prog", "--runs"}, 2},
                      CasLigne{"ligne_correcte", {"prog", "--runs", "3", "--force", "f.json"}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(LigneDeCommande, EntierHorsBornesOuMalEcritEstUneErreurDUsage) {
    struct {
        const char* valeur;
        std::optional<long long> attendu;
    } cas[] = {{"12", 12}, {"0", std::nullopt}, {"101", std::nullopt}, {"abc", std::nullopt},
               {"12x", std::nullopt}, {" 12", std::nullopt}, {"100", 100}, {"1", 1}};
    for (const auto& c : cas) {
        QCommandLineParser p;
        p.addOption({QStringLiteral("runs"), QStringLiteral("runs"), QStringLiteral("N")});
        ASSERT_EQ(rt_cli_parse(p, {"prog", "--runs", c.valeur}), std::nullopt) << c.valeur;
        EXPECT_EQ(rt_cli_integer(p, QStringLiteral("runs"), 1, 100), c.attendu) << c.valeur;
    }
}

TEST(LigneDeCommande, NombreDecimalLuAvecUnPointDansSesBornes) {
    struct {
        const char* valeur;
        std::optional<double> attendu;
    } cas[] = {{"0.05", 0.05}, {"0", 0.0}, {"60", 60.0}, {"1,5", std::nullopt}, {"-0.1", std::nullopt},
               {"60.01", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}, {"", std::nullopt},
               {"2 ", std::nullopt}};
    for (const auto& c : cas) {
        QCommandLineParser p;
        p.addOption({QStringLiteral("settle"), QStringLiteral("settle"), QStringLiteral("S")});
        ASSERT_EQ(rt_cli_parse(p, {"prog", "--settle", c.valeur}), std::nullopt) << c.valeur;
        EXPECT_EQ(rt_cli_real(p, QStringLiteral("settle"), 0.0, 60.0), c.attendu) << c.valeur;
    }
}

// An option with a default keeps it when absent and takes the value given.
TEST(LigneDeCommande, OptionAvecUnDefaut) {
    QCommandLineParser p;
    p.addOption({QStringLiteral("port"), QStringLiteral("port"), QStringLiteral("N")});
    p.addOption({QStringLiteral("settle"), QStringLiteral("settle"), QStringLiteral("S")});
    ASSERT_EQ(rt_cli_parse(p, {"prog", "--port", "5025"}), std::nullopt);
    int port = -1;
    double settle = 0.05;
    EXPECT_TRUE(rt_cli_read_integer(p, QStringLiteral("port"), 0, 65535, &port));
    EXPECT_TRUE(rt_cli_read_real(p, QStringLiteral("settle"), 0.0, 60.0, &settle));
    EXPECT_EQ(port, 5025);
    EXPECT_EQ(settle, 0.05);
    EXPECT_FALSE(rt_cli_read_integer(p, QStringLiteral("port"), 0, 100, &port));
    EXPECT_EQ(port, 5025) << "left as it was after the error";
}

// Qt's own options of a program with a window, read before the window exists.
TEST(LigneDeCommande, OptionsDeQtLaisseesAQt) {
    struct {
        QStringList args;
        std::optional<int> attendu;
    } cas[] = {{{"prog", "-platform", "offscreen", "-style=fusion", "-reverse", "--runs", "3"}, std::nullopt},
               {{"prog", "--platform", "xcb", "-qwindowgeometry", "640x480"}, std::nullopt},
               {{"prog", "-platform"}, 2},
               {{"prog", "-plat", "offscreen"}, 2},
               {{"prog", "-h"}, 0}};
    for (const auto& c : cas) {
        QCommandLineParser p;
        p.addOption({QStringLiteral("runs"), QStringLiteral("runs"), QStringLiteral("N")});
        rt_cli_accept_qt_options(p);
        EXPECT_EQ(rt_cli_parse(p, c.args), c.attendu) << c.args.join(' ').toStdString();
        if (!c.attendu) {
            EXPECT_FALSE(p.helpText().contains("platform")) << "Qt's options stay out of the help";
        }
    }
}

// The streams given receive the help and the usage errors, not the process's.
TEST(LigneDeCommande, EcritSurLesFluxDonnes) {
    std::FILE* sortie = std::tmpfile();
    std::FILE* erreurs = std::tmpfile();
    ASSERT_TRUE(sortie && erreurs);
    auto lire = [](std::FILE* f) {
        std::rewind(f);
        std::string s;
        for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
        return s;
    };
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Checks things."));
    EXPECT_EQ(rt_cli_parse(p, {"/usr/bin/outil", "--help"}, {sortie, erreurs}), 0);
    QCommandLineParser q;
    EXPECT_EQ(rt_cli_parse(q, {"/usr/bin/outil", "--nope"}, {sortie, erreurs}), 2);
    EXPECT_EQ(rt_cli_usage_error(QStringLiteral("later")), 2);
    const std::string aide = lire(sortie);
    EXPECT_EQ(aide.rfind("Usage: outil [options]\nChecks things.\n", 0), 0u) << "named, not by its path: " << aide;
    EXPECT_EQ(lire(erreurs), "outil: Unknown option 'nope'. (see --help)\noutil: later (see --help)\n");
    std::fclose(sortie);
    std::fclose(erreurs);
    QCommandLineParser r;  // the process's own streams again
    EXPECT_EQ(rt_cli_parse(r, {"prog"}), std::nullopt);
}

TEST(LigneDeCommande, LaVersionEstCelleDuProjet) { EXPECT_STREQ(rt_cli_version(), QX_VERSION); }

}  // namespace
