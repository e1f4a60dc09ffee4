// qxtorv2-bench_procedure: machine time of a whole procedure on the simulated
// meter answering at 2400 baud, with an operator who presses each button as
// soon as the procedure allows it.
//
//   ajustage      the 27 adjustment points, every row active, a meter of
//                 version 0 (long status) so that the RMS zero runs
//   verification  the default 55-point list on model 1, on a meter adjusted
//                 first (that adjustment is run on the fake clock, untimed)
//   combine       the combined procedure on the default list, on the meter as
//                 it leaves the factory: a first verification, the adjustment
//                 of the points it found out of their band, a second verification
//
// --calsim drives the simulated calibrator qxtorv2-calsim (a process of its
// own, beside this one, on a loopback socket) with its output carried to the
// simulated meter's inputs, instead of the in-process simulated bench; the
// operator turns the meter's switch and presses the buttons: only where the
// panel waits for a hand, since the program saves each steady reading and
// goes on by itself (the hands-off bench); the floor counts the readings it
// waits for and the wait after each of its saves. --settle S is
// its settling time (0.05 s by default), counted in the floor. The run then
// also gives the calibrator's bytes per point. Both kinds of run count the
// technician's hands-on actions: the program's buttons and questions, and,
// with the in-process bench, the values and the output keys he would have
// set on a calibrator by hand. --points N keeps the first N points of the
// list (a shorter run).
//
// Each run is compared with its floor: the waits the procedures must make
// (0.2 s before every command, 2.0 s after each action, the idle rate of the
// measurement loops, 5.0 s before each RMS reading, the waits before the
// report and statement dialogs) plus 10 bits a byte at 2400 baud for every
// byte on the wire, both ways, counted from the simulator's wire log.
//
// The operator: --lectures 1 (the default) waits for one reading of the
// measurement loop before each action and presses Next as soon as it is
// enabled (after an adjustment the panel itself holds Next until five
// readings in tolerance); --lectures 5 waits for five readings before each
// action and five after it, the count at which the panel moves the focus.
// The loop readings are stepped on the run-time layer's schedule: one idle
// event every 1000 ms (3000 ms on the line test) from the moment the loop
// is installed, a late event moving the next one on, as the layer's timer does.
//
// --commandes runs the same procedure a second time on the fake clock
// through a relay that records the meter's state before and after every
// command, and lists the commands that changed nothing.
// --journal FILE writes the wire log and the operator's steps, timed.
// --rapide runs on the fake clock without pacing: a check of the operator
// and of the accounting, not a measure.
// --minuterie lets the run-time layer's own idle timer deliver the loop
// readings through the event loop, instead of stepping them on the exact
// schedule: the time its timer adds shows against the other runs.
//
// A benchmark, not a test: it fails only when the procedure does not run to
// its end.
//
//   qxtorv2-bench_procedure ajustage|verification|combine [--lectures 1|5] [--commandes] [--journal FILE]
//                           [--rapide] [--minuterie] [--calsim] [--settle S] [--points N]
#include <clocale>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "calib/automatique.h"
#include "calib/calib.h"
#include "calib/calibrateur.h"
#include "calib/calibrateur_pilote.h"
#include "shell/messages_calibrateur.h"
#include "calib/liaison.h"
#include "calib/liste.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_cli.h"
#include "runtime/rt_pty.h"
#include "runtime/rt_serial.h"
#include "runtime/rt_time.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/reglages.h"
#include "shell/shell.h"
#include "sim/banc_simule.h"
#include "sim/sim_meter.h"
#include "torv2/torv2.h"

namespace {

constexpr double kPause = 0.2;           // before every command
constexpr double kOctet = 10.0 / 2400.0; // one byte on the line
constexpr double kAttenteAction = 2.0;   // after the action button
constexpr double kAttenteRms = 5.0;      // before each reading of the RMS zero
constexpr double kAttenteRapport = 3.0;  // before the report's file dialog
constexpr double kAttenteConstat = 1.0;  // before the statement's file dialog
constexpr int kLecturesMax = 60;         // readings of one loop before giving up

std::string utf8(const char* texte) { return rt_from_cp1252(texte).toStdString(); }

// Commands written with a carriage return pay the pause; the ESC at opening does not.
bool avec_pause(const std::string& c) { return !c.empty() && c.back() == '\r'; }

std::string lisible(const std::string& octets) {
    std::string s;
    for (char c : octets) {
        if (c == '\r') continue;
        if (c == 27) s += "ESC";
        else if (c == 6) s += "ACK";
        else s += c;
    }
    return s;
}

// ------------------------------------------------------------ the wire log

// Number of commands the meter has received since its log was cleared,
// found without copying the log (the operator asks after every step).
size_t commandes_recues(size_t atteint) {
    size_t bas = atteint, pas = 1;
    while (sim_wait_commands(bas + pas, 0.0)) {
        bas += pas;
        pas *= 2;
    }
    size_t haut = bas + pas;
    while (haut - bas > 1) {
        const size_t milieu = bas + (haut - bas) / 2;
        if (sim_wait_commands(milieu, 0.0)) bas = milieu;
        else haut = milieu;
    }
    return bas;
}

struct echange {
    std::string commande;   // as received, CR included
    std::string reponse;    // what the meter sent back (empty: nothing)
    double t_commande = 0;  // simulator's clock
    double t_reponse = 0;
};

std::vector<echange> lire_journal() {
    std::vector<echange> e;
    for (const SimLogEntry& l : sim_log()) {
        if (l.direction == 'r') {
            echange x;
            x.commande = l.bytes;
            x.t_commande = l.time;
            e.push_back(x);
        } else if (l.direction == 's' && !e.empty()) {
            if (e.back().reponse.empty()) e.back().t_reponse = l.time;
            e.back().reponse += l.bytes;
        }
    }
    return e;
}

double cout_nominal(const echange& x) {
    return (avec_pause(x.commande) ? kPause : 0.0) + (x.commande.size() + x.reponse.size()) * kOctet;
}

// ------------------------------------------------------------ the operator

enum genre_pas { PAS_MENU, PAS_INFOS, PAS_ACTION, PAS_SUITE, PAS_CONSTAT, PAS_LECTURE, NB_GENRES };
const char* const kNomsPas[NB_GENRES] = {"Run menu (link, identification)", "OK on the information panel",
                                         "action button", "Next", "OK on the statement",
                                         "loop readings"};

constexpr int POINT_DEBUT = -1;
constexpr int POINT_FIN = -2;

struct pas {
    genre_pas genre;
    double debut = 0, fin = 0;  // Timer()
    size_t c0 = 0, c1 = 0;      // commands [c0, c1) were sent during the step
    int point_avant = POINT_DEBUT;  // point shown when the step began
    int point = POINT_DEBUT;    // point shown when the step ended
    int serie = -1;             // loop readings: their loop
    bool rms = false;           // action on the RMS zero
    bool boucle_apres = false;  // the after-action loop was installed by the step
    double dialogues = 0;       // waits before the file dialogs met during the step
    int actions_programme = 0;  // points the program saved itself during the step (each with its wait)
    bool branchement = false;   // Next where the leads are moved
};

struct serie {
    int periode_ms;
    int lectures = 0;
};

struct course {
    std::vector<pas> pas_faits;
    std::vector<serie> series;
    double debut = 0, fin = 0;
    std::string erreur;  // empty: the procedure ran to its end
};

int g_lectures = 1;          // readings the operator waits for (1 or 5)
bool g_minuterie = false;    // loop readings from the run-time layer's own timer
double g_decalage = 0;       // simulator's clock + this = run-time clock

// When the meter received command i, on the run-time clock.
double heure_commande(size_t i) {
    const std::vector<SimLogEntry> l = sim_log();
    size_t n = 0;
    for (const SimLogEntry& x : l)
        if (x.direction == 'r' && n++ == i) return x.time + g_decalage;
    return 0;
}
double g_dialogues = 0;      // waits before file dialogs since the step began
std::string g_dossier;       // where the reports go

bool visible(int panneau) { return panneau > 0 && rt_panel_visible(panneau); }
int calib() { return tab_fenetre[P_CALIB]; }
bool utilisable(int controle) {
    int grise = 1, montre = 0;
    GetCtrlAttribute(calib(), controle, ATTR_DIMMED, &grise);
    GetCtrlAttribute(calib(), controle, ATTR_VISIBLE, &montre);
    return grise == 0 && montre == 1;
}

int index_point(const pt_mesure* p) {
    int i = 0;
    for (const pt_mesure* q = liste_courante; q; q = q->suivant, ++i)
        if (q == p) return i;
    return POINT_DEBUT;
}

int point_courant() {
    if (!visible(calib())) return POINT_FIN;
    if (calib_phase_ajustage()) return suite_action == 1 || calib_indice >= NB_POINTS_AJUSTAGE ? POINT_FIN : calib_indice;
    return action_suite == 1 ? POINT_FIN : index_point(pt_mesure_courante);
}

// Waits until the given time on the run-time clock. The window keeps
// repainting, but the run-time layer's own idle timer must not fire: the
// loop is taken off meanwhile and put back as it was.
void attendre(double t) {
    if (rt_fake_clock()) {
        rt_advance_clock(t - Timer());
        return;
    }
    const MainCallbackPtr boucle = rt_installed_idle_callback();
    if (boucle) InstallMainCallback(nullptr, nullptr, 0);
    for (;;) {
        const double reste = t - Timer();
        if (reste <= 0) break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 1);
        const double r = t - Timer();
        if (r <= 0) break;
        QThread::usleep(static_cast<unsigned long>(std::min(r, 0.005) * 1e6));
    }
    if (boucle) InstallMainCallback(boucle, nullptr, 1);
}

