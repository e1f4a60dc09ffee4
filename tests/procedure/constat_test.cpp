// The statement panel as the operator uses it at the end of a verification:
// the consequences exclude one another, the Other remark, and what OK and
// Cancel leave in the statement file.
#include "banc.h"

#include "calib/calib_interne.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QFileInfo>

class Constat : public Banc {
protected:
    void SetUp() override {
        Banc::SetUp();
        if (IsSkipped()) return;
        MODE = 1;
        SOUS_MODE = 0;
        tracabilite = 1;
        // Not satisfied, to be adjusted: the verdict a failed point leaves.
        const int verdict[NB_JUGEMENTS] = {0, 1, 1, 0, 0, 0, 0};
        std::copy(verdict, verdict + NB_JUGEMENTS, jugement);
        afficher_constat();
        ASSERT_TRUE(rt_panel_visible(p()));
    }
    void TearDown() override {
        std::copy(jugement_0, jugement_0 + NB_JUGEMENTS, jugement);
        std::copy(jugement_0, jugement_0 + NB_JUGEMENTS, jugement_provisoire);
        Banc::TearDown();
    }
    static int p() { return tab_fenetre[P_CONSTAT]; }
    // A click with the mouse: the box changes, then its callback runs.
    static void clic(int control) {
        auto* b = qobject_cast<QAbstractButton*>(static_cast<QWidget*>(rt_control_widget(p(), control)));
        ASSERT_NE(b, nullptr) << control;
        b->click();
    }
    static int coche(int control) {
        int v = 0;
        GetCtrlVal(p(), control, &v);
        return v;
    }
    // Whether the statement file ticks a verdict text: an "x" in the
    // margin of the line that holds it.
    bool coche_dans_le_constat(message_groupe g) const {
        const std::string t = lire(chemin("constat.dcv"));
        const size_t n = t.find(T(g));
        EXPECT_NE(n, std::string::npos) << T(g);
        if (n == std::string::npos) return false;
        const size_t debut = t.rfind('\n', n) + 1;
        return t.substr(debut, n - debut).find('x') != std::string::npos;
    }
};

TEST_F(Constat, ConsequencesExcludeOneAnotherAndLeaveTheOtherFlags) {
    const int boites[] = {P_CONSTAT_RECALIBRE, P_CONSTAT_REPARE, P_CONSTAT_DECLASSE, P_CONSTAT_REFORME};
    const struct {
        const char* nom;
        std::vector<int> clics;
        int attendu[4];  // flags 2 to 5, and the boxes alike
    } cas[] = {
        {"repair after adjust", {P_CONSTAT_REPARE}, {0, 1, 0, 0}},
        {"downgrade then scrap", {P_CONSTAT_DECLASSE, P_CONSTAT_REFORME}, {0, 0, 0, 1}},
        {"the ticked box unticked", {P_CONSTAT_RECALIBRE}, {0, 0, 0, 0}},
        {"scrap twice", {P_CONSTAT_REFORME, P_CONSTAT_REFORME}, {0, 0, 0, 0}},
        {"back to adjust", {P_CONSTAT_REPARE, P_CONSTAT_RECALIBRE}, {1, 0, 0, 0}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        afficher_constat();
        for (int b : c.clics) clic(b);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(jugement_provisoire[2 + i], c.attendu[i]) << "flag " << 2 + i;
            EXPECT_EQ(coche(boites[i]), c.attendu[i]) << "box of flag " << 2 + i;
        }
        EXPECT_EQ(jugement_provisoire[0], 0);
        EXPECT_EQ(jugement_provisoire[1], 1);
        EXPECT_EQ(jugement_provisoire[6], 0);
        // Nothing is committed before OK.
        EXPECT_EQ(jugement[2], 1);
        EXPECT_EQ(jugement[3], 0);
    }
}

TEST_F(Constat, OtherRemarkFollowsItsBoxAndTheTypedText) {
    clic(P_CONSTAT_AUTRE);
    EXPECT_EQ(jugement_provisoire[6], 1);
    clic(P_CONSTAT_AUTRE);
    EXPECT_EQ(jugement_provisoire[6], 0) << "a second click clears it";
    EXPECT_EQ(coche(P_CONSTAT_AUTRE), 0);

    // The remark typed and confirmed: the box is ticked again.
    SetCtrlVal(p(), P_CONSTAT_AUTRE_TEXTE, "Cordons du client us\xE9s");
    rt_send_event(p(), P_CONSTAT_AUTRE_TEXTE, EVENT_COMMIT);
    EXPECT_EQ(jugement_provisoire[6], 1);
    EXPECT_EQ(coche(P_CONSTAT_AUTRE), 1);
    EXPECT_STREQ(message_autre, "Cordons du client us\xE9s");

    clic(P_CONSTAT_OK);
    EXPECT_FALSE(rt_panel_visible(p()));
    EXPECT_EQ(jugement[6], 1);
    EXPECT_TRUE(coche_dans_le_constat(msg_autre));
    EXPECT_NE(lire(chemin("constat.dcv")).find("Cordons du client us\xE9s"), std::string::npos);
}

