// The hands-off bench: with the simulated calibrator putting out every
// standard, the program saves each steady reading and goes on by itself;
// the technician only moves the leads, confirms them, answers the
// statement and names the files. A point that does not settle, Pause and a
// hand on a button give the point back to him; the reports are those the
// same readings give by hand.
#include "pilote.h"

#include "calib/automatique.h"
#include "reports/infos.h"
#include "shell/messages_banc.h"

#include <QApplication>
#include <QWidget>
#include <QJsonArray>
#include <QJsonObject>

#include <set>

namespace {

class Automatique : public Pilote {
protected:
    void SetUp() override {
        Pilote::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        calib_auto_regler(instruments::SteadySaving{});
        fenetre_active();
    }
    void TearDown() override {
        if (!IsSkipped()) HidePanel(tab_fenetre[P_PRINCIPAL]);
        Pilote::TearDown();
    }

    // What the technician's hands did, and what the panel said meanwhile.
    struct Mains {
        int branchements = 0;  // Next where the leads are moved
        int autres = 0;        // every other button (the statement's OK among them)
        int rien_a_faire = 0;  // times the panel waited with nothing a hand should do
    };
    std::set<std::string> messages;  // every instruction shown

    // The technician at the bench: Next where the panel waits for the leads
    // or at the end, OK on the statement; otherwise he watches, one idle
    // event a second. The files and questions are the responder's.
    Mains mains_libres(int pas_max = 20000) {
        Mains m;
        for (int k = 0; k < pas_max && procedure_ouverte(); ++k) {
            messages.insert(texte(calib(), P_CALIB_MESSAGE));
            if (rt_panel_visible(tab_fenetre[P_CONSTAT])) {
                ++m.autres;
                cliquer(tab_fenetre[P_CONSTAT], P_CONSTAT_OK);
                continue;
            }
            const bool fin = calib_phase_ajustage() ? suite_action == 1 : action_suite == 1;
            if ((flag_traitement == 0 || fin) && grise(P_CALIB_SUITE) == 0) {
                ++(calib_montage_en_attente() || fin ? m.branchements : m.autres);
                bouton(P_CALIB_SUITE);
                continue;
            }
            if (!rt_installed_idle_callback()) {
                ++m.rien_a_faire;
                break;
            }
            rt_advance_clock(1.0);
            rt_step_idle();
        }
        return m;
    }
    // Answers to questions and dialogs, the high-voltage confirmations not counted.
    int reponses_autres() const { return static_cast<int>(vus.size() - confirmations().size()); }

