/*
 * Checks TKeelsonIniS, which reads the server folder from the registry and then KeelsonS.ini in
 * that folder or in a per-user folder, and GetInstallPath, which chooses the install folder. The
 * tests pin each default used when the file is missing and how database and password-control
 * settings map to fields. They also cover the database kind lookup and the two registry failures.
 */
#include "environment/InstallPath.h"
#include "support/ProfileInstallation.h"
#include "environment/TKeelsonIniS.h"

#include <gtest/gtest.h>

namespace {

using kvtest::ProfileInstallation;

TEST(ProfileServer, DefaultsWhenTheFileIsMissing)
{
    ProfileInstallation installation;
    const TKeelsonIniS profile;
    EXPECT_TRUE(profile.Succeeded());
    // ServerPath gains a trailing backslash, and the ini name is joined directly onto it.
    EXPECT_EQ(profile.ServerPath, installation.serverFolder() + "\\");
    EXPECT_EQ(profile.IniFileName, profile.ServerPath + "KeelsonS.ini");
    EXPECT_EQ(profile.UICodePage, "936");
    EXPECT_EQ(profile.DBCodePage, "936");
    EXPECT_EQ(profile.MainUserName, "sa");
    EXPECT_EQ(profile.MainAlias, "Tessel");
    EXPECT_EQ(profile.MainDBType, "MSSQL");
    EXPECT_EQ(profile.MainDBKind, 0);
    EXPECT_EQ(profile.MainDBName, "");
    EXPECT_EQ(profile.SystemControlAddress, "");
    EXPECT_EQ(profile.MainConnectionTimeOut, 300);
    EXPECT_EQ(profile.MainCommandTimeOut, 3000);
    EXPECT_EQ(profile.TempAlias, "TesselTemp");
    EXPECT_EQ(profile.TempDBType, "PARADOX");
    EXPECT_EQ(profile.TempDriverName, "PostgreSQL");
    EXPECT_EQ(profile.TempConnectionTimeOut, 300);
    EXPECT_EQ(profile.TempCommandTimeOut, 3000);
    EXPECT_EQ(profile.DataBaseCodeOrder, "Chinese_Taiwan_Stroke_BIN");
    EXPECT_EQ(profile.EctAlias, "EDIDATA");
    EXPECT_EQ(profile.EctUserName, "sa");
    EXPECT_EQ(profile.PasswordCtrlComputerName, "");
    EXPECT_EQ(profile.PasswordCtrlServerPort, 211);
    EXPECT_EQ(profile.PasswordCtrlClientSocketPort, 1024);
    EXPECT_FALSE(profile.SupportCallBack);
    // The default package folder is S_PKG under the server path, where the client uses C_PKG.
    EXPECT_EQ(profile.WorkDLLPaths, QStringList{profile.ServerPath + "S_PKG\\"});
}

TEST(ProfileServer, ReadsTheDatabaseSettings)
{
    ProfileInstallation installation;
    // MainServerName fills SystemControlAddress, and the value under XXXXXX comes back unchanged
    // as MainPassword. SupportCallBack is read from [DBPasswordCtrl], and the package value loses
    // its leading backslash.
    installation.writeServerFile("KeelsonS.ini",
                                 "[CodePage]\r\nUICodePage=950\r\n"
                                 "[DBE Setting]\r\nMainDBType=oracle\r\nMainDBName=\xD6\xF7\xBF\xE2\r\n"
                                 "MainServerName=db1\r\nOtherSystemControlAddress=db2\r\nXXXXXX=!encoded!\r\n"
                                 "MainCommandTimeOut=60\r\nTempPassword=t\r\nEctPassword=e\r\n"
                                 "[DBPasswordCtrl]\r\nComputerName=pw\r\nServerPort=9\r\nSupportCallBack=TRUE\r\n"
                                 "[WorkDLLPath]\r\nA=\\PKG\r\n");
    const TKeelsonIniS profile;
    EXPECT_EQ(profile.UICodePage, "950");
    // UI 950 over the default DB 936 gives LanguageType 2 and ConversionMode 2, as on the client.
    EXPECT_EQ(profile.LanguageType, 2);
    EXPECT_EQ(profile.ConversionMode, 2);
    // "oracle" in lower case still maps to kind 1.
    EXPECT_EQ(profile.MainDBKind, 1);
    EXPECT_EQ(profile.MainDBName, u"主库"_qs);
    EXPECT_EQ(profile.SystemControlAddress, "db1");
    EXPECT_EQ(profile.OtherSystemControlAddress, "db2");
    EXPECT_EQ(profile.MainPassword, "!encoded!");
    EXPECT_EQ(profile.TempPassword, "t");
    EXPECT_EQ(profile.EctPassword, "e");
    EXPECT_EQ(profile.MainCommandTimeOut, 60);
    EXPECT_EQ(profile.PasswordCtrlComputerName, "pw");
    EXPECT_EQ(profile.PasswordCtrlServerPort, 9);
    EXPECT_TRUE(profile.SupportCallBack);
    EXPECT_EQ(profile.WorkDLLPaths, QStringList{profile.ServerPath + "PKG\\"});
}

TEST(ProfileServer, DatabaseKinds)
{
    // Matching ignores case. Only Oracle and DB2 get kinds of their own, and any other name gives
    // 0.
    EXPECT_EQ(TKeelsonIniS::DatabaseKindOf("ORACLE"), 1);
    EXPECT_EQ(TKeelsonIniS::DatabaseKindOf("Oracle"), 1);
    EXPECT_EQ(TKeelsonIniS::DatabaseKindOf("db2"), 2);
    EXPECT_EQ(TKeelsonIniS::DatabaseKindOf("MSSQL"), 0);
    EXPECT_EQ(TKeelsonIniS::DatabaseKindOf("SQLITE"), 0);
}

TEST(ProfileServer, RegistryFailures)
{
    {
        ProfileInstallation::Layout layout;
        layout.withKey = false;
        ProfileInstallation installation(layout);
        const TKeelsonIniS profile;
        EXPECT_FALSE(profile.Succeeded());
        // A missing key gives "E;000015", while a key without ServerPath fails with an empty
        // ErrorCode.
        EXPECT_EQ(profile.ErrorCode, "E;000015");
    }
    ProfileInstallation::Layout layout;
    layout.withServerPath = false;
    ProfileInstallation installation(layout);
    const TKeelsonIniS profile;
    EXPECT_FALSE(profile.Succeeded());
    EXPECT_EQ(profile.ErrorCode, "");
}

TEST(ProfileServer, PerUserProfileFolder)
{
    ProfileInstallation::Layout layout;
    layout.profileType = "1";
    ProfileInstallation installation(layout);
    // The server side builds the user folder name with kv::profileUserName().
    const QString user = kv::profileUserName();
    installation.writeServerFile("Profile/" + user + "/KeelsonS.ini", "[DBE Setting]\nMainDBName=own\n");
    const TKeelsonIniS profile;
    EXPECT_EQ(profile.ProfileUser, user);
    EXPECT_EQ(profile.IniFileName, profile.ServerPath + "Profile\\" + user + "\\KeelsonS.ini");
    EXPECT_EQ(profile.MainDBName, "own");
}

TEST(ProfileInstallPath, ClientPathThenServerPath)
{
    {
        ProfileInstallation installation;
        // The client folder comes first, then the server folder when the client path is absent,
        // and an empty string without the key. Unlike the profile paths, the result has no
        // trailing separator.
        EXPECT_EQ(GetInstallPath(), installation.clientFolder());
    }
    {
        ProfileInstallation::Layout layout;
        layout.withClientPath = false;
        ProfileInstallation installation(layout);
        EXPECT_EQ(GetInstallPath(), installation.serverFolder());
    }
    ProfileInstallation::Layout layout;
    layout.withKey = false;
    ProfileInstallation installation(layout);
    EXPECT_EQ(GetInstallPath(), "");
}

} // namespace
