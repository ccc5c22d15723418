/*
 * Keeps per-user settings documents in USERSET, keyed by company, user, program and section. read
 * layers the all-programs document under the program's own one by merging SettingsDocuments. write
 * either replaces a whole document or loads the stored one and sets a single child.
 */
#include "UserSettings.h"

#include "ServiceValues.h"
#include "SettingsDocument.h"
#include "platform/automation/AutomationError.h"

#include <QRegularExpression>

namespace kvshell {
namespace {

// Section and key become element names of the stored document.
bool isElementName(const QString& name)
{
    // A letter or underscore comes first, then letters, digits, underscore, dot or hyphen:
    // "InputSettings003" passes, "3D" or "a b" does not.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*$"));
    return pattern.match(name).hasMatch();
}

} // namespace

QString UserSettings::stored(const QString& company, const QString& user, const QString& program,
                             const QString& section)
{
    const kv::server::QueryResult rows = database_->get().query(
        QStringLiteral("SELECT VALUE FROM USERSET WHERE COMPANY=? AND USER_ID=? AND PROGRAM=? AND SETKEY=?"),
        {company, user, program, section});
    // A missing row reads as empty text, which parse rejects, so read skips that program.
    return rows.rows.empty() ? QString() : ServiceValues::text(rows.rows.front().front());
}

void UserSettings::store(const QString& company, const QString& user, const QString& program, const QString& section,
                         const QString& xml)
{
    database_->get().execute(
        "INSERT OR REPLACE INTO USERSET (COMPANY,USER_ID,PROGRAM,SETKEY,VALUE) VALUES (?,?,?,?,?)",
        {company, user, program, section, xml});
}

QString UserSettings::read(const QString& company, const QString& user, const QString& program, const QString& section)
{
    std::optional<SettingsDocument> merged;
    // The all-programs code comes first, so the program's document, merged after it, wins on each
    // shared child or attribute; asking for the all-programs code itself reads only that one.
    QStringList programs{QLatin1String(allPrograms)};
    if (program != QLatin1String(allPrograms))
        programs << program;
    for (const QString& code : programs) {
        const std::optional<SettingsDocument> document = SettingsDocument::parse(stored(company, user, code, section));
        if (!document)
            continue;
        // The first parsed document becomes the base and keeps its root name; later ones only
        // override children and attributes.
        if (merged)
            merged->mergeFrom(*document);
        else
            merged = document;
    }
    return merged ? merged->toXml() : QString();
}

void UserSettings::write(const QString& company, const QString& user, const QString& program, const QString& keyPath,
                         const QString& value)
{
    if (keyPath.trimmed() == QLatin1String(".")) {
        const std::optional<SettingsDocument> document = SettingsDocument::parse(value);
        if (!document)
            throw kv::AutomationError(QStringLiteral("设定文档格式错误"));
        // A whole document is stored under its own root name as the section, normalised through
        // toXml.
        store(company, user, program, document->rootName(), document->toXml());
        return;
    }
    const QStringList parts = keyPath.split(QLatin1Char('/'));
    if (parts.size() != 2 || !isElementName(parts[0].trimmed()) || !isElementName(parts[1].trimmed()))
        throw kv::AutomationError(QStringLiteral("设定键 %1 应为 区段/键").arg(keyPath));
    const QString section = parts[0].trimmed();
    // When nothing readable is stored, a new document rooted at the section name starts, so the
    // first key creates the section.
    SettingsDocument document = SettingsDocument::parse(stored(company, user, program, section))
                                    .value_or(SettingsDocument(section));
    document.setChild(parts[1].trimmed(), value);
    store(company, user, program, section, document.toXml());
}

} // namespace kvshell
