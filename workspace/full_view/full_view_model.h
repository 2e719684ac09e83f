#pragma once

// The full view's arithmetic without widgets: where the sheet's picture stands in the viewing
// panel at a zoom, fitting, zooming about a point, panning that never leaves a gap wider than
// the margin, and which commands are open.

#include <QPointF>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace zv::ws {

class FullViewModel {
public:
    // The panel's size and the sheet's size in pixels.
    void setPanel(QSize panel) { m_panel = panel; }
    void setSheet(float width, float height);
    QSize panel() const { return m_panel; }

    // The zoom at which the whole sheet fits inside the margin; it becomes the lower limit.
    void ZoomToFit();
    // step in per cent (doubled with ctrl), about anchor in image coordinates whose relative
    // position in the image (0..1) is relative.
    void ZoomBy(float stepPercent, QPointF anchor, QPointF relative, bool ctrl);
    // The upper limit, the point at relative brought to the panel's centre.
    void ZoomTo100(QPointF relative);
    // Moves the picture by a mouse drag's step and keeps it in the panel.
    void Pan(QPoint delta);
    void ClampImage();
    // After a failed paint: 5 % less zoom and the upper limit with it. False (nothing changed)
    // once the zoom would fall below the fit zoom: the retries end there.
    bool ReduceZoomLimit();

    float zoom() const { return m_zoom; }
    float lowerLimit() const { return m_lower; }
    float upperLimit() const { return m_upper; }
    void setUpperLimit(float upper) { m_upper = upper; }
    // The picture's rectangle in the panel, and the grey frame 2 pixels around it.
    QRect image() const { return m_image; }
    QRect frame() const { return m_image.adjusted(-2, -2, 2, 2); }
    bool canZoomIn() const { return m_zoom < m_upper; }
    bool canZoomOut() const { return m_zoom > m_lower; }
    // The move cursor over the picture while it is larger than the fit.
    bool moveCursor() const { return m_zoom > m_lower; }

    static constexpr int kMargin = 8;

private:
    void sizeFromZoom();

    QSize m_panel;
    float m_sheetWidth = 0;
    float m_sheetHeight = 0;
    float m_zoom = 1;
    float m_lower = 1;
    float m_upper = 1;
    QRect m_image;
};

// The page list: the cover's text first when there is one, then "page i of n" for the rest.
QStringList FullViewPageList(int sheets, bool hasCover, const QString &coverText, const QString &pageFormat);

} // namespace zv::ws
