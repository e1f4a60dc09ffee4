// The Digital Calibration Certificate: the DCCs of the demonstration's real
// runs (a combined run and a verification alone, in French and English) and
// of a record with an overload, a point not measured, one passed over and the
// line test, each valid against the published schema (xmllint through its
// catalog) and holding the record's figures digit for digit; drafts, figures
// and texts it refuses or neutralises; its units and number forms. The DCCs
// are left in build/tests/dcc for a look.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <string>

#include "certificate/record_fixture.h"
#include "common/dcc_verif.h"
#include "dcc/dcc.h"
#include "runtime/rt_fichier.h"

namespace {

using nlohmann::json;

const QString out_dir = QStringLiteral(QX_BIN_DIR "/../tests/dcc");

std::string read_file(const QString& path) {
    std::string t;
    rt_lire_fichier(path.toStdString(), &t);
    return t;
}

// The record of the demonstration's run of that procedure, in that language.
std::string demonstration(const QString& dir, const QString& procedure, const QString& language) {
    QProcess p;
    p.setProgram(QStringLiteral(QX_BIN_DIR "/qxtorv2c"));
    p.setArguments({"--demo", dir, procedure, "--language", language});
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForFinished(120000) || p.exitCode() != 0) return {};
    // The verification's demonstration adjusts the meter first: that run has a record of its own.
    const std::string wanted = procedure == "combined" ? "verification and adjustment" : "verification";
    for (const QString& name : QDir(dir).entryList({"*.json"}, QDir::Files)) {
        const std::string text = read_file(dir + "/" + name);
        if (json::parse(text)["procedure"] == wanted) return text;
    }
    return {};
}

// What the demonstration leaves blank and a certificate must state, typed
// into the record's text (its numbers stay as they were written).
std::string completed(std::string record) {
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\"customer\": \"\"", "\"customer\": \"Hydro Vosges\""},
             {"\"file_number\": \"\"", "\"file_number\": \"D-2025-118\""},
             {"\"temperature\": \"\"", "\"temperature\": \"23 +/- 1\""},
             {"\"humidity\": \"\"", "\"humidity\": \"45\""},
             {"\"number\": \"\"", "\"number\": \"SIM-000001\""}}) {
        const size_t at = record.find(from);
        if (at != std::string::npos) record.replace(at, from.size(), to);
    }
    return record;
}

std::map<std::string, std::string> laboratory(const std::map<std::string, std::string>& more = {}) {
    std::map<std::string, std::string> lab = {
        {"laboratory.name", "Laboratoire de Métrologie du Nord"},
        {"laboratory.address1", "12 rue des Mesures"},
        {"laboratory.address2", "59000 Lille"},
        {"laboratory.country", "fr"},
        {"laboratory.email", "metrologie@example.org"},
        {"laboratory.accreditation", "Accreditation No. 2-0042"},
        {"certificate.number_prefix", "QX-"},
        {"certificate.manufacturer", "QX"},
        {"standard-calibrator.model", "Simulated calibrator"},
        {"standard-calibrator.description", "Multifunction calibrator"},
        {"standard-calibrator.certificate", "CAL-2026-0042"},
        {"standard-calibrator.due", "2027-11-30"},
    };
    for (const auto& [k, v] : more) lab[k] = v;
    return lab;
}

std::string number_of(const json& r) {
    std::string id = r["run_id"].get<std::string>().substr(0, 8);
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string day = r["started"].get<std::string>().substr(0, 10);
    return "QX-" + day.substr(0, 4) + day.substr(5, 2) + day.substr(8, 2) + "-" + id;
}

// The settings of the record fixture's laboratory, with what a DCC needs more.
std::map<std::string, std::string> fixture_laboratory() {
    std::map<std::string, std::string> lab = record_fixture::laboratoire;
    lab["laboratory.country"] = "FR";
    lab["standard-prt.model"] = "PRT 100";
    lab["standard-prt.certificate"] = "TEMP-2025-0311";
    return lab;
}

