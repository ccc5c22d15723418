// The broker against a recording work-centre manager and its three services.
#include "FakeService.h"
#include "platform/dataset/SilentAbort.h"
#include "framework/data/TBrokers.h"
#include "platform/ui/ScriptedDialogService.h"

#include <gtest/gtest.h>

using kv::DialogButton;
using kv::DialogType;
using kv::Variant;

namespace {

using Buttons = QList<DialogButton>;

// Tests TBrokers, the broker that relays requests to a work-centre manager and its validator,
// lookup-window and counter services. The fixture wires recording FakeService objects, a FakeHost
// and a scripted dialog service into one broker. SetUp gives each fake method a canned answer, and
// fixture fields such as execWorkCode, validatorAnswer and counterAnswer let a test change those
// answers. Each test then checks the calls the fakes recorded, the values that came back and the
// dialogs that were queued. handle() wraps a number as a 64-bit integer Variant, the form in which
// window handles such as 4242 appear in the expected arguments.
Variant handle(qint64 value)
{
    return Variant(std::int64_t(value));
}

// Members are public so that table rows can name the service they expect a call on.
class TBrokersTest : public ::testing::Test {
public:
    // The session identity set here comes back in the expected arguments: user "KV", company
    // "CVHtux54", database "DB1", program "VENQ31". ServerData's BaseLimited=Y is what the broker
    // later writes into the validator, and MAX_RECORD=25 is the same setting MaxRecord parses.
    void SetUp() override
    {
        brokers.SetHost(&host);
        brokers.ProgramID = "VENQ31";
        brokers.UserID = "KV";
        brokers.Company = "CVHtux54";
        brokers.DBName = "DB1";
        brokers.ServerData.setText("BaseLimited=Y\nMAX_RECORD=25");

        // The catalogue answers "<kind><code>:%s" so a test sees which message was asked.
        manager->on("GetMessage", [](std::vector<Variant>& arguments) {
            // Kind "E" and code "000001" give "E000001:%s". After the broker formats it with
            // argument "x", the dialog text starts "E000001:x".
            return Variant(arguments.at(0).toString() + arguments.at(1).toString() + ":%s");
        });
        // The fifth argument is the caller's result slot, so ExecWork's result reads "started".
        // The return code comes from execWorkCode so tests can choose failure codes.
        manager->on("ExecWork", [this](std::vector<Variant>& arguments) {
            arguments.at(4) = "started";
            return Variant(execWorkCode);
        });
        // Product id 7 is what the broker copies into the validator and into LookUp element 10. A
        // manager lacking this property yields 3 instead.
        manager->property("ProductID", 7);
        // AttachServices reads the three services from these manager properties.
        manager->property("Com_Validator", asVariant(validator));
        manager->property("Com_F2Window", asVariant(lookUpWindow));
        manager->property("Com_Counter", asVariant(counter));
        // Declared empty, so that tests can read back the values the broker writes before each
        // validator call.
        validator->property("ProductID", Variant());
        validator->property("BaseLimited", Variant());
        // CheckValue also serves LoadProgramInfo. A test puts the program-information array in
        // validatorResult and a failure in validatorAnswer.
        validator->on("CheckValue", [this](std::vector<Variant>& arguments) {
            arguments.at(4) = validatorResult;
            return validatorAnswer;
        });
        validator->on("QueryData", [](std::vector<Variant>& arguments) {
            arguments.at(4) = "row";
            return Variant(true);
        });
        // Index 6 is the sequence slot, the position where the caller's seq ("0001" in the request
        // table) is sent.
        validator->on("QueryMaxSeq", [this](std::vector<Variant>& arguments) {
            arguments.at(6) = "0042";
            return validatorAnswer;
        });
        // Row 0 holds the keys and row 1 the values, both with bounds 0..1. LoadSysInfo should
        // therefore map SYS001 to "2" and KVT002 to "V1".
        counter->on("GetSysInfo", [](std::vector<Variant>&) {
            Variant answer = Variant::createArray2D(0, 1, 0, 1);
            answer.at(0, 0) = "SYS001";
            answer.at(0, 1) = "KVT002";
            answer.at(1, 0) = "2";
            answer.at(1, 1) = "V1";
            return answer;
        });
        // counterAnswer is empty until a test sets it, for example to programName rows for
        // GetProgramName.
        counter->on("GETCOUNTER", [this](std::vector<Variant>&) { return counterAnswer; });
        lookUpWindow->on("F2GetData", [](std::vector<Variant>&) { return Variant("chosen"); });
        lookUpWindow->on("ShowInputDay", [](std::vector<Variant>&) { return Variant("20261212"); });
        // The phrase is written back into the fourth argument. A negative phraseAnswer makes
        // GetPhrase return an empty string.
        lookUpWindow->on("GetPhrase2", [this](std::vector<Variant>& arguments) {
            arguments.at(3) = arguments.at(3).toString() + "+phrase";
            return Variant(phraseAnswer);
        });
        lookUpWindow->on("ShowCharaters", [](std::vector<Variant>&) { return Variant(1); });
        // The expression argument is overwritten with "3" so tests can see that GetCalcValue
        // writes it back to the caller.
        lookUpWindow->on("GetCalcValue", [](std::vector<Variant>& arguments) {
            arguments.at(0) = "3";
            return Variant("3.00");
        });
    }

