// TLangReader: applies a loaded language document to a component and everything
// it owns.
//
// Translate(component): a form or data module first takes the attributes of the
// document element; then each named component, unless excluded, takes the
// attributes of the first element anywhere in the document whose tag is its
// name; then the same for every component it owns, depth first. Names in the
// exclusion list compare trimmed and without regard to case. Before and after
// each element is applied the two load-component events are raised.
//
// Element lookup runs a compiled XPath query with the name as a variable, so
// names are never pasted into a query. The reader does not own the document.
#pragma once

#include <QStringList>
#include <functional>
#include <memory>
#include <pugixml.hpp>

class QObject;
class TComponentRead;

using TLoadComponentEvent = std::function<void(QObject* component, pugi::xml_node node)>;

class TLangReader {
public:
    TLangReader(const pugi::xml_document& document, QStringList excludeControls,
                TLoadComponentEvent beforeLoadComponent, TLoadComponentEvent afterLoadComponent);
    ~TLangReader();

    void Translate(QObject* component);
    void SetExcludeControls(const QStringList& names);

    // The property reader that suits the component.
    static std::unique_ptr<TComponentRead> CreatePropertyReader(QObject* component, pugi::xml_node node);
    // True for a form (a top-level widget) or a data module.
    static bool IsFormOrDataModule(const QObject* component);

private:
    void translateOwned(QObject* component);
    void applyElement(QObject* component, pugi::xml_node node);
    bool isExcluded(const QString& name) const;
    pugi::xml_node findElement(const QString& name);

    const pugi::xml_document& document_;
    QStringList excludeControls_;
    TLoadComponentEvent beforeLoadComponent_;
    TLoadComponentEvent afterLoadComponent_;
    pugi::xpath_variable_set variables_;
    std::unique_ptr<pugi::xpath_query> elementQuery_;
};
