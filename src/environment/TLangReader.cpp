/*
 * Walks a component tree and applies matching elements of a language document to it, one property
 * reader per element. Translate gives a form or data module the document element, then
 * translateOwned looks up each named, non-excluded component with a query compiled once in the
 * constructor and recurses into its children. applyElement brackets each reader with the two load
 * events, and CreatePropertyReader picks the reader class.
 */
#include "environment/TLangReader.h"

#include "environment/TComponentRead.h"
#include "environment/TCustomComboBoxRead.h"
#include "environment/TwwDBCustomComboBoxRead.h"

#include <QComboBox>
#include <QMetaObject>
#include <QWidget>

namespace {

// Walks the meta-object chain from the object's own class upward, comparing class names exactly.
bool hasClassInChain(const QObject* object, const char* className)
{
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass()) {
        if (qstrcmp(meta->className(), className) == 0)
            return true;
    }
    return false;
}

} // namespace

TLangReader::TLangReader(const pugi::xml_document& document, QStringList excludeControls,
                         TLoadComponentEvent beforeLoadComponent, TLoadComponentEvent afterLoadComponent)
    : document_(document), beforeLoadComponent_(std::move(beforeLoadComponent)),
      afterLoadComponent_(std::move(afterLoadComponent))
{
    SetExcludeControls(excludeControls);
    // The variable must exist before the query is compiled, since the query refers to $name and is
    // bound to this set.
    variables_.add("name", pugi::xpath_type_string);
    elementQuery_ = std::make_unique<pugi::xpath_query>("(//*[name()=$name])[1]", &variables_);
}

TLangReader::~TLangReader() = default;

void TLangReader::SetExcludeControls(const QStringList& names)
{
    excludeControls_.clear();
    for (const QString& name : names)
        excludeControls_.append(name.trimmed());
}

bool TLangReader::isExcluded(const QString& name) const
{
    return excludeControls_.contains(name.trimmed(), Qt::CaseInsensitive);
}

bool TLangReader::IsFormOrDataModule(const QObject* component)
{
    if (const auto* widget = qobject_cast<const QWidget*>(component))
        return widget->isWindow();
    // A non-widget counts by a TDataModule base class or by a class name beginning with "Tdm".
    return hasClassInChain(component, "TDataModule") || QByteArray(component->metaObject()->className()).startsWith("Tdm");
}

std::unique_ptr<TComponentRead> TLangReader::CreatePropertyReader(QObject* component, pugi::xml_node node)
{
    // Checked before the plain combo box test, since a data-aware combo box also passes that test.
    if (TwwDBCustomComboBoxRead::IsDataAware(component))
        return std::make_unique<TwwDBCustomComboBoxRead>(component, node);
    if (qobject_cast<QComboBox*>(component))
        return std::make_unique<TCustomComboBoxRead>(component, node);
    return std::make_unique<TComponentRead>(component, node);
}

pugi::xml_node TLangReader::findElement(const QString& name)
{
    // The shared variable is reset before every evaluation, so the result belongs to the name
    // passed in.
    variables_.get("name")->set(name.toUtf8().constData());
    return elementQuery_->evaluate_node(document_).node();
}

void TLangReader::applyElement(QObject* component, pugi::xml_node node)
{
    if (beforeLoadComponent_)
        beforeLoadComponent_(component, node);
    CreatePropertyReader(component, node)->Apply();
    if (afterLoadComponent_)
        afterLoadComponent_(component, node);
}

void TLangReader::Translate(QObject* component)
{
    if (!component)
        return;
    // Only the object being translated takes the document element: a dialog that
    // the form owns is a window too, but the element describes the form.
    if (IsFormOrDataModule(component) && document_.document_element())
        applyElement(component, document_.document_element());
    translateOwned(component);
}

void TLangReader::translateOwned(QObject* component)
{
    const QString name = component->objectName();
    // An unnamed component is not looked up, but its children still are.
    if (!name.isEmpty() && !isExcluded(name)) {
        if (const pugi::xml_node node = findElement(name))
            applyElement(component, node);
    }
    for (QObject* owned : component->children())
        translateOwned(owned);
}
