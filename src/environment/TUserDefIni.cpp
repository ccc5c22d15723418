/*
 * Reads and writes per-report default format names in one INI section. Each query and write opens
 * the file anew through kv::IniFile, while lines_ caches the section and is refreshed after each
 * save attempt.
 */
#include "environment/TUserDefIni.h"

#include "platform/system/IniFile.h"

#include <stdexcept>

TUserDefIni::TUserDefIni(const QString& clientFolder)
{
    QString folder = clientFolder;
    // Either separator counts, so a folder ending in "/" is not given a second one.
    if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('\\');
    filePath_ = folder + QLatin1String(FileName);
    Load();
}

void TUserDefIni::Load()
{
    lines_ = kv::IniFile(filePath_).readSectionValues(QLatin1String(Section));
}

QString TUserDefIni::KeyOf(const QString& program, const QString& report)
{
    // For example, program "P" and report "a=b" give the key "P_a$EQUAL$b".
    return program + QLatin1Char('_') + QString(report).replace(QLatin1Char('='), QStringLiteral("$EQUAL$"));
}

QString TUserDefIni::GetDefault(const QString& program, const QString& report) const
{
    const QString value = kv::IniFile(filePath_).readString(QLatin1String(Section), KeyOf(program, report));
    return value.isEmpty() ? QLatin1String(NoDefault) : value;
}

bool TUserDefIni::SetDefault(const QString& program, const QString& report, const QString& name)
{
    kv::IniFile file(filePath_);
    try {
        if (name.compare(QLatin1String(NoDefault), Qt::CaseInsensitive) == 0)
            file.deleteKey(QLatin1String(Section), KeyOf(program, report));
        else
            file.writeString(QLatin1String(Section), KeyOf(program, report), name);
    } catch (const std::invalid_argument&) {
        // A rejected key or value returns before saving, leaving the file and the cached lines
        // untouched.
        return false;
    }
    const bool saved = file.save();
    Load();
    return saved;
}

bool TUserDefIni::ClearDefault(const QString& program, const QString& report)
{
    return SetDefault(program, report, QLatin1String(NoDefault));
}
