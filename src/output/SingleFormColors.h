// SingleFormColors: colour management of a single-head form (TfrmSingle): the
// form's colour components, read from the program's definition in "ADMNH", and
// its colour filter for the head grid's conditions.
//
// The head grid's cells and hints, and the single controls, are coloured from
// the data module's styling data set cdsMainColor, whose rows carry the head's
// key fields; the styling rows are fetched along as the grid shows more records.
// A program without a definition colours nothing and has no filter. A definition
// that cannot be read raises "颜色管理xml格式错误" from Load.
//
// Held by the form's hooks; it refers to the form and never outlives it. The
// colour filter is a child of the form.
#pragma once

#include "framework/forms/FormColors.h"
#include "output/TColorComponents.h"
#include "output/TColorQBEForm.h"

#include <QPointer>
#include <memory>

class TfrmSingle;

namespace kv {

class SingleFormColors : public FormColors {
public:
    explicit SingleFormColors(TfrmSingle& form);
    ~SingleFormColors() override;

    void Load() override;
    bool HasFilter() const override { return filter_ != nullptr; }
    bool RunFilter(bool& enabled) override;
    void PaintCell(TwwDBGrid& grid, TField& field, int row, QColor& background, QColor& text, QFont& font) override;
    QString RowHint(int row) override;
    void ShowRecord(TClientDataSet& styling) override;
    void RestoreLook() override;
    QString SwitchedOff() const override;

    TColorComponents* Components() const { return components_.get(); }
    TColorQBEForm* Filter() const { return filter_; }

    // The definition text of `program` as the server keeps it ("" when none).
    static QString DefinitionStatement(const QString& program);

private:
    QString ReadDefinition() const;
    TClientDataSet* Styling() const;
    // The head key values of grid row `row`; false when the row has none.
    bool RowKeyValues(TwwDBGrid& grid, int row, kv::Variant& values) const;
    void FetchStylingAlong() const;

    TfrmSingle& form_;
    std::unique_ptr<TColorComponents> components_;
    QPointer<TColorQBEForm> filter_;
};

} // namespace kv
