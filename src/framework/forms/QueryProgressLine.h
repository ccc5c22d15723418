// QueryProgressLine: what the status bar shows of a query that takes long: a
// panel with its progress ("正在查询... 已读取 12,345 笔 (2.5 秒)", or the
// seconds alone while no row has arrived) and the button "取消(Esc)"; after a
// cancel, the panel says so until the next query.
//
// The panel (a QLabel, objectName "lblQueryProgress") and the button
// ("btnCancelQuery") exist only while they have something to say: a query
// answered at once leaves the status bar as it was. The texts come from the
// owning form in its language (Texts). Owned by the status bar; used on the
// user's thread only.
#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <functional>

class QStatusBar;

namespace kv {

class QueryProgressLine : public QObject {
    Q_OBJECT

public:
    struct Texts {
        QString waiting;      // %1 seconds
        QString reading;      // %1 rows, %2 seconds
        QString cancelling;
        QString cancelled;
        QString cancelButton;
    };

    QueryProgressLine(QStatusBar& status, Texts texts);
    ~QueryProgressLine() override;

    // Shows (or updates) the progress; the button calls `cancel`.
    void showProgress(std::int64_t rows, double seconds, const std::function<void()>& cancel);
    void showCancelling();
    // The line ends: with `cancelled`, the panel tells the user and stays.
    void finish(bool cancelled);
    QPushButton* cancelButton() const { return button_; }

private:
    void ensurePanel();
    void ensureShown(const std::function<void()>& cancel);

    QStatusBar& status_;
    Texts texts_;
    QPointer<QLabel> panel_;
    QPointer<QPushButton> button_;
};

} // namespace kv
