// TfrmBase: the browse-and-maintain form over the data module's main data set
// cdsMain. It adds to the form root the main menu, the tool bar and the status
// bar; the commands Add, Query, Edit, Delete, Print, the navigation and Exit,
// enabled by the user's rights, by who created the current record, by the
// form's command mask and by the edit mode; the edit-mode machine (browse, edit,
// add) with its questions on cancel, Escape and close; requerying cdsMain and
// the colour data; field access by price and amount rights; required fields;
// per-user settings; and saved field layouts ("views", see GridViewFile).
//
// The data module is a TdmBase (or a descendant); without one the commands do
// nothing. Every question and message goes through the broker's coded messages
// and so through the dialog service. Saving a change belongs to descendants
// (DoSave); this level only cancels and deletes.
//
// Components by name, as scripts and language files address them: the menus
// MenuItem1, MenuItem11, MenuItem16 with the actions miAdd ... miExit, the tool
// bar ToolBar1 with btnAdd ... btnReFresh, the status bar Status with five
// panels. Descendants put their own controls into ClientArea().
#pragma once

#include "framework/forms/TfrmRadical.h"
#include "framework/rules/CommandRights.h"

#include <QPointer>
#include <exception>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TClientDataSet;
class TField;
class TdmBase;
class TMT_Doc;

namespace kv {
class QueryForm;
}

class TfrmBase : public TfrmRadical {
    Q_OBJECT
    Q_PROPERTY(int EditMode READ EditMode)
    Q_PROPERTY(QString RequiredFields READ RequiredFields WRITE SetRequiredFields)

public:
    enum EditModes { emBrowse = 0, emEdit = 1, emAdd = 2 };

    explicit TfrmBase(QWidget* owner = nullptr);
    ~TfrmBase() override;

    void FormCreate() override;

    // Virtual operations added by this level, in slot order.
    virtual bool DoAdd(bool askFirst);
    virtual bool DoEdit();
    virtual bool DoDelete(bool confirm);
    virtual bool DoQuery() { return true; }
    virtual bool DoPrint() { return true; }
    // Saving belongs to descendants; here nothing is saved and the answer is false.
    virtual bool DoSave() { return false; }
    virtual bool DoCancel(bool ask);
    virtual void DoExit();
    virtual void ViewDocument() {}
    virtual void ApplyRightsToCommands();
    virtual void ApplyQueryCondition() {}
    // True keeps a pending edit that the user declined to cancel.
    virtual bool CancelVetoed() { return false; }
    virtual bool CheckRequired(TClientDataSet& dataSet);
    virtual void SetStatusMode(int mode);
    virtual void OnRecordChange(TClientDataSet& dataSet);
    virtual void SaveView();
    virtual void LoadView();
    virtual void AfterLoadView() {}
    virtual QString CopyText(const QString& text) { return text; }
    virtual void ApplyColorFilter(const QString& where, const QString& order);
    virtual bool RefreshColorData();
    virtual bool AfterColorRequery() { return false; }
    // What a requery sends to the data set's provider: the condition and the order.
    virtual kv::Variant DataRequestFor(TClientDataSet& dataSet, const QString& condition, const QString& order);

    // Overrides of the form root.
    void AfterShow() override;
    void SetupControls() override;
    void LoadUserRights() override;
    void ReadClientProfile() override;
    void LoadRequiredFields() override;
    void UpdateCommandStates() override;
    QString GetHelpKey(const QString& base) const override;

    TdmBase* BaseModule() const;
    int EditMode() const { return editMode_; }
    void SetEditMode(int mode);
    // Requeries a data set with a where text ("All" for none) and an order text;
    // false when it failed (logged, the data set left closed, a lost connection
    // already told to the user).
    bool SetMainFilter(TClientDataSet& dataSet, const QString& where, const QString& order);
    // A command that met a lost application server (its daemon stopped or was
    // restarted) calls ReportLostConnection with its error: when the module's
    // connection is gone the user is told, nothing of the form's data is
    // dropped, and the next command calls ResumeServerSession first, which logs
    // in again (raising when the server is still away or refuses the login).
    // ReportLostConnection is true when the connection was the cause.
    bool ReportLostConnection(const std::exception& error);
    void ResumeServerSession();
    bool ServerSessionLost() const { return serverSessionLost_; }
    // how: "ReadOnly" or "Disabled"; list: "dataSet:field,field;...".
    void ApplyFieldAccess(const QString& list, const QString& how);
    QString RequiredFields() const { return requiredFields_; }
    void SetRequiredFields(const QString& fields) { requiredFields_ = fields; }
    void MergeRequiredFields(const QString& list);
    void AddRequiredFields(const QString& list);
    // A per-user boolean setting of this program, read through the counter service.
    bool GetUserDefine(const QString& section, const QString& key, bool defaultValue);
    // Leaving a date edit with nothing but separators clears its field.
    void DateFieldDBComboDlgExit(QWidget* control);

