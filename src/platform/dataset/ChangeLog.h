// ChangeLog: which records of a client data set changed since they were fetched
// or last applied, in which order, and what they held before.
//
// It records one status per physical row (inserted, modified, deleted, or an
// inserted row deleted again, which is simply gone) and, for modified and
// deleted rows, the values the row had before its first change, so the changes
// can be sent to the provider as old and new values, undone one by one, or all
// cancelled. Applying marks rows unchanged again; rows whose apply failed keep
// their status, so nothing the user changed is lost by a failed apply.
#pragma once

#include "platform/automation/Variant.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kv {

class ChangeLog {
public:
    using Row = std::uint32_t;
    enum class Status : std::uint8_t { Unchanged, Inserted, Modified, Deleted, Gone };

    void clear();
    void growTo(Row rowCount);

    Status status(Row row) const { return row < statuses_.size() ? Status(statuses_[row]) : Status::Unchanged; }
    bool isPending(Row row) const;
    bool isVisible(Row row) const;          // neither deleted nor gone
    int count() const { return pendingCount_; }
    // True while no row ever changed: every row is visible, in fetched order.
    bool untouched() const { return statuses_.empty(); }

    void markInserted(Row row);
    // originals: the row's values before this change (kept only for its first change).
    void markModified(Row row, std::vector<Variant> originals);
    void markDeleted(Row row, std::vector<Variant> originals);
    void markApplied(Row row);
    void markGone(Row row);
    void markUnchanged(Row row);

    // Values before the first change, or nullptr when the row kept its fetched values.
    const std::vector<Variant>* originals(Row row) const;
    // Pending rows in the order of their first change.
    std::vector<Row> pendingRows() const;

private:
    void setStatus(Row row, Status status);

    std::vector<std::uint8_t> statuses_;
    std::unordered_map<Row, std::vector<Variant>> originals_;
    std::unordered_map<Row, std::uint64_t> sequence_;
    std::uint64_t nextSequence_ = 0;
    int pendingCount_ = 0;
};

} // namespace kv
