#include "runtime/rt_cli.h"

#include <QFileInfo>

#include <cstdio>

#ifndef QX_VERSION
#define QX_VERSION "unknown"
#endif

namespace {

QString nom_programme = QStringLiteral("qxtorv2c");

void ecrire(std::FILE* f, const QString& texte) {
    const QByteArray b = texte.toLocal8Bit();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), f);
    std::fflush(f);
}

}  // namespace

const char* rt_cli_version() { return QX_VERSION; }

std::optional<int> rt_cli_parse(QCommandLineParser& parser, const QStringList& args) {
    if (!args.isEmpty()) nom_programme = QFileInfo(args.first()).completeBaseName();
    const QCommandLineOption aide = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    if (!parser.parse(args)) return rt_cli_usage_error(parser.errorText());
    // Help and version come first: they answer whatever else was typed.
    if (parser.isSet(aide)) {
        ecrire(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        ecrire(stdout, nom_programme + QLatin1Char(' ') + QLatin1String(rt_cli_version()) + QLatin1Char('\n'));
        return 0;
    }
    return std::nullopt;
}

int rt_cli_usage_error(const QString& text) {
    ecrire(stderr, nom_programme + QStringLiteral(": ") + text + QStringLiteral(" (see --help)\n"));
    return 2;
}

std::optional<long long> rt_cli_integer(const QCommandLineParser& parser, const QString& option, long long min,
                                        long long max) {
    bool ok = false;
    const QString texte = parser.value(option);
    const long long v = texte.trimmed() == texte ? texte.toLongLong(&ok) : 0;
    if (!ok || v < min || v > max) {
        rt_cli_usage_error(QStringLiteral("--%1 takes a whole number from %2 to %3, not '%4'")
                               .arg(option)
                               .arg(min)
                               .arg(max)
                               .arg(texte));
        return std::nullopt;
    }
    return v;
}
