#include "app/full_view_dock.h"

#include "app/form_app_zr8.h"
#include "render/arkusz.h"
#include "render/gen_arkusz.h"
#include "render/gen_arkusz_render.h"
#include "render/sheet_renderer.h"

namespace zv::app {

doc::Album &FullViewDock::album()
{
    return m_app.album();
}

QImage FullViewDock::renderCurrentSheet(render::RenderProgress &progress)
{
    render::GenArkuszRender &r = m_app.renderers();
    render::RenderProgress *before = r.sheets().progress();
    r.setProgress(&progress);
    struct Restore {
        render::GenArkuszRender &r;
        render::RenderProgress *before;
        ~Restore() { r.setProgress(before); }
    } restore{r, before};
    return r.RenderCurrentSheet(render::rmFullSize, render::sideWhole);
}

QSize FullViewDock::currentSheetSize() const
{
    const render::TArkusz *g = m_app.GenArkusz().Current();
    return g ? QSize(g->Width, g->Height) : QSize();
}

int FullViewDock::dpi() const
{
    return m_app.GenArkusz().Dpi();
}

bool FullViewDock::hasCover() const
{
    return m_app.GenArkusz().Cover() != nullptr;
}

void FullViewDock::drawSpineOverlay(QPainter &painter, int width, int height, int sheetNumber)
{
    m_app.renderers().sheets().DrawSpineOverlayOnGraphics(painter, width, height, sheetNumber);
}

} // namespace zv::app
