// The uncertainty of the points and the laboratory's decision rule in whole
// procedures on the simulated bench: the reports stay byte for byte what
// they were whatever the rule, the saved reading shows its U and zone, the
// settings' problems are said, and the certificate of a combined run is made
// from its record in both languages.
#include "banc.h"

#include "calib/incertitude.h"
#include "certificate/record.h"
#include "common/dcc_verif.h"
#include "dcc/dcc.h"
#include "shell/messages_certificat.h"
#include "uncertainty/uncertainty.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

const char* const kRapports[] = {"ajustage.dra", "mesures.drv", "mesures2.drv", "constat.dcv", "constat2.dcv"};

// The pages of a PDF as pdftotext gives them, columns kept on their lines.
QStringList pages_pdf(const std::string& chemin) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(chemin), QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

}  // namespace

class Incertitude : public Banc {
protected:
    void SetUp() override {
        Banc::SetUp();
        if (IsSkipped()) return;
        for (char* c : {calib_ste_calib, calib_ste_client, calib_num_dossier, calib_ville, calib_service,
                        calib_operateur, calib_temperature, calib_humidite, calib_commentaire, calib_calibrateur1,
                        calib_calib1_num, calib_calib1_valid, calib_calib1_interval, calib_calibrateur2,
                        calib_calib2_num, calib_calibrateur3, calib_calib3_num})
            c[0] = '\0';
    }

    void laboratoire(const std::string& texte) {
        ASSERT_EQ(rt_ecrire_fichier(chemin("laboratory.ini"), texte, RT_ECRITURE_BINAIRE), 0);
    }

    // The bench as it was at the start: a meter with its factory errors.
    void remettre_banc() {
        sim_reset();
        sim_set_pacing(false);
        SimFlags f = sim_state().flags;
        f.resol = true;
        sim_set_flags(f);
        std::copy(table.begin(), table.end(), calib_etalon);
        nb_fichiers.clear();
        popups.clear();
        impressions.clear();
        releve_fichier[0] = '\0';
    }

    // A combined procedure on the built-in list, every statement confirmed
    // as it stands; the reports it leaves.
    std::map<std::string, std::string> combinee() {
        liste_par_defaut();
        demarrer(cf_menu_verifajust);
        verifier_phase();
        confirmer_constat();
        EXPECT_TRUE(MODE == 2 && SOUS_MODE == 0) << "the adjustment phase starts";
        ajuster_phase();
        verifier_phase();
        confirmer_constat();
        EXPECT_FALSE(procedure_ouverte());
        EXPECT_STREQ(calib_texte_erreur_fatale, "");
        std::map<std::string, std::string> r;
        for (const char* n : kRapports) r[n] = lire(chemin(n));
        return r;
    }

    // The meter's DC voltage ranges without error: the readings are the standards.
    static void tensions_justes() {
        for (SimRange r : {SIM_R_500MV, SIM_R_500MV_NEG, SIM_R_5V}) sim_set_range_error(r, 1.0, 0.0);
    }

    // A verification of one point (VDC 5 V, the meter right), to its statement.
    void verifier_un_point() {
        tensions_justes();
        liste({{F_VDC, 1, 4.9f, 400}});
        demarrer(cf_menu_verification);
        boucles(4);
        bouton(P_CALIB_ACTION);
        boucles(2);
        finir();
    }

    // Next until the statement panel, then confirmed.
    void finir() {
        for (int garde = 0; garde < 10 && rt_panel_visible(calib()); ++garde) bouton(P_CALIB_SUITE);
        ASSERT_TRUE(rt_panel_visible(tab_fenetre[P_CONSTAT]));
        confirmer_constat();
        ASSERT_FALSE(procedure_ouverte());
    }

    // What a certificate and its DCC must state, typed in the procedure
    // information, and the laboratory's register and country.
    void laboratoire_complet(const std::string& plus = {}) {
        laboratoire(
            "[decision]\nrule = guarded\n"
            "[laboratory]\nname = Laboratoire de M\xC3\xA9trologie du Nord\naddress1 = 12 rue des Mesures\n"
            "country = FR\nemail = metrologie@example.org\n"
            "[certificate]\nnumber_prefix = QX-\nauthorised_by = Claire Dumont\n" + plus +
            "[standard-calibrator]\nmodel = QX-TORV2 SIM\nserial = SIM-000001\ndescription = Multifunction calibrator\n"
            "certificate = CAL-2025-0042\ndue = 2026-03-31\n");
        informations_completes();
    }

