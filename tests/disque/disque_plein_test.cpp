// Every file the program writes, on a small file system that is really
// full: the write fails, the technician is told, the previous file stays
// byte for byte and nothing is left beside it. The kernel's own faults (a
// short write, a flush refused with ENOSPC), not the stand-in's.
#include <gtest/gtest.h>

#include "calib/calib.h"
#include "calib/etalon.h"
#include "calib/releve.h"
#include "common/disque_plein.h"
#include "common/programme.h"
#include "reports/rapport_texte.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_time.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/messages.h"
#include "shell/reglages.h"
#include "shell/shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace {

std::string lire(const std::string& chemin) {
    std::string t;
    rt_lire_fichier(chemin, &t);
    return t;
}

// ---------------------------------------------------------------- the helper itself

struct CasEcriture {
    const char* nom;
    size_t octets;        // size of the new content
    long long laisser;    // room left on the disk before the write
    bool reussit;
};

class EcritureDisque : public ::testing::TestWithParam<CasEcriture> {};

TEST_P(EcritureDisque, WholeOrNotAtAll) {
    const CasEcriture& c = GetParam();
    QX_DISQUE_PLEIN(disque, 64);
    const std::string cible = disque.fichier("target.txt");
    ASSERT_EQ(rt_ecrire_fichier(cible, "the previous content\n"), 0);
    ASSERT_TRUE(disque.remplir(c.laisser));
    const std::string nouveau(c.octets, 'n');
    const int r = rt_ecrire_fichier(cible, nouveau);
    if (c.reussit) {
        EXPECT_EQ(r, 0);
        EXPECT_EQ(lire(cible), nouveau);
    } else {
        EXPECT_EQ(r, -1) << "a failed write reported as done";
        EXPECT_EQ(lire(cible), "the previous content\n");
    }
    EXPECT_EQ(disque.fichiers(), QStringList{"target.txt"}) << "nothing left beside it";
}

INSTANTIATE_TEST_SUITE_P(
    DisquePlein, EcritureDisque,
    ::testing::Values(
        // Small enough to stay in the write buffer until the final flush.
        CasEcriture{"a_few_bytes_nothing_left", 10, 0, false},
        CasEcriture{"two_pages_nothing_left", 8000, 0, false},
        CasEcriture{"more_than_is_left", 40 * 1024, 24 * 1024, false},
        CasEcriture{"room_enough", 10, 16 * 1024, true},
        CasEcriture{"room_enough_for_pages", 12000, 28 * 1024, true}),
    [](const ::testing::TestParamInfo<CasEcriture>& i) { return std::string(i.param.nom); });

TEST(EcritureNouvelle, NeverReplacesAndLeavesNothingOnAFullDisk) {
    QTemporaryDir d;
    const std::string cible = QFile::encodeName(d.path()).toStdString() + "/run.json";
    ASSERT_EQ(rt_ecrire_fichier_nouveau(cible, "first\n"), 0);
    EXPECT_EQ(rt_ecrire_fichier_nouveau(cible, "second\n"), RT_FICHIER_EXISTE);
    EXPECT_EQ(lire(cible), "first\n");
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    QX_DISQUE_PLEIN(disque, 64);
    ASSERT_TRUE(disque.remplir(0));
    EXPECT_EQ(rt_ecrire_fichier_nouveau(disque.fichier("run.json"), "x"), -1);
    EXPECT_TRUE(disque.fichiers().isEmpty());
}

// ---------------------------------------------------------------- the program's files