class DccOfARun : public ::testing::Test {
protected:
    void SetUp() override {
        schemas = dcc_verif::schemas(&why);
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(out_dir);
    }
    // At the end of a test whose DCCs were to be validated: skipped, saying
    // why, when the schema is not there (all else was checked).
    void validated() {
        if (schemas.isEmpty()) GTEST_SKIP() << "the DCCs were not validated: " << why;
    }
    // The DCC of a record, written, valid against the schema, read back; a
    // copy left in build/tests/dcc under `keep`.
    dcc_verif::Read made(const std::string& record, const std::map<std::string, std::string>& lab,
                         std::optional<cert::Language> language, const QString& keep, dcc::Issued* issued = nullptr) {
        const QString path = dir.filePath(keep);
        const dcc::Issued i = dcc::issue_record_dcc(record, lab, language, {2027, 1, 5}, path.toStdString());
        if (issued) *issued = i;
        EXPECT_TRUE(i.written) << i.error;
        if (!i.written) return {};
        QFile::remove(out_dir + "/" + keep);
        QFile::copy(path, out_dir + "/" + keep);
        if (!schemas.isEmpty()) {
            EXPECT_EQ(dcc_verif::invalid(schemas, path), "") << keep.toStdString();
        }
        const dcc_verif::Read d = dcc_verif::read(QByteArray::fromStdString(read_file(path)));
        EXPECT_EQ(d.error, "");
        return d;
    }

    QString schemas;
    std::string why;
    QTemporaryDir dir;
};

}  // namespace

// The DCC of each real run of the simulated bench, in each language: valid,
// with the run's number, language, country and days, both phases of a
// combined run before and after adjustment, the standards and conditions,
// every point's figures the record's own, the PDF inside.
TEST_F(DccOfARun, TheDemonstrationsRunsAreValidAndHoldTheRecordsFigures) {
    const struct {
        const char* procedure;
        const char* language;
        size_t phases;
        const char* first_ref;
    } cases[] = {
        {"combined", "fr", 2, "basic_beforeAdjustment"},
        {"combined", "en", 2, "basic_beforeAdjustment"},
        {"verification", "fr", 1, ""},
        {"verification", "en", 1, ""},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.procedure) + "_" + c.language;
        SCOPED_TRACE(name);
        QTemporaryDir run;
        const std::string record = completed(demonstration(run.path(), c.procedure, c.language));
        ASSERT_FALSE(record.empty()) << "the demonstration left its record";
        const json r = json::parse(record);
        ASSERT_EQ(r["language"], c.language);
        dcc::Issued issued;
        const dcc_verif::Read d = made(record, laboratory(), std::nullopt, QString::fromStdString("dcc_" + name + ".xml"),
                                       &issued);
        EXPECT_FALSE(issued.draft);
        EXPECT_TRUE(issued.missing.empty());
        EXPECT_EQ(d.identifier, number_of(r));
        EXPECT_EQ(issued.identifier, d.identifier);
        EXPECT_EQ(d.language, c.language) << "the record's own language";
        EXPECT_EQ(d.country, "FR");
        EXPECT_EQ(d.begin, r["started"].get<std::string>().substr(0, 10));
        EXPECT_EQ(d.end, r["ended"].get<std::string>().substr(0, 10));
        EXPECT_EQ(d.main_signer, "true");
        EXPECT_EQ(d.item_conformity, "pass") << "the demonstration's meter passes as left";
        ASSERT_EQ(d.phases.size(), c.phases);
        EXPECT_EQ(d.phases[0].ref_type, c.first_ref);
        if (c.phases == 2) {
            EXPECT_EQ(d.phases[1].ref_type, "basic_afterAdjustment");
        }
        for (const dcc_verif::Phase& p : d.phases) {
            EXPECT_EQ(p.standards, 1);
            EXPECT_EQ(p.conditions, 2) << "temperature and humidity";
        }
        const std::vector<std::string> off = dcc_verif::differences(record, d);
        EXPECT_TRUE(off.empty()) << off.size() << " differences, the first: " << (off.empty() ? "" : off[0]);
        // The first point, read as a customer's software reads it.
        const dcc_verif::Quantity& reading = d.phases[0].results[0].by_ref.at("basic_measuredValue");
        ASSERT_EQ(reading.units.size(), 1u);
        EXPECT_EQ(reading.units[0], "\\milli\\volt");
        EXPECT_EQ(reading.factors, std::vector<std::string>{"2.0"}) << "k as the record wrote it";
        EXPECT_TRUE(d.document.startsWith("%PDF-")) << "the certificate inside";
        EXPECT_TRUE(d.document.trimmed().endsWith("%%EOF"));
    }
    validated();
}

