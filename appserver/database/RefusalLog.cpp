#include "appserver/database/RefusalLog.h"

#include <cstdio>
#include <mutex>

namespace kv::server {
namespace {

void writeToStandardError(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

struct SharedSink {
    std::mutex mutex;
    RefusalLog::Sink sink = &writeToStandardError;
};

SharedSink& shared()
{
    static SharedSink instance;
    return instance;
}

} // namespace

void RefusalLog::write(const QString& place, const QString& reason, const QString& text)
{
    QString shown = text;
    for (QChar& character : shown) {
        if (character.category() == QChar::Other_Control)
            character = QLatin1Char(' ');
    }
    const QString line = QStringLiteral("refused %1: %2: %3").arg(place, reason, shown);
    SharedSink& target = shared();
    const std::lock_guard lock(target.mutex);
    if (target.sink)
        target.sink(line);
}

RefusalLog::Sink RefusalLog::setSink(Sink sink)
{
    SharedSink& target = shared();
    const std::lock_guard lock(target.mutex);
    std::swap(target.sink, sink);
    return sink;
}

} // namespace kv::server
