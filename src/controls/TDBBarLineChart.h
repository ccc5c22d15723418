// TDBBarLineChart: a data-aware chart over Qt Charts: bars of one number field
// and a line of another, per category of a third field (ChartCategorySums: the
// rows of a category are summed; categories in the order the data set shows its
// rows, so the chart follows the grid's sort). The bars stand on the left value
// axis, the line on the right one; the axes carry the fields' display labels as
// titles, the legend names both series, and resting the mouse on a bar or a
// point of the line shows its category and value as a tooltip.
//
// It shows what its data source's data set holds and follows its changes (new
// result, sort, records appended, layout, open and close); without a data
// source it shows nothing and follows nothing. Values are the fields' values;
// the texts of the tooltips come from ValueText (the owner's number format;
// default: the plain number).
//
// Its context menu offers the export of the picture (PNG): the file name is
// asked through the dialog service, the file is replaced atomically, a file
// that cannot be written is reported in an error box. The entry is disabled
// while the chart has no points. Owned by its Qt parent; GUI thread only.
#pragma once

#include <QChartView>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QBarSet;
class QLineSeries;
class TDataSource;
class TField;

namespace kv {
struct ChartCategory;
}

class TDBBarLineChart : public QChartView {
    Q_OBJECT

public:
    // The text of `value`, a sum of `field`'s values, as the user reads numbers.
    using ValueTextEvent = std::function<QString(TField& field, double value)>;

    explicit TDBBarLineChart(QWidget* owner = nullptr);
    ~TDBBarLineChart() override;

    TDataSource* DataSource() const { return source_; }
    void SetDataSource(TDataSource* source);
    void SetFields(const QString& categoryField, const QString& barField, const QString& lineField);

    ValueTextEvent ValueText;

    // Builds the series again from the data set.
    void Refresh();

    // The tooltip of point `index` of series `series` (0 the bars, 1 the line).
    QString PointToolTip(int series, int index) const;
    // The context menu's export: asks for a file, writes it; true when written.
    bool ExportPicture();
    // Writes the chart's picture as PNG to `fileName`; the error text, or empty.
    QString WritePicture(const QString& fileName);
    QAction* ExportAction() const { return exportAction_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void HandleDataEvent(int event);
    void FitCategoryLabels();
    void ShowCategories(const QList<kv::ChartCategory>& categories);
    TField* FieldNamed(const QString& name) const;
    QString TextOf(const QString& fieldName, double value) const;
    QString LabelOf(const QString& fieldName) const;
    void ShowToolTip(int series, int index, bool shown);

    QPointer<TDataSource> source_;
    QString categoryField_;
    QString barField_;
    QString lineField_;
    QList<QString> categoryLabels_;
    QList<double> barValues_;
    QList<double> lineValues_;
    QAction* exportAction_ = nullptr;
};
