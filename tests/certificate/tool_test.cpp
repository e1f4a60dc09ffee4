// qxtorv2-certificate run as a user runs it: its command line (help,
// version, usage errors naming the option, exit 2), the file it writes and
// the one it keeps, a certificate lacking what it must state (nothing, or a
// draft where the laboratory allows drafts), a record it cannot read, and
// the DCC it writes beside the certificate or alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "common/dcc_verif.h"
#include "record_fixture.h"
#include "runtime/rt_fichier.h"
#include "certificate_fixture.h"

namespace {

struct ToolRun {
    int code = -1;
    std::string out, err;
};

ToolRun certificate_tool(const QString& dir, const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral(QX_BIN_DIR "/qxtorv2-certificate"), args);
    ToolRun r;
    if (!p.waitForFinished(60000)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

// The settings of record_fixture::laboratoire as a file, and more lines.
std::string settings(const std::string& more = {}) {
    std::map<std::string, std::map<std::string, std::string>> sections;
    for (const auto& [key, value] : record_fixture::laboratoire) {
        const size_t dot = key.find('.');
        sections[key.substr(0, dot)][key.substr(dot + 1)] = value;
    }
    sections["standard-prt"] = {{"model", "PRT 100"}, {"certificate", "TEMP-2025-0311"}};
    std::string text;
    for (const auto& [section, keys] : sections) {
        text += "[" + section + "]\n";
        for (const auto& [k, v] : keys) text += k + " = " + v + "\n";
    }
    return text + more;
}

class CertificateTool : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        put("run.json", record_fixture::record().dump());
        nlohmann::json incomplete = record_fixture::record();
        incomplete["information"]["customer"] = "";
        put("incomplete.json", incomplete.dump());
        put("lab.ini", settings());
        put("drafts.ini", settings("[certificate]\ndrafts = yes\n"));
    }
    void put(const std::string& name, const std::string& bytes) {
        ASSERT_EQ(rt_ecrire_fichier(path(name), bytes, RT_ECRITURE_BINAIRE), 0);
    }
    std::string path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
    ToolRun run(const QStringList& args) { return certificate_tool(dir.path(), args); }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(CertificateTool, ItsCommandLine) {
    const struct {
        const char* what;
        QStringList args;
        int code;
        const char* out;  // in standard output
        const char* err;  // in standard error
    } cases[] = {
        {"help", {"--help"}, 0, "--force", ""},
        {"help, short", {"-h"}, 0, "Exit status: 0 what was asked was written", ""},
        {"version", {"--version"}, 0, "qxtorv2-certificate " QX_VERSION, ""},
        {"version, short", {"-v"}, 0, "qxtorv2-certificate " QX_VERSION, ""},
        {"an unknown option", {"run.json", "-o", "x.pdf", "--nope"}, 2, "", "qxtorv2-certificate: Unknown option 'nope'"},
        {"-o without its file", {"run.json", "-o"}, 2, "", "Missing value after '-o'"},
        {"no -o", {"run.json"}, 2, "", "-o FILE.pdf or --dcc FILE.xml is needed (see --help)"},
        {"--dcc without its file", {"run.json", "--dcc"}, 2, "", "Missing value after '--dcc'"},
        {"no record", {"-o", "x.pdf"}, 2, "", "RECORD is needed"},
        {"two records", {"run.json", "other.json", "-o", "x.pdf"}, 2, "", "one RECORD only"},
        {"a language it has not", {"run.json", "-o", "x.pdf", "--language", "de"}, 2, "", "--language is fr or en, not 'de'"},
        {"a date that is none", {"run.json", "-o", "x.pdf", "--issued", "2025-02-30"}, 2, "", "--issued is a date YYYY-MM-DD"},
        {"a record that is not there", {"missing.json", "-o", "x.pdf", "--laboratory", "lab.ini"}, 3, "", "missing.json cannot be read"},
        {"settings that are not there", {"run.json", "-o", "x.pdf", "--laboratory", "none.ini"}, 3, "", "none.ini cannot be read"},
        {"a file that is not a record", {"lab.ini", "-o", "x.pdf", "--laboratory", "lab.ini"}, 4, "", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.code, c.code) << r.out << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path("x.pdf")))) << "nothing written";
    }
}

