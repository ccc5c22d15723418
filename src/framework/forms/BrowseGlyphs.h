// BrowseGlyphs: the pictures of the browse form's tool bar (its "ImageList1"),
// drawn by our own code as vector shapes on an 18 x 18 grid, so they stay sharp
// at any screen scale: 0 add, 1 query, 2 edit, 3 delete, 4 print, 5 first,
// 6 prior, 7 next, 8 last, 9 refresh.
//
// Icon() gives a QIcon whose engine paints the picture at whatever size and
// device pixel ratio a button asks for; the disabled state is the same shape in
// grey. Painting needs a QGuiApplication; nothing is cached beyond what QIcon
// keeps itself.
#pragma once

#include <QIcon>

namespace kv {

class BrowseGlyphs {
public:
    enum Glyph { Add, Query, Edit, Delete, Print, First, Prior, Next, Last, Refresh, Count };

    static constexpr int Size = 18;

    // An icon for image index `index`; a null icon for an index outside 0..Count-1.
    static QIcon Icon(int index);
    // Paints glyph `index` into `rect` (any size; the 18 x 18 grid is scaled to it).
    static void Paint(QPainter& painter, const QRectF& rect, int index, bool enabled = true);
};

} // namespace kv
