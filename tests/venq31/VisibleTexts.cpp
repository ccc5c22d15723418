#include "venq31/VisibleTexts.h"

#include "environment/FormTranslation.h"
#include "platform/ui/PropertyAccess.h"

#include <QAction>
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
    explicit Collector(const QObject& window) : classes_(kv::classChainNames(&window)) {}

    void addWindow(const QObject& window)
    {
        add(QString(), QStringLiteral("Caption"), textProperty(window, QStringLiteral("Caption")));
        add(QString(), QStringLiteral("Hint"), textProperty(window, QStringLiteral("Hint")));
    }

    void addComponent(const QObject& component)
    {
        if (isPartOfRangePanel(component))
            return;
        for (const QString& property : {QStringLiteral("Caption"), QStringLiteral("Hint"), QStringLiteral("DisplayLabel"),
                                        QStringLiteral("HintWord")}) {
            const QString text = textProperty(component, property);
            if (property == QLatin1String("Hint") && !isOwnHint(component, text))
                continue;
            add(nameOf(component), property, text);
        }
        addDeclaredLists(component);
        addIndexed(component, QStringLiteral("Items_%1"));
        addIndexed(component, QStringLiteral("Columns_%1.Caption"));
        addIndexed(component, QStringLiteral("Panels_%1.Text"));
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

    // A range panel words its parts through its own lists (ChildHints, BeginWords,
    // FinalWords) and its HintWord; their texts are collected from the panel.
    static bool isPartOfRangePanel(const QObject& component)
    {
        for (const QObject* owner = component.parent(); owner; owner = owner->parent())
            if (owner->metaObject()->indexOfProperty("ChildHints") >= 0)
                return true;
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
    for (const QObject* component : window.findChildren<QObject*>())
        collector.addComponent(*component);
    return collector.texts;
}

} // namespace kvtest
