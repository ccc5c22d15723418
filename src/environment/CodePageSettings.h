// CodePageSettings: the code pages of an installation and the two conversion
// modes derived from them, as the code converter and the language controller
// use them.
//
// UI mode (the profile's LanguageType): 2 when the UI code page is "950"; 4 when
// the UI code page is "936" on a "950" system; 0 otherwise. Database mode
// (ConversionMode): 2 when the UI shows "950" over a "936" database, 1 when the UI
// shows "936" over a "950" database, 0 otherwise. Code pages other than "936" and
// "950" read as "437". fromProfile reads the client profile (TKeelsonIniC) or the
// server profile (TKeelsonIniS); a missing installation reads as the profile's
// defaults, and a profile that cannot be decoded raises kv::EncodingError.
#pragma once

#include "environment/TDesignType.h"

#include <QString>

namespace kv {

struct CodePageSettings {
    QString installPath;        // folder of the installation, POSIX, ending in "/"; empty when unknown
    QString systemCodePage = QStringLiteral("936");
    QString uiCodePage = QStringLiteral("936");
    QString dbCodePage = QStringLiteral("936");

    int languageType() const;   // UI mode
    int conversionMode() const; // database mode

    static CodePageSettings fromCodePages(const QString& system, const QString& ui, const QString& db);
    static CodePageSettings fromProfile(TDesignType kind);
};

} // namespace kv
