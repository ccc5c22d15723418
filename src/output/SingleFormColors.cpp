/*
 * Loads a form's colour definition from the server and applies it to the head grid, its hints and
 * the single controls. Load must run first: it reads the definition, builds the colour components
 * and records the initial look. When the head grid's component has conditions, Load also creates
 * the colour filter, once. Painting and hints each fetch styling rows along, read the row's key
 * values from the components' key field list and hand them to the components. Read errors there
 * are swallowed, so the form keeps its own look.
 */
#include "output/SingleFormColors.h"

#include "controls/TFDBGrid.h"
#include "environment/TCodeConverter.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmSingle.h"
#include "framework/data/TextHelpers.h"
#include "framework/forms/TfrmSingle.h"
#include "output/TColorQBEForm.h"
#include "platform/dataset/TClientDataSet.h"

namespace kv {

namespace {

constexpr const char* HeadGridName = "gdHead";

} // namespace

SingleFormColors::SingleFormColors(TfrmSingle& form)
    : form_(form)
{
}

SingleFormColors::~SingleFormColors() = default;

QString SingleFormColors::DefinitionStatement(const QString& program)
{
    // The program code is upper-cased and quoted by sqlQuoted before it joins the statement.
    return QStringLiteral("SELECT NH003 FROM $$ADMNH WHERE NH001 = ") + sqlQuoted(program.toUpper());
}

QString SingleFormColors::ReadDefinition() const
{
    TBrokers* brokers = form_.Brokers();
    if (!brokers)
        return {};
    const Variant rows = brokers->CallCounter(
        QStringLiteral("SimpleSql"), Variant::arrayOf({DefinitionStatement(brokers->ProgramID), QStringLiteral("NH003"),
                                                       brokers->DBName, QStringLiteral("N")}));
    // The answer must be a two-dimensional array with at least one row; the first column of the
    // first row is the definition.
    if (!rows.isArray() || rows.dimensionCount() != 2 || rows.highBound(1) < rows.lowBound(1))
        return {};
    return rows.at(rows.lowBound(1), rows.lowBound(2)).toString();
}

void SingleFormColors::Load()
{
    const QString definition = ReadDefinition();
    const TdmSingle* module = form_.SingleModule();
    components_ = std::make_unique<TColorComponents>(&form_, QStringLiteral("head"), definition,
                                                     module ? module->KeyFields() : QString());
    components_->SaveInitialLook();
    const TColorComponent* head = components_->Find(QLatin1String(HeadGridName));
    // The filter is made only once; filter_ is a QPointer, so it reads null again if the form
    // deletes the filter.
    if (head && head->Conditions.Count() > 0 && !filter_) {
        filter_ = new TColorQBEForm(&form_, form_.Brokers(), head->Conditions);
        filter_->FormCreate();
    }
}

bool SingleFormColors::RunFilter(bool& enabled)
{
    TColorComponent* head = components_ ? components_->Find(QLatin1String(HeadGridName)) : nullptr;
    if (!filter_ || !head)
        return false;
    return filter_->Show(enabled, head->Conditions);
}

TClientDataSet* SingleFormColors::Styling() const
{
    TdmSingle* module = form_.SingleModule();
    TClientDataSet* styling = module ? module->cdsMainColor() : nullptr;
    // An inactive styling data set counts as none.
    return styling && styling->Active() ? styling : nullptr;
}

bool SingleFormColors::RowKeyValues(TwwDBGrid& grid, int row, Variant& values) const
{
    TClientDataSet* dataSet = grid.DataSet();
    if (!dataSet || !dataSet->Active() || !components_)
        return false;
    std::vector<Variant> keys;
    // Key fields are a comma list, trimmed, with empty parts skipped; a name the data set lacks
    // means the row has no keys.
    for (const QString& name : components_->KeyFields().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        TField* field = dataSet->FindField(name.trimmed());
        if (!field)
            return false;
        keys.push_back(dataSet->ValueAt(row, *field));
    }
    if (keys.empty())
        return false;
    // One key is passed as a plain value, several as an array: "CODE,LINE" gives an array of two.
    values = keys.size() == 1 ? keys.front() : Variant::arrayOf(keys);
    return true;
}

// The styling rows come a packet at a time, as the head's records do: they are
// fetched along until there are as many as the head has.
void SingleFormColors::FetchStylingAlong() const
{
    TClientDataSet* styling = Styling();
    TdmSingle* module = form_.SingleModule();
    if (!styling || !module || !module->cdsMain()->Active())
        return;
    const int headRecords = module->cdsMain()->RecordCount();
    // Stops when all rows are fetched, when the styling rows reach the head's count, or when a
    // packet brings nothing, so the loop cannot spin.
    while (!styling->AllRecordsFetched() && styling->RecordCount() < headRecords)
        if (styling->GetNextPacket() <= 0)
            break;
}

void SingleFormColors::PaintCell(TwwDBGrid& grid, TField& field, int row, QColor& background, QColor& text,
                                 QFont& font)
{
    Variant keys;
    try {
        FetchStylingAlong();
        TClientDataSet* styling = Styling();
        // components_ needs no check here: RowKeyValues returns false while it is null.
        if (styling && RowKeyValues(grid, row, keys))
            components_->PaintCell(grid, field, keys, *styling, background, text, font);
    } catch (const std::exception&) {
        // A styling row that cannot be read leaves the cell as the grid paints it.
    }
}

QString SingleFormColors::RowHint(int row)
{
    TwwDBGrid* grid = form_.HeadGrid();
    Variant keys;
    try {
        FetchStylingAlong();
        TClientDataSet* styling = Styling();
        if (!grid || !styling || !RowKeyValues(*grid, row, keys))
            return {};
        const QString hint = components_->RowHint(QLatin1String(HeadGridName), keys, *styling);
        return form_.KvConverter() ? form_.KvConverter()->ToDisplayText(hint) : hint;
    } catch (const std::exception&) {
        return {};
    }
}

void SingleFormColors::ShowRecord(TClientDataSet& styling)
{
    if (!components_)
        return;
    try {
        components_->ApplyRecord(styling);
    } catch (const std::exception&) {
        // The controls keep the look they have.
    }
}

void SingleFormColors::RestoreLook()
{
    if (components_)
        components_->RestoreInitialLook();
}

QString SingleFormColors::SwitchedOff() const
{
    return components_ ? components_->SwitchedOff() : QString();
}

} // namespace kv
