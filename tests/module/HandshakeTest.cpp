// Init: the classes it needs, and the interface-version handshake with the shell's
// work centre (only exactly 8000 passes).
#include "ControllerFixture.h"

#include "framework/data/TBrokers.h"
#include "module/LibraryClasses.h"
#include "platform/automation/AutomationError.h"
#include "support/ErrorOf.h"
#include "support/RowNames.h"

#include <QPointer>
#include <QScopeGuard>

using namespace kvtest;

namespace {

// One row per work-centre answer. boxes holds the box texts in the order shown, and error holds
// the text Init raises, empty when it passes.
struct HandshakeCase {
    const char* name;
    bool hasWorkCenter;
    int version;
    QStringList boxes;    // texts in the order shown; all plain boxes
    QString error;        // empty: Init passes
};

// centreTooOld and failed differ only in their last character, so each row checks which of the two
// it got.
const QString tooOld = QStringLiteral("This program's version is too old, please update.");
const QString centreTooOld = QStringLiteral("TesselWorkCenter version too old,please update.");
const QString failed = QStringLiteral("TesselWorkCenter version too old,please update!");

// 8001 shows tooOld and then failed, and 7999 shows centreTooOld and then failed. In both the
// raised text is failed followed by the first box's text. Without a work centre only failed is
// shown, and the raised text carries the automation error of the DependencyVersion call.
const HandshakeCase handshakeCases[] = {
    {"Exact", true, 8000, {}, {}},
    {"NewerWorkCentre", true, 8001, {tooOld, failed}, failed + tooOld},
    {"OlderWorkCentre", true, 7999, {centreTooOld, failed}, failed + centreTooOld},
    {"NoWorkCentre", false, 0, {failed},
     failed + QStringLiteral("Variant does not reference an automation object (calling DependencyVersion)")},
};

class Handshake : public ControllerFixture, public ::testing::WithParamInterface<HandshakeCase> {};

} // namespace

TEST_P(Handshake, ShowsItsBoxesAndRaises)
{
    const HandshakeCase& row = GetParam();
    // Without a work centre the controller gets an empty Variant, which references no automation
    // object.
    controller->WorkCenter = row.hasWorkCenter
        ? kv::Variant(kv::DispatchPtr(std::make_shared<FakeWorkCenter>(row.version))) : kv::Variant();

    // Stays empty when Init does not throw, matching the passing row's empty error.
    QString error;
    try {
        controller->Init(startArray());
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
    }

    EXPECT_EQ(error, row.error);
    EXPECT_EQ(boxTexts(), row.boxes);
    // Every box is a custom box whose only button is OK.
    for (const kv::MessageRequest& request : dialogs.messages()) {
        EXPECT_EQ(request.type, kv::DialogType::Custom);
        EXPECT_EQ(request.buttons, QList<kv::DialogButton>{kv::DialogButton::OK});
    }
    // 256 is sent only after the handshake passed; a failed one keeps its form.
    EXPECT_EQ(codes.contains(ncCreated), row.error.isEmpty());
    // Neither a passing nor a failing Init frees the form.
    EXPECT_FALSE(controller->IsFreed());
}

INSTANTIATE_TEST_SUITE_P(Init, Handshake, ::testing::ValuesIn(handshakeCases),
                         kvtest::RowName());

TEST_F(ControllerFixture, InitHandsTheWorkCentreToTheBrokerAndTheLibraryPathToTheForm)
{
    TfrmRadical* form = initForm();
    ASSERT_NE(form, nullptr);
    // The broker's Manager is the fixture's own work-centre object, compared by pointer. UserID
    // and Company come from the start array's first two elements.
    EXPECT_EQ(form->Brokers()->Manager.toDispatch(), workCenter);
    EXPECT_FALSE(form->ModuleFileName().isEmpty());
    EXPECT_EQ(form->Brokers()->UserID, QStringLiteral("U01"));
    EXPECT_EQ(form->Brokers()->Company, QStringLiteral("C01"));
}

TEST_F(ControllerFixture, InitWithoutFormClassRaisesAndCreatesNothing)
{
    // The form class is null for this test only, and the guard restores it when the test returns,
    // whichever check fails.
    const auto restoreClass = qScopeGuard([saved = std::exchange(frmRadicalClass, nullptr)] { frmRadicalClass = saved; });
    // The exact internal-error text, carriage return included, is raised before any form exists,
    // so nothing is created and no code is sent.
    EXPECT_EQ(kvtest::errorOf([this] { controller->Init(startArray()); }), QStringLiteral("KVT DLL Internal Error :\rNot Assign \"frmRadicalClass\" varible"));
    EXPECT_TRUE(controller->IsFreed());
    EXPECT_TRUE(codes.isEmpty());
}

TEST(GetController, WithoutControllerClassRaises)
{
    // The same rule for the controller class: GetController raises instead of returning, so the
    // unique_ptr never receives a controller.
    const auto restoreClass =
        qScopeGuard([saved = std::exchange(DLLControllerClass, nullptr)] { DLLControllerClass = saved; });
    EXPECT_EQ(kvtest::errorOf([] { const std::unique_ptr<TDLLBaseController> controller(GetController()); }),
              QStringLiteral("KVT DLL Internal Error :\rNot Assign \"DLLControllerClass\" varible"));
}

TEST(GetController, EveryCallGivesAnIndependentController)
{
    // Init on the first controller needs a form class that starts without a server.
    const ScopedBareFormClass bareForm;
    std::unique_ptr<TDLLBaseController> first(GetController());
    std::unique_ptr<TDLLBaseController> second(GetController());
    ASSERT_NE(dynamic_cast<TDLLMTCtrller*>(first.get()), nullptr);
    ASSERT_NE(first.get(), second.get());

    // A scoped dialog service records any box Init shows instead of displaying it.
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService guard(dialogs);
    first->WorkCenter = kv::Variant(kv::DispatchPtr(std::make_shared<FakeWorkCenter>(8000)));
    ASSERT_EQ(first->Init(kv::Variant::arrayOf({"U", "C", "D", 0, kv::Variant::createArray(0, -1)})), 0);
    EXPECT_FALSE(first->IsFreed());
    // Init on the first controller leaves the second without a form and without a work centre, so
    // the two share no state.
    EXPECT_TRUE(second->IsFreed());
    EXPECT_TRUE(second->WorkCenter.isEmpty());
}
