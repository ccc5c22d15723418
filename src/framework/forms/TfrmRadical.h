// TfrmRadical: the root of every module screen.
//
// It owns the form's broker, starts the form from the parameter array the shell
// passes in (InitializeForm), parses the user's rights, answers the help key and
// the lookup keys F2, F3, F4 and F11 (also when they arrive as lookup-request
// events), talks to the shell's lookup window (GetBaseClassParam, SetReturn),
// moves the focus on Enter outside grids, and closes the data module's server
// connections when the form closes.
//
// A start that cannot go on answers false from InitializeForm after telling the
// user why: a client profile that cannot be read (the form then closes itself),
// a connection that fails or a login the server refuses (the form then grants no
// command and leaves the data sets closed). Under a code page other than the
// database's it wires its converter into the data module's text fields, and code
// entry puts the focus on the control bound to the field ("DataField" and
// "DataSetName" properties).
//
// It publishes CommandMask, OpenMode and StartWhere as properties, so a host or a
// script can read what the controller set. The data module is created by the
// descendant that knows its class; the root only uses it through TdmRadical.
#pragma once

#include "framework/data/BrokersHost.h"
#include "framework/forms/TKVForm.h"
#include "platform/automation/Variant.h"
#include "platform/system/EncodingError.h"

#include <array>
#include <bitset>
#include <optional>

class TBrokers;
class TdmRadical;
class TInteraParam;
namespace kv {
class LookupRequestEvent;
}

class TfrmRadical : public TKVForm, public kv::BrokersHost {
    Q_OBJECT
    Q_PROPERTY(int CommandMask READ CommandMask WRITE SetCommandMask)
    Q_PROPERTY(int OpenMode READ OpenMode WRITE SetOpenMode)
    Q_PROPERTY(QString StartWhere READ StartWhere WRITE SetStartWhere)
    Q_PROPERTY(QString ProgramID READ GetProgramId)

public:
    using RightsSet = std::bitset<64>;

    explicit TfrmRadical(QWidget* owner = nullptr);
    ~TfrmRadical() override;

    void FormCreate() override;

    // Virtual operations, in the order descendants override them.
    virtual void OnF2Key(int key, QWidget* control);
    virtual void OnF3Key(int key, QWidget* control);
    virtual void OnF4Key(int key, QWidget* control);
    virtual void OnF11Key(int key, QWidget* control);
    virtual void AfterShow() {}
    virtual void SetupControls() {}
    virtual void LoadUserRights();
    virtual void ReadClientProfile();
    virtual kv::Variant RunProgram(const QString& programId, const kv::Variant& parameter);
    virtual QString GetProgramName(const QString& programId);
    virtual void LoadRequiredFields() {}
    virtual bool InitializeForm(const kv::Variant& parameters);

    // Looked up by index in the original; virtual here so descendants replace them.
    virtual QString GetProgramId() const;
    virtual QString GetHelpKey(const QString& base) const;
    virtual void AfterMessage() {}

    bool IsHosted();
    void SetModuleFileName(const QString& path) { moduleFileName_ = path; }
    QString ModuleFileName() const { return moduleFileName_; }

    // Lookup-window protocol (called by the shell's lookup window).
    Q_INVOKABLE void GetBaseClassParam(QObject* sender, TInteraParam* param);
    Q_INVOKABLE void SetReturn(QObject* sender, const kv::Variant& returned);

    // Rights parsed from the user's "POWER_DATA" (see LoadUserRights).
    static RightsSet ParseRights(const QString& powerData, bool* ok = nullptr);

    TBrokers* Brokers() const { return brokers_; }
    TdmRadical* DataModule() const { return dataModule_; }
    void SetDataModule(TdmRadical* dataModule) { dataModule_ = dataModule; }

