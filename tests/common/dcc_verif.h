// What the tests check of a DCC: its validity against the published schema
// (xmllint through the schema's catalog, never a copy of it), its results as
// a customer's software reads them, and the run record's figures as they
// were written, digit for digit, to compare with.
#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QXmlStreamReader>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dcc_verif {

// The folder of dcc-v3.1.2.xsd and its catalog: $QXTORV2_DCC_SCHEMAS, else
// ../shared/dcc from the source root. Empty with the reason in *why when
// they or xmllint are not there.
inline QString schemas(std::string* why) {
    QString dir = qEnvironmentVariable("QXTORV2_DCC_SCHEMAS");
    if (dir.isEmpty()) dir = QStringLiteral(QX_SOURCE_DIR "/../shared/dcc");
    if (!QFileInfo::exists(dir + "/dcc-v3.1.2.xsd") || !QFileInfo::exists(dir + "/catalog.xml")) {
        *why = "the DCC schema is not in " + dir.toStdString() + " (set QXTORV2_DCC_SCHEMAS to its folder)";
        return {};
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
        *why = "xmllint is not installed (Debian package libxml2-utils)";
        return {};
    }
    return dir;
}

// What xmllint says of a file against the DCC schema: "" when it is valid.
inline std::string invalid(const QString& dir, const QString& file) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XML_CATALOG_FILES"), dir + "/catalog.xml");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmllint"),
            {QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"),
             dir + "/dcc-v3.1.2.xsd", file});
    if (!p.waitForFinished(60000)) return "xmllint did not finish";
    const std::string said = QString::fromUtf8(p.readAll()).toStdString();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return said.empty() ? "xmllint failed" : said;
    return {};
}

// A quantity of a result as read: its si:value texts (two for a hybrid),
// units, U, k and coverage probability texts, or its noQuantity text.
struct Quantity {
    std::vector<std::string> values, units, uncertainties, factors, probabilities;
    std::string no_quantity;
    std::string conformity;
};
struct Result {
    std::string name;
    std::map<std::string, Quantity> by_ref;  // refType -> quantity
};
struct Phase {
    std::string ref_type;  // of the measurementResult
    std::vector<Result> results;
    int standards = 0;
    int conditions = 0;
};
struct Read {
    std::string error;  // of the XML reader
    std::string identifier, country, language, begin, end;
    std::vector<std::string> statements;  // refTypes, in order
    std::string item_conformity;
    std::string draft_valid;
    std::string main_signer;
    std::vector<Phase> phases;
    QByteArray document;  // decoded
};

inline Read read(const QByteArray& xml) {
    Read out;
    QXmlStreamReader r(xml);
    std::vector<std::string> path;
    std::string statement_ref;
    Quantity* q = nullptr;
    auto ref = [&r] { return r.attributes().value(QStringLiteral("refType")).toString().toStdString(); };
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const std::string name = r.name().toString().toStdString();
            const std::string parent = path.empty() ? "" : path.back();
            path.push_back(name);
            if (name == "measurementResult") out.phases.push_back({ref(), {}, 0, 0});
            else if (name == "measuringEquipment" && !out.phases.empty()) ++out.phases.back().standards;
            else if (name == "influenceCondition" && !out.phases.empty()) ++out.phases.back().conditions;
            else if (name == "result" && !out.phases.empty()) out.phases.back().results.push_back({});
            else if (name == "quantity" && parent == "data" && path.size() >= 3 && path[path.size() - 3] == "result")
                q = &out.phases.back().results.back().by_ref[ref()];
            else if (name == "statement") {
                statement_ref = ref();
                out.statements.push_back(statement_ref);
            }
        } else if (r.isEndElement()) {
            if (!path.empty() && path.back() == "quantity") q = nullptr;
            if (!path.empty()) path.pop_back();
        } else if (r.isCharacters() && !r.isWhitespace() && !path.empty()) {
            const std::string t = r.text().toString().toStdString();
            const std::string& e = path.back();
            const std::string parent = path.size() >= 2 ? path[path.size() - 2] : "";
            if (e == "uniqueIdentifier") out.identifier = t;
            else if (e == "countryCodeISO3166_1") out.country = t;
            else if (e == "mandatoryLangCodeISO639_1") out.language = t;
            else if (e == "beginPerformanceDate") out.begin = t;
            else if (e == "endPerformanceDate") out.end = t;
            else if (e == "dataBase64") out.document = QByteArray::fromBase64(QByteArray::fromStdString(t));
            else if (e == "mainSigner") out.main_signer = t;
            else if (e == "conformity" && parent == "statement" && statement_ref == "basic_conformity")
                out.item_conformity = t;
            else if (e == "valid" && statement_ref == "qx_draft") out.draft_valid = t;
            else if (e == "content" && parent == "name" && path.size() >= 3 && path[path.size() - 3] == "result")
                out.phases.back().results.back().name = t;
            else if (q) {
                if (e == "value" && parent == "real") q->values.push_back(t);
                else if (e == "unit" && parent == "real") q->units.push_back(t);
                else if (e == "uncertainty") q->uncertainties.push_back(t);
                else if (e == "coverageFactor") q->factors.push_back(t);
                else if (e == "coverageProbability") q->probabilities.push_back(t);
                else if (e == "content" && parent == "noQuantity") q->no_quantity = t;
                else if (e == "conformity") q->conformity = t;
            }
        }
    }
    if (r.hasError()) out.error = r.errorString().toStdString();
    return out;
}

