// Start-up, main window, Quit, dimming of menus and toolbar, the wait panel
// and the opening of the serial link.
#include <clocale>
#include "shell/shell.h"
#include "shell/arguments.h"
#include "shell/messages_calibrateur.h"

#include "calib/calib.h"
#include "calib/calibrateur.h"
#include "calib/calibrateur_pilote.h"
#include "sim/banc_simule.h"
#include "calib/calib_pb.h"
#include "calib/etalon.h"
#include "calib/liste.h"
#include "calib/registre.h"
#include "calib/releve.h"
#include "reports/impr.h"
#include "resources/qx_torv2_ids.h"
#include "records/records.h"
#include "runtime/rt_messages_qt.h"
#include "runtime/rt_serial.h"
#include "runtime/rt_signal.h"
#include "runtime/rt_time.h"
#include "runtime/rt_util.h"
#include "sim/sim_meter.h"
#include "torv2/torv2.h"

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>


namespace {

const char* const FICHIER_UIR = "qx_torv2.uir";
constexpr int NB_ITEMS_TOOLBAR = 16;

struct ItemToolbar {
    int type;
    const char* image;
    int menu;
};
const ItemToolbar items_toolbar[NB_ITEMS_TOOLBAR] = {
    {kToolbar_CommandButton, "toolbar/open_v.pcx", 3},
    {kToolbar_CommandButton, "toolbar/open_a.pcx", 4},
    {kToolbar_CommandButton, "toolbar/print.pcx", 6},
    {kToolbar_Separator, nullptr, 0},
    {kToolbar_Separator, nullptr, 0},
    {kToolbar_CommandButton, "toolbar/run_v_2.pcx", 11},
    {kToolbar_CommandButton, "toolbar/run_a_2.pcx", 12},
    {kToolbar_CommandButton, "toolbar/run_va_2.pcx", 13},
    {kToolbar_Separator, nullptr, 0},
    {kToolbar_ToggleButton, "toolbar/doc_v1.pcx", 15},
    {kToolbar_ToggleButton, "toolbar/doc_aj1.pcx", 16},
    {kToolbar_ToggleButton, "toolbar/doc_c1.pcx", 17},
    {kToolbar_Separator, nullptr, 0},
    {kToolbar_CommandButton, "toolbar/help.pcx", 30},
    {kToolbar_Separator, nullptr, 0},
    {kToolbar_CommandButton, "toolbar/stop.pcx", 8},
};

// Panels loaded as children of the main window, in this order.
const int panels_enfants[] = {P_INFOS, P_CALIB, P_ATTENTE, P_AIDE, P_AIDE_TEXTE,
                              P_MODIF, P_CONSTAT, P_INPUT, P_INPUT_2, P_REGISTRE, P_HISTORIQUE, P_CALIBRATEUR};

// --simulate: a simulated meter on COM1 for this run, driven from a loopback port;
// the in-process bench sets its inputs unless a calibrator is named.
void demarrer_simulateur(bool banc, int port_controle) {
    std::string device;
    if (sim_start(&device) != 0) {
        std::fprintf(stderr, "qxtorv2c: the simulated meter cannot be started here\n");
        return;
    }
    rt_set_com_device(1, device);
    // The bench around the meter: standards applied and the switch turned as each point asks.
    if (banc) calib_calibrateur_installer(&calibrateur_simule);
    int port = 0;
    if (sim_control_listen(port_controle, &port) == 0)
        std::fprintf(stderr,
                     "qxtorv2c: simulated TORV II meter on COM1 (%s); drive it with: nc 127.0.0.1 %d\n",
                     device.c_str(), port);
}

// What qx_main starts, stopped on every way out of it: a return, or the
// end after a signal (which does not come back to qx_main).
class Garde {
public:
    Garde() { s_active = this; }
    ~Garde() {
        arreter();
        s_active = nullptr;
    }
    Garde(const Garde&) = delete;
    Garde& operator=(const Garde&) = delete;

