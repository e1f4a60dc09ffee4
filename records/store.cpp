// The rows of a run as data, their canonical bytes and the chain's hash.
#include "records/store.h"

#include <QCryptographicHash>

#include <charconv>

namespace records::store {

namespace {

Value text(const std::string& s) { return s; }
Value text(const std::optional<std::string>& s) { return s ? Value(*s) : Value(); }
Value real(const std::optional<double>& d) { return d ? Value(*d) : Value(); }
Value integer(long long n) { return n; }
Value integer(const std::optional<int>& n) { return n ? Value(static_cast<long long>(*n)) : Value(); }
Value flag(bool b) { return static_cast<long long>(b ? 1 : 0); }
Value flag(const std::optional<bool>& b) { return b ? flag(*b) : Value(); }

constexpr Kind T = Kind::text, R = Kind::real, I = Kind::integer;

}  // namespace

const Table& point_table() {
    static const Table t{"point_result",
                         {{"phase", T},          {"state", T},         {"seq", I},           {"row_no", I},
                          {"label", T},          {"function", T},      {"range_label", T},   {"unit", T},
                          {"nominal", R},        {"frequency", I},     {"status", T},        {"reading", R},
                          {"reading_text", T},   {"overload", I},      {"limit_min", R},     {"limit_max", R},
                          {"band_min", R},       {"band_max", R},      {"in_band", I},       {"verdict", T},
                          {"measured_at", T},    {"error_pct_tol", R}, {"u_expanded", R},    {"coverage_factor", R},
                          {"tur", R},            {"decision_rule", T}, {"zone", T},          {"false_accept", R}}};
    return t;
}

const Table& adjustment_table() {
    static const Table t{"adjustment_row",
                         {{"row_no", I}, {"label", T}, {"unit", T}, {"standard", R}, {"window_min", R},
                          {"window_max", R}, {"as_found", R}, {"as_found_text", T}, {"as_left", R},
                          {"as_left_text", T}, {"limit_min", R}, {"limit_max", R}, {"result", T},
                          {"adjusted_at", T}}};
    return t;
}

const Table& word_table() {
    static const Table t{"coefficient_word", {{"address", I}, {"word_before", T}, {"word_after", T}}};
    return t;
}

const Table& standard_table() {
    static const Table t{"run_standard",
                         {{"position", I}, {"model", T}, {"serial", T}, {"adjusted_on", T}, {"interval_text", T},
                          {"standard_id", I}, {"due", T}, {"expired", I}, {"overridden", I}}};
    return t;
}

const std::vector<const Table*>& run_tables() {
    static const std::vector<const Table*> t = {&point_table(), &adjustment_table(), &word_table(),
                                                &standard_table()};
    return t;
}

const std::vector<Column>& run_fields() {
    static const std::vector<Column> c = {
        {"uid", T},          {"serial", T},      {"procedure", T}, {"started", T},  {"started_utc", T},
        {"ended", T},        {"outcome", T},     {"operator", T},  {"customer", T}, {"temperature", T},
        {"humidity", T},     {"adjustment_interval", T},           {"next_due", T}, {"verdict", T},
        {"bench", T},        {"source", T},      {"imported_utc", T},              {"format_version", I}};
    return c;
}

const std::vector<Column>& audit_fields() {
    static const std::vector<Column> c = {{"at_utc", T}, {"actor", T}, {"bench", T},
                                          {"action", T}, {"subject", T}, {"detail", T}};
    return c;
}

Row point_row(const ParsedPoint& o) {
    return {text(o.phase),        text(o.state),     integer(o.seq),      integer(o.row),
            text(o.label),        text(o.function),  text(o.range),       text(o.unit),
            real(o.value),        integer(o.frequency), text(o.status),   real(o.reading),
            text(o.reading_text), flag(o.overload),  real(o.limit_min),   real(o.limit_max),
            real(o.band_min),     real(o.band_max),  flag(o.in_band),     text(o.verdict),
            text(o.time),         real(o.error_percent), real(o.u_expanded), real(o.coverage_factor),
            real(o.tur),          text(o.decision_rule), text(o.zone),    real(o.false_accept)};
}

Row adjustment_row(const ParsedRow& o) {
    return {integer(o.row),      text(o.label),     text(o.unit),        real(o.standard), real(o.window_min),
            real(o.window_max),  real(o.as_found),  text(o.as_found_text), real(o.as_left), text(o.as_left_text),
            real(o.limit_min),   real(o.limit_max), text(o.result),      text(o.time)};
}

Row word_row(const ParsedWord& o) { return {integer(o.address), text(o.before), text(o.after)}; }

Value value_of(const QVariant& v, Kind kind) {
    if (v.isNull()) return {};
    switch (kind) {
    case Kind::text: return v.toString().toStdString();
    case Kind::real: return v.toDouble();
    case Kind::integer: return v.toLongLong();
    case Kind::blob: {
        const QByteArray b = v.toByteArray();
        return std::string(b.constData(), static_cast<size_t>(b.size()));
    }
    }
    return {};
}

QVariant variant_of(const Value& v, Kind kind) {
    if (const auto* s = std::get_if<std::string>(&v))
        return kind == Kind::blob ? QVariant(QByteArray(s->data(), static_cast<qsizetype>(s->size())))
                                  : QVariant(QString::fromStdString(*s));
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* n = std::get_if<long long>(&v)) return *n;
    switch (kind) {
    case Kind::text: return QVariant(QMetaType(QMetaType::QString));
    case Kind::real: return QVariant(QMetaType(QMetaType::Double));
    case Kind::integer: return QVariant(QMetaType(QMetaType::LongLong));
    case Kind::blob: return QVariant(QMetaType(QMetaType::QByteArray));
    }
    return {};
}