// A remark the statement cannot hold is refused where it is typed, and OK
// does not take it either; a remark it can hold goes in as typed.
TEST_F(Constat, OtherRemarkRefusesWhatTheStatementCannotHold) {
    auto* champ = qobject_cast<QLineEdit*>(static_cast<QWidget*>(rt_control_widget(p(), P_CONSTAT_AUTRE_TEXTE)));
    ASSERT_NE(champ, nullptr);
    // The window active, so that the focus can be seen.
    DisplayPanel(tab_fenetre[P_PRINCIPAL]);
    static_cast<QWidget*>(rt_panel_widget(tab_fenetre[P_PRINCIPAL]))->activateWindow();
    QCoreApplication::processEvents();
    const struct {
        const char* tape;  // UTF-8
        const char* caractere;
        int position;
    } cas[] = {
        {"Cordon\nneuf", "a line break", 7},
        {"Afficheur\tsegment", "a tab", 10},
        {"R\u00e9sistance \u03a9 hors tol\u00e9rance", "the character U+03A9, which Windows-1252 does not have", 12},
    };
    CopyString(message_autre, "avant");
    for (const auto& c : cas) {
        SCOPED_TRACE(c.tape);
        for (const bool par_ok : {false, true}) {
            SCOPED_TRACE(par_ok ? "OK pressed" : "field confirmed");
            afficher_constat();
            popups.clear();
            champ->setText(QString::fromUtf8(c.tape));
            rt_send_event(p(), par_ok ? P_CONSTAT_OK : P_CONSTAT_AUTRE_TEXTE, EVENT_COMMIT);
            EXPECT_TRUE(rt_panel_visible(p()));
            EXPECT_EQ(GetActiveCtrl(p()), P_CONSTAT_AUTRE_TEXTE);
            ASSERT_EQ(popups.size(), 1u);
            EXPECT_EQ(popups[0].title, "Entry refused");
            EXPECT_EQ(popups[0].text.substr(0, popups[0].text.find('\n')),
                      std::string("The field \"Other\" holds ") + c.caractere + " (character " +
                          std::to_string(c.position) + ").");
            EXPECT_STREQ(message_autre, "avant");
            EXPECT_EQ(jugement_provisoire[6], 0);
            EXPECT_EQ(jugement[6], 0);
        }
    }
    EXPECT_EQ(nb_fichiers["*.dcv"], 0) << "no statement written";

    champ->setText(QString::fromUtf8("R\u00e9sistance 10 k\u2126 \u2013 hors tol\u00e9rance"));
    rt_send_event(p(), P_CONSTAT_AUTRE_TEXTE, EVENT_COMMIT);
    EXPECT_EQ(popups.size(), 2u) << "the Ohm sign is not in Windows-1252 either";
    champ->setText(QString::fromUtf8("R\u00e9sistance 10 kOhm \u2013 hors tol\u00e9rance"));
    rt_send_event(p(), P_CONSTAT_AUTRE_TEXTE, EVENT_COMMIT);
    EXPECT_STREQ(message_autre, "R\xE9sistance 10 kOhm \x96 hors tol\xE9rance");
    clic(P_CONSTAT_OK);
    EXPECT_FALSE(rt_panel_visible(p()));
    EXPECT_NE(lire(chemin("constat.dcv")).find("R\xE9sistance 10 kOhm \x96 hors tol\xE9rance"), std::string::npos);
}

TEST_F(Constat, OkCommitsThePanelAndCancelKeepsTheVerdictShownAtFirst) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const int verdict[NB_JUGEMENTS] = {0, 1, 1, 0, 0, 0, 0};
        std::copy(verdict, verdict + NB_JUGEMENTS, jugement);
        nb_fichiers.clear();
        afficher_constat();
        clic(P_CONSTAT_REPARE);
        impressions.clear();
        clic(ok ? P_CONSTAT_OK : P_CONSTAT_ABANDON);
        EXPECT_FALSE(rt_panel_visible(p()));
        EXPECT_EQ(jugement[2], ok ? 0 : 1);
        EXPECT_EQ(jugement[3], ok ? 1 : 0);
        // The statement is written and printed either way, with the verdict in force.
        EXPECT_EQ(coche_dans_le_constat(msg_repare), ok);
        EXPECT_EQ(coche_dans_le_constat(msg_recalibre), !ok);
        EXPECT_FALSE(impressions.empty());
        EXPECT_EQ(action_suite, 0);
    }
}

TEST_F(Constat, WithoutAFileThePrintOptionDecidesWhetherAnythingRecordsTheStatement) {
    fichiers["*.dcv"] = "";  // the operator chooses no file
    const struct {
        short impression;
        int tracabilite;
        message_groupe question;  // asked once and answered No, or none
        bool imprime;
    } cas[] = {
        {1, 0, nullptr, true},
        {0, 0, msg_attention_msg, false},
        {0, 1, msg_attention_msg3, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.impression) + " " + std::to_string(c.tracabilite));
        flag_constat_verif = c.impression;
        tracabilite = c.tracabilite;
        reponses = {{T(msg_attention_msg3), 2}, {T(msg_attention_msg), 2}};
        popups.clear();
        impressions.clear();
        afficher_constat();
        clic(P_CONSTAT_OK);
        int questions = 0;
        for (const PopupRequest& r : popups)
            questions += r.text == T(msg_attention_msg) || r.text == T(msg_attention_msg3);
        EXPECT_EQ(questions, c.question ? 1 : 0);
        if (c.question) {
            EXPECT_TRUE(vu(c.question));
        }
        EXPECT_EQ(!impressions.empty(), c.imprime);
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(chemin("constat.dcv"))));
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(MakePathname(GetProjectDir(), "torvtemp.tmp"))))
            << "the temporary file is deleted";
    }
}
