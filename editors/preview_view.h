#pragma once

#include <QImage>
#include <QWidget>

namespace zv::ed {

// The preview picture of the adjustment dialogs: the checkerboard with the working preview over
// it, painted straight from the two bitmaps (no composed copy per change). Where the preview is
// known to be opaque the checkerboard would be hidden everywhere, so it is not drawn.
class PreviewView : public QWidget {
public:
    explicit PreviewView(QWidget *parent = nullptr) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    void setPicture(const QImage &checkerboard, const QImage &working, bool opaque);
    void clear();
    // What the view shows, composed (for the tests).
    QImage composed() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_checkerboard;
    QImage m_working;
    bool m_opaque = false;
};

} // namespace zv::ed
