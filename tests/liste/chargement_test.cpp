// Long lists: a file of ten thousand points opens at once, the list view
// is filled in one go, and the editor opens on such a list as quickly.
#include "liste_fixture.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QListWidget>

#include <iostream>

namespace {

constexpr int NB_POINTS = 10000;
// Far above what a linear load takes, far below what one that grows with
// the square of the length takes at this size (minutes).
constexpr qint64 DUREE_MAX_MS = 4000;

// Rows inserted into the list view, one entry per insertion.
struct InsertionsVue {
    std::vector<int> lots;
    QMetaObject::Connection c;
    explicit InsertionsVue(QListWidget* vue) {
        c = QObject::connect(vue->model(), &QAbstractItemModel::rowsInserted,
                             [this](const QModelIndex&, int premier, int dernier) {
                                 lots.push_back(dernier - premier + 1);
                             });
    }
    ~InsertionsVue() { QObject::disconnect(c); }
};

}  // namespace

TEST_F(Liste, TenThousandPointsOpenInLinearTimeAndFillTheListViewOnce) {
    // The built-in points over and over, a refused one every thousand.
    std::string contenu;
    std::vector<Pt> attendu;
    for (int i = 0; i < NB_POINTS; ++i) {
        if (i % 1000 == 500) contenu += enregistrement(F_VDC, 3, 12000.0f, 400);
        const enregistrement_mes& d = valeur_defaut[i % NB_VALEURS_DEFAUT];
        contenu += enregistrement(d.fonction, d.gamme, d.valeur, d.frequence);
        attendu.push_back({d.fonction, d.gamme, d.valeur, frequence_regle(d.fonction, d.frequence)});
    }
    const std::string f = chemin("long.mes");
    ecrire_octets(f, contenu);
    auto* vue = qobject_cast<QListWidget*>(static_cast<QWidget*>(rt_control_widget(panel_, P_INPUT_2_LISTE)));
    ASSERT_NE(vue, nullptr);
    // On screen, as the technician has it: a hidden view lays nothing out.
    DisplayPanel(tab_fenetre[P_PRINCIPAL]);

    ouvrir_editeur();
    ASSERT_TRUE(vue->isVisible());
    fichier(f);
    QElapsedTimer t;
    std::vector<int> lots;
    {
        const InsertionsVue insertions(vue);
        t.start();
        presser(P_INPUT_2_CHARGER);
        lots = insertions.lots;
    }
    const qint64 ms = t.elapsed();
    std::cout << NB_POINTS << " points opened in " << ms << " ms\n";
    EXPECT_LT(ms, DUREE_MAX_MS);
    EXPECT_EQ(lots, std::vector<int>({NB_POINTS}));

    ASSERT_EQ(points(liste_courante), attendu);
    EXPECT_EQ(lignes(), chaines());
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(selection(), 0);
    EXPECT_EQ(index_pt_mesure_liste, 0);
    EXPECT_EQ(edition(), attendu[0]);
    EXPECT_EQ(entier(P_INPUT_2_FONCTION), attendu[0].fonction);

    // Written back, the same bytes as the file without its refused records.
    presser(P_INPUT_2_OK);
    const std::string copie = chemin("copie.mes");
    ASSERT_EQ(verif_liste_sauve(copie.c_str()), 0);
    std::string sans_refus;
    for (const Pt& p : attendu)
        for (char c : enregistrement(p.fonction, p.gamme, p.valeur, p.frequence)) {
            if (c == '\n') sans_refus += '\r';
            sans_refus += c;
        }
    EXPECT_EQ(lire_octets(copie), sans_refus);

    // The editor opens again on the long list, the view filled once, the
    // last point selected.
    {
        const InsertionsVue insertions(vue);
        t.start();
        ouvrir_editeur();
        lots = insertions.lots;
    }
    const qint64 ms_ouverture = t.elapsed();
    std::cout << "editor opened on " << NB_POINTS << " points in " << ms_ouverture << " ms\n";
    EXPECT_LT(ms_ouverture, DUREE_MAX_MS);
    EXPECT_EQ(lots, std::vector<int>({NB_POINTS}));
    EXPECT_EQ(lignes(), chaines());
    EXPECT_EQ(selection(), NB_POINTS - 1);
    EXPECT_EQ(index_pt_mesure_liste, NB_POINTS - 1);
    EXPECT_EQ(edition().fonction, attendu.back().fonction);
}