    // A recorded call may hold the manager (it is handed to the services), and the
    // manager holds the services: dropping the records breaks that cycle.
    void TearDown() override
    {
        for (const std::shared_ptr<FakeService>& service : {manager, validator, lookUpWindow, counter})
            service->calls.clear();
    }

    // Hands the fakes straight to the broker, bypassing AttachServices, its mask and its
    // program-information load.
    void attachAll()
    {
        brokers.Manager = asVariant(manager);
        brokers.Validator = asVariant(validator);
        brokers.LookUpWindow = asVariant(lookUpWindow);
        brokers.Counter = asVariant(counter);
    }

    // One row (bounds 0..0) by four columns (0..3), with the native name in column 0 and the
    // English name in column 1. This is the shape GetProgramName reads from the counter's
    // SimpleSQL answer.
    static Variant programName(const char* chinese, const char* english)
    {
        Variant rows = Variant::createArray2D(0, 0, 0, 3);
        rows.at(0, 0) = chinese;
        rows.at(0, 1) = english;
        return rows;
    }

    FakeHost host;
    TBrokers brokers;
    kv::ScriptedDialogService dialogs;
    // Installs dialogs as the dialog service for the fixture's lifetime. It must come after
    // dialogs, which it refers to and which is constructed first.
    kv::ScopedDialogService dialogScope{dialogs};
    std::shared_ptr<FakeService> manager = std::make_shared<FakeService>("TesselWorkCenter.Manager");
    std::shared_ptr<FakeService> validator = std::make_shared<FakeService>("Validator");
    std::shared_ptr<FakeService> lookUpWindow = std::make_shared<FakeService>("F2Window");
    std::shared_ptr<FakeService> counter = std::make_shared<FakeService>("Counter");
    // Default answers: exit code 0, a true validator with result "ok", an empty counter answer and
    // phrase code 0.
    int execWorkCode = 0;
    Variant validatorAnswer = true;
    Variant validatorResult = "ok";
    Variant counterAnswer;
    int phraseAnswer = 0;
};

// The default mask 15 selects all three services (see the mask table in the AttachServices test).
// SysInfo starts empty.
TEST_F(TBrokersTest, IsAnOwnedComponentNamedBrokers)
{
    QObject form;
    // Owned by form through the QObject parent, so it is deleted with form.
    auto* owned = new TBrokers(&form);
    EXPECT_EQ(owned->parent(), &form);
    EXPECT_EQ(owned->objectName(), "Brokers");
    EXPECT_EQ(owned->ServiceMask, 15);
    EXPECT_EQ(owned->SysInfo.count(), 0);
}

// Without the service objects every wrapper gives its empty value and shows nothing.
TEST_F(TBrokersTest, MissingServicesGiveEmptyValuesAndShowNothing)
{
    const QString fieldless;
    const struct {
        const char* name;
        std::function<bool()> isEmptyValue;
    } rows[] = {
        {"AttachServices", [&] { return !brokers.AttachServices(); }},
        {"LoadSysInfo", [&] { return !brokers.LoadSysInfo(); }},
        {"GetMessageText", [&] { return brokers.GetMessageText("E", "000001").isEmpty(); }},
        {"CallCounter", [&] { return brokers.CallCounter("SimpleSQL", 1).isEmpty(); }},
        {"CheckValue", [&] {
             // Preset to "stale" so the row proves the wrapper clears the result rather than
             // leaving the caller's value in place.
             Variant result = "stale";
             return !brokers.CheckValue("CMSMF", "01", result, 1) && result.isEmpty();
         }},
        {"QueryData", [&] {
             Variant result = "stale";
             return !brokers.QueryData("CMSMF", "01", result, 1) && result.isEmpty();
         }},
        {"QueryMaxSeq", [&] {
             // On failure the sequence is replaced by "unKnow", not left at "0001".
             Variant seq = "0001";
             brokers.QueryMaxSeq([](const QString&) { return QString(); }, "SEQ", seq, 0, "A,");
             return seq.toString() == "unKnow";
         }},
        {"ExecWork", [&] {
             Variant result;
             // ExecWork reports a missing manager with -1.
             return brokers.ExecWork("INVI02", 0, true, result) == -1;
         }},
        {"LookUp", [&] { return brokers.LookUp({}).isEmpty(); }},
        {"ShowInputDay", [&] { return brokers.ShowInputDay(1, "x").isEmpty(); }},
        {"GetPhrase", [&] { return brokers.GetPhrase("x").isEmpty(); }},
        {"ShowCharacters", [&] { return brokers.ShowCharacters("", "", "", 0, 0).isEmpty(); }},
        {"GetCalcValue", [&] {
             QString expression = "1+2";
             return brokers.GetCalcValue(expression).isEmpty();
         }},
        {"GetProgramName", [&] { return brokers.GetProgramName("INVI02").isEmpty(); }},
    };
    // Each row is tried with three kinds of absent manager: empty, null and a non-object string.
    for (const Variant& absentManager : {Variant(), Variant::null(), Variant("not an object")}) {
        brokers.Manager = absentManager;
        for (const auto& row : rows)
            EXPECT_TRUE(row.isEmptyValue()) << row.name << " with manager " << absentManager.typeName().toStdString();
    }
    // A manager alone leaves the services' wrappers empty as well.
    brokers.Manager = asVariant(manager);
    // With the mask cleared, the rows skipped below are answered by the manager itself and stop
    // being empty. Every other wrapper still needs a service.
    brokers.ServiceMask = 0;
    for (const auto& row : rows) {
        const QByteArray name(row.name);
        if (name == "AttachServices" || name == "GetMessageText" || name == "ExecWork")
            continue;
        EXPECT_TRUE(row.isEmptyValue()) << row.name << " with a manager only";
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // No service received any call and no dialog was shown.
    EXPECT_TRUE(validator->calls.empty() && counter->calls.empty() && lookUpWindow->calls.empty());
}

struct RequestRow {
    const char* name;
    std::function<void(TBrokers&)> action;
    // A pointer to a fixture member, so each row names the fake whose single recorded call is
    // compared.
    std::shared_ptr<FakeService> TBrokersTest::*service;
    const char* method;
    std::vector<Variant> arguments;
};

TEST_F(TBrokersTest, EachWrapperSendsItsRequestInOrder)
{
    attachAll();
    // Company and database, appended as the last argument of every counter GETCOUNTER call.
    const Variant session = Variant::arrayOf({"CVHtux54", "DB1"});
    const RequestRow rows[] = {
        {"LoadSysInfo", [](TBrokers& b) { b.LoadSysInfo(); }, &TBrokersTest::counter, "GetSysInfo", {"CVHtux54"}},
        {"GetMessageText", [](TBrokers& b) { b.GetMessageText("W", "000123"); }, &TBrokersTest::manager,
         "GetMessage", {"W", "000123"}},
        {"CallCounter", [](TBrokers& b) { b.CallCounter("CNT01", "p"); }, &TBrokersTest::counter, "GETCOUNTER",
         {"CNT01", "p", session}},
        {"CheckValue",
         [](TBrokers& b) {
             Variant result = "stale";
             // The validator receives the database third and an empty result slot last, whatever
             // the caller's result held.
             b.CheckValue("CMSMF", "01", result, Variant::arrayOf({"MF001"}));
         },
         &TBrokersTest::validator, "CheckValue", {"CMSMF", "01", "DB1", Variant::arrayOf({"MF001"}), Variant()}},
        {"QueryData",
         [](TBrokers& b) {
             Variant result;
             b.QueryData("PURMA", "02", result, 5);
         },
         &TBrokersTest::validator, "QueryData", {"PURMA", "02", "DB1", 5, Variant()}},
        {"QueryMaxSeq",
         [](TBrokers& b) {
             Variant seq = "0001";
             // The reader runs only for the fields before the last comma. With "MA001,MA002,tail"
             // the values are "v:MA001" and "v:MA002", while "tail" stays in the field list
             // unread. The arguments follow the order name, fields, values, key, program,
             // database, seq.
             b.QueryMaxSeq([](const QString& field) { return "v:" + field; }, "SEQ", seq, "A",
                           "MA001,MA002,tail");
         },
         &TBrokersTest::validator, "QueryMaxSeq",
         {"SEQ", "MA001,MA002,tail", Variant::arrayOf({"v:MA001", "v:MA002"}), "A", "VENQ31", "DB1", "0001"}},
        {"ExecWork",
         [](TBrokers& b) {
             Variant result;
             // Identity and window handle are packed into one array. With no options given, {0, 4,
             // empty} is sent, followed by the constant 2 and the result slot.
             b.ExecWork("INVI02", "P", false, result);
         },
         &TBrokersTest::manager, "ExecWork",
         {Variant::arrayOf({"KV", "CVHtux54", "INVI02", handle(4242)}), "P", Variant::arrayOf({0, 4, Variant()}), 2,
          Variant()}},
        {"ExecWork with options",
         [](TBrokers& b) {
             Variant result = "in";
             // Options given by the caller replace the default array, and the result value "in" is
             // passed through as is.
             b.ExecWork("INVI02", Variant(), false, result, Variant::arrayOf({0, 0, Variant()}));
         },
         &TBrokersTest::manager, "ExecWork",
         {Variant::arrayOf({"KV", "CVHtux54", "INVI02", handle(4242)}), Variant(),
          Variant::arrayOf({0, 0, Variant()}), 2, "in"}},
        {"ShowInputDay", [](TBrokers& b) { b.ShowInputDay(1, "20260101"); }, &TBrokersTest::lookUpWindow,
         "ShowInputDay", {Variant::arrayOf({1, "20260101", "DB1"})}},
        {"GetPhrase", [](TBrokers& b) { b.GetPhrase("abc"); }, &TBrokersTest::lookUpWindow, "GetPhrase2",
         {"KV", "CVHtux54", handle(4242), "abc"}},
        {"ShowCharacters defaults", [](TBrokers& b) { b.ShowCharacters("", "", "", "x", 9); },
         &TBrokersTest::lookUpWindow, "ShowCharaters", {"KV", "CVHtux54", "4242", "x", 9}},
        {"ShowCharacters given", [](TBrokers& b) { b.ShowCharacters("U2", "C2", "77", "x", 9); },
         &TBrokersTest::lookUpWindow, "ShowCharaters", {"U2", "C2", "77", "x", 9}},
        {"GetCalcValue",
         [](TBrokers& b) {
             QString expression = "1+2";
             b.GetCalcValue(expression);
         },
         &TBrokersTest::lookUpWindow, "GetCalcValue", {"1+2", handle(4242)}},
        {"GetProgramName", [](TBrokers& b) { b.GetProgramName("VEN'Q"); }, &TBrokersTest::counter, "GETCOUNTER",
         {"SimpleSQL",
          Variant::arrayOf({"SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001='VEN''Q'",
                            "MB002,MB011,MB012,MB013", "DB1", "N"}),
          session}},
    };
    for (const RequestRow& row : rows) {
        SCOPED_TRACE(row.name);
        FakeService& service = *(this->*row.service);
        // Cleared so that only this row's call is counted against the single expected call.
        service.calls.clear();
        row.action(brokers);
        ASSERT_EQ(service.calls.size(), 1u);
        EXPECT_EQ(service.calls[0].method, row.method);
        ASSERT_EQ(service.calls[0].arguments.size(), row.arguments.size());
        for (std::size_t index = 0; index < row.arguments.size(); ++index)
            EXPECT_EQ(service.calls[0].arguments[index], row.arguments[index]) << "argument " << index;
    }
}

// Every request field, the session and the rights are packed into one 19-element array sent as the
// only argument.
TEST_F(TBrokersTest, LookUpSendsNineteenElements)
{
    attachAll();
    kv::LookUpRequest request;
    request.key = "INVMB";
    request.secondKey = "01";
    request.extraParameter = Variant::arrayOf({"p"});
    request.option = true;
    request.textOption = "opt";
    request.secondOption = true;
    request.texts = {"t1", "t2", "t3"};
    // Commands 2 gives element 15 true and 16 false. The rights table below shows bits 2 and 8 set
    // the edit-or-delete flag, bits 1 and 4 set the add-or-query flag, and 15 sets both.
    host.commands = 2;
    EXPECT_EQ(brokers.LookUp(request).toString(), "chosen");
    // Element 8 is a constant 1, element 10 the manager's product id, element 14 the BaseLimited
    // setting, element 17 the manager itself and element 18 the user.
    const Variant expected = Variant::arrayOf({"INVMB", "01", Variant::arrayOf({"p"}), true, "opt", "CVHtux54", "DB1",
                                               handle(4242), 1, true, 7, "t1", "t2", "t3", "Y", true, false,
                                               brokers.Manager, "KV"});
    ASSERT_EQ(lookUpWindow->calls.size(), 1u);
    ASSERT_EQ(lookUpWindow->calls[0].arguments.size(), 1u);
    const Variant& sent = lookUpWindow->calls[0].arguments[0];
    ASSERT_EQ(sent.elementCount(), 19);
    for (int index = 0; index < 19; ++index)
        EXPECT_EQ(sent[index], expected[index]) << "element " << index;

    // The rights flags, a given window handle, and a manager without a product id.
    const struct {
        int commands;
        bool editOrDelete;
        bool addOrQuery;
    } rights[] = {{0, false, false}, {1, false, true}, {4, false, true}, {8, true, false}, {15, true, true}};
    for (const auto& row : rights) {
        host.commands = row.commands;
        lookUpWindow->calls.clear();
        brokers.LookUp(request);
        EXPECT_EQ(lookUpWindow->calls[0].arguments[0][15].toBool(), row.editOrDelete) << row.commands;
        EXPECT_EQ(lookUpWindow->calls[0].arguments[0][16].toBool(), row.addOrQuery) << row.commands;
    }
    // A handle in the request replaces the host's handle in element 7. A manager without ProductID
    // makes element 10 equal 3.
    request.windowHandle = 77;
    brokers.Manager = asVariant(std::make_shared<FakeService>("Bare manager"));
    lookUpWindow->calls.clear();
    brokers.LookUp(request);
    EXPECT_EQ(lookUpWindow->calls[0].arguments[0][7], handle(77));
    EXPECT_EQ(lookUpWindow->calls[0].arguments[0][10], Variant(3));
}

TEST_F(TBrokersTest, AnswersAndWrittenBackArgumentsReachTheCaller)
{
    attachAll();
    Variant result;
    EXPECT_TRUE(brokers.CheckValue("CMSMF", "01", result, 1));
    EXPECT_EQ(result.toString(), "ok");
    EXPECT_TRUE(brokers.QueryData("CMSMF", "01", result, 1));
    EXPECT_EQ(result.toString(), "row");
    Variant seq;
    brokers.QueryMaxSeq([](const QString&) { return QString(); }, "SEQ", seq, 0, "A,");
    EXPECT_EQ(seq.toString(), "0042");
    EXPECT_EQ(brokers.ExecWork("INVI02", 0, false, result), 0);
    EXPECT_EQ(result.toString(), "started");
    EXPECT_EQ(brokers.ShowInputDay(1, ""), "20261212");
    EXPECT_EQ(brokers.GetPhrase("abc"), "abc+phrase");
    // Any negative phrase code makes GetPhrase return an empty string instead of the rewritten
    // text.
    phraseAnswer = -1;
    EXPECT_EQ(brokers.GetPhrase("abc"), "");
    QString expression = "1+2";
    EXPECT_EQ(brokers.GetCalcValue(expression), "3.00");
    // The expression passed by reference holds the service's rewritten value after the call.
    EXPECT_EQ(expression, "3");
    EXPECT_EQ(brokers.LookUp({}).toString(), "chosen");
    EXPECT_EQ(brokers.ShowCharacters("", "", "", 0, 0).toInt(), 1);
}

// Before each validator call it learns the product and the base-data rights.
TEST_F(TBrokersTest, ValidatorCallsCarryProductAndRightsAndFailQuietly)
{
    // The first validator call writes product 7 from the manager and "Y" from ServerData's
    // BaseLimited.
    attachAll();
    Variant result;
    brokers.CheckValue("CMSMF", "01", result, 1);
    EXPECT_EQ(validator->writes.value("ProductID"), Variant(7));
    EXPECT_EQ(validator->writes.value("BaseLimited"), Variant("Y"));

    // A manager lacking ProductID makes the broker write 3.
    brokers.Manager = asVariant(std::make_shared<FakeService>("Bare manager"));
    brokers.QueryData("CMSMF", "01", result, 1);
    EXPECT_EQ(validator->writes.value("ProductID"), Variant(3));

    // A false, empty or non-boolean answer all count as failure: CheckValue returns false and the
    // sequence becomes "unKnow".
    const struct {
        const char* name;
        Variant answer;
    } failures[] = {{"false", false}, {"empty", Variant()}, {"not a boolean", "maybe"}};
    for (const auto& row : failures) {
        validatorAnswer = row.answer;
        EXPECT_FALSE(brokers.CheckValue("CMSMF", "01", result, 1)) << row.name;
        Variant seq = "0001";
        brokers.QueryMaxSeq([](const QString&) { return QString(); }, "SEQ", seq, 0, "A,");
        EXPECT_EQ(seq.toString(), "unKnow") << row.name;
    }
    // A validator without the method, or a field that cannot be read.
    validatorAnswer = true;
    // A validator without the CheckValue method fails with false, and like every failure here it
    // shows no dialog.
    brokers.Validator = asVariant(std::make_shared<FakeService>("Empty validator"));
    EXPECT_FALSE(brokers.CheckValue("CMSMF", "01", result, 1));
    brokers.Validator = asVariant(validator);
    Variant seq = "0001";
    // An AutomationError thrown while reading a field is absorbed, leaving "unKnow" and no
    // message.
    brokers.QueryMaxSeq([](const QString& field) -> QString { throw kv::AutomationError("no field " + field); },
                        "SEQ", seq, 0, "A,");
    EXPECT_EQ(seq.toString(), "unKnow");
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Mask bit 2 selects the validator, bits 4 and 8 together select the lookup window and the
// counter, and bit 1 alone attaches none.
TEST_F(TBrokersTest, AttachServicesFetchesTheServicesTheMaskAsksFor)
{
    const struct {
        int mask;
        bool validator;
        bool lookUpWindow;
        bool counter;
    } rows[] = {
        {15, true, true, true}, {2, true, false, false}, {4 | 8, false, true, true}, {1, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mask);
        TBrokers fresh;
        fresh.SetHost(&host);
        fresh.Manager = asVariant(manager);
        fresh.ServiceMask = row.mask;
        EXPECT_TRUE(fresh.AttachServices());
        EXPECT_EQ(fresh.Validator.isDispatch(), row.validator);
        EXPECT_EQ(fresh.LookUpWindow.isDispatch(), row.lookUpWindow);
        EXPECT_EQ(fresh.Counter.isDispatch(), row.counter);
    }
    // A service already present is kept.
    auto own = std::make_shared<FakeService>("Own validator");
    // This answer of false leaves the program information empty but does not make AttachServices
    // fail.
    own->on("CheckValue", [](std::vector<Variant>&) { return Variant(false); });
    brokers.Manager = asVariant(manager);
    brokers.Validator = asVariant(own);
    EXPECT_TRUE(brokers.AttachServices());
    EXPECT_EQ(brokers.Validator.toDispatch(), own);
    // AttachServices also loads the program information, which costs exactly one CheckValue call
    // on the kept validator.
    EXPECT_EQ(own->calls.size(), 1u) << "the program information is loaded through it";
}

TEST_F(TBrokersTest, AManagerWithoutServicesAttachesNothingAndAFailingOneBeepsThreeTimes)
{
    // A manager exposing none of the service properties still attaches successfully, with no
    // services and no beep.
    brokers.Manager = asVariant(std::make_shared<FakeService>("Shell without services"));
    EXPECT_TRUE(brokers.AttachServices());
    EXPECT_FALSE(brokers.Validator.isDispatch() || brokers.LookUpWindow.isDispatch() || brokers.Counter.isDispatch());
    EXPECT_EQ(host.beeps, 0);

    auto broken = std::make_shared<FakeService>("Broken manager");
    // A property that fails to read makes AttachServices return false, and the host beeps three
    // times.
    broken->failingProperty("Com_F2Window");
    brokers.Manager = asVariant(broken);
    EXPECT_FALSE(brokers.AttachServices());
    EXPECT_EQ(host.beeps, 3);
}

// The validator answer is read by position: 0 name, 1 report text, 2..6 attributes, 7 flag, 8
// kind, 9 English name, 10 traditional name.
TEST_F(TBrokersTest, ProgramInformationFillsNameReportAttributesFlagAndKind)
{
    attachAll();
    // UI code page 950 picks element 10 and 437 picks element 9, but only when those elements
    // exist; otherwise, and under 936, element 0 is used. Only an uppercase "Y" sets the flag.
    // Kinds W, E and Z give 1, 2 and 3, while any other kind, empty included, gives 0.
    const struct {
        const char* uiCodePage;
        const char* flag;
        const char* kind;
        bool withOtherNames;   // the English name (element 9) and the traditional one (10)
        const char* name;
        bool flagY;
        int programKind;
    } rows[] = {
        {"936", "Y", "W", true, "委外供应商查询", true, 1},
        {"950", "N", "E", true, "託外廠商查詢", false, 2},
        {"950", "N", "E", false, "委外供应商查询", false, 2},
        {"936", "y", "Z", false, "委外供应商查询", false, 3},
        {"437", "Y", "Q", true, "Subcontract supplier", true, 0},
        {"437", "Y", "", false, "委外供应商查询", true, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.uiCodePage) + row.kind);
        host.ui = row.uiCodePage;
        Variant answer = Variant::arrayOf({"委外供应商查询", " RPT01 ", "a2", "a3", "a4", "a5", "a6", row.flag, row.kind});
        if (row.withOtherNames) {
            // Raises the upper bound to 10 so that indices 9 and 10 exist.
            answer.redimension(10);
            answer[9] = "Subcontract supplier";
            answer[10] = "託外廠商查詢";
        }
        validatorResult = answer;
        validator->calls.clear();
        brokers.LoadProgramInfo();
        ASSERT_EQ(validator->calls.size(), 1u);
        EXPECT_EQ(validator->calls[0].arguments[0], Variant("ADMMB"));
        EXPECT_EQ(validator->calls[0].arguments[1], Variant("06"));
        EXPECT_EQ(validator->calls[0].arguments[3], Variant::arrayOf({"VENQ31", "DB1"}));
        // The report text keeps its surrounding blanks, and attribute 7 lies past the attributes,
        // so it reads as empty.
        EXPECT_EQ(brokers.ProgramName, row.name);
        EXPECT_EQ(brokers.ReportText, " RPT01 ");
        EXPECT_EQ(brokers.ProgramAttribute(2), "a2");
        EXPECT_EQ(brokers.ProgramAttribute(6), "a6");
        EXPECT_EQ(brokers.ProgramAttribute(7), "");
        EXPECT_EQ(brokers.ProgramFlagY, row.flagY);
        EXPECT_EQ(brokers.ProgramKind, row.programKind);
    }
    // A refused or empty answer leaves no program name behind.
    for (const Variant& refused : {Variant(), Variant::null(), Variant("text")}) {
        // Empty, null or text answers all leave the program name empty.
        validatorResult = refused;
        brokers.LoadProgramInfo();
        EXPECT_EQ(brokers.ProgramName, "");
    }
    // Even a well-shaped array is ignored when CheckValue itself returns false.
    validatorResult = Variant::arrayOf({"名称"});
    validatorAnswer = false;
    brokers.LoadProgramInfo();
    EXPECT_EQ(brokers.ProgramName, "");
}

// Keys match without regard to case, so "kvt002" finds KVT002. An empty key reads as "" and is
// never stored, leaving three entries after SYS002 is added.
TEST_F(TBrokersTest, SystemInformationComesAsKeysAndValues)
{
    attachAll();
    EXPECT_TRUE(brokers.LoadSysInfo());
    EXPECT_EQ(brokers.GetSysInfo("SYS001"), "2");
    EXPECT_EQ(brokers.GetSysInfo("kvt002"), "V1");
    EXPECT_EQ(brokers.GetSysInfo(""), "");
    brokers.SetSysInfo("", "ignored");
    brokers.SetSysInfo("SYS002", "/");
    EXPECT_EQ(brokers.GetSysInfo("SYS002"), "/");
    EXPECT_EQ(brokers.SysInfo.count(), 3);

    const struct {
        const char* name;
        Variant answer;
    } refused[] = {
        {"empty", Variant()},
        {"one dimension", Variant::arrayOf({"SYS001", "1"})},
        {"keys without values", Variant::createArray2D(0, 0, 0, 1)},
    };
    // A fresh counter per row, since the fixture's GetSysInfo answer is fixed in SetUp.
    for (const auto& row : refused) {
        auto other = std::make_shared<FakeService>("Counter");
        other->on("GetSysInfo", [answer = row.answer](std::vector<Variant>&) { return answer; });
        brokers.Counter = asVariant(other);
        EXPECT_FALSE(brokers.LoadSysInfo()) << row.name;
    }
}

struct KindRow {
    const char* kind;
    DialogType type;
    Buttons buttons;
    QStringList captions;
};

TEST_F(TBrokersTest, EachMessageKindHasItsDialogButtonsAndChineseCaptions)
{
    attachAll();
    // Each kind maps to a dialog type, a button set and matching captions. The caption, the SimSun
    // font and charset 134 are the same for every kind.
    const KindRow rows[] = {
        {"T", DialogType::Error, {DialogButton::Yes, DialogButton::No, DialogButton::Cancel, DialogButton::YesToAll},
         {"是(&Y)", "否(&N)", "取消", "全是(&A)"}},
        {"C", DialogType::Warning, {DialogButton::OK, DialogButton::Cancel}, {"确定", "取消"}},
        {"D", DialogType::Warning, {DialogButton::Yes, DialogButton::No, DialogButton::Cancel},
         {"是(&Y)", "否(&N)", "取消"}},
        {"E", DialogType::Error, {DialogButton::OK}, {"确定"}},
        {"I", DialogType::Information, {DialogButton::OK}, {"确定"}},
        {"Q", DialogType::Confirmation, {DialogButton::OK, DialogButton::Cancel}, {"确定", "取消"}},
        {"W", DialogType::Warning, {DialogButton::OK, DialogButton::Cancel}, {"确定", "取消"}},
        {"X", DialogType::Custom, {DialogButton::OK}, {"确定"}},
    };
    for (const KindRow& row : rows) {
        SCOPED_TRACE(row.kind);
        dialogs.clear();
        brokers.ShowMessageByCode(row.kind, "000038", DialogButton::OK, false, {"arg"});
        ASSERT_EQ(dialogs.messages().size(), 1);
        const kv::MessageRequest& shown = dialogs.messages()[0];
        EXPECT_EQ(shown.type, row.type);
        EXPECT_EQ(shown.buttons, row.buttons);
        EXPECT_EQ(shown.buttonCaptions, row.captions);
        EXPECT_EQ(shown.caption, "供应商查询[V1]");
        EXPECT_EQ(shown.fontName, "SimSun");
        EXPECT_EQ(shown.fontCharset, 134);
    }
    // "T" shows the error text of the same code and asks whether to go on.
    EXPECT_EQ(manager->calls.front().arguments, (std::vector<Variant>{"E", "000038"}));
    // After the loop only the last row's "X" message remains.
    EXPECT_EQ(dialogs.messages().size(), 1);
    dialogs.clear();
    brokers.ShowMessageByCode("T", "000038", DialogButton::Yes, false, {"arg"});
    // "T" shows the "E" text of the same code, formatted with its argument, followed by a blank, a
    // line break and a question.
    EXPECT_EQ(dialogs.messages()[0].text, "E000038:arg \n是否继续?");
    // The host's after-message hook ran once for each of the nine dialogs shown in this test.
    EXPECT_EQ(host.afterMessages, 9);
}

TEST_F(TBrokersTest, TrailingBlanksAndScriptFollowTheCodePages)
{
    attachAll();
    // The number of trailing blanks depends on the code pages: one when all three are 936, five
    // for a 950 UI or second code page, seven for a 950 system page or mode 1, and eleven in mode
    // 2. Modes 1 and 2 mark the converted text with a <S> or <T> prefix, and mode 2 also switches
    // the charset to 136. An English UI labels the button "OK".
    const struct {
        const char* name;
        const char* ui;
        const char* other;
        const char* system;
        int mode;
        const char* text;
        const char* okCaption;
        int charset;
    } rows[] = {
        {"all simplified", "936", "936", "936", 0, "E000001:x ", "确定", 134},
        {"traditional UI", "950", "936", "936", 0, "E000001:x     ", "确定", 134},
        {"traditional second code page", "936", "950", "936", 0, "E000001:x     ", "确定", 134},
        {"traditional system", "936", "936", "950", 0, "E000001:x       ", "确定", 134},
        {"to simplified", "936", "936", "936", 1, "<S>E000001:x       ", "确定", 134},
        {"to traditional", "950", "936", "936", 2, "<T>E000001:x           ", "<T>确定", 136},
        {"English UI", "437", "936", "936", 0, "E000001:x ", "OK", 134},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        host.ui = row.ui;
        host.other = row.other;
        host.system = row.system;
        host.mode = row.mode;
        dialogs.clear();
        brokers.ShowMessageByCode("E", "000001", DialogButton::OK, false, {"x"});
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8(row.text));
        EXPECT_EQ(dialogs.messages()[0].captionOf(DialogButton::OK), QString::fromUtf8(row.okCaption));
        EXPECT_EQ(dialogs.messages()[0].fontCharset, row.charset);
    }
}

// Indices 0..3 map to Yes, No, OK and Cancel, 9 to YesToAll and 10 to Help. Indices outside the
// table, such as 11 and -1, give None.
TEST_F(TBrokersTest, DefaultButtonIsChosenByIndexOrButton)
{
    attachAll();
    const struct {
        int index;
        DialogButton button;
    } order[] = {{0, DialogButton::Yes},     {1, DialogButton::No},     {2, DialogButton::OK},
                 {3, DialogButton::Cancel},  {9, DialogButton::YesToAll}, {10, DialogButton::Help},
                 {11, DialogButton::None},   {-1, DialogButton::None}};
    for (const auto& row : order)
        EXPECT_EQ(TBrokers::MessageButtonAt(row.index), row.button) << row.index;

    // Index 1 makes No the default, and it stays the effective default because No is among kind
    // D's buttons.
    brokers.ShowMessageByCode("D", "000010", TBrokers::MessageButtonAt(1));
    EXPECT_EQ(dialogs.messages()[0].defaultButton, DialogButton::No);
    EXPECT_EQ(dialogs.messages()[0].effectiveDefault(), DialogButton::No);
}

// "W" answered with anything but OK abandons the caller's operation silently.
TEST_F(TBrokersTest, WarningAnsweredWithCancelAbortsSilently)
{
    attachAll();
    // Only kind W with abortOnCancel set and an answer other than OK throws SilentAbort. That path
    // skips the after-message hook, while every other path returns the answer and runs the hook
    // once. All six rows still show their dialog.
    const struct {
        const char* kind;
        DialogButton answer;
        bool abortOnCancel;
        bool aborts;
    } rows[] = {
        {"W", DialogButton::Cancel, true, true},
        {"W", DialogButton::None, true, true},     // the box closed without a button
        {"W", DialogButton::Cancel, false, false},
        {"W", DialogButton::OK, true, false},
        {"C", DialogButton::Cancel, true, false},
        {"Q", DialogButton::Cancel, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.kind) + " " + kv::dialogButtonName(row.answer).toStdString());
        dialogs.queueAnswer(row.answer);
        const int hooksBefore = host.afterMessages;
        if (row.aborts) {
            EXPECT_THROW(brokers.ShowMessageByCode(row.kind, "000020", DialogButton::OK, row.abortOnCancel),
                         kv::SilentAbort);
            EXPECT_EQ(host.afterMessages, hooksBefore);
        } else {
            EXPECT_EQ(brokers.ShowMessageByCode(row.kind, "000020", DialogButton::OK, row.abortOnCancel), row.answer);
            EXPECT_EQ(host.afterMessages, hooksBefore + 1);
        }
    }
    EXPECT_EQ(dialogs.messages().size(), 6);
}

