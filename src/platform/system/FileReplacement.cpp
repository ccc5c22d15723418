/*
 * Moves a finished file onto its target path. moveInto tries a plain rename first. Only when that
 * rename fails because source and target are on different file systems does it fall back to
 * copyBeside. copyBeside copies the source into a temporary file in the target's folder, renames
 * that copy over the target, and only then removes the source. Every failure is reported through
 * fail, which fills the optional error text and returns false.
 */
#include "platform/system/FileReplacement.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace kv {

namespace {

std::filesystem::path pathOf(const QString& fileName)
{
    return std::filesystem::path(fileName.toStdU16String());
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// A copy beside the target, so that the last step is a rename within its folder.
bool copyBeside(const QString& source, const QString& target, QString* error)
{
    // A hidden name with a random suffix in the target's folder; QTemporaryFile deletes it on any
    // early return.
    QTemporaryFile copy(QFileInfo(target).absolutePath() + QStringLiteral("/.") + QFileInfo(target).fileName()
                        + QStringLiteral(".XXXXXX"));
    QFile input(source);
    if (!copy.open() || !input.open(QIODevice::ReadOnly))
        return fail(error, copy.isOpen() ? input.errorString() : copy.errorString());
    copy.setPermissions(QFile(source).permissions());
    constexpr qint64 ChunkSize = 1 << 20;
    while (!input.atEnd()) {
        const QByteArray chunk = input.read(ChunkSize);
        if (chunk.isEmpty() && input.error() != QFile::NoError)
            return fail(error, input.errorString());
        if (copy.write(chunk) != chunk.size() || !copy.flush())
            return fail(error, copy.errorString());
    }
    std::error_code failure;
    // A rename within one folder replaces an existing target in one step.
    std::filesystem::rename(pathOf(copy.fileName()), pathOf(target), failure);
    if (failure)
        return fail(error, QString::fromStdString(failure.message()));
    // The copy now lives at the target path, so the temporary file object must not try to remove
    // it on destruction.
    copy.setAutoRemove(false);
    QFile::remove(source);
    return true;
}

} // namespace

bool FileReplacement::moveInto(const QString& source, const QString& target, QString* error)
{
    std::error_code failure;
    std::filesystem::rename(pathOf(source), pathOf(target), failure);
    if (!failure)
        return true;
    // Only a cross-device failure is worth copying; any other rename error is returned as it is.
    if (failure != std::errc::cross_device_link)
        return fail(error, QString::fromStdString(failure.message()));
    return copyBeside(source, target, error);
}

} // namespace kv
