// Inside the records library: the tables of the rows a run adds, as data
// (one list of columns drives the inserts, the canonical bytes the chain
// hashes and their reading back by verify), the canonical bytes, the hash.
#pragma once

#include "records/record.h"

#include <QByteArray>
#include <QVariant>

#include <string>
#include <variant>
#include <vector>

namespace records::store {

using Value = std::variant<std::monostate, std::string, double, long long>;
using Row = std::vector<Value>;

enum class Kind { text, real, integer, blob };  // blob: bytes in a std::string
struct Column {
    const char* name;
    Kind kind;
};
// A table of rows that belong to a run: run_id, then these columns.
struct Table {
    const char* name;
    std::vector<Column> columns;
};

// The rows of a run, in the order they are written (and hashed).
const Table& point_table();
const Table& adjustment_table();
const Table& word_table();
const Table& standard_table();
const std::vector<const Table*>& run_tables();
// The run's own fields the chain covers, in order (the meter's serial among them).
const std::vector<Column>& run_fields();
// An audit entry's fields, in order.
const std::vector<Column>& audit_fields();

Row point_row(const ParsedPoint& p);
Row adjustment_row(const ParsedRow& r);
Row word_row(const ParsedWord& w);

// A value read back from the database, as the column's kind says.
Value value_of(const QVariant& v, Kind kind);
QVariant variant_of(const Value& v, Kind kind);

// Canonical bytes of a row: each value tagged and delimited, numbers in
// their shortest exact form, so that the same values always give the same bytes.
void canonical(const char* table, const Row& row, std::string* out);

// The chain: SHA-256 (hex) of the previous hash and the canonical bytes.
std::string chained(const std::string& previous, const std::string& canonical_bytes);

// The record kept compressed, and given back.
QByteArray compressed(std::string_view record);
bool uncompressed(const QByteArray& stored, std::string* record);

// A record's bytes as kept: without a byte order mark or blanks around.
std::string_view kept_bytes(std::string_view bytes);

}  // namespace records::store