    void simulateur() { simulateur_ = true; }
    // Nobody at the bench: what the end still asks takes the safe answer.
    void sans_personne() { sans_personne_ = true; }

    void arreter() {
        if (arrete_) return;
        arrete_ = true;
        if (sans_personne_) rt_set_popup_responder(rt_repondeur_sans_personne("qxtorv2c"));
        // The splash, when the start stopped before it went.
        if (tab_fenetre[P_PRESENTATION] > 0) {
            DiscardPanel(tab_fenetre[P_PRESENTATION]);
            tab_fenetre[P_PRESENTATION] = 0;
        }
        registre_fermer();
        // The calibrator's standby first (when used), then its link.
        calibrateur_fermer();
        torv2_close();
        if (simulateur_) {
            sim_control_stop();
            sim_stop();
        }
        std::fflush(stdout);
    }

    static Garde* active() { return s_active; }

private:
    bool simulateur_ = false;
    bool sans_personne_ = false;
    bool arrete_ = false;
    static inline Garde* s_active = nullptr;
};

bool g_demo = false;

// A signal: the calibrator to standby at once, wherever the program is.
void signal_urgent(int n) {
    std::fprintf(stderr, "qxtorv2c: %s: the calibrator to standby first, then the run ends as its Cancel ends it\n",
                 rt_signal_nom(n));
    std::fflush(stderr);
    calibrateur_arret_urgence();
}

// Then, at a safe point: the run ended (words put back, record written and
// handed on), what was started stopped, the conventional exit status.
void signal_fin(int n) {
    rt_set_popup_responder(rt_repondeur_sans_personne("qxtorv2c"));
    if (calib_interrompre(rt_signal_nom(n)) && releve_fichier[0])
        std::fprintf(stderr, "qxtorv2c: the run's record: %s\n", releve_fichier);
    if (g_demo) std::printf("Result: interrupted (%s)\n", rt_signal_nom(n));
    if (Garde* g = Garde::active()) g->arreter();
    std::fprintf(stderr, "qxtorv2c: %s: stopped, exit status %d\n", rt_signal_nom(n), rt_signal_statut(n));
    rt_signal_quitter(rt_signal_statut(n));
}

// The procedure panel or its statement is up (the information panel is
// not yet a procedure: nothing has been read or written).
bool procedure_en_cours() {
    for (int p : {P_CALIB, P_CONSTAT})
        if (rt_panel_visible(tab_fenetre[p])) return true;
    return false;
}

// Escape interrupts the meter's continuous readings.
int touche_echap() {
    while (KeyHit())
        if (GetKey() == 27) return 1;
    return 0;
}

}  // namespace

void shell_register_callbacks() {
    RegisterMenuCallback("cf_menu_quitte", cf_menu_quitte);
    RegisterMenuCallback("cf_menu_configuration", cf_menu_configuration);
    RegisterMenuCallback("cf_menu_com", cf_menu_com);
    RegisterMenuCallback("cf_menu_langue", cf_menu_langue);
    RegisterMenuCallback("cf_menu_pv", cf_menu_pv);
    RegisterMenuCallback("cf_menu_mesures", cf_menu_mesures);
    RegisterMenuCallback("cf_menu_constat", cf_menu_constat);
    RegisterMenuCallback("cf_menu_initialisation", cf_menu_initialisation);
    RegisterMenuCallback("cf_menu_aide", cf_menu_aide);
    RegisterMenuCallback("cf_menu_a_propos_de", cf_menu_a_propos_de);
    RegisterCtrlCallback("cf_quitte", cf_quitte);
    RegisterCtrlCallback("cf_panel_principal", cf_panel_principal);
    RegisterCtrlCallback("cf_button_aide_non", cf_button_aide_non);
    RegisterCtrlCallback("cf_button_aide_quitter", cf_button_aide_quitter);
    RegisterCtrlCallback("Presentation", Presentation);
    registre_options_register_callbacks();
    procedures_register_callbacks();
}

