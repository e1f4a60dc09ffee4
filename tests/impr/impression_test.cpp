// Printing page by page at the form feeds, the question before printing,
// the PDF file offered where there is no printer, and File > Print with its
// viewer.
#include "impr_fixture.h"

#include "runtime/rt_visionneuse.h"

#include <QByteArray>
#include <QProcess>

namespace {

int menu_grise() {
    int grise = -1;
    GetMenuBarAttribute(GetPanelMenuBar(tab_fenetre[P_PRINCIPAL]), MENU_FICHIER, ATTR_DIMMED, &grise);
    return grise;
}

int pages_pdf(const std::string& octets) {
    const QByteArray d(octets.data(), static_cast<qsizetype>(octets.size()));
    return static_cast<int>(d.count("/Type /Page\n") + d.count("/Type /Page\r") + d.count("/Type /Page "));
}

}  // namespace

TEST_F(Impression, OneJobPerPageAtTheFormFeeds) {
    const struct {
        const char* nom;
        std::string fichier;
        std::vector<std::string> travaux;
    } cas[] = {
        {"three pages", "page one \xE9\n\fpage two\n\fpage three\n\f", {"page one \xE9\n", "page two\n", "page three\n"}},
        {"no form feed", "a report without any form feed\n", {}},
        {"two form feeds in a row", "first\n\f\fthird\n\f", {"first\n", "", "third\n"}},
        {"text after the last form feed", "page\n\fnot a page\n", {"page\n"}},
        {"empty file", "", {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        travaux_.clear();
        const std::string path = chemin("rapport.dra");
        ecrire(path, c.fichier);
        impr_saut_page(path.c_str());
        EXPECT_EQ(textes_imprimes(), c.travaux);
        for (const Travail& t : travaux_) {
            EXPECT_EQ(t.texte.find('\f'), std::string::npos);
            EXPECT_TRUE(t.attente_visible);
        }
        EXPECT_FALSE(rt_file_exists(chemin("trv2temp.tmp")));
        EXPECT_FALSE(rt_panel_visible(tab_fenetre[P_ATTENTE]));
        EXPECT_EQ(lire(path), c.fichier);
    }
    EXPECT_EQ(std::string(rep_qxtorv2), repertoire());
    EXPECT_TRUE(popups_.empty());
}

TEST_F(Impression, WaitPanelSaysWhetherTheMeterMayBeChanged) {
    const struct {
        int provenance, mode, sous_mode;
        bool meme_appareil;
    } cas[] = {
        {0, 0, 0, false}, {0, 1, 0, false}, {0, 2, 3, true}, {0, 2, 0, true},
        {0, 2, 4, false}, {1, 0, 0, true},  {1, 1, 0, true},
    };
    const std::string path = chemin("rapport.drv");
    ecrire(path, "page\n\f");
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.provenance << " " << c.mode << " " << c.sous_mode);
        travaux_.clear();
        provenance_cf_menu_imprimer = c.provenance;
        MODE = c.mode;
        SOUS_MODE = c.sous_mode;
        impr_saut_page(path.c_str());
        ASSERT_EQ(travaux_.size(), 1u);
        EXPECT_EQ(travaux_[0].attente, c.meme_appareil ? "Sending data to printer."
                                                        : "Sending data to printer.\nThe multimeter can be changed.");
    }
}

TEST_F(Impression, FilesThatCannotBeOpenedGivePrintingErrorAndNoJob) {
    const std::string path = chemin("rapport.dcv");
    const struct {
        const char* nom;
        std::string rapport, programme;
    } cas[] = {
        {"missing report", chemin("absent.dcv"), repertoire()},
        {"page file cannot be created", path, chemin("absent/bin")},
    };
    ecrire(path, "page\n\f");
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        popups_.clear();
        rt_set_project_dir(c.programme);
        impr_saut_page(c.rapport.c_str());
        EXPECT_TRUE(travaux_.empty());
        ASSERT_EQ(popups_.size(), 1u);
        EXPECT_EQ(popups_[0].title, "Error!");
        EXPECT_EQ(popups_[0].text, "Printing error.");
        EXPECT_FALSE(rt_panel_visible(tab_fenetre[P_ATTENTE]));
    }
}

