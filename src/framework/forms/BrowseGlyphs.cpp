/*
 * Draws the browse toolbar glyphs as vector shapes in a Size-by-Size design square, so they scale
 * to any icon size. Icon wraps a GlyphEngine in a shared QIcon. The engine, like any other caller,
 * reaches Paint, which scales the painter to the target rect and picks the drawing routine by
 * index. Each routine takes its colours through a Palette, which turns them grey when the icon is
 * disabled.
 */
#include "framework/forms/BrowseGlyphs.h"

#include "platform/ui/SharedIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace kv {

namespace {

// The colours of one painting: the glyph's own, or greys when disabled.
class Palette {
public:
    explicit Palette(bool enabled) : enabled_(enabled) {}
    QColor operator()(const char* colour) const
    {
        const QColor own(QString::fromLatin1(colour));
        if (enabled_)
            return own;
        // qGray weighs red, green and blue 11:16:5, and the result is squeezed into the range 150
        // to 240. For example, "#c62828" has grey 94, which gives 150 + 94*90/255 = 183; white
        // gives 240 and black gives 150.
        const int grey = 150 + qGray(own.rgb()) * 90 / 255;
        return QColor(grey, grey, grey);
    }

private:
    bool enabled_;
};

QPen strokeOf(const QColor& colour, qreal width)
{
    // Round caps and joins keep thick strokes, such as the delete cross, from ending square.
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void paintSheet(QPainter& painter, const Palette& colour, const QRectF& sheet)
{
    // The page's top-right corner is cut 3.5 units each way. The two lines drawn after the fill
    // draw the fold crease.
    const qreal fold = 3.5;
    QPainterPath path;
    path.moveTo(sheet.topLeft());
    path.lineTo(sheet.right() - fold, sheet.top());
    path.lineTo(sheet.right(), sheet.top() + fold);
    path.lineTo(sheet.bottomRight());
    path.lineTo(sheet.bottomLeft());
    path.closeSubpath();
    painter.setPen(strokeOf(colour("#607d8b"), 1.0));
    painter.setBrush(colour("#ffffff"));
    painter.drawPath(path);
    painter.drawLine(QPointF(sheet.right() - fold, sheet.top()), QPointF(sheet.right() - fold, sheet.top() + fold));
    painter.drawLine(QPointF(sheet.right() - fold, sheet.top() + fold), QPointF(sheet.right(), sheet.top() + fold));
}

void paintAdd(QPainter& painter, const Palette& colour)
{
    paintSheet(painter, colour, QRectF(2.5, 1.5, 10, 13.5));
    // The white rim separates the green badge from the sheet it overlaps.
    painter.setPen(strokeOf(colour("#ffffff"), 1.2));
    painter.setBrush(colour("#2e9d3a"));
    painter.drawEllipse(QPointF(12.5, 12.5), 4.6, 4.6);
    painter.setPen(strokeOf(colour("#ffffff"), 1.8));
    painter.drawLine(QPointF(12.5, 10.0), QPointF(12.5, 15.0));
    painter.drawLine(QPointF(10.0, 12.5), QPointF(15.0, 12.5));
}

void paintQuery(QPainter& painter, const Palette& colour)
{
    // The handle is drawn first so that the lens covers its inner end.
    painter.setPen(strokeOf(colour("#455a64"), 3.0));
    painter.drawLine(QPointF(11.2, 11.2), QPointF(15.8, 15.8));
    painter.setPen(strokeOf(colour("#1f5fa8"), 1.8));
    painter.setBrush(colour("#dcecfb"));
    painter.drawEllipse(QPointF(7.5, 7.5), 5.0, 5.0);
    painter.setPen(strokeOf(colour("#ffffff"), 1.2));
    // Arc angles are in sixteenths of a degree, so this is a 70-degree highlight starting at 100
    // degrees, on the upper left of the lens.
    painter.drawArc(QRectF(4.6, 4.6, 5.8, 5.8), 100 * 16, 70 * 16);
}

void paintEdit(QPainter& painter, const Palette& colour)
{
    // The pencil is drawn along the x axis and then turned -45 degrees about (9.5, 8.5). Restore
    // brings back the unrotated painter for the baseline.
    painter.save();
    painter.translate(9.5, 8.5);
    painter.rotate(-45);
    painter.setPen(strokeOf(colour("#8d6e00"), 1.0));
    painter.setBrush(colour("#f4b400"));
    painter.drawRect(QRectF(-4.5, -2.3, 9.0, 4.6));
    painter.setBrush(colour("#e57373"));
    painter.drawRect(QRectF(4.5, -2.3, 2.8, 4.6));
    QPolygonF tip;
    tip << QPointF(-4.5, -2.3) << QPointF(-4.5, 2.3) << QPointF(-8.5, 0);
    painter.setBrush(colour("#f5deb3"));
    painter.drawPolygon(tip);
    painter.setBrush(colour("#37474f"));
    painter.setPen(Qt::NoPen);
    QPolygonF lead;
    lead << QPointF(-7.1, -0.8) << QPointF(-7.1, 0.8) << QPointF(-8.5, 0);
    painter.drawPolygon(lead);
    painter.restore();
    painter.setPen(strokeOf(colour("#90a4ae"), 1.2));
    painter.drawLine(QPointF(2.0, 16.2), QPointF(16.0, 16.2));
}

void paintDelete(QPainter& painter, const Palette& colour)
{
    painter.setPen(strokeOf(colour("#c62828"), 3.2));
    painter.drawLine(QPointF(4.0, 4.0), QPointF(14.0, 14.0));
    painter.drawLine(QPointF(14.0, 4.0), QPointF(4.0, 14.0));
}

void paintPrint(QPainter& painter, const Palette& colour)
{
    painter.setPen(strokeOf(colour("#607d8b"), 1.0));
    painter.setBrush(colour("#ffffff"));
    painter.drawRect(QRectF(5.0, 1.5, 8.0, 5.5));
    painter.setPen(strokeOf(colour("#37474f"), 1.0));
    painter.setBrush(colour("#78909c"));
    painter.drawRoundedRect(QRectF(1.5, 6.5, 15.0, 6.5), 1.5, 1.5);
    painter.setPen(strokeOf(colour("#607d8b"), 1.0));
    painter.setBrush(colour("#ffffff"));
    painter.drawRect(QRectF(5.0, 10.5, 8.0, 6.0));
    painter.drawLine(QPointF(6.5, 12.8), QPointF(11.5, 12.8));
    painter.drawLine(QPointF(6.5, 14.6), QPointF(11.5, 14.6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour("#76ff03"));
    painter.drawEllipse(QPointF(14.2, 8.6), 0.9, 0.9);
}

// A navigation triangle pointing left or right, with an optional stop bar.
void paintNavigation(QPainter& painter, const Palette& colour, bool pointsRight, bool withBar)
{
    // The shift makes room for the bar. First (points left, with a bar) gets tip 6.5, base 14.0
    // and a bar from 3.7 to 5.7. Last gets tip 11.5, base 4.0 and a bar from 12.3 to 14.3.
    const qreal shift = withBar ? (pointsRight ? -1.5 : 1.5) : 0.0;
    const qreal tipX = (pointsRight ? 13.0 : 5.0) + shift;
    const qreal baseX = (pointsRight ? 5.5 : 12.5) + shift;
    QPolygonF triangle;
    triangle << QPointF(baseX, 3.5) << QPointF(baseX, 14.5) << QPointF(tipX, 9.0);
    painter.setPen(strokeOf(colour("#0d47a1"), 1.0));
    painter.setBrush(colour("#1e6fd9"));
    painter.drawPolygon(triangle);
    if (withBar) {
        const qreal barX = pointsRight ? tipX + 0.8 : tipX - 2.8;
        painter.drawRect(QRectF(barX, 3.5, 2.0, 11.0));
    }
}

void paintRefresh(QPainter& painter, const Palette& colour)
{
    painter.setPen(strokeOf(colour("#2e7d32"), 2.2));
    painter.setBrush(Qt::NoBrush);
    const QRectF circle(3.0, 3.0, 12.0, 12.0);
    // The arc starts at 60 degrees and covers 280, leaving a gap between 340 and 60 degrees beside
    // the arrowhead at the top.
    painter.drawArc(circle, 60 * 16, 280 * 16);
    QPolygonF head;
    head << QPointF(9.2, 0.6) << QPointF(14.2, 3.2) << QPointF(9.6, 6.8);
    painter.setPen(strokeOf(colour("#2e7d32"), 1.0));
    painter.setBrush(colour("#2e7d32"));
    painter.drawPolygon(head);
}

class GlyphEngine : public QIconEngine {
public:
    explicit GlyphEngine(int index) : index_(index) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // Any mode other than Disabled paints in colour.
        BrowseGlyphs::Paint(*painter, rect, index_, mode != QIcon::Disabled);
    }

    // Asked with the size in device pixels; the icon sets the pixel ratio itself.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // The transparent fill keeps the area outside the glyph's shapes see-through.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    // QIcon copies its engine through clone, so the copy needs only the index.
    QIconEngine* clone() const override { return new GlyphEngine(index_); }
    QString key() const override { return QStringLiteral("kvbrowseglyph"); }

private:
    int index_;
};

} // namespace

QIcon BrowseGlyphs::Icon(int index)
{
    // An index outside 0 to Count-1 gives a null icon.
    if (index < 0 || index >= Count)
        return {};
    // The key is built from the index, and the factory makes an icon backed by a GlyphEngine for
    // that index.
    return SharedIcons::icon(QStringLiteral("browse-glyph:%1").arg(index),
                             [index] { return QIcon(new GlyphEngine(index)); });
}

void BrowseGlyphs::Paint(QPainter& painter, const QRectF& rect, int index, bool enabled)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.topLeft());
    // Scaling by the rect's size over Size maps the design square onto rect, stretching the glyph
    // when rect is not square.
    painter.scale(rect.width() / Size, rect.height() / Size);
    const Palette colour(enabled);
    switch (index) {
    case Add: paintAdd(painter, colour); break;
    case Query: paintQuery(painter, colour); break;
    case Edit: paintEdit(painter, colour); break;
    case Delete: paintDelete(painter, colour); break;
    case Print: paintPrint(painter, colour); break;
    case First: paintNavigation(painter, colour, false, true); break;
    case Prior: paintNavigation(painter, colour, false, false); break;
    case Next: paintNavigation(painter, colour, true, false); break;
    case Last: paintNavigation(painter, colour, true, true); break;
    case Refresh: paintRefresh(painter, colour); break;
    // An unknown index paints nothing; save and restore still leave the caller's painter as it
    // was.
    default: break;
    }
    painter.restore();
}

} // namespace kv
