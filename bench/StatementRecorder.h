// StatementRecorder: the reading SQL statements this process runs through SQLite while
// a recorder is alive, each with its bound values written into its text (as
// sqlite3_expanded_sql writes them) and in the order first stepped, so that a
// baseline can run the very statements the server objects ran.
//
// It works by interposing sqlite3_step in the executable that links
// StatementRecorder.cpp: that executable must export its symbols (CMake's
// ENABLE_EXPORTS), so that libraries loaded into the process step through it.
// Without a live recorder a step costs one extra test. One recorder at a time,
// on any thread; a statement stepped from another thread while recording is
// recorded as well.
#pragma once

#include <QStringList>

namespace kvbench {

class StatementRecorder {
public:
    StatementRecorder();
    ~StatementRecorder();
    StatementRecorder(const StatementRecorder&) = delete;
    StatementRecorder& operator=(const StatementRecorder&) = delete;

    // The statements recorded so far, one per execution.
    QStringList statements() const;
};

} // namespace kvbench