TEST_F(TBrokersTest, ExecWorkFailuresAreShownWithTheProgramName)
{
    attachAll();
    counterAnswer = programName("采购单建立", "Purchase order");
    // Codes -1 to -7 each have their own text, and lower codes such as -12 reuse the -7 text.
    // Zero, positive codes, and any code with showError false show nothing, while the code is
    // always returned. The program name comes from the counter through GetProgramName and sits in
    // brackets inside message E000032.
    const struct {
        int code;
        bool showError;
        const char* shown;   // nullptr: nothing is shown
    } rows[] = {
        {0, true, nullptr},
        {3, true, nullptr},
        {-5, false, nullptr},
        {-1, true, "E000032:[采购单建立]作业程序文档不存在! "},
        {-2, true, "E000032:[采购单建立]作业程序文档装入失败! "},
        {-3, true, "E000032:[采购单建立]作业程序启动时无法录入公用元件! "},
        {-4, true, "E000032:[采购单建立]作业程序启动时取作业权限错误! "},
        {-5, true, "E000032:[采购单建立]作业程序无运行作业权限! "},
        {-6, true, "E000032:[采购单建立]作业程序起始化错误! "},
        {-7, true, "E000032:[采购单建立]作业程序发生不可预知的错误! "},
        {-12, true, "E000032:[采购单建立]作业程序发生不可预知的错误! "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        execWorkCode = row.code;
        dialogs.clear();
        Variant result;
        EXPECT_EQ(brokers.ExecWork("PURI01", 0, row.showError, result), row.code);
        if (!row.shown) {
            EXPECT_TRUE(dialogs.messages().isEmpty());
            continue;
        }
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].type, DialogType::Error);
        EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8(row.shown));
    }
    // In traditional script the text and the name are converted before they meet.
    host.mode = 2;
    execWorkCode = -5;
    dialogs.clear();
    Variant result;
    brokers.ExecWork("PURI01", 0, true, result);
    EXPECT_EQ(dialogs.messages()[0].text.trimmed(), "<T>E000032:<T>[<T>采购单建立]作业程序无运行作业权限!");
}

