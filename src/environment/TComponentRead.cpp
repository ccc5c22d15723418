/*
 * Applies one language-file element to one component. Apply walks the element's attributes and
 * gives each to ApplyAttribute. The two font attributes go to applyFontAttribute, which recomputes
 * the face through CjkFontMapping. Every other path is set through PropertyAccess. A rejected
 * value is dropped per attribute, so the remaining attributes still apply.
 */
#include "environment/TComponentRead.h"

#include "environment/CjkFontMapping.h"
#include "platform/ui/PropertyAccess.h"


TComponentRead::TComponentRead(QObject* component, pugi::xml_node node) : component_(component), node_(node)
{
}

TComponentRead::~TComponentRead() = default;

void TComponentRead::Apply()
{
    for (const pugi::xml_attribute& attribute : node_.attributes())
        ApplyAttribute(QString::fromUtf8(attribute.name()), QString::fromUtf8(attribute.value()));
}

void TComponentRead::ApplyAttribute(const QString& path, const QString& value)
{
    // Only std::exception is caught, so one failing attribute ends its own assignment and Apply
    // moves on to the next.
    try {
        if (!applyFontAttribute(path, value))
            kv::PropertyAccess::setProperty(component_, path, value);
    } catch (const std::exception&) {
        // A value the property does not accept leaves the authored one.
    }
}

// Returns true for either font path, even when nothing was set, so the caller never sets it again
// as a plain property.
bool TComponentRead::applyFontAttribute(const QString& path, const QString& value)
{
    const bool isName = path.compare(QLatin1String("Font.Name"), Qt::CaseInsensitive) == 0;
    const bool isCharset = path.compare(QLatin1String("Font.Charset"), Qt::CaseInsensitive) == 0;
    if (!isName && !isCharset)
        return false;
    const QString namePath = QStringLiteral("Font.Name");
    const QString charsetPath = QStringLiteral("Font.Charset");
    if (isCharset) {
        bool isNumber = false;
        const int charset = value.trimmed().toInt(&isNumber);
        // A charset that is not a number, or that the component refuses, consumes the attribute
        // and leaves the face untouched.
        if (!isNumber || !kv::PropertyAccess::setProperty(component_, charsetPath, charset))
            return true;
    }
    // The face follows the pair of name and character set, whichever came last.
    const QString faceName = isName ? value.trimmed() : kv::PropertyAccess::getProperty(component_, namePath).toString();
    const int charset = kv::PropertyAccess::getProperty(component_, charsetPath).toInt();
    kv::PropertyAccess::setProperty(component_, namePath, kv::CjkFontMapping::familyFor(faceName, charset));
    return true;
}