    // The procedure information a certificate needs: customer, place, conditions, the standard's number.
    static void informations_completes() {
        CopyString(calib_ste_client, "Hydro Vosges");
        CopyString(calib_ville, "Lille");
        CopyString(calib_operateur, "J. Martin");
        CopyString(calib_temperature, "23 +/- 1");
        CopyString(calib_humidite, "45");
        CopyString(calib_calibrateur1, "QX-TORV2 SIM");
        CopyString(calib_calib1_num, "SIM-000001");
    }

    bool demande(message_groupe g) const {
        for (const PopupRequest& p : popups)
            if (p.text == T(g)) return true;
        return false;
    }
    const PopupRequest* popup_titre(message_groupe g) const {
        for (const PopupRequest& p : popups)
            if (p.title == T(g)) return &p;
        return nullptr;
    }
};

// The reports of the procedures keep every byte whatever rule the laboratory
// chose, even where its guard band puts many readings in the conditional
// zones: the rule's verdict is beside the program's, in the record only.
TEST_F(Incertitude, EveryDecisionRuleLeavesTheReportsByteForByte) {
    const std::map<std::string, std::string> sans = combinee();
    for (const auto& [nom, octets] : sans) ASSERT_FALSE(octets.empty()) << nom;
    // A bench without laboratory.ini is asked nothing new.
    EXPECT_FALSE(demande(msg_cert_question));
    EXPECT_EQ(popup_titre(msg_inc_problemes_titre), nullptr);
    QJsonObject r = json(releve_fichier);
    EXPECT_EQ(r["decision"].toObject()["rule"].toString(), "simple");
    EXPECT_FALSE(r["decision"].toObject()["laboratory_settings"].toBool());

    for (const unc::RuleInfo& regle : unc::rules) {
        SCOPED_TRACE(std::string(regle.key));
        remettre_banc();
        // A large lab-wide term, so that the guard bands take in many readings.
        laboratoire(std::string("[decision]\nrule = ") + std::string(regle.key) +
                    "\n[uncertainty]\nterm = Bench wiring\nterm_ppm = 5000\n[certificate]\noffer = no\n");
        const std::map<std::string, std::string> avec = combinee();
        for (const char* n : kRapports) EXPECT_EQ(avec.at(n), sans.at(n)) << n;
        EXPECT_EQ(popup_titre(msg_inc_problemes_titre), nullptr);
        EXPECT_FALSE(demande(msg_cert_question)) << "offer = no";

        r = json(releve_fichier);
        EXPECT_EQ(r["decision"].toObject()["rule"].toString().toStdString(), regle.key);
        EXPECT_TRUE(r["decision"].toObject()["laboratory_settings"].toBool());
        int evalues = 0, conditionnels = 0, retenus = 0;
        for (const QJsonValue& phase : r["verifications"].toArray())
            for (const QJsonValue& v : phase.toObject()["points"].toArray()) {
                const QJsonObject p = v.toObject();
                const QJsonObject u = p["uncertainty"].toObject();
                if (p["status"].toString() != "measured" || p["function"].toString() == "Test Line") continue;
                ++evalues;
                conditionnels += u["zone"].toString().startsWith("conditional");
                EXPECT_EQ(u["decision_rule"].toString().toStdString(), regle.key);
                // Where U reaches the tolerance no rule passes a reading: at best a conditional pass.
                const bool retenu = u["pass_withheld"].toBool();
                retenus += retenu;
                if (u["tur"].isDouble() && u["tur"].toDouble() <= 1) {
                    EXPECT_NE(u["zone"].toString(), "pass") << p["label"].toString().toStdString();
                }
                if (retenu) {
                    EXPECT_EQ(u["zone"].toString(), "conditional pass");
                    EXPECT_LE(u["tur"].toDouble(), 1.0);
                }
                // Simple acceptance is otherwise the program's own verdict.
                if (regle.rule == unc::Rule::simple && !retenu) {
                    EXPECT_EQ(u["zone"].toString() == "pass", p["verdict"].toString() != "out of tolerance")
                        << p["label"].toString().toStdString() << " " << p["value"].toDouble();
                }
            }
        EXPECT_EQ(evalues, 2 * 54);
        // The rule decided otherwise than the program at many points, and no report shows it;
        // under simple acceptance only where U reaches the tolerance (the 5000 ppm term does so often).
        // Guarded acceptance needs no such cap: its guard band w = U leaves no pass below TUR 1.
        if (regle.rule == unc::Rule::guarded) {
            EXPECT_EQ(retenus, 0);
        } else {
            EXPECT_GE(retenus, 5);
        }
        if (regle.rule == unc::Rule::simple) {
            EXPECT_EQ(conditionnels, retenus);
        } else {
            EXPECT_GE(conditionnels, 5);
        }
    }
}

