#include "editors/red_eye_model.h"

#include "platform/imaging/bitmap.h"
#include "platform/imaging/effects.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zv::ed {

void RedEyeView::FitView()
{
    if (m_photo.isEmpty())
        return;
    const float zx = float(m_panel.width() - kRedEyeMargin) / float(m_photo.width());
    const float zy = float(m_panel.height() - kRedEyeMargin) / float(m_photo.height());
    m_zoom = std::min(zx, zy);
    m_minZoom = m_zoom;
    const int vw = int(float(m_photo.width()) * m_zoom);
    const int vh = int(float(m_photo.height()) * m_zoom);
    m_view = QRect((m_panel.width() - vw) / 2, (m_panel.height() - vh) / 2, vw, vh);
}

void RedEyeView::Zoom(bool awayFromUser, bool ctrl, QPoint mouseInView)
{
    if (m_photo.isEmpty() || m_view.width() <= 0 || m_view.height() <= 0)
        return;
    const float fx = float(mouseInView.x()) / float(m_view.width());
    const float fy = float(mouseInView.y()) / float(m_view.height());
    int step = awayFromUser ? 10 : -10;
    if (ctrl)
        step *= 2;
    float z = m_zoom + m_zoom * float(step) * 0.01f;
    z = std::max(std::min(z, kRedEyeMaxZoom), m_minZoom);
    m_zoom = z;
    const int vw = int(float(m_photo.width()) * z);
    const int vh = int(float(m_photo.height()) * z);
    const int left = mouseInView.x() + m_view.left() - int(float(vw) * fx);
    const int top = mouseInView.y() + m_view.top() - int(float(vh) * fy);
    m_view = QRect(left, top, vw, vh);
    KeepViewInPanel();
}

void RedEyeView::KeepViewInPanel()
{
    const int pw = m_panel.width(), ph = m_panel.height();
    const bool narrower = m_view.width() < pw, lower = m_view.height() < ph;
    if (narrower && lower) {
        FitView();
        return;
    }
    if (narrower)
        m_view.moveLeft((pw - m_view.width()) / 2);
    if (lower)
        m_view.moveTop((ph - m_view.height()) / 2);
    if (!narrower) {
        if (m_view.left() > kRedEyeMargin)
            m_view.moveLeft(kRedEyeMargin);
        if (m_view.left() + m_view.width() < pw - kRedEyeMargin)
            m_view.moveLeft(pw - kRedEyeMargin - m_view.width());
    }
    if (!lower) {
        if (m_view.top() > kRedEyeMargin)
            m_view.moveTop(kRedEyeMargin);
        if (m_view.top() + m_view.height() < ph - kRedEyeMargin)
            m_view.moveTop(ph - kRedEyeMargin - m_view.height());
    }
}

QPoint RedEyeView::Pan(QPoint d)
{
    const QPoint before = m_view.topLeft();
    m_view.translate(d);
    KeepViewInPanel();
    return m_view.topLeft() - before;
}

imaging::RedEyeArea RedEyeView::SelectionToPhoto(const QRect &s) const
{
    const float z = m_zoom;
    const int il = m_view.left(), it = m_view.top();
    const int r = s.left() + s.width(), b = s.top() + s.height();
    const int left = int(float(s.left() - il + 1) / z);
    const int top = int(float(s.top() - it + 1) / z);
    const int right = int(float(r - il) / z);
    const int bottom = int(float(b - it) / z);
    return {left, top, right, bottom};
}

Selection NormalizeSelection(Selection s)
{
    if (s.width < 0) {
        s.left += s.width;
        s.width = -s.width;
    }
    if (s.height < 0) {
        s.top += s.height;
        s.height = -s.height;
    }
    return s;
}

bool SelectionStays(const Selection &s)
{
    return s.width > 5 && s.height > 5;
}

Selection ClampMovedSelection(Selection s, const QRect &view)
{
    const int right = view.left() + view.width(), bottom = view.top() + view.height();
    if (s.left + s.width > right)
        s.left = right - s.width;
    if (s.top + s.height > bottom)
        s.top = bottom - s.height;
    s.left = std::max(s.left, view.left());
    s.top = std::max(s.top, view.top());
    return s;
}

Selection ResizeSelection(Selection s, int handle, QPoint d, const QRect &view)
{
    const int w0 = s.width, h0 = s.height;
    if (handle == 1 || handle == 7 || handle == 8) {
        s.left += d.x();
        s.width -= d.x();
    }
    if (handle == 1 || handle == 2 || handle == 3) {
        s.top += d.y();
        s.height -= d.y();
    }
    if (handle == 3 || handle == 4 || handle == 5)
        s.width += d.x();
    if (handle == 5 || handle == 6 || handle == 7)
        s.height += d.y();
    // The right and bottom tests use the edges as they were before the left and top corrections.
    const Selection moved = s;
    if (s.left < view.left()) {
        s.left = view.left();
        s.width = w0;
    }
    if (s.top < view.top()) {
        s.top = view.top();
        s.height = h0;
    }
    const int right = view.left() + view.width(), bottom = view.top() + view.height();
    if (moved.left + moved.width > right)
        s.width = right - s.left;
    if (moved.top + moved.height > bottom)
        s.height = bottom - s.top;
    return s;
}

std::array<QPoint, 8> HandlePlaces(const Selection &s)
{
    const int l = s.left, t = s.top, w = s.width, h = s.height;
    return {QPoint(l - 3, t - 3),         QPoint(l + w / 2 - 2, t - 3), QPoint(l + w - 2, t - 3),
            QPoint(l + w - 2, t + h / 2 - 2), QPoint(l + w - 2, t + h - 2), QPoint(l + w / 2 - 2, t + h - 2),
            QPoint(l - 3, t + h - 2),     QPoint(l - 3, t + h / 2 - 2)};
}

QPoint ToolPanelPlace(const Selection &s, QSize tool, QSize panel)
{
    int left = s.left;
    if (left + tool.width() > panel.width() - 4)
        left = panel.width() - tool.width() - 4;
    int top = s.top + s.height + 8;
    if (top + tool.height() > panel.height() - 8) {
        top = s.top - tool.height() - 8;
        if (top + tool.height() > panel.height() - 4)
            top = panel.height() - tool.height() - 4;
    }
    return QPoint(std::max(left, 4), std::max(top, 4));
}

void RedEyeColorBalance(QImage &photo, int left, int top, int right, int bottom, RedEyeShape shape)
{
    const int w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0 || photo.isNull())
        return;
    QImage region = photo.copy(left, top, w, h).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    imaging::applyColorBalance(region, {-20, 0, 0});
    QPainterPath clip;
    switch (shape) {
    case RedEyeShape::Circle: {
        const int d = std::min(w, h);
        clip.addEllipse(QRectF(left + (w - d) / 2, top + (h - d) / 2, d, d));
        break;
    }
    case RedEyeShape::Ellipse:
        clip.addEllipse(QRectF(left, top, w, h));
        break;
    case RedEyeShape::Rectangle:
        clip.addRect(QRectF(left, top, w, h));
        break;
    }
    QPainter p(&photo);
    p.setClipPath(clip);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(left, top, region);
}

void RedEyeEffect(QImage &photo, int left, int top, int right, int bottom)
{
    imaging::RedEyeParams params;
    params.areas.push_back({left, top, right, bottom});
    imaging::applyRedEyeCorrection(photo, params);
}

} // namespace zv::ed
