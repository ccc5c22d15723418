// The inquiry's colour conditions as the demo user meets them: the supplier grid
// coloured by the company's conditions (tests/e2e/sessions/ColourConditions.kvs
// plays the same through the shell), the colour filter, and colour management
// switched off for this start and the next.
#include "support/ActingDialogService.h"
#include "support/module/StartedModule.h"

#include "controls/TFDBGrid.h"
#include "venq31/TdmVenQ31.h"
#include "venq31/TfrmVenQ31.h"

#include "platform/ui/PropertyAccess.h"

#include <QCheckBox>
#include <QDialog>
#include <QToolButton>

namespace {

// Adds helpers that read the supplier grid's cell looks and work the colour filter dialog through
// a dialog service that acts on it.
class InquiryColours : public kvtest::StartedModule {
protected:
    // "background/text" and "b"/"i" of the MA002 cell of supplier `code`'s row.
    QString look(const QString& code)
    {
        auto& grid = component<TFDBGrid>(QStringLiteral("gdHead"));
        TClientDataSet& main = *dataModule().cdsMain();
        // MA002's position among the grid's visible fields picks the cell from each row's looks.
        const int nameColumn = int(grid.VisibleFields().indexOf(main.FieldByName(QStringLiteral("MA002"))));
        for (int row = 0; row < grid.model()->rowCount(); ++row) {
            // Rows are matched by MA001's display text, so a look is found by supplier code
            // whatever the row order.
            if (main.DisplayTextAt(row, *main.FieldByName(QStringLiteral("MA001"))) != code)
                continue;
            const QVariantMap cell = grid.CellLooks(row).value(nameColumn).toMap();
            // The look reads as background and text colour, for example "#ffff99/#000080", with
            // "b" appended when the cell is bold.
            return cell.value(QStringLiteral("background")).value<QColor>().name() + QLatin1Char('/')
                   + cell.value(QStringLiteral("text")).value<QColor>().name()
                   + (cell.value(QStringLiteral("bold")).toBool() ? QStringLiteral("b") : QString());
        }
        // A supplier with no row returns "no row <code>", so the comparison fails with a readable
        // value.
        return QStringLiteral("no row ") + code;
    }

    // isVisibleTo(&form()) judges visibility relative to the form, so the answer does not depend
    // on whether the form window itself is shown.
    bool colourButtonShown() { return component(QStringLiteral("btnColorQuery"))->isVisibleTo(&form()); }

    // Runs the colour filter, worked by `user` while it is shown.
    void filter(const std::function<void(QWidget& dialog)>& user)
    {
        // The acting service runs the user's steps on the modal dialog and then answers OK. The
        // guard keeps it in force only for the rest of this call.
        kvtest::ActingDialogService service;
        service.act = [&](QDialog& dialog) {
            user(dialog);
            return int(kv::DialogButton::OK);
        };
        const kv::ScopedDialogService guard(service);
        component<QToolButton>(QStringLiteral("btnColorQuery")).click();
        settle();
        // Exactly one modal dialog, with the colour filter's caption, must have opened. A failed
        // ASSERT here leaves only this helper, not the calling test.
        ASSERT_EQ(service.modalCaptions, QStringList{"颜色筛选"});
    }

