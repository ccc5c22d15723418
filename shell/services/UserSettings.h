// UserSettings: a user's preferences kept by the work centre, one settings
// document per (company, user, program code, section) in the table "USERSET".
//
// Reading a section merges the document saved for all programs
// ("********************") with the program's own, the program's winning, so a
// preference saved for every program reaches each of them. Writing addresses one
// key of one document ("InputSettings003/IsColorManage" = "True"), or, with the
// key path ".", replaces the whole document named by its root element. Writes go
// through the database's bound statements only.
#pragma once

#include "ServiceDatabase.h"

#include <QString>
#include <memory>

namespace kvshell {

class UserSettings {
public:
    static constexpr const char* allPrograms = "********************";

    explicit UserSettings(std::shared_ptr<ServiceDatabase> database) : database_(std::move(database)) {}

    // The section's document as XML; empty when nothing is stored.
    QString read(const QString& company, const QString& user, const QString& program, const QString& section);
    // Raises kv::AutomationError for a key path without a section or a document
    // that is not well formed.
    void write(const QString& company, const QString& user, const QString& program, const QString& keyPath,
               const QString& value);

private:
    QString stored(const QString& company, const QString& user, const QString& program, const QString& section);
    void store(const QString& company, const QString& user, const QString& program, const QString& section,
               const QString& xml);

    std::shared_ptr<ServiceDatabase> database_;
};

} // namespace kvshell
