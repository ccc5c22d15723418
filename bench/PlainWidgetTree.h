// PlainWidgetTree: a description of a live window's widget tree (for every
// widget its nearest Qt class, name, parent, geometry, text (a combo box's
// items) and whether it is hidden), taken once, and the same tree built again from it with plain Qt
// widgets: the baseline of a form's start, what Qt alone pays for its widgets.
//
// Qt's own inner widgets (a tab widget's bar and stack, a scroll area's
// viewport and scroll bars, the parts of combo boxes, spin boxes and item
// views, children named "qt_...") are not described: the plain widget makes its
// own. Tab pages, a scroll area's content and a main window's central widget,
// tool bars, menu bar and status bar are put in their place as such. Separate
// windows (dialogs, pop-ups) are left out. Widgets of classes Qt does not have
// are built as their nearest Qt base class. The description owns nothing; the
// tree built is owned by its caller. GUI thread only.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

namespace kvbench {

class PlainWidgetTree {
public:
    static PlainWidgetTree describe(const QWidget& window);

    // The window and all its widgets, not yet shown.
    std::unique_ptr<QWidget> build() const;

    int widgetCount() const { return int(nodes_.size()); }

private:
    enum class Place { Child, TabPage, ScrollContent, Central, ToolBar, MenuBar, StatusBar };

    struct Node {
        QByteArray qtClass;
        QString name;
        int parent = -1;
        Place place = Place::Child;
        QRect geometry;
        QString text;
        QStringList items;   // a combo box's
        bool hidden = false;
    };

    void describeChildren(const QWidget& widget, int index);
    int add(const QWidget& widget, int parent, Place place, const QString& text);

    std::vector<Node> nodes_;
};

} // namespace kvbench
