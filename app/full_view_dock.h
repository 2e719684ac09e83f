#pragma once

// The full view's host: the album, the print renderer and the spine strip of the main window.

#include "workspace/full_view/full_view.h"

namespace zv::app {

class TFormAppZR8;

class FullViewDock : public ws::FullViewHost {
public:
    explicit FullViewDock(TFormAppZR8 &app) : m_app(app) {}

    doc::Album &album() override;
    QImage renderCurrentSheet(render::RenderProgress &progress) override;
    QSize currentSheetSize() const override;
    int dpi() const override;
    bool hasCover() const override;
    void drawSpineOverlay(QPainter &painter, int width, int height, int sheetNumber) override;

private:
    TFormAppZR8 &m_app;
};

} // namespace zv::app
