/*
 * Turns three code page strings into normalised settings and derives the UI and database modes
 * from them. fromProfile reads the strings from the server or client profile and also fills in the
 * installation folder.
 */
#include "environment/CodePageSettings.h"

#include "environment/TKeelsonIniC.h"
#include "environment/TKeelsonIniS.h"
#include "platform/system/WindowsPath.h"

namespace kv {
namespace {

QString normalisedCodePage(const QString& codePage)
{
    const QString trimmed = codePage.trimmed();
    // Whitespace is trimmed first, and anything else, including empty text, becomes "437": " 950 "
    // stays "950", while "1252" reads as "437".
    return trimmed == QLatin1String("936") || trimmed == QLatin1String("950") ? trimmed : QStringLiteral("437");
}

} // namespace

int CodePageSettings::languageType() const
{
    if (uiCodePage == QLatin1String("950"))
        return 2;
    // A "936" UI on a "437" system gives 0, not 4.
    if (uiCodePage == QLatin1String("936") && systemCodePage == QLatin1String("950"))
        return 4;
    return 0;
}

int CodePageSettings::conversionMode() const
{
    if (uiCodePage == QLatin1String("950") && dbCodePage == QLatin1String("936"))
        return 2;
    if (uiCodePage == QLatin1String("936") && dbCodePage == QLatin1String("950"))
        return 1;
    return 0;
}

CodePageSettings CodePageSettings::fromCodePages(const QString& system, const QString& ui, const QString& db)
{
    CodePageSettings settings;
    settings.systemCodePage = normalisedCodePage(system);
    settings.uiCodePage = normalisedCodePage(ui);
    settings.dbCodePage = normalisedCodePage(db);
    return settings;
}

CodePageSettings CodePageSettings::fromProfile(TDesignType kind)
{
    // Any kind other than dtServer reads the client profile.
    if (kind == TDesignType::dtServer) {
        const TKeelsonIniS profile;
        CodePageSettings settings = fromCodePages(profile.SystemCodePage, profile.UICodePage, profile.DBCodePage);
        // An empty profile path stays empty, so installPath marks the installation as unknown.
        settings.installPath = profile.ServerPath.isEmpty() ? QString() : WindowsPath::toPosix(profile.ServerPath);
        return settings;
    }
    const TKeelsonIniC profile;
    CodePageSettings settings = fromCodePages(profile.SystemCodePage, profile.UICodePage, profile.DBCodePage);
    settings.installPath = profile.ClientPath.isEmpty() ? QString() : WindowsPath::toPosix(profile.ClientPath);
    return settings;
}

} // namespace kv
