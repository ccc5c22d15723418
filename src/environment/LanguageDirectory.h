// LanguageDirectory: where the language files of an installation are.
//
// The folder is <installation>/MultiLanguage/<language>/, the language named by
// the profile's UI code page ("936" CHS, "950" CHT, "437" ENG); the installation
// is the client's or the server's as the kind says. A language file is the
// folder plus the package (class) name plus ".Lng". Everything is empty when the
// installation, the language or the folder is missing, so nothing is ever looked
// up relative to the working folder.
#pragma once

#include "environment/TDesignType.h"

#include <QString>

namespace kv {

class LanguageDirectory {
public:
    // "CHS", "CHT", "ENG", or empty for a code page without a language.
    static QString languageForCodePage(const QString& codePage);
    // The folder, ending in "/", or empty.
    static QString forKind(TDesignType kind);
    static QString fileOf(TDesignType kind, const QString& packageName);
};

} // namespace kv
