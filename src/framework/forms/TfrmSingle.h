// TfrmSingle: the form over one head table. Its page control pgHead holds the
// head pages (tbsHead1 first, which descendants fill), the page of user-defined
// fields tbsUDF (24 edits, hidden until fields are bound) and last the browse
// page tbsBrowse with the head grid gdHead over cdsMain.
//
// It adds to the browse form save and cancel, page rights and keyboard paging
// (HeadPageRules), the Enter rules of head input, the calculator, the grid's
// sort, key-title colour, link cells that open other programs (ProgramLinks),
// selection for batch work, the attachment removal after a delete, the open-mode
// start actions and the close that frees the form with the controller's result
// code (1 for open modes 7 and 8, else 2). Open mode 11 imports records from an
// import text (DataImport) and closes; a text that cannot be imported whole is
// reported with what was saved. The print menus list the report's voucher formats
// with this machine's default (TUserDefIni). The user-defined edits bind the
// head's "UDFnn" fields, take their labels from "ADMMD" and look values up by the
// form-format document; computed fields are recomputed when a field they depend
// on changes (TfrmSingleUserFields.cpp).
//
// Query by example lives above this level: the form creates its dialog through
// QueryForm (TfrmSingleQuery.cpp) and lists the saved conditions of the query
// button's drop-down (SavedConditions). Colour conditions, options and print
// output live above this level too; the form reaches them through
// SingleFormHooks, which do nothing until a higher level fills them. Messages go through the
// broker's coded messages and so through the dialog service.
#pragma once

#include "framework/data/NumberDisplaySettings.h"
#include "framework/forms/GridExport.h"
#include "framework/forms/QueryForm.h"
#include "framework/forms/TfrmBase.h"
#include "framework/rules/ProgramLinks.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QTabWidget;
class TFDBGrid;
class TKvBtnDBEdit;
class TwwDBGrid;
class TdmSingle;
class TField;
class UserFieldHooks;

namespace kv {
struct DataImportDocument;
class FormColors;
class NameValueList;
}

// The links to the higher levels; every one may stay empty.
struct SingleFormHooks {
    std::function<bool(QString& where, QString& order)> runQuery;       // in place of the query dialog
    std::shared_ptr<kv::FormColors> colors;                             // colour conditions and their filter
    std::function<void()> options;                                      // options dialog
    kv::GridExportHook exportGrid;                                      // spreadsheet export
};

class TfrmSingle : public TfrmBase {
    Q_OBJECT

public:
    explicit TfrmSingle(QWidget* owner = nullptr);
    ~TfrmSingle() override;

    void FormCreate() override;

    // Overrides of the browse form.
    void LoadUserRights() override;
    void SetupControls() override;
    void AfterShow() override;
    void UpdateCommandStates() override;
    void SetStatusMode(int mode) override;
    bool DoAdd(bool askFirst) override;
    bool DoEdit() override;
    bool DoDelete(bool confirm) override;
    bool DoQuery() override;
    bool DoSave() override;
    bool DoCancel(bool ask) override;
    // In edit or add mode the key fields are checked first, then the required list.
    bool CheckRequired(TClientDataSet& dataSet) override;
    // F2 on a user-defined edit opens its lookup (or the phrases).
    void OnF2Key(int key, QWidget* control) override;

    // After an OK in the options dialog (TfrmSingleOptions.cpp): keep-on-add and
    // focus-page-one act at once, colour management switched off stops colouring
    // (switched on, it starts at the next opening), and the numbers of every
    // grid and edit show by the new switches.
    void ApplyUserOptions(bool keepOnAdd, bool focusPageOne, bool colorManaged,
                          const kv::NumberDisplaySettings& numbers);
    // The number switches changed: shows every grid and data edit again.
    virtual void NumberDisplayChanged();

    // Virtual operations this level adds.
    virtual void pgHeadChange();
    virtual void UpdateBatchCommands();
    virtual void OpenLinkedProgram(TwwDBGrid& grid, TClientDataSet& dataSet);
    // Adds every record of an import text (see DataImport.h); a non-empty text
    // makes the form close right after it is shown, whatever the outcome.
    virtual void ImportData(const QString& text);
    // Runs the saved condition captioned `caption` (an item of mnCondition).
    virtual void RunSavedCondition(const QString& caption);
    // Fills mnCondition with the user's saved conditions of this program; the
    // query button drops it down only when there is one.
    void BuildConditionMenu();
    // The print key field's name (PrintKeyField, else the first key field): the
    // voucher formats' default is kept per report setting and this name.
    virtual QString PrintKeyValue() const;
    // Adds to the required list every combo box the user must fill (see the .cpp).
    virtual void CollectComboRequiredFields();
    // Fills `menu` with the report's formats from "WARRANT" (when empty, or always
    // with `rebuild`) and ticks the format stored as this machine's default.
    virtual void FillVoucherFormats(QMenu* menu, bool rebuild);
    // Binds the user-defined edits to the "UDFnn" fields of cdsMain and labels them.
    virtual void SetupUserFields();
    // The button hints and hints of the bound user-defined edits.
    virtual void SetUserFieldHints();
    // Reads the computed fields that depend on head fields and hooks those
    // fields (UserFieldHooks); a change recomputes through RecomputeUserFields.
    virtual void LoadUserFieldDefinitions();
    // Recomputes the computed fields that depend on `changed`; a related name
    // without a head field takes its value from `extraValues` when given.
    virtual void RecomputeUserFields(TField& changed, const kv::NameValueList* extraValues = nullptr);

