/*
 * Maps framework font and colour notation onto Qt. colorFromValue accepts a QColor, a number in
 * blue-green-red byte order, a named "cl" constant, a "$" hexadecimal string, or any name
 * QColor::fromString knows. bindFontMember returns a getter/setter pair for one member of a
 * QFont-valued Qt property. The Name, Size and Height setters read the whole font, edit one field
 * and write it back through changeFont. Charset goes to FontCharsetRegistry and Color to the
 * widget's palette, since a QFont holds neither.
 */
#include "platform/ui/PropertyAdapters.h"

#include "platform/ui/FontCharsetRegistry.h"

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QMetaProperty>
#include <QPalette>
#include <QWidget>

#include <cstdlib>

namespace kv {

namespace {

// Reads a Qt property's font, lets `change` edit it, writes it back.
bool changeFont(QObject* component, const QMetaProperty& property, const std::function<bool(QFont&)>& change)
{
    QFont font = property.read(component).value<QFont>();
    // When `change` refuses the value, nothing is written and the property keeps its font;
    // otherwise the result is whether the property accepted the written font.
    if (!change(font))
        return false;
    return property.write(component, font);
}

const QList<std::pair<const char*, QColor>>& namedColors()
{
    static const QList<std::pair<const char*, QColor>> colors{
        {"clBlack", QColor(0, 0, 0)},        {"clMaroon", QColor(128, 0, 0)},
        {"clGreen", QColor(0, 128, 0)},      {"clOlive", QColor(128, 128, 0)},
        {"clNavy", QColor(0, 0, 128)},       {"clPurple", QColor(128, 0, 128)},
        {"clTeal", QColor(0, 128, 128)},     {"clGray", QColor(128, 128, 128)},
        {"clSilver", QColor(192, 192, 192)}, {"clRed", QColor(255, 0, 0)},
        {"clLime", QColor(0, 255, 0)},       {"clYellow", QColor(255, 255, 0)},
        {"clBlue", QColor(0, 0, 255)},       {"clFuchsia", QColor(255, 0, 255)},
        {"clAqua", QColor(0, 255, 255)},     {"clWhite", QColor(255, 255, 255)},
    };
    return colors;
}

QColor colorFromNumber(qint64 number)
{
    if (number < 0 || number > 0xFFFFFF)
        return {};
    // Values outside 0..0xFFFFFF, negatives included, give an invalid QColor. The low byte is red:
    // 0x0080FF gives red 255, green 128, blue 0.
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

} // namespace

QColor colorFromValue(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QColor>())
        return value.value<QColor>();
    // A non-string value is taken as a number; one that does not convert gives an invalid colour.
    if (value.metaType().id() != QMetaType::QString) {
        bool isNumber = false;
        const qint64 number = value.toLongLong(&isNumber);
        return isNumber ? colorFromNumber(number) : QColor();
    }
    const QString text = value.toString().trimmed();
    for (const auto& [name, color] : namedColors()) {
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return color;
    }
    bool isNumber = false;
    // "$FF0000" parses as hex 0xFF0000, which colorFromNumber reads as blue 255. "#FF0000" fails
    // both number parses and reaches QColor::fromString, which reads it as red.
    const qint64 number = text.startsWith(QLatin1Char('$')) ? text.mid(1).toLongLong(&isNumber, 16)
                                                             : text.toLongLong(&isNumber);
    if (isNumber)
        return colorFromNumber(number);
    return QColor::fromString(text);
}

std::optional<PropertyAccessor> bindFontMember(QObject* component, const QByteArray& fontProperty,
                                               const QString& member)
{
    const QMetaObject* meta = component->metaObject();
    const int index = meta->indexOfProperty(fontProperty.constData());
    if (index < 0 || meta->property(index).metaType() != QMetaType::fromType<QFont>())
        return std::nullopt;
    const QMetaProperty property = meta->property(index);
    // Member names compare without case, so "Size" and "SIZE" bind the same accessor.
    const QString name = member.toLower();
    if (name == QLatin1String("name")) {
        return makeAccessor([component, property] { return QVariant(property.read(component).value<QFont>().family()); },
                        [component, property](const QVariant& value) {
                            return changeFont(component, property, [&value](QFont& font) {
                                font.setFamily(value.toString());
                                return true;
                            });
                        });
    }
    if (name == QLatin1String("size")) {
        return makeAccessor([component, property] {
                            const QFont font = property.read(component).value<QFont>();
                            // A font sized in pixels reports pointSize -1, so the size actually
                            // rendered is taken from QFontInfo.
                            return QVariant(font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize());
                        },
                        [component, property](const QVariant& value) {
                            return changeFont(component, property, [&value](QFont& font) {
                                // Zero or negative sizes are refused, and so is text that does not
                                // convert, because toInt gives 0 for it.
                                if (value.toInt() <= 0)
                                    return false;
                                font.setPointSize(value.toInt());
                                return true;
                            });
                        });
    }
    if (name == QLatin1String("height")) {
        // A negative height is the character height in pixels, as the framework writes it.
        return makeAccessor([component, property] {
                            const QFont font = property.read(component).value<QFont>();
                            // The pixel height is returned negated, so a 13-pixel font reads as
                            // -13. A font set in points reports pixelSize -1, so QFontInfo
                            // supplies the rendered height.
                            return QVariant(-(font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize()));
                        },
                        [component, property](const QVariant& value) {
                            return changeFont(component, property, [&value](QFont& font) {
                                // The sign is dropped, so -13 and 13 both set 13 pixels; 0 is
                                // refused.
                                const int height = std::abs(value.toInt());
                                if (height == 0)
                                    return false;
                                font.setPixelSize(height);
                                return true;
                            });
                        });
    }
    if (name == QLatin1String("charset")) {
        return makeAccessor([component, fontProperty] {
                            return QVariant(FontCharsetRegistry::charset(component, fontProperty));
                        },
                        [component, fontProperty](const QVariant& value) {
                            bool isNumber = false;
                            // Any integer is stored without a range check; only a value that does
                            // not convert is refused.
                            const int charset = value.toInt(&isNumber);
                            if (!isNumber)
                                return false;
                            FontCharsetRegistry::setCharset(component, fontProperty, charset);
                            return true;
                        });
    }
    auto* widget = qobject_cast<QWidget*>(component);
    // Color exists only for a widget's main "font". It maps to the palette colour of the widget's
    // foreground role, so other font properties and non-widget objects get no Color member.
    if (name == QLatin1String("color") && widget && fontProperty == "font") {
        return makeAccessor([widget] { return QVariant(widget->palette().color(widget->foregroundRole())); },
                        [widget](const QVariant& value) {
                            const QColor color = colorFromValue(value);
                            if (!color.isValid())
                                return false;
                            QPalette palette = widget->palette();
                            palette.setColor(widget->foregroundRole(), color);
                            widget->setPalette(palette);
                            return true;
                        });
    }
    return std::nullopt;
}

} // namespace kv
