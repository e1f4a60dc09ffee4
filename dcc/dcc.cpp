// A certificate written as a DCC with Qt's XML stream writer.
#include "dcc/dcc.h"

#include <QXmlStreamWriter>

#include <cmath>
#include <cstdio>

namespace dcc {

namespace {

using cert::Language;

const QString dcc_ns = QStringLiteral("https://ptb.de/dcc");
const QString si_ns = QStringLiteral("https://ptb.de/si");
// The coverage probability of every U (k = 2 for a normal distribution).
const char* const coverage_probability = "0.9545";

// ---------------------------------------------------------------- texts

enum class T {
    item_name, serial, identification, file_number, run, method, nominal, frequency, reading, lower, upper,
    nu_eff, infinite, tur, overload, check, temperature, humidity, variation, referral, due, location, document,
    draft, country, remarks, count_
};

struct Pair {
    T key;
    const char* fr;
    const char* en;
};

// In the order of T.
constexpr Pair texts[] = {
    {T::item_name, "Multimètre numérique", "Digital multimeter"},
    {T::serial, "N° de série", "Serial number"},
    {T::identification, "Identification du client", "Customer's identification"},
    {T::file_number, "Dossier n°", "File No."},
    {T::run, "Passage du banc QX-TORV2 C (run_id)", "QX-TORV2 C bench run (run_id)"},
    {T::method, "Méthode", "Method"},
    {T::nominal, "Valeur nominale", "Nominal value"},
    {T::frequency, "Fréquence", "Frequency"},
    {T::reading, "Lecture", "Reading"},
    {T::lower, "Limite basse de tolérance", "Lower tolerance limit"},
    {T::upper, "Limite haute de tolérance", "Upper tolerance limit"},
    {T::nu_eff, "Degrés de liberté effectifs de U", "Effective degrees of freedom of U"},
    {T::infinite, "infinis", "infinite"},
    {T::tur, "Rapport d'incertitude (TUR)", "Test uncertainty ratio (TUR)"},
    {T::overload, "OL (dépassement de gamme)", "OL (overload)"},
    {T::check, "Essai fonctionnel", "Functional check"},
    {T::temperature, "Température ambiante", "Ambient temperature"},
    {T::humidity, "Humidité relative", "Relative humidity"},
    {T::variation, "Variation ±", "Variation ±"},
    {T::referral, "Certificat d'étalonnage de l'étalon", "Calibration certificate of the standard"},
    {T::due, "Échéance d'étalonnage : %1", "Calibration due: %1"},
    {T::location, "Lieu d'étalonnage", "Location of calibration"},
    {T::document, "Certificat d'étalonnage (PDF)", "Calibration certificate (PDF)"},
    {T::draft, "PROJET – ce n'est pas un certificat : il y manque %1.", "DRAFT – not a certificate: it lacks %1."},
    {T::country, "le pays du laboratoire ([laboratory] country, ISO 3166-1)",
     "the laboratory's country ([laboratory] country, ISO 3166-1)"},
    {T::remarks, "Remarques", "Remarks"},
};

constexpr bool in_order() {
    if (std::size(texts) != static_cast<size_t>(T::count_)) return false;
    for (size_t i = 0; i < std::size(texts); ++i)
        if (static_cast<size_t>(texts[i].key) != i) return false;
    return true;
}
static_assert(in_order(), "one text per key, in the order of T");

std::string text(T t, Language l) {
    const Pair& p = texts[static_cast<size_t>(t)];
    return l == Language::french ? p.fr : p.en;
}
std::string fill(std::string t, const std::string& a) {
    if (const size_t at = t.find("%1"); at != std::string::npos) t.replace(at, 2, a);
    return t;
}

bool country_code(const std::string& c) {
    return c.size() == 2 && c[0] >= 'A' && c[0] <= 'Z' && c[1] >= 'A' && c[1] <= 'Z';
}

std::string date_text(const cert::Date& d) {
    char t[16];
    std::snprintf(t, sizeof t, "%04d-%02d-%02d", d.year, d.month, d.day);
    return t;
}
bool valid_date(const cert::Date& d) {
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31;
}

// ---------------------------------------------------------------- figures

// A figure of a point: the record's text, else the shortest of the value.
std::string figure(const std::string& recorded, double value) { return recorded.empty() ? shortest(value) : recorded; }

// The unit of a point's figures: D-SI's, or degrees Fahrenheit written as a
// hybrid of their value in degrees Celsius and as read.
struct Unit {
    std::string dsi;
    bool fahrenheit = false;
};
std::optional<Unit> unit_of(const std::string& u) {
    if (u == "\xC2\xB0" "F") return Unit{"\\degreecelsius", true};
    if (const auto d = dsi_unit(u)) return Unit{*d, false};
    return std::nullopt;
}

// A checked figure and its value.
struct Figure {
    std::string text;
    double value = 0;
};

// Refusals name the point and the figure.
struct Check {
    std::string error;
    bool ok(const std::string& t, NumberForm form, const std::string& where, const char* what) {
        if (dsi_number(t, form)) return true;
        if (error.empty()) error = where + ": " + what + " '" + t + "' is not a number of the D-SI's form";
        return false;
    }
};

// ---------------------------------------------------------------- writing

// Texts of the caller's: what would act on a reader's display (controls,
// bidirectional overrides) is written as its code, as the PDF prints it;
// what XML cannot hold never reaches it.
bool acting(char32_t c) {
    if (c == U'\n' || c == U'\t') return false;
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFFFE || c == 0xFFFF;
}
QString clean(const std::string& s) {
    const QString in = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    bool plain = true;
    for (const QChar ch : in) plain = plain && !acting(ch.unicode()) && !ch.isSurrogate();
    if (plain) return in;
    QString out;
    for (const char32_t c : in.toUcs4()) {
        // A lone surrogate (no character of its own) is U+FFFD.
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) out += QChar(0xFFFD);
        else if (acting(c))
            out += QStringLiteral("[U+%1]").arg(QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        else out += QString::fromUcs4(&c, 1);
    }
    return out;
}

class Xml {
public:
    Xml(QByteArray* out, Language l) : w_(out), lang_(l == Language::french ? "fr" : "en") {
        w_.setAutoFormatting(true);
        w_.setAutoFormattingIndent(1);
    }
    QXmlStreamWriter& writer() { return w_; }
    const QString& lang() const { return lang_; }