// After Save, beside the saved reading: U with its unit, the TUR, the zone;
// a new point clears them. VDC 500 mV on the simulated calibrator (model
// code 1, T = 0.265 mV at 490 mV, 0.02 mV at 0): u_c = 0.0042062 mV, U =
// 0.0084 mV, TUR 31.5; at 0 mV U = 0.0058 mV, TUR 3.4, below 4:1.
TEST_F(Incertitude, TheSavedReadingShowsItsUncertaintyAndZone) {
    laboratoire("[decision]\nrule = guarded\n[certificate]\noffer = no\n");
    tensions_justes();
    liste({{F_VDC, 0, 490.0f, 400}, {F_VDC, 0, 0.0f, 400}});
    demarrer(cf_menu_verification);
    ASSERT_TRUE(rt_panel_visible(calib()));
    boucles(4);
    EXPECT_EQ(texte(calib(), P_CALIB_INCERTITUDE), "") << "nothing before Save";
    bouton(P_CALIB_ACTION);
    EXPECT_EQ(texte(calib(), P_CALIB_INCERTITUDE), "U = 0.0084 mV (k = 2)   TUR 31.5");
    EXPECT_EQ(texte(calib(), P_CALIB_ZONE), "Pass");
    boucles(2);
    bouton(P_CALIB_SUITE);
    EXPECT_EQ(texte(calib(), P_CALIB_INCERTITUDE), "") << "the next point starts clean";
    EXPECT_EQ(texte(calib(), P_CALIB_ZONE), "");
    boucles(4);
    bouton(P_CALIB_ACTION);
    EXPECT_EQ(texte(calib(), P_CALIB_INCERTITUDE), "U = 0.0058 mV (k = 2)   TUR 3.4 < 4:1");
    boucles(2);
    finir();

    const QJsonObject r = json(releve_fichier);
    const QJsonArray points = r["verifications"].toArray()[0].toObject()["points"].toArray();
    const QJsonObject u = points[0].toObject()["uncertainty"].toObject();
    EXPECT_FLOAT_EQ(static_cast<float>(u["expanded"].toDouble()), 0.0084f);
    EXPECT_NEAR(u["combined"].toDouble(), 0.0042062, 1e-7);
    EXPECT_NEAR(u["tur"].toDouble(), 0.265 / 0.0084, 2e-3);
    EXPECT_EQ(u["zone"].toString(), "pass");
    // Guarded acceptance: the limits narrowed by U.
    const QJsonArray a = u["acceptance_limits"].toArray();
    EXPECT_NEAR(a[0].toDouble(), 490 - 0.265 + 0.0084, 1e-4);
    EXPECT_NEAR(a[1].toDouble(), 490 + 0.265 - 0.0084, 1e-4);
    EXPECT_FALSE(u["low_tur"].toBool());
    // The readings of the steady series before Save, the saved one among them.
    const QJsonArray lectures = u["readings"].toArray();
    ASSERT_GE(lectures.size(), 2);
    for (const QJsonValue& l : lectures) EXPECT_FLOAT_EQ(static_cast<float>(l.toDouble()), static_cast<float>(points[0].toObject()["reading"].toDouble()));
    const QJsonArray c = u["contributions"].toArray();
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0].toObject()["source"].toString(), "reference standard");
    EXPECT_EQ(c[0].toObject()["name"].toString(), "QX-TORV2 SIM");
    EXPECT_EQ(c[2].toObject()["source"].toString(), "repeatability");
    EXPECT_TRUE(points[1].toObject()["uncertainty"].toObject()["low_tur"].toBool());
    const QJsonObject d = r["decision"].toObject();
    EXPECT_EQ(d["rule"].toString(), "guarded");
    EXPECT_EQ(d["accuracy_table"].toObject()["chosen_by"].toString(), "calibrator identification");
}

