#pragma once

#include <QString>

namespace zv::app {

// The sizing rules of the main window's strip and library bar, kept out of the widgets.

// The thumbnail strip's splitter stops at 200 px; dragged below 50 px the strip snaps shut.
constexpr int kThumbBarMaxSize = 200;
constexpr int kThumbBarMinSize = 50;
// The library bar: 240 px until the user sizes it; at or below 140 px it collapses to a column
// of buttons.
constexpr int kNavBarDefaultWidth = 240;
constexpr int kNavBarCollapseWidth = 140;
constexpr int kNavBarCollapsedWidth = 44;

int thumbSplitterSize(int proposed);

struct NavBarResize {
    int size = 0;
    bool expanded = false;
};
// The bar's splitter: at most half the window; above 140 the bar keeps the size expanded,
// otherwise it becomes 140 and collapses.
NavBarResize navSplitterResize(int proposed, int windowWidth);

int navBarWidth(int rightPanelSize);

// A library panel is set up when its switch is on and its root folder is none or exists;
// otherwise it leaves the bar.
bool libraryPanelKept(bool switchOn, const QString &rootFolder);

// What the page-layout file mask depends on: the current sheet and its geometry.
struct LayoutMaskInput {
    int kolej = 0;           // current sheet; 0 is the cover
    QString coverKind;       // the album's cover kind
    bool dubel = true;       // the album has double pages
    QString szyk;            // the geometry's division code
    int bind = 0;
    int spine = 0;
    int width = 0;
    int height = 0;
};
// "*.<page kind><join><percent>.layout": layouts are stored with the kind of page they fit.
QString LayoutFileMask(const LayoutMaskInput &in);

} // namespace zv::app
