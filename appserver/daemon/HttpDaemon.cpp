/*
 * Serves remote automation objects over HTTP or HTTPS: clients create an object by class string,
 * call its members, cancel a running call and release the object, all under /objects. The
 * constructor refuses a non-loopback host without TLS and a client token, builds the Impl (object
 * table, connection watch, call queue, server) and installs the routes. `bind` then opens the
 * port, raises the backlog and starts the watch; `run` blocks while serving; `stop` cuts
 * connections and stops the server. Every routed request passes the token check when one is set,
 * marks its connection serving and, except for a cancel, waits its turn in the CallQueue before
 * its handler runs. The library's logger hook then marks the answer as sent.
 */
#include "appserver/daemon/HttpDaemon.h"

#include "appserver/daemon/CallQueue.h"
#include "appserver/daemon/ConnectionWatch.h"
#include "appserver/daemon/PlainHttpServer.h"
#include "appserver/daemon/RequestDecoder.h"
#include "appserver/objects/ServerClasses.h"
#include "platform/automation/CancellableCall.h"
#include "platform/automation/ClassFactory.h"
#include "platform/automation/RemoteDispatch.h"
#include "platform/automation/VariantCodec.h"

#include <QElapsedTimer>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include <sys/socket.h>

namespace kv::server {
namespace {

using Json = nlohmann::json;

// A worker pool whose queue is bounded: when it is full the accepting thread
// waits, so waiting connections stay in the kernel's listen backlog.
class BoundedPool : public httplib::TaskQueue {
public:
    // The workers start at once and run work() until shutdown; queueLimit bounds the jobs waiting
    // for a worker, not those already running.
    BoundedPool(int workers, int queueLimit) : queueLimit_(std::size_t(queueLimit))
    {
        for (int index = 0; index < workers; ++index)
            threads_.emplace_back([this] { work(); });
    }

    void enqueue(std::function<void()> task) override
    {
        std::unique_lock lock(mutex_);
        // While the queue is full the accepting thread blocks here, so further connections are not
        // accepted and stay in the kernel backlog.
        spaceFreed_.wait(lock, [this] { return jobs_.size() < queueLimit_ || shuttingDown_; });
        if (shuttingDown_) {
            lock.unlock();
            // Run on the accepting thread because no worker will take it any more.
            task();   // the task closes its socket; it must run even now
            return;
        }
        jobs_.push_back(std::move(task));
        jobAdded_.notify_one();
    }

    void shutdown() override
    {
        {
            std::lock_guard lock(mutex_);
            shuttingDown_ = true;
        }
        // Both waits are woken: idle workers so they can drain and exit, and a blocked enqueue so
        // it can run its task itself.
        jobAdded_.notify_all();
        spaceFreed_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

private:
    void work()
    {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                jobAdded_.wait(lock, [this] { return !jobs_.empty() || shuttingDown_; });
                // A worker returns only when shutting down with an empty queue, so jobs already
                // queued still run before join returns.
                if (jobs_.empty())
                    return;
                task = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Signalled after the pop and outside the lock, so a blocked enqueue can add the next
            // job at once.
            spaceFreed_.notify_one();
            task();
        }
    }