// The DCC of a run in the records database, as qxtorv2-records makes it:
// the record imported, its DCC valid and holding the record's figures; an
// existing file kept unless --force. The tool is copied into a folder of its
// own, beside the laboratory's settings it reads there.
TEST_F(DccOfARun, TheRecordsToolMakesTheDccOfARunFromTheDatabase) {
    QTemporaryDir run;
    const std::string record = completed(demonstration(run.path(), "combined", "en"));
    ASSERT_FALSE(record.empty()) << "the demonstration left its record";
    const QString prog = dir.filePath("prog");
    ASSERT_TRUE(QDir().mkpath(prog));
    const QString tool = prog + "/qxtorv2-records";
    ASSERT_TRUE(QFile::copy(QStringLiteral(QX_BIN_DIR "/qxtorv2-records"), tool));
    std::map<std::string, std::map<std::string, std::string>> sections;
    for (const auto& [key, value] : laboratory()) {
        const size_t dot = key.find('.');
        sections[key.substr(0, dot)][key.substr(dot + 1)] = value;
    }
    std::string ini;
    for (const auto& [section, keys] : sections) {
        ini += "[" + section + "]\n";
        for (const auto& [k, v] : keys) ini += k + " = " + v + "\n";
    }
    ASSERT_EQ(rt_ecrire_fichier((prog + "/laboratory.ini").toStdString(), ini), 0);
    ASSERT_EQ(rt_ecrire_fichier(dir.filePath("run.json").toStdString(), record), 0);
    const QString db = "sqlite:" + dir.filePath("records.sqlite");
    auto records = [&](const QStringList& args, std::string* said = nullptr) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(tool, QStringList{"--records", db} + args);
        if (!p.waitForFinished(120000)) return -1;
        if (said) *said = p.readAll().toStdString();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    std::string said;
    ASSERT_EQ(records({"import", dir.filePath("run.json")}, &said), 0) << said;
    const QString xml = dir.filePath("run.xml");
    ASSERT_EQ(records({"dcc", "1", "-o", xml}, &said), 0) << said;
    const json r = json::parse(record);
    EXPECT_NE(said.find(": DCC " + number_of(r) + " of run 1"), std::string::npos) << said;
    const dcc_verif::Read d = dcc_verif::read(QByteArray::fromStdString(read_file(xml)));
    EXPECT_EQ(d.error, "");
    EXPECT_EQ(d.identifier, number_of(r));
    const std::vector<std::string> off = dcc_verif::differences(record, d);
    EXPECT_TRUE(off.empty()) << off.size() << " differences, the first: " << (off.empty() ? "" : off[0]);
    EXPECT_TRUE(d.document.startsWith("%PDF-")) << "the certificate inside";
    // An existing file is kept without --force, replaced with it; a run that is not there is said.
    EXPECT_EQ(records({"dcc", "1", "-o", xml}, &said), 1);
    EXPECT_NE(said.find("exists: give --force"), std::string::npos) << said;
    EXPECT_EQ(records({"dcc", "1", "-o", xml, "--force"}, &said), 0) << said;
    EXPECT_EQ(records({"dcc", "7", "-o", dir.filePath("none.xml")}, &said), 1) << said;
    EXPECT_FALSE(QFile::exists(dir.filePath("none.xml")));
    if (!schemas.isEmpty()) {
        EXPECT_EQ(dcc_verif::invalid(schemas, xml), "");
    }
    validated();
}