class FichiersProgramme : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programme_.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(QX_BIN_DIR "/qx_torv2.uir"), programme_.path() + "/qx_torv2.uir"));
        rt_set_project_dir(QFile::encodeName(programme_.path()).toStdString());
        ASSERT_EQ(charger_panneaux_programme(), 0);
        rt_set_fixed_datetime("2025-07-14 09:30:00");
        langue_ = calib_langue;
        calib_langue = 1;
        CopyString(calib_num_multimetre, "SN-4711");
        for (int i = 0; i < NB_MOTS_SAUVES; ++i) CopyString(calib_data_eeprom[i], "0A1B");
        rt_set_popup_responder([this](const PopupRequest& r) {
            popups_.push_back(r.text);
            PopupAnswer a;
            a.button = 1;
            return a;
        });
    }
    void TearDown() override {
        rt_set_popup_responder({});
        rt_set_fixed_datetime("");
        liberer_panneaux_programme();
        rt_set_project_dir("");
        calib_repertoire_pv[0] = '\0';
        calib_langue = langue_;
    }
    bool vu_debut(const char* texte) const {
        const std::string debut(texte, 0, 24);
        for (const std::string& p : popups_)
            if (p.rfind(debut, 0) == 0) return true;
        return false;
    }

    QTemporaryDir programme_;
    std::vector<std::string> popups_;
    short langue_ = 0;
};

struct CasFichier {
    const char* nom;
    const char* fichier;  // the file already there ("" when none)
    // Writes it the way the program does, into the folder of the full disk.
    std::function<int(const std::string& dossier)> ecrire;
    // What the technician is told.
    std::function<const char*()> message;
};

// Error k of the table, in the current language.
const char* erreur(int k) { return calib_mess_err[4 * k + calib_langue]; }

TEST_F(FichiersProgramme, EachFileKindOnAFullDiskFailsLoudlyAndKeepsThePreviousOne) {
    const std::vector<CasFichier> cas = {
        {"settings file", "qx_torv2.ini",
         [](const std::string& d) {
             rt_set_project_dir(d);
             return calib_ecriture_config();
         },
         [] { return erreur(1); }},
        {"adjustment points", "points.cfg",
         [](const std::string& d) { return calib_etalon_sauve((d + "/points.cfg").c_str()); }, nullptr},
        {"report", "report.drv",
         [](const std::string& d) { return rapport_ecrire((d + "/report.drv").c_str(), std::string(3000, 'r')); },
         [] { return erreur(10); }},
        {"copy of the meter's words", "",
         [](const std::string& d) {
             CopyString(calib_repertoire_pv, d.c_str());
             releve_debut();
             const int r = calib_sauvegarde_eeprom();
             releve_fin(ISSUE_ABANDON);
             return r;
         },
         [] { return T(msg_sauvegarde_eeprom_echec); }},
        {"run record", "",
         [](const std::string& d) {
             CopyString(calib_repertoire_pv, d.c_str());
             releve_debut();
             releve_fin(ISSUE_TERMINEE);
             return releve_fichier[0] && QFileInfo::exists(QString::fromStdString(releve_fichier)) ? 0 : -1;
         },
         [] { return T(msg_releve_echec); }},
    };
    for (const CasFichier& c : cas) {
        SCOPED_TRACE(c.nom);
        QX_DISQUE_PLEIN(disque, 64);
        const std::string avant = "a good previous file\n";
        if (*c.fichier) {
            ASSERT_EQ(rt_ecrire_fichier(disque.fichier(c.fichier), avant), 0);
        }
        ASSERT_TRUE(disque.remplir(0));
        popups_.clear();
        releve_fichier[0] = '\0';
        EXPECT_NE(c.ecrire(disque.chemin()), 0) << "reported as written";
        rt_set_project_dir(QFile::encodeName(programme_.path()).toStdString());
        if (*c.fichier) {
            EXPECT_EQ(lire(disque.fichier(c.fichier)), avant);
            EXPECT_EQ(disque.fichiers(), QStringList{c.fichier});
        } else {
            EXPECT_TRUE(disque.fichiers().isEmpty()) << disque.fichiers().join(", ").toStdString();
        }
        if (c.message) {
            EXPECT_TRUE(vu_debut(c.message())) << "the technician is not told";
        }
    }
}

}  // namespace