    std::size_t queueLimit_;
    std::mutex mutex_;
    std::condition_variable jobAdded_;
    std::condition_variable spaceFreed_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool shuttingDown_ = false;
};

void answerError(httplib::Response& response, int status, const QString& message)
{
    response.status = status;
    // An error body is always a JSON object with a string field "error", which log() reads back
    // onto the log line.
    response.set_content(Json{{"error", message.toStdString()}}.dump(), "application/json");
}

QString peerOf(const httplib::Request& request)
{
    // The same "address:port" text that ConnectionWatch builds from the socket, so both sides name
    // the same connection.
    return QStringLiteral("%1:%2").arg(QString::fromStdString(request.remote_addr)).arg(request.remote_port);
}

bool acceptsBinary(const httplib::Request& request)
{
    // A substring test, so the binary type may appear anywhere in a list of accepted types.
    return request.get_header_value("Accept").find(RemoteDispatch::binaryContentType) != std::string::npos;
}

// Clients that read tables by column say so; older ones get the row-by-row form.
VariantCodec::Version binaryVersionFor(const httplib::Request& request)
{
    return request.get_header_value("Accept").find(RemoteDispatch::columnsContentType) != std::string::npos
        ? VariantCodec::Version::Columns
        : VariantCodec::Version::RowByRow;
}

std::unique_ptr<httplib::Server> makeServer(const DaemonOptions& options)
{
    // Plain HTTP only when both files are unset; setting either one selects TLS.
    if (options.certificateFile.isEmpty() && options.keyFile.isEmpty())
        return std::make_unique<PlainHttpServer>();
    auto server = std::make_unique<httplib::SSLServer>(options.certificateFile.toLocal8Bit().constData(),
                                                       options.keyFile.toLocal8Bit().constData());
    // A certificate or key the library cannot load stops construction here rather than at the
    // first connection.
    if (!server->is_valid())
        throw AutomationError(QStringLiteral("Cannot use the TLS certificate %1 with the key %2")
                                  .arg(options.certificateFile, options.keyFile));
    return server;
}

// Now as local time, "2024-05-01T13:45:07.123" (what QDateTime's ISO form with
// milliseconds writes): every call logs it, and the C library converts a time
// for a fraction of what QDateTime takes.
QString localTimeWithMilliseconds()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The milliseconds past the second, 0 to 999, taken from the same `now` as the seconds so that
    // the two agree.
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local {};
    localtime_r(&seconds, &local);
    char text[40];
    // A four-digit year gives 23 characters, well inside the buffer; snprintf's result is the
    // count passed on.
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", local.tm_year + 1900,
                                     local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                                     int(milliseconds));
    return QString::fromLatin1(text, length);
}

// A call running longer than this (a long query, an export's packet) lets the
// next waiting call in and shares the cores beside the queue, so that short
// calls never wait out long ones; a user does not notice a tenth of a second.
constexpr std::chrono::milliseconds longCallSlice{100};

std::size_t runningCallsOf(const DaemonOptions& options)
{
    if (options.runningCalls > 0)
        return std::size_t(options.runningCalls);
    // A running call often waits for the database (on PostgreSQL another
    // process does its work), so three per core keep the cores busy.
    return 3 * std::size_t(std::max(1u, std::thread::hardware_concurrency()));
}

bool isLoopback(const QString& host)
{
    // Only these spellings count as loopback; any other host, a wildcard address included, needs
    // TLS and a token.
    return host == QLatin1String("localhost") || host == QLatin1String("::1") || host.startsWith(QLatin1String("127."));
}

} // namespace

QStringList missingGuards(const DaemonOptions& options)
{
    QStringList missing;
    // Loopback needs no guards, so the list stays empty.
    if (isLoopback(options.host))
        return missing;
    if (options.certificateFile.isEmpty() || options.keyFile.isEmpty())
        missing << QStringLiteral("TLS (--cert FILE and --key FILE)");
    if (options.clientToken.isEmpty())
        missing << QStringLiteral("a client token (ClientToken in section [Daemon] of the server profile)");
    return missing;
}

struct HttpDaemon::Impl {
    // Initialisation follows declaration order: `server` refers to `*serverHolder`, which is built
    // just before it, and every member reads `options` first.
    explicit Impl(DaemonOptions daemonOptions)
        : options(std::move(daemonOptions)),
          objects(options.objectLimit, options.objectsPerClient, std::chrono::seconds(options.objectIdleSeconds)),
          watch(std::chrono::milliseconds(options.requestDeadlineMilliseconds), options.log),
          calls(runningCallsOf(options), longCallSlice),
          serverHolder(makeServer(options)),
          server(*serverHolder)
    {
    }

    void log(const httplib::Request& request, const QString& what, const httplib::Response& response,
             qint64 microseconds) const
    {
        if (!options.log)
            return;
        // A negative status (none set by the handler) is logged as 200.
        const int status = response.status < 0 ? 200 : response.status;
        QString line = QStringLiteral("%1 %2 %3 %4 %5ms")
                           .arg(localTimeWithMilliseconds(),
                                QString::fromStdString(request.remote_addr), what)
                           .arg(status)
                           .arg(double(microseconds) / 1000.0, 0, 'f', 1);
        if (status >= 400) {
            // The non-throwing parse gives a discarded value for a body that is not JSON, and the
            // message is then simply not appended.
            const Json body = Json::parse(response.body, nullptr, false);
            if (body.is_object() && body.contains("error") && body["error"].is_string())
                line += QStringLiteral(" ") + QString::fromStdString(body["error"].get<std::string>());
        }
        options.log(line);
    }

