/*
 * Builds display patterns from the four switches through numberDisplayPattern. It also converts
 * the switches to and from the server's XML settings document, parsing that document with pugixml.
 */
#include "framework/data/NumberDisplaySettings.h"

#include "framework/data/NumberFieldRules.h"

#include <pugixml.hpp>

namespace kv {
namespace {

QString booleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

QString NumberDisplaySettings::QuantityFormat() const
{
    return numberDisplayPattern(QuantityDecimals, quantityThousand, quantityAutoZero);
}

QString NumberDisplaySettings::MoneyFormat(int decimals) const
{
    return numberDisplayPattern(decimals, moneyThousand, moneyAutoZero);
}

QString NumberDisplaySettings::ToDocument() const
{
    // Writes a fixed layout with the literal texts "True" and "False", which ReadDocument reads
    // back.
    return QStringLiteral("<NumberFieldsSetting Enabled=\"True\">  <QuantityFieldAutoZero>%1</QuantityFieldAutoZero>"
                          "  <QuantityFieldThousand>%2</QuantityFieldThousand>  <MoneyFieldAutoZero>%3</MoneyFieldAutoZero>"
                          "  <MoneyFieldThousand>%4</MoneyFieldThousand></NumberFieldsSetting>")
        .arg(booleanText(quantityAutoZero), booleanText(quantityThousand), booleanText(moneyAutoZero),
             booleanText(moneyThousand));
}

bool NumberDisplaySettings::ReadDocument(const QString& xml)
{
    pugi::xml_document document;
    const QByteArray bytes = xml.toUtf8();
    // The whole text is parsed before any switch is touched, so a failed parse leaves all four
    // switches as they were.
    if (!document.load_buffer(bytes.constData(), std::size_t(bytes.size())) || !document.document_element())
        return false;
    // The root element's name is not checked; only its children with these four names are read.
    const pugi::xml_node root = document.document_element();
    const auto read = [&root](const char* name, bool& option) {
        const pugi::xml_node node = root.child(name);
        // Any text other than "True" (in any case, after trimming) reads as off, and so does an
        // empty element.
        if (node.type() == pugi::node_element)
            option = QString::fromUtf8(node.text().get()).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    };
    read("QuantityFieldAutoZero", quantityAutoZero);
    read("QuantityFieldThousand", quantityThousand);
    read("MoneyFieldAutoZero", moneyAutoZero);
    read("MoneyFieldThousand", moneyThousand);
    return true;
}

} // namespace kv
