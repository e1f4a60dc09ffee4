#include "shell/arguments.h"

#include "instruments/uri.h"
#include "records/records.h"
#include "runtime/rt_cli.h"
#include "runtime/rt_util.h"
#include "shell/messages.h"

#include <QCommandLineParser>
#include <QFile>

namespace {

const char* const kLangues[NB_LANGUES] = {"fr", "en", "de", "es"};
const char* const kProcedures[] = {"adjustment", "verification", "combined"};

bool modele_connu(long long m) { return (m >= 0 && m <= 5) || (m >= 8 && m <= 13); }

std::string chemin(const QString& s) { return rt_chemin_de_qt(s); }

}  // namespace

std::optional<int> shell_lire_arguments(int argc, char* argv[], ArgumentsProgramme* a) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QFile::decodeName(argv[i]);

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Adjustment and verification of TORV II digital multimeters on a serial port.\n"
        "Without options it opens the program's window on the meter of Options > RS232.\n"
        "Qt's own options (-platform NAME, -style NAME, -reverse...) are accepted too."));
    rt_cli_accept_qt_options(p);
    const QCommandLineOption simulate(QStringLiteral("simulate"),
                                      QStringLiteral("Attach a simulated TORV II meter to COM1 for this run, with a "
                                                     "simulated calibrator that applies each point's standard."));
    const QCommandLineOption simulate_port(QStringLiteral("simulate-port"),
                                           QStringLiteral("Serve the simulated meter's control commands on "
                                                          "127.0.0.1:N (default: a free port), e.g. for "
                                                          "qxtorv2-calsim --meter."),
                                           QStringLiteral("N"));
    const QCommandLineOption model(QStringLiteral("model"),
                                   QStringLiteral("The simulated meter's model code: 0 to 5 or 8 to 13 (1 by default)."),
                                   QStringLiteral("CODE"));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("The program's language, as if chosen in the Language menu: "
                                                     "fr, en, de or es."),
                                      QStringLiteral("fr|en|de|es"));
    const QCommandLineOption calibrator(
        QStringLiteral("calibrator"),
        QStringLiteral("Drive the calibrator at URI for this run instead of the one of qx_torv2.calibrator: "
                       "serial:/dev/ttyUSB0?baud=9600, tcp:HOST:PORT, gpib-serial:/dev/ttyUSB0?addr=4, "
                       "gpib-tcp:HOST:1234?addr=4, none."),
        QStringLiteral("URI"));
    const QCommandLineOption records(
        QStringLiteral("records"),
        QStringLiteral("The records database for this run: sqlite:PATH or postgresql://USER@HOST:PORT/DB "
                       "(default: records.ini beside qx_torv2.ini, else records.sqlite beside the settings; the "
                       "demonstration writes into one only when it is given)."),
        QStringLiteral("URI"));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Run the PROCEDURE given after DIR unattended on the simulated bench, "
                                                 "reports and the run record into DIR; exit 0 only when every report "
                                                 "was written and the final verdict is a pass."),
                                  QStringLiteral("DIR"));
    p.addOptions({simulate, simulate_port, model, language, calibrator, records, demo});
    p.addPositionalArgument(QStringLiteral("PROCEDURE"),
                            QStringLiteral("With --demo: adjustment, verification or combined."),
                            QStringLiteral("[PROCEDURE]"));
    if (const std::optional<int> fin = rt_cli_parse(p, args)) return fin;

    a->simuler = p.isSet(simulate);
    if (!rt_cli_read_integer(p, simulate_port.names().first(), 1, 65535, &a->port_controle)) return 2;
    if (p.isSet(model)) {
        bool ok = false;
        const QString texte = p.value(model);
        const long long m = texte.trimmed() == texte ? texte.toLongLong(&ok) : -1;
        if (!ok || !modele_connu(m))
            return rt_cli_usage_error(
                QStringLiteral("--model takes a model code from 0 to 5 or 8 to 13, not '%1'").arg(texte));
        a->modele = static_cast<int>(m);
    }
    if (p.isSet(language)) {
        const QString code = p.value(language);
        a->langue = -1;
        for (int l = 0; l < NB_LANGUES; ++l)
            if (code == QLatin1String(kLangues[l])) a->langue = l;
        if (a->langue < 0)
            return rt_cli_usage_error(QStringLiteral("--language takes fr, en, de or es, not '%1'").arg(code));
    }
    if (p.isSet(calibrator)) {
        a->calibrateur_uri = p.value(calibrator).toStdString();
        a->calibrateur_donne = true;
        const instruments::UriResult u = instruments::parse_calibrator_uri(a->calibrateur_uri);
        if (!u.address)
            return rt_cli_usage_error(QStringLiteral("--calibrator %1: %2")
                                          .arg(p.value(calibrator), QString::fromStdString(u.error)));
    }
    if (p.isSet(records)) {
        a->registre = p.value(records).toStdString();
        const records::LocationParse l = records::parse_location(a->registre);
        if (!l.location)
            return rt_cli_usage_error(QStringLiteral("--records: %1").arg(QString::fromStdString(l.error)));
    }
    const QStringList restants = p.positionalArguments();
    if (p.isSet(demo)) {
        if (restants.size() != 1)
            return rt_cli_usage_error(QStringLiteral(
                "--demo DIR takes one procedure after it: adjustment, verification or combined"));
        bool connue = false;
        for (const char* q : kProcedures) connue = connue || restants[0] == QLatin1String(q);
        if (!connue)
            return rt_cli_usage_error(
                QStringLiteral("--demo: no procedure '%1' (adjustment, verification or combined)").arg(restants[0]));
        a->demo_dossier = chemin(p.value(demo));
        a->demo_quoi = restants[0].toStdString();
        a->simuler = true;
    } else if (!restants.isEmpty()) {
        return rt_cli_usage_error(QStringLiteral("unexpected argument '%1'").arg(restants[0]));
    }
    return std::nullopt;
}
