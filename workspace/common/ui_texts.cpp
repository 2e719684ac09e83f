/*
 * Builds the table that maps a Qt class and a property name to the function that writes that text.
 * Two templates wrap typed Qt setters into functions taking a plain QObject, one for single texts
 * and one for indexed lists, and each entry carries the class's meta-object. The table holds no
 * widgets, so the caller supplies the object on each call.
 */
#include "workspace/common/ui_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace zv::ws {

namespace {

using Kind = doc::TextSetter::Kind;

// The cast is unchecked: the setter may only be called with an object whose class is T or derives
// from it, which componentClass lets the caller test first.
template <typename T>
doc::TextSetter text(const char *property, void (T::*set)(const QString &))
{
    doc::TextSetter s;
    s.componentClass = &T::staticMetaObject;
    s.property = QString::fromLatin1(property);
    s.kind = Kind::Text;
    s.setText = [set](QObject &o, const QString &t) { (static_cast<T &>(o).*set)(t); };
    return s;
}

// count and setItem share one numbering, from 0 to count - 1. The setters do not test the index,
// and a list or tree gives a null item past its end, so callers must stay below count.
template <typename T>
doc::TextSetter items(const char *property, std::function<int(const T &)> count,
                      std::function<void(T &, int, const QString &)> setItem)
{
    doc::TextSetter s;
    s.componentClass = &T::staticMetaObject;
    s.property = QString::fromLatin1(property);
    s.kind = Kind::Items;
    s.count = [count](const QObject &o) { return count(static_cast<const T &>(o)); };
    s.setItem = [setItem](QObject &o, int i, const QString &t) { setItem(static_cast<T &>(o), i, t); };
    return s;
}

// Tree nodes count in tree order: a node, then its children, then its next sibling.
QTreeWidgetItem *treeNodeAt(QTreeWidget &tree, int index)
{
    // The index is counted down along the walk. In a tree of A with child A1, then B, index 2
    // passes A and A1 and reaches 0 at B.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        if (index-- == 0)
            return *it;
    }
    return nullptr;
}

// The iterator accepts only a non-const tree, hence the cast; the walk just reads. It must visit
// the same nodes as treeNodeAt, or the indexes would not match.
int treeNodeCount(const QTreeWidget &tree)
{
    int n = 0;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it)
        ++n;
    return n;
}

} // namespace

doc::TextSetters WidgetTextSetters()
{
    // One property name may lead to different Qt calls: "Caption" is the text of a button but the
    // title of a group box. QAction has its own "Hint" entry because it is not a widget, so the
    // QWidget entry at the end does not cover it.
    doc::TextSetters t;
    t.setters = {
        text<QAction>("Caption", &QAction::setText),
        text<QAction>("Hint", &QAction::setToolTip),
        text<QMenu>("Caption", &QMenu::setTitle),
        text<QAbstractButton>("Caption", &QAbstractButton::setText),
        text<QLabel>("Caption", &QLabel::setText),
        text<QGroupBox>("Caption", &QGroupBox::setTitle),
        text<QDockWidget>("Caption", &QDockWidget::setWindowTitle),
        text<QLineEdit>("Text", &QLineEdit::setText),
        text<QLineEdit>("TextHint", &QLineEdit::setPlaceholderText),
        text<QPlainTextEdit>("TextHint", &QPlainTextEdit::setPlaceholderText),
        text<QTextEdit>("TextHint", &QTextEdit::setPlaceholderText),
        text<QComboBox>("TextHint", &QComboBox::setPlaceholderText),
        items<QComboBox>(
            "Items", [](const QComboBox &c) { return c.count(); },
            // Renaming an item keeps the selection where it was.
            [](QComboBox &c, int i, const QString &s) { c.setItemText(i, s); }),
        items<QListWidget>(
            "Items", [](const QListWidget &l) { return l.count(); },
            [](QListWidget &l, int i, const QString &s) { l.item(i)->setText(s); }),
        items<QTreeWidget>(
            "Items", [](const QTreeWidget &tr) { return treeNodeCount(tr); },
            [](QTreeWidget &tr, int i, const QString &s) { treeNodeAt(tr, i)->setText(0, s); }),
        // A step bar: each step's caption, whatever state the step is in.
        items<QTabBar>(
            "StepActions", [](const QTabBar &b) { return b.count(); },
            [](QTabBar &b, int i, const QString &s) { b.setTabText(i, s); }),
        text<QWidget>("Hint", &QWidget::setToolTip),
    };
    // The widget test must come first, since it is what makes the cast to QWidget valid.
    t.isWindow = [](const QObject &o) { return o.isWidgetType() && static_cast<const QWidget &>(o).isWindow(); };
    return t;
}

} // namespace zv::ws
