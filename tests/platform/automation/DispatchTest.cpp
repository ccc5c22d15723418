// Dispatch objects and the class factory.
#include "platform/automation/CancellableCall.h"
#include "platform/automation/ClassFactory.h"
#include "platform/automation/Dispatch.h"
#include "support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

namespace {

// Counter registers its members in the constructor: Add and the Total property share total_, and
// Name has a getter only, which makes it read-only.
class Counter : public kv::DispatchObject {
public:
    Counter() : DispatchObject("Test.Counter")
    {
        addMethod("Add", [this](std::vector<kv::Variant>& arguments) {
            // Adds argument 0 to the running total and returns the new total.
            total_ += argument(arguments, 0).toInt();
            return kv::Variant(total_);
        });
        // Writes its answer into the by-reference argument 1.
        addMethod("Fill", [](std::vector<kv::Variant>& arguments) {
            arguments.at(1) = argument(arguments, 0).toString() + "!";
            return kv::Variant(true);
        });
        addProperty("Total", [this] { return kv::Variant(total_); },
                    [this](const kv::Variant& value) { total_ = value.toInt(); });
        addProperty("Name", [] { return kv::Variant("counter"); });
    }

private:
    int total_ = 0;
};

TEST(DispatchTest, MembersByNameWithoutCase)
{
    // Member names match without regard to case, and call on a property name with no arguments
    // returns the property's value.
    kv::Variant object{kv::DispatchPtr(std::make_shared<Counter>())};
    EXPECT_EQ(object.call("add", {2}).toInt(), 2);
    EXPECT_EQ(object.call("ADD", {3}).toInt(), 5);
    EXPECT_EQ(object.property("total").toInt(), 5);
    object.setProperty("Total", 10);
    EXPECT_EQ(object.call("Total").toInt(), 10);
}

TEST(DispatchTest, ByReferenceArgumentsAreWrittenBack)
{
    Counter counter;
    // The vector is passed by reference, so Fill's write to index 1 is visible to the caller.
    std::vector<kv::Variant> arguments{"value", kv::Variant()};
    counter.invoke("Fill", arguments);
    EXPECT_EQ(arguments[1].toString(), "value!");
}

TEST(DispatchTest, UnknownMembersAndReadOnlyPropertiesFailClearly)
{
    kv::Variant object{kv::DispatchPtr(std::make_shared<Counter>())};
    const struct {
        const char* name;
        std::function<void()> action;
        const char* message;
    } rows[] = {
        {"unknown method", [&] { object.call("Missing"); },
         "Method 'Missing' not supported by automation object Test.Counter"},
        {"unknown property", [&] { object.property("Colour"); },
         "Property 'Colour' not supported by automation object Test.Counter"},
        {"read-only property", [&] { object.setProperty("Name", "x"); },
         "Property 'Name' cannot be written on automation object Test.Counter"},
        {"empty variant", [] { kv::Variant().call("Connect"); },
         "Variant does not reference an automation object (calling Connect)"},
    };
    // Each row must throw an AutomationError with exactly this message; returning normally is
    // itself a failure.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            row.action();
            ADD_FAILURE() << "no error";
        } catch (const kv::AutomationError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(row.message));
        }
    }
}

TEST(DispatchTest, FactoryCreatesRegisteredClassesWithoutCase)
{
    auto& factory = kv::ClassFactory::instance();
    // Class names are looked up without case. Each CreateOleObject builds a new object, and
    // className keeps the casing it was registered with.
    factory.registerClass("Test.Counter", [] { return std::make_shared<Counter>(); });
    const kv::DispatchPtr first = kv::CreateOleObject("TEST.counter");
    const kv::DispatchPtr second = kv::CreateOleObject("test.Counter");
    ASSERT_TRUE(first);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->className(), "Test.Counter");
    factory.unregisterClass("Test.Counter");
    EXPECT_FALSE(factory.isRegistered("Test.Counter"));
}

TEST(DispatchTest, UnknownProgIdIsAnInvalidClassString)
{
    // KVT_REGISTRY points at a file that does not exist for as long as this test runs.
    const kvtest::ScopedEnvironmentVariable registry("KVT_REGISTRY", "/nonexistent/registry.ini");
    try {
        kv::CreateOleObject("No.Such.Class");
        ADD_FAILURE() << "no error";
    } catch (const kv::AutomationError& error) {
        EXPECT_EQ(error.message(), "Invalid class string: No.Such.Class");
    }
}

// An object made on first use is made once, by the call that needs it; an
// unknown ProgID still fails at once, a maker's failure fails the call and the
// next call tries again, and a cancel before the object exists stops nothing.
TEST(DispatchTest, ObjectMadeOnFirstUse)
{
    const kvtest::ScopedEnvironmentVariable registry("KVT_REGISTRY", "/nonexistent/registry.ini");
    auto& factory = kv::ClassFactory::instance();
    int made = 0;
    bool failing = true;
    factory.registerClass("Test.Deferred", [&]() -> kv::DispatchPtr {
        ++made;
        if (failing)
            throw kv::AutomationError("the database cannot be opened");
        return std::make_shared<Counter>();
    });
    // Creating the object on first use does not call the maker yet, so made stays 0.
    const kv::DispatchPtr deferred = kv::CreateOleObjectOnFirstUse("test.deferred");
    EXPECT_EQ(made, 0);
    ASSERT_NE(kv::cancellationOf(deferred.get()), nullptr);
    // The cancel comes before the object exists, so it stops nothing: the next call still reaches
    // the maker and fails with the maker's own message.
    kv::cancellationOf(deferred.get())->cancelRunningCall();
    kv::Variant object{deferred};
    try {
        object.call("Add", {1});
        ADD_FAILURE() << "no error";
    } catch (const kv::AutomationError& error) {
        EXPECT_EQ(error.message(), "the database cannot be opened");
    }
    failing = false;
    // Once the maker succeeds, this call builds the object and made reaches 2. Later calls reuse
    // that object, so the total carries over from 2 to 5.
    EXPECT_EQ(object.call("Add", {2}).toInt(), 2);
    EXPECT_EQ(object.call("Add", {3}).toInt(), 5);
    EXPECT_EQ(object.property("Total").toInt(), 5);
    EXPECT_EQ(deferred->className(), "Test.Counter");
    EXPECT_EQ(made, 2);
    factory.unregisterClass("Test.Deferred");
    try {
        // An unknown ProgID fails at creation, even when making the object is deferred.
        kv::CreateOleObjectOnFirstUse("No.Such.Class");
        ADD_FAILURE() << "no error";
    } catch (const kv::AutomationError& error) {
        EXPECT_EQ(error.message(), "Invalid class string: No.Such.Class");
    }
}

} // namespace