    // A click toggles the check box, so ticking the same box a second time undoes the first tick.
    static void tick(QWidget& dialog, const char* name) { dialog.findChild<QCheckBox*>(QLatin1String(name))->click(); }
};

const QString GradeC = QStringLiteral("#ffff99/#000080");
const QString NotTraded = QStringLiteral("#d9d9d9/#808080");
const QString RedOnRedShownCyan = QStringLiteral("#ff0000/#00ffff");

TEST_F(InquiryColours, TheDemoUsersGridShowsTheCompanysConditions)
{
    ASSERT_TRUE(start());
    EXPECT_TRUE(form().ColorManaged);
    EXPECT_TRUE(colourButtonShown());
    EXPECT_TRUE(component(QStringLiteral("btnColorQuery"))->isEnabled());
    // S003 shows the grade C colours.
    EXPECT_EQ(look(QStringLiteral("S003")), GradeC);
    EXPECT_EQ(look(QStringLiteral("S002")), RedOnRedShownCyan);
    EXPECT_EQ(look(QStringLiteral("S006")), GradeC);   // grade C and red on red: the first condition wins
    EXPECT_EQ(look(QStringLiteral("S040")), NotTraded);
    EXPECT_EQ(look(QStringLiteral("S004")), "#cef9e7/#000000");   // no condition holds: the record colour
}

// Ctrl+N in edMA001 moves to the next supplier. The loop expects S002, S003 and S004 in turn, with
// a red font only for S003.
TEST_F(InquiryColours, TheCurrentSuppliersGradeEditFollowsItsConditions)
{
    ASSERT_TRUE(start());
    QWidget& grade = *component(QStringLiteral("edMA031"));
    const auto fontColour = [&] {
        return kv::PropertyAccess::getProperty(&grade, QStringLiteral("Font.Color")).value<QColor>().name();
    };
    const QString initial = fontColour();
    ASSERT_NE(initial, "#ff0000");
    for (const char* supplier : {"S002", "S003", "S004"}) {
        pressKeys(QStringLiteral("edMA001"), QStringLiteral("Ctrl+N"));
        ASSERT_EQ(dataModule().cdsMain()->FieldByName(QStringLiteral("MA001"))->AsString(), supplier);
        EXPECT_EQ(fontColour(), QLatin1String(supplier) == QLatin1String("S003") ? QStringLiteral("#ff0000") : initial)
            << supplier;
    }
}

TEST_F(InquiryColours, ConditionsSwitchedOffInTheFilterColourNoMore)
{
    ASSERT_TRUE(start());
    // Unticking chkColor0 switches off the first condition: S003 falls back to the record colour,
    // and S006 takes the next condition that holds.
    filter([](QWidget& dialog) { tick(dialog, "chkColor0"); });
    EXPECT_TRUE(form().ColorManaged);
    EXPECT_EQ(look(QStringLiteral("S003")), "#fbffec/#000000");
    EXPECT_EQ(look(QStringLiteral("S006")), RedOnRedShownCyan);   // the next condition that holds
    EXPECT_EQ(look(QStringLiteral("S040")), NotTraded);

    // Ticking the box again switches the condition back on, so S006 shows the first condition's
    // colours again.
    filter([](QWidget& dialog) { tick(dialog, "chkColor0"); });
    EXPECT_EQ(look(QStringLiteral("S006")), GradeC);
}

TEST_F(InquiryColours, ColourManagementSwitchedOffStaysOffAtTheNextStart)
{
    ASSERT_TRUE(start());
    // chkColorManage switches colour management off for this user.
    filter([](QWidget& dialog) { tick(dialog, "chkColorManage"); });
    EXPECT_FALSE(form().ColorManaged);
    EXPECT_FALSE(colourButtonShown());
    EXPECT_EQ(look(QStringLiteral("S003")), "#fbffec/#000000");

    // After the form is closed, a second start gets a new manager and controller over the same
    // company copy, so a state that stays off must have been stored in that database.
    form().close();
    settle();
    ASSERT_TRUE(start());
    EXPECT_FALSE(form().ColorManaged);
    EXPECT_FALSE(colourButtonShown());
    EXPECT_EQ(look(QStringLiteral("S003")), "#fbffec/#000000");
}

TEST_F(InquiryColours, OtherUsersHaveColourManagementOff)
{
    kvtest::ModuleStart restricted;
    restricted.user = QStringLiteral("ZHANGW");
    ASSERT_TRUE(start(restricted));
    EXPECT_FALSE(form().ColorManaged);
    EXPECT_FALSE(colourButtonShown());
    EXPECT_EQ(look(QStringLiteral("S003")), "#fbffec/#000000");
}

} // namespace
