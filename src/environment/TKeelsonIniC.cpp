/*
 * Reads the client profile. The constructor copies a profile already kept by an active
 * ProfileReadScope, or reads one and hands the result to keep. ReadProfile opens KeelsonC.ini
 * through OpenProfile and reads the code pages, language, message-centre and daemon settings. It
 * then builds the server table. A profile naming no server sets "E;000016" and returns before the
 * package folders are read.
 */
#include "environment/TKeelsonIniC.h"

#include "environment/InstallPath.h"
#include "environment/ProfileReadScope.h"
#include "platform/system/WindowsPath.h"

namespace {

const QString DefaultPackageFolder = QStringLiteral("C_PKG\\");
constexpr int DefaultServerPort = 211;

} // namespace

TKeelsonIniC::TKeelsonIniC()
{
    // The copy includes succeeded_ and ErrorCode, so a later reader in the same scope reports the
    // same outcome without reading again.
    if (const TKeelsonIniC* kept = kv::ProfileReadScope::keptClientProfile()) {
        *this = *kept;
        return;
    }
    succeeded_ = ReadProfile();
    // The result goes to keep whether or not the read succeeded.
    kv::ProfileReadScope::keep(*this);
}

bool TKeelsonIniC::ReadProfile()
{
    const std::optional<kv::IniFile> profile =
        OpenProfile(QStringLiteral("ClientPath"), QStringLiteral("KeelsonC.ini"), ClientPath);
    if (!profile)
        return false;
    ReadVersionAndCodePages(*profile);
    // Each read defaults to the field's current value, so a missing key keeps the member
    // initializer.
    const auto read = [&profile](const char* section, const char* key, const QString& defaultValue) {
        return profile->readString(QLatin1String(section), QLatin1String(key), defaultValue);
    };
    LangType = read("Client Components", "LangType", LangType);
    CreateGifBeforeSendEF = read("UserDefine", "CreateGifBeforeSendEF", CreateGifBeforeSendEF);
    SupportCallBack = IsTrueText(read("Server Information", "SupportCallBack", QStringLiteral("0")));
    const QString computerNames = read("Server Information", "ComputerName", QStringLiteral("127.0.0.1"));
    const int port = profile->readInteger(QStringLiteral("Server Information"), QStringLiteral("ServerPort"),
                                          DefaultServerPort);
    AutoCheckNewMsg = read("TaskMessageCenter Setting", "AutoCheckNewMsg", AutoCheckNewMsg);
    CheckInterval = read("TaskMessageCenter Setting", "CheckInterval", CheckInterval);
    PopupMsg = read("TaskMessageCenter Setting", "PopupMsg", PopupMsg);
    LoginCheck = read("TaskMessageCenter Setting", "LoginCheck", LoginCheck);
    // The daemon settings are read before the server check, so they are filled even when
    // ReadServers fails.
    ReadDaemonGuards(*profile);

    if (!ReadServers(computerNames, port)) {
        ErrorCode = QStringLiteral("E;000016");
        return false;
    }
    WorkDLLPaths = kv::readPackageFolders(*profile, ClientPath, DefaultPackageFolder);
    return true;
}

bool TKeelsonIniC::ReadServers(const QString& computerNames, int port)
{
    QString names = computerNames.trimmed();
    // Only one trailing ";" is dropped. Any blank entries left are filtered below.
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
    // Row bounds run 0..1 and column bounds 0..N-1. Example: "a; ;b;" with port 211 gives
    // Servers(0,0)="a", (1,0)=211, (0,1)="b" and (1,1)=211.
    Servers = kv::Variant::createArray2D(0, 1, 0, int(addresses.size()) - 1);
    for (int index = 0; index < addresses.size(); ++index) {
        Servers.at(0, index) = addresses.at(index);
        Servers.at(1, index) = port;
    }
    return true;
}

void TKeelsonIniC::ReadDaemonGuards(const kv::IniFile& profile)
{
    const QString section = QStringLiteral("Daemon");
    // An absent ClientToken reads as empty text.
    ClientToken = profile.readString(section, QStringLiteral("ClientToken")).trimmed();
    UseTLS = IsTrueText(profile.readString(section, QStringLiteral("UseTLS"), QStringLiteral("0")));
    const QString caFile = profile.readString(section, QStringLiteral("CAFile")).trimmed();
    if (caFile.isEmpty())
        return;
    // A relative CAFile is joined to ClientPath, which already ends in "\", and the result is
    // converted to POSIX notation.
    CAFile = kv::WindowsPath::toPosix(kv::WindowsPath::isAbsolute(caFile) ? caFile : ClientPath + caFile);
}
