// The controller's hold on its form: the hooked events and their codes, freeing,
// showing modally, and what the shell reads afterwards.
#include "ControllerFixture.h"

#include "module/LibraryClasses.h"
#include "support/RowNames.h"

#include <QTimer>

using namespace kvtest;

namespace {

using Codes = QList<std::int32_t>;

struct FreeCase {
    const char* name;
    bool silent;
    Codes codes;
};

const FreeCase freeCases[] = {
    {"Silent", true, {ncDestroyed}},
    {"NotSilent", false, {ncClosed, ncDestroyed}},
};

class FreeForm : public ControllerFixture, public ::testing::WithParamInterface<FreeCase> {};

} // namespace

// Each row sets a result code and value on the form before freeing it, and both must still be
// readable on the controller once the form is gone.
TEST_P(FreeForm, SendsItsCodesAndHandsOverTheResult)
{
    // initForm clears the codes Init sent, so only the codes of the freeing are compared below.
    TfrmRadical* form = initForm();
    form->SetResultCode(2);
    form->SetResultValue(kv::Variant("chosen"));
    // A silent freeing sends only the destroy code. A non-silent one sends the close code before
    // it.
    controller->FreeForm(GetParam().silent);
    EXPECT_EQ(codes, GetParam().codes);
    EXPECT_TRUE(controller->IsFreed());
    EXPECT_EQ(controller->ResultCode, 2);
    EXPECT_EQ(controller->ResultValue, kv::Variant("chosen"));
}

INSTANTIATE_TEST_SUITE_P(Controller, FreeForm, ::testing::ValuesIn(freeCases),
                         kvtest::RowName());

// Init is called directly here because initForm would clear the created code this test looks for.
TEST_F(ControllerFixture, InitSendsCreatedOnce)
{
    ASSERT_EQ(controller->Init(startArray()), 0);
    EXPECT_EQ(codes, Codes{ncCreated});
}

TEST_F(ControllerFixture, IsFreedBeforeInitAfterItAndAfterTheFormIsFreed)
{
    EXPECT_TRUE(controller->IsFreed());
    initForm();
    EXPECT_FALSE(controller->IsFreed());
    // A silent freeing still counts as freed, and the next Init builds a new form from the empty
    // state.
    controller->FreeForm(true);
    EXPECT_TRUE(controller->IsFreed());
    // From empty, Init starts a new form.
    ASSERT_EQ(controller->Init(startArray()), 0);
    EXPECT_FALSE(controller->IsFreed());
}

// A second Init on the same form must not hook the hooks themselves: each event
// would then call itself.
TEST_F(ControllerFixture, SecondInitKeepsOneHookPerEvent)
{
    TfrmRadical* form = initForm();
    // A second Init keeps the form it already holds instead of making another.
    ASSERT_EQ(controller->Init(startArray()), 0);
    EXPECT_EQ(controller->Form(), form);
    // After clearing, only the codes of the two visibility changes remain. If the hooks had been
    // hooked again, each event would call itself.
    codes.clear();
    controller->SetVisible(true);
    // Shown reads back as -1 and hidden as 0.
    EXPECT_EQ(controller->GetVisible(), -1);
    controller->SetVisible(false);
    EXPECT_EQ(controller->GetVisible(), 0);
    EXPECT_EQ(codes, (Codes{ncShown, ncHidden}));
}

namespace {

// A form class with handlers of its own, as a descendant form has them before the
// controller hooks its events.
QStringList* ownCalls = nullptr;
// The close action the own close handler hands back. Each OwnHandlers test sets it before Init, so
// the form created there uses it.
TCloseAction ownCloseAction = caHide;

// Installed as the form class, so Init creates a form whose events already have handlers when the
// controller hooks them. The handlers write through ownCalls, which must point at a live list
// before any event fires.
TfrmRadical* CreateFormWithOwnHandlers(QWidget* owner)
{
    TfrmRadical* form = CreateFormOf<TfrmRadical>(owner);
    form->OnShow = [](QObject*) { *ownCalls << QStringLiteral("own show"); };
    form->OnHide = [](QObject*) { *ownCalls << QStringLiteral("own hide"); };
    form->OnClose = [](QObject*, TCloseAction& action) {
        *ownCalls << QStringLiteral("own close");
        action = ownCloseAction;
    };
    form->OnDestroy = [](QObject*) { *ownCalls << QStringLiteral("own destroy"); };
    return form;
}

class OwnHandlers : public ControllerFixture {
protected:
    // Runs after the fixture's constructor, so it replaces the bare form class that
    // ScopedBareFormClass installed. Its own saved class is put back first in the destructor,
    // before the fixture's guard restores the one it saved.
    OwnHandlers()
    {
        ownCalls = &calls;
        ownCloseAction = caHide;
        savedClass_ = std::exchange(frmRadicalClass, &CreateFormWithOwnHandlers);
        // Replaces the fixture's handler. Codes are written as numbers into the same list as the
        // own handlers' entries, so the order of the two can be compared.
        controller->OnNotify = [this](std::int32_t code, TDLLBaseController*) { calls << QString::number(code); };
    }
    ~OwnHandlers() override
    {
        // The controller goes first because freeing its form runs the own destroy handler and the
        // notify handler. Both write to calls, which must still exist, and ownCalls must still
        // point at it; otherwise the fixture's controller would outlive this class's members.
        controller.reset();
        frmRadicalClass = savedClass_;
        ownCalls = nullptr;
    }