    RequestBounds bounds() const
    {
        RequestBounds limits;
        // Only the byte limit is set; any other bound keeps the default from RequestBounds.
        limits.maximumBytes = options.requestLimitBytes;
        return limits;
    }
    static Variant perform(ObjectTable::Entry& entry, const DecodedCall& call, std::vector<Variant>& arguments);
    void createObject(const httplib::Request& request, httplib::Response& response);
    void callObject(const httplib::Request& request, httplib::Response& response);
    void releaseObject(const httplib::Request& request, httplib::Response& response);
    void cancelCall(const httplib::Request& request, httplib::Response& response);
    void install();

    DaemonOptions options;
    ObjectTable objects;
    ConnectionWatch watch;
    CallQueue calls;
    std::unique_ptr<httplib::Server> serverHolder;
    httplib::Server& server;
    int boundPort = 0;
    int listeningSocket = -1;
};

void HttpDaemon::Impl::createObject(const httplib::Request& request, httplib::Response& response)
{
    QElapsedTimer timer;
    timer.start();
    QString progId;
    try {
        progId = RequestDecoder::decodeCreation(QByteArray::fromStdString(request.body), bounds());
        // The class string is matched case-insensitively against the server's own classes;
        // anything else becomes 404 before any object is made.
        if (!ServerClasses::progIds().contains(progId, Qt::CaseInsensitive))
            throw RequestError(404, QStringLiteral("Invalid class string: %1").arg(progId));
        DispatchPtr object = ClassFactory::instance().create(progId);
        QString id;
        try {
            // The table was built with an overall object limit and a per-client limit; an
            // AutomationError from add becomes 429 so that a full table is not reported as a
            // server fault.
            id = objects.add(object, QString::fromStdString(request.remote_addr));
        } catch (const AutomationError& full) {
            throw RequestError(429, full.message());
        }
        response.set_content(Json{{"object", id.toStdString()}, {"className", object->className().toStdString()}}.dump(),
                             "application/json");
    } catch (const RequestError& error) {
        answerError(response, error.status(), error.message());
    } catch (const std::exception& error) {
        answerError(response, 500, QString::fromUtf8(error.what()));
    }
    // Logged as "ClassString.(create)", or just "(create)" when the body never decoded into a
    // class string.
    log(request, (progId.isEmpty() ? QString() : progId + QLatin1Char('.')) + QStringLiteral("(create)"), response,
        timer.nsecsElapsed() / 1000);
}

Variant HttpDaemon::Impl::perform(ObjectTable::Entry& entry, const DecodedCall& call, std::vector<Variant>& arguments)
{
    // Serialises the calls on one object; releaseObject takes the same lock, while cancelCall
    // deliberately does not.
    std::lock_guard lock(entry.callMutex);
    if (call.kind == QLatin1String("invoke"))
        return entry.object->invoke(call.member, arguments);
    if (call.kind == QLatin1String("get"))
        return entry.object->getProperty(call.member);
    // "set" with no argument falls through to the unknown-kind error below.
    if (call.kind == QLatin1String("set") && !arguments.empty()) {
        entry.object->setProperty(call.member, arguments.front());
        return {};
    }
    if (call.kind == QLatin1String("has"))
        return entry.object->hasMember(call.member);
    throw RequestError(400, QStringLiteral("Unknown call kind %1").arg(call.kind));
}

void HttpDaemon::Impl::callObject(const httplib::Request& request, httplib::Response& response)
{
    QElapsedTimer timer;
    timer.start();
    const QString id = QString::fromStdString(request.matches[1].str());
    const std::shared_ptr<ObjectTable::Entry> entry = objects.find(id);
    // The log text starts with the class name, or "(unknown object)", and gains the member name
    // once the body decodes.
    QString what = (entry ? entry->object->className() : QStringLiteral("(unknown object)")) + QLatin1Char('.');
    try {
        if (!entry)
            throw RequestError(404, QStringLiteral("Server object %1 does not exist (it may have been idle too long)").arg(id));
        const DecodedCall call = RequestDecoder::decodeCall(QByteArray::fromStdString(request.body), bounds());
        what += call.member;
        // A working copy: members may write through their arguments, and the original is needed to
        // see what changed.
        std::vector<Variant> arguments = call.arguments;
        const Variant result = perform(*entry, call, arguments);
        // Only the client's own arguments that the call wrote back travel home, as
        // [index, value] pairs; a member may grow its argument list for itself.
        std::vector<Variant> written;
        // Example: the client sent 2 arguments and the member grew the list to 3 and changed index
        // 1, so written is [[1, newValue]]; index 2 is never sent back.
        for (std::size_t index = 0; index < std::min(arguments.size(), call.arguments.size()); ++index) {
            if (arguments[index].typeCode() != call.arguments[index].typeCode() || arguments[index] != call.arguments[index])
                written.push_back(Variant::arrayOf({Variant(int(index)), arguments[index]}));
        }
        // The answer is always [result, written], whichever encoding carries it.
        const Variant answer = Variant::arrayOf({result, Variant::arrayOf(written)});
        // Binary only when the client accepts it and the answer weighs more than binaryThreshold;
        // smaller answers stay JSON.
        if (acceptsBinary(request) && VariantCodec::weight(answer) > options.binaryThreshold) {
            const QByteArray bytes = VariantCodec::encode(answer, binaryVersionFor(request));
            response.set_content(bytes.constData(), std::size_t(bytes.size()), RemoteDispatch::binaryContentType);
        } else {
            const QByteArray json = VariantCodec::toJson(answer);
            response.set_content(json.constData(), std::size_t(json.size()), "application/json");
        }
    } catch (const RequestError& error) {
        answerError(response, error.status(), error.message());
    } catch (const std::exception& error) {
        answerError(response, 500, QString::fromUtf8(error.what()));
    }
    log(request, what, response, timer.nsecsElapsed() / 1000);
}

