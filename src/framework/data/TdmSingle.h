// TdmSingle: the data module behind screens with one head grid. On top of
// TdmBase it saves changes and reports every record the server refused (shown
// to the user, two lines in the program's log), checks base-data rights before
// a save, carries key values over into the next new record, fills default
// values into new records, sorts the head grid by a clicked column (ascending,
// then descending, then ascending again), adds the "MultiSelected" selection
// column to cdsMain, keeps the record colour in step while scrolling, and
// installs the amount formats of the company currency. A new record gets the
// values of the computed fields the administrator defined for it (TUDFFields).
//
// What it needs of its form (sort and colour options, the grid's selection, the
// colour components, showing a save error) comes through SingleFormHooks; each
// missing hook means "off" or "nothing to do", and a save error without a hook
// goes to the dialog service. Spreadsheet export is not here.
//
// Detail data sets name their master source with SetMasterSource; the rights
// check looks for the one whose master is dsMain.
#pragma once

#include "framework/data/CurrencySetting.h"
#include "framework/data/NameValueList.h"
#include "framework/data/TdmBase.h"

#include <QHash>
#include <QPointer>

class TdmSingle : public TdmBase {
    Q_OBJECT

public:
    static constexpr const char* SelectionFieldName = "MultiSelected";

    struct SingleFormHooks {
        std::function<bool()> sortEnabled;                          // the form's sort option
        std::function<bool()> colorEnabled;                         // the form's colour option
        std::function<bool()> scrollSuppressed;                     // true while the form scrolls for itself
        std::function<bool(TClientDataSet&)> isRecordSelected;      // the grid selects the current record
        std::function<void(bool adding)> refreshColorData;          // the form's colour data again
        std::function<void()> refreshColorComponents;
        std::function<void(TClientDataSet& colorRecord)> showRecordColor;
        std::function<void()> refreshGrid;                          // the record count changed under the grid
        std::function<void(const QString& message)> showSaveError;  // a refused record, in the UI script
        std::function<void(TClientDataSet&)> beforeOpen;            // the form's own before-open
    };

    explicit TdmSingle(QObject* owner = nullptr);
    ~TdmSingle() override;

    SingleFormHooks SingleForm;

    // What the shell handed with open modes 7 and 8 (add or edit, then close):
    // the module's own code reads it while it fills the record.
    kv::Variant RunModeArgument;

    // Carry-over of key values.
    kv::NameValueList CopyKeyValues;
    QString SerialKeyField() const { return serialKeyField_; }
    int KeyFieldCount() const { return keyFieldCount_; }
    bool Copying() const { return copying_; }
    void SetKeyFields(const QString& keyFields) override;
    void SetCopying(bool on);
    void SaveCopyKeys();
    void RestoreCopyKeys();
    void ClearCopyKeys();

    // Fills `dataSet`'s computed fields of `kind` (filter "Y"/"N"/all, see
    // TUDFFields) for the program: a new head record gets those without related
    // fields (TdmSingleUserFields.cpp).
    virtual void LoadUserFieldSettings(const QString& kind, const QString& flag, TClientDataSet& dataSet);

    // 2 x N: row 0 column names, row 1 values, written into every new record.
    kv::Variant DefaultValues;
    void ApplyDefaultValues();

    // Sorting of cdsMain by a clicked column.
    QString SortField;
    QString DefaultOrder;
    void SortByField(const QString& fieldName);

    // The selection column.
    TField* MultiSelected() const;
    bool SelectionVisible() const { return selectionVisible_; }
    void SetSelectionVisible(bool on);

    // Detail data sets and their master.
    void SetMasterSource(TClientDataSet& detail, TDataSource* master);
    TDataSource* MasterSourceOf(TClientDataSet& detail) const;

    bool ApplyDataSet(TClientDataSet& dataSet) override;
    virtual bool CheckSaveRights();
    void InstallCurrencyFormats();
    // Hands the colour record of cdsMain's current record to the form.
    void UpdateRecordColor();

    void cdsMainBeforeOpen(TClientDataSet& dataSet) override;
    void cdsMainAfterScroll(TClientDataSet& dataSet) override;
    virtual void cdsMainReconcileError(TClientDataSet& dataSet, const EReconcileError& error,
                                       TUpdateKind updateKind, TReconcileAction& action);

protected:
    void SetDefaultValues(TClientDataSet& dataSet) override;
    // The detail data set the rights check looks at, or nullptr.
    TClientDataSet* RightsDetailDataSet() const;
    int FormMode() const { return Form.mode ? Form.mode() : 0; }

private:
    void makeSerialKeyOptional();
    void addSelectionField(TClientDataSet& dataSet);
    void sortMainBy(TField& field);
    void showSaveError(const QString& message);
    QString programId() const;
    static bool isOn(const std::function<bool()>& option) { return option && option(); }

    QString serialKeyField_;
    int keyFieldCount_ = 0;
    bool copying_ = false;
    bool selectionVisible_ = false;
    QHash<TClientDataSet*, QPointer<TDataSource>> masterSources_;
};
