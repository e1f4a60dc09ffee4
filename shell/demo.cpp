// The unattended demonstration: a whole procedure on the simulated bench,
// driven through the same callbacks a technician clicks and answered through
// the same popup responder the tests use. Reports and the run record go into
// the folder given; nothing is printed; the settings file is left as it is.
#include "shell/shell.h"

#include "shell/messages_calibrateur.h"

#include "calib/automatique.h"
#include "calib/calib.h"
#include "calib/calibrateur.h"
#include "calib/constat.h"
#include "calib/liste.h"
#include "calib/releve.h"
#include "reports/infos.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_time.h"
#include "runtime/rt_util.h"
#include "sim/sim_meter.h"
#include "torv2/torv2.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QWidget>
#include <QString>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::string g_dossier;
std::map<std::string, int> g_nb_fichiers;
std::vector<std::string> g_rapports;  // the reports named by the demonstration, in order
bool g_lien_perdu = false;
bool g_silence = false;  // the preparing adjustment of the verification demonstration

std::string utf8(const char* cp1252) { return rt_from_cp1252(cp1252).toStdString(); }

// The question of that group: named by its caller, or known by its text
// where the language has one.
bool question(const PopupRequest& r, message_groupe g) {
    if (r.origine == static_cast<const void*>(g)) return true;
    const char* t = T(g);
    return *t && r.text.rfind(t, 0) == 0;
}

// Every answer is a hand on the bench; the high-voltage confirmation is
// one of the connections'.
void compter_reponse(const PopupRequest& r);

// Files named after the report's kind, numbered from the second of a kind.
PopupAnswer repondre(const PopupRequest& r) {
    compter_reponse(r);
    PopupAnswer a;
    if (g_silence) {
        // No report and no question: only the meter's coefficients matter here.
        a.button = r.kind == PopupRequest::FileSelect ? VAL_NO_FILE_SELECTED
                   : r.kind == PopupRequest::Generic ? (question(r, msg_attention_msg) ? 2 : r.enterButton)
                                                      : 1;
        return a;
    }
    if (r.kind == PopupRequest::FileSelect) {
        static const std::map<std::string, std::string> noms = {
            {"*.dra", "adjustment-report"}, {"*.drv", "measurement-report"}, {"*.dcv", "verification-statement"}};
        // The calibration certificate and its DCC, when the laboratory's settings offer them.
        if (r.fileTypes == "*.pdf" || r.fileTypes == "*.xml") {
            a.button = VAL_NEW_FILE_SELECTED;
            a.path = MakePathname(g_dossier, "calibration-certificate" + r.fileTypes.substr(1));
            std::printf("  certificate: %s\n", a.path.c_str());
            return a;
        }
        auto it = noms.find(r.fileSpec);
        if (it == noms.end()) {
            a.button = VAL_NO_FILE_SELECTED;
            return a;
        }
        const int k = ++g_nb_fichiers[r.fileSpec];
        std::string nom = it->second + (k > 1 ? "-" + std::to_string(k) : "") + r.fileSpec.substr(1);
        a.button = VAL_NEW_FILE_SELECTED;
        a.path = MakePathname(g_dossier, nom);
        g_rapports.push_back(a.path);
        std::printf("  report: %s\n", a.path.c_str());
        return a;
    }
    if (r.kind == PopupRequest::Message) {
        if (!r.text.empty()) std::printf("  [%s] %s\n", utf8(r.title.c_str()).c_str(), utf8(r.text.c_str()).c_str());
        return a;
    }
    // No printing, no meter-side AC zero, and no retry of a lost link.
    const std::string t = r.text;
    if (question(r, msg_impression) || question(r, msg_rms_texte1_v2)) {
        a.button = 2;
    } else if (question(r, msg_erreur_liaison)) {
        g_lien_perdu = true;
        a.button = 2;
    } else {
        a.button = r.enterButton;
    }
    std::printf("  [%s] %s -> %s\n", utf8(r.title.c_str()).c_str(), utf8(t.c_str()).c_str(),
                utf8(r.buttons[a.button - 1].c_str()).c_str());
    return a;
}

