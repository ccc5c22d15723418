// TComponentRead: applies one element of a language file to one component.
//
// Each attribute of the element is one assignment: the attribute's name is a
// property path as PropertyAccess reads it ("Caption", "Items_3", "Lines_7",
// "Columns_0.Caption", "Font.Name"), its text the value. Font names and character
// sets go through CjkFontMapping, since a Qt font has no character set. A path
// the component does not have, or a value it does not accept, is skipped
// silently: a language file may be older or newer than the form.
// Descendants keep state that replacing texts would otherwise lose.
#pragma once

#include <QString>
#include <pugixml.hpp>

class QObject;

class TComponentRead {
public:
    TComponentRead(QObject* component, pugi::xml_node node);
    virtual ~TComponentRead();

    // Applies every attribute of the node, in order.
    virtual void Apply();

protected:
    QObject* component() const { return component_; }
    void ApplyAttribute(const QString& path, const QString& value);

private:
    bool applyFontAttribute(const QString& path, const QString& value);

    QObject* component_;
    pugi::xml_node node_;
};