void canonical(const char* table, const Row& row, std::string* out) {
    *out += table;
    *out += '\n';
    char t[40];
    for (const Value& v : row) {
        if (const auto* s = std::get_if<std::string>(&v)) {
            *out += 'T';
            *out += std::to_string(s->size());
            *out += ':';
            *out += *s;
        } else if (const auto* d = std::get_if<double>(&v)) {
            const auto r = std::to_chars(t, t + sizeof t, *d);
            *out += 'R';
            out->append(t, r.ptr);
            *out += ';';
        } else if (const auto* n = std::get_if<long long>(&v)) {
            const auto r = std::to_chars(t, t + sizeof t, *n);
            *out += 'I';
            out->append(t, r.ptr);
            *out += ';';
        } else {
            *out += 'N';
        }
    }
    *out += '\n';
}

std::string chained(const std::string& previous, const std::string& bytes) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArrayView(previous.data(), static_cast<qsizetype>(previous.size())));
    h.addData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return h.result().toHex().toStdString();
}

QByteArray compressed(std::string_view record) {
    // The fastest level: the record is text, most of its size goes at once.
    return qCompress(reinterpret_cast<const uchar*>(record.data()), static_cast<qsizetype>(record.size()), 1);
}

bool uncompressed(const QByteArray& stored, std::string* record) {
    if (stored.isEmpty()) return false;
    const QByteArray b = qUncompress(stored);
    if (b.isEmpty()) return false;
    record->assign(b.constData(), static_cast<size_t>(b.size()));
    return true;
}

std::string_view kept_bytes(std::string_view b) {
    if (b.substr(0, 3) == "\xEF\xBB\xBF") b.remove_prefix(3);
    while (!b.empty() && (b.front() == ' ' || b.front() == '\n' || b.front() == '\r' || b.front() == '\t'))
        b.remove_prefix(1);
    while (!b.empty() && (b.back() == ' ' || b.back() == '\n' || b.back() == '\r' || b.back() == '\t'))
        b.remove_suffix(1);
    return b;
}

}  // namespace records::store