// A few readings that differ know their scatter poorly: the record, the
// panel and the plot state Student's k for the finite degrees of freedom.
// VDC 500 mV at 490 mV (model code 1, T = 0.265 mV) read 490.02, 490.01,
// 490.00 before Save: s = 0.01 mV with nu = 2, u_c = 0.010849 mV, nu_eff =
// 2.77, k = 4.53, U = 0.049 mV, TUR 5.4. The same point read alike keeps k = 2
// and U = 0.0084 mV, and the measurement report is the same byte for byte.
TEST_F(Incertitude, FewDifferingReadingsTakeStudentsCoverageFactor) {
    const struct {
        const char* quoi;
        std::vector<double> decalages;  // mV, one reading each, the saved one last
        const char* panneau;
        double k;
        double nu_eff;  // NaN: null in the record (infinite)
    } cas[] = {
        {"alike", {0, 0, 0}, "U = 0.0084 mV (k = 2)   TUR 31.5", 2.0, NAN},
        {"differing", {0.02, 0.01, 0}, "U = 0.049 mV (k = 4.53)   TUR 5.4", 4.53, 2.7703},
    };
    std::string rapport;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        remettre_banc();
        laboratoire("[certificate]\noffer = no\n");
        tensions_justes();
        liste({{F_VDC, 0, 490.0f, 400}});
        demarrer(cf_menu_verification);
        ASSERT_TRUE(rt_panel_visible(calib()));
        for (double d : c.decalages) {
            sim_set_range_error(SIM_R_500MV, 1.0, d);
            boucles(1);
        }
        bouton(P_CALIB_ACTION);
        EXPECT_EQ(texte(calib(), P_CALIB_INCERTITUDE), c.panneau);
        boucles(1);
        finir();

        const QJsonObject u = json(releve_fichier)["verifications"].toArray()[0].toObject()["points"].toArray()[0]
                                  .toObject()["uncertainty"].toObject();
        const QJsonArray lectures = u["readings"].toArray();
        ASSERT_EQ(lectures.size(), static_cast<qsizetype>(c.decalages.size()));
        for (qsizetype i = 0; i < lectures.size(); ++i)
            EXPECT_FLOAT_EQ(static_cast<float>(lectures[i].toDouble()), static_cast<float>(490 + c.decalages[i]));
        EXPECT_FLOAT_EQ(static_cast<float>(u["coverage_factor"].toDouble()), static_cast<float>(c.k));
        EXPECT_FLOAT_EQ(static_cast<float>(u["coverage_probability"].toDouble()), 0.9545f);
        if (std::isnan(c.nu_eff)) {
            EXPECT_TRUE(u["effective_degrees_of_freedom"].isNull());
        } else {
            // The readings are the meter's singles: 490.02 is 490.019989.
            EXPECT_NEAR(u["effective_degrees_of_freedom"].toDouble(), c.nu_eff, 2e-3);
        }
        const QJsonArray contributions = u["contributions"].toArray();
        ASSERT_EQ(contributions.size(), 3);
        EXPECT_TRUE(contributions[0].toObject()["degrees_of_freedom"].isNull()) << "a Type B term";
        EXPECT_EQ(contributions[2].toObject()["degrees_of_freedom"].toDouble(), 2.0) << "three readings";
        // U is k u_c rounded as it always was.
        EXPECT_FLOAT_EQ(static_cast<float>(u["expanded"].toDouble()),
                        static_cast<float>(unc::round_two_digits(c.k * u["combined"].toDouble())));
        const std::string r = lire(chemin("mesures.drv"));
        ASSERT_FALSE(r.empty());
        if (rapport.empty()) rapport = r;
        else EXPECT_EQ(r, rapport) << "the report does not change";
    }
}

// A default bench (no laboratory.ini) on the simulated meter, whose readings
// of a point are alike: every U is 2 u_c rounded as before, k = 2 and
// infinite degrees of freedom (null).
TEST_F(Incertitude, ADefaultRunKeepsKTwoAndItsUncertainties) {
    combinee();
    const QJsonObject r = json(releve_fichier);
    int points = 0;
    for (const QJsonValue& phase : r["verifications"].toArray())
        for (const QJsonValue& v : phase.toObject()["points"].toArray()) {
            const QJsonObject u = v.toObject()["uncertainty"].toObject();
            if (!u["expanded"].isDouble()) continue;
            ++points;
            EXPECT_EQ(u["coverage_factor"].toDouble(), 2.0);
            EXPECT_TRUE(u["effective_degrees_of_freedom"].isNull());
            EXPECT_FLOAT_EQ(static_cast<float>(u["expanded"].toDouble()),
                            static_cast<float>(unc::round_two_digits(2 * u["combined"].toDouble())));
        }
    EXPECT_GE(points, 100);
}

// A calibrator of another make: the simulated bench's, answering as a Fluke.
int identifier_fluke(std::string* identite) {
    if (identite) *identite = "Fluke,5522A,1,1.0";
    return 0;
}

