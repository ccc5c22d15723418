// WindowPicks: how the work centre's windows are answered in a scripted session.
//
// A script queues picks ("pick 2", "pick 1,3", "pick ok", "pick cancel"), each
// meant for the next window that opens, as "answer" does for message boxes. In a
// scripted session a window is never shown: it takes the next pick, and, when
// none is queued, it is cancelled. Outside a script the windows are shown to the
// user and nothing is queued.
#pragma once

#include <QQueue>
#include <QString>
#include <optional>
#include <vector>

namespace kvshell {

class WindowPicks {
public:
    explicit WindowPicks(bool scripted) : scripted_(scripted) {}

    bool scripted() const { return scripted_; }
    void queue(const QString& pick) { picks_.enqueue(pick.trimmed()); }
    std::optional<QString> take();

    static bool isCancel(const QString& pick);
    static bool isOk(const QString& pick);
    // "2,5" -> {2, 5}; nothing when the text is not a list of numbers.
    static std::optional<std::vector<int>> rowNumbers(const QString& pick);

private:
    bool scripted_;
    QQueue<QString> picks_;
};

} // namespace kvshell