// Pictures of the panels at chosen moments (QXTORV2_DEMO_CAPTURES=folder).
void capture(const char* nom, int panel) {
    const QByteArray dossier = qgetenv("QXTORV2_DEMO_CAPTURES");
    if (dossier.isEmpty()) return;
    auto* w = static_cast<QWidget*>(rt_panel_widget(panel));
    if (!w) return;
    QDir().mkpath(QString::fromLocal8Bit(dossier));
    w->grab().save(QString::fromLocal8Bit(dossier) + "/" + nom + ".png");
}

int calib() { return tab_fenetre[P_CALIB]; }
bool ouverte() { return rt_panel_visible(calib()) || rt_panel_visible(tab_fenetre[P_CONSTAT]); }

// The technician's hands: every button pressed and every answer given, the
// turns of the meter's switch, and, among them, the confirmations of the
// connections (the leads placed, the high voltages they carry).
struct mains {
    int commutateur = 0, branchements = 0, autres = 0;
    int total() const { return commutateur + branchements + autres; }
};
mains g_mains;

void compter_reponse(const PopupRequest& r) {
    if (g_silence) return;
    if (r.kind == PopupRequest::Generic && r.buttons[0] == T(msg_cal_sortie_en_marche)) ++g_mains.branchements;
    else ++g_mains.autres;
}

void tourner_commutateur(int position) {
    if (!g_silence) ++g_mains.commutateur;
    sim_set_switch(position);
}

// Next where the leads are moved (a connection message, "disconnect the
// inputs" at the end of a phase) is a connection confirmation.
void compter_bouton(int control) {
    if (g_silence) return;
    const bool fin = calib_phase_ajustage() ? suite_action == 1 : action_suite == 1;
    if (control == P_CALIB_SUITE && (calib_montage_en_attente() || fin)) ++g_mains.branchements;
    else ++g_mains.autres;
}
int grise(int control);
// A hand presses what can be pressed: a dimmed button is not a press.
void bouton(int control) {
    if (grise(control) == 1) return;
    compter_bouton(control);
    rt_send_event(calib(), control, EVENT_COMMIT);
}
void presser(int panel, int control) {
    if (!g_silence) ++g_mains.autres;
    rt_send_event(panel, control, EVENT_COMMIT);
}
// Idle events, as the event loop gives them: one a loop period apart.
void boucles(int n) {
    for (int i = 0; i < n && rt_installed_idle_callback(); ++i) {
        rt_advance_clock(!calib_phase_ajustage() && calib_indice == LIGNE_TEST_LIGNE ? 3.0 : 1.0);
        rt_step_idle();
    }
}
int grise(int control) {
    int v = 0;
    GetCtrlAttribute(calib(), control, ATTR_DIMMED, &v);
    return v;
}
// The program saves and goes on by itself: the operator only watches.
bool le_programme_continue() { return calib_auto_en_marche() && rt_installed_idle_callback(); }

// Each adjustment row once the phase has passed it.
std::set<int> g_lignes_dites;
void dire_lignes(bool toutes) {
    for (int ligne = 0; ligne < NB_POINTS_AJUSTAGE; ++ligne) {
        const point_etalon& p = calib_etalon[ligne];
        if (g_silence || p.ajuste != 1 || g_lignes_dites.count(ligne)) continue;
        if (!toutes && calib_phase_ajustage() && ligne >= calib_indice) continue;
        g_lignes_dites.insert(ligne);
        if (ligne == LIGNE_RMS) {
            std::printf("  row %2d %-15s RMS converter zero\n", ligne, utf8(p.libelle).c_str());
            continue;
        }
        std::printf("  row %2d %-15s standard %-10g before %-10g after %-9s limits [%g, %g]%s\n", ligne,
                    utf8(p.libelle).c_str(), static_cast<double>(p.etalon), static_cast<double>(p.mesure_avant),
                    p.texte_apres, static_cast<double>(p.limite_min), static_cast<double>(p.limite_max),
                    p.mesure_apres >= p.limite_min && p.mesure_apres <= p.limite_max ? "" : "  OUTSIDE");
    }
}

