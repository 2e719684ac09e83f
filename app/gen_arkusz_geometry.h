#pragma once

#include "document/album_view.h"
#include "render/gen_arkusz.h"

#include <functional>

namespace zv::doc {
class MasterParamSource;
}

namespace zv::app {

// The sheet geometry service the album operations call, over the renderer's TGenArkusz.
class GenArkuszGeometry : public doc::AlbumGeometry {
public:
    // master gives the connected master parameters, or none.
    explicit GenArkuszGeometry(std::function<const doc::MasterParamSource *()> master);

    void setupAlbumGeometry(doc::Album &album) override;
    void selectCurrentGeometry(doc::Album &album) override;
    void clearCurrentGeometry() override;
    int productId() const override;

    render::TGenArkusz &GenArkusz() { return m_gen; }
    const render::TGenArkusz &GenArkusz() const { return m_gen; }

private:
    std::function<const doc::MasterParamSource *()> m_master;
    render::TGenArkusz m_gen;
};

} // namespace zv::app
