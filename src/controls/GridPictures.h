// GridPictures: the pictures the grids draw, made by this library itself rather
// than loaded from files: "CHECKED" and "UNCHECKED" (13 x 13 check boxes) and
// "SORTASC" and "SORTDESC" (the 9 x 5 sort triangles of a title). Each is drawn
// with vector strokes at the device pixel ratio it is asked for, so it stays
// crisp at 200% scale, on a transparent background. Pictures are kept in Qt's pixmap
// cache per name and ratio; an unknown name gives a null pixmap. User-interface thread only.
#pragma once

#include <QPixmap>
#include <QString>

namespace kv {

QPixmap gridPicture(const QString& name, qreal devicePixelRatio);

} // namespace kv
