#pragma once

// The skin engine: the lab's skin table applied to the program's windows. Each skinned class of
// the table has an adapter over the Qt widget that stands for it, which maps the table's property
// paths onto the widget's palette, font and style sheet; a path an adapter does not know sets
// nothing. The values other windows read (fills, selection colours, label fonts) are the
// engine's fields, valid once the skin is applied and their defaults before.

#include "document/ini_strings.h"
#include "document/skin.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QObject;
class QPainter;
class QRect;
class QWidget;

namespace zv::db {
class Transaction;
}

namespace zv::ws {

class TFrame_ThumbBar;

// The Qt colour of a skin colour; def for none.
QColor skinColor(doc::TColor color, const QColor &def = QColor());
// A thumbnail panel's fill of the skin over the rectangle: its colour or gradient, then its border.
void PaintSkinFill(QPainter &p, const QRect &rect, const doc::SkinFill &fill);

// The class name a widget has in the skin table ("TLabel", "THTMLabel", "TAdvStringGrid",
// "TTreeView", "TPanel"; a form or frame its own, "TFormAppZR8", "TFrame_Files"), empty for a
// component the skin does not reach.
QString SkinClassName(const QObject &component);
// Its skin key: the hint that it does not show (its "Hint" property), else the class name and
// its "Tag" property. A tooltip is a hint that shows.
QString SkinKeyOf(const QObject &component);
// The adapter of the component's class, none when the skin does not reach it.
std::unique_ptr<doc::SkinTarget> SkinTargetOf(QObject &component);

class TGUI : public doc::SkinCache {
public:
    TGUI();

    // Builds and applies the skin: the table into a document with the fixed values, the cached
    // fields, the strip's own section, then every form given. Reading the table raises to the
    // caller.
    void ApplySkin(db::Transaction &master, TFrame_ThumbBar *thumbBar, const QList<QObject *> &forms);
    // Applies the matching section to the component and to everything it owns, depth first. A
    // failure of one component is logged under "UGUI.UI.800" and skips what it owns.
    void SkinComponentTree(QObject &component, const doc::TIniStrings &skin, const QStringList *enumerations);
    // A window made after the skin was applied takes it as the windows made before it did.
    void SkinLateWindow(QObject &window);
    bool applied() const { return m_applied; }

    // The lines of the grid section, for grids made later.
    doc::TIniStrings GridSkin;
    // The two messages of the engine that the user sees (a path that cannot be resolved).
    std::function<void(const QString &)> showMessage;

private:
    doc::TIniStrings m_skin;
    QStringList m_enumerations;
    bool m_applied = false;
};

// The program's one skin engine.
TGUI &GUI();

} // namespace zv::ws