// Every number of a JSON text as written, by its JSON pointer
// ("/verifications/0/points/3/reading" -> "489.98"): what the DCC must copy.
class Figures : public nlohmann::json_sax<nlohmann::json> {
public:
    static std::map<std::string, std::string> of(const std::string& text) {
        Figures f;
        nlohmann::json::sax_parse(text, &f);
        return f.found_;
    }
    bool null() override { return next(); }
    bool boolean(bool) override { return next(); }
    bool number_integer(number_integer_t v) override { return number(std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return number(std::to_string(v)); }
    bool number_float(number_float_t, const string_t& s) override { return number(s); }
    bool string(string_t&) override { return next(); }
    bool binary(binary_t&) override { return next(); }
    bool start_object(std::size_t) override { return open(false); }
    bool key(string_t& k) override {
        levels_.back().key = k;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    struct Level {
        bool array;
        long index = -1;
        std::string key;
    };
    std::string here() {
        std::string p;
        for (const Level& l : levels_) p += "/" + (l.array ? std::to_string(l.index) : l.key);
        return p;
    }
    void step() {
        if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
    }
    bool next() {
        step();
        return true;
    }
    bool number(const std::string& t) {
        step();
        found_[here()] = t;
        return true;
    }
    bool open(bool array) {
        step();
        levels_.push_back(Level{array, -1, {}});
        return true;
    }
    bool close() {
        levels_.pop_back();
        return true;
    }
    std::vector<Level> levels_;
    std::map<std::string, std::string> found_;
};

// Where a DCC's results differ from the record's (one line each; none when
// they agree): each phase of the record a measurementResult, each point but
// those passed over a result, in order; its nominal value, frequency,
// reading, U, k, limits, TUR and nu_eff the record's texts; its conformity
// the zone of the record's rule (never a pass where the pass was withheld);
// an overload and a point not measured without figures, the latter without
// conformity either.
inline std::vector<std::string> differences(const std::string& record, const Read& d) {
    using json = nlohmann::json;
    std::vector<std::string> out;
    const json r = json::parse(record);
    const std::map<std::string, std::string> figures = Figures::of(record);
    auto figure = [&](const std::string& pointer, const char* otherwise = "(none)") {
        const auto i = figures.find(pointer);
        return i == figures.end() ? std::string(otherwise) : i->second;
    };
    static const std::map<std::string, std::string> conformities = {
        {"pass", "pass"}, {"conditional pass", "conditionalPass"}, {"conditional fail", "conditionalFail"},
        {"fail", "fail"}};
    const json& phases = r["verifications"];
    if (d.phases.size() != phases.size()) {
        out.push_back(std::to_string(d.phases.size()) + " measurement results for " + std::to_string(phases.size()) +
                      " phases");
        return out;
    }
    for (size_t i = 0; i < phases.size(); ++i) {
        const std::vector<Result>& results = d.phases[i].results;
        size_t k = 0;
        const json& points = phases[i]["points"];
        for (size_t j = 0; j < points.size(); ++j) {
            const json& p = points[j];
            if (p["status"] == "skipped") continue;
            const std::string at = "/verifications/" + std::to_string(i) + "/points/" + std::to_string(j);
            auto differ = [&](const std::string& what, const std::string& got, const std::string& want) {
                if (got != want) out.push_back(at + " " + what + ": " + got + " for " + want);
            };
            if (k >= results.size()) {
                out.push_back(at + ": no result");
                continue;
            }
            const Result& res = results[k++];
            auto quantity = [&](const char* ref) -> const Quantity& {
                static const Quantity none;
                const auto q = res.by_ref.find(ref);
                return q == res.by_ref.end() ? none : q->second;
            };
            auto value = [&](const char* ref) {
                const Quantity& q = quantity(ref);
                // A hybrid's figures as read are its second real.
                return q.values.empty() ? std::string("(none)") : q.values.back();
            };
            const Quantity& reading = quantity("basic_measuredValue");
            const bool measured = p["status"] == "measured";
            const bool line_test = p["function"] == "Test Line";
            if (line_test) {
                differ("line test", reading.conformity,
                       measured ? (p["verdict"] == "passed" ? "pass" : "fail") : "");
                continue;
            }
            differ("nominal", value("basic_nominalValue"), figure(at + "/value"));
            // No limits where the record holds none.
            differ("lower limit", value("basic_toleranceLimitLower"), figure(at + "/limits/0"));
            differ("upper limit", value("basic_toleranceLimitUpper"), figure(at + "/limits/1"));
            if (p["frequency"].is_number()) differ("frequency", value("qx_frequency"), figure(at + "/frequency"));
            if (!measured) {
                differ("not measured", reading.no_quantity.empty() ? "no text" : "a text", "a text");
                differ("conformity of a point not measured", reading.conformity, "");
                continue;
            }
            const json& u = p["uncertainty"];
            differ("conformity", reading.conformity, conformities.at(u["zone"].get<std::string>()));
            if (u.value("pass_withheld", false) && reading.conformity == "pass") out.push_back(at + ": a withheld pass");
            if (p["overload"].get<bool>()) {
                differ("overload", reading.values.empty() && !reading.no_quantity.empty() ? "no figure" : "a figure",
                       "no figure");
                continue;
            }
            differ("reading", reading.values.empty() ? "(none)" : reading.values.back(), figure(at + "/reading"));
            if (!u["expanded"].is_number()) continue;
            differ("U", reading.uncertainties.empty() ? "(none)" : reading.uncertainties.back(),
                   figure(at + "/uncertainty/expanded"));
            differ("k", reading.factors.empty() ? "(none)" : reading.factors.back(),
                   // An older record's k is 2.
                   figure(at + "/uncertainty/coverage_factor", "2"));
            differ("coverage probability", reading.probabilities.empty() ? "(none)" : reading.probabilities.back(),
                   "0.9545");
            differ("TUR", value("qx_testUncertaintyRatio"), figure(at + "/uncertainty/tur"));
            const Quantity& nu = quantity("qx_effectiveDegreesOfFreedom");
            if (u["effective_degrees_of_freedom"].is_number())
                differ("nu_eff", value("qx_effectiveDegreesOfFreedom"),
                       figure(at + "/uncertainty/effective_degrees_of_freedom"));
            else
                differ("infinite nu_eff", nu.values.empty() && !nu.no_quantity.empty() ? "infinite" : "a figure",
                       "infinite");
        }
        if (k != results.size()) out.push_back("phase " + std::to_string(i) + ": " + std::to_string(results.size()) +
                                               " results for " + std::to_string(k) + " points");
    }
    return out;
}

}  // namespace dcc_verif