// Runs beside the call it stops: the object's call lock is not taken.
void HttpDaemon::Impl::cancelCall(const httplib::Request& request, httplib::Response& response)
{
    const QString id = QString::fromStdString(request.matches[1].str());
    const std::shared_ptr<ObjectTable::Entry> entry = objects.find(id);
    const QString what = (entry ? entry->object->className() : QStringLiteral("(unknown object)")) + QStringLiteral(".(cancel)");
    if (entry) {
        // An object without cancellation support is still answered with 204.
        if (CancellableCall* cancellation = cancellationOf(entry->object.get()))
            cancellation->cancelRunningCall();
        response.status = 204;
    } else {
        answerError(response, 404, QStringLiteral("Server object %1 does not exist").arg(id));
    }
    // Logged with a duration of 0, since a cancel only signals and does not wait.
    log(request, what, response, 0);
}

void HttpDaemon::Impl::releaseObject(const httplib::Request& request, httplib::Response& response)
{
    QElapsedTimer timer;
    timer.start();
    const QString id = QString::fromStdString(request.matches[1].str());
    const std::shared_ptr<ObjectTable::Entry> entry = objects.find(id);
    const QString what = (entry ? entry->object->className() : QStringLiteral("(unknown object)")) + QStringLiteral(".(release)");
    if (entry) {
        // The shared_ptr held here keeps the entry alive while the lock waits for any running call
        // on it to finish before removal.
        std::lock_guard lock(entry->callMutex);   // a running call finishes first
        objects.remove(id);
        response.status = 204;
    } else {
        answerError(response, 404, QStringLiteral("Server object %1 does not exist").arg(id));
    }
    log(request, what, response, timer.nsecsElapsed() / 1000);
}

