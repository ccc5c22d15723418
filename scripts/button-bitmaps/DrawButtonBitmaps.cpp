// Draws the controls library's numbered button pictures: for each number N a
// 16 x 16 picture "N.png" and the same drawing at twice the resolution
// "N@2x.png", so buttons stay sharp at 200% scale. Every picture is drawn here
// from simple shapes on a 16-unit grid; run scripts/button-bitmaps/draw to
// regenerate src/controls/glyphs after changing a drawing.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Drawing = std::function<void(QPainter&)>;

// Every stroke has round caps and joins, so a point drawn with this pen shows as a round dot of
// the pen's width.
QPen line(const QColor& colour, qreal width = 1.0)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Dark grey edge shared by the pencil, printer, calculator, calendar and funnel.
const QColor outline(60, 60, 60);

void drawCheck(QPainter& painter)
{
    painter.setPen(line(QColor(0, 128, 0), 2.2));
    painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
}

void drawCross(QPainter& painter)
{
    painter.setPen(line(QColor(200, 30, 30), 2.2));
    painter.drawLine(QPointF(4, 4), QPointF(12, 12));
    painter.drawLine(QPointF(12, 4), QPointF(4, 12));
}

void drawPlus(QPainter& painter)
{
    painter.setPen(line(QColor(0, 128, 0), 2.4));
    painter.drawLine(QPointF(8, 3), QPointF(8, 13));
    painter.drawLine(QPointF(3, 8), QPointF(13, 8));
}

void drawMinus(QPainter& painter)
{
    painter.setPen(line(QColor(200, 30, 30), 2.4));
    painter.drawLine(QPointF(3, 8), QPointF(13, 8));
}

void drawPencil(QPainter& painter)
{
    // A slanted bar from top right to bottom left; the grey triangle drawn next shares its lower
    // edge from (3.5, 10) to (6, 12.5) and forms the tip.
    QPolygonF body({QPointF(11, 2.5), QPointF(13.5, 5), QPointF(6, 12.5), QPointF(3.5, 10)});
    painter.setPen(line(outline, 0.8));
    painter.setBrush(QColor(240, 190, 40));
    painter.drawPolygon(body);
    painter.setBrush(QColor(90, 90, 90));
    painter.drawPolygon(QPolygonF({QPointF(3.5, 10), QPointF(6, 12.5), QPointF(2.5, 13.5)}));
}

void drawDisk(QPainter& painter)
{
    painter.setPen(line(QColor(20, 40, 110), 0.8));
    painter.setBrush(QColor(50, 90, 180));
    painter.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 1, 1);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(4.5, 2.5, 7, 4.5));
    painter.setBrush(QColor(200, 200, 200));
    painter.drawRect(QRectF(5, 9.5, 6, 4));
}

void drawPrinter(QPainter& painter)
{
    painter.setPen(line(outline, 0.8));
    painter.setBrush(Qt::white);
    // Paper, body and output sheet are drawn in that order, so the body hides the paper below y
    // 6.5 and the sheet covers the body from y 10 down.
    painter.drawRect(QRectF(4.5, 2.5, 7, 5));
    painter.setBrush(QColor(170, 170, 170));
    painter.drawRoundedRect(QRectF(1.5, 6.5, 13, 5.5), 1, 1);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(4.5, 10, 7, 4));
    painter.setPen(line(QColor(0, 160, 0), 1));
    painter.drawPoint(QPointF(12.5, 8.5));
}

void drawMagnifier(QPainter& painter)
{
    painter.setPen(line(QColor(40, 40, 40), 1.4));
    painter.setBrush(QColor(190, 225, 250));
    painter.drawEllipse(QPointF(6.5, 6.5), 4, 4);
    painter.setPen(line(QColor(120, 70, 20), 2.4));
    painter.drawLine(QPointF(9.6, 9.6), QPointF(13.5, 13.5));
}

void drawCalculator(QPainter& painter)
{
    painter.setPen(line(outline, 0.8));
    painter.setBrush(QColor(220, 220, 220));
    painter.drawRoundedRect(QRectF(3, 1.5, 10, 13), 1, 1);
    painter.setBrush(QColor(200, 230, 190));
    painter.drawRect(QRectF(4.5, 3, 7, 3));
    // Keys have no outline: a 3 x 3 grid stepping 2.5 across and 2.2 down from (4.5, 7.5), so the
    // last key ends at x 11.1, y 13.3, inside the body.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 70, 70));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            painter.drawRect(QRectF(4.5 + column * 2.5, 7.5 + row * 2.2, 1.6, 1.4));
}

void drawCalendar(QPainter& painter)
{
    painter.setPen(line(outline, 0.8));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(2.5, 3.5, 11, 10));
    painter.setBrush(QColor(200, 40, 40));
    painter.drawRect(QRectF(2.5, 3.5, 11, 3));
    // Two rows of four day squares, 2.4 apart from (3.8, 8); the last ends at x 12.4, inside the
    // page's right edge at 13.5.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(90, 90, 90));
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column)
            painter.drawRect(QRectF(3.8 + column * 2.4, 8 + row * 2.4, 1.4, 1.4));
}

