// TSelectPanelPrivate: the state of a TSelectPanel, shared by the files that
// implement the panel (its behaviour, and the reporting of its children's
// events). Not part of the panel's interface.
#pragma once

#include "conditions/RangeOrder.h"
#include "conditions/TSelectPanel.h"
#include "controls/TYenMaskEdit.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>

struct TSelectPanel::Private {
    // Children, in the order the original control creates them.
    QCheckBox* choiceCheckBox = nullptr;
    QWidget* rangePanel = nullptr;
    QLabel* fromLabel = nullptr;
    TYenMaskEdit* fromEdit = nullptr;
    QToolButton* fromButton = nullptr;
    QLabel* toLabel = nullptr;
    TYenMaskEdit* toEdit = nullptr;
    QToolButton* toButton = nullptr;
    QWidget* listPanel = nullptr;
    QToolButton* listButton = nullptr;
    QToolButton* deleteButton = nullptr;
    QToolButton* clearButton = nullptr;
    QTreeWidget* valueList = nullptr;

    TSelectStyle style = sp_Range;
    bool userChoice = true;
    bool useVertical = false;
    bool canOpenWin = true;
    bool loading = false;
    bool sortListBox = false;
    bool columnsAutoSize = true;
    bool showColumnHeader = false;
    bool hideSelection = false;
    TCheckDuplicate checkDuplicate = cd_None;
    int sortColumn = 0;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    int glyphIndex = 8;
    QSize otherSize{200, 105};
    QStringList beginWords{QStringLiteral("起"), QStringLiteral("起")};
    QStringList finalWords{QStringLiteral("止"), QStringLiteral("止")};
    QStringList columnCaptions{QStringLiteral("Data")};
    QString editMask;
    QString blankMaskText;
    kv::RangeOrderSettings order;
    QPointer<QWidget> lastFocusInWindow;
    QMetaObject::Connection firstRowsComing;   // until the list's own selection model is installed
    quint64 lastMouseStamp = 0;
    QEvent::Type lastMouseType = QEvent::None;

    QList<QWidget*> hintedChildren() const
    {
        return {choiceCheckBox, fromEdit, fromButton, toEdit, toButton, valueList, listButton, deleteButton,
                clearButton};
    }
};
