// TKeelsonIni: what the client and the server profile readers share: the way
// from the registry key "Software\KVT\Keelson" to the profile file (the
// installation folder, the per-user profile folder and the fall-back to the shared
// file), the code pages with the two modes derived from them, and the fields both
// profiles carry. TKeelsonIniC and TKeelsonIniS add their own sections.
//
// Code-page rules. LanguageType: 2 when UICodePage is "950"; 4 when UICodePage is
// "936" on a "950" system; 0 otherwise. ConversionMode: 2 when a "950" UI shows a
// "936" database (simplified data shown in traditional script), 1 when a "936" UI
// shows a "950" database, 0 otherwise. The system code page reads as "936", "950"
// or "437" for anything else.
//
// Profiles are read in UTF-8 or in the system's legacy code page (GBK, or Big5 on a
// code page 950 system); see kv::IniFile. Paths are in the system's notation.
#pragma once

#include "platform/system/IniFile.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class TKeelsonIni {
public:
    // True when the profile was read (and, for the client, names a server).
    bool Succeeded() const { return succeeded_; }

    QString ErrorCode;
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
    QString Version;
    QStringList WorkDLLPaths;

    static QString SystemCodePageText();                   // "936", "950" or "437"
    static bool IsTrueText(const QString& text);           // "1", "Y", "YES", "TRUE" in any case
    static std::uint8_t DeriveLanguageType(const QString& uiCodePage, const QString& systemCodePage);
    static std::uint8_t DeriveConversionMode(const QString& uiCodePage, const QString& dbCodePage);

protected:
    TKeelsonIni() = default;
    ~TKeelsonIni() = default;

    // Sets the code-page defaults, then finds the installation folder named by the
    // registry value and the profile file in it. Sets ErrorCode "E;000015" when the
    // registry key is missing; no profile (and no error code) when the value is empty.
    // installFolder receives the folder with a trailing "\".
    std::optional<kv::IniFile> OpenProfile(const QString& installValueName, const QString& fileName,
                                           QString& installFolder);
    // Reads [ProductVersion] "Version" and [CodePage], then derives the two modes.
    void ReadVersionAndCodePages(const kv::IniFile& profile);

    bool succeeded_ = false;

private:
    void DeriveCodePageModes();
};
