// A labelled control bound to a field at run time takes the field's display label
// as its caption.
#include "ControlsFixture.h"
#include "controls/TKvBtnDBEdit.h"
#include "controls/TKvComboBox.h"
#include "controls/TKvDBEdit.h"

namespace kv::test {
namespace {

// Each call builds a new control with the caption 原标题 already set, binds it to the fixture's
// source and field, and returns the caption the binding left.
class LabelledEditField : public ControlsFixture {
protected:
    template <class Control>
    QString captionAfterBinding(const char* fieldName)
    {
        auto* control = new Control(&window);
        control->SetCaption(QStringLiteral("原标题"));
        control->SetDataSource(&source);
        // The field name arrives after the data source. A name the dataset lacks leaves the
        // earlier caption in place, as the third row expects.
        control->SetDataField(QString::fromLatin1(fieldName));
        return control->Caption();
    }
};

TEST_F(LabelledEditField, BindingAFieldCaptionsTheControlWithItsDisplayLabel)
{
    field("MA002")->SetDisplayLabel(QStringLiteral("供应商简称"));
    const struct {
        const char* name;
        const char* fieldName;
        const char* caption;
    } rows[] = {
        {"field with a display label", "MA002", "供应商简称"},
        {"field without one shows its name", "MA001", "MA001"},
        {"unknown field keeps the caption", "NOSUCH", "原标题"},
    };
    // Each row is checked against all three control classes, which must agree.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString expected = QString::fromUtf8(row.caption);
        EXPECT_EQ(captionAfterBinding<TKvDBEdit>(row.fieldName), expected);
        EXPECT_EQ(captionAfterBinding<TKvBtnDBEdit>(row.fieldName), expected);
        EXPECT_EQ(captionAfterBinding<TKvComboBox>(row.fieldName), expected);
    }
}

TEST_F(LabelledEditField, BindingByPropertyNameCaptionsToo)
{
    field("MA022")->SetDisplayLabel(QStringLiteral("付款条件"));
    auto* edit = new TKvBtnDBEdit(&window);
    edit->SetDataSource(&source);
    // setProperty returns true only for a declared property, so DataField is one. Binding through
    // it sets the caption and shows the field's value too.
    ASSERT_TRUE(edit->setProperty("DataField", QStringLiteral("MA022")));
    EXPECT_EQ(edit->Caption(), QStringLiteral("付款条件"));
    EXPECT_EQ(edit->text(), QStringLiteral("20260105"));
}

} // namespace
} // namespace kv::test