void drawQuestion(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 100, 200));
    painter.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    painter.setPen(line(Qt::white, 1.8));
    painter.setBrush(Qt::NoBrush);
    // Two cubic curves trace the hook from (5.6, 6.2) over the top down to (8, 9.8); the dot
    // beneath is a point drawn with the same 1.8-wide pen.
    QPainterPath path(QPointF(5.6, 6.2));
    path.cubicTo(QPointF(5.6, 3.2), QPointF(10.6, 3.2), QPointF(10.4, 6.2));
    path.cubicTo(QPointF(10.2, 8), QPointF(8, 8), QPointF(8, 9.8));
    painter.drawPath(path);
    painter.drawPoint(QPointF(8, 12.2));
}

void drawArrow(QPainter& painter, bool up)
{
    // One seven-point outline serves both directions: up puts the tip at y 2.5, the head's base at
    // 8.5 and the shaft's end at 13.5, and down mirrors these to 13.5, 7.5 and 2.5.
    const qreal tip = up ? 2.5 : 13.5;
    const qreal base = up ? 8.5 : 7.5;
    painter.setPen(line(QColor(20, 80, 160), 0.8));
    painter.setBrush(QColor(60, 130, 220));
    painter.drawPolygon(QPolygonF({QPointF(8, tip), QPointF(13.5, base), QPointF(10.5, base),
                                   QPointF(10.5, up ? 13.5 : 2.5), QPointF(5.5, up ? 13.5 : 2.5),
                                   QPointF(5.5, base), QPointF(2.5, base)}));
}

void drawRefresh(QPainter& painter)
{
    painter.setPen(line(QColor(0, 130, 60), 1.8));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock: the arc
    // starts at 60 degrees and runs 270, leaving the gap at the top right where the arrowhead
    // goes.
    painter.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 270 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 130, 60));
    painter.drawPolygon(QPolygonF({QPointF(8.5, 0.8), QPointF(13, 3.6), QPointF(8.5, 6.4)}));
}

void drawFunnel(QPainter& painter)
{
    painter.setPen(line(outline, 0.8));
    painter.setBrush(QColor(120, 170, 230));
    painter.drawPolygon(QPolygonF({QPointF(2, 2.5), QPointF(14, 2.5), QPointF(9.5, 8), QPointF(9.5, 13.5),
                                   QPointF(6.5, 12), QPointF(6.5, 8)}));
}

void drawFolder(QPainter& painter)
{
    painter.setPen(line(QColor(150, 110, 20), 0.8));
    painter.setBrush(QColor(240, 200, 80));
    painter.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(14.5, 5),
                                   QPointF(14.5, 13.5), QPointF(1.5, 13.5)}));
    painter.setBrush(QColor(250, 225, 130));
    // The lighter front flap overlaps the lower part of the back; its top edge at y 7.5 reaches x
    // 15.5, one unit past the back's right edge.
    painter.drawPolygon(QPolygonF({QPointF(1.5, 13.5), QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(14.5, 13.5)}));
}

QImage render(const Drawing& drawing, int scale)
{
    // Transparent ARGB keeps everything outside the shapes clear; scaling the painter lets each
    // drawing keep its 16-unit coordinates, so scale 2 gives a 32 x 32 picture of the same shapes.
    QImage image(16 * scale, 16 * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    drawing(painter);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    // Exits with 2 on wrong usage and 1 when a picture cannot be written; the folder is not
    // created here, so it must already exist.
    if (argc != 2) {
        std::fprintf(stderr, "usage: DrawButtonBitmaps FOLDER\n");
        return 2;
    }
    // The numbers are the pictures' identity: append new pictures, never renumber.
    const std::vector<Drawing> pictures{
        drawCheck, drawCross, drawPlus, drawMinus, drawPencil, drawDisk, drawPrinter, drawMagnifier,
        drawCalculator, drawCalendar, drawQuestion, [](QPainter& painter) { drawArrow(painter, true); },
        [](QPainter& painter) { drawArrow(painter, false); }, drawRefresh, drawFunnel, drawFolder,
    };
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (std::size_t index = 0; index < pictures.size(); ++index) {
        const QString number = QString::number(index + 1);
        // The 2x picture is tried only after the 1x save succeeds, and the first failure ends the
        // run with the earlier pictures left written; the .png suffix selects the format.
        if (!render(pictures[index], 1).save(folder + QLatin1Char('/') + number + QStringLiteral(".png"))
            || !render(pictures[index], 2).save(folder + QLatin1Char('/') + number + QStringLiteral("@2x.png"))) {
            std::fprintf(stderr, "cannot write picture %s\n", qPrintable(number));
            return 1;
        }
    }
    return 0;
}
