/*
 * Shows a modal search form for the active dataset behind the search grid and searches that
 * dataset each time the user presses Next. Execute checks the dataset and builds a TfrmSearchDlg.
 * FillForm then loads the form from this object's settings and routes Next and field picks back
 * here, and the typed text is kept after the form closes. RunNextButton turns search failures into
 * message boxes so they do not leave the button's slot. CheckDataSet runs again at each step, so a
 * dataset that has become inactive is reported as ESearchError instead of being searched.
 */
#include "conditions/TkvSearchDialog.h"

#include "conditions/ESearchError.h"
#include "conditions/TKvUserIntl.h"
#include "conditions/TfrmSearchDlg.h"
#include "controls/TwwDBGrid.h"
#include "platform/dataset/SilentAbort.h"
#include "framework/forms/GridDataSource.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TDataSource.h"
#include "platform/ui/DialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <algorithm>

using kv::DialogService;
using kv::DialogType;

namespace {

struct FieldEntry {
    QString displayLabel;
    QString fieldName;
};

// Collects the visible fields in dataset order. With sfSortByFieldName it sorts them by
// upper-cased display label in locale order, and the stable sort keeps dataset order among equal
// labels.
QList<FieldEntry> visibleFields(const TClientDataSet& dataSet, TSearchSortFields order)
{
    QList<FieldEntry> entries;
    for (const TField* field : dataSet.Fields()) {
        if (field->Visible())
            entries.append({field->DisplayLabel(), field->FieldName()});
    }
    if (order == sfSortByFieldName) {
        std::stable_sort(entries.begin(), entries.end(), [](const FieldEntry& a, const FieldEntry& b) {
            return QString::localeAwareCompare(a.displayLabel.toUpper(), b.displayLabel.toUpper()) < 0;
        });
    }
    return entries;
}

} // namespace

TkvSearchDialog::TkvSearchDialog(QObject* owner)
    : QObject(owner)
{
}

TkvSearchDialog::~TkvSearchDialog() = default;

TClientDataSet& TkvSearchDialog::CheckDataSet() const
{
    TDataSource* source = kv::gridDataSource(searchGrid_);
    TClientDataSet* dataSet = source ? source->DataSet() : nullptr;
    // A missing source, a missing dataset and an inactive one all throw ESearchError, with the
    // user's text when userIntl_ is set and the default text otherwise.
    if (!dataSet || !dataSet->Active())
        throw ESearchError(userIntl_ ? userIntl_->UserMessages().DataSetInactive : TKvUserMessages().DataSetInactive);
    return *dataSet;
}

bool TkvSearchDialog::Execute()
{
    CheckDataSet();
    auto* ownerWidget = qobject_cast<QWidget*>(parent());
    // The form lives on this stack frame, and the lambdas set in FillForm capture it by reference,
    // so they are valid only while execModal runs.
    TfrmSearchDlg form(ownerWidget ? ownerWidget->window() : nullptr);
    FillForm(form);
    if (OnInitDialog)
        OnInitDialog(form);
    const int result = DialogService::current().execModal(form);
    // The text is kept even when the form is cancelled, and the next FillForm shows it again.
    searchText_ = form.SearchText();
    return result == QDialog::Accepted;
}

void TkvSearchDialog::FillForm(TfrmSearchDlg& form)
{
    const TClientDataSet& dataSet = CheckDataSet();
    form.cbbText->setEditText(searchText_);
    form.setWindowTitle(caption_);
    form.chkCase->setChecked(caseSensitive_);
    form.chkWholeWords->setChecked(wholeWordsOnly_);
    (direction_ == sdForward ? form.rbForward : form.rbBackward)->setChecked(true);
    (origin_ == soFromCursor ? form.rbCursor : form.rbBeginning)->setChecked(true);

    QStringList labels;
    QStringList names;
    for (const FieldEntry& entry : visibleFields(dataSet, sortFields_)) {
        labels.append(entry.displayLabel);
        names.append(entry.fieldName);
    }
    form.SetFields(labels, names);
    if (userIntl_) {
        form.setFont(userIntl_->DialogFont());
        form.ApplyCaptions(userIntl_->UserDialogInfo());
    }
    form.OnFindNext = [this, &form] { RunNextButton(form); };
    form.OnFieldPicked = [this, &form](int index) {
        // The bound check drops the -1 index of an empty combo.
        if (OnSelectField && index >= 0 && index < form.FieldNames.size())
            OnSelectField(form, form.FieldNames.at(index), form.cbbFields->itemText(index));
    };
}

void TkvSearchDialog::RunNextButton(TfrmSearchDlg& form)
{
    // A SilentAbort is swallowed without a message.
    try {
        FindNext(form);
    } catch (const kv::SilentAbort&) {
        // A handler has told the user already.
    } catch (const ESearchError& error) {
        ShowMessage(form, DialogType::Error, error.message());
    } catch (const std::exception& error) {
        ShowMessage(form, DialogType::Error, QString::fromUtf8(error.what()));
    }
}

void TkvSearchDialog::FindNext(TfrmSearchDlg& form)
{
    if (BeforeSearch)
        BeforeSearch(form);
    const TKvUserMessages messages = userIntl_ ? userIntl_->UserMessages() : TKvUserMessages();
    // The blank check applies only when showMessages_ is set; otherwise an empty text is searched.
    if (showMessages_ && form.SearchText().isEmpty()) {
        ShowMessage(form, DialogType::Error, messages.SearchedTextBlank);
        form.cbbText->setFocus();
        return;
    }
    CheckDataSet();
    // From the beginning: if the first search finds a match, it returns at once without calling
    // AfterSearch. If not, a second search runs from the cursor. The origin is switched to cursor
    // either way, so the next press continues from the match.
    if (form.rbBeginning->isChecked()) {
        const bool found = SearchFrom(form, true);
        form.rbCursor->setChecked(true);
        if (found)
            return;
    }
    bool found = SearchFrom(form, false);
    if (AfterSearch)
        AfterSearch(form, found);
    if (!found && showMessages_)
        ShowMessage(form, DialogType::Information, messages.NotFoundText(form.SearchText()));
}

bool TkvSearchDialog::SearchFrom(TfrmSearchDlg& form, bool fromBeginning)
{
    TClientDataSet& dataSet = CheckDataSet();
    TField* field = dataSet.FindField(form.SelectedFieldName());
    // An empty or unknown field name ends as not found.
    if (!field)
        return false;
    TTextSearchOptions options;
    options.text = form.SearchText();
    options.caseSensitive = form.chkCase->isChecked();
    options.wholeWordsOnly = form.chkWholeWords->isChecked();
    options.direction = form.rbForward->isChecked() ? sdForward : sdBackward;
    options.fromBeginning = fromBeginning;
    // The user searches for what the grid shows: a coded column shows texts.
    if (auto* grid = qobject_cast<TwwDBGrid*>(searchGrid_.data()))
        options.cellText = [grid](int row, TField& cellField) { return grid->CellText(row, cellField); };
    return SearchDataSet(dataSet, *field, options);
}

void TkvSearchDialog::ShowMessage(TfrmSearchDlg& form, DialogType type, const QString& text) const
{
    // The message box takes the form's window title as its caption.
    DialogService::showText(type, form.windowTitle(), text);
}
