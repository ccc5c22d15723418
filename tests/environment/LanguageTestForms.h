// Small classes for the language and converter suites: a form chain whose class
// names the translation by class chain walks, a data-module chain, and a combo
// box bound to a data field.
#pragma once

#include <QComboBox>
#include <QObject>
#include <QWidget>

class TfrmLangRoot : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class TfrmLangBase : public TfrmLangRoot {
    Q_OBJECT
public:
    using TfrmLangRoot::TfrmLangRoot;
};

class TfrmLangLeaf : public TfrmLangBase {
    Q_OBJECT
public:
    using TfrmLangBase::TfrmLangBase;
};

class TdmLangBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

class TdmLangLeaf : public TdmLangBase {
    Q_OBJECT
public:
    using TdmLangBase::TdmLangBase;
};

class LanguageDataComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString DataField MEMBER dataField)
public:
    using QComboBox::QComboBox;
    QString dataField = QStringLiteral("STATUS");
};
