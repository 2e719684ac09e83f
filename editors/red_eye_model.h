#pragma once

// The red-eye correction's rules without its window: the zoomed view inside its panel, the
// selection with its eight handles and the tool panel beside it, the selection in photo pixels,
// and the two methods on the working photo.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "platform/imaging/effects.h"

#include <array>

namespace zv::ed {

enum class RedEyeShape { Circle = 0, Ellipse = 1, Rectangle = 2 };

inline constexpr float kRedEyeMaxZoom = 2.0f;
inline constexpr int kRedEyeMargin = 8;

// The view of a w x h photo at zoom z (view pixels per photo pixel) inside a panel.
class RedEyeView {
public:
    void setPanel(QSize panel) { m_panel = panel; }
    void setPhoto(QSize photo) { m_photo = photo; }
    QSize panel() const { return m_panel; }
    QSize photo() const { return m_photo; }
    float zoom() const { return m_zoom; }
    float minZoom() const { return m_minZoom; }
    const QRect &view() const { return m_view; }
    void setView(const QRect &view) { m_view = view; }

    // The zoom that fits the photo into the panel less the margin, made the lower limit; centred.
    void FitView();
    // A wheel step over the view: +10 % away from the user, -10 % towards, doubled with Ctrl; the
    // photo point at the mouse (view coordinates) stays under it.
    void Zoom(bool awayFromUser, bool ctrl, QPoint mouseInView);
    // Keeps the view in the panel: fitted when smaller both ways, centred in a way it is smaller,
    // else no gap wider than the margin at an edge.
    void KeepViewInPanel();
    // Moves the view by d and keeps it in the panel; returns how far it actually moved.
    QPoint Pan(QPoint d);

    // The photo rectangle (edges, right and bottom exclusive) under a selection in panel coordinates.
    imaging::RedEyeArea SelectionToPhoto(const QRect &selection) const;

private:
    QSize m_panel;
    QSize m_photo;
    float m_zoom = 1.0f;
    float m_minZoom = 0.1f;
    QRect m_view;
};

// The selection in panel coordinates: left, top, width and height, the sizes negative while the
// user drags up or left.
struct Selection {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Selection &) const = default;
    QRect rect() const { return QRect(left, top, width, height); }
};

// A negative size moves its edge by it and becomes positive.
Selection NormalizeSelection(Selection s);
// Whether a released selection stays: both sides larger than 5 pixels.
bool SelectionStays(const Selection &s);
// Move mode: the size kept, pushed back inside the view.
Selection ClampMovedSelection(Selection s, const QRect &view);
// Handle 1..8 dragged by d from a selection; then clamped as the resize mode does.
Selection ResizeSelection(Selection s, int handle, QPoint d, const QRect &view);
// The top-left corners of the 5 x 5 handles 1..8.
std::array<QPoint, 8> HandlePlaces(const Selection &s);
// Where the tool panel of that size goes for a selection, inside a view panel of size panel.
QPoint ToolPanelPlace(const Selection &s, QSize toolPanel, QSize panel);

// Method 1: the area's colour balance moved towards cyan (cyan-red -20), clipped to the shape
// (a circle of the smaller side's diameter centred in the area, the ellipse in it, or the area).
void RedEyeColorBalance(QImage &photo, int left, int top, int right, int bottom, RedEyeShape shape);
// Method 2: the red-eye correction effect on the area.
void RedEyeEffect(QImage &photo, int left, int top, int right, int bottom);

} // namespace zv::ed