void HttpDaemon::Impl::install()
{
    // Copied into the factory lambda, which the library calls later to create the pool.
    const int workers = options.workers;
    const int queued = options.queuedConnections;
    server.new_task_queue = [workers, queued] { return new BoundedPool(workers, queued); };
    server.set_payload_max_length(options.requestLimitBytes);
    server.set_read_timeout(options.readTimeoutSeconds, 0);
    server.set_write_timeout(options.writeTimeoutSeconds, 0);
    server.set_keep_alive_timeout(options.keepAliveSeconds);
    // One connection serves at most 1000 requests before the library closes it.
    server.set_keep_alive_max_count(1000);
    // Answers go out as header and body; the body must not wait for the
    // client's delayed acknowledgement of the header.
    server.set_tcp_nodelay(true);
    // A handler runs once the whole request (body included) has arrived, and,
    // but for a cancel, once its turn in the call queue has come.
    using Handler = void (Impl::*)(const httplib::Request&, httplib::Response&);
    enum class Queueing { WaitsItsTurn, AtOnce };
    // The Turn lives in the optional until the handler returns, so the place is held for the whole
    // handler and given up before the library writes the answer.
    const auto served = [this](Handler handler, Queueing queueing = Queueing::WaitsItsTurn) {
        return [this, handler, queueing](const httplib::Request& request, httplib::Response& response) {
            // Marked serving before it queues, so a whole request waiting for a place is never cut
            // as silent.
            watch.requestArrived(peerOf(request));
            std::optional<CallQueue::Turn> place;
            if (queueing == Queueing::WaitsItsTurn)
                place.emplace(calls.enter());
            (this->*handler)(request, response);
        };
    };
    server.Post("/objects", served(&Impl::createObject));
    // The pattern accepts ids of 1 to 64 hex digits and dashes; matches[1] is the id.
    server.Post(R"(/objects/([0-9a-fA-F-]{1,64}))", served(&Impl::callObject));
    // Cancel skips the queue: queued behind the call it stops, it might only run once that call
    // had ended.
    server.Post(R"(/objects/([0-9a-fA-F-]{1,64})/cancel)", served(&Impl::cancelCall, Queueing::AtOnce));
    server.Delete(R"(/objects/([0-9a-fA-F-]{1,64}))", served(&Impl::releaseObject));
    // The library listens with a backlog of 5, which drops connections when a
    // crowd of clients arrives at once; the socket is remembered here so that
    // bind() can raise the backlog (listening again on Linux only changes it).
    server.set_socket_options([this](socket_t socket) {
        const int on = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        // Remembered so that bind() can call listen() again on this socket with a larger backlog.
        listeningSocket = socket;
    });
    if (!options.clientToken.isEmpty()) {
        server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            // A request without the right X-KV-Token header gets 401 and never reaches a handler,
            // the call queue or the watch.
            if (request.get_header_value("X-KV-Token") == options.clientToken.toStdString())
                return httplib::Server::HandlerResponse::Unhandled;
            answerError(response, 401, QStringLiteral("Client token missing or wrong: set the client token of this "
                                                      "application server in the client profile"));
            log(request, QStringLiteral("(refused)"), response, 0);
            return httplib::Server::HandlerResponse::Handled;
        });
    }
    server.set_logger([this](const httplib::Request& request, const httplib::Response&) {
        // The library calls its logger once the answer has been written, so this restarts the
        // connection's idle deadline.
        watch.answerSent(peerOf(request));
    });
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        // An exception that escapes a handler's own catches becomes a generic 500 that does not
        // carry the exception's text.
        answerError(response, 500, QStringLiteral("Internal error of the application server"));
    });
}

HttpDaemon::HttpDaemon(DaemonOptions options)
{
    // Checked before anything is built, so a refused configuration starts no thread and opens no
    // port.
    if (const QStringList missing = missingGuards(options); !missing.isEmpty())
        throw AutomationError(QStringLiteral("Listening on %1 reaches beyond this machine and needs %2")
                                  .arg(options.host, missing.join(QStringLiteral(" and "))));
    impl_ = std::make_unique<Impl>(std::move(options));
    ServerClasses::registerAll(ClassFactory::instance());
    impl_->install();
}

HttpDaemon::~HttpDaemon()
{
    // Connections are cut and the server stopped first, then the watch thread is joined, and the
    // objects are dropped last.
    stop();
    impl_->watch.stop();
    impl_->objects.clear();
}

int HttpDaemon::bind()
{
    const std::string host = impl_->options.host.toStdString();
    if (impl_->options.port == 0) {
        // Port 0 asks the library for any free port; its result, or a value of 0 or below on
        // failure, becomes boundPort.
        impl_->boundPort = impl_->server.bind_to_any_port(host);
    } else if (impl_->server.bind_to_port(host, impl_->options.port)) {
        impl_->boundPort = impl_->options.port;
    } else {
        impl_->boundPort = -1;
    }
    if (impl_->boundPort <= 0)
        throw AutomationError(QStringLiteral("Cannot listen on %1:%2").arg(impl_->options.host).arg(impl_->options.port));
    // Listening again on the bound socket raises the backlog to queuedConnections, and to at least
    // 16.
    if (impl_->listeningSocket >= 0)
        ::listen(impl_->listeningSocket, std::max(impl_->options.queuedConnections, 16));
    // The watch only starts once the real port is known, since it finds connections by their local
    // port.
    impl_->watch.start(impl_->boundPort);
    return impl_->boundPort;
}

void HttpDaemon::run()
{
    // Blocks, accepting and serving connections until stop().
    impl_->server.listen_after_bind();
}

void HttpDaemon::stop()
{
    // Waiting connections would hold the workers until their clients give up.
    impl_->watch.cutAll();
    // Cutting connections first frees workers blocked in reads, so the pool can shut down.
    impl_->server.stop();
}

std::size_t HttpDaemon::objectCount() const
{
    return impl_->objects.size();
}

} // namespace kv::server