    void start(const char* name, const char* ref_type = nullptr) {
        w_.writeStartElement(dcc_ns, QLatin1String(name));
        if (ref_type) w_.writeAttribute(QStringLiteral("refType"), QLatin1String(ref_type));
    }
    void si(const char* name) { w_.writeStartElement(si_ns, QLatin1String(name)); }
    void end() { w_.writeEndElement(); }
    void element(const char* name, const std::string& value) { w_.writeTextElement(dcc_ns, QLatin1String(name), clean(value)); }
    void si_element(const char* name, const std::string& value) {
        w_.writeTextElement(si_ns, QLatin1String(name), QString::fromStdString(value));
    }
    // <dcc:content lang="..">text</dcc:content>
    void content(const std::string& t) {
        w_.writeStartElement(dcc_ns, QStringLiteral("content"));
        w_.writeAttribute(QStringLiteral("lang"), lang_);
        w_.writeCharacters(clean(t));
        w_.writeEndElement();
    }
    // A text of the textType or richContentType: <dcc:NAME><dcc:content>..</dcc:content></dcc:NAME>
    void text(const char* name, const std::string& t) {
        start(name);
        content(t);
        end();
    }

private:
    QXmlStreamWriter w_;
    QString lang_;
};

// An si:real, or the hybrid of a Fahrenheit figure; U with its k when given.
struct Expanded {
    Figure u;
    std::string k;
};
void real(Xml& x, const Figure& f, const Unit& unit, const std::optional<Expanded>& u, bool difference = false) {
    auto one = [&](const std::string& value, const std::string& unit_text, const std::optional<std::string>& uv) {
        x.si("real");
        x.si_element("value", value);
        x.si_element("unit", unit_text);
        if (uv) {
            x.si("expandedUnc");
            x.si_element("uncertainty", *uv);
            x.si_element("coverageFactor", u->k);
            x.si_element("coverageProbability", coverage_probability);
            x.end();
        }
        x.end();
    };
    if (!unit.fahrenheit) {
        one(f.text, unit.dsi, u ? std::optional<std::string>(u->u.text) : std::nullopt);
        return;
    }
    x.si("hybrid");
    const double celsius = difference ? f.value * 5 / 9 : (f.value - 32) * 5 / 9;
    one(shortest(celsius), "\\degreecelsius", u ? std::optional<std::string>(shortest(u->u.value * 5 / 9)) : std::nullopt);
    one(f.text, "|degreefahrenheit", u ? std::optional<std::string>(u->u.text) : std::nullopt);
    x.end();
}

void quantity(Xml& x, const char* ref_type, const std::string& name, const Figure& f, const Unit& unit,
              const std::optional<Expanded>& u = std::nullopt, bool difference = false) {
    x.start("quantity", ref_type);
    x.text("name", name);
    real(x, f, unit, u, difference);
    x.end();
}

const char* conformity_of(unc::Zone z) {
    switch (z) {
    case unc::Zone::pass: return "pass";
    case unc::Zone::conditional_pass: return "conditionalPass";
    case unc::Zone::conditional_fail: return "conditionalFail";
    case unc::Zone::fail: break;
    }
    return "fail";
}

void conformity(Xml& x, const cert::Point& p, const cert::Certificate& c, Language l) {
    x.start("measurementMetaData");
    x.start("metaData", "basic_conformity");
    std::string said = cert::zone_name(p.zone, l);
    if (p.pass_withheld) said += " \xE2\x80\xA0 " + cert::passage(cert::Passage::withheld, c, l);
    x.text("declaration", said);
    x.element("conformity", conformity_of(p.zone));
    x.end();
    x.end();
}

// The result of a point; false (and why in *check) when a figure is not of the D-SI's form.
bool result(Xml& x, const cert::Point& p, const cert::Certificate& c, Language l, const std::string& where,
            Check* check) {
    x.start("result");
    std::string name = p.function;
    if (p.frequency > 0) name += ", " + shortest(p.frequency) + " Hz";
    x.text("name", name);
    x.start("data");
    if (p.check) {
        x.start("quantity", "basic_measuredValue");
        x.text("name", text(T::check, l));
        x.text("noQuantity", p.reading ? cert::zone_name(p.zone, l) : cert::passage(cert::Passage::not_measured, c, l));
        if (p.reading) conformity(x, p, c, l);
        x.end();
        x.end();
        x.end();
        return true;
    }
    const auto unit = unit_of(p.unit);
    if (!unit) {
        check->error = where + ": the unit '" + p.unit + "' has no D-SI form";
        return false;
    }
    const Figure nominal{figure(p.recorded.nominal, p.nominal), p.nominal};
    if (!check->ok(nominal.text, NumberForm::decimal, where, "the nominal value")) return false;
    quantity(x, "basic_nominalValue", text(T::nominal, l), nominal, *unit);
    if (p.frequency > 0) {
        const Figure f{figure(p.recorded.frequency, p.frequency), p.frequency};
        if (!check->ok(f.text, NumberForm::decimal, where, "the frequency")) return false;
        quantity(x, "qx_frequency", text(T::frequency, l), f, Unit{"\\hertz", false});
    }

    const bool measured = p.reading.has_value();
    const bool overload = measured && std::isnan(*p.reading);
    std::optional<Expanded> u;
    if (measured && !overload && p.expanded) {
        Expanded e{{figure(p.recorded.expanded, *p.expanded), *p.expanded}, figure(p.recorded.coverage, p.coverage)};
        if (!check->ok(e.u.text, NumberForm::uncertainty, where, "U") ||
            !check->ok(e.k, NumberForm::coverage_factor, where, "k"))
            return false;
        u = e;
    }
    x.start("quantity", "basic_measuredValue");
    x.text("name", text(T::reading, l));
    if (!measured) {
        x.text("noQuantity", cert::passage(cert::Passage::not_measured, c, l));
    } else if (overload) {
        x.text("noQuantity", text(T::overload, l));
    } else {
        const Figure r{figure(p.recorded.reading, *p.reading), *p.reading};
        if (!check->ok(r.text, NumberForm::decimal, where, "the reading")) return false;
        real(x, r, *unit, u);
    }
    if (measured) conformity(x, p, c, l);
    x.end();

    // Limits no one stated (a point not measured) are not made up.
    if (p.limits_known) {
        const Figure lower{figure(p.recorded.lower, p.lower), p.lower};
        const Figure upper{figure(p.recorded.upper, p.upper), p.upper};
        if (!check->ok(lower.text, NumberForm::decimal, where, "the lower limit") ||
            !check->ok(upper.text, NumberForm::decimal, where, "the upper limit"))
            return false;
        quantity(x, "basic_toleranceLimitLower", text(T::lower, l), lower, *unit);
        quantity(x, "basic_toleranceLimitUpper", text(T::upper, l), upper, *unit);
    }

    if (measured && p.expanded) {
        x.start("quantity", "qx_effectiveDegreesOfFreedom");
        x.text("name", text(T::nu_eff, l));
        if (std::isfinite(p.effective_dof)) {
            const Figure nu{figure(p.recorded.effective_dof, p.effective_dof), p.effective_dof};
            if (!check->ok(nu.text, NumberForm::decimal, where, "the degrees of freedom")) return false;
            real(x, nu, Unit{"\\one", false}, std::nullopt);
        } else {
            x.text("noQuantity", text(T::infinite, l));
        }
        x.end();
        if (std::isfinite(p.tur)) {
            const Figure tur{figure(p.recorded.tur, p.tur), p.tur};
            if (!check->ok(tur.text, NumberForm::decimal, where, "the TUR")) return false;
            quantity(x, "qx_testUncertaintyRatio", text(T::tur, l), tur, Unit{"\\one", false});
        }
    }
    x.end();  // data
    x.end();  // result
    return true;
}

void identification(Xml& x, const char* issuer, const std::string& value, const std::string& name) {
    x.start("identification");
    x.element("issuer", issuer);
    x.element("value", value);
    x.text("name", name);
    x.end();
}

// Address lines as a location; an empty one when there are none.
void location(Xml& x, const std::vector<std::string>& lines, const std::string& country) {
    x.start("location");
    for (const std::string& line : lines) x.text("further", line);
    if (country_code(country)) x.element("countryCode", country);
    if (lines.empty() && !country_code(country)) {
        x.start("further");
        x.end();
    }
    x.end();
}

void condition(Xml& x, const char* ref_type, const std::string& name, const char* status, double value,
               double band, const std::string& as_given, const Unit& unit, const Unit& band_unit) {
    x.start("influenceCondition", ref_type);
    x.text("name", name);
    if (status) x.element("status", status);
    x.start("data");
    if (!as_given.empty()) {
        x.text("text", as_given);
    } else {
        quantity(x, "basic_measuredValue", name, {shortest(value), value}, unit);
        if (band > 0) quantity(x, "qx_variation", "\xC2\xB1", {shortest(band), band}, band_unit);
    }
    x.end();
    x.end();
}

bool phase(Xml& x, const cert::Certificate& c, Language l, const std::vector<cert::Point>& points,
           cert::Passage title, const char* ref_type, const char* status, Check* check) {
    x.start("measurementResult", ref_type);
    x.text("name", cert::passage(title, c, l));
    x.start("usedMethods");
    x.start("usedMethod");
    x.text("name", text(T::method, l));
    x.text("description", c.method);
    x.end();
    x.end();
    if (!c.standards.empty()) {
        x.start("measuringEquipments");
        for (const cert::Standard& s : c.standards) {
            x.start("measuringEquipment");
            x.text("name", s.description.empty() ? s.model : s.description);
            if (s.due.year != 0) x.text("description", fill(text(T::due, l), date_text(s.due)));
            if (!s.certificate.empty()) {
                x.start("certificate");
                x.text("referral", text(T::referral, l));
                x.element("referralID", s.certificate);
                // No hash of the standard's certificate is known here.
                x.element("procedure", "none");
                x.element("value", "");
                x.end();
            }
            if (!s.model.empty()) x.element("model", s.model);
            if (!s.serial.empty()) {
                x.start("identifications");
                identification(x, "manufacturer", s.serial, text(T::serial, l));
                x.end();
            }
            x.end();
        }
        x.end();
    }
    const cert::Conditions& k = c.conditions;
    x.start("influenceConditions");
    condition(x, "basic_temperature", text(T::temperature, l), status, k.temperature, k.temperature_u,
              k.temperature_as_given, Unit{"\\degreecelsius", false}, Unit{"\\kelvin", false});
    condition(x, "basic_humidityRelative", text(T::humidity, l), status, k.humidity, k.humidity_u,
              k.humidity_as_given, Unit{"\\percent", false}, Unit{"\\percent", false});
    x.end();
    x.start("results");
    const std::string name = cert::passage(title, c, cert::Language::english);
    for (size_t i = 0; i < points.size(); ++i)
        if (!result(x, points[i], c, l, name + ", point " + std::to_string(i + 1) + " (" + points[i].function + ")",
                    check))
            return false;
    x.end();
    x.end();
    return true;
}

void statement(Xml& x, const char* ref_type, const std::string& declaration) {
    x.start("statement", ref_type);
    x.text("declaration", declaration);
    x.end();
}

}  // namespace

std::string dcc_identifier(const cert::Certificate& c) { return c.draft ? c.number + "-DRAFT" : c.number; }

std::vector<std::string> dcc_lacks(const cert::Certificate& c, Language language) {
    std::vector<std::string> out;
    if (!country_code(c.laboratory.country)) out.push_back(text(T::country, language));
    return out;
}

Made make_dcc(const cert::Certificate& c, Language l, const Document& document) {
    Made out;
    std::vector<std::string> lacks;
    for (const cert::Missing& m : cert::missing_elements(c)) lacks.push_back(cert::describe(m, c, l));
    for (const std::string& m : dcc_lacks(c, l)) lacks.push_back(m);
    if (!lacks.empty() && !c.draft) {
        std::string what;
        for (const cert::Missing& m : cert::missing_elements(c))
            what += (what.empty() ? "" : "; ") + cert::describe(m, c, Language::english);
        for (const std::string& m : dcc_lacks(c, Language::english)) what += (what.empty() ? "" : "; ") + m;
        out.error = "the DCC lacks " + what + " (a draft may be made without them)";
        return out;
    }
    if (document.pdf.isEmpty()) {
        out.error = "no PDF certificate to put inside the DCC";
        return out;
    }
    if (c.before.empty() && c.after.empty()) {
        out.error = "the certificate has no results";
        return out;
    }
    if (!valid_date(c.calibration_date)) {
        out.error = "the certificate has no date of calibration";
        return out;
    }

    QByteArray bytes;
    Xml x(&bytes, l);
    QXmlStreamWriter& w = x.writer();
    w.writeStartDocument();
    w.writeNamespace(dcc_ns, QStringLiteral("dcc"));
    w.writeNamespace(si_ns, QStringLiteral("si"));
    x.start("digitalCalibrationCertificate");
    w.writeAttribute(QStringLiteral("schemaVersion"), QStringLiteral("3.1.2"));

    // ------------------------------------------------------------ administrative data
    x.start("administrativeData");
    x.start("dccSoftware");
    x.start("software");
    x.text("name", "QX-TORV2 C");
    x.element("release", QX_VERSION);
    x.element("type", "application");
    x.end();
    x.end();

    x.start("coreData");
    x.element("countryCodeISO3166_1", country_code(c.laboratory.country) ? c.laboratory.country : "ZZ");
    x.element("usedLangCodeISO639_1", x.lang().toStdString());
    x.element("mandatoryLangCodeISO639_1", x.lang().toStdString());
    x.element("uniqueIdentifier", dcc_identifier(c));
    if (!c.customer.file_number.empty() || !c.run_id.empty()) {
        x.start("identifications");
        if (!c.customer.file_number.empty())
            identification(x, "calibrationLaboratory", c.customer.file_number, text(T::file_number, l));
        if (!c.run_id.empty()) identification(x, "calibrationLaboratory", c.run_id, text(T::run, l));
        x.end();
    }
    x.element("beginPerformanceDate", date_text(c.calibration_date));
    x.element("endPerformanceDate",
              date_text(valid_date(c.calibration_end) ? c.calibration_end : c.calibration_date));
    x.element("performanceLocation", "laboratory");
    x.end();

    x.start("items");
    x.start("item");
    x.text("name", text(T::item_name, l));
    x.start("manufacturer");
    x.text("name", c.item.manufacturer);
    x.end();
    if (!c.item.model.empty()) x.element("model", c.item.model);
    x.start("identifications");
    identification(x, "manufacturer", c.item.serial, text(T::serial, l));
    if (!c.item.identification.empty()) identification(x, "customer", c.item.identification, text(T::identification, l));
    x.end();
    x.end();
    x.end();

    x.start("calibrationLaboratory");
    if (!c.laboratory.accreditation.empty()) x.element("calibrationLaboratoryCode", c.laboratory.accreditation);
    x.start("contact");
    x.text("name", c.laboratory.name);
    x.element("eMail", c.laboratory.email);
    location(x, c.laboratory.address, c.laboratory.country);
    x.end();
    x.end();

    x.start("respPersons");
    x.start("respPerson");
    x.start("person");
    x.text("name", c.authorised_by);
    x.end();
    if (!c.authorised_role.empty()) x.element("role", c.authorised_role);
    // A draft is signed by nobody.
    x.element("mainSigner", c.draft ? "false" : "true");
    x.end();
    x.end();

    x.start("customer");
    x.text("name", c.customer.name);
    x.element("eMail", "");
    location(x, c.customer.address, "");
    x.end();

    x.start("statements");
    if (c.draft) {
        std::string what;
        for (const std::string& m : lacks) what += (what.empty() ? "" : l == Language::french ? " ; " : "; ") + m;
        x.start("statement", "qx_draft");
        x.text("declaration", fill(text(T::draft, l), what));
        x.element("valid", "false");
        x.end();
    }
    x.start("statement", "qx_locationOfCalibration");
    x.text("declaration", text(T::location, l));
    x.start("location");
    x.text("further", c.location);
    x.end();
    x.end();
    x.start("statement", "qx_traceability");
    x.element("traceable", "true");
    x.text("declaration", cert::passage(cert::Passage::traceability, c, l));
    x.end();
    // The item's conformity under the rule: from its last results, as the certificate states it.
    x.start("statement", "basic_conformity");
    x.element("convention", std::string(unc::rule_info(c.rule).key));
    x.text("declaration", cert::passage(cert::Passage::rule, c, l) + "\n" + cert::passage(cert::Passage::statement, c, l));
    bool any = false;
    for (const cert::Point& p : c.after.empty() ? c.before : c.after) any = any || p.reading.has_value();
    if (any) {
        switch (cert::certificate_conformity(c)) {
        case unc::Conformity::conforms: x.element("conformity", "pass"); break;
        case unc::Conformity::does_not_conform: x.element("conformity", "fail"); break;
        // Some pass withheld or in a guard band, none out: no pass is stated.
        case unc::Conformity::undetermined: x.element("conformity", "conditionalPass"); break;
        }
    }
    x.end();
    statement(x, "qx_uncertainty", cert::passage(cert::Passage::uncertainty, c, l));
    if (!c.remarks.empty()) statement(x, "qx_remarks", c.remarks);
    statement(x, "qx_relateOnly", cert::passage(cert::Passage::relate_only, c, l));
    x.end();
    x.end();  // administrativeData

    // ------------------------------------------------------------ results
    Check check;
    x.start("measurementResults");
    bool ok = true;
    if (c.after.empty()) {
        ok = phase(x, c, l, c.before, cert::Passage::results_single, nullptr, nullptr, &check);
    } else {
        ok = (c.before.empty() || phase(x, c, l, c.before, cert::Passage::results_before, "basic_beforeAdjustment",
                                        "beforeAdjustment", &check)) &&
             phase(x, c, l, c.after, cert::Passage::results_after, "basic_afterAdjustment", "afterAdjustment", &check);
    }
    if (!ok) {
        out.error = check.error;
        return out;
    }
    x.end();

    x.start("document");
    x.text("name", text(T::document, l));
    x.element("fileName", document.file_name.empty() ? c.number + ".pdf" : document.file_name);
    x.element("mimeType", "application/pdf");
    w.writeTextElement(dcc_ns, QStringLiteral("dataBase64"), QString::fromLatin1(document.pdf.toBase64()));
    x.end();

    x.end();  // digitalCalibrationCertificate
    w.writeEndDocument();
    if (w.hasError()) {
        out.error = "the XML writer failed";
        return out;
    }
    out.xml = std::move(bytes);
    return out;
}

}  // namespace dcc