// A record with an overload, a point not measured, a point passed over and
// the line test, in both languages: the overload and the point not measured
// have no figure, the latter no conformity either, the point passed over no
// result; the line test its conformity alone.
TEST_F(DccOfARun, OverloadsPointsNotMeasuredAndTheLineTest) {
    json r = record_fixture::record();
    r["ended"] = "2025-07-15T00:10:00+02:00";
    const std::string record = r.dump(1);
    const std::map<std::string, std::string> lab = fixture_laboratory();
    for (const cert::Language language : {cert::Language::french, cert::Language::english}) {
        const bool fr = language == cert::Language::french;
        SCOPED_TRACE(fr ? "fr" : "en");
        const dcc_verif::Read d = made(record, lab, language, fr ? "dcc_overload_fr.xml" : "dcc_overload_en.xml");
        ASSERT_EQ(d.phases.size(), 2u);
        EXPECT_EQ(d.language, fr ? "fr" : "en");
        EXPECT_EQ(d.begin, "2025-07-14");
        EXPECT_EQ(d.end, "2025-07-15") << "a run past midnight";
        const std::vector<std::string> off = dcc_verif::differences(record, d);
        EXPECT_TRUE(off.empty()) << off.size() << " differences, the first: " << (off.empty() ? "" : off[0]);
        const auto& before = d.phases[0].results;
        const auto& after = d.phases[1].results;
        ASSERT_EQ(before.size(), 5u) << "the point passed over has no result";
        ASSERT_EQ(after.size(), 5u);
        const dcc_verif::Quantity& overload = before[3].by_ref.at("basic_measuredValue");
        EXPECT_TRUE(overload.values.empty());
        EXPECT_EQ(overload.no_quantity, fr ? "OL (dépassement de gamme)" : "OL (overload)");
        EXPECT_EQ(overload.conformity, "fail");
        EXPECT_EQ(before[3].by_ref.at("qx_frequency").values, std::vector<std::string>{"30000"});
        const dcc_verif::Quantity& not_measured = after[1].by_ref.at("basic_measuredValue");
        EXPECT_EQ(not_measured.no_quantity, fr ? "Non mesuré" : "Not measured");
        EXPECT_EQ(not_measured.conformity, "");
        EXPECT_EQ(before[4].by_ref.at("basic_measuredValue").conformity, "fail") << "the line test failed, then passed";
        EXPECT_EQ(after[4].by_ref.at("basic_measuredValue").conformity, "pass");
        // The conditional pass of the guarded rule is not a pass; the item, as left, conforms.
        EXPECT_EQ(before[1].by_ref.at("basic_measuredValue").conformity, "conditionalPass");
        EXPECT_EQ(d.item_conformity, "pass");
        EXPECT_EQ(d.phases[0].standards, 2);
    }
    validated();
}

