/*
 * Checks what TKeelsonIniC reads during construction: the client folder from the registry, then
 * the shared or per-user KeelsonC.ini under it. Tables cover the server list, the code pages with
 * the language type and conversion mode derived from them, and the package folders. Separate tests
 * cover registry failures, defaults for a missing file, the daemon settings, truth texts,
 * legacy-encoded files and where the profile file is found. Results are read from public fields
 * after construction, and ErrorCode with Succeeded() reports failure.
 */
#include "support/ProfileInstallation.h"
#include "environment/TKeelsonIniC.h"

#include "platform/system/EncodingError.h"
#include "platform/system/SystemInfo.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

namespace {

using kvtest::ProfileInstallation;

// Row 0 addresses, row 1 ports, read back as text for easy comparison.
QStringList serverEntries(const kv::Variant& servers)
{
    // An empty variant has no bounds to walk, so it maps to an empty list.
    QStringList entries;
    if (servers.isEmpty())
        return entries;
    // Dimension 2 indexes the servers, and highBound is inclusive.
    for (int column = servers.lowBound(2); column <= servers.highBound(2); ++column)
        entries.append(servers.at(0, column).toString() + u':' + servers.at(1, column).toString());
    return entries;
}

struct ServerCase {
    const char* name;
    QByteArray section;     // body of [Server Information]; null for no section
    QStringList expectedServers;
    QString expectedError;
};

class ProfileClientServers : public ::testing::TestWithParam<ServerCase> {};

TEST_P(ProfileClientServers, ReadsTheServerList)
{
    const ServerCase& row = GetParam();
    ProfileInstallation installation;
    // A null section writes no file at all. An empty QByteArray would instead write a file holding
    // only the section header.
    if (!row.section.isNull())
        installation.writeClientFile("KeelsonC.ini", "[Server Information]\r\n" + row.section);
    const TKeelsonIniC profile;
    // In these rows Succeeded() is true exactly when ErrorCode is empty.
    EXPECT_EQ(profile.ErrorCode, row.expectedError);
    EXPECT_EQ(profile.Succeeded(), row.expectedError.isEmpty());
    EXPECT_EQ(serverEntries(profile.Servers), row.expectedServers);
    // Dimension 1 holds the address and port rows, so it must run from 0 to 1.
    if (!row.expectedServers.isEmpty()) {
        EXPECT_EQ(profile.Servers.lowBound(1), 0);
        EXPECT_EQ(profile.Servers.highBound(1), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileClientServers,
    ::testing::Values(
        ServerCase{"NoProfileFile", QByteArray(), {"127.0.0.1:211"}, {}},
        ServerCase{"OneServer", "ComputerName=10.0.0.5\r\nServerPort=212\r\n", {"10.0.0.5:212"}, {}},
        ServerCase{"TwoServersTrailingSemicolon", "ComputerName=10.0.0.5;10.0.0.6;\r\nServerPort=8211\r\n",
                   {"10.0.0.5:8211", "10.0.0.6:8211"}, {}},
        ServerCase{"SpacesAroundAddresses", "ComputerName= host-a ; host-b \r\n", {"host-a:211", "host-b:211"}, {}},
        ServerCase{"BlankEntryInTheMiddle", "ComputerName=a;;b\r\n", {"a:211", "b:211"}, {}},
        ServerCase{"BadPortReadsDefault", "ComputerName=a\r\nServerPort=x\r\n", {"a:211"}, {}},
        ServerCase{"EmptyName", "ComputerName=\r\n", {}, "E;000016"},
        ServerCase{"OnlySemicolon", "ComputerName= ; \r\n", {}, "E;000016"},
        ServerCase{"OnlySemicolons", "ComputerName=;;\r\n", {}, "E;000016"}),
    kvtest::RowName());

struct CodePageCase {
    const char* name;
    int systemCodePage;
    QByteArray codePageSection;     // null for no [CodePage] section
    const char* expectedSystem;
    const char* expectedUi;
    const char* expectedDb;
    int expectedLanguageType;
    int expectedConversionMode;
};

class ProfileClientCodePages : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(ProfileClientCodePages, DerivesLanguageTypeAndConversionMode)
{
    const CodePageCase& row = GetParam();
    ProfileInstallation::Layout layout;
    layout.systemCodePage = row.systemCodePage;
    ProfileInstallation installation(layout);
    // "[Other]" gives an existing file without a [CodePage] section, so all values come from the
    // system code page.
    installation.writeClientFile("KeelsonC.ini", row.codePageSection.isNull() ? QByteArray("[Other]\n")
                                                                                : "[CodePage]\n" + row.codePageSection);
    const TKeelsonIniC profile;
    EXPECT_EQ(profile.SystemCodePage, row.expectedSystem);
    EXPECT_EQ(profile.UICodePage, row.expectedUi);
    EXPECT_EQ(profile.DBCodePage, row.expectedDb);
    EXPECT_EQ(profile.LanguageType, row.expectedLanguageType);
    EXPECT_EQ(profile.ConversionMode, row.expectedConversionMode);
}

// Without a section the code pages follow the system, except that 1252 reports 437 for system and
// UI. LanguageType is 2 whenever the UI code page is 950, 4 for UI 936 on a 950 system, and 0
// otherwise. ConversionMode is 2 for UI 950 over DB 936, 1 for UI 936 over DB 950, and 0 when both
// match or the UI is 437.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileClientCodePages,
    ::testing::Values(
        CodePageCase{"System1252NoSection", 1252, QByteArray(), "437", "437", "936", 0, 0},
        CodePageCase{"System936NoSection", 936, QByteArray(), "936", "936", "936", 0, 0},
        CodePageCase{"System950NoSection", 950, QByteArray(), "950", "950", "936", 2, 2},
        CodePageCase{"TraditionalOverSimplified", 936, "UICodePage=950\nDBCodePage=936\n", "936", "950", "936", 2, 2},
        CodePageCase{"SimplifiedOverTraditional", 936, "UICodePage=936\nDBCodePage=950\n", "936", "936", "950", 0, 1},
        CodePageCase{"SimplifiedUiOnTraditionalSystem", 950, "UICodePage=936\n", "950", "936", "936", 4, 0},
        CodePageCase{"TraditionalEverywhere", 950, "UICodePage=950\nDBCodePage=950\n", "950", "950", "950", 2, 0},
        CodePageCase{"EnglishUi", 936, "UICodePage=437\nDBCodePage=950\n", "936", "437", "950", 0, 0}),
    kvtest::RowName());

struct PackageCase {
    const char* name;
    QByteArray section;     // body of [WorkDLLPath]; null for no section
    QStringList expectedRelativeToClient;   // "<client>" stands for ClientPath
};

class ProfileClientPackages : public ::testing::TestWithParam<PackageCase> {};

TEST_P(ProfileClientPackages, MakesPackageFoldersAbsolute)
{
    const PackageCase& row = GetParam();
    ProfileInstallation installation;
    // Every file in this table names a server, so only the [WorkDLLPath] section differs between
    // rows.
    QByteArray text = "[Server Information]\nComputerName=a\n";
    if (!row.section.isNull())
        text += "[WorkDLLPath]\n" + row.section;
    installation.writeClientFile("KeelsonC.ini", text);
    const TKeelsonIniC profile;
    QStringList expected = row.expectedRelativeToClient;
    // The placeholder is replaced with the ClientPath actually read, which already ends in a
    // backslash.
    expected.replaceInStrings("<client>", profile.ClientPath);
    EXPECT_EQ(profile.WorkDLLPaths, expected);
}

// A missing or empty section gives C_PKG under the client path. A relative value is joined to the
// client path with any leading backslash removed, while drive, share and POSIX-rooted values are
// kept. Every entry ends in exactly one backslash. Entries keep file order, not key order, and
// only the first '=' separates key from value.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileClientPackages,
    ::testing::Values(
        PackageCase{"NoSection", QByteArray(), {"<client>C_PKG\\"}},
        PackageCase{"EmptySection", "", {"<client>C_PKG\\"}},
        PackageCase{"Relative", "P1=PKG1\n", {"<client>PKG1\\"}},
        PackageCase{"LeadingBackslash", "P1=\\PKG1\\\n", {"<client>PKG1\\"}},
        PackageCase{"Drive", "P1=D:\\Share\\PKG\n", {"D:\\Share\\PKG\\"}},
        PackageCase{"Share", "P1=\\\\srv\\pkg\\\n", {"\\\\srv\\pkg\\"}},
        PackageCase{"PosixRoot", "P1=/opt/kvt/pkg\n", {"/opt/kvt/pkg\\"}},
        PackageCase{"SeveralInOrder", "Z=b\nA=a\n", {"<client>b\\", "<client>a\\"}},
        PackageCase{"ValueWithEquals", "P1=a=b\n", {"<client>a=b\\"}}),
    kvtest::RowName());

// Without the key the profile fails with "E;000015" and an empty ClientPath. The code-page fields
// are still derived from the system code page, so 950 gives UI 950 and LanguageType 2.
TEST(ProfileClient, MissingRegistryKeyReportsE000015)
{
    ProfileInstallation::Layout layout;
    layout.withKey = false;
    layout.systemCodePage = 950;
    ProfileInstallation installation(layout);
    const TKeelsonIniC profile;
    EXPECT_FALSE(profile.Succeeded());
    EXPECT_EQ(profile.ErrorCode, "E;000015");
    EXPECT_EQ(profile.ClientPath, "");
    EXPECT_EQ(profile.UICodePage, "950");
    EXPECT_EQ(profile.LanguageType, 2);
    EXPECT_TRUE(profile.Servers.isEmpty());
}

TEST(ProfileClient, MissingRegistryFileReportsE000015)
{
    ProfileInstallation installation;
    // Pointing the registry variable at a file that does not exist fails in the same way as a
    // missing key.
    kvtest::ScopedEnvironmentVariable registry("KVT_REGISTRY", installation.folder.filePath("none.ini").toUtf8());
    EXPECT_EQ(TKeelsonIniC().ErrorCode, "E;000015");
}

// The key exists but has no ClientPath. The read fails with an empty ErrorCode and produces no
// server or package list.
TEST(ProfileClient, EmptyClientPathFailsWithoutErrorCode)
{
    ProfileInstallation::Layout layout;
    layout.withClientPath = false;
    ProfileInstallation installation(layout);
    const TKeelsonIniC profile;
    EXPECT_FALSE(profile.Succeeded());
    EXPECT_EQ(profile.ErrorCode, "");
    EXPECT_TRUE(profile.Servers.isEmpty());
    EXPECT_TRUE(profile.WorkDLLPaths.isEmpty());
}

// One file covering every section checks that each key lands in its field, including "yes" for
// SupportCallBack.
TEST(ProfileClient, ReadsEveryKeyOfASharedProfile)
{
    ProfileInstallation installation;
    installation.writeClientFile("KeelsonC.ini",
                                 "[Client Components]\r\nLangType=CHT\r\n"
                                 "[ProductVersion]\r\nVersion=7.0.1\r\n"
                                 "[UserDefine]\r\nCreateGifBeforeSendEF=N\r\n"
                                 "[Server Information]\r\nSupportCallBack=yes\r\nComputerName=srv\r\n"
                                 "[TaskMessageCenter Setting]\r\nAutoCheckNewMsg=0\r\nCheckInterval=5\r\n"
                                 "PopupMsg=0\r\nLoginCheck=1\r\n");
    const TKeelsonIniC profile;
    EXPECT_TRUE(profile.Succeeded());
    // ClientPath gains a trailing backslash. With ProfileType "0" the profile folder is the client
    // folder itself and the user is "Default".
    EXPECT_EQ(profile.ClientPath, installation.clientFolder() + "\\");
    EXPECT_EQ(profile.ProfileType, "0");
    EXPECT_EQ(profile.ProfileUser, "Default");
    EXPECT_EQ(profile.ProfilePath, profile.ClientPath);
    EXPECT_EQ(profile.IniFileName, profile.ClientPath + "KeelsonC.ini");
    EXPECT_EQ(profile.LangType, "CHT");
    EXPECT_EQ(profile.Version, "7.0.1");
    EXPECT_EQ(profile.CreateGifBeforeSendEF, "N");
    EXPECT_TRUE(profile.SupportCallBack);
    EXPECT_EQ(profile.AutoCheckNewMsg, "0");
    EXPECT_EQ(profile.CheckInterval, "5");
    EXPECT_EQ(profile.PopupMsg, "0");
    EXPECT_EQ(profile.LoginCheck, "1");
}

// When KeelsonC.ini is absent, reading still succeeds and each field takes a fixed default.
TEST(ProfileClient, DefaultsWhenTheFileIsMissing)
{
    ProfileInstallation installation;
    const TKeelsonIniC profile;
    EXPECT_TRUE(profile.Succeeded());
    EXPECT_EQ(profile.LangType, "ENG");
    EXPECT_EQ(profile.Version, "");
    EXPECT_EQ(profile.CreateGifBeforeSendEF, "Y");
    EXPECT_FALSE(profile.SupportCallBack);
    EXPECT_EQ(profile.AutoCheckNewMsg, "1");
    EXPECT_EQ(profile.CheckInterval, "1");
    EXPECT_EQ(profile.PopupMsg, "1");
    EXPECT_EQ(profile.LoginCheck, "0");
}

struct DaemonGuardCase {
    const char* name;
    QByteArray section;     // body of [Daemon]; null for no section
    QString token;
    bool tls;
    QString caFile;         // "<client>" stands for the client folder
};

// A relative CAFile is resolved against the client folder with its backslashes turned into
// slashes, and an absolute one is kept. The token is trimmed. UseTLS is true for "yes" and "1" and
// false for "N".
TEST(ProfileClient, ReadsTheDaemonGuardsOfSectionDaemon)
{
    const DaemonGuardCase rows[] = {
        {"NoSection", QByteArray(), "", false, ""},
        {"TokenTrimmed", "ClientToken= s3cret \n", "s3cret", false, ""},
        {"TlsWithRelativeFile", "UseTLS=yes\nCAFile=certs\\ca.pem\n", "", true, "<client>/certs/ca.pem"},
        {"AbsoluteFileKept", "UseTLS=1\nCAFile=/etc/kvt/ca.pem\n", "", true, "/etc/kvt/ca.pem"},
        {"TlsOff", "UseTLS=N\nClientToken=t\n", "t", false, ""},
    };
    for (const DaemonGuardCase& row : rows) {
        // These rows run in a loop rather than a parameterized suite, so SCOPED_TRACE tags each
        // failure with the row name.
        SCOPED_TRACE(row.name);
        ProfileInstallation installation;
        QByteArray text = "[Server Information]\nComputerName=a\n";
        if (!row.section.isNull())
            text += "[Daemon]\n" + row.section;
        installation.writeClientFile("KeelsonC.ini", text);
        const TKeelsonIniC profile;
        EXPECT_EQ(profile.ClientToken, row.token);
        EXPECT_EQ(profile.UseTLS, row.tls);
        EXPECT_EQ(profile.CAFile, QString(row.caFile).replace("<client>", installation.clientFolder()));
    }
}

TEST(ProfileClient, SupportCallBackTexts)
{
    const std::pair<const char*, bool> rows[] = {{"1", true},  {"Y", true},   {"yes", true}, {"True", true},
                                                 {"0", false}, {"no", false}, {"", false},   {"2", false}};
    // Texts outside the accepted set, including the empty text and numbers other than 1, count as
    // false.
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(TKeelsonIniC::IsTrueText(text), expected) << text;
}

// A file that is not UTF-8 is decoded with the layout's system code page: the default layout in
// the first block and 950 in the second.
TEST(ProfileClient, ReadsLegacyEncodedProfilesByTheSystemCodePage)
{
    {
        ProfileInstallation installation;
        installation.writeClientFile("KeelsonC.ini", "[ProductVersion]\r\nVersion=\xB7\xFE\xCE\xF1\xC6\xF7\r\n");
        EXPECT_EQ(TKeelsonIniC().Version, u"服务器"_qs);
    }
    ProfileInstallation::Layout traditional;
    traditional.systemCodePage = 950;
    ProfileInstallation installation(traditional);
    installation.writeClientFile("KeelsonC.ini", "[ProductVersion]\r\nVersion=\xB3\x5C\xA5\x5C\xBB\x5C\r\n");
    EXPECT_EQ(TKeelsonIniC().Version, u"許功蓋"_qs);
}

TEST(ProfileClient, UndecodableProfileIsReportedNotHalfRead)
{
    ProfileInstallation installation;
    const QString path = installation.writeClientFile("KeelsonC.ini", "[ProductVersion]\nVersion=\x81\x20\n");
    // The constructor throws rather than leaving fields partly filled.
    try {
        TKeelsonIniC profile;
        FAIL() << "reading should have failed";
    } catch (const kv::EncodingError& error) {
        // Byte 25 is the zero-based offset of the bad byte: "[ProductVersion]" is 16 bytes, the
        // newline 1 byte and "Version=" 8 bytes.
        EXPECT_EQ(error.message(), path + ": Cannot decode GBK text: invalid byte sequence at byte 25");
    }
}

struct LocationCase {
    const char* name;
    QByteArray profileType;
    bool userFileExists;
    bool perUser;
};

class ProfileClientLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(ProfileClientLocation, FindsTheProfileFile)
{
    const LocationCase& row = GetParam();
    ProfileInstallation::Layout layout;
    layout.profileType = row.profileType;
    ProfileInstallation installation(layout);
    // The per-user folder uses the login name cut to 32 characters.
    const QString user = kv::SystemInfo::userName().left(32);
    installation.writeClientFile("KeelsonC.ini", "[Client Components]\nLangType=SHARED\n");
    if (row.userFileExists)
        installation.writeClientFile("Profile/" + user + "/KeelsonC.ini", "[Client Components]\nLangType=OWN\n");
    const TKeelsonIniC profile;
    const QString client = installation.clientFolder() + "\\";
    const QString userFolder = client + "Profile\\" + user + "\\";
    EXPECT_EQ(profile.ProfileType, row.profileType);
    EXPECT_EQ(profile.ProfileUser, row.perUser ? user : "Default");
    EXPECT_EQ(profile.ProfilePath, row.perUser ? userFolder : client);
    // The user's own file is read only when the profile is per-user and that file exists;
    // otherwise the shared file is read. ProfilePath still points at the user folder whenever the
    // profile is per-user.
    const bool readsOwn = row.perUser && row.userFileExists;
    EXPECT_EQ(profile.IniFileName, (readsOwn ? userFolder : client) + "KeelsonC.ini");
    EXPECT_EQ(profile.LangType, readsOwn ? "OWN" : "SHARED");
}

// A ProfileType of "0" or empty means shared, even when a user file exists.
INSTANTIATE_TEST_SUITE_P(Table, ProfileClientLocation,
                         ::testing::Values(LocationCase{"SharedZero", "0", true, false},
                                           LocationCase{"SharedEmpty", "", true, false},
                                           LocationCase{"PerUserWithOwnFile", "1", true, true},
                                           LocationCase{"PerUserFallsBackToShared", "1", false, true}),
                         kvtest::RowName());

} // namespace