    QJsonObject releve() const { return json(releve_fichier); }
    // Pictures of the panel for a look at it (QX_TEST_CAPTURES=DIR).
    static void capture(const char* nom) {
        const QByteArray dossier = qgetenv("QX_TEST_CAPTURES");
        if (dossier.isEmpty()) return;
        QCoreApplication::processEvents();
        static_cast<QWidget*>(rt_panel_widget(calib()))->grab().save(QString::fromLocal8Bit(dossier) + "/" + nom + ".png");
    }
};

// A whole combined run on a meter that needs adjusting: every point saved by
// the program; the technician's hands only for the leads and the high
// voltages they carry (no more than one each time he places them), the Run
// menu, the information panel, the two statements, the decision to adjust
// and the five files.
TEST_F(Automatique, ACombinedRunGoesByItselfBetweenTheLeads) {
    verif_liste_liberer(&liste_courante);  // the information panel offers the default list
    demarrer(cf_menu_verifajust);
    const Mains m = mains_libres();
    ASSERT_STREQ(calib_texte_erreur_fatale, "");
    EXPECT_TRUE(erreurs().empty());
    EXPECT_EQ(m.rien_a_faire, 0) << "the panel waited for a hand at " << texte(calib(), P_CALIB_MESSAGE);
    EXPECT_FALSE(procedure_ouverte());
    EXPECT_EQ(SOUS_MODE, 4) << "through the adjustment to the second verification";
    EXPECT_EQ(nb_verif, NB_VALEURS_DEFAUT);
    EXPECT_EQ(jugement[0], 1) << hors_bande();
    EXPECT_GT(nb_calib_effectue, 10) << "the meter needed adjusting";

    // Run menu and OK on the information panel, the statements, and the answers.
    const int autres = 2 + m.autres + reponses_autres();
    EXPECT_LE(autres, 10);
    EXPECT_EQ(reponses_autres(), 6) << "five files and the decision to adjust";
    const int branchements = m.branchements + static_cast<int>(confirmations().size());
    EXPECT_LE(branchements, calib_montage_nombre()) << "one confirmation at most per set-up of the leads";
    EXPECT_GT(m.branchements, 0);
    EXPECT_LE(confirmations().size(), 1u) << "the first set-up only: the others were announced by their message";

    // Nothing asked the technician to apply or switch off a standard.
    for (const std::string& t : messages) {
        SCOPED_TRACE(t);
        EXPECT_NE(t.rfind(T(msg_calib_val_injec), 0), 0u);
        for (message_groupe g : {msg_1000V_msg, msg_10A_msg, msg_connexion_nulle, msg_connexion_nulle1,
                                 msg_connexion_volt, msg_connexion_volt1, msg_connexion_mampere1})
            EXPECT_NE(t, T(g));
    }

    // The record says the program saved every point.
    const QJsonObject r = releve();
    const QJsonObject h = r["hands_off"].toObject();
    EXPECT_TRUE(h["enabled"].toBool());
    EXPECT_EQ(h["points_left_to_technician"].toInt(), 0);
    int par_programme = 0;
    for (const QJsonValue& v : r["verifications"].toArray())
        for (const QJsonValue& p : v.toObject()["points"].toArray()) {
            EXPECT_EQ(p.toObject()["saved_by"].toString(), "program") << p.toObject()["label"].toString().toStdString();
            ++par_programme;
        }
    for (const QJsonValue& row : r["adjustment"].toObject()["rows"].toArray())
        if (!row.toObject()["adjusted_by"].isNull()) {
            EXPECT_EQ(row.toObject()["adjusted_by"].toString(), "program");
            ++par_programme;
        }
    EXPECT_EQ(h["points_saved_by_program"].toInt(), par_programme);
    EXPECT_EQ(h["connection_set_ups"].toInt(), calib_montage_nombre());
}

// The same meter and the same points, by hand and hands-off: the same
// readings, so the same reports to the byte.
TEST_F(Automatique, TheReportsAreThoseTheSameReadingsGiveByHand) {
    liste_par_defaut();
    const std::vector<point_etalon> depart(calib_etalon, calib_etalon + NB_POINTS_AJUSTAGE);
    auto remettre_metre = [&] {
        sim_reset();
        sim_set_pacing(false);
        SimFlags f = sim_state().flags;
        f.resol = true;
        sim_set_flags(f);
        std::copy(depart.begin(), depart.end(), calib_etalon);
        message_autre[0] = '\0';
    };
    // By hand.
    calib_auto_regler(instruments::SteadySaving{false, 3, 1.0, 30.0});
    remettre_metre();
    demarrer(cf_menu_verifajust);
    verifier_phase();
    confirmer_constat();
    ajuster_phase();
    verifier_phase();
    confirmer_constat();
    ASSERT_STREQ(calib_texte_erreur_fatale, "");
    ASSERT_FALSE(procedure_ouverte());
    ASSERT_EQ(SOUS_MODE, 4);
    // Hands-off.
    calib_auto_regler(instruments::SteadySaving{});
    remettre_metre();
    demarrer(cf_menu_verifajust);
    mains_libres();
    ASSERT_STREQ(calib_texte_erreur_fatale, "");
    ASSERT_FALSE(procedure_ouverte());
    ASSERT_EQ(SOUS_MODE, 4);
    const struct {
        const char* main;
        const char* auto_;
    } kPaires[] = {{"mesures.drv", "mesures3.drv"},
                   {"mesures2.drv", "mesures4.drv"},
                   {"ajustage.dra", "ajustage2.dra"},
                   {"constat.dcv", "constat3.dcv"},
                   {"constat2.dcv", "constat4.dcv"}};
    for (const auto& p : kPaires) {
        SCOPED_TRACE(p.main);
        const std::string a = lire(chemin(p.main)), b = lire(chemin(p.auto_));
        ASSERT_GT(a.size(), 500u) << "a report with its points";
        EXPECT_EQ(a, b);
    }
}

// A point whose reading does not settle, or settles where the program will
// not act on it, is left to the technician with a message saying so; the
// next point is the program's again.
TEST_F(Automatique, APointThatDoesNotSettleIsLeftToTheTechnician) {
    liste({{F_VDC, 1, 4.9f, 400}, {F_VDC, 1, 1.0f, 400}});
    demarrer(cf_menu_verification);
    ASSERT_TRUE(rt_installed_idle_callback());
    EXPECT_EQ(GetActiveCtrl(calib()), P_CALIB_AUTO) << "the keyboard on Pause while the program goes on";
    rt_advance_clock(1.0);
    rt_step_idle();
    capture("hands-off-point");
    // The reading wanders by ten digits from one second to the next.
    for (int k = 0; k < 40 && calib_auto_en_marche(); ++k) {
        sim_apply(SIM_VOLT, k % 2 ? 4.901 : 4.900);
        rt_advance_clock(1.0);
        rt_step_idle();
    }
    ASSERT_FALSE(calib_auto_en_marche());
    capture("hands-off-not-settled");
    EXPECT_EQ(liste_courante->mesuree, 0) << "not saved by the program";
    EXPECT_NE(texte(calib(), P_CALIB_MESSAGE).find("The reading did not settle within 30 s: this point is yours (Save once "
                                                   "it is stable)."),
              std::string::npos)
        << texte(calib(), P_CALIB_MESSAGE);
    EXPECT_EQ(texte(calib(), P_CALIB_AUTO_ETAT), "This point is yours.");
    // The instruction no longer says the program saves: it asks for Save.
    EXPECT_EQ(texte(calib(), P_CALIB_MESSAGE).find("The program saves"), std::string::npos);
    EXPECT_NE(texte(calib(), P_CALIB_MESSAGE).find(T(msg_calib_aide_verification)), std::string::npos);
    EXPECT_EQ(GetActiveCtrl(calib()), P_CALIB_ACTION) << "the keyboard on Save, which the message asks for";
    boucles(5);
    EXPECT_EQ(liste_courante->mesuree, 0) << "the program keeps its hands off";
    // The technician saves it, the next point is the program's.
    sim_apply(SIM_VOLT, 4.9);
    boucles(1);
    bouton(P_CALIB_ACTION);
    boucles(1);
    bouton(P_CALIB_SUITE);
    EXPECT_TRUE(calib_auto_en_marche());
    mains_libres();
    EXPECT_FALSE(procedure_ouverte());
    const QJsonArray points = releve()["verifications"].toArray()[0].toObject()["points"].toArray();
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0].toObject()["saved_by"].toString(), "technician");
    EXPECT_EQ(points[1].toObject()["saved_by"].toString(), "program");
    EXPECT_EQ(releve()["hands_off"].toObject()["points_left_to_technician"].toInt(), 1);
}

