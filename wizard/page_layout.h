#pragma once

// Applying a page layout to the current sheet: the sheet's objects of each kind are reused in
// their order, missing ones are added, the rest deleted, the background is set and, on request,
// every object's textures are rendered again. Rows are posted, never committed.

#include "document/folders.h"
#include "document/operation_services.h"
#include "wizard/layout_preview.h"
#include "wizard/layout_save.h"
#include "wizard/page_layout_file.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zv::doc {
class Album;
class TIniStrings;
} // namespace zv::doc

namespace zv::render {
class PhotoRenderer;
}

namespace zv::wizard {

class TForm_PageLayout : public doc::PageLayouts {
public:
    // Object sections a layout may hold; a larger one is refused (logged and shown).
    static constexpr int kMaxLayoutObjects = wizard::kMaxLayoutObjects;

    // Receives the caller's user data and one progress text.
    using ProgressFunction = std::function<void(void *userData, const QString &text)>;

    // photos draws the decorations of layout previews; without it previews are not drawn.
    TForm_PageLayout(doc::Album &album, doc::ObjectRenderer &renderer, doc::SheetServices &sheets,
                     doc::Folders folders, render::PhotoRenderer *photos = nullptr);

    // Preconditions: the sheet cursor stands on the target sheet, the object cursor holds its
    // objects, and the sheet's geometry is selected.
    void ApplyPageLayout(const doc::TIniStrings &layout, ProgressFunction progress, void *userData,
                         const QString &prefix, bool rebuildTextures);
    // The main window's road: no progress, textures rebuilt when asked.
    void ApplyPageLayout(const doc::TIniStrings &layout, bool rebuildTextures) override;

    // Renders the textures of every object of the current sheet again (and reloads clipart
    // pictures and calendar templates from their files).
    void RegeneratePageTextures();

    // The current sheet as a layout file (see wizard/layout_save.h); uklad is the sheet's code.
    SaveLayoutResult SavePageLayout(const SaveLayoutOptions &options, const QString &uklad, const QString &path);
    // A layout file drawn over the whole target in the current sheet geometry's proportions.
    void DrawLayoutPreview(QImage &target, const QString &path);

    const doc::Folders &folders() const { return m_folders; }
    void setFolders(const doc::Folders &folders);

private:
    void applyObject(const doc::TIniStrings &layout, const QString &section, const PageArea &area);
    void fillRow(const doc::TIniStrings &layout, const QString &section, const PageArea &area);
    void applyBackground(const doc::TIniStrings &layout);
    void applySide(const doc::TIniStrings &layout, int side, const QString &suffix);
    void regenerateCurrent();

    doc::Album &m_album;
    doc::ObjectRenderer &m_renderer;
    doc::SheetServices &m_sheets;
    doc::Folders m_folders;
    render::PhotoRenderer *m_photos = nullptr;
    std::unique_ptr<LayoutPreview> m_preview;
    ProgressFunction m_onProgress;
    void *m_onProgressData = nullptr;
    QStringList m_used;
};

} // namespace zv::wizard
