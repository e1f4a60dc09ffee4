// Printing a report page by page, and File > Print.
#include "reports/impr.h"

#include "calib/calib.h"
#include "reports/rapport_texte.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "runtime/rt_visionneuse.h"
#include "shell/aide.h"
#include "shell/erreur.h"
#include "shell/fenetres.h"
#include "shell/messages.h"

#include <cctype>
#include <vector>

int provenance_cf_menu_imprimer = 0;
char rep_qxtorv2[TAILLE_CHEMIN];

namespace {

const char* const kFichierPage = "trv2temp.tmp";
const char* const kTypesRapports = "*.dra;*.drv;*.dcv";
constexpr int kAideImprimer = 2;
constexpr int kErreurImpression = 9;

// The text before each form feed; what follows the last one is not a page
// (every report ends with a form feed).
std::vector<std::string> pages_du_texte(const std::string& octets) {
    std::vector<std::string> pages;
    size_t debut = 0;
    for (size_t ff = octets.find('\f'); ff != std::string::npos; ff = octets.find('\f', debut)) {
        pages.push_back(octets.substr(debut, ff - debut));
        debut = ff + 1;
    }
    return pages;
}

// The first line of a report that holds more than blanks, trimmed.
std::string titre_du_texte(const std::string& octets) {
    size_t debut = 0;
    while (debut < octets.size()) {
        size_t fin = octets.find_first_of("\n\f", debut);
        if (fin == std::string::npos) fin = octets.size();
        std::string l = octets.substr(debut, fin - debut);
        const size_t a = l.find_first_not_of(" \t\r");
        if (a != std::string::npos) return l.substr(a, l.find_last_not_of(" \t\r") - a + 1);
        debut = fin + 1;
    }
    return {};
}

std::string g_nom_pdf;  // offered for the next print, when set

// The offered name lasts one print, whichever way it ends.
struct NomPdfUneFois {
    ~NomPdfUneFois() { g_nom_pdf.clear(); }
};

// The PDF of a report offered under a name of its own kind: two files of
// one stem ("rapport.drv", "rapport.dcv") never offer the same PDF.
// "SN_..._measurement-report.drv" -> "SN_..._measurement-report.pdf",
// "rapport.dcv" -> "rapport_verification-statement.pdf".
std::string nom_pdf_du_fichier(const char* path) {
    std::string nom;
    rt_split_path(path ? path : "", nullptr, &nom);
    const size_t point = nom.find_last_of('.');
    std::string extension;
    if (point != std::string::npos) {
        extension = nom.substr(point);
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        nom.resize(point);
    }
    if (nom.empty()) return "*.pdf";
    static const struct {
        const char* extension;
        const char* genre;
    } kGenres[] = {{".dra", "adjustment-report"}, {".drv", "measurement-report"}, {".dcv", "verification-statement"}};
    for (const auto& g : kGenres) {
        if (extension != g.extension || nom.find(g.genre) != std::string::npos) continue;
        return nom + "_" + g.genre + ".pdf";
    }
    return nom + ".pdf";
}

std::string nom_pdf(const char* path) { return !g_nom_pdf.empty() ? g_nom_pdf : nom_pdf_du_fichier(path); }

int question_oui_non(const char* texte) {
    return GenericMessagePopup(T(msg_impr_titre), texte, T(msg_calib_oui), T(msg_calib_non), "", 1,
                               1, 2);
}

// No printer: the pages from `depuis` on go into one PDF file that the
// operator names, one page each.
void imprimer_en_pdf(const char* path, const std::vector<std::string>& pages, size_t depuis,
                     const std::string& page, const char* attente) {
    std::string restant;
    for (size_t i = depuis; i < pages.size(); ++i) {
        if (i > depuis) restant += '\f';
        restant += pages[i];
    }
    attente_off();
    std::string pdf;
    // In the reports' folder, not in the program's where a temporary file was printed.
    const int choix = FileSelectPopup(rapport_dossier_releves().c_str(), nom_pdf(path).c_str(), "*.pdf",
                                      T(msg_impr_pdf_titre), VAL_SAVE_BUTTON, 0, 1, 1, 1, &pdf);
    if (choix == VAL_NO_FILE_SELECTED || pdf.empty()) return;
    attente_on(attente);
    const bool ecrit = rt_ecrire_fichier(page, restant, RT_ECRITURE_BINAIRE) == 0 &&
                       PrintTextFile(page.c_str(), pdf.c_str()) == 0;
    rt_delete_file(page);
    if (!ecrit) {
        calib_affiche_erreur(kErreurImpression);
        return;
    }
    attente_off();
    MessagePopup(T(msg_impr_titre), FmtStr("%s<%s\n%s", T(msg_impr_pdf_fait), pdf.c_str()).c_str());
}

}  // namespace