int shell_demarrage(bool splash) {
    SetWaitCursor(1);
    shell_register_callbacks();
    for (int& h : tab_fenetre) h = 0;

    tab_fenetre[P_PRESENTATION] = LoadPanel(0, FICHIER_UIR, P_PRESENTATION);
    if (tab_fenetre[P_PRESENTATION] < 0) {
        SetWaitCursor(0);
        MessagePopup("FATAL ERROR", "'qx_torv2.uir' file not found.");
        return -1;
    }
    SetCtrlAttribute(tab_fenetre[P_PRESENTATION], 3, ATTR_VISIBLE, 0);
    SetCtrlAttribute(tab_fenetre[P_PRESENTATION], 7, ATTR_VISIBLE, 0);  // nothing to close yet
    // The start-up benchmark (tools/bench_startup.sh) times the work up to
    // the main window's first frame: the splash is drawn, but its second is
    // not waited. "exit" ends the program there (for callgrind).
    const char* banc = std::getenv("QXTORV2_STARTUP_BENCH");
    const bool mesure = banc && *banc;
    if (splash) {
        bool dessine = false;
        if (mesure) rt_on_first_frame(tab_fenetre[P_PRESENTATION], [&dessine] { dessine = true; });
        DisplayPanel(tab_fenetre[P_PRESENTATION]);
        if (mesure)
            for (const double fin = Timer() + 1.0; !dessine && Timer() < fin;) rt_pump_draw_events();
        else
            Delay(1.0);
    }

    tab_fenetre[P_PRINCIPAL] = LoadPanel(0, FICHIER_UIR, P_PRINCIPAL);
    if (mesure)
        rt_on_first_frame(tab_fenetre[P_PRINCIPAL], [fin = std::strcmp(banc, "exit") == 0] {
            std::fprintf(stderr, "startup-ready %.6f\n", Timer());
            std::fflush(stderr);
            if (fin) std::_Exit(0);
        });
    // Each child panel is made when first used; its texts follow the language then.
    rt_on_panel_loaded(calib_langue_panel_charge);
    for (int id : panels_enfants) tab_fenetre[id] = rt_load_panel_on_use(tab_fenetre[P_PRINCIPAL], FICHIER_UIR, id);
    SetPanelPos(tab_fenetre[P_CALIB], 20, 0);
    SetPanelPos(tab_fenetre[P_INFOS], 66, 0);
    SetPanelPos(tab_fenetre[P_INPUT], 66, 0);
    SetPanelPos(tab_fenetre[P_INPUT_2], 66, 0);
    SetPanelPos(tab_fenetre[P_HISTORIQUE], 66, 0);

    const int mb = GetPanelMenuBar(tab_fenetre[P_PRINCIPAL]);
    Toolbar_New(tab_fenetre[P_PRINCIPAL], mb, "", 0, 0, 1, 1, &gToolbar);

    calib_lecture_config();

    DiscardMenuItem(mb, 10);

    for (const auto& it : items_toolbar)
        Toolbar_InsertItem(gToolbar, kToolbar_EndOfList, it.type, 1, "",
                           it.type == kToolbar_Separator ? kToolbar_NoCallback : kToolbar_MenuCallback,
                           it.menu, nullptr, nullptr, it.image);
    nb_item_toolbar = NB_ITEMS_TOOLBAR;
    Toolbar_SetItemVal(gToolbar, 10, flag_rapport_verif);
    Toolbar_SetItemVal(gToolbar, 11, calib_flag_pv);
    Toolbar_SetItemVal(gToolbar, 12, flag_constat_verif);
    maj_langue_toolbar(gToolbar);  // the items came after the language was set
    Toolbar_Display(gToolbar);

    calib_flag_modif_etalon = 0;
    liste_init_demarrage();
    provenance_cf_menu_imprimer = 0;
    torv2_touche_echap = touche_echap;
    return 0;
}

void shell_installer_signaux() { rt_signaux_installer(signal_urgent, signal_fin); }

