/*
 * Keeps the picture's rectangle in the panel in step with the zoom. ZoomToFit sets the zoom and
 * its lower limit from the panel and sheet sizes, so both sizes have to be set before it runs.
 * Stepped zooming and panning then change that state and finish in ClampImage, which corrects the
 * position or goes back to the fit. The upper limit is set from outside and lowered by
 * ReduceZoomLimit.
 */
#include "workspace/full_view/full_view_model.h"

#include "document/lang_text.h"

#include <algorithm>
#include <vector>
#include <cmath>

namespace zv::ws {

void FullViewModel::setSheet(float width, float height)
{
    m_sheetWidth = width;
    m_sheetHeight = height;
}

void FullViewModel::sizeFromZoom()
{
    m_image.setSize(QSize(int(m_sheetWidth * m_zoom), int(m_sheetHeight * m_zoom)));
}

void FullViewModel::ZoomToFit()
{
    if (m_sheetWidth <= 0 || m_sheetHeight <= 0)
        return;
    // The smaller ratio wins so both sides fit: a 2000 x 1000 sheet in a 1008 x 808 panel gives
    // min(0.5, 0.8) = 0.5, a 1000 x 500 picture at (4, 154).
    m_zoom = std::min((m_panel.width() - kMargin) / m_sheetWidth, (m_panel.height() - kMargin) / m_sheetHeight);
    m_lower = m_zoom;
    sizeFromZoom();
    m_image.moveTo((m_panel.width() - m_image.width()) / 2, (m_panel.height() - m_image.height()) / 2);
}

void FullViewModel::ZoomBy(float step, QPointF anchor, QPointF relative, bool ctrl)
{
    if (ctrl)
        step *= 2;
    // The step is relative to the present zoom: 10 takes 0.5 to 0.55, or to 0.6 with ctrl.
    m_zoom += m_zoom * step / 100;
    m_zoom = std::max(std::min(m_zoom, m_upper), m_lower);
    const QPoint old = m_image.topLeft();
    sizeFromZoom();
    // Keeps the point under the anchor still: with left 100, anchor 200, relative 0.5 and a new
    // width of 480, left becomes 60 and the point stays at panel x 300.
    m_image.moveTo(int(anchor.x() + old.x() - m_image.width() * relative.x()),
                   int(anchor.y() + old.y() - m_image.height() * relative.y()));
    ClampImage();
}

void FullViewModel::ZoomTo100(QPointF relative)
{
    m_zoom = m_upper;
    sizeFromZoom();
    m_image.moveTo(int(m_panel.width() / 2 - m_image.width() * relative.x()),
                   int(m_panel.height() / 2 - m_image.height() * relative.y()));
    ClampImage();
}

void FullViewModel::Pan(QPoint delta)
{
    m_image.translate(delta);
    ClampImage();
}

void FullViewModel::ClampImage()
{
    const bool narrower = m_image.width() < m_panel.width();
    const bool lower = m_image.height() < m_panel.height();
    // ZoomToFit does not call back here, so this cannot recurse.
    if (narrower && lower) {
        ZoomToFit();
        return;
    }
    if (narrower)
        m_image.moveLeft((m_panel.width() - m_image.width()) / 2);
    if (lower)
        m_image.moveTop((m_panel.height() - m_image.height()) / 2);
    // For a 1500 pixel picture in a 1000 pixel panel, left is held between -508 and 8.
    if (!narrower) {
        if (m_image.left() > kMargin)
            m_image.moveLeft(kMargin);
        if (m_image.left() + m_image.width() < m_panel.width() - kMargin)
            m_image.moveLeft(m_panel.width() - kMargin - m_image.width());
    }
    if (!lower) {
        if (m_image.top() > kMargin)
            m_image.moveTop(kMargin);
        if (m_image.top() + m_image.height() < m_panel.height() - kMargin)
            m_image.moveTop(m_panel.height() - kMargin - m_image.height());
    }
}

bool FullViewModel::ReduceZoomLimit()
{
    const float reduced = 0.95f * m_zoom;
    // Tested before anything is stored, so a false result leaves zoom, limit and rectangle as they
    // were.
    if (reduced < m_lower)
        return false;
    m_zoom = reduced;
    m_upper = reduced;
    sizeFromZoom();
    ClampImage();
    return true;
}

QStringList FullViewPageList(int sheets, bool hasCover, const QString &coverText, const QString &pageFormat)
{
    QStringList items;
    // The cover is one of the sheets but is not numbered: 5 sheets with a cover give the cover
    // text, then 1 to 4 of 4.
    const int count = hasCover ? sheets - 1 : sheets;
    if (hasCover)
        items << coverText;
    for (int i = 1; i <= count; ++i)
        items << doc::formatLangText(pageFormat, std::vector<doc::LangArg>{doc::LangArg(i), doc::LangArg(count)});
    return items;
}

} // namespace zv::ws