template <typename F> void faire(course& c, size_t* commandes, genre_pas genre, F geste) {
    pas p;
    p.genre = genre;
    p.rms = genre == PAS_ACTION && calib_phase_ajustage() && calib_indice == LIGNE_RMS;
    const bool fin = calib_phase_ajustage() ? suite_action == 1 : action_suite == 1;
    p.branchement = genre == PAS_SUITE && (calib_montage_en_attente() || fin);
    const int actions_avant = calib_auto_nombre_actions();
    g_dialogues = 0;
    p.point_avant = genre == PAS_MENU ? POINT_DEBUT : point_courant();
    p.c0 = *commandes;
    p.debut = Timer();
    geste();
    p.fin = Timer();
    *commandes = commandes_recues(*commandes);
    p.c1 = *commandes;
    p.point = genre == PAS_MENU ? POINT_DEBUT : point_courant();
    p.boucle_apres = genre != PAS_LECTURE && rt_installed_idle_callback() == ProcessLoopApres;
    p.dialogues = g_dialogues;
    p.actions_programme = calib_auto_nombre_actions() - actions_avant;
    // The RMS zero saved by the program within a reading or a Next.
    if (p.actions_programme > 0 && !p.rms) p.rms = calib_etalon[LIGNE_RMS].ajuste == 1 && calib_phase_ajustage() &&
                                                  calib_indice > LIGNE_RMS && p.point_avant <= LIGNE_RMS;
    c.pas_faits.push_back(p);
}

int presser(int panneau, int controle) { return rt_send_event(panneau, controle, EVENT_COMMIT); }

int barre() { return GetPanelMenuBar(tab_fenetre[P_PRINCIPAL]); }

// One whole procedure from its Run menu item to the panel closed.
course derouler(int article) {
    course c;
    calib_texte_erreur_fatale[0] = '\0';
    size_t commandes = commandes_recues(0);
    double prochaine = 0;  // next idle event of the installed loop
    c.debut = Timer();
    int menu = 0;
    faire(c, &commandes, PAS_MENU, [&] { menu = rt_activate_menu_item(barre(), article); });
    if (menu != 0) c.erreur = "no Run menu item " + std::to_string(article);
    for (int garde = 0; garde < 100000 && c.erreur.empty(); ++garde) {
        const size_t avant = c.pas_faits.size();
        if (visible(tab_fenetre[P_CONSTAT])) {
            faire(c, &commandes, PAS_CONSTAT, [] { presser(tab_fenetre[P_CONSTAT], P_CONSTAT_OK); });
        } else if (visible(tab_fenetre[P_INFOS])) {
            faire(c, &commandes, PAS_INFOS, [] { presser(tab_fenetre[P_INFOS], P_INFOS_OK); });
        } else if (!visible(calib())) {
            break;
        } else if (const MainCallbackPtr boucle = rt_installed_idle_callback(); !boucle) {
            if (utilisable(P_CALIB_ACTION))
                faire(c, &commandes, PAS_ACTION, [] { presser(calib(), P_CALIB_ACTION); });
            else if (utilisable(P_CALIB_SUITE))
                faire(c, &commandes, PAS_SUITE, [] { presser(calib(), P_CALIB_SUITE); });
            else {
                c.erreur = "no button to press and no measurement loop";
                break;
            }
        } else {
            if (c.series.empty()) c.series.push_back(serie{1000});
            serie& s = c.series.back();
            const bool avant_action = boucle == ProcessLoopAvant;
            // On the hands-off bench the program saves and goes on: the operator only watches.
            const bool pret = calib_auto_en_marche() ? false
                              : avant_action        ? s.lectures >= g_lectures && utilisable(P_CALIB_ACTION)
                                                    : utilisable(P_CALIB_SUITE) && s.lectures >= (g_lectures > 1 ? g_lectures : 0);
            if (pret) {
                faire(c, &commandes, avant_action ? PAS_ACTION : PAS_SUITE,
                      [&] { presser(calib(), avant_action ? P_CALIB_ACTION : P_CALIB_SUITE); });
            } else if (s.lectures >= kLecturesMax) {
                c.erreur = "the panel still waits after " + std::to_string(kLecturesMax) + " readings";
                break;
            } else {
                if (g_minuterie) {
                    // The run-time layer's own timer delivers the idle event:
                    // the event loop runs until the reading has gone out.
                    const double limite = Timer() + 3.0 * s.periode_ms / 1000.0;
                    faire(c, &commandes, PAS_LECTURE, [&] {
                        while (!sim_wait_commands(commandes + 1, 0.0) && Timer() < limite)
                            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents |
                                                            QEventLoop::ExcludeUserInputEvents);
                    });
                    // The step began when the timer fired, a pause before its command.
                    pas& p = c.pas_faits.back();
                    if (p.c1 > p.c0) p.debut = std::max(p.debut, heure_commande(p.c0) - kPause);
                    else c.erreur = "no idle event from the run-time layer";
                } else {
                    attendre(prochaine);
                    faire(c, &commandes, PAS_LECTURE, [] { rt_step_idle(); });
                }
                c.pas_faits.back().serie = static_cast<int>(c.series.size()) - 1;
                ++s.lectures;
                // The program acted on the reading: the loop it installed
                // (the next point's, or that after the adjustment) starts its timer.
                const pas& fait = c.pas_faits.back();
                if ((fait.actions_programme > 0 || fait.point != fait.point_avant) && rt_installed_idle_callback()) {
                    const bool test_ligne = !calib_phase_ajustage() && calib_indice == LIGNE_TEST_LIGNE;
                    c.series.push_back(serie{test_ligne ? 3000 : 1000});
                    prochaine = fait.fin + c.series.back().periode_ms / 1000.0;
                    continue;
                }
                // A periodic timer: the next event one period on, or one
                // period from now when this one came late.
                prochaine += s.periode_ms / 1000.0;
                if (prochaine < Timer()) prochaine = Timer() + s.periode_ms / 1000.0;
                continue;
            }
        }
        // Every handler that leaves a loop installed has just (re)started its timer.
        if (c.pas_faits.size() > avant && rt_installed_idle_callback()) {
            const bool test_ligne = !calib_phase_ajustage() && calib_indice == LIGNE_TEST_LIGNE;
            c.series.push_back(serie{test_ligne ? 3000 : 1000});
            prochaine = c.pas_faits.back().fin + c.series.back().periode_ms / 1000.0;
        }
    }
    c.fin = Timer();
    if (c.erreur.empty() && calib_texte_erreur_fatale[0]) c.erreur = calib_texte_erreur_fatale;
    if (c.erreur.empty() && (visible(calib()) || visible(tab_fenetre[P_INFOS])))
        c.erreur = "the procedure did not end";
    return c;
}

