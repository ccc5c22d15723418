/*
 * Paints each title of the grid's header as a raised button. The title's field, found by logical
 * index, supplies the grid's background callback and the sort picture. The text comes from the
 * model's header data.
 */
#include "controls/GridTitleHeader.h"

#include "controls/GridPictures.h"
#include "controls/TwwDBGrid.h"
#include "platform/dataset/DataSetTableModel.h"

#include <QPainter>

GridTitleHeader::GridTitleHeader(TwwDBGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid)
{
    // Clickable sections emit sectionClicked; with highlighting off, selecting cells does not
    // change how a title looks.
    setSectionsClickable(true);
    setHighlightSections(false);
}

void GridTitleHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // When a column has no field, it keeps the button colour and gets no callback and no picture.
    TField* field = grid_->DataModel()->fieldAt(logicalIndex);
    QColor background = palette().color(QPalette::Button);
    TwwDBGrid::TitleImage image = TwwDBGrid::TitleImage::None;
    if (field) {
        if (grid_->OnCalcTitleAttributes)
            grid_->OnCalcTitleAttributes(*grid_, *field, background);
        image = grid_->TitleImageOf(*field);
    }
    // The save and restore keep this section's pens from reaching the next section painted.
    painter->save();
    painter->fillRect(rect, background);
    // Light top and left edges over dark bottom and right edges give the raised look.
    painter->setPen(palette().color(QPalette::Light));
    painter->drawLine(rect.topLeft(), rect.topRight());
    painter->drawLine(rect.topLeft(), rect.bottomLeft());
    painter->setPen(palette().color(QPalette::Dark));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    QRect textRect = rect.adjusted(3, 0, -3, 0);
    if (image != TwwDBGrid::TitleImage::None) {
        const QPixmap picture = kv::gridPicture(image == TwwDBGrid::TitleImage::Ascending ? QStringLiteral("SORTASC")
                                                                                          : QStringLiteral("SORTDESC"),
                                                painter->device()->devicePixelRatioF());
        const QSize size = picture.deviceIndependentSize().toSize();
        // The picture sits 4 pixels in from the right and is centred vertically: with rect.right()
        // at 100 and width 9, it starts at x 87 and the text ends at 85.
        const QPoint topLeft(rect.right() - size.width() - 4, rect.center().y() - size.height() / 2);
        painter->drawPixmap(topLeft, picture);
        textRect.setRight(topLeft.x() - 2);
    }
    painter->setPen(palette().color(QPalette::ButtonText));
    // The text is centred and may wrap; with no model it is empty.
    painter->drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap,
                      model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString());
    painter->restore();
}
