// FontCharsetRegistry: the character set that the framework assigns to a
// component's font ("Font.Charset": 134 GB2312, 136 Big5, 1 default ...).
//
// Qt fonts carry no character set, and the property layer must not invent dynamic
// properties, so the value is kept here: either by the component itself, when it
// declares a Q_PROPERTY "fontCharset" (int) for its main font, or in this side table
// keyed by component and font property name ("font", "titleFont" ...). An entry is
// dropped when its component is destroyed. A font never given a character set
// reads as DefaultCharset. Used from the user-interface thread only.
#pragma once

#include <QByteArray>
#include <QObject>

namespace kv {

class FontCharsetRegistry {
public:
    static constexpr int DefaultCharset = 1;

    static int charset(const QObject* component, const QByteArray& fontProperty);
    static void setCharset(QObject* component, const QByteArray& fontProperty, int charset);
    // Number of components that have an entry in the side table (for tests).
    static int trackedComponentCount();
};

} // namespace kv
