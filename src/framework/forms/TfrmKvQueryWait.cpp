// The query's wait: its server calls run on a worker thread while the status
// bar shows the progress of a long one and offers its cancel.
#include "framework/forms/TfrmKvQuery.h"

#include "environment/TCodeConverter.h"
#include "framework/data/TdmKvQuery.h"
#include "framework/forms/QueryProgressLine.h"
#include "framework/forms/QueryWait.h"
#include "platform/ui/WaitNotice.h"

#include <QScopedValueRollback>
#include <QStatusBar>

kv::QueryProgressLine* TfrmKvQuery::ProgressLine()
{
    if (progressLine_)
        return progressLine_;
    auto* status = findChild<QStatusBar*>();
    if (!status)
        return nullptr;
    const auto text = [this](const char* key, const QString& defaultText) {
        return KvConverter()->ToDisplayText(QueryText(key, defaultText));
    };
    kv::QueryProgressLine::Texts texts;
    texts.waiting = text("sQueryWaiting", QStringLiteral("正在查询... %1 秒"));
    texts.reading = text("sQueryReading", QStringLiteral("正在查询... 已读取 %1 笔 (%2 秒)"));
    texts.cancelling = text("sQueryCancelling", QStringLiteral("正在取消查询..."));
    texts.cancelled = text("sQueryCancelled", QStringLiteral("查询已取消."));
    texts.cancelButton = text("sQueryCancelButton", QStringLiteral("取消(Esc)"));
    progressLine_ = new kv::QueryProgressLine(*status, texts);
    return progressLine_;
}

std::optional<kv::FetchedQuery> TfrmKvQuery::FetchQuery(TdmKvQuery& module, const kv::Variant& request)
{
    kv::QueryProgressLine* line = ProgressLine();
    kv::QueryFetch fetch(module.QueryServer.toDispatch(), request);
    if (!line) {
        // A form without a status bar waits as before: on the user's thread.
        if (fetch.run() == kv::QueryFetch::Outcome::Cancelled)
            return std::nullopt;
        return std::move(fetch.result());
    }
    line->finish(false);   // what the last query said goes with the next one
    const QScopedValueRollback waiting(queryWaiting_, true);
    kv::QueryWait wait(*window(), fetch, *line);
    wait.progressShown = [] { kv::noticeWaitShown(); };
    if (wait.run() == kv::QueryFetch::Outcome::Cancelled)
        return std::nullopt;
    return std::move(fetch.result());
}
