// GridTitleHeader: the title row of TwwDBGrid. Each title is drawn as a raised
// button with its field's display label, the background the grid's
// OnCalcTitleAttributes gives and, at its right, the sort picture ("SORTASC" or
// "SORTDESC") the grid's OnCalcTitleImage asks for. Clicks are reported through
// QHeaderView's sectionClicked; the grid decides what a title button does.
// Owned by its grid.
#pragma once

#include <QHeaderView>

class TwwDBGrid;

class GridTitleHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit GridTitleHeader(TwwDBGrid* grid);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    TwwDBGrid* grid_;
};
