// qxtorv2-certificate: the calibration certificate of a run from its run
// record file, as the program makes it at the end of a procedure, and its
// Digital Calibration Certificate (XML).
//
//   qxtorv2-certificate RECORD.json [-o FILE.pdf] [--dcc FILE.xml] [--force]
//                       [--language fr|en] [--laboratory laboratory.ini]
//                       [--issued YYYY-MM-DD]
//
// The laboratory settings default to laboratory.ini beside the program; the
// language to the record's own; the date of issue to today. An existing
// file is replaced only with --force. With both, the DCC holds the PDF just
// written (signed when it was). Exit statuses: see kStatuses.
#include <clocale>
#include <QCommandLineParser>
#include <QDate>
#include <QGuiApplication>

#include <cstdio>
#include <string>

#include "certificate/record.h"
#include "dcc/dcc.h"
#include "runtime/rt_cli.h"
#include "runtime/rt_messages_qt.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_util.h"

namespace {

const char* const kDescription =
    "Makes the calibration certificate (PDF) of a run from its run record, as the program does at the end "
    "of a procedure, and signs it when the laboratory keeps a signing key; and its Digital Calibration "
    "Certificate (XML, DCC 3.1.2), the PDF inside.";

const char* const kStatuses =
    "Exit status: 0 what was asked was written (the PDF signed when the laboratory has a key); 1 the "
    "certificate or its DCC lacks a required element (named on standard error): nothing written, or a draft "
    "when the laboratory allows drafts; 2 a usage error; 3 the record or the settings cannot be read; 4 the "
    "record gives no certificate, or a file cannot be written or exists (see --force); 5 written, but the "
    "signature failed.";

enum Status { written = 0, incomplete = 1, unreadable = 3, not_made = 4, unsigned_ = 5 };

void error(const std::string& text) { std::fprintf(stderr, "qxtorv2-certificate: %s\n", text.c_str()); }

}  // namespace

