/*
 * Maps the profile's UI code page to a language name and builds the language folder and file paths
 * from the profile's installation path, answering empty at any missing step.
 */
#include "environment/LanguageDirectory.h"

#include "environment/CodePageSettings.h"

#include <QDir>
#include <QFileInfo>

namespace kv {

QString LanguageDirectory::languageForCodePage(const QString& codePage)
{
    // The code page is trimmed first, so " 936 " still gives CHS.
    const QString trimmed = codePage.trimmed();
    if (trimmed == QLatin1String("936"))
        return QStringLiteral("CHS");
    if (trimmed == QLatin1String("950"))
        return QStringLiteral("CHT");
    if (trimmed == QLatin1String("437"))
        return QStringLiteral("ENG");
    return {};
}

QString LanguageDirectory::forKind(TDesignType kind)
{
    CodePageSettings settings;
    try {
        settings = CodePageSettings::fromProfile(kind);
    } catch (const std::exception&) {
        return {};   // an unreadable profile translates nothing, like a missing one
    }
    const QString language = languageForCodePage(settings.uiCodePage);
    if (settings.installPath.isEmpty() || language.isEmpty())
        return {};
    // installPath is joined without a separator, so it must already end in one: "C:\Keelson\" with
    // code page 936 gives "C:\Keelson\MultiLanguage/CHS/".
    const QString folder = settings.installPath + QStringLiteral("MultiLanguage/") + language + QLatin1Char('/');
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString LanguageDirectory::fileOf(TDesignType kind, const QString& packageName)
{
    const QString folder = forKind(kind);
    // A blank package name gives no file rather than a bare ".Lng" path.
    if (folder.isEmpty() || packageName.trimmed().isEmpty())
        return {};
    return folder + packageName.trimmed() + QStringLiteral(".Lng");
}

} // namespace kv
