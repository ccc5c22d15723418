// ButtonBitmapLibrary: the numbered button pictures that lookup and speed buttons
// show (GlyphIndex 8 is the lookup picture).
//
// The pictures are our own set, compiled in as resources ":/kv/glyphs/N.png", each
// with a twice-as-large "N@2x.png" so buttons stay sharp at 200% scale; they are
// drawn by scripts/button-bitmaps. Callers rely on two operations only: the
// highest picture number (GetMaxBmpID) and loading picture n (LoadBmp) with a
// success result. Numbers run from 1 without gaps; 0 means "no picture".
//
// The library in force can be replaced (install), so a test can provide a source
// that fails; it is not owned and is used on the user-interface thread only.
#pragma once

#include <QPixmap>

namespace kv {

class ButtonBitmapLibrary {
public:
    virtual ~ButtonBitmapLibrary();

    // The highest picture number; 0 when the set is empty.
    virtual int GetMaxBmpID() const;
    // Loads picture `number` drawn for `devicePixelRatio` (1, or 2 and above for the
    // doubled drawing, which the pixmap then carries as its ratio). False, with
    // `picture` untouched, when the number has no picture or it cannot be read.
    virtual bool LoadBmp(int number, QPixmap& picture, qreal devicePixelRatio = 1.0) const;

    // The library in force; never null.
    static const ButtonBitmapLibrary& current();
    // Installs a library (not owned); nullptr restores the compiled-in set.
    static void install(const ButtonBitmapLibrary* library);
};

// Installs a library for the guard's lifetime and restores the one before.
class ScopedButtonBitmapLibrary {
public:
    explicit ScopedButtonBitmapLibrary(const ButtonBitmapLibrary& library);
    ~ScopedButtonBitmapLibrary();
    ScopedButtonBitmapLibrary(const ScopedButtonBitmapLibrary&) = delete;
    ScopedButtonBitmapLibrary& operator=(const ScopedButtonBitmapLibrary&) = delete;

private:
    const ButtonBitmapLibrary* previous_;
};

} // namespace kv
