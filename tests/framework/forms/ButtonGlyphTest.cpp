// Buttons on a form get their disabled glyph image at creation, also for glyphs
// with a see-through background and at double resolution.
#include "controls/TGSpeedButton.h"
#include "framework/forms/TKVForm.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Sets the application's palette for the guard's lifetime.
class ScopedPalette {
public:
    // Saves the current application palette before replacing it, and the destructor restores it,
    // so a palette change stays inside one test. Copying is deleted so the restore runs only once.
    explicit ScopedPalette(const QPalette& palette) : previous_(QApplication::palette()) { QApplication::setPalette(palette); }
    ~ScopedPalette() { QApplication::setPalette(previous_); }
    ScopedPalette(const ScopedPalette&) = delete;
    ScopedPalette& operator=(const ScopedPalette&) = delete;

private:
    QPalette previous_;
};

// Whether a pixel of the button's disabled picture, at normal resolution, has that colour.
bool disabledPictureShows(const QAbstractButton& button, QColor colour)
{
    // Only the 16x16 image at ratio 1.0 in Disabled mode is searched. Comparing rgba values means
    // alpha has to match as well.
    const QImage image = button.icon().pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour.rgba())
                return true;
    return false;
}

TEST(ButtonGlyphTest, SeeThroughGlyphKeepsItsBackgroundInBothImages)
{
    QImage glyph(4, 3, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    glyph.setPixelColor(1, 1, Qt::black);
    // The result holds the normal glyph and its disabled copy side by side, at twice the width.
    // For this 4x3 glyph, x 0-3 is the original and x 4-7 the copy. The transparent corner pixel
    // is passed as the background colour.
    const QImage both = TKVForm::MakeDisabledGlyph(glyph, glyph.pixelColor(0, 2));
    ASSERT_EQ(both.size(), QSize(8, 3));
    EXPECT_EQ(qAlpha(both.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(both.pixel(4 + 0, 0)), 0);
    EXPECT_EQ(both.pixel(1, 1), QColor(Qt::black).rgba());
    const QPalette palette;
    // In the copy, the black pixel at (1,1) becomes the palette's Dark colour and the pixel at
    // (2,2) the Light colour.
    EXPECT_EQ(both.pixel(4 + 1, 1), palette.color(QPalette::Dark).rgba());
    EXPECT_EQ(both.pixel(4 + 2, 2), palette.color(QPalette::Light).rgba());
}

TEST(ButtonGlyphTest, FormPreparesEachResolutionOfAButtonPicture)
{
    // The buttons are children of the form, and Free ends them together. The glyph images are made
    // at FormCreate.
    QPointer<TKVForm> form = new TKVForm;
    auto* button = new TGSpeedButton(form);
    button->SetGlyphIndex(8);
    form->FormCreate();

    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            const QImage image = button->icon().pixmap(QSize(16, 16), ratio, mode).toImage();
            EXPECT_EQ(image.size(), QSize(16, 16) * ratio);
            // The corner of the lookup picture is see-through, never black.
            EXPECT_EQ(qAlpha(image.pixel(0, image.height() - 1)), 0);
        }
    }
    form->Free();
}

TEST(ButtonGlyphTest, DisabledPicturesFollowThePaletteOfTheFormsPreparedLater)
{
    QPointer<TKVForm> before = new TKVForm;
    auto* first = new TGSpeedButton(before);
    first->SetGlyphIndex(8);
    before->FormCreate();

    QPalette changed = QApplication::palette();
    const QColor dark(200, 0, 0);
    changed.setColor(QPalette::Dark, dark);
    // The palette changes only after the first form was created, so only the second form's
    // disabled picture uses the red Dark colour.
    const ScopedPalette palette(changed);
    QPointer<TKVForm> after = new TKVForm;
    auto* second = new TGSpeedButton(after);
    second->SetGlyphIndex(8);
    after->FormCreate();

    EXPECT_FALSE(disabledPictureShows(*first, dark));
    EXPECT_TRUE(disabledPictureShows(*second, dark));
    before->Free();
    after->Free();
}

} // namespace