void ajuster() {
    if (!g_silence) std::printf("Adjustment\n");
    g_lignes_dites.clear();
    for (int garde = 0; garde < 5000 && ouverte() && calib_phase_ajustage(); ++garde) {
        dire_lignes(false);
        if (rt_panel_visible(tab_fenetre[P_CONSTAT])) break;
        if (suite_action == 1 || flag_traitement == 0 || calib_indice >= NB_POINTS_AJUSTAGE) {
            bouton(P_CALIB_SUITE);
            continue;
        }
        const int ligne = calib_indice;
        if (le_programme_continue()) {
            if (ligne == 4 && !g_silence && calib_etalon[ligne].ajuste == 0) capture("automatic-adjustment", calib());
            boucles(1);
            continue;
        }
        if (ligne == LIGNE_RMS) {
            bouton(P_CALIB_ACTION);
            continue;
        }
        boucles(3);
        if (ligne == 4 && !g_silence) capture("adjustment-before", calib());
        bouton(P_CALIB_ACTION);
        boucles(3);
        if (ligne == 4 && !g_silence) capture("adjustment-after", calib());
        bouton(P_CALIB_SUITE);
    }
    dire_lignes(true);
}

// Each list point once saved.
std::set<const pt_mesure*> g_points_dits;
void dire_points() {
    for (const pt_mesure* p = liste_courante; p; p = p->suivant) {
        if (!p->mesuree || g_points_dits.count(p)) continue;
        // The line test is saved with its last stage.
        if (p == pt_mesure_courante && p->fonction == F_TEST_LIGNE && !calib_phase_ajustage() && TL < 2) continue;
        g_points_dits.insert(p);
        const double demi = (static_cast<double>(p->limite_max) - p->limite_min) / 2.0;
        const double ecart = std::fabs(static_cast<double>(p->mesure) - p->valeur);
        const bool ligne = p->fonction == F_TEST_LIGNE;
        std::printf("  %-16s %-14s %-9g reading %-10g %s\n", libelle_fonction_liste[p->fonction],
                    utf8(libelle_gamme_liste(p->fonction, p->gamme)).c_str(), static_cast<double>(p->valeur),
                    static_cast<double>(p->mesure),
                    ligne ? (p->mesure == 1.0f ? "passed" : "FAILED")
                    : ecart <= demi * calib_seuil / 100.0 ? "in band"
                    : ecart <= demi                       ? "in tolerance, outside the band"
                                                          : "OUTSIDE its tolerance");
    }
}

void verifier(const char* titre) {
    std::printf("%s\n", titre);
    g_points_dits.clear();
    for (int garde = 0; garde < 8000 && rt_panel_visible(calib()) && !calib_phase_ajustage(); ++garde) {
        dire_points();
        // The statement is the technician's now.
        if (rt_panel_visible(tab_fenetre[P_CONSTAT])) break;
        if (action_suite == 1 || flag_traitement == 0) {
            bouton(P_CALIB_SUITE);
            continue;
        }
        pt_mesure* p = pt_mesure_courante;
        if (le_programme_continue()) {
            boucles(1);
            if (p && p == liste_courante && !p->mesuree) capture("automatic-first-point", calib());
            continue;
        }
        // Save waits for the point's first reading.
        if (grise(P_CALIB_ACTION) == 1) boucles(1);
        if (grise(P_CALIB_ACTION) == 1) {
            bouton(P_CALIB_SUITE);
            continue;
        }
        boucles(calib_indice == LIGNE_TEST_LIGNE ? 2 : 3);
        if (p && p == liste_courante) capture("verification-first-point", calib());
        if (calib_indice == LIGNE_TEST_LIGNE && TL == 1) capture("verification-line-test", calib());
        bouton(P_CALIB_ACTION);
        boucles(2);
        if (p && p == liste_courante) capture("verification-first-point-saved", calib());
        bouton(P_CALIB_SUITE);
    }
    dire_points();
}

