// A control of our own as the framework's controls declare themselves: framework
// names published as Qt properties, two string lists, a font of its own with its
// declared character set, a second font, and an object-valued property.
#pragma once

#include <QFont>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

class FakeControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString DataField MEMBER dataField)
    Q_PROPERTY(QStringList Items MEMBER items)
    Q_PROPERTY(QStringList ChildHints MEMBER childHints)
    Q_PROPERTY(int fontCharset MEMBER charset)
    Q_PROPERTY(QFont TitleFont MEMBER titleFont)
    Q_PROPERTY(QLineEdit* Editor READ editor)
    Q_PROPERTY(QString Stamp READ stamp)

public:
    explicit FakeControl(QWidget* parent = nullptr) : QWidget(parent), editor_(new QLineEdit(this)) {}
    QLineEdit* editor() const { return editor_; }
    QString stamp() const { return QStringLiteral("fixed"); }

    QString dataField;
    QStringList items;
    QStringList childHints{QStringLiteral("first"), QStringLiteral("second")};
    int charset = 1;
    QFont titleFont;

private:
    QLineEdit* editor_;
};