TEST_F(TBrokersTest, ProgramNameIsTheFirstColumnOrTheEnglishOne)
{
    attachAll();
    counterAnswer = programName("采购单建立", "Purchase order");
    EXPECT_EQ(brokers.GetProgramName("PURI01"), "采购单建立");
    // UI code page 437 switches to the English name in column 1.
    host.ui = "437";
    EXPECT_EQ(brokers.GetProgramName("PURI01"), "Purchase order");
    // An empty answer, a text answer or a one-dimensional array all give an empty name.
    for (const Variant& nothing : {Variant(), Variant("text"), Variant::arrayOf({"one dimension"})}) {
        counterAnswer = nothing;
        EXPECT_EQ(brokers.GetProgramName("PURI01"), "");
    }
}

TEST_F(TBrokersTest, GetCalcValueOfAnOldLookupServiceAsksForAnUpdate)
{
    // A lookup service without GetCalcValue makes the broker return "" and show error E000032
    // naming the library to update.
    brokers.LookUpWindow = asVariant(std::make_shared<FakeService>("Old F2Window"));
    brokers.Manager = asVariant(manager);
    QString expression = "1+2";
    EXPECT_EQ(brokers.GetCalcValue(expression), "");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].text, "E000032:更新F2WindowC.dll ");
}

TEST_F(TBrokersTest, MaxRecordNeverExceedsForty)
{
    // The value is trimmed and capped at 40. Non-numeric text, a missing key or a negative number
    // give 0.
    const struct {
        const char* setting;
        int expected;
    } rows[] = {{"MAX_RECORD=100", 40}, {"MAX_RECORD=25", 25}, {"MAX_RECORD=40", 40}, {"MAX_RECORD= 7 ", 7},
                {"MAX_RECORD=abc", 0},  {"OTHER=5", 0},         {"MAX_RECORD=-3", 0}};
    for (const auto& row : rows) {
        brokers.ServerData.setText(row.setting);
        EXPECT_EQ(brokers.MaxRecord(), row.expected) << row.setting;
    }
}

} // namespace