TEST_F(Automatique, ASteadyReadingOutsideTheAdjustmentWindowIsNotAdjusted) {
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = i == 4;
    sim_set_range_error(SIM_R_5V, 0.8, 0.0);  // 4.9 V reads 3.92 V
    demarrer(cf_menu_ajustage);
    ASSERT_EQ(calib_indice, 4);
    mains_libres(30);
    const point_etalon& p = calib_etalon[4];
    EXPECT_EQ(p.ajuste, 0) << "Adjustment not pressed";
    EXPECT_LT(torv2_dmeasure, p.fenetre_min);
    EXPECT_NE(texte(calib(), P_CALIB_MESSAGE).find(T(msg_auto_hors_fenetre)), std::string::npos)
        << texte(calib(), P_CALIB_MESSAGE);
    EXPECT_TRUE(procedure_ouverte());
    reponses = {{T(msg_calib_abandon), 1}};
    bouton(P_CALIB_ABANDON);
    EXPECT_FALSE(procedure_ouverte());
}

// Pause hands every point to the technician until he resumes; a button he
// presses himself takes that point.
TEST_F(Automatique, PauseAndAHandOnAButtonGiveThePointBack) {
    liste({{F_VDC, 1, 4.9f, 400}, {F_VDC, 1, 1.0f, 400}, {F_VDC, 1, 2.0f, 400}, {F_VDC, 1, 3.0f, 400}});
    demarrer(cf_menu_verification);
    std::string l;
    GetCtrlAttribute(calib(), P_CALIB_AUTO, ATTR_LABEL_TEXT, &l);
    EXPECT_EQ(l, T(msg_auto_pause));
    bouton(P_CALIB_AUTO);
    GetCtrlAttribute(calib(), P_CALIB_AUTO, ATTR_LABEL_TEXT, &l);
    EXPECT_EQ(l, T(msg_auto_reprendre));
    EXPECT_EQ(texte(calib(), P_CALIB_AUTO_ETAT), T(msg_auto_etat_pause));
    EXPECT_EQ(texte(calib(), P_CALIB_MESSAGE),
              "The calibrator puts out this point's standard: 4.9000 V.\n" + std::string(T(msg_calib_aide_verification)));
    boucles(6);
    capture("hands-off-paused");
    EXPECT_EQ(liste_courante->mesuree, 0) << "paused: nothing saved";
    EXPECT_EQ(GetActiveCtrl(calib()), P_CALIB_ACTION);
    bouton(P_CALIB_ACTION);
    boucles(1);
    bouton(P_CALIB_SUITE);
    boucles(6);
    EXPECT_EQ(liste_courante->suivant->mesuree, 0) << "still paused on the next point";
    bouton(P_CALIB_AUTO);  // Resume: this point is the program's again
    boucles(4);
    EXPECT_EQ(liste_courante->suivant->mesuree, 1);
    // The third point: the technician saves it himself at its first reading.
    boucles(1);
    ASSERT_EQ(pt_mesure_courante, liste_courante->suivant->suivant);
    bouton(P_CALIB_ACTION);
    boucles(4);
    EXPECT_EQ(pt_mesure_courante, liste_courante->suivant->suivant) << "his point: he goes on";
    EXPECT_EQ(texte(calib(), P_CALIB_AUTO_ETAT), T(msg_auto_etat_main));
    bouton(P_CALIB_SUITE);
    mains_libres();
    EXPECT_FALSE(procedure_ouverte());
    const QJsonArray points = releve()["verifications"].toArray()[0].toObject()["points"].toArray();
    ASSERT_EQ(points.size(), 4);
    const char* const attendu[] = {"technician", "program", "technician", "program"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(points[i].toObject()["saved_by"].toString(), attendu[i]) << i;
    EXPECT_EQ(releve()["hands_off"].toObject()["pauses"].toInt(), 1);
}

// The leads' message names only what a hand must do, and announces the
// high voltage the set-up will carry: its Next confirms them, no box then.
TEST_F(Automatique, TheLeadsMessageConfirmsTheHighVoltagesOfItsSetUp) {
    const struct {
        const char* laboratoire;
        size_t boites;
    } kCas[] = {{"", 0}, {"[bench]\nhigh_voltage_confirmation = every_point\n", 2}};
    for (const auto& k : kCas) {
        SCOPED_TRACE(k.laboratoire);
        if (*k.laboratoire) ASSERT_EQ(rt_ecrire_fichier(chemin("laboratory.ini"), k.laboratoire), 0);
        liste({{F_IDC, 1, 4.9f, 400}, {F_VDC, 3, 490.0f, 400}, {F_VDC, 4, 990.0f, 400}, {F_VDC, 1, 4.9f, 400}});
        vus.clear();
        cal->clear_log();
        demarrer(cf_menu_verification);
        EXPECT_EQ(texte(calib(), P_CALIB_MESSAGE), T(msg_auto_connexion[1])) << "no high voltage on the mA leads";
        bouton(P_CALIB_SUITE);
        // The mA point goes by, to the V/Ohm leads.
        for (int i = 0; i < 20 && !calib_montage_en_attente(); ++i) boucles(1);
        ASSERT_TRUE(calib_montage_en_attente());
        capture("hands-off-leads");
        EXPECT_EQ(texte(calib(), P_CALIB_MESSAGE),
                  std::string(T(msg_auto_connexion[0])) +
                      "\nThe calibrator will put out up to 990.00 V on these inputs: Next confirms these connections for "
                      "all of them.");
        mains_libres();
        EXPECT_FALSE(procedure_ouverte());
        EXPECT_EQ(confirmations().size(), k.boites);
        const std::vector<std::string> c = cal->commands();
        EXPECT_NE(std::find(c.begin(), c.end(), "OUT 990 V"), c.end());
        EXPECT_EQ(nb_verif, 4);
    }
}

}  // namespace