// Popups answered as a technician in a hurry would: the default button, and
// the reports named in the benchmark's folder.
// The technician's hands on the bench.
struct gestes {
    int boutons = 0;        // the program's buttons, menu items and answers to its questions
    int confirmations = 0;  // of which: connections confirmed before a high voltage
    int commutateur = 0;    // turns of the meter's switch by the operator's hand
    int valeurs = 0;        // values typed on the calibrator's front panel
    int touches = 0;        // output keys (OPER, STBY) pressed on it
};
gestes g_gestes;

PopupAnswer repondre(const PopupRequest& r) {
    PopupAnswer a;
    if (r.kind != PopupRequest::Message) ++g_gestes.boutons;
    if (r.kind == PopupRequest::Generic && r.buttons[0] == T(msg_cal_sortie_en_marche)) ++g_gestes.confirmations;
    if (r.kind == PopupRequest::FileSelect) {
        // The first verification of the combined procedure names its report without the wait.
        const bool premiere = MODE == 2 && SOUS_MODE == 3;
        if ((r.fileSpec == "*.dra" || r.fileSpec == "*.drv") && !premiere) g_dialogues += kAttenteRapport;
        else if (r.fileSpec == "*.dcv") g_dialogues += kAttenteConstat;
        std::string nom = "rapport" + r.fileSpec.substr(1);
        a.button = VAL_NEW_FILE_SELECTED;
        a.path = MakePathname(g_dossier, nom);
        return a;
    }
    a.button = r.kind == PopupRequest::Generic ? r.enterButton : 1;
    return a;
}

// ------------------------------------------------------------ the floor

struct bilan {
    size_t commandes = 0, octets_programme = 0, octets_metre = 0;
    double pauses = 0, fil = 0, fil_programme = 0, attentes_actions = 0, attentes_rms = 0,
           attentes_dialogues = 0, ralenti = 0;
    // The program's bytes of the readings hidden inside the next period:
    // they left the floor with those readings.
    double fil_programme_cache = 0;
    int actions_attente = 0, lectures_rms = 0, lectures_boucle = 0;
    double plancher() const { return pauses + fil + attentes_actions + attentes_rms + attentes_dialogues + ralenti; }
    // The pseudo-terminal takes the program's bytes at once: the floor
    // without those of them it holds.
    double plancher_reponses() const { return plancher() - (fil_programme - fil_programme_cache); }
};

// The program's own actions wait as the button's do, all but the RMS
// zero's, which goes on at once.
int attentes_programme(const pas& p) { return p.actions_programme - (p.rms && p.actions_programme > 0 ? 1 : 0); }

double octets_programme_pas(const pas& p, const std::vector<echange>& e) {
    double s = 0;
    for (size_t i = p.c0; i < p.c1 && i < e.size(); ++i) s += e[i].commande.size() * kOctet;
    return s;
}

// RMS readings: between the first and the last write of word 35 each
// reading follows its 5 s wait.
int lectures_rms(const std::vector<echange>& e, size_t c0, size_t c1) {
    size_t premier = c1, dernier = c1;
    for (size_t i = c0; i < c1 && i < e.size(); ++i) {
        if (e[i].commande.rfind("0023", 0) != 0) continue;
        if (premier == c1) premier = i;
        dernier = i;
    }
    int n = 0;
    for (size_t i = premier; i < dernier; ++i)
        if (e[i].commande == "30\r") ++n;
    return n;
}

double attente_dans(const pas& p, const std::vector<echange>& e) {
    double a = p.dialogues;
    if (p.genre == PAS_ACTION && p.boucle_apres) a += kAttenteAction;
    a += kAttenteAction * attentes_programme(p);
    if (p.rms) a += kAttenteRms * lectures_rms(e, p.c0, p.c1);
    return a;
}

double cout_pas(const pas& p, const std::vector<echange>& e) {
    double s = 0;
    for (size_t i = p.c0; i < p.c1 && i < e.size(); ++i) s += cout_nominal(e[i]);
    return s;
}

bilan faire_bilan(const course& c, const std::vector<echange>& e) {
    bilan b;
    for (const echange& x : e) {
        ++b.commandes;
        if (avec_pause(x.commande)) b.pauses += kPause;
        b.octets_programme += x.commande.size();
        b.octets_metre += x.reponse.size();
    }
    b.fil = (b.octets_programme + b.octets_metre) * kOctet;
    b.fil_programme = b.octets_programme * kOctet;
    // Each loop waits its period before every reading; a reading that is
    // not the last of its loop runs inside the next period.
    std::vector<std::vector<const pas*>> par_serie(c.series.size());
    for (const pas& p : c.pas_faits) {
        if (p.genre == PAS_LECTURE && p.serie >= 0) par_serie[static_cast<size_t>(p.serie)].push_back(&p);
        if (p.genre == PAS_ACTION && p.boucle_apres) {
            ++b.actions_attente;
            b.attentes_actions += kAttenteAction;
        }
        b.actions_attente += attentes_programme(p);
        b.attentes_actions += kAttenteAction * attentes_programme(p);
        if (p.rms) {
            b.lectures_rms += lectures_rms(e, p.c0, p.c1);
            b.attentes_rms += kAttenteRms * lectures_rms(e, p.c0, p.c1);
        }
        b.attentes_dialogues += p.dialogues;
    }
    for (size_t s = 0; s < c.series.size(); ++s) {
        const auto& l = par_serie[s];
        b.lectures_boucle += static_cast<int>(l.size());
        b.ralenti += l.size() * c.series[s].periode_ms / 1000.0;
        for (size_t k = 0; k + 1 < l.size(); ++k) {
            b.ralenti -= cout_pas(*l[k], e);
            b.fil_programme_cache += octets_programme_pas(*l[k], e);
        }
    }
    return b;
}

// ------------------------------------------------------------ where the time goes