    void EnableHeadPages(bool editing);
    // Controls bound to a key field of cdsMain: disabled while a record is edited.
    void EnableKeyFieldControls(bool enabled);
    // Hands the control's value to the calculator and writes the answer back:
    // into the bound field (x100 for a field shown as a percentage) or a plain edit.
    void InsertCalculatorValue(QWidget* control);
    // Asks to set or clear the ticked format as this machine's default and keeps it.
    void MenuItemVoucherFormatClick(QAction* item);
    // Values of the data module's key fields, joined by `separator`.
    QString KeyText(const QString& separator) const;
    // Exports a grid of this form to a spreadsheet as its export entry does
    // (TfrmSingleExport.cpp); a named file is written without the open question.
    kv::GridExportResult ExportGrid(TwwDBGrid& grid, bool withFormats, const QString& fileName = {});

    QTabWidget* HeadPages() const { return pgHead_; }
    QWidget* HeadPage() const { return tbsHead1_; }
    QWidget* BrowsePage() const { return tbsBrowse_; }
    TFDBGrid* HeadGrid() const { return gdHead_; }
    TdmSingle* SingleModule() const;
    QStringList LinkFields() const { return linkFields_; }
    QList<TKvBtnDBEdit*> UserFieldEdits() const { return udfEdits_; }

    // Controls whose Enter moves to the next page, and the control whose Enter saves.
    QList<QWidget*> PageEndControls;
    QWidget* LastHeadControl = nullptr;
    bool CloseAfterSave = false;
    // Set by an import: the form closes right after it is shown.
    bool CloseAfterShow = false;
    QString PrintKeyField;
    // Records are coloured by the colour conditions (the user's setting).
    bool ColorManaged = false;
    SingleFormHooks Hooks;

protected:
    void FormClose(TCloseAction& action) override;
    bool FormKeyDown(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void miOKClick();
    void miCancelClick();
    // Shows the colour filter; colour management switched off there ends the
    // colouring at once. The head's colours are then fetched again.
    void btnColorQueryClick();
    // The colour data go with the conditions the user switched off.
    kv::Variant DataRequestFor(TClientDataSet& dataSet, const QString& condition, const QString& order) override;
    // Remembers the head's where and order, which the colour filter fetches the colours by again.
    void ApplyColorFilter(const QString& where, const QString& order) override;
    // The two export entries: the head grid, with and without formats.
    virtual void miTable2ExcelClick();
    virtual void miTable2Excel2Click();
    // What the export of `grid` needs from this form.
    virtual kv::GridExportRequest ExportRequest(TwwDBGrid& grid, bool withFormats);
    // The export entries are enabled when their grid has records to export.
    virtual void UpdateExportCommands();
    void miPrintClick();
    void miPreviewClick();
    void miBBSelectAllClick();
    void miBBUnSelectAllClick();
    void miBBPrintClick();
    void gdHeadDblClick();

private:
    void BuildEnterLists();
    void WarnRequeryFailed();
    void PrepareQueryForm();
    void PrepareQueryForm(kv::QueryForm& form, const kv::QueryFormSetup& setup);
    bool CanQuery() const;
    // Requeries cdsMain with a confirmed condition (TfrmSingleQuery.cpp).
    void RunQueryTexts(const QString& where, const QString& order, int rowLimit);
    void BuildSingleMenus();
    void BuildSingleToolBar();
    void BuildPages();
    void BuildUserFieldPage();
    void HookGrid();
    void SetupColors();
    void EndColorManagement();
    QString ColorHintAt(const QPoint& position);
    void RunStartActions();
    void LoadLinkFields();
    bool HandlePaging(QKeyEvent* event);
    bool HandleEnter(QKeyEvent* event);
    void MoveToNextPage();
    bool IsLinkField(const QString& fieldName) const;
    QString LinkFieldUnder(const QPoint& position) const;
    void RemoveAttachments(const QString& keyText);
    bool HandleCalculatorKey(QKeyEvent* event);
    void UpdatePrintCommands();
    void UpdateColorCommand(bool queryAllowed);
    void ImportRecords(const kv::DataImportDocument& document);
    void ShowImportError(const QString& message);
    void TickDefaultFormat(QMenu& menu);
    QString UserFieldLabel(const QString& fieldName, int number, const kv::Variant& labels) const;
    void UserFieldLookUp(TKvBtnDBEdit& edit);

    QTabWidget* pgHead_ = nullptr;
    QWidget* tbsHead1_ = nullptr;
    QWidget* tbsUDF_ = nullptr;
    QWidget* tbsBrowse_ = nullptr;
    TFDBGrid* gdHead_ = nullptr;
    QList<TKvBtnDBEdit*> udfEdits_;
    std::unique_ptr<UserFieldHooks> userFieldHooks_;
    QMenu* mnCondition_ = nullptr;
    QStringList linkFields_;
    int previousPage_ = 0;
    bool linkArmed_ = false;
    bool startFiltered_ = false;
    // The start's settings for the query dialog, while it is not made yet.
    std::optional<kv::QueryFormSetup> deferredQuerySetup_;
    bool revertingPage_ = false;
    QString colorWhere_;
    QString colorOrder_;
};
