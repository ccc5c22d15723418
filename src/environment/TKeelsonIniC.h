// TKeelsonIniC: the client profile. Finds the client installation through the
// registry key "Software\KVT\Keelson" and reads the client profile file
// "KeelsonC.ini" there (or in the user's own profile folder when per-user profiles
// are on): server addresses and port, code pages, language, package folders and
// the message-centre settings.
//
// A plain object that reads everything in its constructor; the caller inspects
// ErrorCode and the fields and frees it. Nothing is cached between uses and nothing
// is written back. Missing files and keys read as defaults; the only reported
// failures are ErrorCode "E;000015" (no registry key) and "E;000016" (the profile
// names no server). A profile that is neither UTF-8 nor GBK (Big5 on a code page
// 950 system) raises kv::EncodingError rather than being half read.
//
// Paths are in the system's notation and end in "\"; map them through
// kv::WindowsPath before opening files.
#pragma once

#include "platform/automation/Variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class TKeelsonIniC {
public:
    TKeelsonIniC();

    // True when the profile was read and names a server.
    bool Succeeded() const { return succeeded_; }

    QString ErrorCode;
    QString ClientPath;
    QString ProfileType = QStringLiteral("0");
    QString ProfileUser = QStringLiteral("Default");
    QString ProfilePath;
    QString IniFileName;
    QString UICodePage = QStringLiteral("936");
    QString DBCodePage = QStringLiteral("936");
    QString SystemCodePage;
    std::uint8_t LanguageType = 0;
    std::uint8_t ConversionMode = 0;
    bool SupportCallBack = false;
    // 2 x N: row 0 the server addresses, row 1 their port; Empty until a server is read.
    kv::Variant Servers;
    QString LangType = QStringLiteral("ENG");
    QString Version;
    QString CreateGifBeforeSendEF = QStringLiteral("Y");
    QStringList WorkDLLPaths;
    QString AutoCheckNewMsg = QStringLiteral("1");
    QString CheckInterval = QStringLiteral("1");
    QString PopupMsg = QStringLiteral("1");
    QString LoginCheck = QStringLiteral("0");

    // Shared with the server profile.
    static QString SystemCodePageText();                   // "936", "950" or "437"
    static bool IsTrueText(const QString& text);           // "1", "Y", "YES", "TRUE" in any case
    static std::uint8_t DeriveLanguageType(const QString& uiCodePage, const QString& systemCodePage);
    static std::uint8_t DeriveConversionMode(const QString& uiCodePage, const QString& dbCodePage);

private:
    bool ReadProfile();
    void DeriveCodePageModes();
    bool ReadServers(const QString& computerNames, int port);

    bool succeeded_ = false;
};