void impr_nom_pdf(const std::string& nom) { g_nom_pdf = nom; }
std::string impr_nom_pdf_du_fichier(const char* path) { return nom_pdf_du_fichier(path); }

void impr_reglages() {
    static const int reglages[][2] = {{1303, 1}, {1300, 1}, {1308, 1}, {1309, 1},
                                      {1310, 1}, {1301, 0}, {1302, 0}, {1306, 2},
                                      {1307, 2}, {1304, -1}, {1305, -1}};
    for (const auto& r : reglages) SetPrintAttributeEx(r[0], r[1]);
}

void impr_saut_page(const char* path) {
    const NomPdfUneFois une_fois;
    CopyString(rep_qxtorv2, rt_dossier_ecriture().c_str());
    const std::string page = MakePathname(rep_qxtorv2, kFichierPage);
    // The operator may change meters while the printer works, except when
    // the same meter goes on to the next phase or the print comes from the menu.
    const bool meme_appareil =
        provenance_cf_menu_imprimer == 1 || (MODE == 2 && (SOUS_MODE == 0 || SOUS_MODE == 3));
    const char* attente = meme_appareil ? T(msg_impr_attente) : T(msg_impr_attente_plus);
    attente_on(attente);

    // The page file is created before anything is printed: where it cannot
    // be, nothing is.
    std::string octets;
    if (!path || !rt_lire_fichier(path, &octets) ||
        rt_ecrire_fichier(page, "", RT_ECRITURE_BINAIRE) != 0) {
        calib_affiche_erreur(kErreurImpression);
        attente_off();
        return;
    }
    const std::vector<std::string> pages = pages_du_texte(octets);
    // The report's title (its first line of text) names the document, not the page file.
    rt_print_title(titre_du_texte(octets));
    struct TitreUneFois {
        ~TitreUneFois() { rt_print_title(""); }
    } titre_une_fois;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (rt_ecrire_fichier(page, pages[i], RT_ECRITURE_BINAIRE) != 0) {
            calib_affiche_erreur(kErreurImpression);
            break;
        }
        const int r = PrintTextFile(page.c_str(), "");
        rt_delete_file(page);
        if (r == RT_PAS_D_IMPRIMANTE) {
            imprimer_en_pdf(path, pages, i, page, attente);
            break;
        }
    }
    rt_delete_file(page);
    attente_off();
}

void imprimer(const char* path) {
    const NomPdfUneFois une_fois;
    const bool confirme = provenance_cf_menu_imprimer == 1 || question_oui_non(TQ(msg_impression)) == 1;
    if (confirme) {
        impr_reglages();
        impr_saut_page(path);
    }
    provenance_cf_menu_imprimer = 0;
}

void cf_menu_imprimer(int, int, void*, int) {
    if (calib_flag_aide) {
        calib_affiche_aide(kAideImprimer);
        return;
    }
    desactive_menu(1);
    std::string path;
    const int choix = FileSelectPopup(rapport_dossier_releves().c_str(), kTypesRapports, kTypesRapports,
                                      T(msg_popup_nom_fichier), VAL_LOAD_BUTTON, 0, 0, 1, 0, &path);
    if (choix != VAL_NO_FILE_SELECTED && !path.empty()) {
        std::string octets;
        if (!rt_lire_fichier(path, &octets)) {
            calib_affiche_erreur(kErreurImpression);
        } else {
            // The report stays in view while the operator decides, and while it prints.
            const int vue = rt_visionneuse_ouvrir(path, octets);
            const std::string question = FmtStr("%s<%s\n%s", TQ(msg_impression), T(msg_alt_tab));
            if (question_oui_non(question.c_str()) == 1) {
                provenance_cf_menu_imprimer = 1;
                imprimer(path.c_str());
            }
            rt_visionneuse_fermer(vue);
        }
    }
    desactive_menu(0);
}

void impr_register_callbacks() { RegisterMenuCallback("cf_menu_imprimer", cf_menu_imprimer); }
