// Answers of the records library that a test needs to succeed.
#pragma once

#include <gtest/gtest.h>

#include "records/records.h"

#include <string>
#include <vector>

inline std::vector<records::RunSummary> runs_of(records::Database& b) {
    std::vector<records::RunSummary> v;
    std::string e;
    EXPECT_TRUE(b.list({}, &v, &e)) << e;
    return v;
}

inline std::vector<records::AuditEntry> audit_of(records::Database& b) {
    std::vector<records::AuditEntry> v;
    std::string e;
    EXPECT_TRUE(b.audit_log(1000, &v, &e)) << e;
    return v;
}
