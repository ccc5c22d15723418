/*
 * Keeps one status byte per row in a vector that grows on demand, with rows past its end read as
 * Unchanged. setStatus is the only place that keeps pendingCount_ and the sequence map in step
 * with status changes, and it drops originals once a row stops being pending. The mark methods
 * pick the target status from the current one, then store originals after setStatus so they
 * survive. pendingRows sorts rows by the sequence number each got when it first became pending.
 */
#include "platform/dataset/ChangeLog.h"

#include <algorithm>

namespace kv {

void ChangeLog::clear()
{
    statuses_.clear();
    originals_.clear();
    // Emptying statuses_ makes untouched() true again until the next mark.
    sequence_.clear();
    nextSequence_ = 0;
    pendingCount_ = 0;
}

void ChangeLog::growTo(Row rowCount)
{
    if (statuses_.size() < rowCount)
        statuses_.resize(rowCount, std::uint8_t(Status::Unchanged));
}

bool ChangeLog::isPending(Row row) const
{
    const Status current = status(row);
    return current == Status::Inserted || current == Status::Modified || current == Status::Deleted;
}

bool ChangeLog::isVisible(Row row) const
{
    const Status current = status(row);
    return current != Status::Deleted && current != Status::Gone;
}

void ChangeLog::setStatus(Row row, Status newStatus)
{
    growTo(row + 1);
    const bool wasPending = isPending(row);
    statuses_[row] = std::uint8_t(newStatus);
    const bool pending = isPending(row);
    if (pending && !wasPending) {
        ++pendingCount_;
        // A number is given only on the move into a pending status, so a row going from Modified
        // to Deleted keeps its first-change place.
        sequence_[row] = nextSequence_++;
    } else if (!pending && wasPending) {
        --pendingCount_;
        sequence_.erase(row);
    }
    // Applied, cancelled or gone rows lose their originals here.
    if (!pending)
        originals_.erase(row);
}

void ChangeLog::markInserted(Row row)
{
    setStatus(row, Status::Inserted);
}

void ChangeLog::markModified(Row row, std::vector<Variant> originals)
{
    const Status current = status(row);
    // A second edit keeps the originals of the first; an inserted row never gets originals.
    if (current == Status::Inserted || current == Status::Modified)
        return;
    setStatus(row, Status::Modified);
    originals_[row] = std::move(originals);
}

void ChangeLog::markDeleted(Row row, std::vector<Variant> originals)
{
    const Status current = status(row);
    if (current == Status::Inserted) {
        // Inserted then deleted leaves pending, so the count drops and the row is never sent.
        setStatus(row, Status::Gone);
        return;
    }
    if (current == Status::Modified) {
        // The values to match on the server are still those from before the edit.
        statuses_[row] = std::uint8_t(Status::Deleted);
        return;
    }
    setStatus(row, Status::Deleted);
    originals_[row] = std::move(originals);
}

void ChangeLog::markApplied(Row row)
{
    // A deleted row becomes Gone after apply so it stays hidden; any other row returns to
    // Unchanged.
    setStatus(row, status(row) == Status::Deleted ? Status::Gone : Status::Unchanged);
}

void ChangeLog::markGone(Row row)
{
    setStatus(row, Status::Gone);
}

void ChangeLog::markUnchanged(Row row)
{
    setStatus(row, Status::Unchanged);
}

const std::vector<Variant>* ChangeLog::originals(Row row) const
{
    const auto found = originals_.find(row);
    return found == originals_.end() ? nullptr : &found->second;
}

std::vector<ChangeLog::Row> ChangeLog::pendingRows() const
{
    std::vector<std::pair<std::uint64_t, Row>> ordered;
    ordered.reserve(sequence_.size());
    for (const auto& [row, sequence] : sequence_)
        ordered.emplace_back(sequence, row);
    // Pairs compare by sequence first; each sequence is unique.
    std::sort(ordered.begin(), ordered.end());
    std::vector<Row> rows;
    rows.reserve(ordered.size());
    for (const auto& entry : ordered)
        rows.push_back(entry.second);
    return rows;
}

} // namespace kv
