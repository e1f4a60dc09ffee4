// The records database in the program on the simulated bench: the
// fixture of the History window, Options > Records and the register of
// standards (a bench with its records database, prompts answered here).
#pragma once

#include "procedure/banc.h"

#include "calib/historique.h"
#include "calib/registre.h"
#include "calib/releve.h"
#include "runtime/rt_fichier.h"
#include "records/records.h"
#include "registre/reponses.h"
#include "runtime/rt_derive.h"
#include "shell/messages_banc.h"
#include "shell/messages_historique.h"
#include "shell/messages_registre.h"
#include "shell/messages_saisie.h"
#include "shell/shell.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <optional>

inline std::string sortie(const QStringList& args, int* code) {
    QProcess p;
    p.start("bash", args);
    p.waitForFinished(120000);
    *code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed().toStdString();
}

inline const QString kCluster = QStringLiteral(QX_SOURCE_DIR "/tools/pg-cluster.sh");

class Historique : public Banc {
protected:
    void SetUp() override {
        Banc::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        registre_options_register_callbacks();
        for (int id : {P_REGISTRE, P_HISTORIQUE}) {
            tab_fenetre[id] = LoadPanel(tab_fenetre[P_PRINCIPAL], "qx_torv2.uir", id);
            ASSERT_GT(tab_fenetre[id], 0) << id;
        }
        SetPanelPos(tab_fenetre[P_HISTORIQUE], 66, 0);
        calib_change_langue_panel(calib_langue);
        CopyString(calib_operateur, "Ana");
        uri = "sqlite:" + repertoire() + "/db/records.sqlite";
        registre_forcer_emplacement(uri);
        registre_demarrage();
        // Prompts are answered here, every other popup as the bench does.
        rt_set_popup_responder([this](const PopupRequest& r) {
            if (r.kind != PopupRequest::Prompt) return repondre(r);
            popups.push_back(r);
            PopupAnswer a;
            a.button = raison ? 1 : 2;
            if (raison) a.text = *raison;
            return a;
        });
    }
    void TearDown() override {
        if (!IsSkipped()) {
            registre_fermer();
            registre_forcer_emplacement("");
            releve_apres_ecriture(nullptr);
        }
        Banc::TearDown();
    }

    static int h() { return tab_fenetre[P_HISTORIQUE]; }
    static int o() { return tab_fenetre[P_REGISTRE]; }
    static int infos() { return tab_fenetre[P_INFOS]; }
    static int constat() { return tab_fenetre[P_CONSTAT]; }
    static int visible(int panel, int control) {
        int v = -1;
        GetCtrlAttribute(panel, control, ATTR_VISIBLE, &v);
        return v;
    }
    static int grise_sur(int panel, int control) {
        int v = -1;
        GetCtrlAttribute(panel, control, ATTR_DIMMED, &v);
        return v;
    }
    static std::vector<std::string> lignes(int panel, int control) {
        int n = 0;
        GetNumListItems(panel, control, &n);
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i) {
            std::string t;
            GetLabelFromIndex(panel, control, i, &t);
            v.push_back(t);
        }
        return v;
    }
    static bool menus_grises() {
        int v = -1;
        GetMenuBarAttribute(GetPanelMenuBar(tab_fenetre[P_PRINCIPAL]), MENU_FICHIER, ATTR_DIMMED, &v);
        return v == 1;
    }

    // A verification of a 5 V point (its range's gain as given) and a 50 V
    // point (its range right), on a day; stops with the statement shown.
    void verification_jusquau_constat(const char* quand, double gain) {
        rt_set_fixed_datetime(quand);
        sim_set_range_error(SIM_R_5V, gain, 0.0);
        sim_set_range_error(SIM_R_50V, 1.0, 0.0);
        liste({{F_VDC, 1, 4.9f, 400}, {F_VDC, 2, 49.0f, 400}});
        demarrer(cf_menu_verification);
        verifier_phase();
        ASSERT_TRUE(rt_panel_visible(constat())) << "statement panel";
    }
    void verification(const char* quand, double gain) {
        verification_jusquau_constat(quand, gain);
        confirmer_constat();
        ASSERT_FALSE(procedure_ouverte());
    }
    std::unique_ptr<records::Database> base(const std::string& u) {
        std::string error;
        auto b = records::Database::open(*records::parse_location(u).location, &error);
        EXPECT_TRUE(b) << error;
        return b;
    }
    // Pictures of the panels for a look at them (QX_TEST_CAPTURES=DIR).
    static void capture(int panel, const char* nom) {
        const char* dossier = std::getenv("QX_TEST_CAPTURES");
        if (!dossier || !*dossier) return;
        auto* w = static_cast<QWidget*>(rt_panel_widget(tab_fenetre[P_PRINCIPAL]));
        if (panel != tab_fenetre[P_PRINCIPAL]) w = static_cast<QWidget*>(rt_panel_widget(panel));
        QCoreApplication::processEvents();
        w->grab().save(QString::fromLocal8Bit(dossier) + "/" + nom + ".png");
    }
    // The as-found error of a point of a run record, percent of its tolerance,
    // from the record itself.
    static double ecart_du_releve(const std::string& fichier, double valeur) {
        const auto r = nlohmann::json::parse(lire(fichier));
        for (const auto& ph : r["verifications"])
            for (const auto& p : ph["points"])
                if (std::fabs(p["value"].get<double>() - valeur) < 1e-6) {
                    const double v = p["value"], mn = p["limits"][0], mx = p["limits"][1];
                    return (p["reading"].get<double>() - v) / ((mx - mn) / 2.0) * 100.0;
                }
        ADD_FAILURE() << "no point " << valeur << " in " << fichier;
        return 0.0;
    }

    std::string uri;
    std::optional<std::string> raison;  // typed into a prompt; none: Cancel
};

// With the register of standards: C-77, due 2025-06-30, and C-88, due 2026-03-31.
class Etalons : public Historique {
protected:
    void SetUp() override {
        Historique::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto b = base(uri);
        ASSERT_TRUE(b);
        std::string error;
        ASSERT_TRUE(b->add_standard({0, "CAL-5500", "C-77", "CERT-77", "2024-06-30", "2025-06-30", ""}, "Lab", &error))
            << error;
        ASSERT_TRUE(b->add_standard({0, "CAL-5500", "C-88", "CERT-88", "2025-03-31", "2026-03-31", ""}, "Lab", &error))
            << error;
        liste({{F_VDC, 1, 4.9f, 400}});
    }
    // The information panel of a verification with instrument 1 as given.
    void ouvrir(const char* modele, const char* numero) {
        CopyString(calib_calibrateur1, modele);
        CopyString(calib_calib1_num, numero);
        cf_menu_verification(0, 0, nullptr, 0);
        ASSERT_TRUE(rt_panel_visible(infos()));
    }
    long long derogations() {
        long long n = 0;
        for (const records::AuditEntry& e : audit_of(*base(uri))) n += e.action == "standard override";
        return n;
    }
    // A run started from the panel, ended at once by Cancel.
    void abandonner() {
        reponses.push_back({T(msg_verif_abandon), 1});
        bouton(P_CALIB_ABANDON);
        reponses.clear();
        ASSERT_FALSE(procedure_ouverte());
    }
};
