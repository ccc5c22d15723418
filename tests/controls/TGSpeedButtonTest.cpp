// Speed buttons show numbered pictures from the button picture set.
#include "controls/ButtonBitmapLibrary.h"
#include "controls/TGSpeedButton.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QIcon>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A picture set whose pictures the test decides: a number maps to a picture
// width (in images of 16 pixels) or to a failure.
class ScriptedBitmapLibrary : public kv::ButtonBitmapLibrary {
public:
    // maxId is the highest number the set reports, failing the one number LoadBmp refuses (-1
    // refuses none), and imagesInPicture the picture's width in 16-pixel images.
    int maxId = 16;
    int failing = -1;
    int imagesInPicture = 1;

    int GetMaxBmpID() const override { return maxId; }
    bool LoadBmp(int number, QPixmap& picture, qreal devicePixelRatio) const override
    {
        if (number == failing)
            return false;
        // Any ratio above 1 gives scale 2, so at ratio 2 a two-image picture is 64 by 32 pixels,
        // and setting the pixmap's ratio keeps its logical size at 32 by 16.
        const int scale = devicePixelRatio > 1.0 ? 2 : 1;
        // Image 0 dark blue, the other images grey.
        QImage image(16 * imagesInPicture * scale, 16 * scale, QImage::Format_ARGB32);
        image.fill(Qt::gray);
        // The temporary painter ends with this statement, so the blue square is painted before the
        // image is copied into the pixmap.
        QPainter(&image).fillRect(0, 0, 16 * scale, 16 * scale, Qt::darkBlue);
        picture = QPixmap::fromImage(image);
        picture.setDevicePixelRatio(scale);
        return true;
    }
};

TEST(TGSpeedButtonTest, EveryPictureOfTheSetLoadsAtBothScales)
{
    // This uses the installed picture set, which must report 16 numbers; each of 1 to 16 loads as
    // 16 by 16 at ratio 1 and 32 by 32 at ratio 2.
    const kv::ButtonBitmapLibrary& library = kv::ButtonBitmapLibrary::current();
    ASSERT_EQ(library.GetMaxBmpID(), 16);
    for (int number = 1; number <= library.GetMaxBmpID(); ++number) {
        SCOPED_TRACE(number);
        QPixmap normal;
        QPixmap doubled;
        ASSERT_TRUE(library.LoadBmp(number, normal, 1.0));
        ASSERT_TRUE(library.LoadBmp(number, doubled, 2.0));
        EXPECT_EQ(normal.size(), QSize(16, 16));
        EXPECT_EQ(doubled.size(), QSize(32, 32));
        EXPECT_EQ(doubled.devicePixelRatio(), 2.0);
    }
    // A 3 by 3 pixmap shows that a refused number, 0 or 17, leaves the output untouched; the
    // two-argument call relies on LoadBmp's default ratio.
    QPixmap untouched(3, 3);
    EXPECT_FALSE(library.LoadBmp(0, untouched));
    EXPECT_FALSE(library.LoadBmp(17, untouched));
    EXPECT_EQ(untouched.size(), QSize(3, 3));
}

TEST(TGSpeedButtonTest, GlyphIndexChoosesPictureOrNumber)
{
    const struct {
        const char* name;
        int index;
        const char* text;
        bool picture;
    } rows[] = {
        {"no picture", 0, "0", false},
        {"lookup picture", 8, "", true},
        {"highest number", 16, "", true},
        {"above the highest", 17, "17", false},
        {"far above", 1000, "1000", false},
    };
    // A number outside the set shows as the button's text rather than raising a box, so every row
    // expects no messages.
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService scope(dialogs);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TGSpeedButton button;
        // Starting each row from picture 5 checks that a number without a picture also clears the
        // previous picture, not only that it never set one.
        button.SetGlyphIndex(5);
        button.SetGlyphIndex(row.index);
        EXPECT_EQ(button.GlyphIndex(), row.index);
        EXPECT_EQ(button.text(), QString::fromUtf8(row.text));
        EXPECT_EQ(!button.icon().isNull(), row.picture);
        EXPECT_EQ(!button.Glyph().isNull(), row.picture);
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST(TGSpeedButtonTest, PictureIsSharpAtDoubleScale)
{
    TGSpeedButton button;
    button.SetGlyphIndex(8);
    // The icon carries both the 16 and the 32 pixel picture while the button keeps a 16 by 16 icon
    // size, so a doubled screen draws the sharp one.
    const QList<QSize> sizes = button.icon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_EQ(button.iconSize(), QSize(16, 16));
    EXPECT_EQ(button.NumGlyphs(), 1);
}

TEST(TGSpeedButtonTest, UnreadablePictureShowsTheErrorBoxAndNoPicture)
{
    ScriptedBitmapLibrary library;
    library.failing = 5;
    // Declared before the button, so the scripted set stays installed while the button is built
    // and destroyed.
    kv::ScopedButtonBitmapLibrary libraryScope(library);
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService scope(dialogs);

    TGSpeedButton button;
    button.SetGlyphIndex(3);
    ASSERT_FALSE(button.icon().isNull());
    // Number 3 loads first, so the failure on 5 must also remove a picture that was showing.
    button.SetGlyphIndex(5);

    ASSERT_EQ(dialogs.messages().size(), 1);
    const kv::MessageRequest& box = dialogs.messages().first();
    EXPECT_EQ(box.type, kv::DialogType::Error);
    EXPECT_EQ(box.text, QStringLiteral("读取 BMP 发生错误"));
    EXPECT_EQ(box.buttons, QList<kv::DialogButton>{kv::DialogButton::OK});
    EXPECT_EQ(button.text(), QStringLiteral("5"));
    EXPECT_TRUE(button.icon().isNull());

    // The same number again is no change: no second box.
    button.SetGlyphIndex(5);
    // Setting the same number again does not reload, so the failing picture raises no second box.
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST(TGSpeedButtonTest, WidePictureHoldsSeveralImages)
{
    const struct {
        const char* name;
        int images;
    } rows[] = {{"one image", 1}, {"normal and disabled", 2}, {"four states", 4}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedBitmapLibrary library;
        library.imagesInPicture = row.images;
        kv::ScopedButtonBitmapLibrary libraryScope(library);
        TGSpeedButton button;
        button.SetGlyphIndex(2);
        // NumGlyphs is the picture's width over 16: four images make a 64-pixel glyph, yet the
        // icon still draws a single 16 by 16 image.
        EXPECT_EQ(button.NumGlyphs(), row.images);
        EXPECT_EQ(button.Glyph().width(), 16 * row.images);
        // Image 0 alone is the button's normal look.
        EXPECT_EQ(button.icon().pixmap(QSize(16, 16), 1.0).size(), QSize(16, 16));
    }
}

TEST(TGSpeedButtonTest, SpeedButtonLeavesTheFocusAlone)
{
    TGSpeedButton button;
    // A speed button takes no focus, so clicking it leaves the focus where it was.
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(button.Flat());
    button.SetHintIndex(12);
    EXPECT_EQ(button.HintIndex(), 12);
}

} // namespace