void detail(const course& c, const std::vector<echange>& e, const bilan& b, double decalage) {
    double mesure[NB_GENRES] = {}, plancher[NB_GENRES] = {}, programme[NB_GENRES] = {};
    int nombre[NB_GENRES] = {};
    double dans_les_gestes = 0;
    for (const pas& p : c.pas_faits) {
        mesure[p.genre] += p.fin - p.debut;
        plancher[p.genre] += cout_pas(p, e) + attente_dans(p, e);
        programme[p.genre] += octets_programme_pas(p, e);
        ++nombre[p.genre];
        dans_les_gestes += p.fin - p.debut;
    }
    // The program's bytes are in the floor but the pseudo-terminal takes
    // them at once: the last column leaves them out.
    std::printf("\nwhere the time goes            steps  measured s    floor s  program's  excess s  excess s\n"
                "                                                            bytes s            (answers only)\n");
    double total_plancher = 0, total_programme = 0;
    for (int g = 0; g < NB_GENRES; ++g) {
        if (!nombre[g]) continue;
        std::printf("  %-28s %6d %10.3f %10.3f %10.3f %9.3f %9.3f\n", kNomsPas[g], nombre[g], mesure[g], plancher[g],
                    programme[g], mesure[g] - plancher[g], mesure[g] - plancher[g] + programme[g]);
        total_plancher += plancher[g];
        total_programme += programme[g];
    }
    const double entre = (c.fin - c.debut) - dans_les_gestes;
    const double entre_plancher = b.plancher() - total_plancher;
    const double entre_programme = b.fil_programme - b.fil_programme_cache - total_programme;
    std::printf("  %-28s %6s %10.3f %10.3f %10.3f %9.3f %9.3f\n", "between steps (idle rate)", "", entre,
                entre_plancher, entre_programme, entre - entre_plancher, entre - entre_plancher + entre_programme);

    // From the wire log: how long after the end of an answer the next
    // command of the same step came, beyond its 0.2 s pause.
    struct ecart {
        double s;
        size_t i;
        genre_pas genre;
    };
    std::vector<ecart> ecarts;
    for (const pas& p : c.pas_faits) {
        for (size_t i = p.c0; i + 1 < p.c1 && i + 1 < e.size(); ++i) {
            if (e[i].reponse.empty() || !avec_pause(e[i + 1].commande)) continue;
            const double fin_reponse = e[i].t_reponse + e[i].reponse.size() * kOctet;
            const double x = e[i + 1].t_commande - fin_reponse - kPause;
            if (x < 1.0) ecarts.push_back({x, i + 1, p.genre});  // the longer ones hold a mandated wait
        }
    }
    if (!ecarts.empty()) {
        std::sort(ecarts.begin(), ecarts.end(), [](const ecart& a, const ecart& b) { return a.s < b.s; });
        double somme = 0;
        for (const ecart& x : ecarts) somme += x.s;
        std::printf("  next command after an answer, beyond its 0.2 s pause: %zu pairs, mean %.2f ms, "
                    "median %.2f ms, max %.2f ms, total %.3f s\n",
                    ecarts.size(), 1000 * somme / ecarts.size(), 1000 * ecarts[ecarts.size() / 2].s,
                    1000 * ecarts.back().s, somme);
        std::printf("  the longest:");
        for (size_t k = 0; k < 5 && k < ecarts.size(); ++k) {
            const ecart& x = ecarts[ecarts.size() - 1 - k];
            std::printf(" %.1f ms before command %zu %s (%s);", 1000 * x.s, x.i, lisible(e[x.i].commande).c_str(),
                        kNomsPas[x.genre]);
        }
        std::printf("\n");
    }
    // From the step boundaries: how long after the last answer of a step its handler returned.
    double queue = 0;
    int n_queue = 0;
    for (const pas& p : c.pas_faits) {
        if (p.c1 == p.c0 || p.c1 > e.size() || p.genre == PAS_MENU) continue;
        const echange& x = e[p.c1 - 1];
        if (x.reponse.empty()) continue;
        const double fin_reponse = x.t_reponse + x.reponse.size() * kOctet + decalage;
        const double q = p.fin - fin_reponse - (p.genre == PAS_ACTION && p.boucle_apres ? kAttenteAction : 0.0);
        if (q >= 0 && q < 1.0) {
            queue += q;
            ++n_queue;
        }
    }
    if (n_queue)
        std::printf("  handlers still running after their last answer: %d steps, total %.3f s\n", n_queue, queue);
}

// ------------------------------------------------------------ points

std::string nom_point(int point) {
    if (point == POINT_DEBUT) return "start";
    if (point == POINT_FIN) return "end";
    if (MODE == 0) return std::to_string(point) + " " + utf8(calib_etalon[point].libelle);
    int i = 0;
    for (const pt_mesure* q = liste_courante; q; q = q->suivant, ++i) {
        if (i != point) continue;
        const int ligne = t_correspond_c_v[std::clamp(q->fonction, 0, NB_FONCTIONS_LISTE - 1)]
                                          [std::clamp(q->gamme, 0, NB_GAMMES_LISTE - 1)];
        // The frequency only where the point applies one.
        const bool frequence = ligne == 9 || (ligne >= 37 && ligne <= 44) || (ligne >= 55 && ligne <= 64) ||
                               ligne == 133 || ligne == 134;
        char t[160];
        std::snprintf(t, sizeof t, "%2d row %3d %s %g%s", i, ligne, utf8(calib_etalon[ligne].libelle).c_str(),
                      static_cast<double>(q->valeur),
                      frequence ? (" @ " + std::to_string(q->frequence) + " Hz").c_str() : "");
        return t;
    }
    return "?";
}

// The point each command belongs to: the one shown when its step ended
// (Next shows the next point), except the words read for the copy on disk
// under the information panel, and an action, whose commands are those of
// the point it was pressed on up to its last EEPROM write when it goes on
// to the next point by itself (the RMS zero).
std::vector<int> point_des_commandes(const course& c, const std::vector<echange>& e) {
    std::vector<int> point(e.size(), POINT_DEBUT);
    for (const pas& p : c.pas_faits) {
        const size_t fin = std::min(p.c1, e.size());
        size_t debut = p.c0;
        if (p.genre == PAS_MENU) continue;
        if (p.genre == PAS_INFOS)
            while (debut < fin && e[debut].commande.rfind("10", 0) == 0) point[debut++] = POINT_DEBUT;
        if (p.genre == PAS_ACTION) {
            size_t coupure = p.point == p.point_avant ? fin : debut;
            if (coupure != fin)
                for (size_t i = debut; i < fin; ++i)
                    if (e[i].commande.rfind("00", 0) == 0) coupure = i + 1;
            for (; debut < coupure; ++debut) point[debut] = p.point_avant;
        }
        for (size_t i = debut; i < fin; ++i) point[i] = p.point;
    }
    return point;
}

void octets_par_point(const std::vector<echange>& e, const std::vector<int>& point) {
    struct somme {
        int commandes = 0;
        size_t envoyes = 0, recus = 0;
    };
    std::map<int, somme> par_point;
    std::vector<int> ordre;
    for (size_t i = 0; i < e.size(); ++i) {
        if (!par_point.count(point[i])) ordre.push_back(point[i]);
        somme& s = par_point[point[i]];
        ++s.commandes;
        s.envoyes += e[i].commande.size();
        s.recus += e[i].reponse.size();
    }
    std::printf("\nbytes per point                                         commands  sent  received\n");
    size_t envoyes = 0, recus = 0;
    int n = 0;
    for (int p : ordre) {
        const somme& s = par_point[p];
        std::printf("  %-52s %6d %6zu %8zu\n", nom_point(p).c_str(), s.commandes, s.envoyes, s.recus);
        if (p >= 0) {
            envoyes += s.envoyes;
            recus += s.recus;
            ++n;
        }
    }
    if (n)
        std::printf("  mean over the %d points: %.1f bytes sent, %.1f received\n", n,
                    static_cast<double>(envoyes) / n, static_cast<double>(recus) / n);
}

// ------------------------------------------------------------ the meter's state, command by command

struct instantane {
    SimState etat;
    std::array<unsigned short, 64> mots{};
};

instantane photographier() {
    instantane i;
    i.etat = sim_state();
    for (int a = 0; a < 64; ++a) i.mots[static_cast<size_t>(a)] = sim_eeprom(a);
    return i;
}

bool memes_drapeaux(const SimFlags& a, const SimFlags& b) {
    // bip is an indication (continuity, line test), not a setting.
    return a.lrhd == b.lrhd && a.mem == b.mem && a.surv == b.surv && a.rel == b.rel && a.ranging == b.ranging &&
           a.type == b.type && a.zoom == b.zoom && a.Ze == b.Ze && a.reject == b.reject &&
           a.sensorpt == b.sensorpt && a.degre == b.degre && a.resol == b.resol && a.fuse1 == b.fuse1 &&
           a.fuse2 == b.fuse2 && a.batt == b.batt;
}