int g_constats = 0;  // statements confirmed

void constat() {
    if (!rt_panel_visible(tab_fenetre[P_CONSTAT])) return;
    capture(jugement[0] == 1 ? "statement-satisfied" : "statement-not-satisfied", tab_fenetre[P_CONSTAT]);
    std::printf("Statement: %s\n", jugement[0] == 1 ? "the meter satisfies its specifications"
                                   : jugement[3] == 1 ? "the meter must be repaired"
                                   : jugement[2] == 1 ? "the meter must be adjusted"
                                                      : "the meter does not satisfy its specifications");
    presser(tab_fenetre[P_CONSTAT], P_CONSTAT_OK);
    if (!rt_panel_visible(tab_fenetre[P_CONSTAT])) ++g_constats;
}

// The reports a procedure leaves, each written and not empty; what is
// missing is said.
bool rapports_ecrits(const std::string& quoi) {
    const std::map<std::string, int> attendus =
        quoi == "adjustment"     ? std::map<std::string, int>{{".dra", 1}}
        : quoi == "verification" ? std::map<std::string, int>{{".drv", 1}, {".dcv", 1}}
                                 : std::map<std::string, int>{{".drv", 2}, {".dra", 1}, {".dcv", 2}};
    std::map<std::string, int> ecrits;
    for (const std::string& chemin : g_rapports) {
        const QFileInfo f(rt_chemin_vers_qt(chemin));
        if (f.exists() && f.size() > 0) ++ecrits["." + f.suffix().toStdString()];
        else std::printf("Report missing or empty: %s\n", chemin.c_str());
    }
    bool tous = true;
    for (const auto& [extension, nombre] : attendus)
        if (ecrits[extension] < nombre) {
            std::printf("Reports written: %d %s of %d\n", ecrits[extension], extension.c_str(), nombre);
            tous = false;
        }
    return tous;
}

// Every row that the phase had to run ended adjusted inside its limits;
// the rows left out by rule do not count.
bool ajustage_reussi() {
    if (repare != 0) return false;
    bool reussi = true;
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        const point_etalon& p = calib_etalon[i];
        if (!p.actif || calib_ligne_sautee_par_regle(i)) continue;
        const bool dedans = i == LIGNE_RMS || (p.mesure_apres >= p.limite_min && p.mesure_apres <= p.limite_max);
        if (p.ajuste != 1 || !dedans) {
            std::printf("Row %d %s: %s\n", i, utf8(p.libelle).c_str(), p.ajuste != 1 ? "not adjusted" : "outside its limits");
            reussi = false;
        }
    }
    return reussi;
}

// A meter as it left an earlier adjustment: the simulated meter's errors
// corrected by a whole adjustment run first (its copy of the words and its
// record are kept; no report).
void meter_ajuste() {
    std::printf("Preparing the meter: an adjustment first, without report\n");
    g_silence = true;
    cf_menu_ajustage(0, 0, nullptr, 0);
    presser(tab_fenetre[P_INFOS], P_INFOS_OK);
    ajuster();
    g_silence = false;
    g_nb_fichiers.clear();
    releve_fichier[0] = '\0';
}

}  // namespace

void demo_preparer() { rt_set_popup_responder(repondre); }

