#include "controls/ButtonBitmapLibrary.h"

#include <QDir>
#include <QImageReader>
#include <QPixmapCache>
#include <QRegularExpression>
#include <algorithm>

// The resources live in a static library: naming their start function here makes
// the linker keep them.
static void startButtonBitmaps()
{
    Q_INIT_RESOURCE(ButtonBitmaps);
}

namespace kv {

namespace {

const QString pictureFolder = QStringLiteral(":/kv/glyphs");

const ButtonBitmapLibrary* installedLibrary = nullptr;

// Counted once: the compiled-in set never changes while the program runs.
int countPictures()
{
    startButtonBitmaps();
    static const QRegularExpression numberedName(QStringLiteral("^([1-9][0-9]*)\\.png$"));
    int highest = 0;
    for (const QString& name : QDir(pictureFolder).entryList(QDir::Files)) {
        const QRegularExpressionMatch match = numberedName.match(name);
        if (match.hasMatch())
            highest = std::max(highest, match.captured(1).toInt());
    }
    return highest;
}

} // namespace

ButtonBitmapLibrary::~ButtonBitmapLibrary() = default;

int ButtonBitmapLibrary::GetMaxBmpID() const
{
    static const int highest = countPictures();
    return highest;
}

bool ButtonBitmapLibrary::LoadBmp(int number, QPixmap& picture, qreal devicePixelRatio) const
{
    // The compiled-in count, also for a derived library that reports its own.
    if (number < 1 || number > ButtonBitmapLibrary::GetMaxBmpID())
        return false;
    const bool doubled = devicePixelRatio > 1.0;
    const QString fileName = QStringLiteral("%1/%2%3.png")
                                 .arg(pictureFolder, QString::number(number),
                                      doubled ? QStringLiteral("@2x") : QString());
    // Every button of every form shows one of a few pictures: each is decoded once
    // and shared (pixmaps are implicitly shared; a caller's change detaches).
    QPixmap decoded;
    if (!QPixmapCache::find(fileName, &decoded)) {
        const QImage image = QImageReader(fileName).read();
        if (image.isNull())
            return false;
        decoded = QPixmap::fromImage(image);
        decoded.setDevicePixelRatio(doubled ? 2.0 : 1.0);
        QPixmapCache::insert(fileName, decoded);
    }
    picture = decoded;
    return true;
}

const ButtonBitmapLibrary& ButtonBitmapLibrary::current()
{
    static const ButtonBitmapLibrary compiledIn;
    return installedLibrary ? *installedLibrary : compiledIn;
}

void ButtonBitmapLibrary::install(const ButtonBitmapLibrary* library)
{
    installedLibrary = library;
}

ScopedButtonBitmapLibrary::ScopedButtonBitmapLibrary(const ButtonBitmapLibrary& library)
    : previous_(installedLibrary)
{
    ButtonBitmapLibrary::install(&library);
}

ScopedButtonBitmapLibrary::~ScopedButtonBitmapLibrary()
{
    ButtonBitmapLibrary::install(previous_);
}

} // namespace kv