// The settings of the meter; the range in use counts only when it is fixed
// (under automatic ranging it follows the signal).
bool meme_etat(const instantane& x, const instantane& y) {
    const SimState& a = x.etat;
    const SimState& b = y.etat;
    return a.model == b.model && a.version == b.version && a.commut == b.commut && a.config == b.config &&
           a.autorange == b.autorange && (a.autorange || a.range == b.range) && a.keyboard == b.keyboard &&
           memes_drapeaux(a.flags, b.flags) && a.reference == b.reference && a.ohm_value == b.ohm_value &&
           a.clock == b.clock && a.lcd == b.lcd && a.continuous == b.continuous && x.mots == y.mots;
}

// A relay between the program and the simulated meter: every command is
// held while the meter's state is taken, passed on, and the state taken
// again once the meter has executed it.
class relais {
public:
    struct vu {
        std::string commande;
        instantane avant, apres;
    };

    bool demarrer(const std::string& metre, std::string* chemin) {
        programme_ = rt_pty_open(chemin);
        metre_ = rt_pty_open_device(metre);
        if (programme_ < 0 || metre_ < 0) return false;
        fil_ = std::thread([this] { servir(); });
        return true;
    }
    void arreter() {
        fin_ = true;
        if (fil_.joinable()) fil_.join();
        if (programme_ > 0) rt_pty_close(programme_);
        if (metre_ > 0) rt_pty_close(metre_);
    }
    std::vector<vu> vus() {
        std::lock_guard<std::mutex> g(verrou_);
        return vus_;
    }
    bool en_ordre() const { return en_ordre_; }

private:
    void transmettre(const std::string& commande) {
        vu v;
        v.commande = commande;
        v.avant = photographier();
        rt_pty_write(metre_, commande.data(), static_cast<int>(commande.size()));
        if (!sim_wait_commands(++recues_, 2.0)) en_ordre_ = false;
        v.apres = photographier();
        std::lock_guard<std::mutex> g(verrou_);
        vus_.push_back(v);
    }
    void servir() {
        std::string ligne;
        char b[256];
        while (!fin_) {
            const int n = rt_pty_read(programme_, b, sizeof b, 2);
            if (n < 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            for (int i = 0; i < n; ++i) {
                ligne += b[i];
                if (b[i] == '\r' || b[i] == 27) {
                    transmettre(ligne);
                    ligne.clear();
                }
            }
            const int m = rt_pty_read(metre_, b, sizeof b, 0);
            if (m > 0) rt_pty_write(programme_, b, m);
        }
    }

    int programme_ = -1, metre_ = -1;
    std::thread fil_;
    std::atomic<bool> fin_{false};
    std::mutex verrou_;
    std::vector<vu> vus_;
    size_t recues_ = 0;
    std::atomic<bool> en_ordre_{true};
};

struct depart {
    instantane photo;
    SimSignal signal;
};

depart noter_depart() { return depart{photographier(), sim_signal()}; }

bool remettre(const depart& d) {
    sim_set_switch(d.photo.etat.commut);
    sim_set_config(d.photo.etat.config, d.photo.etat.autorange ? -1 : d.photo.etat.range);
    sim_set_flags(d.photo.etat.flags);
    sim_set_keyboard(d.photo.etat.keyboard);
    for (int a = 0; a < 64; ++a) sim_set_eeprom(a, d.photo.mots[static_cast<size_t>(a)]);
    sim_apply(d.signal);
    return meme_etat(photographier(), d.photo);
}

std::string raison_sans_effet(const std::string& c) {
    if (c == "\x1b") return "ESC: nothing half-received to forget";
    if (c.rfind("24::", 0) == 0) return "automatic ranging already on";
    if (c.rfind("24:", 0) == 0) return std::string("range ") + c[3] + " already selected";
    if (c.rfind("00", 0) == 0) return "EEPROM word already holds that value";
    if (c.size() == 4 && (c[1] == '0' || c[1] == '1' || c[1] == '2')) return "configuration already selected";
    return "the meter's state did not change";
}

// Lists the commands that changed nothing; the timed run gives the points.
void analyser_commandes(const std::vector<relais::vu>& vus, const std::vector<echange>& e,
                        const std::vector<int>& point, const std::vector<int>& etape,
                        const std::vector<bool>& de_boucle) {
    struct constat {
        size_t i;
        std::string raison;
    };
    std::vector<constat> sans_effet, statuts_inutiles;
    std::map<std::string, int> par_raison;
    size_t lectures = 0, lectures_eeprom = 0, statuts = 0, controles = 0;
    long dernier_statut = -1;
    const auto meme_etape = [&](size_t a, size_t b) { return a < etape.size() && b < etape.size() && etape[a] == etape[b]; };
    for (size_t i = 0; i < vus.size(); ++i) {
        const std::string& c = vus[i].commande;
        const std::string rep = i < e.size() ? e[i].reponse : std::string();
        if (c == "30\r" || c == "31\r" || c.rfind("38", 0) == 0) {
            ++lectures;
            continue;
        }
        if (c.rfind("10", 0) == 0) {
            ++lectures_eeprom;
            continue;
        }
        if (c == "35\r") {
            ++statuts;
            std::string r;
            const bool repete = dernier_statut >= 0 && i < e.size() &&
                                e[static_cast<size_t>(dernier_statut)].reponse == rep &&
                                meme_etat(vus[static_cast<size_t>(dernier_statut)].apres, vus[i].avant);
            if (i + 1 < vus.size() && vus[i + 1].commande.rfind("24:", 0) == 0)
                r = "status before a range command, which is sent whatever the answer";
            else if (repete && meme_etape(static_cast<size_t>(dernier_statut), i))
                r = "same answer as the status before it in the same step, nothing changed in between";
            else if (repete)
                ++controles;  // a new step: the operator may have turned the switch meanwhile
            dernier_statut = static_cast<long>(i);
            if (!r.empty()) {
                statuts_inutiles.push_back({i, r});
                ++par_raison[r];
            }
            continue;
        }
        if (meme_etat(vus[i].avant, vus[i].apres)) {
            const std::string r = raison_sans_effet(c.back() == '\r' ? c.substr(0, c.size() - 1) : c);
            sans_effet.push_back({i, r});
            ++par_raison[r];
        }
    }
    std::printf("\ncommands that changed nothing in the meter: %zu of %zu\n",
                sans_effet.size() + statuts_inutiles.size(), vus.size());
    std::printf("  settings and writes with no effect: %zu; status requests not needed: %zu of %zu\n",
                sans_effet.size(), statuts_inutiles.size(), statuts);
    std::printf("  (not counted: %zu measurement requests and %zu EEPROM reads, whose answers are used, and\n"
                "   %zu status requests that repeat the previous answer at the start of a new step, where the\n"
                "   operator may have turned the switch)\n",
                lectures, lectures_eeprom, controles);
    for (const auto& [r, n] : par_raison) std::printf("  %4d  %s\n", n, r.c_str());
    std::vector<constat> tous = sans_effet;
    tous.insert(tous.end(), statuts_inutiles.begin(), statuts_inutiles.end());
    std::sort(tous.begin(), tous.end(), [](const constat& a, const constat& b) { return a.i < b.i; });
    std::printf("\n  command  point                                                sent        reason\n");
    for (const constat& k : tous) {
        const std::string p = k.i < point.size() ? nom_point(point[k.i]) : "?";
        std::printf("  %6zu   %-52s %-10s  %s\n", k.i, p.c_str(), lisible(vus[k.i].commande).c_str(),
                    k.raison.c_str());
    }

    // Not in the count: selections that did change the meter, but were
    // replaced by another selection before any reading was taken.
    const auto selection = [](const std::string& c) {
        return c.size() == 4 && c[0] == '2' && (c[1] == '0' || c[1] == '1' || c[1] == '2') && c[3] == '\r';
    };
    std::vector<constat> remplaces;
    for (size_t i = 0; i < vus.size(); ++i) {
        if (!selection(vus[i].commande) || meme_etat(vus[i].avant, vus[i].apres)) continue;
        for (size_t j = i + 1; j < vus.size() && vus[j].commande != "30\r" && !(j < de_boucle.size() && de_boucle[j]);
             ++j) {
            if (!selection(vus[j].commande)) continue;
            remplaces.push_back({i, "replaced by " + lisible(vus[j].commande) + " before any reading"});
            break;
        }
    }
    std::printf("\nselections that changed the meter but were replaced before any reading: %zu\n", remplaces.size());
    for (const constat& k : remplaces) {
        const std::string p = k.i < point.size() ? nom_point(point[k.i]) : "?";
        std::printf("  %6zu   %-52s %-10s  %s\n", k.i, p.c_str(), lisible(vus[k.i].commande).c_str(),
                    k.raison.c_str());
    }
}

// ------------------------------------------------------------ the calibrator

// The in-process bench sets each standard; a technician without a driven
// calibrator would type its value (and its frequency, and its duty cycle)
// and press OPER, or STBY for nothing connected and at each standby.
int banc_appliquer(const consigne_calibrateur& c) {
    if (c.grandeur == CAL_ARRET || c.grandeur == CAL_OUVERT) {
        ++g_gestes.touches;
    } else {
        g_gestes.valeurs += 1 + (c.frequence > 0 ? 1 : 0) + (c.frequence > 0 && c.rapport_cyclique != 50.0 ? 1 : 0);
        ++g_gestes.touches;
    }
    return calibrateur_simule.appliquer(c);
}
int banc_attente() {
    ++g_gestes.touches;
    return calibrateur_simule.attente();
}
calibrateur g_banc_compte = calibrateur_simule;

void tourner_commutateur(int position) {
    ++g_gestes.commutateur;
    sim_set_switch(position);
}

// qxtorv2-calsim as its own process, its log (every line it received and
// sent) kept in a file beside the reports.
struct calsim_externe {
    QProcess process;
    QString journal;
    int port = 0;

