#pragma once

#include <QRect>
#include <QSize>
#include <QString>

namespace zv::ws {

// The miniature of both sheet halves onto which a dragged photo or theme is dropped as a
// background. Picks: -1 none (refused), 0 both halves, 1 left, 2 right; -2 shown, not drawn yet.
namespace BackgroundDrop {

constexpr int kNone = -1;
constexpr int kBoth = 0;
constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kNotDrawn = -2;

// The panel for a sheet aspect width / (width + height): a 2:1 spread gives 204 x 100. The
// picture inside is 4 pixels smaller each way.
QSize panelSize(double aspect);

struct PickInput {
    int x = 0;                 // on the picture; below 0 asks only for a repaint
    int pictureWidth = 0;
    int previousPick = kNotDrawn; // the picture's tag
    QString layoutCode;        // the sheet's "LR", "CC", "LX" or "XR"
    bool pouchCover = false;   // the cover of a pouch album: the two halves only
    bool panelVisible = true;
};

// The half a horizontal position on the miniature picks.
int pick(const PickInput &in);

// The highlight rectangle of a pick (0 or more) on a picture of that size.
QRect highlightRect(int pick, const QSize &picture);

// Where the half hint of that size stands on the picture (picture coordinates).
QPoint hintPosition(int pick, const QSize &picture, const QSize &hint);

} // namespace BackgroundDrop

} // namespace zv::ws
