#include "runtime/rt_cli.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cmath>

#ifndef QX_VERSION
#define QX_VERSION "unknown"
#endif

namespace {

QString nom_programme = QStringLiteral("qxtorv2c");
RtCliFlux flux_courants;

void ecrire(std::FILE* f, const QString& texte) {
    const QByteArray b = texte.toLocal8Bit();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), f);
    std::fflush(f);
}

// Qt names the program in the help by the path it was started with, or by a
// placeholder before the application exists: the help says its name.
QString texte_aide(const QCommandLineParser& parser) {
    QString texte = parser.helpText();
    const QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    const QString donne = args.isEmpty() ? QStringLiteral("<executable_name>") : args.constFirst();
    const QString debut = QStringLiteral("Usage: ") + donne;
    if (texte.startsWith(debut)) texte.replace(0, debut.size(), QStringLiteral("Usage: ") + nom_programme);
    return texte;
}

// Qt's own options of a program with a window (QGuiApplication and
// QApplication), with a value or without.
const char* const kOptionsQtValeur[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                         "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                                         "display", "geometry", "style", "stylesheet", "qmljsdebugger"};
const char* const kOptionsQtSeules[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

}  // namespace

const char* rt_cli_version() { return QX_VERSION; }

std::optional<int> rt_cli_parse(QCommandLineParser& parser, const QStringList& args, RtCliFlux flux) {
    flux_courants = flux;
    if (!args.isEmpty()) nom_programme = QFileInfo(args.first()).completeBaseName();
    // Qt's addHelpOption would add --help-all, which parse() leaves to the program.
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    parser.addOption(aide);
    parser.addOption(version);
    if (!parser.parse(args)) return rt_cli_usage_error(parser.errorText());
    // Help and version come first: they answer whatever else was typed.
    if (parser.isSet(aide)) {
        ecrire(flux.sortie, texte_aide(parser));
        return 0;
    }
    if (parser.isSet(version)) {
        ecrire(flux.sortie, nom_programme + QLatin1Char(' ') + QLatin1String(rt_cli_version()) + QLatin1Char('\n'));
        return 0;
    }
    return std::nullopt;
}

void rt_cli_accept_qt_options(QCommandLineParser& parser) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const char* nom : kOptionsQtValeur) {
        QCommandLineOption o(QString::fromLatin1(nom), QStringLiteral("Qt's own option."), QStringLiteral("value"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
    for (const char* nom : kOptionsQtSeules) {
        QCommandLineOption o(QString::fromLatin1(nom), QStringLiteral("Qt's own option."));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
}

int rt_cli_usage_error(const QString& text) {
    ecrire(flux_courants.erreurs, nom_programme + QStringLiteral(": ") + text + QStringLiteral(" (see --help)\n"));
    return 2;
}

namespace {
// The option's text read by lire (false when it is not a number of its
// kind) and checked against its range.
template <typename T, typename Lire>
std::optional<T> nombre(const QCommandLineParser& parser, const QString& option, T min, T max, const char* genre,
                        Lire lire) {
    bool ok = false;
    const QString texte = parser.value(option);
    const T v = texte.trimmed() == texte ? lire(texte, &ok) : T{};
    if (ok && v >= min && v <= max) return v;
    rt_cli_usage_error(QStringLiteral("--%1 takes %2 from %3 to %4, not '%5'")
                           .arg(option, QLatin1String(genre))
                           .arg(min)
                           .arg(max)
                           .arg(texte));
    return std::nullopt;
}
}  // namespace

std::optional<long long> rt_cli_integer(const QCommandLineParser& parser, const QString& option, long long min,
                                        long long max) {
    return nombre<long long>(parser, option, min, max, "a whole number",
                             [](const QString& t, bool* ok) { return t.toLongLong(ok); });
}

std::optional<double> rt_cli_real(const QCommandLineParser& parser, const QString& option, double min, double max) {
    // QString reads with a point whatever the locale.
    return nombre<double>(parser, option, min, max, "a number", [](const QString& t, bool* ok) {
        const double v = t.toDouble(ok);
        *ok = *ok && std::isfinite(v);
        return v;
    });
}

bool rt_cli_read_integer(const QCommandLineParser& parser, const QString& option, long long min, long long max,
                         int* value) {
    if (!parser.isSet(option)) return true;
    const std::optional<long long> v = rt_cli_integer(parser, option, min, max);
    if (v) *value = static_cast<int>(*v);
    return v.has_value();
}

bool rt_cli_read_real(const QCommandLineParser& parser, const QString& option, double min, double max, double* value) {
    if (!parser.isSet(option)) return true;
    const std::optional<double> v = rt_cli_real(parser, option, min, max);
    if (v) *value = *v;
    return v.has_value();
}
