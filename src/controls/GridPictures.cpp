/*
 * Draws the grid's check boxes and sort triangles on demand and keeps them in Qt's pixmap cache.
 * gridPicture builds a key from the name and the ratio and looks it up. On a miss, draw chooses
 * the picture by name. blank gives each picture a transparent canvas in physical pixels whose
 * painter works in logical units.
 */
#include "controls/GridPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <cmath>

namespace kv {

namespace {

QPixmap blank(QSize logicalSize, qreal ratio)
{
    // At ratio 1.5, a 13-unit side becomes ceil(19.5) = 20 physical pixels; the ratio set next
    // lets painting use logical 13 x 13 coordinates.
    QPixmap pixmap(QSize(int(std::ceil(logicalSize.width() * ratio)), int(std::ceil(logicalSize.height() * ratio))));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap checkBox(bool checked, qreal ratio)
{
    QPixmap pixmap = blank(QSize(13, 13), ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    painter.setBrush(Qt::white);
    // The 0.5 offset centres the 1-pixel stroke on pixel boundaries, so the 12-wide square's
    // border spans 0 to 13.
    painter.drawRect(QRectF(0.5, 0.5, 12, 12));
    if (checked) {
        QPainterPath mark;
        mark.moveTo(3, 6.5);
        mark.lineTo(5.5, 9);
        mark.lineTo(10, 3.5);
        painter.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(mark);
    }
    return pixmap;
}

QPixmap sortTriangle(bool ascending, qreal ratio)
{
    QPixmap pixmap = blank(QSize(9, 5), ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    QPainterPath triangle;
    // The ascending triangle points up, with its base on y = 5 and its apex at (4.5, 0); the
    // descending one is its mirror.
    if (ascending) {
        triangle.moveTo(0, 5);
        triangle.lineTo(4.5, 0);
        triangle.lineTo(9, 5);
    } else {
        triangle.moveTo(0, 0);
        triangle.lineTo(4.5, 5);
        triangle.lineTo(9, 0);
    }
    triangle.closeSubpath();
    painter.drawPath(triangle);
    return pixmap;
}

QPixmap draw(const QString& name, qreal ratio)
{
    if (name == QLatin1String("CHECKED"))
        return checkBox(true, ratio);
    if (name == QLatin1String("UNCHECKED"))
        return checkBox(false, ratio);
    if (name == QLatin1String("SORTASC"))
        return sortTriangle(true, ratio);
    if (name == QLatin1String("SORTDESC"))
        return sortTriangle(false, ratio);
    // An unknown name gives a null pixmap.
    return {};
}

} // namespace

QPixmap gridPicture(const QString& name, qreal devicePixelRatio)
{
    // Qt's pixmap cache, not a static of our own: pixmaps must die before the application.
    const QString key = QStringLiteral("kvgrid:") + name + QLatin1Char('@') + QString::number(devicePixelRatio);
    QPixmap pixmap;
    // Keys look like "kvgrid:CHECKED@2", so each ratio gets its own entry.
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = draw(name, devicePixelRatio);
        // A null pixmap is not cached, so an unknown name is looked up and drawn again on every
        // call.
        if (!pixmap.isNull())
            QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

} // namespace kv
