// SharedIcons: one QIcon per picture for the whole process. Forms are made and
// freed many times in a session and each asks for the same few pictures (tool
// bar glyphs, the style's standard icons, the button pictures); the icon kept
// under a key is handed out again, so its pictures are drawn or decoded once and
// every copy carries the same QIcon::cacheKey() (which lets a form keep what it
// derives from an icon, such as its disabled look, by that key).
//
// A key must name the picture exactly: the same key always means the same
// pictures. At most a few hundred icons are kept; beyond that the store starts
// afresh (icons handed out stay valid, later ones are made again). The store
// is emptied when the application object goes. GUI thread only, like QIcon.
#pragma once

#include <QIcon>
#include <QString>
#include <QStyle>
#include <functional>

namespace kv {

class SharedIcons {
public:
    // The icon kept under `key`, made by `make` the first time it is asked for.
    static QIcon icon(const QString& key, const std::function<QIcon()>& make);
    // The standard icon `pixmap` of `style`, as QStyle::standardIcon draws it
    // without an option or widget.
    static QIcon standard(const QStyle& style, QStyle::StandardPixmap pixmap);
};

} // namespace kv