int qx_main(int argc, char* argv[]) {
    rt_filtrer_messages_qt();
    ArgumentsProgramme arguments;
    if (const std::optional<int> fin = shell_lire_arguments(argc, argv, &arguments)) return *fin;
    const bool simuler = arguments.simuler;
    const int modele = arguments.modele;
    const int langue = arguments.langue;
    const std::string& demo_dossier = arguments.demo_dossier;
    const std::string& demo_quoi = arguments.demo_quoi;
    const std::string& registre = arguments.registre;
    const std::string& calibrateur_uri = arguments.calibrateur_uri;
    const bool calibrateur_donne = arguments.calibrateur_donne;
    const int port_controle = arguments.port_controle;
    // Without a display the demonstration runs offscreen.
    const bool demo = !demo_quoi.empty();
    if (demo && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Qt takes the user's locale; files, the meter and the simulator always use a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    // A signal from here on ends the run and the program as they should end.
    shell_installer_signaux();
    Garde garde;
    g_demo = demo;
    if (demo) {
        // Its lines as they come, whatever ends it.
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        garde.sans_personne();
    }
    if (simuler) {
        garde.simulateur();
        demarrer_simulateur(!calibrateur_donne, port_controle);
    }
    if (simuler && modele >= 0) sim_set_model(modele);
    if (demo) demo_preparer();

    // --language comes before the settings file's messages.
    calib_langue_demandee(langue);
    if (shell_demarrage(!demo) != 0) return 1;
    // The calibrator named for this run, else the one of its settings file
    // (the simulated bench brings its own).
    std::string erreur;
    if (calibrateur_donne) {
        if (calibrateur_installer_uri(calibrateur_uri, &erreur) != 0) {
            std::fprintf(stderr, "qxtorv2c: --calibrator %s: %s\n", calibrateur_uri.c_str(), erreur.c_str());
            return 2;
        }
    } else if (!simuler && calibrateur_lire_reglages(&erreur) == -1) {
        char t[2048];
        std::snprintf(t, sizeof t, T(msg_cal_reglages_illisibles), calibrateur_chemin_reglages().c_str(), erreur.c_str());
        MessagePopup(T(titre_mess_err), t);
    }
    calib_annoncer_problemes_reglages(!simuler && !calibrateur_donne);
    DisplayPanel(tab_fenetre[P_PRINCIPAL]);
    DiscardPanel(tab_fenetre[P_PRESENTATION]);
    tab_fenetre[P_PRESENTATION] = 0;
    // Runs go to the records database after their record; those left
    // waiting by an earlier run are written now.
    if (!registre.empty()) registre_forcer_emplacement(registre);
    if (!demo || !registre.empty()) registre_demarrage();
    if (demo) return demo_executer(demo_dossier, demo_quoi);

    SetWaitCursor(0);
    RunUserInterface();
    return 0;
}

void cf_menu_quitte(int, int, void*, int) {
    if (calib_flag_aide) {
        calib_affiche_aide(19);
        return;
    }
    // A procedure under way ends as its Cancel would, and that answer is the quit's.
    const bool en_cours = procedure_en_cours();
    if (en_cours && !calib_abandon_pour_quitter()) return;
    calib_pb_libere();
    if (!en_cours && GenericMessagePopup(T(msg_attention_titre), T(msg_quitte_msg_c), T(msg_calib_ok),
                                         T(msg_calib_annuler), "", 1, 1, 2) != 1)
        return;
    if (calib_flag_config == 0) calib_restaure_config_initiale();
    calib_ecriture_config();
    calibrateur_fermer();
    torv2_close();
    Toolbar_Discard(gToolbar);
    gToolbar = 0;
    QuitUserInterface(0);
}

int cf_quitte(int panel, int control, int event, void*, int, int) {
    if (event == EVENT_COMMIT) cf_menu_quitte(GetPanelMenuBar(tab_fenetre[P_PRINCIPAL]), 8, nullptr, panel);
    return 0;
}

int cf_panel_principal(int panel, int, int event, void*, int, int) {
    // Closing the main window is the Quit command.
    if (event == EVENT_CLOSE) cf_menu_quitte(GetPanelMenuBar(panel), 8, nullptr, panel);
    return 0;
}