TEST_F(Impression, PrintingAsksFirstUnlessTheMenuAlreadyDid) {
    const std::string path = chemin("rapport.dra");
    ecrire(path, "one\n\ftwo\n\f");
    const int attributs[][2] = {{1303, 1}, {1300, 1}, {1308, 1}, {1309, 1}, {1310, 1}, {1301, 0},
                                {1302, 0}, {1306, 2}, {1307, 2}, {1304, -1}, {1305, -1}};
    const struct {
        int provenance, reponse;
        bool question, imprime;
    } cas[] = {{0, 2, true, false}, {0, 1, true, true}, {1, 0, false, true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.provenance << " " << c.reponse);
        popups_.clear();
        travaux_.clear();
        for (const auto& a : attributs) SetPrintAttributeEx(a[0], 99);
        provenance_cf_menu_imprimer = c.provenance;
        if (c.question) reponse(c.reponse);
        imprimer(path.c_str());
        ASSERT_EQ(popups_.size(), c.question ? 1u : 0u);
        if (c.question) {
            EXPECT_EQ(popups_[0].kind, PopupRequest::Generic);
            EXPECT_EQ(popups_[0].title, "Hardcopy");
            EXPECT_EQ(popups_[0].text, "Confirm hardcopy running ?");
            EXPECT_EQ(popups_[0].buttons[0], "Yes");
            EXPECT_EQ(popups_[0].buttons[1], "No");
            EXPECT_EQ(popups_[0].buttons[2], "");
            EXPECT_EQ(popups_[0].enterButton, 1);
            EXPECT_EQ(popups_[0].escapeButton, 2);
        }
        const std::vector<std::string> attendus =
            c.imprime ? std::vector<std::string>{"one\n", "two\n"} : std::vector<std::string>{};
        EXPECT_EQ(textes_imprimes(), attendus);
        for (const auto& a : attributs)
            EXPECT_EQ(rt_print_attribute(a[0]), c.imprime ? a[1] : 99) << a[0];
        EXPECT_EQ(provenance_cf_menu_imprimer, 0);
    }
}

TEST_F(Impression, WithoutAPrinterThePagesGoIntoOnePdfFile) {
    resultat_impression_ = RT_PAS_D_IMPRIMANTE;
    const std::string rapport = chemin("juillet.dra");
    ecrire(rapport, "Page A\n\fPage B\n\fPage C \xE9\n\fnot a page\n");
    const std::string pdf = chemin("juillet.pdf");
    fichier_choisi(pdf);
    impr_saut_page(rapport.c_str());

    EXPECT_EQ(travaux_.size(), 1u) << "the printer is tried once";
    ASSERT_EQ(popups_.size(), 2u);
    EXPECT_EQ(popups_[0].kind, PopupRequest::FileSelect);
    EXPECT_EQ(popups_[0].directory, std::string(calib_repertoire_pv));
    EXPECT_EQ(popups_[0].fileSpec, "juillet_adjustment-report.pdf") << "the report's kind beside its stem";
    EXPECT_EQ(popups_[0].fileTypes, "*.pdf");
    EXPECT_EQ(popups_[0].title, "No printer: file name for the PDF ");
    EXPECT_EQ(popups_[0].buttonLabel, VAL_SAVE_BUTTON);
    EXPECT_EQ(popups_[1].kind, PopupRequest::Message);
    EXPECT_EQ(popups_[1].text, "No printer: the document was saved as a PDF in the file\n" + pdf);
    const std::string octets = lire(pdf);
    EXPECT_EQ(octets.substr(0, 5), "%PDF-");
    EXPECT_EQ(pages_pdf(octets), 3);
    // Titled by the report's first line, not by the page file it was printed from.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString titre = QString::fromUtf8(info.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).simplified();
    EXPECT_EQ(titre.toStdString(), "Title: Page A");
    EXPECT_FALSE(rt_file_exists(chemin("trv2temp.tmp")));
    EXPECT_FALSE(rt_panel_visible(tab_fenetre[P_ATTENTE]));

    // The operator declines: nothing is written and the printer is not tried again.
    popups_.clear();
    travaux_.clear();
    impr_saut_page(rapport.c_str());
    EXPECT_EQ(travaux_.size(), 1u);
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0].kind, PopupRequest::FileSelect);
    EXPECT_FALSE(rt_file_exists(chemin("trv2temp.tmp")));

    // A PDF that cannot be written is a printing error.
    popups_.clear();
    fichier_choisi(chemin("absent/juillet.pdf"));
    impr_saut_page(rapport.c_str());
    ASSERT_EQ(popups_.size(), 2u);
    EXPECT_EQ(popups_[1].text, "Printing error.");
    EXPECT_FALSE(rt_file_exists(chemin("trv2temp.tmp")));
}