    int CommandMask() const { return commandMask_; }
    void SetCommandMask(int mask) { commandMask_ = quint16(mask); }
    virtual void UpdateCommandStates() {}
    int OpenMode() const { return openMode_; }
    void SetOpenMode(int mode) { openMode_ = quint8(mode); }
    QString StartWhere() const { return startWhere_; }
    void SetStartWhere(const QString& where) { startWhere_ = where; }
    const kv::Variant& ConditionArgument() const { return conditionArgument_; }
    void SetConditionArgument(const kv::Variant& argument) { conditionArgument_ = argument; }
    const kv::Variant& RunModeArgument() const { return runModeArgument_; }
    void SetRunModeArgument(const kv::Variant& argument) { runModeArgument_ = argument; }
    QString VersionString() const { return versionString_; }
    int ResultCode() const { return resultCode_; }
    void SetResultCode(int code) { resultCode_ = code; }
    const kv::Variant& ResultValue() const { return resultValue_; }
    void SetResultValue(const kv::Variant& value) { resultValue_ = value; }

    const RightsSet& Rights() const { return rightsSet_; }
    int Sys001() const { return sys001_; }
    QString Sys002() const { return sys002_; }
    int LookupCallMode() const { return lookupCallMode_; }
    const kv::Variant& LookupOpenParam() const { return lookupOpenParam_; }
    void SetLookupOpenParam(const kv::Variant& param) { lookupOpenParam_ = param; }
    const kv::Variant& LookupReturnValue() const { return lookupReturnValue_; }
    const kv::Variant& CallerParameterBlock() const { return callerParameterBlock_; }
    bool FastInput() const { return fastInput_; }
    void SetFastInput(bool fastInput) { fastInput_ = fastInput; }
    QString ReportSetting() const { return reportSetting_; }
    void SetReportSetting(const QString& setting) { reportSetting_ = setting; }
    // The three profile strings: the company database (element 2 of the start
    // array, the profile file's name before the start), the client folder and the
    // folder the profile was looked for in, both in the profile's notation ending in "\".
    QString CompanyDatabase() const { return profileStrings_[0]; }
    QString ClientFolder() const { return profileStrings_[1]; }
    QString ProfileFolder() const { return profileStrings_[2]; }
    QString GroupList() const { return groupList_; }
    QString ExtraRights() const { return extraRights_; }
    int SqlType() const { return sqlType_; }

    // The broker's view of this form.
    QString formCaption() const override;
    qint64 formWindowHandle() const override;
    int commandMask() const override;
    void afterMessage() override;
    QString uiCodePage() const override;
    QString otherCodePage() const override;
    QString systemCodePage() const override;
    int conversionMode() const override;
    QString convertText(int kind, const QString& text) const override;
    QString fromDatabaseScript(const QString& text) const override;
    QString toDatabaseScript(const QString& text) const override;
    void focusFieldControl(const QString& dataSetName, const QString& fieldName) override;
    QString langText(const QString& section, const QString& key, const QString& defaultText) const override;

protected:
    void FormShow() override;
    void FormClose(TCloseAction& action) override;

    bool event(QEvent* event) override;
    bool FormKeyDown(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    void ShowHelp();
    // Ctrl+Alt+V: the module library's path, size, time and version, in a dialog.
    void ShowModuleProperties();
    void ApplyTranslation();
    bool FocusIfPossible(QWidget* control);
    bool MoveFocusOnEnter();

    QString versionString_;
    std::array<QString, 3> profileStrings_;

private:
    void AnswerLookupRequest(const kv::LookupRequestEvent& request);
    void StartStandAlone();
    bool ReportProfileFailure();
    bool ConnectDataModule();

    int sys001_ = 1;
    QString sys002_;
    RightsSet rightsSet_;
    quint16 commandMask_ = 511;
    TdmRadical* dataModule_ = nullptr;
    int sqlType_ = 0;
    kv::Variant callerParameterBlock_;
    quint8 openMode_ = 0;
    QString startWhere_;
    kv::Variant conditionArgument_;
    kv::Variant runModeArgument_;
    QString reportSetting_;
    qintptr hostWindow_ = 0;
    QString groupList_;
    QString extraRights_;
    QString moduleFileName_;
    TBrokers* brokers_ = nullptr;
    int lookupCallMode_ = 0;
    bool fastInput_ = false;
    bool startFailed_ = false;
    bool connectFailed_ = false;
    std::optional<kv::EncodingError> profileFailure_;
    kv::Variant lookupOpenParam_;
    kv::Variant lookupReturnValue_;
    int resultCode_ = 0;
    kv::Variant resultValue_;
};
