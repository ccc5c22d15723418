// "KvModule.Properties": a host reads and writes the module's components by the
// framework's property names, finding the form by its window handle.
#include "module/ModuleProperties.h"

#include "framework/forms/TfrmRadical.h"
#include "module/LibraryClasses.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/ClassFactory.h"
#include "support/RowNames.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One Get call per row. path names the form or a component, and property is the framework's
// property name. expected is empty when error holds the raised message.
struct PropertyCase {
    const char* name;
    QString path;
    QString property;
    kv::Variant expected;   // Empty when an error is expected
    QString error;
};

class ModulePropertiesTest : public ::testing::TestWithParam<PropertyCase> {
protected:
    // Builds a form holding panel pnlHead with edit ed01 reading S001. Command mask 260 gives the
    // form a known property value. handle_ is the form's window id, by which the module finds the
    // form. registerClass makes the progId creatable.
    ModulePropertiesTest()
    {
        form_.reset(CreateFormOf<TfrmRadical>(nullptr));
        form_->SetCommandMask(260);
        auto* panel = new QWidget(form_.get());
        panel->setObjectName(QStringLiteral("pnlHead"));
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QStringLiteral("ed01"));
        edit->setText(QStringLiteral("S001"));
        handle_ = std::int64_t(form_->winId());
        kv::ModuleProperties::registerClass();
    }

    // The form's window handle first, then `arguments`.
    kv::Variant call(const QString& method, const std::vector<kv::Variant>& arguments) const
    {
        // Each call creates a fresh automation object by progId and passes the window handle as
        // the first argument, before the path and property.
        std::vector<kv::Variant> withHandle{kv::Variant(handle_)};
        withHandle.insert(withHandle.end(), arguments.begin(), arguments.end());
        return kv::Variant(kv::CreateOleObject(kv::ModuleProperties::progId())).call(method, withHandle);
    }

    std::int64_t handle_ = 0;

private:
    // The form is released through its own Free rather than by delete.
    struct FormFree {
        void operator()(TfrmRadical* form) const { form->Free(); }
    };
    std::unique_ptr<TfrmRadical, FormFree> form_;
};

// "form" names the form itself, a bare name is found at any depth, and a path goes parent/child.
// "form/ed01" fails because ed01 is not a direct child of the form; it sits inside pnlHead.
const PropertyCase propertyCases[] = {
    {"FormProperty", QStringLiteral("form"), QStringLiteral("CommandMask"), 260, {}},
    {"ComponentAtAnyDepth", QStringLiteral("ed01"), QStringLiteral("Text"), "S001", {}},
    {"ComponentByPath", QStringLiteral("pnlHead/ed01"), QStringLiteral("Text"), "S001", {}},
    {"UnknownProperty", QStringLiteral("ed01"), QStringLiteral("Colour"), {},
     QStringLiteral("ed01 has no property Colour")},
    {"UnknownComponent", QStringLiteral("ed99"), QStringLiteral("Text"), {}, QStringLiteral("No component named ed99")},
    {"PathSkippingALevel", QStringLiteral("form/ed01"), QStringLiteral("Text"), {},
     QStringLiteral("No component named form/ed01")},
};

} // namespace

TEST_P(ModulePropertiesTest, Get)
{
    const PropertyCase& row = GetParam();
    QString error;
    kv::Variant value;
    try {
        value = call(QStringLiteral("Get"), {kv::Variant(row.path), kv::Variant(row.property)});
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
    }
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(value, row.expected);
}

INSTANTIATE_TEST_SUITE_P(ModuleProperties, ModulePropertiesTest, ::testing::ValuesIn(propertyCases),
                         kvtest::RowName());

TEST_F(ModulePropertiesTest, SetThenGetText)
{
    // A Set followed by a Get with non-Latin text shows the value passes through unchanged both
    // ways.
    call(QStringLiteral("Set"), {kv::Variant("ed01"), kv::Variant("Text"), kv::Variant("委外加工")});
    EXPECT_EQ(call(QStringLiteral("Get"), {kv::Variant("ed01"), kv::Variant("Text")}), kv::Variant("委外加工"));
}

TEST_F(ModulePropertiesTest, UnknownWindowHandleIsAnError)
{
    // Handle 0 matches no form window, so the call raises an AutomationError instead of returning
    // a value.
    handle_ = 0;
    EXPECT_THROW(call(QStringLiteral("Get"), {kv::Variant("form"), kv::Variant("Caption")}), kv::AutomationError);
}