TEST_F(Impression, FileMenuShowsTheReportThenPrintsOnRequest) {
    const std::string rapport = chemin("constat.dcv");
    const std::string texte = "Op\xE9rateur \x80 5\n\fpage 2\n\f";
    ecrire(rapport, texte);
    const std::string question = std::string("Confirm hardcopy running ?") + "\n" +
                                 "To view the file, plug on Alt + tab.\n WARNING: to run hardcopy, you "
                                 "must come back to this panel (by plugging on alt+tab) to do it properly. ";
    for (int oui = 1; oui >= 0; --oui) {
        SCOPED_TRACE(oui ? "Yes" : "No");
        popups_.clear();
        travaux_.clear();
        std::vector<int> vues;
        std::string donne, affiche;
        int grise = -1;
        pendant_popup_ = [&](const PopupRequest& r) {
            if (r.kind != PopupRequest::Generic) return;
            vues = rt_visionneuses_ouvertes();
            if (vues.empty()) return;
            donne = rt_visionneuse_texte(vues[0]);
            affiche = rt_visionneuse_affichage_utf8(vues[0]);
            grise = menu_grise();
        };
        fichier_choisi(rapport);
        reponse(oui ? 1 : 2);
        rt_activate_menu_item(GetPanelMenuBar(tab_fenetre[P_PRINCIPAL]), MENU_FICHIER_IMPRIMER);

        ASSERT_EQ(popups_.size(), 2u) << "the file, then one question";
        EXPECT_EQ(popups_[0].kind, PopupRequest::FileSelect);
        EXPECT_EQ(popups_[0].fileSpec, "*.dra;*.drv;*.dcv");
        EXPECT_EQ(popups_[0].fileTypes, "*.dra;*.drv;*.dcv");
        EXPECT_EQ(popups_[0].directory, std::string(calib_repertoire_pv));
        EXPECT_EQ(popups_[0].title, "File name for printing ");
        EXPECT_EQ(popups_[1].title, "Hardcopy");
        EXPECT_EQ(popups_[1].text, question);
        ASSERT_EQ(vues.size(), 1u) << "the report is in view while the operator decides";
        EXPECT_EQ(donne, texte);
        EXPECT_NE(affiche.find("Op\xC3\xA9rateur \xE2\x82\xAC 5\n"), std::string::npos) << affiche;
        EXPECT_NE(affiche.find("page 2"), std::string::npos);
        EXPECT_EQ(affiche.find('\f'), std::string::npos);
        EXPECT_EQ(grise, 1);

        if (oui) {
            EXPECT_EQ(textes_imprimes(), (std::vector<std::string>{"Op\xE9rateur \x80 5\n", "page 2\n"}));
            for (const Travail& t : travaux_) EXPECT_EQ(t.attente, "Sending data to printer.");
        } else {
            EXPECT_TRUE(travaux_.empty());
        }
        EXPECT_TRUE(rt_visionneuses_ouvertes().empty());
        EXPECT_EQ(provenance_cf_menu_imprimer, 0);
        EXPECT_EQ(menu_grise(), 0);
    }
}

TEST_F(Impression, FileMenuWithoutAFileOrInHelpModePrintsNothing) {
    // Dialog cancelled.
    cf_menu_imprimer(0, MENU_FICHIER_IMPRIMER, nullptr, 0);
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0].kind, PopupRequest::FileSelect);
    EXPECT_EQ(menu_grise(), 0);

    // A file that cannot be read.
    popups_.clear();
    fichier_choisi(chemin("disparu.dra"));
    cf_menu_imprimer(0, MENU_FICHIER_IMPRIMER, nullptr, 0);
    ASSERT_EQ(popups_.size(), 2u);
    EXPECT_EQ(popups_[1].text, "Printing error.");
    EXPECT_TRUE(rt_visionneuses_ouvertes().empty());
    EXPECT_EQ(menu_grise(), 0);

    // Help mode: the help entry of the command, nothing else.
    popups_.clear();
    calib_flag_aide = 1;
    cf_menu_imprimer(0, MENU_FICHIER_IMPRIMER, nullptr, 0);
    EXPECT_TRUE(popups_.empty());
    EXPECT_TRUE(rt_panel_visible(tab_fenetre[P_AIDE_TEXTE]));
    std::string aide;
    GetCtrlVal(tab_fenetre[P_AIDE_TEXTE], P_AIDE_TEXTE_MESSAGE, &aide);
    EXPECT_EQ(aide, calib_msg_aide[4 * 2 + 1]);
    EXPECT_TRUE(travaux_.empty());
}

// Two files of one stem never offer the same PDF: the kind of the report
// goes beside a stem that does not say it.
TEST(NomPdf, EachReportKindOffersAPdfOfItsOwn) {
    const struct {
        const char* fichier;
        const char* pdf;
    } kCas[] = {
        {"/r/rapport.drv", "rapport_measurement-report.pdf"},
        {"/r/rapport.dcv", "rapport_verification-statement.pdf"},
        {"/r/rapport.dra", "rapport_adjustment-report.pdf"},
        {"/r/RAPPORT.DRV", "RAPPORT_measurement-report.pdf"},
        {"/r/SN-1_2025-07-14_093000_measurement-report.drv", "SN-1_2025-07-14_093000_measurement-report.pdf"},
        {"/r/SN-1_2025-07-14_093000_verification-statement-2.dcv",
         "SN-1_2025-07-14_093000_verification-statement-2.pdf"},
        {"/r/notes.txt", "notes.pdf"},
        {"", "*.pdf"},
    };
    for (const auto& c : kCas) EXPECT_EQ(impr_nom_pdf_du_fichier(c.fichier), c.pdf) << c.fichier;
}
