#pragma once

// Applying a page layout to the current sheet: the sheet's objects of each kind are reused in
// their order, missing ones are added, the rest deleted, the background is set and, on request,
// every object's textures are rendered again. Rows are posted, never committed.

#include "document/folders.h"
#include "document/operation_services.h"
#include "wizard/page_layout_file.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zv::doc {
class Album;
class TIniStrings;
} // namespace zv::doc

namespace zv::wizard {

class TForm_PageLayout : public doc::PageLayouts {
public:
    // Object sections a layout may hold; a larger one is refused (logged and shown).
    static constexpr int kMaxLayoutObjects = 250;

    // Receives the caller's user data and one progress text.
    using ProgressFunction = std::function<void(void *userData, const QString &text)>;

    TForm_PageLayout(doc::Album &album, doc::ObjectRenderer &renderer, doc::SheetServices &sheets,
                     doc::Folders folders);

    // Preconditions: the sheet cursor stands on the target sheet, the object cursor holds its
    // objects, and the sheet's geometry is selected.
    void ApplyPageLayout(const doc::TIniStrings &layout, ProgressFunction progress, void *userData,
                         const QString &prefix, bool rebuildTextures);
    // The main window's road: no progress, textures rebuilt when asked.
    void ApplyPageLayout(const doc::TIniStrings &layout, bool rebuildTextures) override;

    // Renders the textures of every object of the current sheet again (and reloads clipart
    // pictures and calendar templates from their files).
    void RegeneratePageTextures();

    const doc::Folders &folders() const { return m_folders; }
    void setFolders(const doc::Folders &folders) { m_folders = folders; }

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
    ProgressFunction m_onProgress;
    void *m_onProgressData = nullptr;
    QStringList m_used;
};

} // namespace zv::wizard