// What is wrong with the settings is said once at the start, with the rule
// that applies instead, and kept in the record; a bench without settings
// hears nothing of a missing table.
TEST_F(Incertitude, SettingsProblemsAreSaidOnceAndRecorded) {
    calibrateur fluke = calibrateur_simule;
    fluke.identifier = identifier_fluke;
    const struct {
        const char* quoi;
        const char* laboratoire;  // nullptr: no file
        bool simule;              // the simulated calibrator's identification, else a Fluke's
        const char* instrument1;
        const char* probleme;     // in the record (and said when there are settings); nullptr: none
        const char* regle;
        bool u;                   // the points have an U
    } cas[] = {
        {"a rule misspelt", "[decision]\nrule = gaurded\n", true, "", "line 2: unknown rule 'gaurded'", "simple", true},
        {"no table for the calibrator", "[decision]\nrule = rss\n", false, "Fluke 5522A",
         "holds the model of the calibrator \"Fluke,5522A,1,1.0\" or \"Fluke 5522A\"", "rss", false},
        {"the table by the first instrument", "[decision]\nrule = rss\n", false, "QX-TORV2 SIM", nullptr, "rss", true},
        {"no settings, no table", nullptr, false, "", "holds the model of the calibrator \"Fluke,5522A,1,1.0\"",
         "simple", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        remettre_banc();
        QFile::remove(dir.path() + "/laboratory.ini");
        if (c.laboratoire) laboratoire(std::string(c.laboratoire) + "[certificate]\noffer = no\n");
        calib_calibrateur_installer(c.simule ? &calibrateur_simule : &fluke);
        CopyString(calib_calibrateur1, c.instrument1);
        verifier_un_point();
        int dits = 0;
        for (const PopupRequest& p : popups) dits += p.title == T(msg_inc_problemes_titre);
        const QJsonObject r = json(releve_fichier);
        const bool dire = c.probleme && c.laboratoire;
        EXPECT_EQ(dits, dire ? 1 : 0);
        if (dire) {
            const PopupRequest* p = popup_titre(msg_inc_problemes_titre);
            ASSERT_NE(p, nullptr);
            EXPECT_NE(p->text.find(c.probleme), std::string::npos) << p->text;
            EXPECT_NE(p->text.find(incertitude_texte_regle(*unc::rule_from_key(c.regle))), std::string::npos) << p->text;
        }
        bool trouve = false;
        for (const QJsonValue& e : r["decision"].toObject()["problems"].toArray())
            trouve = trouve || (c.probleme && e.toString().contains(QString::fromUtf8(c.probleme)));
        EXPECT_EQ(trouve, c.probleme != nullptr);
        EXPECT_EQ(r["decision"].toObject()["rule"].toString().toStdString(), c.regle);
        const QJsonObject u =
            r["verifications"].toArray()[0].toObject()["points"].toArray()[0].toObject()["uncertainty"].toObject();
        EXPECT_EQ(u["expanded"].isDouble(), c.u);
        EXPECT_EQ(u["no_budget_reason"].isString(), !c.u);
        EXPECT_EQ(u["zone"].toString(), "pass");
    }
    calib_calibrateur_installer(&calibrateur_simule);
}

// At the end of a combined run the certificate is offered; made from the
// run's record (a copy is left in build/tests/procedure), it holds, in either language, what a certificate must: on
// every page the laboratory, the number and page N of M; the item, the
// customer, the dates, the conditions, the standards with their
// certificates and due dates, the results before and after adjustment with
// U and TUR as the record has them, the rule and its statement.
TEST_F(Incertitude, TheCertificateOfACombinedRunFromItsRecordInBothLanguages) {
    laboratoire(
        "[decision]\nrule = guarded\n"
        "[laboratory]\nname = Laboratoire de M\xC3\xA9trologie du Nord\naddress1 = 12 rue des Mesures\n"
        "address2 = 59000 Lille\naccreditation = Accreditation No. 2-0042\n"
        "[certificate]\nnumber_prefix = QX-\nauthorised_by = Claire Dumont\nauthorised_role = Head of laboratory\n"
        "[standard-calibrator]\nmodel = QX-TORV2 SIM\nserial = SIM-000001\ndescription = Multifunction calibrator\n"
        "certificate = CAL-2025-0042\ndue = 2026-03-31\n");
    const struct {
        short langue;
        const char* fichier;
        const char* page;  // %1 of %2
        const char* numero;
        const char* avant, *apres;
        const char* regle;
        const char* declaration;
        const char* temperature;
    } langues[] = {
        {1, "certificate_en.pdf", "Page %1 of %2", "Certificate No. %1", "Results before adjustment (as found)",
         "Results after adjustment (as left)", "Guarded acceptance, guard band w = U",
         "Statement: the item conforms to the stated tolerances at every point measured", "Temperature 23.0 ± 1.0 °C"},
        {0, "certificat_fr.pdf", "Page %1 sur %2", "Certificat n° %1", "Résultats avant ajustage (état à réception)",
         "Résultats après ajustage (état à restitution)", "Acceptation avec zone de garde w = U",
         "Déclaration : l'instrument est conforme aux tolérances indiquées en tous les points mesurés",
         "Température 23,0 ± 1,0 °C"},
    };
    for (const auto& l : langues) {
        SCOPED_TRACE(l.fichier);
        remettre_banc();
        calib_langue = l.langue;
        informations_completes();
        std::string pdf;
        rt_set_popup_responder([&](const PopupRequest& r) {
            if (r.kind == PopupRequest::FileSelect && r.fileTypes == "*.pdf") {
                popups.push_back(r);
                pdf = chemin(l.fichier);
                return PopupAnswer{VAL_NEW_FILE_SELECTED, pdf};
            }
            return repondre(r);
        });
        combinee();
        EXPECT_TRUE(demande(msg_cert_question));
        ASSERT_FALSE(pdf.empty()) << "the certificate's file was asked";
        const QStringList pages = pages_pdf(pdf);
        ASSERT_GE(pages.size(), 3);
        // Left in build/tests/procedure for a look (pdftoppm -png).
        const QString garde = QStringLiteral(QX_BIN_DIR "/../tests/procedure");
        QDir().mkpath(garde);
        QFile::remove(garde + "/" + l.fichier);
        QFile::copy(QString::fromStdString(pdf), garde + "/" + l.fichier);
        const QString tout = pages.join(QLatin1Char('\n'));
        const QString simple = tout.simplified();

        const QJsonObject r = json(releve_fichier);
        const QString numero = QStringLiteral("QX-20250714-") + r["run_id"].toString().left(8).toUpper();
        for (int i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            EXPECT_TRUE(pages[i].contains(QString::fromUtf8("Laboratoire de Métrologie du Nord")));
            EXPECT_TRUE(pages[i].contains(QString::fromUtf8(l.numero).arg(numero)));
            EXPECT_TRUE(pages[i].contains(QString::fromUtf8(l.page).arg(i + 1).arg(pages.size())));
        }
        for (const char* s : {"12 rue des Mesures", "Accreditation No. 2-0042", "Hydro Vosges", "TORV II", "SN-4711",
                              "2025-07-14", "Claire Dumont", "Head of laboratory", "QX-TORV2 SIM", "SIM-000001",
                              "Multifunction calibrator", "CAL-2025-0042", "2026-03-31", "k = 2"})
            EXPECT_TRUE(tout.contains(QString::fromUtf8(s))) << s;
        EXPECT_TRUE(tout.contains(QString::fromUtf8(l.temperature)));
        EXPECT_TRUE(tout.contains(QString::fromUtf8(l.regle)));
        EXPECT_TRUE(simple.contains(QString::fromUtf8(l.declaration)));
        const int avant = tout.indexOf(QString::fromUtf8(l.avant)), apres = tout.indexOf(QString::fromUtf8(l.apres));
        ASSERT_GE(avant, 0);
        ASSERT_GT(apres, avant);

        // The first point of each phase, on its line with the record's figures.
        const QJsonArray phases = r["verifications"].toArray();
        ASSERT_EQ(phases.size(), 2);
        for (int k = 0; k < 2; ++k) {
            const QJsonObject p = phases[k].toObject()["points"].toArray()[0].toObject();
            const QJsonObject u = p["uncertainty"].toObject();
            auto nombre = [&](double v, int d) {
                QString t = QString::number(v, 'f', d);
                if (l.langue == 0) t.replace(QLatin1Char('.'), QLatin1Char(','));
                return t;
            };
            const QString ligne = QStringLiteral("VDC 500 mV %1 mV %2 %3 %4 %5 %6")
                                      .arg(nombre(490, 2), nombre(p["reading"].toDouble(), 2),
                                           nombre(p["limits"].toArray()[0].toDouble(), 2),
                                           nombre(p["limits"].toArray()[1].toDouble(), 2),
                                           nombre(u["expanded"].toDouble(), 4), nombre(u["tur"].toDouble(), 1));
            const QString table = k == 0 ? tout.mid(avant, apres - avant) : tout.mid(apres);
            bool vu = false;
            for (const QString& t : table.split(QLatin1Char('\n'))) vu = vu || t.simplified().startsWith(ligne);
            EXPECT_TRUE(vu) << "phase " << k << ": " << ligne.toStdString();
        }
    }
}

// A run whose certificate would lack what a certificate must state (here the
// customer and the location): the end of the procedure names what is
// missing and makes nothing; where the laboratory allows drafts it offers
// one, proposed under the record's name marked "-draft", marked on every
// page and not signed.
TEST_F(Incertitude, AnIncompleteRunsCertificateSaysWhatItLacks) {
    const std::string reglages =
        "[decision]\nrule = guarded\n"
        "[standard-calibrator]\nmodel = QX-TORV2 SIM\ncertificate = CAL-2025-0042\ndue = 2026-03-31\n";
    for (const bool brouillons : {false, true}) {
        SCOPED_TRACE(brouillons ? "drafts allowed" : "no drafts");
        remettre_banc();
        laboratoire(reglages + (brouillons ? "[certificate]\ndrafts = yes\n" : ""));
        calib_langue = 1;
        CopyString(calib_temperature, "23");
        CopyString(calib_humidite, "45");
        CopyString(calib_calibrateur1, "QX-TORV2 SIM");
        CopyString(calib_calib1_num, "SIM-000001");
        std::string pdf, propose;
        rt_set_popup_responder([&](const PopupRequest& r) {
            if (r.kind == PopupRequest::FileSelect && r.fileTypes == "*.pdf") {
                popups.push_back(r);
                propose = r.fileSpec;
                pdf = chemin("brouillon.pdf");
                return PopupAnswer{VAL_NEW_FILE_SELECTED, pdf};
            }
            return repondre(r);
        });
        verifier_un_point();

        EXPECT_FALSE(demande(msg_cert_question)) << "no certificate is offered";
        const char* const manque = "it lacks the customer; the location of calibration.";
        bool dit = false;
        for (const PopupRequest& p : popups) dit = dit || (p.title == T(msg_cert_titre) && p.text.find(manque) != std::string::npos);
        EXPECT_TRUE(dit) << "what is missing is named";
        if (!brouillons) {
            EXPECT_TRUE(pdf.empty()) << "nothing is made";
            continue;
        }
        ASSERT_FALSE(pdf.empty()) << "the draft's file was asked";
        const std::string releve = releve_fichier;
        const std::string nom = releve.substr(releve.find_last_of('/') + 1);
        EXPECT_EQ(propose, nom.substr(0, nom.rfind('.')) + "-draft.pdf");
        const QStringList pages = pages_pdf(pdf);
        ASSERT_FALSE(pages.isEmpty());
        for (const QString& p : pages) EXPECT_TRUE(p.contains(QStringLiteral("DRAFT – not a certificate")));
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Not signed: a draft is never signed.")));
    }
}

// After the certificate, its DCC is offered beside it under the same name;
// the DCC written holds the very PDF the technician got, is valid against
// the schema, and holds the record's figures digit for digit. Where the
// laboratory turned it off, nothing is asked; where it lacks its country,
// the technician is told the DCC cannot be made.
TEST_F(Incertitude, TheDccIsOfferedBesideTheCertificateWithItInside) {
    std::string why;
    const QString schemas = dcc_verif::schemas(&why);
    for (const char* cas : {"offered", "dcc = no", "no country"}) {
        SCOPED_TRACE(cas);
        const bool offert = std::string(cas) == "offered";
        remettre_banc();
        laboratoire_complet(std::string(cas) == "dcc = no" ? "dcc = no\n" : "");
        if (std::string(cas) == "no country") {
            std::string texte = lire(chemin("laboratory.ini"));
            texte.erase(texte.find("country = FR\n"), 13);
            laboratoire(texte);
        }
        std::string pdf, xml, propose;
        rt_set_popup_responder([&](const PopupRequest& r) {
            if (r.kind == PopupRequest::FileSelect && (r.fileTypes == "*.pdf" || r.fileTypes == "*.xml")) {
                popups.push_back(r);
                std::string& quoi = r.fileTypes == "*.pdf" ? pdf : xml;
                if (r.fileTypes == "*.xml") propose = r.fileSpec;
                quoi = chemin(r.fileTypes == "*.pdf" ? "certificat-2025.pdf" : "certificat-2025.xml");
                return PopupAnswer{VAL_NEW_FILE_SELECTED, quoi};
            }
            return repondre(r);
        });
        combinee();
        ASSERT_FALSE(pdf.empty()) << "the certificate was made";
        EXPECT_EQ(demande(msg_dcc_question), offert);
        bool dit = false;
        for (const PopupRequest& p : popups)
            dit = dit || (p.title == T(msg_cert_titre) && p.text.find("the laboratory's country") != std::string::npos);
        EXPECT_EQ(dit, std::string(cas) == "no country");
        if (!offert) {
            EXPECT_TRUE(xml.empty());
            continue;
        }
        ASSERT_FALSE(xml.empty()) << "the DCC's file was asked";
        EXPECT_EQ(propose, "certificat-2025.xml") << "beside the PDF, of its name";
        const std::string octets = lire(xml);
        ASSERT_FALSE(octets.empty());
        const dcc_verif::Read d = dcc_verif::read(QByteArray::fromStdString(octets));
        EXPECT_EQ(d.error, "");
        EXPECT_EQ(d.document.toStdString(), lire(pdf)) << "the PDF the technician got is inside";
        EXPECT_EQ(d.language, "en");
        const std::vector<std::string> off = dcc_verif::differences(lire(releve_fichier), d);
        EXPECT_TRUE(off.empty()) << off.size() << " differences, the first: " << (off.empty() ? "" : off[0]);
        if (!schemas.isEmpty()) {
            EXPECT_EQ(dcc_verif::invalid(schemas, QString::fromStdString(xml)), "");
        }
    }
    if (schemas.isEmpty()) GTEST_SKIP() << "not validated: " << why;
}

// A real verification with an overload and a point not measured, in French
// and English: its DCC is valid and holds the record's figures, the overload
// and the point not measured without a figure.
TEST_F(Incertitude, TheDccOfARunWithAnOverloadAndAPointNotMeasured) {
    std::string why;
    const QString schemas = dcc_verif::schemas(&why);
    // Next without Save: confirmed.
    reponses.push_back({msg_desactivation_verif[0], 1});
    reponses.push_back({msg_desactivation_verif[1], 1});
    for (const short langue : {short(0), short(1)}) {
        SCOPED_TRACE(langue == 0 ? "fr" : "en");
        remettre_banc();
        laboratoire_complet("offer = no\n");
        calib_langue = langue;
        tensions_justes();
        liste({{F_VDC, 1, 4.9f, 400}, {F_VDC, 0, 490.0f, 400}, {F_VDC, 0, 100.0f, 400}, {F_VAC, 1, 49.0f, 400}});
        demarrer(cf_menu_verification);
        ASSERT_TRUE(rt_panel_visible(calib())) << calib_texte_erreur_fatale;
        for (int garde = 0; garde < 40 && rt_panel_visible(calib()); ++garde) {
            if (suite_sans_enregistrer()) continue;
            const pt_mesure* p = pt_mesure_courante;
            // Twice its input on the 5 V range: past the display, an overload.
            sim_set_range_error(SIM_R_5V, p->fonction == F_VDC && p->gamme == 1 ? 2.0 : 1.0, 0.0);
            boucles(3);
            // 100 mV is passed by without Save: not measured.
            if (!(p->fonction == F_VDC && p->gamme == 0 && p->valeur == 100.0f)) bouton(P_CALIB_ACTION);
            bouton(P_CALIB_SUITE);
        }
        ASSERT_TRUE(rt_panel_visible(tab_fenetre[P_CONSTAT])) << calib_texte_erreur_fatale;
        confirmer_constat();

        const std::string record = lire(releve_fichier);
        const QJsonArray points = json(releve_fichier)["verifications"].toArray()[0].toObject()["points"].toArray();
        ASSERT_EQ(points.size(), 4);
        EXPECT_TRUE(points[0].toObject()["overload"].toBool()) << "the run has its overload";
        EXPECT_EQ(points[2].toObject()["status"].toString(), "not measured");
        const auto sections = cert::laboratory_sections(chemin("laboratory.ini"), true, nullptr);
        ASSERT_TRUE(sections);
        const std::string xml = chemin(langue == 0 ? "dcc_fr.xml" : "dcc_en.xml");
        const dcc::Issued i = dcc::issue_record_dcc(record, *sections, std::nullopt, {2025, 7, 16}, xml);
        ASSERT_TRUE(i.written) << i.error;
        EXPECT_FALSE(i.draft);
        const dcc_verif::Read d = dcc_verif::read(QByteArray::fromStdString(lire(xml)));
        EXPECT_EQ(d.language, langue == 0 ? "fr" : "en");
        const std::vector<std::string> off = dcc_verif::differences(record, d);
        EXPECT_TRUE(off.empty()) << off.size() << " differences, the first: " << (off.empty() ? "" : off[0]);
        ASSERT_EQ(d.phases.size(), 1u);
        ASSERT_EQ(d.phases[0].results.size(), 4u);
        EXPECT_FALSE(d.phases[0].results[0].by_ref.at("basic_measuredValue").no_quantity.empty());
        EXPECT_TRUE(d.phases[0].results[2].by_ref.at("basic_measuredValue").conformity.empty());
        if (!schemas.isEmpty()) {
            EXPECT_EQ(dcc_verif::invalid(schemas, QString::fromStdString(xml)), "");
        }
    }
    if (schemas.isEmpty()) GTEST_SKIP() << "not validated: " << why;
}
