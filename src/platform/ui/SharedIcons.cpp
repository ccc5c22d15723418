#include "platform/ui/SharedIcons.h"

#include <QCoreApplication>
#include <QHash>

namespace kv {
namespace {

constexpr qsizetype IconsKept = 256;

QHash<QString, QIcon>& keptIcons()
{
    static QHash<QString, QIcon> kept;
    return kept;
}

bool forgetsWithApplication = false;

// Pictures outliving the application would be freed after the toolkit is gone.
void forgetIcons()
{
    keptIcons().clear();
    forgetsWithApplication = false;
}

} // namespace

QIcon SharedIcons::icon(const QString& key, const std::function<QIcon()>& make)
{
    QHash<QString, QIcon>& kept = keptIcons();
    const auto found = kept.constFind(key);
    if (found != kept.constEnd())
        return *found;
    if (!forgetsWithApplication) {
        qAddPostRoutine(forgetIcons);
        forgetsWithApplication = true;
    }
    if (kept.size() >= IconsKept)
        kept.clear();
    const QIcon made = make();
    kept.insert(key, made);
    return made;
}

QIcon SharedIcons::standard(const QStyle& style, QStyle::StandardPixmap pixmap)
{
    // A style set later is another object: its icons are kept apart.
    const QString key = QStringLiteral("standard:%1:%2:%3")
                            .arg(style.name())
                            .arg(quintptr(&style))
                            .arg(int(pixmap));
    return icon(key, [&style, pixmap] { return style.standardIcon(pixmap); });
}

} // namespace kv
