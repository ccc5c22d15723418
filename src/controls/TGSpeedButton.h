// TGSpeedButton: a flat speed button whose picture is chosen by number from the
// button picture set (ButtonBitmapLibrary).
//
// Setting GlyphIndex shows the number as the button's text; a number with a
// picture replaces the text by the picture, which may hold several images side by
// side (normal, disabled, ...): their count is the picture's width divided by its
// height. 0, or a number above the set's highest, shows no picture and no error;
// a picture that cannot be read shows the error box "读取 BMP 发生错误" through the
// dialog service. HintIndex is stored for the forms and used by nothing here.
//
// The picture is loaded once at normal and once at double resolution, so the
// button is sharp at 100% and 200% scale. Like a speed button it never takes the
// keyboard focus: a click leaves the focus where it was.
#pragma once

#include <QPixmap>
#include <QToolButton>

class TGSpeedButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(int GlyphIndex READ GlyphIndex WRITE SetGlyphIndex)
    Q_PROPERTY(int HintIndex READ HintIndex WRITE SetHintIndex)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)

public:
    explicit TGSpeedButton(QWidget* parent = nullptr);
    ~TGSpeedButton() override;

    int GlyphIndex() const { return glyphIndex_; }
    void SetGlyphIndex(int index);
    int HintIndex() const { return hintIndex_; }
    void SetHintIndex(int index) { hintIndex_ = index; }
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool flat) { setAutoRaise(flat); }

    // The loaded picture at normal resolution (null without a picture) and the
    // number of images it holds side by side.
    QPixmap Glyph() const { return glyph_; }
    int NumGlyphs() const { return numGlyphs_; }

    // The size of one image of a picture, in device-independent pixels.
    static constexpr int GlyphSize = 16;

private:
    void DropGlyph();
    bool LoadGlyph(int index);
    void ShowGlyph(const QPixmap& normal, const QPixmap& doubled);

    int glyphIndex_ = 0;
    int hintIndex_ = 0;
    QPixmap glyph_;
    int numGlyphs_ = 1;
};