int demo_executer(const std::string& dossier, const std::string& quoi) {
    if (quoi != "adjustment" && quoi != "verification" && quoi != "combined") {
        std::fprintf(stderr, "qxtorv2c: --demo DIR adjustment|verification|combined\n");
        return 2;
    }
    if (!QDir().mkpath(rt_chemin_vers_qt(dossier))) {
        std::fprintf(stderr, "qxtorv2c: cannot create %s\n", dossier.c_str());
        return 2;
    }
    g_dossier = dossier;
    g_rapports.clear();
    g_constats = 0;
    rt_use_fake_clock(true);
    rt_set_wait_scale(0.1);
    sim_set_pacing(false);
    rt_set_popup_responder(repondre);
    // A calibrator on a link sets the inputs; the switch is the operator's hand.
    calib_commutateur_operateur(tourner_commutateur);
    g_mains = mains{};

    // The demonstration's own bench, reports and no printing, in the
    // program's language; the settings file is not written.
    CopyString(calib_repertoire_pv, dossier.c_str());
    calib_flag_pv = flag_rapport_verif = flag_constat_verif = 0;
    CopyString(calib_ste_calib, "Simulated bench");
    CopyString(calib_operateur, "Demonstration");
    CopyString(calib_num_multimetre, "DEMO-0001");
    CopyString(calib_calibrateur1, "Simulated calibrator");
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = 1;
    std::printf("QX-TORV2 C demonstration: %s on the simulated bench, reports in %s\n", quoi.c_str(), dossier.c_str());

    if (quoi == "verification") meter_ajuste();
    // No list opened: the information panel offers the default list, OK takes it.
    verif_liste_liberer(&liste_courante);
    ++g_mains.autres;  // the Run menu
    if (quoi == "adjustment") cf_menu_ajustage(0, 0, nullptr, 0);
    else if (quoi == "verification") cf_menu_verification(0, 0, nullptr, 0);
    else cf_menu_verifajust(0, 0, nullptr, 0);
    if (!rt_panel_visible(tab_fenetre[P_INFOS])) {
        std::fprintf(stderr, "qxtorv2c: the meter did not answer\n");
        return 1;
    }
    capture("information", tab_fenetre[P_INFOS]);
    presser(tab_fenetre[P_INFOS], P_INFOS_OK);
    if (quoi != "adjustment")
        std::printf("Measurement points: the default list, %d points\n", verif_liste_nombre(liste_courante));

    // Passed only on what was done: the reports written, the last verdict
    // confirmed and a pass, no failed exchange.
    bool reussi = false;
    if (quoi == "adjustment") {
        ajuster();
        reussi = ajustage_reussi();
    } else {
        verifier(quoi == "combined" ? "First verification" : "Verification");
        constat();
        if (quoi == "combined" && MODE == 2 && SOUS_MODE == 0) {
            ajuster();
            verifier("Second verification");
            constat();
        }
        const int constats_attendus = quoi == "combined" ? 2 : 1;
        if (g_constats < constats_attendus) std::printf("Statements confirmed: %d of %d\n", g_constats, constats_attendus);
        reussi = g_constats >= constats_attendus && jugement[0] == 1 && (quoi != "combined" || SOUS_MODE == 4);
    }
    reussi = rapports_ecrits(quoi) && reussi && calib_texte_erreur_fatale[0] == '\0' && releve_fichier[0] != '\0';
    // A calibrator failure answered with Cancel: the demonstration did not pass.
    reussi = reussi && !calibrateur_abandon();
    if (calib_texte_erreur_fatale[0]) std::printf("Failed exchange: %s\n", calib_texte_erreur_fatale);
    std::printf("Hands-on actions: %d (switch turns %d, connection confirmations %d, other %d)\n", g_mains.total(),
                g_mains.commutateur, g_mains.branchements, g_mains.autres);
    std::printf("Connection set-ups: %d\n", calib_montage_nombre());
    if (releve_fichier[0]) std::printf("Run record: %s\n", releve_fichier);
    std::printf("%s\n", reussi ? "Result: passed" : "Result: FAILED");
    // What comes after (the calibrator let go at the end) has nobody to ask either.
    rt_set_popup_responder(rt_repondeur_sans_personne("qxtorv2c"));
    return reussi ? 0 : 1;
}
