/*
 * Pushes Qt's wait cursor on construction and pops it on destruction, so each guard undoes only
 * its own push.
 */
#include "platform/ui/HourglassCursor.h"

#include <QApplication>

namespace kv {

HourglassCursor::HourglassCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

HourglassCursor::~HourglassCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace kv
