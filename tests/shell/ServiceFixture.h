// A small company database for the shell's service tests: a few currencies,
// items, processes, a program, number precisions, field labels, lookup links, a
// saved condition, company parameters and attachments, written through the
// server's own statements into a temporary file.
#pragma once

#include "shell/services/ServiceDatabase.h"
#include "support/TempDir.h"

#include "platform/automation/Variant.h"

#include <QString>
#include <memory>

namespace kvtest {

class ServiceFixture {
public:
    ServiceFixture();

    std::shared_ptr<kvshell::ServiceDatabase> database() const { return database_; }
    // A digest of every row of every table: equal digests, unchanged database.
    QString contentDigest();
    int rowCount(const char* table);

    // An answer as compact text: "[a,b]" for arrays, rows of 2-D arrays as "[[..],[..]]",
    // "Empty" for Empty.
    static QString render(const kv::Variant& value);

private:
    TempDir folder_;
    std::shared_ptr<kvshell::ServiceDatabase> database_;
};

} // namespace kvtest
