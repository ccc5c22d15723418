// Property access by the framework's names over the widgets of a small form.
#include "FakeControl.h"
#include "platform/ui/FontCharsetRegistry.h"
#include "platform/ui/PropertyAccess.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using kv::PropertyAccess;

namespace {

// Sets the object name because component() and findChild locate every widget by it; pages and
// status panels are made without a parent and take one when addTab or addWidget adds them.
template <typename Widget>
Widget* make(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A form holding one widget of every kind the adapter table knows.
class PropertyAccessTest : public ::testing::Test {
protected:
    // A fresh form is built before each test, so writes in one test never reach another. btnInner
    // sits inside grpRange for the dotted-path rows, and edCustom brings framework-named Qt
    // properties of its own.
    void SetUp() override
    {
        form = std::make_unique<QWidget>();
        form->setObjectName("frmTest");
        form->setWindowTitle("Form");
        make<QPushButton>(form.get(), "btnView")->setText("View");
        make<QLabel>(form.get(), "lblName")->setText("Name");
        make<QGroupBox>(form.get(), "grpRange")->setTitle("Range");
        auto* group = form->findChild<QGroupBox*>("grpRange");
        make<QPushButton>(group, "btnInner")->setText("Inner");
        auto* tabs = make<QTabWidget>(form.get(), "pgBody");
        tabs->addTab(make<QWidget>(nullptr, "tsCondition"), "Condition");
        tabs->addTab(make<QWidget>(nullptr, "tsResult"), "Result");
        make<QLineEdit>(form.get(), "ed01")->setText("abc");
        auto* combo = make<QComboBox>(form.get(), "cbo45");
        combo->addItems({"one", "two"});
        combo->setCurrentIndex(1);
        make<QListWidget>(form.get(), "lstItems")->addItems({"first", "second"});
        make<QPlainTextEdit>(form.get(), "memNote")->setPlainText("l0\nl1\nl2");
        make<QTextEdit>(form.get(), "memRich")->setPlainText("r0\nr1");
        auto* table = make<QTableWidget>(form.get(), "gdTable");
        table->setColumnCount(2);
        auto* tree = make<QTreeWidget>(form.get(), "lvTree");
        tree->setColumnCount(2);
        tree->setHeaderLabels({"Code", "Name"});
        // A single top-level item, so Items_0 reads node0 while Items_1 is past the end.
        tree->addTopLevelItem(new QTreeWidgetItem(QStringList{"node0"}));
        auto* view = make<QTableView>(form.get(), "gdView");
        // Three columns and no rows, so Columns_2 exists on gdView but Columns_3 does not.
        auto* model = new QStandardItemModel(0, 3, view);
        model->setHorizontalHeaderLabels({"A", "B", "C"});
        view->setModel(model);
        auto* status = make<QStatusBar>(form.get(), "Status");
        // The panels become Panels_0 and Panels_1 in the order they are added, so Panels_2 is past
        // the end.
        status->addWidget(make<QLabel>(nullptr, "pnl0"));
        status->addWidget(make<QLabel>(nullptr, "pnl1"));
        // Parented to the form so that findChild finds miExit, although the action is never added
        // to a menu.
        auto* action = new QAction("Exit", form.get());
        action->setObjectName("miExit");
        make<QMenu>(form.get(), "mnuFile")->setTitle("File");
        make<FakeControl>(form.get(), "edCustom");
    }

    // The form is matched by its own name because findChild searches only descendants; a missing
    // name records a failure but still returns null, so that row's checks go on and fail there.
    QObject* component(const char* name) const
    {
        if (form->objectName() == QLatin1String(name))
            return form.get();
        QObject* found = form->findChild<QObject*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    std::unique_ptr<QWidget> form;
};

// An invalid expected value means the read must yield nothing.
struct ReadRow {
    const char* component;
    const char* property;
    QVariant expected;
};

// Every row must be both reported by hasProperty and read with the expected value. Items_2 on the
// two-item combo counts as a known name, yet reads invalid. grpRange's btnInner.Caption reaches
// the child by its object name, and Caption on tsResult reads that page's tab text.
TEST_F(PropertyAccessTest, ReadsEachNameOnEachWidgetKind)
{
    const ReadRow rows[] = {
        {"frmTest", "Caption", "Form"},
        {"btnView", "Caption", "View"},
        {"lblName", "Caption", "Name"},
        {"grpRange", "Caption", "Range"},
        {"tsResult", "Caption", "Result"},
        {"miExit", "Caption", "Exit"},
        {"mnuFile", "Caption", "File"},
        {"ed01", "Text", "abc"},
        {"lblName", "Text", "Name"},
        {"cbo45", "Text", "two"},
        {"memNote", "Text", "l0\nl1\nl2"},
        {"cbo45", "Items_0", "one"},
        {"cbo45", "Items_2", QVariant()},          // past the end: nothing to read
        {"cbo45", "Items", QStringList{"one", "two"}},
        {"cbo45", "ItemIndex", 1},
        {"pgBody", "ActivePageIndex", 0},
        {"lstItems", "Items_1", "second"},
        {"lstItems", "Items_0.Caption", "first"},
        {"lvTree", "Items_0.Caption", "node0"},
        {"memNote", "Lines_2", "l2"},
        {"memNote", "Lines_3", QVariant()},
        {"memNote", "Lines", QStringList{"l0", "l1", "l2"}},
        {"memRich", "Lines_1", "r1"},
        {"lvTree", "Columns_1.Caption", "Name"},
        {"gdView", "Columns_2.Caption", "C"},
        {"btnView", "Enabled", true},
        {"btnView", "Visible", true},              // the form was never shown
        {"tsResult", "TabVisible", true},
        {"ed01", "ReadOnly", false},
        {"ed01", "Name", "ed01"},
        {"edCustom", "Stamp", "fixed"},
        {"grpRange", "btnInner.Caption", "Inner"},
    };
    for (const ReadRow& row : rows) {
        SCOPED_TRACE(std::string(row.component) + "." + row.property);
        EXPECT_TRUE(PropertyAccess::hasProperty(component(row.component), row.property));
        EXPECT_EQ(PropertyAccess::getProperty(component(row.component), row.property), row.expected);
    }
}

// A write and the value that reading it back must give.
struct WriteRow {
    const char* component;
    const char* property;
    QVariant value;
    QVariant readBack;   // invalid: same as value
};

// Integers and $-prefixed hex strings are taken with red in the low byte, so $0000FF00 reads back
// green, while #102030 is read in Qt's #RRGGBB order. The named colour clRed becomes Qt::red. Text
// that matches no item of a fixed combo selects nothing, so Text reads back empty.
TEST_F(PropertyAccessTest, WritesEachNameAndReadsItBack)
{
    const WriteRow rows[] = {
        {"frmTest", "Caption", "供应商查询", {}},
        {"btnView", "Caption", "查询", {}},
        {"lblName", "Caption", "名称", {}},
        {"grpRange", "Caption", "范围", {}},
        {"tsCondition", "Caption", "条件", {}},
        {"miExit", "Caption", "退出", {}},
        {"mnuFile", "Caption", "文件", {}},
        {"btnView", "Hint", "[F9]查询", {}},
        {"miExit", "Hint", "关闭", {}},
        {"ed01", "Text", "甲乙", {}},
        {"memNote", "Text", "x\ny", {}},
        {"cbo45", "Text", "one", {}},
        {"cbo45", "Text", "none of them", ""},    // a fixed list selects nothing
        {"cbo45", "Items_1", "二", {}},
        {"lstItems", "Items_0", "甲", {}},
        {"lvTree", "Items_0.Text", "节点", {}},
        {"memNote", "Lines_1", "第二行", {}},
        {"memRich", "Lines_0", "首行", {}},
        {"gdTable", "Columns_1.Caption", "品名", {}},
        {"lvTree", "Columns_0.Caption", "代号", {}},
        {"gdView", "Columns_0.Caption", "甲", {}},
        {"gdView", "Columns_1.Width", 77, {}},
        {"gdView", "Columns_1.Visible", false, {}},
        {"Status", "Panels_1.Text", "单据笔数", {}},
        {"btnView", "Enabled", false, {}},
        {"btnView", "Visible", false, {}},
        {"tsResult", "TabVisible", false, {}},
        {"ed01", "ReadOnly", true, {}},
        {"btnView", "Font.Name", "Noto Sans CJK SC", {}},
        {"btnView", "Font.Size", 11, {}},
        {"btnView", "Font.Height", -13, {}},
        {"btnView", "Font.Charset", 134, {}},
        {"lblName", "Font.Color", "clRed", QColor(Qt::red)},
        {"lblName", "Color", 0xFF0000, QColor(Qt::blue)},   // blue in the high byte
        {"ed01", "Color", "$0000FF00", QColor(Qt::green)},
        {"ed01", "Color", QColor(Qt::yellow), {}},
        {"ed01", "Color", "#102030", QColor(0x10, 0x20, 0x30)},
        {"cbo45", "ItemIndex", 0, {}},
        {"pgBody", "ActivePageIndex", 1, {}},
        {"ed01", "Width", 120, {}},
        {"ed01", "Left", 30, {}},
        {"edCustom", "DataField", "MA001", {}},
        {"edCustom", "Items_1", "乙", {}},
        {"edCustom", "ChildHints_1", "[F2]日期快手", {}},   // any declared string list, line by line
        {"edCustom", "Editor.Text", "inner", {}},
        {"edCustom", "TitleFont.Name", "Noto Serif CJK SC", {}},
        {"edCustom", "TitleFont.Charset", 136, {}},
        {"edCustom", "Font.Charset", 136, {}},
    };
    for (const WriteRow& row : rows) {
        SCOPED_TRACE(std::string(row.component) + "." + row.property);
        QObject* target = component(row.component);
        EXPECT_TRUE(PropertyAccess::setProperty(target, row.property, row.value));
        // With no readBack, the written value itself must come back.
        const QVariant expected = row.readBack.isValid() ? row.readBack : row.value;
        EXPECT_EQ(PropertyAccess::getProperty(target, row.property), expected);
    }
    // The effects are those of Qt's own properties.
    auto* tabs = form->findChild<QTabWidget*>("pgBody");
    // These checks go through the widgets' own Qt accessors. tsCondition's Caption became tab 0's
    // text, Hint became the tooltip, Font.Charset on edCustom landed in its fontCharset property,
    // and Panels_1.Text set the text of label pnl1.
    EXPECT_EQ(tabs->tabText(0), "条件");
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_EQ(form->findChild<QPushButton*>("btnView")->toolTip(), "[F9]查询");
    EXPECT_EQ(form->findChild<FakeControl*>("edCustom")->charset, 136);   // its declared charset
    EXPECT_EQ(form->findChild<QStatusBar*>("Status")->findChild<QLabel*>("pnl1")->text(), "单据笔数");
}

TEST_F(PropertyAccessTest, WritingPastTheEndOfAListExtendsItWithEmptyLines)
{
    auto* memo = form->findChild<QPlainTextEdit*>("memNote");
    // Three lines plus Lines_7 means indexes 3 through 6 are filled with empty lines, so four
    // blank lines sit between l2 and seven.
    ASSERT_TRUE(PropertyAccess::setProperty(memo, "Lines_7", "seven"));
    EXPECT_EQ(memo->toPlainText(), "l0\nl1\nl2\n\n\n\n\nseven");

    auto* combo = form->findChild<QComboBox*>("cbo45");
    // Two items plus Items_3 adds an empty item at index 2 and four at index 3; the selection at
    // index 1 must not move.
    ASSERT_TRUE(PropertyAccess::setProperty(combo, "Items_3", "four"));
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(2), "");
    EXPECT_EQ(combo->currentIndex(), 1) << "the selected item stays selected";

    auto* custom = form->findChild<FakeControl*>("edCustom");
    // A declared string-list property is padded the same way: the empty items list gets two empty
    // entries before c, and the two initial childHints keep their values before the blank entry
    // and d.
    ASSERT_TRUE(PropertyAccess::setProperty(custom, "Items_2", "c"));
    EXPECT_EQ(custom->items, QStringList({"", "", "c"}));
    ASSERT_TRUE(PropertyAccess::setProperty(custom, "ChildHints_3", "d"));
    EXPECT_EQ(custom->childHints, QStringList({"first", "second", "", "d"}));
}

TEST_F(PropertyAccessTest, OwnSettingsAreReadNotTheEffectOfTheParents)
{
    auto* group = form->findChild<QGroupBox*>("grpRange");
    group->setEnabled(false);
    group->setVisible(false);
    // The group is disabled and hidden, yet its child reads Enabled and Visible true, because the
    // child's own flags are read and not whether its parent makes it effectively disabled or
    // hidden.
    EXPECT_EQ(PropertyAccess::getProperty(group, "Enabled"), false);
    EXPECT_EQ(PropertyAccess::getProperty(group, "btnInner.Enabled"), true);
    EXPECT_EQ(PropertyAccess::getProperty(group, "btnInner.Visible"), true);
}

// Every row must fail all three calls. This covers a trailing dot with no sub-name, an index past
// the end of a list or column set, a dotted path through a non-object, and an empty name.
TEST_F(PropertyAccessTest, UnknownNamesAreReportedAndCreateNothing)
{
    const struct {
        const char* component;
        const char* property;
    } rows[] = {
        {"btnView", "ImeName"},            // no such property in Qt
        {"btnView", "TabVisible"},         // not a page
        {"ed01", "Caption"},               // an edit has no caption
        {"ed01", "Items_0"},
        {"btnView", "Lines_0"},
        {"lvTree", "Columns_2.Caption"},   // two columns only
        {"gdView", "Columns_3.Caption"},
        {"Status", "Panels_2.Text"},
        {"lvTree", "Items_1.Caption"},
        {"btnView", "Font.Style"},
        {"btnView", "Font."},
        {"grpRange", "btnMissing.Caption"},
        {"edCustom", "Stamp.Text"},        // not an object
        {"edCustom", "DataField_0"},       // not a string list
        {"edCustom", "Hints_0"},           // no such list
        {"miExit", "Color"},
        {"ed01", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.component) + "." + row.property);
        QObject* target = component(row.component);
        EXPECT_FALSE(PropertyAccess::hasProperty(target, row.property));
        EXPECT_FALSE(PropertyAccess::getProperty(target, row.property).isValid());
        EXPECT_FALSE(PropertyAccess::setProperty(target, row.property, "x"));
    }
    // QObject::setProperty would add a dynamic property for an unknown name, so a rejected write
    // must not have gone through it. findChildren excludes the form itself, which is checked on
    // its own below.
    for (QObject* object : form->findChildren<QObject*>())
        EXPECT_TRUE(object->dynamicPropertyNames().isEmpty()) << object->objectName().toStdString();
    EXPECT_TRUE(form->dynamicPropertyNames().isEmpty());
    // A null object answers false.
    EXPECT_FALSE(PropertyAccess::hasProperty(nullptr, "Caption"));
}

// The rows cover refused writes of each kind: a property with only a READ accessor, colour text
// that is not a colour, a negative colour number, a charset given by name instead of a number, a
// zero font size, and page indexes outside 0 and 1 for the two-page tab widget.
TEST_F(PropertyAccessTest, RejectedValuesReportFailure)
{
    const struct {
        const char* component;
        const char* property;
        QVariant value;
    } rows[] = {
        {"edCustom", "Stamp", "other"},          // read-only property
        {"ed01", "Color", "not a colour"},
        {"ed01", "Color", -5},
        {"btnView", "Font.Charset", "GB2312"},
        {"btnView", "Font.Size", 0},
        {"pgBody", "ActivePageIndex", 2},
        {"pgBody", "ActivePageIndex", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.component) + "." + row.property);
        EXPECT_FALSE(PropertyAccess::setProperty(component(row.component), row.property, row.value));
    }
    // After the refused text charset, btnView still reads the registry's default, so the refusal
    // stored nothing.
    EXPECT_EQ(PropertyAccess::getProperty(component("btnView"), "Font.Charset"),
              kv::FontCharsetRegistry::DefaultCharset);
}

