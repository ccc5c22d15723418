// QueryFetch: the conversation with the query server that one query of a
// multi-page query form needs, in a form that can run away from the user's
// thread and can be stopped halfway.
//
// run() sends the request ("GetQueryData"), asks for the result's statement,
// labels and order, reads every row of the provider "pvdQuery" in packets and
// asks for the server's version text, in the order the form always asked. The
// packets are kept as they came (resultPackets, every one with the columns of
// the first), ready for the result data set to load: the data set the user
// sees is not touched, so a query that is cancelled or fails leaves the
// previous result exactly as it was.
//
// Threads: run() is meant for a worker thread. While it runs, that thread owns
// the FetchedQuery and the server object (nobody else may call the server);
// the user's thread may only read rowsFetched() and call cancel(). cancel()
// marks the fetch cancelled and asks the server object to stop its running
// call (CancellableCall), so a long statement stops on the server; a fetch
// cancelled between packets closes its provider cursor, so the server holds
// no open statement afterwards. Once run() has returned (the thread joined),
// the result belongs to the user's thread again.
//
// Errors: a failing call raises as the automation layer raised it; a cancelled
// fetch returns Outcome::Cancelled, whatever the server's call raised then.
#pragma once

#include "platform/automation/Dispatch.h"
#include "platform/automation/Variant.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <vector>

namespace kv {

struct FetchedQuery {
    bool accepted = false;       // GetQueryData's answer
    QString sql;                 // SQLCommand
    QString labels;              // DisplayLabels
    QString orderBy;             // OrderBy
    QString version;             // ProgVerS
    std::vector<Variant> resultPackets;   // the provider packets, in order
    std::int64_t resultRows = 0;          // the rows of all of them
};

class QueryFetch {
public:
    enum class Outcome { Finished, Cancelled };

    static constexpr const char* ProviderName = "pvdQuery";
    static constexpr int PacketRows = 5000;

    QueryFetch(DispatchPtr server, Variant request);

    Outcome run();
    const FetchedQuery& result() const { return result_; }
    FetchedQuery& result() { return result_; }

    // Any thread.
    std::int64_t rowsFetched() const { return rowsFetched_.load(std::memory_order_relaxed); }
    void cancel() noexcept;
    bool cancelled() const { return cancelled_.load(); }

private:
    Outcome fetchRows();
    QString askText(const char* member);
    void closeCursor(std::int64_t cursor) noexcept;

    DispatchPtr server_;
    Variant request_;
    FetchedQuery result_;
    std::atomic<std::int64_t> rowsFetched_{0};
    std::atomic<bool> cancelled_{false};
};

} // namespace kv
