// qxtorv2-certificate: the calibration certificate of a run from its run
// record file, as the program makes it at the end of a procedure.
//
//   qxtorv2-certificate RECORD.json -o FILE.pdf [--language fr|en]
//                       [--laboratory laboratory.ini] [--issued YYYY-MM-DD]
//
// The laboratory settings default to laboratory.ini beside the program; the
// language to the record's own; the date of issue to today. Exit 0 when the
// certificate was written (signed when the laboratory has a key), 1 on a
// usage error, 2 when the record or the settings cannot be read, 3 when the
// record gives no certificate or the file cannot be written, 4 when it was
// written but its signature failed.
#include <clocale>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <string>

#include "certificate/record.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_util.h"
#include "uncertainty/uncertainty.h"

namespace {

const char* const kUsage =
    "usage: qxtorv2-certificate RECORD.json -o FILE.pdf [--language fr|en] [--laboratory FILE]\n"
    "                           [--issued YYYY-MM-DD]\n";

int usage(const char* why) {
    std::fprintf(stderr, "qxtorv2-certificate: %s\n%s", why, kUsage);
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    std::string record, pdf, language, laboratory, issued;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string* into) {
            if (i + 1 >= argc) return false;
            *into = argv[++i];
            return true;
        };
        if (a == "-o" || a == "--output") {
            if (!value(&pdf)) return usage("-o needs a file name");
        } else if (a == "--language") {
            if (!value(&language) || (language != "fr" && language != "en")) return usage("--language is fr or en");
        } else if (a == "--laboratory") {
            if (!value(&laboratory)) return usage("--laboratory needs a file name");
        } else if (a == "--issued") {
            if (!value(&issued)) return usage("--issued needs a date");
        } else if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (record.empty() && !a.empty() && a[0] != '-') {
            record = a;
        } else {
            return usage(("unknown argument " + a).c_str());
        }
    }
    if (record.empty() || pdf.empty()) return usage("a record and -o FILE.pdf are needed");

    std::string text;
    if (!rt_lire_fichier(record, &text)) {
        std::fprintf(stderr, "qxtorv2-certificate: %s cannot be read\n", record.c_str());
        return 2;
    }
    const bool given = !laboratory.empty();
    if (!given) laboratory = rt_fichier_programme("laboratory.ini");
    std::vector<std::string> problems;
    const auto sections = cert::laboratory_sections(laboratory, given, &problems);
    for (const std::string& e : problems) std::fprintf(stderr, "qxtorv2-certificate: %s\n", e.c_str());
    if (!sections) return 2;

    QDate day = QDate::currentDate();
    if (!issued.empty()) {
        day = QDate::fromString(QString::fromStdString(issued), Qt::ISODate);
        if (!day.isValid()) return usage("--issued is a date YYYY-MM-DD");
    }
    const cert::Language lang = language.empty() ? cert::record_language(text)
                                : language == "fr" ? cert::Language::french
                                                   : cert::Language::english;
    const cert::Issued r =
        cert::issue_record_certificate(text, *sections, lang, {day.year(), day.month(), day.day()}, pdf);
    if (!r.written) {
        std::fprintf(stderr, "qxtorv2-certificate: %s\n", r.error.c_str());
        return 3;
    }
    std::printf("%s: certificate %s, %d page%s%s\n", pdf.c_str(), r.number.c_str(), r.pages, r.pages == 1 ? "" : "s",
                r.signature == cert::SignOutcome::signed_ok ? ", signed" : "");
    if (r.signature == cert::SignOutcome::failed) {
        std::fprintf(stderr, "qxtorv2-certificate: written without a signature: %s\n", r.signature_error.c_str());
        return 4;
    }
    return 0;
}
