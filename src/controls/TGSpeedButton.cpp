#include "controls/TGSpeedButton.h"

#include "controls/ButtonBitmapLibrary.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/SharedIcons.h"

#include <QIcon>
#include <algorithm>

namespace {

// Image `image` of a picture holding `count` images side by side.
QPixmap imageOf(const QPixmap& picture, int image, int count)
{
    if (picture.isNull() || count <= 1)
        return picture;
    const int width = picture.width() / count;
    QPixmap part = picture.copy(image * width, 0, width, picture.height());
    part.setDevicePixelRatio(picture.devicePixelRatio());
    return part;
}

} // namespace

TGSpeedButton::TGSpeedButton(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(GlyphSize, GlyphSize));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

TGSpeedButton::~TGSpeedButton() = default;

void TGSpeedButton::SetGlyphIndex(int index)
{
    if (index == glyphIndex_)
        return;
    glyphIndex_ = index;
    setText(QString::number(index));
    if (index == 0 || index > kv::ButtonBitmapLibrary::current().GetMaxBmpID()) {
        DropGlyph();
        return;
    }
    if (!LoadGlyph(index)) {
        // A stale picture of another number would mislead: the text shows the number.
        DropGlyph();
        kv::MessageRequest request;
        request.type = kv::DialogType::Error;
        request.caption = window()->windowTitle();
        request.text = QStringLiteral("读取 BMP 发生错误");
        request.buttons = {kv::DialogButton::OK};
        kv::DialogService::current().showMessage(request);
    }
}

void TGSpeedButton::DropGlyph()
{
    glyph_ = QPixmap();
    numGlyphs_ = 1;
    setIcon(QIcon());
}

bool TGSpeedButton::LoadGlyph(int index)
{
    const kv::ButtonBitmapLibrary& library = kv::ButtonBitmapLibrary::current();
    QPixmap normal;
    if (!library.LoadBmp(index, normal, 1.0) || normal.height() <= 0)
        return false;
    QPixmap doubled;
    if (!library.LoadBmp(index, doubled, 2.0))
        doubled = QPixmap();
    setText(QString());
    glyph_ = normal;
    numGlyphs_ = std::max(1, normal.width() / normal.height());
    ShowGlyph(normal, doubled);
    return true;
}

// Image 0 is the normal look and image 1, when present, the disabled one; without
// it the toolkit greys image 0 itself. The library hands out the same pixmap (and
// cache key) for a picture each time: the icon made of them is made once and
// shared by every button that shows it.
void TGSpeedButton::ShowGlyph(const QPixmap& normal, const QPixmap& doubled)
{
    const int count = numGlyphs_;
    const QString key = QStringLiteral("speed-button:%1:%2:%3")
                            .arg(normal.cacheKey())
                            .arg(doubled.isNull() ? 0 : doubled.cacheKey())
                            .arg(count);
    setIcon(kv::SharedIcons::icon(key, [&normal, &doubled, count] {
        QIcon icon;
        for (const QPixmap& picture : {normal, doubled}) {
            if (picture.isNull())
                continue;
            icon.addPixmap(imageOf(picture, 0, count), QIcon::Normal);
            if (count > 1)
                icon.addPixmap(imageOf(picture, 1, count), QIcon::Disabled);
        }
        return icon;
    }));
}
