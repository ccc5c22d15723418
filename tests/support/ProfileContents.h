// Two large, different contents of one profile, for the tests that break a save
// half-way (a full disk, a killed process) and then check that the file on disk
// is one of the two whole contents and never a mixture. Version 0 and 1 differ in
// every value, so any torn file shows.
#pragma once

#include "platform/system/IniFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace kvtest {

inline constexpr int ProfileSections = 10;
inline constexpr int ProfileKeysPerSection = 200;

inline void fillProfile(kv::IniFile& profile, int version)
{
    for (int section = 0; section < ProfileSections; ++section) {
        const QString name = QStringLiteral("Section%1").arg(section);
        for (int key = 0; key < ProfileKeysPerSection; ++key)
            profile.writeString(name, QStringLiteral("Key%1").arg(key),
                                QStringLiteral("版本%1-%2-%3").arg(version).arg(section).arg(key));
    }
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace kvtest
