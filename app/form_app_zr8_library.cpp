// The library bar's browsers: one TFrame_Files per library panel, set up from the master
// switches and the data folder's libraries, with their settings sections, the used-photo marks of
// the open album and the canvas's drop miniature while a photo or theme is dragged.

#include "app/form_app_zr8.h"
#include "app/library_panels.h"
#include "app/side_widgets.h"
#include "app/window_layout.h"
#include "document/feature_switches.h"
#include "document/log.h"
#include "document/settings_file.h"
#include "platform/core/error.h"
#include "workspace/canvas_window.h"
#include "workspace/library/frame_files.h"
#include "workspace/library/library_resources.h"
#include "workspace/library/mouse_drag.h"
#include "workspace/library/photo_view.h"

#include <QLayout>

#include <iterator>

namespace zv::app {

namespace {

// Shows the canvas's drop miniature for backgrounds while a photo or a theme is dragged.
class LibraryDragObserver : public QObject, public library::DragObserver {
public:
    LibraryDragObserver(TFormAppZR8 &window) : QObject(&window), m_window(window)
    {
        library::TMouseDragAndDrop::setObserver(this);
    }
    ~LibraryDragObserver() override { library::TMouseDragAndDrop::setObserver(nullptr); }
    void libraryDragStarted(const QString &kind) override
    {
        if (kind == u"FOTKA" || kind == u"MOTYW")
            if (ws::CanvasWindow *cw = m_window.canvasWindow())
                cw->ShowBackgroundDropPanel();
    }
    void libraryDragEnded(const QString &) override
    {
        if (ws::CanvasWindow *cw = m_window.canvasWindow())
            cw->HideBackgroundDropPanel();
    }

private:
    TFormAppZR8 &m_window;
};

} // namespace

library::TFrame_Files *LibraryPanelSettings::frame(int panel) const
{
    if (panel < 0 || panel >= int(std::size(kLibraryPanels)))
        return nullptr;
    return m_frames.value(QString::fromLatin1(kLibraryPanels[panel].frame));
}

void LibraryPanelSettings::LoadLibraryPanelSettings(int panel, const QString &section, doc::SettingsFile &file)
{
    if (library::TFrame_Files *f = frame(panel))
        f->LoadSettings(section, file, panel == 0);
}

void LibraryPanelSettings::SaveLibraryPanelSettings(int panel, const QString &section, doc::SettingsFile &file)
{
    if (library::TFrame_Files *f = frame(panel))
        f->SaveSettings(section, file, panel == 0);
}

void TFormAppZR8::CreateLibraryFrames()
{
    int image = 0;
    for (const LibraryPanelDef &def : kLibraryPanels) {
        NavBarPanel *panel = AdvNavBar1->addPanel(QString::fromLatin1(def.panel), QString::fromLatin1(def.caption), image++);
        auto *frame = new library::TFrame_Files(panel);
        frame->setObjectName(QString::fromLatin1(def.frame));
        panel->layout()->addWidget(frame);
        m_libraryFrames.insert(frame->objectName(), frame);
    }
    new LibraryDragObserver(*this);
}

void TFormAppZR8::SetupLibraryPanels()
{
    library::setCalendarRenderer(&Calendars());
    const std::array<bool, 7> switches = doc::readLibraryPanelSwitches(m_master.params());
    for (const LibraryPanelDef &def : kLibraryPanels) {
        const bool on = def.library < 0 || switches[def.library];
        const QString root = def.library < 0 ? QString() : m_folders->LibraryDirs[def.library];
        NavBarPanel *panel = AdvNavBar1->panelByName(QString::fromLatin1(def.panel));
        if (!panel)
            continue;
        library::TFrame_Files *frame = m_libraryFrames.value(QString::fromLatin1(def.frame));
        if (frame && libraryPanelKept(on, root)) {
            SetupLibraryFrame(frame, QString::fromLatin1(def.kind), root, QString::fromLatin1(def.mask));
        } else {
            m_libraryFrames.remove(QString::fromLatin1(def.frame));
            AdvNavBar1->removePanel(panel);
        }
    }
}

void TFormAppZR8::ApplyLibraryDownloadAddresses()
{
    static_assert(std::size(kLibraryPanels) == std::tuple_size_v<decltype(m_masterParams.panels)>);
    for (size_t i = 0; i < std::size(kLibraryPanels); ++i)
        if (library::TFrame_Files *f = m_libraryFrames.value(QString::fromLatin1(kLibraryPanels[i].frame)))
            f->setDownloadAddress(m_masterParams.panels[i].downloadAddress);
}

void TFormAppZR8::SetupLibraryFrame(library::TFrame_Files *frame, const QString &kind, const QString &root,
                                    const QString &mask)
{
    if (kind == u"FOTKA")
        frame->setUsedPhotoSource([this] {
            // Also while the album opens: the marks are refreshed before it counts as open.
            if (!m_album || !m_album->IBDatabaseAlbum().connected())
                return QStringList();
            try {
                return ListUsedPhotoFiles();
            } catch (const Exception &e) {
                doc::LogError(QStringLiteral("UP.RUPM"), e.message());
                return QStringList();
            }
        });
    // The preview opens over the strip and the work panel.
    frame->SetupFilesFrame(this, Panel1, kind, root, mask);
}

void TFormAppZR8::StopLibraryFrames()
{
    for (const LibraryPanelDef &def : kLibraryPanels)
        if (library::TFrame_Files *f = m_libraryFrames.value(QString::fromLatin1(def.frame)))
            f->StopFilesFrame();
    CloseLibraryPreview();
}

void TFormAppZR8::CloseLibraryPreview()
{
    if (library::TForm_PhotoView *view = library::TForm_PhotoView::existing(); view && view->isVisible())
        view->close();
}

void TFormAppZR8::ReselectLibraryFrames(int panelIndex)
{
    if (NavBarPanel *panel = AdvNavBar1->panel(panelIndex))
        for (library::TFrame_Files *f : panel->findChildren<library::TFrame_Files *>())
            f->ReselectTreePath();
    CloseLibraryPreview();
}

void TFormAppZR8::refreshUsedPhotoMarks()
{
    if (library::TFrame_Files *f = m_libraryFrames.value(QStringLiteral("FPliki")))
        f->RefreshUsedPhotoMarks();
}

void TFormAppZR8::clearUsedPhotoMarks()
{
    if (library::TFrame_Files *f = m_libraryFrames.value(QStringLiteral("FPliki")))
        f->ClearUsedPhotoMarks();
}

} // namespace zv::app
