/*
 * Paints a working image over a checkerboard, or the plain window colour while there is no working
 * image. setPicture and clear replace the images and request a repaint, which paintEvent serves
 * from the same members.
 */
#include "editors/preview_view.h"

#include <QPaintEvent>
#include <QPainter>

namespace zv::ed {

void PreviewView::setPicture(const QImage &checkerboard, const QImage &working, bool opaque)
{
    m_checkerboard = checkerboard;
    m_working = working;
    m_opaque = opaque;
    update();
}

void PreviewView::clear()
{
    m_checkerboard = m_working = QImage();
    update();
}

QImage PreviewView::composed() const
{
    if (m_working.isNull())
        return {};
    QImage out = m_checkerboard.isNull() ? QImage(m_working.size(), QImage::Format_ARGB32_Premultiplied)
                                         : m_checkerboard.copy();
    // A new QImage has uninitialised pixels, so it is cleared before drawing.
    if (m_checkerboard.isNull())
        out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage(0, 0, m_working);
    return out;
}

void PreviewView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect r = event->rect();
    // With WA_OpaquePaintEvent set, Qt erases nothing beforehand, so the exposed area has to be
    // filled here.
    if (m_working.isNull()) {
        p.fillRect(r, palette().window());
        return;
    }
    if (!m_opaque) {
        if (m_checkerboard.isNull())
            p.fillRect(r, palette().window());
        else
            p.drawImage(r.topLeft(), m_checkerboard, r);
    }
    p.drawImage(r.topLeft(), m_working, r);
}

} // namespace zv::ed
