// ControlsDisabledGuard: keeps a client data set's controls quiet while code walks
// or changes its records, and puts the data set back as it found it when the scope
// ends, normally or by an exception.
//
// On construction it disables the data set's controls (DisableControls nests) and,
// with RestorePosition, remembers the current record. On destruction it goes back to
// that record if it still exists, then enables the controls again. A position that
// cannot be restored is left as it is: the failure that ended the walk, if any, is
// the one that counts, so the destructor never throws.
//
// Smaller state (a saved flag, a handler set aside) is restored with Qt's
// qScopeGuard beside it; this guard is for the data set's controls and cursor.
// The data set must outlive the guard. Not thread-safe, like the data set.
#pragma once

#include "platform/dataset/TClientDataSet.h"

namespace kv {

class ControlsDisabledGuard {
public:
    enum class Position { Keep, Restore };

    explicit ControlsDisabledGuard(TClientDataSet& dataSet, Position position = Position::Keep)
        : dataSet_(dataSet), restorePosition_(position == Position::Restore),
          position_(restorePosition_ ? dataSet.GetBookmark() : InvalidBookmark)
    {
        dataSet_.DisableControls();
    }

    ~ControlsDisabledGuard()
    {
        if (restorePosition_) {
            try {
                if (dataSet_.BookmarkValid(position_))
                    dataSet_.GotoBookmark(position_);
            } catch (const std::exception&) {
                // See the note above: the position is a comfort, not a result.
            }
        }
        dataSet_.EnableControls();
    }

    ControlsDisabledGuard(const ControlsDisabledGuard&) = delete;
    ControlsDisabledGuard& operator=(const ControlsDisabledGuard&) = delete;

private:
    TClientDataSet& dataSet_;
    bool restorePosition_;
    TBookmark position_;
};

} // namespace kv
