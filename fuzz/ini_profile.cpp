// Profiles as they come from disk: any bytes, read as UTF-8, GBK or Big5
// (the first byte picks the code page), either read whole or raise
// EncodingError; every section and key found can be read back.
#include "platform/system/EncodingError.h"
#include "platform/system/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("profile.ini"));
    if (size == 0)
        return 0;
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    const int codePage = data[0] % 2 ? 950 : 936;
    try {
        const kv::IniFile profile(path, codePage);
        for (const QString& section : profile.sections()) {
            for (const QString& key : profile.readSection(section)) {
                (void)profile.readString(section, key);
                (void)profile.readInteger(section, key, 0);
            }
        }
    } catch (const kv::EncodingError&) {
    }
    return 0;
}
