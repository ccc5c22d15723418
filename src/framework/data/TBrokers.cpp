/*
 * Brokers between a form and the application-server components reached through Manager: the
 * validator, the lookup window and the counter. AttachServices copies each wanted service out of
 * the manager and then loads the program's attributes through the validator. The other calls first
 * check that their service is an automation object, and answer empty, false or -1 when it is not.
 * Coded messages are fetched from the manager, converted to the form's script, and shown through
 * the dialog service with captions from the host's language texts. The host is the owner when the
 * owner is a BrokersHost, otherwise a shared default host.
 */
#include "framework/data/TBrokers.h"

#include "framework/data/MessageFormat.h"
#include "platform/dataset/SilentAbort.h"
#include "platform/automation/Dispatch.h"

#include <QHash>
#include <algorithm>
#include <array>

using kv::DialogButton;
using kv::DialogType;
using kv::Variant;

namespace {

// Texts the broker composes for the user: key and simplified-Chinese default. The
// form's language file may translate them (BrokersHost::langText, section "TBrokers").
const QHash<QString, QString>& defaultTexts()
{
    // These are the defaults used when the host's language texts have no entry for a key. ExecWork
    // fills the [%s] mark with the program name through formatMessage.
    static const QHash<QString, QString> texts{
        {QStringLiteral("sExecWork1"), QStringLiteral("[%s]作业程序文档不存在!")},
        {QStringLiteral("sExecWork2"), QStringLiteral("[%s]作业程序文档装入失败!")},
        {QStringLiteral("sExecWork3"), QStringLiteral("[%s]作业程序启动时无法录入公用元件!")},
        {QStringLiteral("sExecWork4"), QStringLiteral("[%s]作业程序启动时取作业权限错误!")},
        {QStringLiteral("sExecWork5"), QStringLiteral("[%s]作业程序无运行作业权限!")},
        {QStringLiteral("sExecWork6"), QStringLiteral("[%s]作业程序起始化错误!")},
        {QStringLiteral("sExecWork7"), QStringLiteral("[%s]作业程序发生不可预知的错误!")},
        {QStringLiteral("sContinue"), QStringLiteral("是否继续?")},
        {QStringLiteral("sUpdateF2Window"), QStringLiteral("更新F2WindowC.dll")},
        {QStringLiteral("sYes"), QStringLiteral("是(&Y)")},
        {QStringLiteral("sNo"), QStringLiteral("否(&N)")},
        {QStringLiteral("sOK"), QStringLiteral("确定")},
        {QStringLiteral("sCancel"), QStringLiteral("取消")},
        {QStringLiteral("sAbort"), QStringLiteral("中断(&A)")},
        {QStringLiteral("sRetry"), QStringLiteral("重试(&R)")},
        {QStringLiteral("sIgnore"), QStringLiteral("忽略(&I)")},
        {QStringLiteral("sAll"), QStringLiteral("全部(&A)")},
        {QStringLiteral("sNoToAll"), QStringLiteral("全否(&o)")},
        {QStringLiteral("sYesToAll"), QStringLiteral("全是(&A)")},
        {QStringLiteral("sHelp"), QStringLiteral("帮助(&H)")},
    };
    return texts;
}

// Positions here are the indexes MessageButtonAt accepts, 0 for Yes to 10 for Help, and the order
// in which default captions are built.
constexpr std::array<DialogButton, 11> messageButtonOrder{
    DialogButton::Yes,   DialogButton::No,  DialogButton::OK,      DialogButton::Cancel,
    DialogButton::Abort, DialogButton::Retry, DialogButton::Ignore, DialogButton::All,
    DialogButton::NoToAll, DialogButton::YesToAll, DialogButton::Help,
};

struct MessageKind {
    DialogType type;
    QList<DialogButton> buttons;
};

// The dialog of each message kind; "T" asks whether to go on after an error.
MessageKind messageKindOf(const QString& kind)
{
    static const QHash<QString, MessageKind> kinds{
        {QStringLiteral("T"),
         {DialogType::Error, {DialogButton::Yes, DialogButton::No, DialogButton::Cancel, DialogButton::YesToAll}}},
        {QStringLiteral("C"), {DialogType::Warning, {DialogButton::OK, DialogButton::Cancel}}},
        {QStringLiteral("D"), {DialogType::Warning, {DialogButton::Yes, DialogButton::No, DialogButton::Cancel}}},
        {QStringLiteral("E"), {DialogType::Error, {DialogButton::OK}}},
        {QStringLiteral("I"), {DialogType::Information, {DialogButton::OK}}},
        {QStringLiteral("Q"), {DialogType::Confirmation, {DialogButton::OK, DialogButton::Cancel}}},
        {QStringLiteral("W"), {DialogType::Warning, {DialogButton::OK, DialogButton::Cancel}}},
    };
    // An unknown kind gives a custom dialog with only OK.
    return kinds.value(kind, MessageKind{DialogType::Custom, {DialogButton::OK}});
}

// Text of an answer or array element; Empty and Null read as no text.
QString textOf(const Variant& value)
{
    return value.isEmptyOrNull() ? QString() : value.toString();
}

QString quoted(const QString& text)
{
    // Doubles single quotes so the text can sit inside an SQL string literal: O'K becomes 'O''K'.
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// Names of a field list in which every name is ended by a comma.
QStringList namesOfFieldList(const QString& fieldList)
{
    // Example: "A,B," splits into A, B and an empty last piece, which is dropped. Without a
    // trailing comma, the real last name would be lost instead.
    QStringList names = fieldList.split(QLatin1Char(','));
    names.removeLast();   // the text after the last comma
    return names;
}

} // namespace

// dynamic_cast leaves host_ null when the owner is not a BrokersHost; Host then falls back to one
// default host shared by all such brokers.
TBrokers::TBrokers(QObject* owner) : QObject(owner), host_(dynamic_cast<kv::BrokersHost*>(owner))
{
    setObjectName(QStringLiteral("Brokers"));
}

TBrokers::~TBrokers() = default;

kv::BrokersHost& TBrokers::Host() const
{
    static kv::BrokersHost defaults;
    return host_ ? *host_ : defaults;
}

QString TBrokers::ProgramAttribute(int element) const
{
    // Program-information elements 2 to 6 map to slots 0 to 4; any other index gives empty text.
    return element >= 2 && element <= 6 ? programAttributes_[element - 2] : QString();
}

QString TBrokers::Text(const char* key) const
{
    const QString name = QString::fromLatin1(key);
    // A key missing from the defaults passes an empty default to the language lookup.
    return Host().langText(QStringLiteral("TBrokers"), name, defaultTexts().value(name));
}

QString TBrokers::ToFormScript(const QString& text) const
{
    return Host().convertText(Host().conversionMode(), text);
}

Variant TBrokers::WindowHandle() const
{
    return Variant(std::int64_t(Host().formWindowHandle()));
}

// ---- services and program information ---------------------------------------

bool TBrokers::AttachServices()
{
    // Without a manager no service can be taken, and the program information is not loaded.
    if (!Manager.isDispatch())
        return false;
    const struct {
        int bit;
        Variant* service;
        const char* property;
    } services[] = {
        {ValidatorService, &Validator, "Com_Validator"},
        {LookUpWindowService, &LookUpWindow, "Com_F2Window"},
        {CounterService, &Counter, "Com_Counter"},
    };
    try {
        const kv::DispatchPtr manager = Manager.toDispatch();
        // A service is taken only when its bit is set in ServiceMask and it is not attached yet,
        // so a service set beforehand is kept and a repeated call replaces nothing.
        for (const auto& service : services) {
            const QString property = QString::fromLatin1(service.property);
            // A manager without the service has nothing to hand over; it stays absent.
            if ((ServiceMask & service.bit) && !service.service->isDispatch() && manager->hasMember(property))
                *service.service = manager->getProperty(property);
        }
        // This needs the validator just attached; an exception from it also lands in the handler
        // below.
        LoadProgramInfo();
        return true;
    } catch (const std::exception&) {
        // Three beeps are the only sign of failure; the caller sees false.
        for (int count = 0; count < 3; ++count)
            Host().beep();
        return false;
    }
}

void TBrokers::LoadProgramInfo()
{
    // Cleared first so a failed lookup leaves no stale name, although the other program fields
    // keep their old values then.
    ProgramName.clear();
    Variant result;
    if (!CheckValue(QStringLiteral("ADMMB"), QStringLiteral("06"), result, Variant::arrayOf({ProgramID, DBName})))
        return;
    // Anything but a non-empty one-dimensional array is ignored.
    if (!result.isArray() || result.dimensionCount() != 1 || result.elementCount() == 0)
        return;
    const auto element = [&result](int index) {
        // Elements past the end read as empty, so a short answer leaves the later texts blank, the
        // flag false and the kind 0.
        return index < result.elementCount() ? textOf(result.at(result.lowBound() + index)) : QString();
    };
    ProgramName = element(0);
    ReportText = element(1);
    for (int index = 2; index <= 6; ++index)
        programAttributes_[index - 2] = element(index);
    ProgramFlagY = element(7) == QLatin1String("Y");
    const QString kind = element(8);
    // Example: "E" gives 2, and any letter other than W, E or Z gives 0.
    ProgramKind = kind == QLatin1String("W") ? 1 : kind == QLatin1String("E") ? 2 : kind == QLatin1String("Z") ? 3 : 0;
    // A tenth element replaces the name only when the UI code page setting is "437".
    if (result.elementCount() > 9 && Host().uiCodePage() == QLatin1String("437"))
        ProgramName = element(9);
}

bool TBrokers::LoadSysInfo()
{
    if (!Counter.isDispatch())
        return false;
    // The answer's first dimension indexes rows and the second indexes columns, and at least two
    // rows are required.
    const Variant result = Counter.call(QStringLiteral("GetSysInfo"), {Company});
    // Row 0 holds the keys, row 1 their values.
    if (!result.isArray() || result.dimensionCount() != 2 || result.elementCount() == 0
        || result.highBound(1) < result.lowBound(1) + 1)
        return false;
    const int keyRow = result.lowBound(1);
    // Each column pairs a key from the first row with the value below it; SetSysInfo drops empty
    // keys.
    for (int column = result.lowBound(2); column <= result.highBound(2); ++column)
        SetSysInfo(textOf(result.at(keyRow, column)), textOf(result.at(keyRow + 1, column)));
    return true;
}

QString TBrokers::GetSysInfo(const QString& key) const
{
    // Empty keys are never stored, so they read as empty without a lookup.
    return key.isEmpty() ? QString() : SysInfo.value(key);
}

void TBrokers::SetSysInfo(const QString& key, const QString& value)
{
    if (!key.isEmpty())
        SysInfo.setValue(key, value);
}

// ---- coded messages ------------------------------------------------------------

QString TBrokers::GetMessageText(const QString& kind, const QString& code)
{
    // Without a manager every code reads as empty text.
    if (!Manager.isDispatch())
        return {};
    return textOf(Manager.call(QStringLiteral("GetMessage"), {kind, code}));
}

DialogButton TBrokers::MessageButtonAt(int index)
{
    // An out-of-range index gives None rather than throwing.
    return index >= 0 && index < int(messageButtonOrder.size()) ? messageButtonOrder.at(index) : DialogButton::None;
}

QString TBrokers::ButtonCaption(DialogButton button) const
{
    // With the UI code page setting "437" every caption is empty.
    if (Host().uiCodePage() == QLatin1String("437"))
        return {};
    // The key is "s" followed by the button's dialogButtonName. Conversion mode 2 also converts
    // the caption's script.
    const QString caption = Text(("s" + kv::dialogButtonName(button)).toLatin1().constData());
    return Host().conversionMode() == 2 ? Host().convertText(2, caption) : caption;
}

void TBrokers::InstallButtonCaptions() const
{
    // Captions for all eleven buttons are gathered before being installed together as the
    // defaults.
    QMap<DialogButton, QString> captions;
    for (DialogButton button : messageButtonOrder)
        captions.insert(button, ButtonCaption(button));
    kv::setDefaultButtonCaptions(captions);
}

DialogButton TBrokers::ShowMessageByCode(const QString& kind, const QString& code, DialogButton defaultButton,
                                         bool abortOnCancel, const QVariantList& args)
{
    // "T" fetches the "E" text of the same code and then appends the question whether to continue.
    const bool asksToContinue = kind == QLatin1String("T");
    QString text = ToFormScript(GetMessageText(asksToContinue ? QStringLiteral("E") : kind, code));
    // This padding goes before formatMessage and the single trailing space; the six-space padding
    // further down goes after the continue question.
    if (Host().uiCodePage() == QLatin1String("950") || Host().otherCodePage() == QLatin1String("950"))
        text += QStringLiteral("    ");
    text = kv::formatMessage(text + QLatin1Char(' '), args);
    if (asksToContinue)
        text += QLatin1Char('\n') + ToFormScript(Text("sContinue"));

    const MessageKind messageKind = messageKindOf(kind);
    kv::MessageRequest request;
    request.type = messageKind.type;
    request.buttons = messageKind.buttons;
    request.defaultButton = defaultButton;
    request.caption = Host().formCaption();
    const int mode = Host().conversionMode();
    if (mode != 0 || Host().systemCodePage() != QLatin1String("936"))
        text += QStringLiteral("      ");
    request.text = text;
    for (DialogButton button : request.buttons)
        request.buttonCaptions.append(ButtonCaption(button));
    request.fontName = QStringLiteral("SimSun");
    request.fontCharset = mode == 2 ? 136 : 134;

    const DialogButton answer = kv::DialogService::current().showMessage(request);
    // Only a "W" message answered with anything but OK aborts, and only when abortOnCancel is set;
    // the abort skips afterMessage.
    if (kind == QLatin1String("W") && answer != DialogButton::OK && abortOnCancel)
        throw kv::SilentAbort();
    Host().afterMessage();
    return answer;
}

// ---- counter and validator ------------------------------------------------------

Variant TBrokers::CallCounter(const QString& name, const Variant& params)
{
    // Without a counter the answer is an empty Variant.
    if (!Counter.isDispatch())
        return {};
    // Every counter call carries Company and DBName as a third array after the caller's name and
    // parameters.
    return Counter.call(QStringLiteral("GETCOUNTER"), {name, params, Variant::arrayOf({Company, DBName})});
}

Variant TBrokers::ManagerProductID() const
{
    // A failure reading the manager's ProductID, or an empty one, falls back to 3.
    try {
        if (Manager.isDispatch()) {
            const Variant productId = Manager.property(QStringLiteral("ProductID"));
            if (!productId.isEmptyOrNull())
                return productId;
        }
    } catch (const std::exception&) {
    }
    return Variant(3);
}

void TBrokers::PrepareValidator()
{
    // The validator answers by product and base-data rights; when it cannot take
    // them it answers with its own defaults, which is no reason to fail the call.
    try {
        Validator.setProperty(QStringLiteral("ProductID"), ManagerProductID());
    } catch (const std::exception&) {
    }
    // Each property is set in its own try, so a failure on ProductID still lets BaseLimited be
    // set.
    try {
        Validator.setProperty(QStringLiteral("BaseLimited"), ServerData.value(QStringLiteral("BaseLimited")));
    } catch (const std::exception&) {
    }
}

bool TBrokers::CallValidator(const QString& method, const QString& table, const QString& key, Variant& result,
                             const Variant& params)
{
    // Cleared first so the caller gets an empty result on every failure path.
    result = Variant();
    if (!Validator.isDispatch())
        return false;
    PrepareValidator();
    try {
        // The fifth argument carries the result; it is read back from index 4 after the call.
        std::vector<Variant> arguments{table, key, DBName, params, result};
        const Variant answer = Validator.toDispatch()->invoke(method, arguments);
        result = arguments.at(4);
        // Success is the service's own boolean answer; an empty answer counts as failure.
        return !answer.isEmptyOrNull() && answer.toBool();
    } catch (const std::exception&) {
        return false;
    }
}

bool TBrokers::CheckValue(const QString& table, const QString& key, Variant& result, const Variant& params)
{
    return CallValidator(QStringLiteral("CheckValue"), table, key, result, params);
}

bool TBrokers::QueryData(const QString& table, const QString& key, Variant& result, const Variant& params)
{
    return CallValidator(QStringLiteral("QueryData"), table, key, result, params);
}

void TBrokers::QueryMaxSeq(const FieldTextReader& dataSet, const QString& name, Variant& seq, const Variant& arg,
                           const QString& fieldList)
{
    // "unKnow" is the outcome of every failure: no validator, a false answer or an exception.
    const Variant unknown(QStringLiteral("unKnow"));
    if (!Validator.isDispatch()) {
        seq = unknown;
        return;
    }
    PrepareValidator();
    try {
        std::vector<Variant> values;
        // The values of the listed fields are read through the reader in list order and sent as
        // one array beside the list itself.
        for (const QString& fieldName : namesOfFieldList(fieldList))
            values.emplace_back(dataSet(fieldName));
        // seq goes last, at index 6, and is read back from there only when the answer is true.
        std::vector<Variant> arguments{name, fieldList, Variant::arrayOf(values), arg, ProgramID, DBName, seq};
        const Variant answer = Validator.toDispatch()->invoke(QStringLiteral("QueryMaxSeq"), arguments);
        seq = !answer.isEmptyOrNull() && answer.toBool() ? arguments.at(6) : unknown;
    } catch (const std::exception&) {
        seq = unknown;
    }
}

// ---- other programs ---------------------------------------------------------------

int TBrokers::ExecWork(const QString& workID, const Variant& params, bool showError, Variant& result,
                       const Variant& options)
{
    if (!Manager.isDispatch())
        return -1;
    const Variant work = Variant::arrayOf({UserID, Company, workID, WindowHandle()});
    // Without options the array 0, 4 and an empty value is sent.
    const Variant usedOptions = options.isEmptyOrNull() ? Variant::arrayOf({0, 4, Variant()}) : options;
    std::vector<Variant> arguments{work, params, usedOptions, 2, result};
    const int code = Manager.toDispatch()->invoke(QStringLiteral("ExecWork"), arguments).toInt();
    result = arguments.at(4);
    if (showError && code < 0) {
        // Codes below the known ones are reported as the unforeseen error.
        const int textNumber = std::min(-code, 7);
        const QString text = ToFormScript(Text(QStringLiteral("sExecWork%1").arg(textNumber).toLatin1().constData()));
        const QString programName = ToFormScript(GetProgramName(workID));
        // The work text, with the program name filled in, becomes the argument of message 000032.
        ShowMessageByCode(QStringLiteral("E"), QStringLiteral("000032"), DialogButton::OK, false,
                          {kv::formatMessage(text, {programName})});
    }
    return code;
}

QString TBrokers::GetProgramName(const QString& programID)
{
    // The SQL goes to the counter's SimpleSQL together with the same column list, the database
    // name and "N".
    const Variant request = Variant::arrayOf({
        QStringLiteral("SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001=") + quoted(programID),
        QStringLiteral("MB002,MB011,MB012,MB013"),
        DBName,
        QStringLiteral("N"),
    });
    const Variant rows = CallCounter(QStringLiteral("SimpleSQL"), request);
    if (!rows.isArray() || rows.dimensionCount() != 2 || rows.elementCount() == 0)
        return {};
    // The first row is read, in its first column, or in its second under UI code page setting
    // "437".
    const int column = rows.lowBound(2) + (Host().uiCodePage() == QLatin1String("437") ? 1 : 0);
    if (column > rows.highBound(2))
        return {};
    return textOf(rows.at(rows.lowBound(1), column));
}

int TBrokers::MaxRecord() const
{
    bool isNumber = false;
    const int maximum = ServerData.value(QStringLiteral("MAX_RECORD")).trimmed().toInt(&isNumber);
    // A missing or non-numeric MAX_RECORD gives 0, and numbers are kept within 0 to 40, so 55
    // gives 40.
    return isNumber ? std::clamp(maximum, 0, 40) : 0;
}

// ---- lookup window -----------------------------------------------------------------

Variant TBrokers::LookUp(const kv::LookUpRequest& request)
{
    if (!LookUpWindow.isDispatch())
        return {};
    // Bits 2 or 8 of the command mask set the first flag, and bits 1 or 4 set the second.
    const int commands = Host().commandMask();
    // A request without its own window handle uses the form's.
    const Variant windowHandle =
        request.windowHandle != 0 ? Variant(std::int64_t(request.windowHandle)) : WindowHandle();
    const Variant parameters = Variant::arrayOf({
        request.key,
        request.secondKey,
        request.extraParameter,
        request.option,
        request.textOption,
        Company,
        DBName,
        windowHandle,
        1,
        request.secondOption,
        ManagerProductID(),
        request.texts[0],
        request.texts[1],
        request.texts[2],
        ServerData.value(QStringLiteral("BaseLimited")),
        (commands & (2 | 8)) != 0,
        (commands & (1 | 4)) != 0,
        Manager,
        UserID,
    });
    // All nineteen values go as one array argument.
    return LookUpWindow.call(QStringLiteral("F2GetData"), {parameters});
}

QString TBrokers::ShowInputDay(const Variant& flag, const QString& text)
{
    if (!LookUpWindow.isDispatch())
        return {};
    return textOf(LookUpWindow.call(QStringLiteral("ShowInputDay"), {Variant::arrayOf({flag, text, DBName})}));
}

QString TBrokers::GetPhrase(const QString& text)
{
    if (!LookUpWindow.isDispatch())
        return {};
    std::vector<Variant> arguments{UserID, Company, WindowHandle(), text};
    // The phrase is read from the fourth argument after the call; a negative numeric answer gives
    // empty text.
    const Variant answer = LookUpWindow.toDispatch()->invoke(QStringLiteral("GetPhrase2"), arguments);
    if (answer.isNumeric() && answer.toInt() < 0)
        return {};
    return textOf(arguments.at(3));
}

Variant TBrokers::ShowCharacters(const QString& user, const QString& company, const QString& window,
                                 const Variant& fourth, const Variant& fifth)
{
    if (!LookUpWindow.isDispatch())
        return {};
    // An empty window text becomes the form's window handle in decimal, and an empty user or
    // company takes the broker's own.
    const QString windowText = window.isEmpty() ? QString::number(Host().formWindowHandle()) : window;
    return LookUpWindow.call(QStringLiteral("ShowCharaters"), {user.isEmpty() ? UserID : user,
                                                                company.isEmpty() ? Company : company, windowText,
                                                                fourth, fifth});
}

QString TBrokers::GetCalcValue(QString& expression)
{
    if (!LookUpWindow.isDispatch())
        return {};
    try {
        std::vector<Variant> arguments{expression, WindowHandle()};
        const Variant answer = LookUpWindow.toDispatch()->invoke(QStringLiteral("GetCalcValue"), arguments);
        // The caller's expression is replaced with the first argument as it stands after the call.
        expression = textOf(arguments.at(0));
        return textOf(answer);
    } catch (const std::exception&) {
        // An old lookup service lacks the calculator: the user is told to update it.
        ShowMessageByCode(QStringLiteral("E"), QStringLiteral("000032"), DialogButton::OK, false,
                          {ToFormScript(Text("sUpdateF2Window"))});
        // The message has been shown, and the calculation yields empty text.
        return {};
    }
}
