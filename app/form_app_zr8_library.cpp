// The library bar's browsers: one TFrame_Files per library panel, set up from the master
// switches and the data folder's libraries, with their settings sections, the used-photo marks of
// the open album and the canvas's drop miniature while a photo or theme is dragged.

#include "app/canvas_dock.h"
#include "app/form_app_zr8.h"
#include "app/library_panels.h"
#include "app/side_widgets.h"
#include "app/window_layout.h"
#include "calendar/obj_calendar.h"
#include "document/codecs.h"
#include "document/feature_switches.h"
#include "document/log.h"
#include "document/obj.h"
#include "document/settings_file.h"
#include "editors/form_obj_calendar.h"
#include "platform/core/error.h"
#include "render/arkusz.h"
#include "workspace/canvas/canvas_window.h"
#include "workspace/library/frame_files.h"
#include "workspace/library/library_resources.h"
#include "workspace/library/mouse_drag.h"
#include "workspace/library/photo_view.h"
#include "workspace/library/save_layout_popup.h"

#include <QLayout>

#include <iterator>

namespace zv::app {

namespace {

// Shows the canvas's drop miniature for backgrounds while a photo or a theme is dragged.
class LibraryDragObserver : public QObject, public library::DragObserver {
public:
    // Registers this object as the drag observer for the static TMouseDragAndDrop. The window is
    // passed as QObject parent, so nobody has to delete the observer by hand.
    LibraryDragObserver(TFormAppZR8 &window) : QObject(&window), m_window(window)
    {
        library::TMouseDragAndDrop::setObserver(this);
    }
    // As a child of the window this runs from the window's QObject destructor, when the window's
    // own members are already gone. It must therefore not reach through m_window; it only takes
    // the observer out of the static slot.
    ~LibraryDragObserver() override { library::TMouseDragAndDrop::setObserver(nullptr); }
    void libraryDragStarted(const QString &kind) override
    {
        // The other kinds, such as frames or masks, start a drag without the panel. canvasWindow()
        // may be null, in which case nothing is shown.
        if (kind == u"FOTKA" || kind == u"MOTYW")
            if (ws::CanvasWindow *cw = m_window.canvasWindow())
                cw->ShowBackgroundDropPanel();
    }
    // Every library drag, dropped or not: the drop panel goes and the canvas forgets its target.
    void libraryDragEnded(const QString &) override
    {
        if (ws::CanvasWindow *cw = m_window.canvasWindow())
            cw->DragEnded();
    }

private:
    TFormAppZR8 &m_window;
};

// The file actions of each panel and the master parameter (section "internet") of its download
// address.
struct PanelActions {
    // Compared with the frame's object name, so it must match the name given in the panel table.
    const char *frame;
    const char *letters;
    // Null means that the panel has no download address at all.
    const char *download;
};
// A frame without a row here, such as FPliki, gets no SetFilesActions call during its setup.
constexpr PanelActions kPanelActions[] = {
    {"FMotywy", "OD", "motywy"},  {"FRamki", "", "ramki"},        {"FMaski", "", "maski"},
    {"FKliparty", "OD", "kliparty"}, {"FKalendarze", "ADR", nullptr}, {"FUklady", "ADR", nullptr},
};

} // namespace

// Goes from panel index to table row to frame name. The result is null for an index outside the
// table and for a name that has no frame, so callers must test it.
library::TFrame_Files *LibraryPanelSettings::frame(int panel) const
{
    if (panel < 0 || panel >= int(std::size(kLibraryPanels)))
        return nullptr;
    return m_frames.value(QString::fromLatin1(kLibraryPanels[panel].frame));
}

void LibraryPanelSettings::LoadLibraryPanelSettings(int panel, const QString &section, doc::SettingsFile &file)
{
    // The last argument is true for table entry 0 alone. Saving uses the same test, and the two
    // have to stay alike.
    if (library::TFrame_Files *f = frame(panel))
        f->LoadSettings(section, file, panel == 0);
}

void LibraryPanelSettings::SaveLibraryPanelSettings(int panel, const QString &section, doc::SettingsFile &file)
{
    if (library::TFrame_Files *f = frame(panel))
        f->SaveSettings(section, file, panel == 0);
}

// Makes a panel and a frame for each table entry, whatever the switches say; SetupLibraryPanels
// later removes the ones that are not wanted. The icon index is the entry's place in the table, so
// the options panel can take the next free number.
void TFormAppZR8::CreateLibraryFrames()
{
    int image = 0;
    for (const LibraryPanelDef &def : kLibraryPanels) {
        NavBarPanel *panel = AdvNavBar1->addPanel(QString::fromLatin1(def.panel), QString::fromLatin1(def.caption), image++);
        auto *frame = new library::TFrame_Files(panel);
        frame->setObjectName(QString::fromLatin1(def.frame));
        panel->layout()->addWidget(frame);
        // The map only refers to the frame, which its panel owns as QObject parent. Entries must
        // leave the map when their frame goes.
        m_libraryFrames.insert(frame->objectName(), frame);
    }
    // Not stored: the window owns it as its parent.
    new LibraryDragObserver(*this);
}

// Runs after CreateLibraryFrames, because it finds panels and frames by the names given there.
// Entries that are kept get their folder and services; the others lose both their panel and their
// map entry.
void TFormAppZR8::SetupLibraryPanels()
{
    library::setCalendarRenderer(&Calendars());
    // Seven switches, so a table entry's library number must be below 7 to index them.
    const std::array<bool, 7> switches = doc::readLibraryPanelSwitches(m_master.params());
    for (const LibraryPanelDef &def : kLibraryPanels) {
        // A negative library number marks a panel that depends on no switch and gets an empty
        // root. An entry with number 2 takes switches[2] and LibraryDirs[2].
        const bool on = def.library < 0 || switches[def.library];
        const QString root = def.library < 0 ? QString() : m_folders->LibraryDirs[def.library];
        NavBarPanel *panel = AdvNavBar1->panelByName(QString::fromLatin1(def.panel));
        if (!panel)
            continue;
        library::TFrame_Files *frame = m_libraryFrames.value(QString::fromLatin1(def.frame));
        if (frame && libraryPanelKept(on, root)) {
            SetupLibraryFrame(frame, QString::fromLatin1(def.kind), root, QString::fromLatin1(def.mask));
        } else {
            // The map entry goes first, so that no lookup by name can return a frame whose panel
            // has left the bar.
            m_libraryFrames.remove(QString::fromLatin1(def.frame));
            AdvNavBar1->removePanel(panel);
        }
    }
}

void TFormAppZR8::SetupLibraryFrame(library::TFrame_Files *frame, const QString &kind, const QString &root,
                                    const QString &mask)
{
    // Only the photo browser gets this source. It asks at call time instead of keeping a list, so
    // it follows whichever album is open.
    if (kind == u"FOTKA")
        frame->setUsedPhotoSource([this] {
            // Also while the album opens: the marks are refreshed before it counts as open.
            if (!m_album || !m_album->IBDatabaseAlbum().connected())
                return QStringList();
            try {
                return ListUsedPhotoFiles();
            } catch (const Exception &e) {
                // A failed query is logged and answered with an empty list, so it costs the marks
                // and not the browser.
                doc::LogError(QStringLiteral("UP.RUPM"), e.message());
                return QStringList();
            }
        });
    library::LibraryServices services;
    // Read from the current sheet at each call. Without a sheet the result is an invalid QSize,
    // not a size of zero by zero.
    services.sheetSize = [this] {
        const render::TArkusz *g = m_geometry.GenArkusz().Current();
        return g ? QSize(g->Width, g->Height) : QSize();
    };
    services.sheetUklad = [this] {
        if (!m_album || !m_album->sqlArkusze().isOpen() || m_album->sqlArkusze().isEmpty())
            return QString();
        return m_album->sqlArkusze().asString(QStringLiteral("UKLAD"));
    };
    // m_pageLayouts is null after FreeOperations; the target image is then left as it was.
    services.drawLayoutPreview = [this](QImage &target, const QString &path) {
        if (m_pageLayouts)
            m_pageLayouts->DrawLayoutPreview(target, path);
    };
    services.renderCalendar = [this](const QStringList &lines) {
        // A temporary object that is never stored in the album. It carries the template's lines
        // and today's date, so a thumbnail shows the current period whatever date was last used.
        doc::TObj obj;
        obj.TYP = QStringLiteral("KALENDARZ");
        obj.KRYCIE = 100;
        obj.TRESC = lines;
        obj.PARAMS.setValue(QStringLiteral("Data"), doc::DateToText(QDate::currentDate()));
        return Calendars().RenderCalendarObject(obj, render::rmTexture, library::kThumbHeight);
    };
    // No value means that no calendar is selected, while an empty list is a selected calendar
    // without lines. The two must not be merged.
    services.selectedCalendarTemplate = [this]() -> std::optional<QStringList> {
        ws::CanvasWindow *cw = canvasWindow();
        const doc::TObj *obj = cw ? cw->workSpace().SelectedObject() : nullptr;
        if (!obj || obj->TYP != u"KALENDARZ")
            return std::nullopt;
        return obj->TRESC;
    };
    services.showSaveLayoutPopup = [this](const QRect &anchor, const QString &folder, const QString &fileName,
                                          const QString &suffix, const QString &uklad,
                                          std::function<void(const QString &)> saved) {
        if (!m_pageLayouts)
            return;
        // Made at the first request and reused afterwards, with the window as its parent.
        if (!m_saveLayoutPopup)
            m_saveLayoutPopup = new ws::SaveLayoutPopup(*m_pageLayouts, this);
        m_saveLayoutPopup->ShowSaveLayoutPopup(anchor, folder, fileName, suffix, uklad, std::move(saved));
    };
    // The canvas's own calendar editor: one dialog for objects and template files alike.
    services.editCalendar = [this](cal::CalendarEditValues &values) {
        if (!m_canvasDock) {
            WindowEditors::unavailable();
            return false;
        }
        // The values are passed by reference into the dialog; the result is true only when it was
        // accepted, so a caller can tell a cancelled edit.
        return m_canvasDock->windowEditors().calendarEditor().Execute(values) == QDialog::Accepted;
    };
    // The services go in before SetupFilesFrame, so they are in place when the frame gets its
    // folder. The local struct must not be used after the move.
    frame->setServices(std::move(services));
    // The preview opens over the strip and the work panel.
    frame->SetupFilesFrame(this, Panel1, kind, root, mask);
    for (const PanelActions &a : kPanelActions) {
        if (frame->objectName() != QLatin1String(a.frame))
            continue;
        QString address;
        // The address stays empty when the row has no key or the master database is not connected.
        // For FRamki with a connection it is parameter "ramki" of section "internet"; for
        // FKalendarze no lookup is made.
        if (a.download && m_master.connected())
            address = m_master.params().MasterParam(QStringLiteral("internet"), QString::fromLatin1(a.download), {});
        frame->SetFilesActions(QString::fromLatin1(a.letters), address, false);
    }
}

void TFormAppZR8::UpdateCalendarFrameActions()
{
    if (library::TFrame_Files *f = m_libraryFrames.value(QStringLiteral("FKalendarze")))
        f->UpdateFileActions();
}

// Frames are looked up by name, so entries removed by SetupLibraryPanels are simply passed over.
// The preview is closed once all of them have stopped.
void TFormAppZR8::StopLibraryFrames()
{
    for (const LibraryPanelDef &def : kLibraryPanels)
        if (library::TFrame_Files *f = m_libraryFrames.value(QString::fromLatin1(def.frame)))
            f->StopFilesFrame();
    CloseLibraryPreview();
}

void TFormAppZR8::CloseLibraryPreview()
{
    // A preview that does not exist or is hidden is left alone.
    if (library::TForm_PhotoView *view = library::TForm_PhotoView::existing(); view && view->isVisible())
        view->close();
}

void TFormAppZR8::ReselectLibraryFrames(int panelIndex)
{
    // The options panel holds no TFrame_Files, so for it the loop finds nothing, yet the preview
    // still closes.
    if (NavBarPanel *panel = AdvNavBar1->panel(panelIndex))
        for (library::TFrame_Files *f : panel->findChildren<library::TFrame_Files *>())
            f->ReselectTreePath();
    CloseLibraryPreview();
}

// Does nothing when the FPliki panel was removed.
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
