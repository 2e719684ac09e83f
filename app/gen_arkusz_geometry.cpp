#include "app/gen_arkusz_geometry.h"

#include "document/album.h"
#include "render/geometry_params.h"

namespace zv::app {

GenArkuszGeometry::GenArkuszGeometry(std::function<const doc::MasterParamSource *()> master)
    : m_master(std::move(master))
{
}

void GenArkuszGeometry::setupAlbumGeometry(doc::Album &album)
{
    m_gen.SetupAlbumGeometry(render::AlbumGeometryParams(album.params(), m_master ? m_master() : nullptr));
}

void GenArkuszGeometry::selectCurrentGeometry(doc::Album &album)
{
    m_gen.SelectCurrentGeometry(album.sqlArkusze());
}

void GenArkuszGeometry::clearCurrentGeometry()
{
    m_gen.ClearCurrentGeometry();
}

int GenArkuszGeometry::productId() const
{
    return m_gen.TemplateId();
}

} // namespace zv::app