    bool demarrer(int port_metre, double settle, std::string* erreur) {
        journal = QString::fromStdString(g_dossier) + "/calsim.log";
        process.setProgram(QCoreApplication::applicationDirPath() + "/qxtorv2-calsim");
        process.setArguments({"--tcp", "0", "--meter", "127.0.0.1:" + QString::number(port_metre), "--settle",
                              QString::number(settle)});
        process.setStandardOutputFile(journal);
        process.start();
        if (!process.waitForStarted(5000)) {
            *erreur = "qxtorv2-calsim does not start";
            return false;
        }
        for (int k = 0; k < 500 && port == 0; ++k) {
            QThread::msleep(10);
            QFile f(journal);
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QString t = QString::fromUtf8(f.readAll());
            const int at = t.indexOf("calibrator tcp 127.0.0.1:");
            if (at >= 0) port = t.mid(at + 25).section('\n', 0, 0).toInt();
        }
        if (port == 0) *erreur = "qxtorv2-calsim did not say where it listens";
        return port != 0;
    }
    void arreter() {
        process.terminate();
        process.waitForFinished(3000);
    }
};

// What the calibrator's log says: lines and bytes each way (LF included, as
// on the socket), set-points settled (*OPC?) and OUT commands.
struct bilan_calibrateur {
    size_t lignes_recues = 0, octets_recus = 0, reponses = 0, octets_envoyes = 0, reglages = 0, out = 0;
};
bilan_calibrateur lire_journal_calibrateur(const QString& chemin) {
    bilan_calibrateur b;
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return b;
    for (const QByteArray& l : f.readAll().split('\n')) {
        const QList<QByteArray> m = l.trimmed().split(' ');
        if (m.size() < 3 || m[1].size() != 1) continue;
        const QByteArray ligne = l.trimmed().mid(m[0].size() + 3);
        if (m[1] == "r") {
            ++b.lignes_recues;
            b.octets_recus += static_cast<size_t>(ligne.size()) + 1;
            if (ligne == "*OPC?") ++b.reglages;
            if (ligne.startsWith("OUT ")) ++b.out;
        } else if (m[1] == "s") {
            ++b.reponses;
            b.octets_envoyes += static_cast<size_t>(ligne.size()) + 1;
        }
    }
    return b;
}

// ------------------------------------------------------------ set-up

void lire_memoire(double* pic, double* present) {
    *pic = *present = -1;
    std::ifstream f("/proc/self/status");
    std::string ligne;
    while (std::getline(f, ligne)) {
        if (ligne.rfind("VmHWM:", 0) == 0) *pic = std::atof(ligne.c_str() + 6) / 1024.0;
        if (ligne.rfind("VmRSS:", 0) == 0) *present = std::atof(ligne.c_str() + 6) / 1024.0;
    }
}

std::string charge_machine() {
    std::ifstream f("/proc/loadavg");
    std::string l;
    std::getline(f, l);
    return l.empty() ? "n/a" : l.substr(0, l.find(' ', l.find(' ', l.find(' ') + 1) + 1));
}

void reglages() {
    calib_langue = 1;
    calib_port = 1;
    calib_flag_aide = 0;
    calib_seuil = 70;
    calib_flag_pv = 1;
    flag_rapport_verif = 1;
    flag_constat_verif = 1;
    CopyString(calib_repertoire_pv, g_dossier.c_str());
    CopyString(calib_num_multimetre, "BENCH-1");
}

void tout_actif() {
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = 1;
}

// The meter of the procedure tests: every point adjusts into its limits.
void metre_initial() {
    sim_reset();
    sim_set_model(1);
    sim_set_version(0);
    SimFlags f = sim_state().flags;
    f.resol = true;
    sim_set_flags(f);
    sim_set_range_error(SIM_R_10A, 1.005, 0.004);
    sim_set_range_error(SIM_R_50MOHM, 1.012, 0.0);
}

void liste_par_defaut() {
    rt_activate_menu_item(barre(), MENU_FICHIER_PTS_MESURE);
    presser(tab_fenetre[P_INPUT_2], P_INPUT_2_DEFAUT);
    presser(tab_fenetre[P_INPUT_2], P_INPUT_2_OK);
}

void ecrire_journal(const std::string& chemin, const course& c, const std::vector<echange>& e, double decalage) {
    std::FILE* f = std::fopen(chemin.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", chemin.c_str());
        return;
    }
    std::fprintf(f, "# times in seconds from the Run menu command; step lines, then their commands\n");
    for (const pas& p : c.pas_faits) {
        std::fprintf(f, "%10.4f %10.4f  %s  point %s\n", p.debut - c.debut, p.fin - c.debut, kNomsPas[p.genre],
                     nom_point(p.point).c_str());
        for (size_t i = p.c0; i < p.c1 && i < e.size(); ++i)
            std::fprintf(f, "  %10.4f r %-12s %10.4f s %s\n", e[i].t_commande + decalage - c.debut,
                         lisible(e[i].commande).c_str(),
                         e[i].reponse.empty() ? 0.0 : e[i].t_reponse + decalage - c.debut,
                         lisible(e[i].reponse).c_str());
    }
    std::fclose(f);
}

// The first n points of the current list (all when n is 0).
void garder_points(int n) {
    if (n <= 0) return;
    pt_mesure** p = &liste_courante;
    for (int i = 0; i < n && *p; ++i) p = &(*p)->suivant;
    verif_liste_liberer(p);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Qt takes the user's locale; files, the meter and the simulator always use a decimal point.
    std::setlocale(LC_NUMERIC, "C");

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Machine time of a whole procedure on the simulated meter answering at 2400 baud, beside its floor\n"
        "(the waits the procedure must make and the bytes on the wire). A benchmark, not a test."));
    const QCommandLineOption opt_lectures(QStringLiteral("lectures"),
                                          QStringLiteral("Readings the operator waits for before each action: 1 or 5."),
                                          QStringLiteral("1|5"));
    const QCommandLineOption opt_commandes(QStringLiteral("commandes"),
                                           QStringLiteral("Run again through a relay and list the commands that changed nothing."));
    const QCommandLineOption opt_journal(QStringLiteral("journal"),
                                         QStringLiteral("Write the wire log and the operator's steps, timed, to FILE."),
                                         QStringLiteral("FILE"));
    const QCommandLineOption opt_rapide(QStringLiteral("rapide"),
                                        QStringLiteral("Run on the fake clock without pacing (a check, not a measure)."));
    const QCommandLineOption opt_minuterie(QStringLiteral("minuterie"),
                                           QStringLiteral("Let the run-time layer's idle timer deliver the loop readings."));
    const QCommandLineOption opt_calsim(QStringLiteral("calsim"),
                                        QStringLiteral("Drive qxtorv2-calsim over a socket instead of the in-process bench."));
    const QCommandLineOption opt_settle(QStringLiteral("settle"),
                                        QStringLiteral("qxtorv2-calsim's settling time (default 0.05 s)."),
                                        QStringLiteral("S"));
    const QCommandLineOption opt_points(QStringLiteral("points"),
                                        QStringLiteral("Keep the first N points of the list (0: all)."), QStringLiteral("N"));
    parser.addOptions({opt_lectures, opt_commandes, opt_journal, opt_rapide, opt_minuterie, opt_calsim, opt_settle,
                       opt_points});
    parser.addPositionalArgument(QStringLiteral("PROCEDURE"), QStringLiteral("ajustage, verification or combine."));
    if (const std::optional<int> fin = rt_cli_parse(parser, QCoreApplication::arguments())) return *fin;
    const QStringList positions = parser.positionalArguments();
    if (positions.size() != 1)
        return rt_cli_usage_error(QStringLiteral("one procedure is needed: ajustage, verification or combine"));
    const std::string procedure = positions[0].toStdString();
    if (procedure != "ajustage" && procedure != "verification" && procedure != "combine")
        return rt_cli_usage_error(QStringLiteral("no procedure '%1' (ajustage, verification or combine)").arg(positions[0]));
    double settle = 0.05;
    int garder = 0;
    if (!rt_cli_read_integer(parser, QStringLiteral("lectures"), 1, 5, &g_lectures) ||
        !rt_cli_read_real(parser, QStringLiteral("settle"), 0.0, 60.0, &settle) ||
        !rt_cli_read_integer(parser, QStringLiteral("points"), 0, 100000, &garder))
        return 2;
    if (g_lectures != 1 && g_lectures != 5)
        return rt_cli_usage_error(QStringLiteral("--lectures takes 1 or 5, not '%1'").arg(g_lectures));
    const std::string journal = parser.value(opt_journal).toLocal8Bit().toStdString();
    const bool commandes = parser.isSet(opt_commandes);
    const bool rapide = parser.isSet(opt_rapide);
    const bool avec_calsim = parser.isSet(opt_calsim);
    g_minuterie = parser.isSet(opt_minuterie);
    const bool ajustage = procedure == "ajustage";
    const bool combine = procedure == "combine";
    const int article = ajustage ? MENU_EXECUTER_AJUSTAGE : combine ? MENU_EXECUTER_VERIFAJUST : MENU_EXECUTER_VERIFICATION;

    // A copy of the program's directory: the reports and settings go there.
    QTemporaryDir dossier;
    const QString programme = QCoreApplication::applicationDirPath();
    QFile::copy(programme + "/qx_torv2.uir", dossier.path() + "/qx_torv2.uir");
    QDir(dossier.path()).mkpath("toolbar");
    for (const QString& f : QDir(programme + "/toolbar").entryList(QDir::Files))
        QFile::copy(programme + "/toolbar/" + f, dossier.path() + "/toolbar/" + f);
    g_dossier = rt_chemin_de_qt(QDir::toNativeSeparators(dossier.path()));
    rt_set_project_dir(g_dossier);
    rt_set_popup_responder(repondre);
    int impressions = 0;
    rt_set_print_hook([&](const std::string&, const std::string&) {
        ++impressions;
        return 0;
    });
    rt_set_launch_hook([](const std::vector<std::string>&) { return 0; });
    // The same date on the meter and in the files at every run.
    rt_set_fixed_datetime("2025-07-14 09:30:00");
    rt_use_fake_clock(false);

    if (shell_demarrage(false) != 0) return 1;
    DiscardPanel(tab_fenetre[P_PRESENTATION]);
    tab_fenetre[P_PRESENTATION] = 0;
    DisplayPanel(tab_fenetre[P_PRINCIPAL]);
    reglages();

    metre_initial();
    std::string appareil;
    const double avant_demarrage = Timer();
    if (sim_start(&appareil) != 0) {
        std::fprintf(stderr, "qxtorv2-bench_procedure: no pseudo-terminal on this system\n");
        return 1;
    }
    // The simulator's clock starts inside sim_start.
    const double decalage = (avant_demarrage + Timer()) / 2;
    g_decalage = decalage;
    rt_set_com_device(1, appareil);
    g_banc_compte.appliquer = banc_appliquer;
    g_banc_compte.attente = banc_attente;
    calib_calibrateur_installer(&g_banc_compte);
    calsim_externe calsim;

    if (!ajustage && !combine) {
        // An adjusted meter, quickly: its readings then stay inside their bands.
        sim_set_pacing(false);
        rt_use_fake_clock(true);
        tout_actif();
        const bool minuterie = g_minuterie;
        g_minuterie = false;  // the layer's timer runs in real time
        const course prep = derouler(MENU_EXECUTER_AJUSTAGE);
        g_minuterie = minuterie;
        rt_use_fake_clock(false);
        if (!prep.erreur.empty()) {
            std::fprintf(stderr, "qxtorv2-bench_procedure: the preliminary adjustment failed: %s\n",
                         prep.erreur.c_str());
            return 1;
        }
        liste_par_defaut();
        if (verif_liste_nombre(liste_courante) != 55) {
            std::fprintf(stderr, "qxtorv2-bench_procedure: the default list holds %d points, not 55\n",
                         verif_liste_nombre(liste_courante));
            return 1;
        }
    }
    if (combine) liste_par_defaut();
    garder_points(garder);
    if (avec_calsim) {
        // The calibrator sets the meter's inputs through its control port;
        // the operator turns the switch.
        int controle = 0;
        std::string erreur;
        if (sim_control_listen(0, &controle) != 0 || !calsim.demarrer(controle, settle, &erreur) ||
            calibrateur_installer_uri("tcp:127.0.0.1:" + std::to_string(calsim.port), &erreur) != 0) {
            std::fprintf(stderr, "qxtorv2-bench_procedure: %s\n", erreur.empty() ? "no simulated calibrator" : erreur.c_str());
            return 1;
        }
        calib_commutateur_operateur(tourner_commutateur);
    }
    g_gestes = gestes{};
    tout_actif();
    const depart point_de_depart = noter_depart();
    impressions = 0;

    const std::string charge_avant = charge_machine();
    sim_set_pacing(!rapide);
    rt_use_fake_clock(rapide);
    sim_clear_log();
    const course c = derouler(article);
    rt_use_fake_clock(false);
    if (avec_calsim) {
        // A calibrator gone silent is let go without anybody to ask.
        rt_set_popup_responder(rt_repondeur_sans_personne("qxtorv2-bench_procedure"));
        calibrateur_fermer();
        rt_set_popup_responder(repondre);
        QThread::msleep(100);
        calsim.arreter();
    }
    double pic = 0, present = 0;
    lire_memoire(&pic, &present);
    const std::string charge_apres = charge_machine();
    if (!c.erreur.empty()) {
        std::fprintf(stderr, "qxtorv2-bench_procedure: %s\n", c.erreur.c_str());
        sim_stop();
        return 1;
    }
    const std::vector<echange> e = lire_journal();
    const bilan b = faire_bilan(c, e);
    const double temps = c.fin - c.debut;
    const bilan_calibrateur bc = avec_calsim ? lire_journal_calibrateur(calsim.journal) : bilan_calibrateur{};
    // The calibrator's own settling, once for every set-point it put out.
    const double reglage = avec_calsim ? settle * static_cast<double>(bc.reglages) : 0.0;
    const double plancher = b.plancher() + reglage;

    if (ajustage)
        std::printf("adjustment, %d points (%d adjusted), meter model %d version %d\n", nb_calibration,
                    nb_calib_effectue, torv2_point, torv2_version);
    else if (combine)
        std::printf("combined procedure, %d list points (%d saved in the last verification), %d adjustment points, "
                    "meter model %d\n", nb_verification, nb_verif, nb_calib_effectue, torv2_point);
    else
        std::printf("verification, %d points (%d saved), meter model %d\n", nb_verification, nb_verif, torv2_point);
    std::printf("calibrator: %s\n", avec_calsim ? "qxtorv2-calsim on a loopback socket, output carried to the meter"
                                                : "the in-process simulated bench");
    std::printf("operator: %s\n", g_lectures == 1 ? "one loop reading before each action, Next as soon as enabled"
                                                  : "five loop readings before each action and five after it");
    std::printf("loop readings: %s\n", g_minuterie ? "from the run-time layer's idle timer, event loop running"
                                                   : "stepped on the idle rate's exact schedule");
    std::printf("load average before %s, after %s\n", charge_avant.c_str(), charge_apres.c_str());
    std::printf("machine time   %9.3f s\n", temps);
    std::printf("floor          %9.3f s\n", plancher);
    std::printf("  pauses         %9.3f s  (%zu commands, %.0f with the 0.2 s pause)\n", b.pauses, b.commandes,
                b.pauses / kPause);
    std::printf("  wire           %9.3f s  (%zu bytes from the program, %zu from the meter)\n", b.fil,
                b.octets_programme, b.octets_metre);
    std::printf("  action waits   %9.3f s  (%d x %.1f s)\n", b.attentes_actions, b.actions_attente, kAttenteAction);
    std::printf("  RMS waits      %9.3f s  (%d readings x %.1f s)\n", b.attentes_rms, b.lectures_rms, kAttenteRms);
    std::printf("  dialog waits   %9.3f s\n", b.attentes_dialogues);
    std::printf("  idle rate      %9.3f s  (%d loop readings in %zu loops)\n", b.ralenti, b.lectures_boucle,
                c.series.size());
    if (avec_calsim)
        std::printf("  settling       %9.3f s  (%zu set-points x %.3f s)\n", reglage, bc.reglages, settle);
    std::printf("ratio          %9.4f\n", temps / plancher);
    // The pseudo-terminal takes the program's commands at once: only the
    // answers are paced, so the program's own bytes are in the floor but not
    // in the time.
    std::printf("ratio, floor without the program's bytes on the wire  %.4f\n", temps / b.plancher_reponses());
    std::printf("peak resident  %9.1f MB (VmHWM), %.1f MB at the end (VmRSS)\n", pic, present);
    std::printf("reports printed: %d\n", impressions);
    if (avec_calsim) {
        std::printf("calibrator lines %zu received (%zu bytes), %zu answers (%zu bytes); %zu set-points, %zu OUT\n",
                    bc.lignes_recues, bc.octets_recus, bc.reponses, bc.octets_envoyes, bc.reglages, bc.out);
        if (bc.reglages)
            std::printf("calibrator bytes per set-point: %.1f (%.1f to it, %.1f from it)\n",
                        static_cast<double>(bc.octets_recus + bc.octets_envoyes) / bc.reglages,
                        static_cast<double>(bc.octets_recus) / bc.reglages,
                        static_cast<double>(bc.octets_envoyes) / bc.reglages);
    }
    int pas_operateur = 0, branchements = 0;
    for (const pas& p : c.pas_faits) {
        pas_operateur += p.genre != PAS_LECTURE;
        branchements += p.branchement;
    }
    std::printf("hands-on: %d presses in the program (%d steps, %d answers to questions and file dialogs, "
                "%d high-voltage confirmations), %d values typed and %d output keys on the calibrator\n",
                pas_operateur + g_gestes.boutons, pas_operateur, g_gestes.boutons, g_gestes.confirmations,
                g_gestes.valeurs, g_gestes.touches);
    {
        const int connexions = branchements + g_gestes.confirmations;
        const int autres = pas_operateur + g_gestes.boutons - connexions;
        std::printf("Hands-on actions: %d (switch turns %d, connection confirmations %d, other %d); "
                    "%d connection set-ups, %d points saved by the program\n",
                    g_gestes.commutateur + connexions + autres, g_gestes.commutateur, connexions, autres,
                    calib_montage_nombre(), calib_auto_bilan_procedure().enregistres);
    }

    detail(c, e, b, decalage);
    const std::vector<int> point = point_des_commandes(c, e);
    // The points of the combined procedure's phases are not told apart.
    if (!combine) octets_par_point(e, point);
    if (!journal.empty()) ecrire_journal(journal, c, e, decalage);

    if (commandes && !combine && !avec_calsim) {
        // The same procedure again, on the fake clock, through the relay.
        relais r;
        std::string chemin;
        if (!remettre(point_de_depart)) std::printf("\nwarning: the meter's starting state could not be put back\n");
        if (!r.demarrer(appareil, &chemin)) {
            std::printf("\nno relay on this system: commands not analysed\n");
        } else {
            sim_set_pacing(false);
            rt_use_fake_clock(true);
            rt_set_wait_scale(1.0);  // the relay is slower than the scaled time-outs
            rt_set_com_device(1, chemin);
            g_minuterie = false;
            tout_actif();
            sim_clear_log();
            const course c2 = derouler(ajustage ? MENU_EXECUTER_AJUSTAGE : MENU_EXECUTER_VERIFICATION);
            QThread::msleep(50);
            r.arreter();
            rt_set_com_device(1, appareil);
            rt_use_fake_clock(false);
            const std::vector<relais::vu> vus = r.vus();
            const std::vector<echange> e2 = lire_journal();
            bool memes = c2.erreur.empty() && r.en_ordre() && vus.size() == e.size() && e2.size() == e.size();
            for (size_t i = 0; memes && i < vus.size(); ++i)
                memes = vus[i].commande == e[i].commande && e2[i].commande == e[i].commande;
            if (!memes)
                std::printf("\nwarning: the second run did not send the same commands (%zu against %zu)%s%s\n",
                            vus.size(), e.size(), c2.erreur.empty() ? "" : ": ", c2.erreur.c_str());
            std::vector<int> etape(e.size(), -1);
            std::vector<bool> de_boucle(e.size(), false);
            for (size_t k = 0; k < c.pas_faits.size(); ++k)
                for (size_t i = c.pas_faits[k].c0; i < c.pas_faits[k].c1 && i < etape.size(); ++i) {
                    etape[i] = static_cast<int>(k);
                    de_boucle[i] = c.pas_faits[k].genre == PAS_LECTURE;
                }
            analyser_commandes(vus, e2, point, etape, de_boucle);
        }
    }
    sim_stop();
    return 0;
}