TEST_F(PropertyAccessTest, ActivePageIndexCountsHiddenPages)
{
    // ActivePageIndex is the tab widget's own index, so hiding page 0 does not shift page 1 down
    // to 0.
    auto* pages = qobject_cast<QTabWidget*>(component("pgBody"));
    pages->setTabVisible(0, false);
    pages->setCurrentIndex(1);
    EXPECT_EQ(PropertyAccess::getProperty(pages, "ActivePageIndex"), QVariant(1));
    // A tab widget with no tabs has current index -1; parenting it to the form means it is deleted
    // along with the form.
    EXPECT_EQ(PropertyAccess::getProperty(new QTabWidget(form.get()), "ActivePageIndex"), QVariant(-1));
}

// A charset written on a plain QLabel is held in the registry for that label alone. Another label
// still reads 1, and destroying the label removes its entry, so the count returns to where it
// started. Counting relative to before keeps the test independent of entries left by other tests.
TEST(FontCharsetRegistryTest, EntriesFollowTheirComponent)
{
    const int before = kv::FontCharsetRegistry::trackedComponentCount();
    auto label = std::make_unique<QLabel>();
    QLabel other;
    ASSERT_TRUE(PropertyAccess::setProperty(label.get(), "Font.Charset", 136));
    EXPECT_EQ(PropertyAccess::getProperty(label.get(), "Font.Charset"), 136);
    EXPECT_EQ(PropertyAccess::getProperty(&other, "Font.Charset"), 1);
    EXPECT_EQ(kv::FontCharsetRegistry::trackedComponentCount(), before + 1);
    label.reset();
    EXPECT_EQ(kv::FontCharsetRegistry::trackedComponentCount(), before);
}

} // namespace
