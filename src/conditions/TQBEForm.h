// TQBEForm: the modal condition dialog ("设置查询条件") of the single-head form.
// Over the fields of the head data set the user builds a condition in a grid of
// field / operator / value / logic rows (page "一般选项"), or free-hand in Memo1
// with a sort order from ListBox2 (page "高级设置"); caps the rows the server
// returns (cbTopRow); and keeps named schemes on the application server
// (lstCondition: save, open, delete, rename in place).
//
// The texts it builds are QbeConditionText's; the schemes' bodies
// QbeSchemeBody's; the store SavedConditions'. The calling form (the owner, a
// TfrmRadical) gives broker, data module, converter and the controls whose pick
// lists and check-box values the dialog offers. Messages and questions go
// through the form's converter and so through the dialog service; a server's
// refusal is shown with its reason and leaves the list as it was. A scheme that
// names a field the program no longer offers is applied without that row, and
// the user is told which; a body that cannot be read is reported by its name.
//
// The Q_INVOKABLE members are the scripted session's way into the dialog (a
// user's picks, by display label and operator caption).
#pragma once

#include "conditions/QbeConditionText.h"
#include "conditions/QbeSchemeBody.h"
#include "conditions/TRecordInfo.h"
#include "framework/forms/QueryForm.h"
#include "framework/forms/TKVForm.h"
#include "platform/automation/Variant.h"
#include "platform/ui/DialogService.h"

#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TBrokers;
class TdmRadical;

class TQBEForm : public TKVForm, public kv::QueryForm {
    Q_OBJECT

public:
    explicit TQBEForm(QWidget* owner);
    ~TQBEForm() override;

    void FormCreate() override;

    // kv::QueryForm
    void Prepare(const kv::QueryFormSetup& setup) override;
    void SetRowLimit(int rows) override;
    int RowLimit() const override;
    bool Execute(QString& condition, QString& sortText) override;
    bool RunScheme(const QString& name, int page, const QString& body, QString& condition,
                   QString& sortText) override;
    void Free() override { TKVForm::Free(); }

    // The result of the dialog's current state, without showing it.
    void BuildCondition(QString& condition, QString& sortText) const;
    // Applies a stored scheme; false with `reason` when its body cannot be read.
    bool ApplyScheme(int pageIndex, const QString& body, QString& reason);
    void RefreshSchemes();
    // Message `index` of the dialog's message list.
    QString Message(int index) const;

    const TRecordInfoList& Catalogue() const { return catalogue_; }
    QList<kv::QbeRow> GridRows() const;
    QStringList SortItems() const;
    bool ListBox2Checked(int row) const;

    // Scripted-session entries; each answers an error text, empty when done.
    Q_INVOKABLE QString ScriptAddRow(const QString& field, const QString& op, const QString& value,
                                     const QString& logic);
    Q_INVOKABLE QString ScriptAddSort(const QString& field, bool descending);
    Q_INVOKABLE QString ScriptSetLimit(const QString& rows);
    Q_INVOKABLE QString ScriptSetMemo(const QString& text);
    // The name typed into the name dialog and its OK pressed, its checks and
    // questions as they come; the dialog itself is not shown.
    Q_INVOKABLE QString ScriptSaveScheme(const QString& name);
    Q_INVOKABLE QString ScriptRenameScheme(const QString& oldName, const QString& newName);
    Q_INVOKABLE QString ScriptDeleteScheme(const QString& name);
    Q_INVOKABLE QStringList SchemeNames() const;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QTableWidget* sg1 = nullptr;
    QComboBox* cboField = nullptr;
    QComboBox* CbOperator = nullptr;
    QComboBox* cboValue = nullptr;
    QCheckBox* ckbValue = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QGroupBox* rgLogic = nullptr;
    QButtonGroup* rgLogicButtons = nullptr;
    QPushButton* BbAssign = nullptr;
    QPushButton* BBClear = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QWidget* Panel2 = nullptr;
    QComboBox* cbTopRow = nullptr;
    QGroupBox* lstConditionBox = nullptr;
    QTreeWidget* lstCondition = nullptr;
    QToolButton* btnInsert = nullptr;
    QToolButton* btnOpen = nullptr;
    QToolButton* btnDelete = nullptr;
    QToolButton* btnViewStyle = nullptr;
    QPushButton* BBOK = nullptr;
    QPushButton* BBCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool FormKeyDown(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction (TQBEForm.cpp).
    void CreateComponents();
    QWidget* CreateGridPage();
    QWidget* CreateAdvancedPage();
    QWidget* CreateRowLimitBar();
    QWidget* CreateSchemeList();
    void TranslateCaptions();
    void BuildCatalogue();
    void PageChanged();
    void BBOKClick();
    TBrokers* CallerBrokers() const;
    TdmRadical* CallerModule() const;
    QWidget* CallerForm() const;
    kv::QbeDateRules DateRules() const;

    // The grid (TQBEFormGrid.cpp).
    void ClearGrid();
    int AppendGridRow();
    void SetGridCell(int row, int column, const QString& text);
    QString GridCell(int row, int column) const;
    void EnterGridRow(int row);
    void FieldChosen(int row);
    void ValueLeft(int row);
    bool AddRowOnDown();
    void DeleteCurrentRow();
    bool RemoveRowsWithoutField();
    void PreEnterKeyRows();
    QString GridCondition() const;
    void ApplyGridScheme(const kv::QbeScheme& scheme, QStringList& dropped);

    // The advanced page and the sort lists (TQBEFormAdvanced.cpp).
    void FillSortFieldList();
    void FieldPicked();
    void BbAssignClick();
    void BBClearClick();
    void UpdateLogicState();
    void MoveToSortList(QListWidgetItem* item);
    void RemoveFromSortList(QListWidgetItem* item);
    QString AdvancedSortText() const;
    void ApplyAdvancedScheme(const kv::QbeScheme& scheme, QStringList& dropped);
    bool InSelectList(const QString& fieldName) const;
    QListWidgetItem* SortItemFor(const QString& fieldName) const;

    // The schemes (TQBEFormSchemes.cpp).
    void btnInsertClick();
    // Saves the current page under the name dialog's answer ([name, replace] or [""]).
    void SaveScheme(const kv::Variant& answer);
    void btnOpenClick();
    void btnDeleteClick();
    void SchemeEdited(QTreeWidgetItem* item);
    QString RenameScheme(QTreeWidgetItem* item, const QString& oldName, const QString& newName);
    kv::QbeScheme CurrentScheme() const;
    void SetViewStyle(int style);
    QTreeWidgetItem* SchemeItem(const QString& name) const;
    void ShowMessage(const QString& text, kv::DialogType type) const;
    void SchemesChangedOnServer();

    kv::QueryFormSetup setup_;
    TRecordInfoList catalogue_;
    QList<kv::QbeOperator> operators_;
    QStringList messages_;
    bool translated_ = false;
    bool activated_ = false;
    bool renaming_ = false;
};

namespace kv {
// Installs TQBEForm as the forms' query dialog (the module does at start-up).
void InstallQueryByExample();
} // namespace kv