int main(int argc, char* argv[]) {
    rt_filtrer_messages_qt();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription) + QStringLiteral("\n\n") +
                                     QString::fromLatin1(kStatuses));
    parser.addPositionalArgument(QStringLiteral("RECORD"), QStringLiteral("The run record (JSON) of the run."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The certificate to write."), QStringLiteral("FILE.pdf"));
    const QCommandLineOption dcc_output(QStringLiteral("dcc"),
                                        QStringLiteral("The Digital Calibration Certificate (XML) to write."),
                                        QStringLiteral("FILE.xml"));
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("Replace FILE.pdf or FILE.xml if it exists."));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("fr or en; the record's own language by default."),
                                      QStringLiteral("LANGUAGE"));
    const QCommandLineOption laboratory(QStringLiteral("laboratory"),
                                        QStringLiteral("The laboratory's settings; laboratory.ini beside the "
                                                       "program by default."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption issued(QStringLiteral("issued"), QStringLiteral("The date of issue; today by default."),
                                    QStringLiteral("YYYY-MM-DD"));
    parser.addOptions({output, dcc_output, force, language, laboratory, issued});
    if (const auto end = rt_cli_parse(parser, QCoreApplication::arguments())) return *end;

    const QStringList records = parser.positionalArguments();
    if (records.size() != 1)
        return rt_cli_usage_error(records.isEmpty() ? QStringLiteral("RECORD is needed")
                                                    : QStringLiteral("one RECORD only, not '%1'").arg(records.join(' ')));
    if (!parser.isSet(output) && !parser.isSet(dcc_output))
        return rt_cli_usage_error(QStringLiteral("-o FILE.pdf or --dcc FILE.xml is needed"));
    const std::string pdf = parser.value(output).toStdString();
    if (parser.isSet(output) && pdf.empty()) return rt_cli_usage_error(QStringLiteral("-o needs a file name"));
    const std::string xml = parser.value(dcc_output).toStdString();
    if (parser.isSet(dcc_output) && xml.empty()) return rt_cli_usage_error(QStringLiteral("--dcc needs a file name"));
    const QString lang_text = parser.value(language);
    if (parser.isSet(language) && lang_text != QLatin1String("fr") && lang_text != QLatin1String("en"))
        return rt_cli_usage_error(QStringLiteral("--language is fr or en, not '%1'").arg(lang_text));
    QDate day = QDate::currentDate();
    if (parser.isSet(issued)) {
        day = QDate::fromString(parser.value(issued), Qt::ISODate);
        if (!day.isValid())
            return rt_cli_usage_error(QStringLiteral("--issued is a date YYYY-MM-DD, not '%1'").arg(parser.value(issued)));
    }

    const std::string record = records.first().toStdString();
    std::string text;
    if (!rt_lire_fichier(record, &text)) {
        error(record + " cannot be read");
        return unreadable;
    }
    const bool given = parser.isSet(laboratory);
    const std::string settings =
        given ? parser.value(laboratory).toStdString() : rt_fichier_programme("laboratory.ini");
    std::vector<std::string> problems;
    const auto sections = cert::laboratory_sections(settings, given, &problems);
    for (const std::string& e : problems) error(e);
    if (!sections) return unreadable;

    std::optional<cert::Language> lang;  // the record's own unless told
    if (parser.isSet(language))
        lang = lang_text == QLatin1String("fr") ? cert::Language::french : cert::Language::english;
    const cert::Date date{day.year(), day.month(), day.day()};
    int status = written;
    bool pdf_written = false;
    if (!pdf.empty()) {
        const cert::Issued r = cert::issue_record_certificate(text, *sections, lang, date, pdf, parser.isSet(force));
        if (!r.missing.empty()) {
            error("the certificate of this run lacks what a certificate must state:");
            for (const std::string& m : r.missing) std::fprintf(stderr, "  - %s\n", m.c_str());
        }
        if (!r.written) {
            if (!r.missing.empty() && !cert::drafts_allowed(*sections)) {
                error("nothing written: the laboratory's settings allow no draft ([certificate] drafts = yes)");
                return incomplete;
            }
            error(r.error + (rt_file_exists(pdf) && r.error.find("exists") != std::string::npos
                                 ? " (--force replaces it)"
                                 : ""));
            return not_made;
        }
        pdf_written = true;
        if (r.draft) {
            std::printf("%s: draft of certificate %s, %d page%s, marked \"DRAFT \xE2\x80\x93 not a certificate\", not signed\n",
                        pdf.c_str(), r.number.c_str(), r.pages, r.pages == 1 ? "" : "s");
            status = incomplete;
        } else {
            std::printf("%s: certificate %s, %d page%s%s\n", pdf.c_str(), r.number.c_str(), r.pages,
                        r.pages == 1 ? "" : "s", r.signature == cert::SignOutcome::signed_ok ? ", signed" : "");
            if (r.signature == cert::SignOutcome::failed) {
                error("written without a signature: " + r.signature_error);
                status = unsigned_;
            }
        }
    }
    if (xml.empty()) return status;

    // The DCC holds the PDF just written, signed as it was; else one made for it.
    const dcc::Issued d =
        dcc::issue_record_dcc(text, *sections, lang, date, xml, parser.isSet(force), pdf_written ? pdf : std::string());
    if (!d.written) {
        if (!d.missing.empty() && !cert::drafts_allowed(*sections)) {
            error("no DCC: it lacks what it must state:");
            for (const std::string& m : d.missing) std::fprintf(stderr, "  - %s\n", m.c_str());
            error("nothing written: the laboratory's settings allow no draft ([certificate] drafts = yes)");
            return incomplete;
        }
        error(d.error + (rt_file_exists(xml) && d.error.find("exists") != std::string::npos ? " (--force replaces it)"
                                                                                             : ""));
        return not_made;
    }
    if (d.draft) {
        if (pdf.empty() || status != incomplete) {
            error("the DCC of this run lacks what it must state:");
            for (const std::string& m : d.missing) std::fprintf(stderr, "  - %s\n", m.c_str());
        }
        std::printf("%s: draft DCC %s\n", xml.c_str(), d.identifier.c_str());
        return incomplete;
    }
    std::printf("%s: DCC %s\n", xml.c_str(), d.identifier.c_str());
    return status;
}