TEST_F(CertificateTool, AnExistingFileIsKeptUnlessForced) {
    put("out.pdf", "not to lose");
    const QStringList args = {"run.json", "-o", "out.pdf", "--laboratory", "lab.ini", "--issued", "2025-07-16"};
    ToolRun r = run(args);
    EXPECT_EQ(r.code, 4) << r.err;
    EXPECT_NE(r.err.find("out.pdf exists already (--force replaces it)"), std::string::npos) << r.err;
    std::string bytes;
    ASSERT_TRUE(rt_lire_fichier(path("out.pdf"), &bytes));
    EXPECT_EQ(bytes, "not to lose");

    r = run(QStringList(args) << "--force");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("out.pdf: certificate QX-20250714-3F2A9C1B, "), std::string::npos) << r.out;
    const QString all = fixture::pages_of(path("out.pdf")).join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Certificat n° QX-20250714-3F2A9C1B"))) << "in the record's language";

    // A new file needs no --force; the language may be chosen.
    r = run({"run.json", "-o", "new.pdf", "--laboratory", "lab.ini", "--language", "en"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fixture::pages_of(path("new.pdf")).join(QLatin1Char('\n')).contains(QStringLiteral("Certificate No.")));
}

TEST_F(CertificateTool, AnIncompleteCertificateIsNamedAndAtMostADraft) {
    ToolRun r = run({"incomplete.json", "-o", "c.pdf", "--laboratory", "lab.ini"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("lacks what a certificate must state:\n  - the customer\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing written"), std::string::npos) << r.err;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("c.pdf"))));

    r = run({"incomplete.json", "-o", "c.pdf", "--laboratory", "drafts.ini", "--language", "en"});
    EXPECT_EQ(r.code, 1) << "a draft is not a certificate";
    EXPECT_NE(r.err.find("  - the customer\n"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("c.pdf: draft of certificate QX-20250714-3F2A9C1B"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("not signed"), std::string::npos) << r.out;
    const QStringList pages = fixture::pages_of(path("c.pdf"));
    ASSERT_FALSE(pages.isEmpty());
    for (const QString& p : pages) EXPECT_TRUE(p.contains(QStringLiteral("DRAFT – not a certificate")));

    // Complete, the same settings give the certificate itself.
    r = run({"run.json", "-o", "c.pdf", "--laboratory", "drafts.ini", "--force"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("lacks"), std::string::npos) << r.err;
}

// --dcc writes the DCC beside the certificate, the PDF just written inside,
// or alone, with a PDF made for it; an existing file is kept unless
// --force; a laboratory without its country gets no DCC.
TEST_F(CertificateTool, TheDccBesideTheCertificateOrAlone) {
    put("dcc.ini", settings("[laboratory]\ncountry = FR\n"));
    ToolRun r = run({"run.json", "-o", "c.pdf", "--dcc", "c.xml", "--laboratory", "dcc.ini"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("c.pdf: certificate QX-20250714-3F2A9C1B"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("c.xml: DCC QX-20250714-3F2A9C1B"), std::string::npos) << r.out;
    std::string xml, pdf;
    ASSERT_TRUE(rt_lire_fichier(path("c.xml"), &xml));
    ASSERT_TRUE(rt_lire_fichier(path("c.pdf"), &pdf));
    dcc_verif::Read d = dcc_verif::read(QByteArray::fromStdString(xml));
    EXPECT_EQ(d.error, "");
    EXPECT_EQ(d.identifier, "QX-20250714-3F2A9C1B");
    EXPECT_EQ(d.document.toStdString(), pdf) << "the certificate just written is inside";

    // Alone: an existing DCC is kept, then replaced with --force.
    put("alone.xml", "not to lose");
    const QStringList alone = {"run.json", "--dcc", "alone.xml", "--laboratory", "dcc.ini", "--language", "en"};
    r = run(alone);
    EXPECT_EQ(r.code, 4) << r.err;
    EXPECT_NE(r.err.find("alone.xml exists already (--force replaces it)"), std::string::npos) << r.err;
    std::string kept;
    ASSERT_TRUE(rt_lire_fichier(path("alone.xml"), &kept));
    EXPECT_EQ(kept, "not to lose");
    r = run(QStringList(alone) << "--force");
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(rt_lire_fichier(path("alone.xml"), &xml));
    d = dcc_verif::read(QByteArray::fromStdString(xml));
    EXPECT_EQ(d.language, "en");
    EXPECT_TRUE(d.document.startsWith("%PDF-")) << "a PDF made for it";
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("alone.pdf"))));

    // Without the laboratory's country: named, nothing written.
    r = run({"run.json", "--dcc", "none.xml", "--laboratory", "lab.ini"});
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("the laboratory's country"), std::string::npos) << r.err;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("none.xml"))));

    std::string why;
    const QString schemas = dcc_verif::schemas(&why);
    if (schemas.isEmpty()) GTEST_SKIP() << "not validated: " << why;
    EXPECT_EQ(dcc_verif::invalid(schemas, QString::fromStdString(path("c.xml"))), "");
    EXPECT_EQ(dcc_verif::invalid(schemas, QString::fromStdString(path("alone.xml"))), "");
}