    // The form-format document of this program, read from the server on first use.
    TMT_Doc& FormatDocument();

    const kv::CommandRights& Commands() const { return commands_; }
    QString PriceFields;
    QString AmountFields;
    QString DocumentFields;
    bool CloseOnCancel = false;
    bool FocusPageOne = true;
    bool KeepOnAdd = true;
    bool PreviewFlag = false;
    // A change is waiting that a declined cancel still drops (see DoCancel).
    bool PendingFlag = false;
    QString LastWhere() const { return lastWhere_; }
    QString LastOrder() const { return lastOrder_; }

    // The query-by-example dialog (QueryForm.h). A form may defer making it
    // (DeferQBEForm): it is then made on the first request, since most starts
    // never open it. The form frees it when it closes if it owns it.
    kv::QueryForm* QBEForm() const;
    // Whether the form has the dialog, made or still deferred; makes nothing.
    bool HasQBEForm() const { return qbeForm_ || qbeFormMaker_.make; }
    bool QBEFormMade() const { return qbeForm_ != nullptr; }
    void SetQBEForm(kv::QueryForm* form, bool owned);
    // `make` makes the dialog (which the form then owns) on the first request;
    // `prepare` runs on it right after it is the form's.
    struct QueryFormMaker {
        std::function<kv::QueryForm*()> make;
        std::function<void(kv::QueryForm&)> prepare;
    };
    void DeferQBEForm(QueryFormMaker maker);

    // Menu and tool bar groups, so descendants insert their menus in order.
    void InsertMenu(QMenu* menu, int group);
    QWidget* ClientArea() const { return clientArea_; }
    QLabel* StatusPanel(int index) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void FormClose(TCloseAction& action) override;
    void ShowHandlerError(const std::exception& error) override;
    std::function<void()> CaptureHandlerState() override;

    // The handlers of the menu items (the tool buttons share them).
    void miFirstClick();
    void miPriorClick();
    void miNextClick();
    void miLastClick();
    void miToolBarClick();
    void miManagerClick();
    void MenuItem11Click();
    void mnSearchClick();
    void NGClick() { SaveView(); }
    void miViewItemClick() { ViewDocument(); }

    // F2, F3 and F4 on a read-only control only give the focus back; Esc cancels
    // an edit, or closes the form in browse mode.
    bool FormKeyDown(QKeyEvent* event) override;
    // Required fields the form-format document marks ("Components/*[Required='-1']"),
    // as "dataSet:field" entries of the controls they name.
    virtual QString RequiredFieldsOfFormat();
    static QString withMainDataSet(const QString& list);
    void FocusFieldControl(TClientDataSet& dataSet, TField& field);
    // A view the user asked to save that could not be written: logged and said.
    void ReportViewNotSaved(const QString& reason);
    // Closing question while editing; true when the form may close.
    bool FormCloseQuery();
    QWidget* ActiveGrid() const;
    void FollowFocus();
    void UpdateSearchCommand();
    QAction* AddMenuAction(QMenu* menu, const char* name, const QString& caption, const QString& shortcut,
                           std::function<void()> handler);
    QToolButton* AddToolButton(const char* name, const QString& caption, int image, QAction* menuAction);
    QToolBar* ToolBar() const { return toolBar_; }

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void ApplyCommandStates(const kv::CommandStates& states);
    void ApplyExtraRights();
    void UpdateRecordCounter();
    void RepointDataSources();
    void HookDataModule();
    TClientDataSet* MainDataSet() const;
    bool HasCurrentRecord() const;
    bool IsEditing() const;
    QString ModeText(int mode) const;
    QString ViewFolder() const;
    QList<TClientDataSet*> ViewDataSets() const;
    void LogFailure(const QString& source, const QString& message) const;

    void ApplyFormatDocument();
    [[noreturn]] void RaiseRequeryFailure() const;

    std::unique_ptr<TMT_Doc> formatDocument_;
    int editMode_ = emBrowse;
    kv::CommandRights commands_;
    QString requiredFields_;
    QString lastWhere_;
    QString lastOrder_;
    // Why the last requery failed; empty after one that worked.
    QString requeryFailure_;
    bool serverSessionLost_ = false;
    kv::QueryForm* qbeForm_ = nullptr;
    bool ownsQbeForm_ = false;
    QueryFormMaker qbeFormMaker_;
    QPointer<QWidget> activeControl_;
    QMetaObject::Connection focusFollower_;

    QVBoxLayout* layout_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QWidget* clientArea_ = nullptr;
    QStatusBar* status_ = nullptr;
    QList<QLabel*> panels_;
};
