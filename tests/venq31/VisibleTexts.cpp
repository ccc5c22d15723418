#include "venq31/VisibleTexts.h"

#include "environment/FormTranslation.h"
#include "platform/ui/PropertyAccess.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QRegularExpression>
#include <QWidget>

namespace kvtest {

namespace {

using kv::PropertyAccess;

QString textProperty(const QObject& component, const QString& name)
{
    if (!PropertyAccess::hasProperty(&component, name))
        return {};
    const QVariant value = PropertyAccess::getProperty(&component, name);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// An action's tool tip repeats its text unless it was given one of its own.
bool isOwnHint(const QObject& component, const QString& hint)
{
    const auto* action = qobject_cast<const QAction*>(&component);
    if (!action)
        return true;
    QString text = action->text();
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    return hint != text && hint != action->text();
}

class Collector {
public:
    explicit Collector(const QObject& window) : window_(window), classes_(kv::classChainNames(&window)) {}

    void addWindow(const QObject& window)
    {
        add(QString(), QStringLiteral("Caption"), textProperty(window, QStringLiteral("Caption")));
        add(QString(), QStringLiteral("Hint"), textProperty(window, QStringLiteral("Hint")));
    }

    void addComponent(const QObject& component)
    {
        for (const QString& property : {QStringLiteral("Caption"), QStringLiteral("Hint"), QStringLiteral("DisplayLabel"),
                                        QStringLiteral("HintWord"), QStringLiteral("ButtonHint")}) {
            const QString text = textProperty(component, property);
            if (property == QLatin1String("Hint") && !isOwnHint(component, text))
                continue;
            add(nameOf(component), property, text);
        }
        addDeclaredLists(component);
        addIndexed(component, QStringLiteral("Items_%1"));
        // A data-aware grid's column titles are its fields' labels, worded there.
        if (!PropertyAccess::hasProperty(&component, QStringLiteral("DataSource")))
            addIndexed(component, QStringLiteral("Columns_%1.Caption"));
    }

    // The window's components, depth first; a window it owns (a dialog, shown on its
    // own), a data module (worded by its own class chain), a menu's own action (the
    // menu's caption) and the parts of a compound control (below) are left out.
    void addOwned(const QObject& owner)
    {
        for (const QObject* child : owner.children()) {
            if (isOwnWindow(*child) || child->inherits("TdmRadical"))
                continue;
            if (const auto* action = qobject_cast<const QAction*>(child); action && action->menu())
                continue;
            if (!isPartOfCompoundControl(*child))
                addComponent(*child);
            addOwned(*child);
        }
    }

    QList<VisibleText> texts;

private:
    // An unnamed component cannot be worded by a language file: it is named by
    // its class and its nearest named owner, in brackets, so no pack entry matches.
    static QString nameOf(const QObject& component)
    {
        if (!component.objectName().isEmpty())
            return component.objectName();
        QString owner;
        for (const QObject* parent = component.parent(); parent && owner.isEmpty(); parent = parent->parent())
            owner = parent->objectName();
        return QStringLiteral("[unnamed %1 in %2]").arg(QString::fromLatin1(component.metaObject()->className()), owner);
    }

    static bool isOwnWindow(const QObject& component)
    {
        const auto* widget = qobject_cast<const QWidget*>(&component);
        return widget && widget->isWindow();
    }

    // A compound control words its parts through its own properties: a labelled
    // edit its label "EditLabel" (Caption), a lookup edit its button "F2Button"
    // (ButtonHint), a radio
    // group its buttons (Items), a range panel its edits, labels and buttons
    // (ChildHints, BeginWords, FinalWords, HintWord); a view's header shows the
    // view's column titles.
    bool isPartOfCompoundControl(const QObject& component) const
    {
        // The label and the lookup button that follow a labelled edit.
        if (component.objectName() == QLatin1String("EditLabel") || component.objectName() == QLatin1String("F2Button"))
            return true;
        for (const QObject* owner = component.parent(); owner && owner != &window_; owner = owner->parent()) {
            if (qobject_cast<const QAbstractItemView*>(owner))
                return true;
            const QMetaObject* meta = owner->metaObject();
            for (const char* property : {"Caption", "ButtonHint", "Items", "ChildHints"})
                if (meta->indexOfProperty(property) >= 0)
                    return true;
        }
        return false;
    }

    // Every string-list property the component declares, line by line ("ChildHints_1").
    void addDeclaredLists(const QObject& component)
    {
        const QMetaObject* meta = component.metaObject();
        for (int index = 0; index < meta->propertyCount(); ++index) {
            const QMetaProperty property = meta->property(index);
            if (property.metaType() != QMetaType::fromType<QStringList>() || qstrcmp(property.name(), "Items") == 0)
                continue;
            const QStringList lines = property.read(&component).toStringList();
            for (qsizetype line = 0; line < lines.size(); ++line)
                add(nameOf(component), QStringLiteral("%1_%2").arg(QLatin1String(property.name())).arg(line),
                    lines.at(line));
        }
    }

    void addIndexed(const QObject& component, const QString& pattern)
    {
        for (int index = 0; index < 500; ++index) {
            const QString property = pattern.arg(index);
            if (!PropertyAccess::hasProperty(&component, property))
                return;
            add(nameOf(component), property, textProperty(component, property));
        }
    }

    void add(const QString& component, const QString& property, const QString& text)
    {
        if (VisibleTexts::isProgramText(text))
            texts.append({classes_, component, property, text});
    }

    const QObject& window_;
    QStringList classes_;
};

} // namespace

QString VisibleText::describe() const
{
    QString shown = text;
    shown.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return QStringLiteral("%1 %2 %3 \"%4\"")
        .arg(classes.value(classes.size() - 1), component.isEmpty() ? QStringLiteral("(window)") : component, property,
             shown);
}

bool VisibleTexts::isProgramText(const QString& text)
{
    static const QRegularExpression chinese(QStringLiteral("[\\x{3400}-\\x{9fff}]"));
    return text.contains(chinese);
}

QList<VisibleText> VisibleTexts::of(const QObject& window)
{
    Collector collector(window);
    collector.addWindow(window);
    collector.addOwned(window);
    return collector.texts;
}

} // namespace kvtest
