/*
 * Runs a QueryFetch on a worker thread while the user's thread spins its own event loop. An
 * application-wide event filter swallows user input apart from Esc, the cancel button and closing
 * the window, which all lead to cancel(). A 100 ms ticker shows progress after
 * ProgressDelayMilliseconds and, once a cancel has been asked for, sends it again every third
 * tick. The worker stores the outcome or the exception, flags finished_ under finishMutex_, wakes
 * awaitWorker and queues a quit of the loop. run() always joins the worker before it returns, then
 * ends the status line and rethrows any failure.
 */
#include "framework/forms/QueryWait.h"

#include "framework/forms/QueryProgressLine.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QWidget>

namespace kv {
namespace {

constexpr int TickMilliseconds = 100;
// Three ticks of 100 ms: a cancel is sent again every 300 ms.
constexpr int TicksBetweenCancels = 3;

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

// Waits as the hourglass would, with an arrow to reach the cancel button.
class BusyCursor {
public:
    // Restored by the destructor, so the cursor comes back even when run() rethrows.
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

QueryWait::QueryWait(QWidget& window, QueryFetch& fetch, QueryProgressLine& line)
    : window_(window), fetch_(fetch), line_(line)
{
    ticker_.setInterval(TickMilliseconds);
    connect(&ticker_, &QTimer::timeout, this, &QueryWait::tick);
}

QueryWait::~QueryWait()
{
    stopWorker();
}

QueryFetch::Outcome QueryWait::run()
{
    clock_.start();
    qApp->installEventFilter(this);
    // The guard removes the filter on every way out of run(), including the rethrow.
    const auto removeFilter = qScopeGuard([this] { qApp->removeEventFilter(this); });
    worker_ = std::thread([this] {
        try {
            outcome_ = fetch_.run();
        } catch (...) {
            // Every exception is caught here, so workerFinished always runs and the user's thread
            // never waits on a dead worker.
            failure_ = std::current_exception();
        }
        workerFinished();
    });
    ticker_.start();
    const BusyCursor cursor;
    // A worker that finished before this point has already queued its quit; skipping exec avoids a
    // loop nobody else would end.
    if (!finished_.load())
        loop_.exec();
    ticker_.stop();
    stopWorker();
    // The status line says "cancelled" only for a clean cancel; a failure removes it as for a
    // finished query.
    line_.finish(outcome_ == QueryFetch::Outcome::Cancelled && !failure_);
    if (failure_)
        std::rethrow_exception(failure_);
    return outcome_;
}

// An outer loop told to quit ends ours too: the worker is stopped and waited for.
void QueryWait::stopWorker()
{
    if (!worker_.joinable())
        return;
    // Cancels first, so joining does not wait for a whole query to finish.
    if (!finished_.load())
        fetch_.cancel();
    worker_.join();
}

// On the worker thread, last.
void QueryWait::workerFinished()
{
    {
        // Set under the mutex, so a waiter in awaitWorker cannot check the flag and then miss the
        // notify.
        const std::lock_guard lock(finishMutex_);
        finished_.store(true);
    }
    finishedSignal_.notify_all();
    // Queued to the thread this object lives on, where loop_ runs.
    QMetaObject::invokeMethod(this, [this] { loop_.quit(); }, Qt::QueuedConnection);
}

bool QueryWait::awaitWorker(std::chrono::milliseconds bound)
{
    const auto until = std::chrono::steady_clock::now() + bound;
    std::unique_lock lock(finishMutex_);
    // With a 3000 ms bound, this waits in slices of 300 ms, cancelling again after each slice, and
    // gives up once the bound has passed, after about ten slices.
    while (!finishedSignal_.wait_for(lock, std::chrono::milliseconds(TickMilliseconds * TicksBetweenCancels),
                                     [this] { return finished_.load(); })) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        lock.unlock();
        fetch_.cancel();
        lock.lock();
    }
    return true;
}

void QueryWait::cancel()
{
    if (finished_.load())
        return;
    cancelling_ = true;
    ticksSinceCancel_ = 0;
    fetch_.cancel();
    line_.showCancelling();
    // Blocks the user's thread for up to CancelWaitMilliseconds; on timeout the loop keeps running
    // with the line showing the cancel in progress.
    if (!awaitWorker(std::chrono::milliseconds(CancelWaitMilliseconds)))
        return;
    line_.finish(outcome_ == QueryFetch::Outcome::Cancelled && !failure_);
    loop_.quit();
}

void QueryWait::tick()
{
    if (finished_.load())
        return;
    if (cancelling_) {
        if (++ticksSinceCancel_ % TicksBetweenCancels == 0)
            fetch_.cancel();
        return;
    }
    // A query that ends within half a second never changes the status bar.
    if (clock_.elapsed() < ProgressDelayMilliseconds)
        return;
    // Elapsed time of 2500 ms is shown as 2.5 seconds.
    line_.showProgress(fetch_.rowsFetched(), double(clock_.elapsed()) / 1000.0, [this] { cancel(); });
    if (!shown_) {
        shown_ = true;
        if (progressShown)
            progressShown();
    }
}

bool QueryWait::isCancelControl(QObject* watched) const
{
    QPushButton* button = line_.cancelButton();
    return button && watched == button;
}

bool QueryWait::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == &window_) {
        // The close is refused and turned into a cancel, so the window stays open.
        event->ignore();
        cancel();
        return true;
    }
    // Input reaches a widget through its window first: the widget decides.
    if (!isUserInput(event->type()) || watched->isWindowType() || isCancelControl(watched))
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();   // no shortcut runs while the query does
        return true;
    }
    // Esc cancels, and every other user input is swallowed.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        cancel();
    return true;
}

} // namespace kv
