// TkvSearchDialog: the quick-locate component a form places on itself to find, in
// the records already loaded into a grid, the next record whose cell in a chosen
// column contains (or equals) a text. No server call is made.
//
// Execute checks the grid's data set, creates a TfrmSearchDlg, fills it (the last
// search text, the caption, the options, one entry per visible field: display label
// shown, field name kept), lets UserIntl replace its texts and font, fires
// OnInitDialog, shows it modally through the dialog service and keeps the search
// text for the next use. The form's Next button runs FindNext; its buttons close it
// with cancel, so Execute answers false unless a handler accepted the form.
//
// Events are replaceable handlers: OnInitDialog when the form is about to show,
// BeforeSearch before each search (throwing kv::SilentAbort stops that search
// quietly), AfterSearch after a search from the cursor (may change the outcome),
// OnSelectField when the user picks a field. Messages (blank text, not found) go
// through the dialog service when ShowMessages is on. A grid without an active data
// set raises ESearchError from Execute and from every search.
//
// The component does not own its grid or its texts (QPointer: a grid that goes away
// reads as none).
#pragma once

#include "conditions/DataSetTextSearch.h"
#include "platform/ui/DialogService.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class TClientDataSet;
class TKvUserIntl;
class TfrmSearchDlg;

enum TSearchOrigin { soFromCursor, soFromBeginning };
enum TSearchSortFields { sfSortByFieldName, sfSortByFieldNo };

class TkvSearchDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool CaseSensitive READ CaseSensitive WRITE SetCaseSensitive)
    Q_PROPERTY(bool ShowMessages READ ShowMessages WRITE SetShowMessages)
    Q_PROPERTY(bool WholeWordsOnly READ WholeWordsOnly WRITE SetWholeWordsOnly)

public:
    using DialogEvent = std::function<void(TfrmSearchDlg& dialog)>;
    using AfterSearchEvent = std::function<void(TfrmSearchDlg& dialog, bool& found)>;
    using SelectFieldEvent =
        std::function<void(TfrmSearchDlg& dialog, const QString& fieldName, const QString& displayLabel)>;

    explicit TkvSearchDialog(QObject* owner = nullptr);
    ~TkvSearchDialog() override;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool caseSensitive) { caseSensitive_ = caseSensitive; }
    TSearchDirection Direction() const { return direction_; }
    void SetDirection(TSearchDirection direction) { direction_ = direction; }
    TSearchOrigin Origin() const { return origin_; }
    void SetOrigin(TSearchOrigin origin) { origin_ = origin; }
    QObject* SearchGrid() const { return searchGrid_; }
    void SetSearchGrid(QObject* grid) { searchGrid_ = grid; }
    bool ShowMessages() const { return showMessages_; }
    void SetShowMessages(bool showMessages) { showMessages_ = showMessages; }
    TSearchSortFields SortFields() const { return sortFields_; }
    void SetSortFields(TSearchSortFields sortFields) { sortFields_ = sortFields; }
    TKvUserIntl* UserIntl() const { return userIntl_; }
    void SetUserIntl(TKvUserIntl* userIntl) { userIntl_ = userIntl; }
    bool WholeWordsOnly() const { return wholeWordsOnly_; }
    void SetWholeWordsOnly(bool wholeWordsOnly) { wholeWordsOnly_ = wholeWordsOnly; }
    // The text of the last use, offered again by the next.
    QString SearchText() const { return searchText_; }
    void SetSearchText(const QString& text) { searchText_ = text; }

    // Shows the dialog; true only when it was closed with the OK result.
    bool Execute();
    // Fills a form as Execute does (for a caller that shows the form itself).
    void FillForm(TfrmSearchDlg& form);
    // One search as the form's Next button runs it.
    void FindNext(TfrmSearchDlg& form);
    // The grid's active data set; raises ESearchError when there is none.
    TClientDataSet& CheckDataSet() const;

    DialogEvent OnInitDialog;
    DialogEvent BeforeSearch;
    AfterSearchEvent AfterSearch;
    SelectFieldEvent OnSelectField;

private:
    bool SearchFrom(TfrmSearchDlg& form, bool fromBeginning);
    void ShowMessage(TfrmSearchDlg& form, kv::DialogType type, const QString& text) const;
    void RunNextButton(TfrmSearchDlg& form);

    QString caption_ = QStringLiteral("Search text");
    bool caseSensitive_ = false;
    TSearchDirection direction_ = sdForward;
    TSearchOrigin origin_ = soFromCursor;
    QPointer<QObject> searchGrid_;
    bool showMessages_ = true;
    TSearchSortFields sortFields_ = sfSortByFieldName;
    QPointer<TKvUserIntl> userIntl_;
    bool wholeWordsOnly_ = false;
    QString searchText_;
};
