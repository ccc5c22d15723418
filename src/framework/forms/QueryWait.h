// QueryWait: runs one query's conversation with the query server (QueryFetch)
// on a worker thread while the user's thread waits in an event loop of its
// own, so the window repaints and the user can give up.
//
// While it waits, the user's input is held back as a modal dialog would hold
// it, except for what stops the query: Esc, the status bar's cancel button and
// closing the window (which cancels the query and leaves the window open).
// After half a second the status bar shows the progress (QueryProgressLine),
// refreshed ten times a second, and `progressShown` runs once (a scripted host
// lets its script act from there on). A cancel asks the fetch to stop and asks
// again every few tenths of a second until the worker has returned, so a cancel
// that arrived between two server calls is not lost. A cancel waits a moment
// (CancelWaitMilliseconds) for the worker to stop, so in the usual case the
// status line says "cancelled" as soon as the key is handled; a server that is
// slow to stop leaves the wait running, showing that it is cancelling.
//
// Threads: the worker thread runs QueryFetch::run and touches nothing but the
// fetch and the server object it holds; the form, its data sets and this object
// stay on the user's thread, which only reads the fetch's row count and calls
// its cancel while the worker runs. run() returns only once the worker has
// ended (also when an outer event loop was told to quit, or on an exception),
// so whatever the worker used is the user's thread's again afterwards.
//
// Errors: what the fetch raised is raised again by run() on the user's thread.
#pragma once

#include "framework/data/QueryFetch.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class QWidget;

namespace kv {

class QueryProgressLine;

class QueryWait : public QObject {
    Q_OBJECT

public:
    static constexpr int ProgressDelayMilliseconds = 500;
    static constexpr int CancelWaitMilliseconds = 3000;

    QueryWait(QWidget& window, QueryFetch& fetch, QueryProgressLine& line);
    ~QueryWait() override;

    QueryFetch::Outcome run();
    // Any time while run() waits: stops the query (Esc and the button do this).
    void cancel();

    std::function<void()> progressShown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();
    void stopWorker();
    bool awaitWorker(std::chrono::milliseconds bound);
    void workerFinished();
    bool isCancelControl(QObject* watched) const;

    QWidget& window_;
    QueryFetch& fetch_;
    QueryProgressLine& line_;
    QEventLoop loop_;
    QTimer ticker_;
    QElapsedTimer clock_;
    std::thread worker_;
    std::mutex finishMutex_;
    std::condition_variable finishedSignal_;
    std::atomic<bool> finished_{false};
    std::exception_ptr failure_;
    QueryFetch::Outcome outcome_ = QueryFetch::Outcome::Finished;
    bool shown_ = false;
    bool cancelling_ = false;
    int ticksSinceCancel_ = 0;
};

} // namespace kv
