#include "environment/TKeelsonIniC.h"

#include "environment/InstallPath.h"
#include "platform/system/IniFile.h"
#include "platform/system/SystemInfo.h"
#include "platform/system/WindowsPath.h"

namespace {

const QString ProfileFileName = QStringLiteral("KeelsonC.ini");
const QString DefaultPackageFolder = QStringLiteral("C_PKG\\");
constexpr int DefaultServerPort = 211;

} // namespace

TKeelsonIniC::TKeelsonIniC()
{
    succeeded_ = ReadProfile();
}

QString TKeelsonIniC::SystemCodePageText()
{
    const int codePage = kv::SystemInfo::systemCodePage();
    return codePage == 936 || codePage == 950 ? QString::number(codePage) : QStringLiteral("437");
}

bool TKeelsonIniC::IsTrueText(const QString& text)
{
    const QString upper = text.trimmed().toUpper();
    return upper == QLatin1String("1") || upper == QLatin1String("Y") || upper == QLatin1String("YES")
           || upper == QLatin1String("TRUE");
}

std::uint8_t TKeelsonIniC::DeriveLanguageType(const QString& uiCodePage, const QString& systemCodePage)
{
    if (uiCodePage == QLatin1String("950"))
        return 2;
    if (uiCodePage == QLatin1String("936") && systemCodePage == QLatin1String("950"))
        return 4;
    return 0;
}

std::uint8_t TKeelsonIniC::DeriveConversionMode(const QString& uiCodePage, const QString& dbCodePage)
{
    // 2: data in simplified script shown in traditional script; 1: the other way round.
    if (uiCodePage == QLatin1String("950") && dbCodePage == QLatin1String("936"))
        return 2;
    if (uiCodePage == QLatin1String("936") && dbCodePage == QLatin1String("950"))
        return 1;
    return 0;
}

void TKeelsonIniC::DeriveCodePageModes()
{
    LanguageType = DeriveLanguageType(UICodePage, SystemCodePage);
    ConversionMode = DeriveConversionMode(UICodePage, DBCodePage);
}

bool TKeelsonIniC::ReadProfile()
{
    SystemCodePage = SystemCodePageText();
    UICodePage = SystemCodePage;
    DeriveCodePageModes();

    if (!kv::keelsonRegistryKeyExists()) {
        ErrorCode = QStringLiteral("E;000015");
        return false;
    }
    ClientPath = kv::readKeelsonValue(QStringLiteral("ClientPath"));
    ProfileType = kv::readKeelsonValue(QStringLiteral("ProfileType"));
    if (ClientPath.isEmpty())
        return false;
    ClientPath = kv::WindowsPath::withTrailingSeparator(ClientPath);
    ProfilePath = ClientPath;
    if (kv::usesPerUserProfiles(ProfileType)) {
        ProfileUser = kv::profileUserName();
        ProfilePath = ClientPath + QStringLiteral("Profile\\") + ProfileUser + u'\\';
    }
    IniFileName = kv::locateProfileFile(ProfilePath, ClientPath, ProfileFileName);

    const kv::IniFile profile(IniFileName, SystemCodePage.toInt());
    LangType = profile.readString(QStringLiteral("Client Components"), QStringLiteral("LangType"), LangType);
    Version = profile.readString(QStringLiteral("ProductVersion"), QStringLiteral("Version"));
    CreateGifBeforeSendEF = profile.readString(QStringLiteral("UserDefine"), QStringLiteral("CreateGifBeforeSendEF"),
                                               CreateGifBeforeSendEF);
    UICodePage = profile.readString(QStringLiteral("CodePage"), QStringLiteral("UICodePage"), SystemCodePage);
    DBCodePage = profile.readString(QStringLiteral("CodePage"), QStringLiteral("DBCodePage"), QStringLiteral("936"));
    const QString serverSection = QStringLiteral("Server Information");
    SupportCallBack = IsTrueText(profile.readString(serverSection, QStringLiteral("SupportCallBack"), QStringLiteral("0")));
    const QString computerNames = profile.readString(serverSection, QStringLiteral("ComputerName"),
                                                     QStringLiteral("127.0.0.1"));
    const int port = profile.readInteger(serverSection, QStringLiteral("ServerPort"), DefaultServerPort);
    const QString messageCentre = QStringLiteral("TaskMessageCenter Setting");
    AutoCheckNewMsg = profile.readString(messageCentre, QStringLiteral("AutoCheckNewMsg"), AutoCheckNewMsg);
    CheckInterval = profile.readString(messageCentre, QStringLiteral("CheckInterval"), CheckInterval);
    PopupMsg = profile.readString(messageCentre, QStringLiteral("PopupMsg"), PopupMsg);
    LoginCheck = profile.readString(messageCentre, QStringLiteral("LoginCheck"), LoginCheck);
    DeriveCodePageModes();

    if (!ReadServers(computerNames, port)) {
        ErrorCode = QStringLiteral("E;000016");
        return false;
    }
    WorkDLLPaths = kv::readPackageFolders(profile, ClientPath, DefaultPackageFolder);
    return true;
}

bool TKeelsonIniC::ReadServers(const QString& computerNames, int port)
{
    QString names = computerNames.trimmed();
    if (names.endsWith(u';'))
        names.chop(1);
    // Blank entries ("a;;b", "a; ") name no server; keeping them would send the
    // connection to an empty address.
    QStringList addresses;
    for (const QString& address : names.split(u';'))
        if (!address.trimmed().isEmpty())
            addresses.append(address.trimmed());
    if (addresses.isEmpty())
        return false;
    Servers = kv::Variant::createArray2D(0, 1, 0, int(addresses.size()) - 1);
    for (int index = 0; index < addresses.size(); ++index) {
        Servers.at(0, index) = addresses.at(index);
        Servers.at(1, index) = port;
    }
    return true;
}