    QStringList calls;

private:
    frmRadicalClassRef savedClass_;
};

} // namespace

TEST_F(OwnHandlers, RunBeforeTheControllerReports)
{
    ASSERT_EQ(controller->Init(startArray()), 0);
    calls.clear();
    controller->SetVisible(true);
    controller->SetVisible(false);
    controller->FreeForm(false);
    // Each own handler's entry comes directly before the code the controller sends for that event.
    // The non-silent FreeForm adds a close pair and then a destroy pair.
    EXPECT_EQ(calls, (QStringList{"own show", "272", "own hide", "288", "own close", "320", "own destroy", "304"}));
}

TEST_F(OwnHandlers, DecideTheCloseAction)
{
    ownCloseAction = caNone;
    ASSERT_EQ(controller->Init(startArray()), 0);
    controller->SetVisible(true);
    calls.clear();
    // A close of the shown form. The own handler answers caNone, the controller still reports the
    // close, and the form stays visible.
    controller->Form()->close();
    EXPECT_EQ(calls, (QStringList{"own close", "320"}));
    EXPECT_TRUE(controller->Form()->isVisible());
}

TEST_F(OwnHandlers, ModalFormThatFreesItselfHandsOverItsResult)
{
    // The own close handler now frees the form itself when it is closed inside ShowModal.
    ownCloseAction = caFree;
    ASSERT_EQ(controller->Init(startArray()), 0);
    TfrmRadical* form = controller->Form();
    // A zero-delay timer runs once ShowModal's loop is running. With the form as its context, it
    // is dropped if the form is destroyed first.
    QTimer::singleShot(0, form, [form] {
        form->SetResultValue(kv::Variant("picked"));
        form->close();
    });
    kv::Variant value;
    controller->ShowModal(value);
    EXPECT_EQ(value, kv::Variant("picked"));
    EXPECT_EQ(controller->ResultValue, value);
    EXPECT_TRUE(controller->IsFreed());
    // The destroy code is sent once, although the form freed itself during ShowModal.
    EXPECT_EQ(calls.count(QStringLiteral("304")), 1);
}

TEST_F(ControllerFixture, ShowModalReturnsTheResultValueAndFreesTheForm)
{
    TfrmRadical* form = initForm();
    QTimer::singleShot(0, form, [form] {
        form->SetResultValue(kv::Variant("picked"));
        form->close();
    });
    kv::Variant value;
    controller->ShowModal(value);
    EXPECT_EQ(value, kv::Variant("picked"));
    EXPECT_EQ(controller->ResultValue, value);
    EXPECT_TRUE(controller->IsFreed());
    // The user's close hides the form; ShowModal then frees it with a close of its own.
    EXPECT_EQ(codes, (Codes{ncShown, ncClosed, ncHidden, ncClosed, ncDestroyed}));
}

TEST_F(ControllerFixture, DestroyingTheControllerFreesItsForm)
{
    initForm();
    // Destroying the controller frees its form non-silently, as the close code before the destroy
    // code shows.
    controller.reset();
    EXPECT_EQ(codes, (Codes{ncClosed, ncDestroyed}));
}

namespace {

// A form class whose constructor sets versionString_, the text GetVersion is expected to hand out.
class VersionedForm : public TfrmRadical {
public:
    explicit VersionedForm(QWidget* owner)
        : TfrmRadical(owner)
    {
        versionString_ = QStringLiteral("6.0.1.18");
    }
};

} // namespace

TEST_F(ControllerFixture, GetVersionReadsTheFormsVersionString)
{
    // The class is swapped only around Init and restored before the ASSERT, which would otherwise
    // return early and leave it swapped.
    const frmRadicalClassRef saved = std::exchange(frmRadicalClass, &CreateFormOf<VersionedForm>);
    const std::int32_t result = controller->Init(startArray());
    frmRadicalClass = saved;
    ASSERT_EQ(result, 0);
    // The preset text shows that GetVersion really wrote the value.
    QString version = QStringLiteral("untouched");
    controller->GetVersion(version);
    EXPECT_EQ(version, QStringLiteral("6.0.1.18"));
}

// After a failed handshake the form is held but not hooked: freeing it sends the
// close code only, and the controller must not keep a pointer to the freed form.
TEST_F(ControllerFixture, UnhookedFormIsForgottenWhenFreed)
{
    // 7999 fails the handshake: Init throws, yet the form is held, so IsFreed is false.
    controller->WorkCenter = kv::Variant(kv::DispatchPtr(std::make_shared<FakeWorkCenter>(7999)));
    EXPECT_THROW(controller->Init(startArray()), std::exception);
    ASSERT_FALSE(controller->IsFreed());
    controller->FreeForm(false);
    EXPECT_EQ(codes, Codes{ncClosed});
    EXPECT_TRUE(controller->IsFreed());
    EXPECT_EQ(controller->Form(), nullptr);
}