// A run lacking what a certificate, or a DCC, must state gets no DCC, the
// missing named; where drafts are allowed, a draft that says so first, with
// an identifier of its own, signed by nobody, still valid.
TEST_F(DccOfARun, AnIncompleteRunGetsADraftOnlyWhereDraftsAreAllowed) {
    const struct {
        const char* what;
        const char* customer;
        const char* country;
        bool drafts;
        const char* lacks;  // in the error or the list of what is missing
        const char* country_written;
    } cases[] = {
        {"no customer", "", "FR", false, "the customer", nullptr},
        {"no customer, drafts", "", "FR", true, "the customer", "FR"},
        {"no country", "Hydro Vosges", "", false, "the laboratory's country ([laboratory] country, ISO 3166-1)", nullptr},
        {"a country's name", "Hydro Vosges", "France", false, "the laboratory's country", nullptr},
        {"no country, drafts", "Hydro Vosges", "", true, "the laboratory's country", "ZZ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json r = record_fixture::record();
        r["information"]["customer"] = c.customer;
        std::map<std::string, std::string> lab = fixture_laboratory();
        lab["laboratory.country"] = c.country;
        if (c.drafts) lab["certificate.drafts"] = "yes";
        const QString path = dir.filePath(QStringLiteral("incomplete.xml"));
        QFile::remove(path);
        if (!c.drafts) {
            const dcc::Issued i =
                dcc::issue_record_dcc(r.dump(), lab, cert::Language::english, {2027, 1, 5}, path.toStdString());
            EXPECT_FALSE(i.written);
            EXPECT_NE(i.error.find(c.lacks), std::string::npos) << i.error;
            EXPECT_NE(i.error.find("drafts = yes"), std::string::npos) << i.error;
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        dcc::Issued i;
        const dcc_verif::Read d = made(r.dump(), lab, cert::Language::english, QStringLiteral("dcc_draft.xml"), &i);
        EXPECT_TRUE(i.draft);
        bool named = false;
        for (const std::string& m : i.missing) named = named || m.find(c.lacks) != std::string::npos;
        EXPECT_TRUE(named);
        EXPECT_EQ(d.identifier, "QX-20250714-3F2A9C1B-DRAFT");
        ASSERT_FALSE(d.statements.empty());
        EXPECT_EQ(d.statements[0], "qx_draft");
        EXPECT_EQ(d.draft_valid, "false");
        EXPECT_EQ(d.main_signer, "false");
        EXPECT_EQ(d.country, c.country_written);
    }
    validated();
}

// A figure that is not a number of the D-SI's form, or a unit without a D-SI
// form, refuses the whole DCC, the point and the figure named; a file there
// before stays as it was.
TEST_F(DccOfARun, FiguresAndUnitsWithoutTheirDsiFormRefuseIt) {
    const std::map<std::string, std::string> lab = fixture_laboratory();
    const struct {
        const char* what;
        const char* from;
        const char* to;
        const char* error;
    } cases[] = {
        {"a negative U", "\"expanded\":0.0084", "\"expanded\":-0.0084",
         "Results before adjustment (as found), point 1 (VDC 500 mV): U '-0.0084'"},
        {"k below 1", "\"tur\":31.5,", "\"tur\":31.5,\"coverage_factor\":1.0e0,", "k '1.0e0'"},
        {"an unknown unit", "\"unit\":\"kOhm\"", "\"unit\":\"furlong\"", "point 2 (Ohm 5 kOhm): the unit 'furlong'"},
    };
    const QString path = dir.filePath(QStringLiteral("refused.xml"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = record_fixture::record().dump();
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(c.from), c.to);
        ASSERT_EQ(rt_ecrire_fichier(path.toStdString(), "before", RT_ECRITURE_BINAIRE), 0);
        const dcc::Issued i = dcc::issue_record_dcc(text, lab, cert::Language::english, {2027, 1, 5}, path.toStdString());
        EXPECT_FALSE(i.written);
        EXPECT_NE(i.error.find(c.error), std::string::npos) << i.error;
        EXPECT_EQ(read_file(path), "before");
    }
}

// Texts from a record or the settings keep what would act on a reader's
// screen (a right-to-left override, controls) as their codes; the DCC stays
// valid XML.
TEST_F(DccOfARun, TextsThatWouldActAreWrittenAsTheirCodes) {
    json r = record_fixture::record();
    r["information"]["customer"] = "Hydro \xE2\x80\xAE" "segsoV\x07";
    r["information"]["comments"] = "line one\nline two\r";
    made(r.dump(), fixture_laboratory(), cert::Language::english, QStringLiteral("dcc_controls.xml"));
    const std::string xml = read_file(out_dir + "/dcc_controls.xml");
    EXPECT_NE(xml.find("Hydro [U+202E]segsoV[U+0007]"), std::string::npos);
    EXPECT_NE(xml.find("line one\nline two[U+000D]"), std::string::npos);
    EXPECT_EQ(xml.find('\x07'), std::string::npos);
    validated();
}

TEST(Dcc, TheDsiUnitsOfTheMetersRangesAndTheFormsOfItsNumbers) {
    const struct {
        const char* unit;
        const char* dsi;  // nullptr: none
    } units[] = {
        {"V", "\\volt"},       {"mV", "\\milli\\volt"},      {"\xC2\xB5" "A", "\\micro\\ampere"},
        {"mA", "\\milli\\ampere"}, {"A", "\\ampere"},        {"Ohm", "\\ohm"},
        {"k\xCE\xA9", "\\kilo\\ohm"}, {"MOhm", "\\mega\\ohm"}, {"nF", "\\nano\\farad"},
        {"\xC2\xB5" "F", "\\micro\\farad"}, {"mF", "\\milli\\farad"}, {"Hz", "\\hertz"},
        {"\xC2\xB0" "C", "\\degreecelsius"}, {"%", "\\percent"},
        {"\xC2\xB0" "F", nullptr}, {"", nullptr}, {"mv", nullptr},
    };
    for (const auto& u : units) {
        const auto d = dcc::dsi_unit(u.unit);
        EXPECT_EQ(d.has_value(), u.dsi != nullptr) << u.unit;
        if (d && u.dsi) {
            EXPECT_EQ(*d, u.dsi) << u.unit;
        }
    }
    using F = dcc::NumberForm;
    const struct {
        const char* text;
        bool decimal, uncertainty, factor;
    } numbers[] = {
        {"489.98", true, true, true},  {"-0.02", true, false, false}, {"+2", true, true, true},
        {"2.0", true, true, true},     {"4.53", true, true, true},    {"0.5", true, true, false},
        {"8.4E-3", true, true, false}, {"1e-06", true, true, false},  {".5", true, true, false},
        {"5.", true, true, true},      {"10", true, true, true},      {"", false, false, false},
        {"-", false, false, false},    {"1e", false, false, false},   {"nan", false, false, false},
        {"inf", false, false, false},  {"1,5", false, false, false},  {"01", true, true, false},
    };
    for (const auto& n : numbers) {
        EXPECT_EQ(dcc::dsi_number(n.text, F::decimal), n.decimal) << n.text;
        EXPECT_EQ(dcc::dsi_number(n.text, F::uncertainty), n.uncertainty) << n.text;
        EXPECT_EQ(dcc::dsi_number(n.text, F::coverage_factor), n.factor) << n.text;
    }
    EXPECT_EQ(dcc::shortest(0.0084), "0.0084");
    EXPECT_EQ(dcc::shortest(490), "490");
}

// A certificate filled by hand (no record): its figures are the shortest
// texts of its values; a reading in degrees Fahrenheit is a hybrid of its
// degrees Celsius and its figures as read. Without a PDF there is no DCC.
TEST(Dcc, ACertificateFilledByHandGivesItsShortestFiguresAndFahrenheitAsAHybrid) {
    cert::Certificate c;
    c.laboratory = {"Laboratoire de Métrologie du Nord", {"12 rue des Mesures"}, "", "FR", ""};
    c.number = "QX-2024-00137";
    c.customer.name = "Hydro Vosges";
    c.item = {"QX", "TORV II", "T2-118804", "SHEV-MET-0417"};
    c.calibration_date = {2024, 5, 3};
    c.issue_date = {2024, 5, 6};
    c.conditions = {23.1, 1.0, 46, 10, "", ""};
    c.location = "Lille";
    c.method = "Verification";
    c.standards = {{"Multifunction calibrator", "QX-TORV2 SIM", "SIM-000001", "CAL-2023-11873", {2024, 11, 30}}};
    c.authorised_by = "Claire Dumont";
    cert::Point v;
    v.function = "VDC 500 mV";
    v.unit = "mV";
    v.nominal = 490;
    v.reading = 490.02;
    v.lower = 489.8575;
    v.upper = 490.1425;
    v.expanded = 0.0084;
    v.tur = 16.964285714285715;
    cert::Point t = v;
    t.function = "Temperature \xC2\xB0" "F";
    t.unit = "\xC2\xB0" "F";
    t.nominal = 212;
    t.reading = 212.9;
    t.lower = 211.1;
    t.upper = 212.9;
    t.expanded = 0.09;
    c.before = {v, t};

    const cert::Rendered pdf = cert::render_certificate(c, cert::Language::english);
    ASSERT_FALSE(pdf.pdf.isEmpty()) << pdf.error;
    EXPECT_FALSE(dcc::make_dcc(c, cert::Language::english, {}).error.empty()) << "no PDF, no DCC";
    const dcc::Made m = dcc::make_dcc(c, cert::Language::english, {pdf.pdf, ""});
    ASSERT_FALSE(m.xml.isEmpty()) << m.error;
    QTemporaryDir d;
    const QString path = d.filePath(QStringLiteral("hand.xml"));
    ASSERT_EQ(rt_ecrire_fichier(path.toStdString(), m.xml.toStdString(), RT_ECRITURE_BINAIRE), 0);
    const dcc_verif::Read r = dcc_verif::read(m.xml);
    ASSERT_EQ(r.phases.size(), 1u);
    ASSERT_EQ(r.phases[0].results.size(), 2u);
    const dcc_verif::Quantity& volts = r.phases[0].results[0].by_ref.at("basic_measuredValue");
    EXPECT_EQ(volts.values, std::vector<std::string>{"490.02"});
    EXPECT_EQ(volts.uncertainties, std::vector<std::string>{"0.0084"});
    EXPECT_EQ(volts.factors, std::vector<std::string>{"2"});
    EXPECT_EQ(r.phases[0].results[0].by_ref.at("basic_nominalValue").values, std::vector<std::string>{"490"});
    // 212.9 F = 100.5 C; U 0.09 F = 0.05 C.
    const dcc_verif::Quantity& fahrenheit = r.phases[0].results[1].by_ref.at("basic_measuredValue");
    EXPECT_EQ(fahrenheit.units, (std::vector<std::string>{"\\degreecelsius", "|degreefahrenheit"}));
    ASSERT_EQ(fahrenheit.values.size(), 2u);
    EXPECT_NEAR(std::stod(fahrenheit.values[0]), 100.5, 1e-9);
    EXPECT_EQ(fahrenheit.values[1], "212.9");
    ASSERT_EQ(fahrenheit.uncertainties.size(), 2u);
    EXPECT_NEAR(std::stod(fahrenheit.uncertainties[0]), 0.05, 1e-12);
    EXPECT_EQ(fahrenheit.uncertainties[1], "0.09");
    EXPECT_EQ(r.phases[0].results[1].by_ref.at("basic_nominalValue").values[1], "212");
    EXPECT_EQ(r.document, pdf.pdf);
    std::string why;
    const QString schemas = dcc_verif::schemas(&why);
    if (schemas.isEmpty()) GTEST_SKIP() << "not validated: " << why;
    EXPECT_EQ(dcc_verif::invalid(schemas, path), "");
}
