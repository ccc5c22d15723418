/*
 * Holds the profile logic that the client and server readers share. OpenProfile sets the code-page
 * defaults, reads the registry values once, resolves the installation and profile folders, and
 * opens the file in the system code page. ReadVersionAndCodePages then overrides the version and
 * code pages from the file. Both re-derive LanguageType and ConversionMode, so the modes always
 * match the current code pages.
 */
#include "environment/TKeelsonIni.h"

#include "environment/InstallPath.h"
#include "platform/system/SystemInfo.h"
#include "platform/system/WindowsPath.h"

QString TKeelsonIni::SystemCodePageText()
{
    const int codePage = kv::SystemInfo::systemCodePage();
    // Any other system code page, for example 1252, reads as "437".
    return codePage == 936 || codePage == 950 ? QString::number(codePage) : QStringLiteral("437");
}

bool TKeelsonIni::IsTrueText(const QString& text)
{
    // Trimmed and upper-cased, so " yes " is true, while "0", "N" and empty text are false.
    const QString upper = text.trimmed().toUpper();
    return upper == QLatin1String("1") || upper == QLatin1String("Y") || upper == QLatin1String("YES")
           || upper == QLatin1String("TRUE");
}

std::uint8_t TKeelsonIni::DeriveLanguageType(const QString& uiCodePage, const QString& systemCodePage)
{
    // A "950" UI gives 2 whatever the system code page. A "936" UI on a "936" system gives 0.
    if (uiCodePage == QLatin1String("950"))
        return 2;
    if (uiCodePage == QLatin1String("936") && systemCodePage == QLatin1String("950"))
        return 4;
    return 0;
}

std::uint8_t TKeelsonIni::DeriveConversionMode(const QString& uiCodePage, const QString& dbCodePage)
{
    // Example: UI "950" with DB "936" gives 2, and "936" with "936" gives 0.
    if (uiCodePage == QLatin1String("950") && dbCodePage == QLatin1String("936"))
        return 2;
    if (uiCodePage == QLatin1String("936") && dbCodePage == QLatin1String("950"))
        return 1;
    return 0;
}

void TKeelsonIni::DeriveCodePageModes()
{
    LanguageType = DeriveLanguageType(UICodePage, SystemCodePage);
    ConversionMode = DeriveConversionMode(UICodePage, DBCodePage);
}

std::optional<kv::IniFile> TKeelsonIni::OpenProfile(const QString& installValueName, const QString& fileName,
                                                    QString& installFolder)
{
    // The defaults are set before the registry is read, so a failed open still leaves UICodePage
    // equal to the system code page, with the modes derived from it.
    SystemCodePage = SystemCodePageText();
    UICodePage = SystemCodePage;
    DeriveCodePageModes();

    // One read of the registry for all its values: a profile is opened often.
    const std::optional<QHash<QString, QString>> keelson = kv::readKeelsonValues();
    if (!keelson) {
        ErrorCode = QStringLiteral("E;000015");
        return std::nullopt;
    }
    // The value name is lower-cased before lookup, so "ClientPath" is read as "clientpath".
    installFolder = keelson->value(installValueName.toLower());
    ProfileType = keelson->value(QStringLiteral("profiletype"));
    // An empty folder returns no profile and sets no error code.
    if (installFolder.isEmpty())
        return std::nullopt;
    installFolder = kv::WindowsPath::withTrailingSeparator(installFolder);
    ProfilePath = installFolder;
    // With per-user profiles the path becomes the install folder, then "Profile\", then the user
    // name and a trailing "\".
    if (kv::usesPerUserProfiles(ProfileType)) {
        ProfileUser = kv::profileUserName();
        ProfilePath = installFolder + QStringLiteral("Profile\\") + ProfileUser + u'\\';
    }
    IniFileName = kv::locateProfileFile(ProfilePath, installFolder, fileName);
    // The profile is decoded with the system code page as a number, such as 936.
    return kv::IniFile(IniFileName, SystemCodePage.toInt());
}

void TKeelsonIni::ReadVersionAndCodePages(const kv::IniFile& profile)
{
    const QString codePageSection = QStringLiteral("CodePage");
    Version = profile.readString(QStringLiteral("ProductVersion"), QStringLiteral("Version"), Version);
    // UICodePage defaults to the system code page and DBCodePage to "936".
    UICodePage = profile.readString(codePageSection, QStringLiteral("UICodePage"), SystemCodePage);
    DBCodePage = profile.readString(codePageSection, QStringLiteral("DBCodePage"), QStringLiteral("936"));
    DeriveCodePageModes();
}
