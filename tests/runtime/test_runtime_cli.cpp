// The programs' shared reading of a command line: what ends the program at
// once and with which status, and what it lets through.
#include <gtest/gtest.h>

#include "runtime/rt_cli.h"

#include <QCommandLineParser>

#include <optional>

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

TEST(LigneDeCommande, LaVersionEstCelleDuProjet) { EXPECT_STREQ(rt_cli_version(), QX_VERSION); }

}  // namespace
