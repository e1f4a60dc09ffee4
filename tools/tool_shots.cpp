// Renders every panel of the program to PNG files, offscreen, in French and
// in English, so the panels can be looked at without a display; then, from
// a verification on the simulated bench, the pictures of the documentation:
// the main window, the procedure panel with a reading, the statement panel
// with its plot, and the run's certificate (certificate.pdf, whose first page
// tools/screenshots.sh turns into a picture).
//   qxtorv2-shots OUTDIR [PROGRAM_DIR]
#include <clocale>
#include "calib/historique.h"
#include "calib/calibrateur.h"
#include "calib/calibrateur_panneau.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_cli.h"
#include "runtime/rt_messages_qt.h"
#include "runtime/rt_serial.h"
#include "runtime/rt_time.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/shell.h"
#include "sim/banc_simule.h"
#include "sim/sim_meter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

namespace {
// A laboratory's settings for the pictures: its decision rule, its name on
// the certificate.
const char* const kLaboratoire =
    "[decision]\n"
    "rule = guarded\n"
    "minimum_tur = 4\n"
    "[laboratory]\n"
    "name = Example calibration laboratory\n"
    "address1 = 1 rue des Mesures\n"
    "address2 = 75000 Paris\n"
    "[certificate]\n"
    "number_prefix = EX-\n";

void grab(const QString& file) {
    auto* w = static_cast<QWidget*>(rt_panel_widget(tab_fenetre[P_PRINCIPAL]));
    QApplication::processEvents();
    w->grab().save(file);
    std::printf("%s\n", file.toLocal8Bit().constData());
}
// The pictures of the documentation, from the unattended verification on
// the simulated bench (the meter adjusted first, as the demonstration does),
// in English: its moments kept by the demonstration's captures.
int images_du_banc(const QString& out, const QString& progDir, const QString& dossier) {
    QDir(dossier).mkpath("accuracy");
    for (const QString& f : QDir(progDir + "/accuracy").entryList({"*.acc"}, QDir::Files))
        QFile::copy(progDir + "/accuracy/" + f, dossier + "/accuracy/" + f);
    QFile lab(dossier + "/laboratory.ini");
    if (!lab.open(QIODevice::WriteOnly) || lab.write(kLaboratoire) < 0) return -1;
    lab.close();
    std::string device;
    if (sim_start(&device) != 0) {
        std::fprintf(stderr, "qxtorv2-shots: the simulated meter cannot be started here\n");
        return -1;
    }
    rt_set_com_device(1, device);
    calib_calibrateur_installer(&calibrateur_simule);
    const int mb = GetPanelMenuBar(tab_fenetre[P_PRINCIPAL]);
    cf_menu_langue(mb, 26, nullptr, tab_fenetre[P_PRINCIPAL]);
    grab(out + "/doc-main-window.png");
    // One day, and what the demonstration leaves to the technician, so that
    // the pictures come out the same each time.
    rt_set_fixed_datetime("2025-07-14 09:30:00");
    CopyString(calib_ste_client, "Example customer");
    CopyString(calib_temperature, "23");
    CopyString(calib_humidite, "45");

    const QString captures = dossier + "/captures";
    qputenv("QXTORV2_DEMO_CAPTURES", QFile::encodeName(captures));
    const QString run = dossier + "/run";
    const int r = demo_executer(rt_chemin_de_qt(run), "verification");
    qunsetenv("QXTORV2_DEMO_CAPTURES");
    sim_stop();
    if (r != 0) return -1;
    const struct {
        QString from, to;
    } kept[] = {
        {captures + "/verification-first-point.png", out + "/doc-procedure-reading.png"},
        {captures + "/statement-satisfied.png", out + "/doc-statement-plot.png"},
        {run + "/calibration-certificate.pdf", out + "/certificate.pdf"},
    };
    for (const auto& k : kept) {
        QFile::remove(k.to);
        if (!QFile::copy(k.from, k.to)) {
            std::fprintf(stderr, "qxtorv2-shots: no %s\n", k.from.toLocal8Bit().constData());
            return -1;
        }
        std::printf("%s\n", k.to.toLocal8Bit().constData());
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    rt_filtrer_messages_qt();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Qt takes the user's locale; files, the meter and the simulator always use a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Renders every panel of the program to PNG files in OUTDIR, offscreen, in French and in English."));
    parser.addPositionalArgument(QStringLiteral("OUTDIR"), QStringLiteral("Where the pictures go (made when missing)."));
    parser.addPositionalArgument(QStringLiteral("PROGRAM_DIR"),
                                 QStringLiteral("The folder of qx_torv2.uir and toolbar/ (default: this program's)."),
                                 QStringLiteral("[PROGRAM_DIR]"));
    if (const std::optional<int> fin = rt_cli_parse(parser, QCoreApplication::arguments())) return *fin;
    const QStringList positions = parser.positionalArguments();
    if (positions.isEmpty() || positions.size() > 2)
        return rt_cli_usage_error(positions.isEmpty() ? QStringLiteral("OUTDIR is needed")
                                                      : QStringLiteral("unexpected argument '%1'").arg(positions[2]));
    const QString out = positions[0];
    QDir().mkpath(out);
    // Work on a copy of the program's directory so no settings are touched.
    QTemporaryDir tmp;
    const QString progDir = positions.size() > 1 ? positions[1] : QCoreApplication::applicationDirPath();
    QFile::copy(progDir + "/qx_torv2.uir", tmp.path() + "/qx_torv2.uir");
    QDir(tmp.path()).mkpath("toolbar");
    for (const QString& f : QDir(progDir + "/toolbar").entryList(QDir::Files))
        QFile::copy(progDir + "/toolbar/" + f, tmp.path() + "/toolbar/" + f);
    rt_set_project_dir(rt_chemin_de_qt(QDir::toNativeSeparators(tmp.path())));
    rt_use_fake_clock(true);
    rt_set_popup_responder([](const PopupRequest&) { return PopupAnswer{1, {}}; });
    if (shell_demarrage(false) != 0) return 1;
    DiscardPanel(tab_fenetre[P_PRESENTATION]);
    tab_fenetre[P_PRESENTATION] = 0;
    DisplayPanel(tab_fenetre[P_PRINCIPAL]);

    struct Vue {
        int id;
        const char* name;
    };
    const Vue vues[] = {{P_INFOS, "infos"},   {P_CALIB, "calib"},   {P_ATTENTE, "attente"},
                        {P_AIDE, "aide"},     {P_AIDE_TEXTE, "aide_texte"},
                        {P_MODIF, "modif"},   {P_CONSTAT, "constat"}, {P_INPUT, "input"},
                        {P_INPUT_2, "input_2"}, {P_REGISTRE, "registre"}, {P_HISTORIQUE, "historique"},
                        {P_CALIBRATEUR, "calibrateur"}};
    const int mb = GetPanelMenuBar(tab_fenetre[P_PRINCIPAL]);
    for (int langue : {0, 1}) {
        cf_menu_langue(mb, 25 + langue, nullptr, tab_fenetre[P_PRINCIPAL]);
        const QString suffix = langue ? "_en" : "_fr";
        grab(out + "/principal" + suffix + ".png");
        for (const auto& v : vues) {
            if (v.id == P_AIDE_TEXTE) calib_affiche_aide(18);
            else if (v.id == P_ATTENTE) {
                attente_on(T(msg_attente_lecture_mem));
                set_attente_pourc(40);
            } else if (v.id == P_REGISTRE) {
                cf_menu_registre(mb, MENU_OPTIONS_REGISTRE, nullptr, tab_fenetre[P_PRINCIPAL]);
            } else if (v.id == P_CALIBRATEUR) {
                cf_menu_calibrateur(mb, MENU_OPTIONS_CALIBRATEUR, nullptr, 0);
            } else {
                DisplayPanel(tab_fenetre[v.id]);
                if (v.id == P_HISTORIQUE) historique_afficher("");
            }
            grab(out + "/" + v.name + suffix + ".png");
            if (v.id == P_REGISTRE) cf_button_registre_abandon(tab_fenetre[v.id], P_REGISTRE_ABANDON, EVENT_COMMIT, nullptr, 0, 0);
            HidePanel(tab_fenetre[v.id]);
            if (v.id == P_ATTENTE) attente_off();
            if (v.id == P_CALIBRATEUR) desactive_menu(0);
        }
        cf_menu_a_propos_de(mb, 31, nullptr, tab_fenetre[P_PRINCIPAL]);
        grab(out + "/apropos" + suffix + ".png");
        Presentation(tab_fenetre[P_PRESENTATION], 7, EVENT_COMMIT, nullptr, 0, 0);
    }
    return images_du_banc(out, progDir, tmp.path()) == 0 ? 0 : 1;
}
