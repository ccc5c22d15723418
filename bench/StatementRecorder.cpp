#include "StatementRecorder.h"

#include <dlfcn.h>
#include <sqlite3.h>

#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> recording{false};
std::mutex recordedMutex;
QStringList recorded;

using StepFunction = int (*)(sqlite3_stmt*);

StepFunction sqliteStep()
{
    static const auto next = reinterpret_cast<StepFunction>(dlsym(RTLD_NEXT, "sqlite3_step"));
    return next;
}

} // namespace

// The first step of an execution is the one on a statement not yet busy. Only
// reading statements are kept: a baseline replays them on the same database.
extern "C" int sqlite3_step(sqlite3_stmt* statement)
{
    if (recording.load(std::memory_order_relaxed) && !sqlite3_stmt_busy(statement) && sqlite3_stmt_readonly(statement)) {
        char* text = sqlite3_expanded_sql(statement);
        const std::lock_guard lock(recordedMutex);
        recorded << QString::fromUtf8(text ? text : sqlite3_sql(statement));
        sqlite3_free(text);
    }
    return sqliteStep()(statement);
}

namespace kvbench {

StatementRecorder::StatementRecorder()
{
    const std::lock_guard lock(recordedMutex);
    recorded.clear();
    recording = true;
}

StatementRecorder::~StatementRecorder()
{
    recording = false;
}

QStringList StatementRecorder::statements() const
{
    const std::lock_guard lock(recordedMutex);
    return recorded;
}

} // namespace kvbench
