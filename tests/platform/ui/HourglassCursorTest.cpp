// The wait cursor shows for the lifetime of the guard, also when leaving by an exception.
#include "platform/ui/HourglassCursor.h"

#include <QApplication>
#include <QCursor>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Answers true only when an override cursor is installed and its shape is the wait cursor; the
// null check comes first because the override stack can be empty.
bool waitCursorShown()
{
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// The inner guard's end must not remove the outer guard's cursor, and the throw checks that stack
// unwinding also ends the guard.
TEST(HourglassCursorTest, NestsAndRestoresOnEveryExit)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        kv::HourglassCursor outer;
        EXPECT_TRUE(waitCursorShown());
        {
            kv::HourglassCursor inner;
            EXPECT_TRUE(waitCursorShown());
        }
        EXPECT_TRUE(waitCursorShown());
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        kv::HourglassCursor guard;
        throw std::runtime_error("query failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
