// The main window's side panels and their layout: the strip and the library bar made and placed,
// the layouts panel's file mask, and the two splitters and the library bar's own events.

#include "app/form_app_zr8.h"

#include "app/library_panels.h"
#include "app/side_widgets.h"
#include "app/skin_images.h"
#include "app/window_layout.h"
#include "editors/frame_tabela.h"
#include "workspace/library/frame_files.h"
#include "workspace/skin/skin_engine.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv::app {

// --- Side panels and layout ----------------------------------------------------------------------

void TFormAppZR8::CreateSideFrames()
{
    CreateThumbBar();
    // The order of these two calls makes the strip index 0 and the work area index 1. The stretch
    // factors and each size list given to AdvSplitter1 rely on it.
    AdvSplitter1->addWidget(ThumbBar);
    AdvSplitter1->addWidget(m_workArea);
    // With stretch 0 the strip keeps its size when the window is resized, and the work area takes
    // up the difference.
    AdvSplitter1->setStretchFactor(0, 0);
    AdvSplitter1->setStretchFactor(1, 1);
    // The strip may shrink to nothing, which the double click on the handle uses; the work area
    // may not.
    AdvSplitter1->setCollapsible(0, true);
    AdvSplitter1->setCollapsible(1, false);

    CreateLibraryFrames();
    // Read after the library panels were added, so it is the first free icon number. With seven of
    // them it is 7, and the icon lists below get eight entries.
    const int image = AdvNavBar1->panelCount();
    NavBarPanel *options = AdvNavBar1->addPanel(QStringLiteral("NavBarPanelOPTIONS"), QStringLiteral("Options"), image);
    FOpcje = new ed::TFrame_Tabela(options);
    FOpcje->setObjectName(QStringLiteral("FOpcje"));
    FOpcje->LoadGroupPictures(m_folders->ProgramDir + QStringLiteral("Images/"));
    options->layout()->addWidget(FOpcje);
    // The side panels' image lists: one entry per panel, built-in entries empty.
    QList<QImage> large(image + 1), small(image + 1);
    LoadImageListPngs(large, m_folders->ProgramDir, QStringLiteral("IconRP32"));
    LoadImageListPngs(small, m_folders->ProgramDir, QStringLiteral("IconRP16"));
    AdvNavBar1->setTabImages(std::move(large), std::move(small));
    auto *calibrate = new QToolButton(options);
    calibrate->setObjectName(QStringLiteral("btnMonitorCalibration"));
    // The action must already be in m_actions, because the connection below uses it as its sender.
    calibrate->setDefaultAction(m_actions.value(QStringLiteral("aMonitorCalibration")));
    calibrate->setToolButtonStyle(Qt::ToolButtonTextOnly);
    calibrate->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    calibrate->setFixedHeight(25);
    // A tool button does not hide along with its default action, so its visibility is carried over
    // by hand. Using the button as context ends the connection when the button is deleted.
    connect(calibrate->defaultAction(), &QAction::visibleChanged, calibrate,
            [calibrate] { calibrate->setVisible(calibrate->defaultAction()->isVisible()); });
    options->layout()->addWidget(calibrate);
    AdvNavBar1->setSplitterPosition(AdvNavBar1->panelCount());

    // The OpenGL canvas in the work panel (the placeholder when it gets no context).
    CreateCanvas();

    // The bar's signals are connected after its panels were added, so building them does not reach
    // the handlers.
    connect(AdvSplitter1, &QSplitter::splitterMoved, this, [this](int pos, int) { AdvSplitter1CanResize(pos); });
    connect(AdvSplitter1, &ClickSplitter::handleDoubleClicked, this, [this] { AdvSplitter1DblClick(); });
    connect(AdvSplitter1, &ClickSplitter::handleClicked, this, [this] { AdvSplitter1Click(); });
    connect(AdvSplitter2, &QSplitter::splitterMoved, this, [this](int pos, int) {
        // Qt reports the handle's left edge, but the handler wants the width to the right of it.
        // With a splitter 1000 wide, a position of 700 and a handle of 6, that is 294.
        AdvSplitter2CanResize(AdvSplitter2->width() - pos - AdvSplitter2->handleWidth());
    });
    connect(AdvSplitter2, &ClickSplitter::handleDoubleClicked, this, [this] { AdvSplitter2DblClick(); });
    connect(AdvNavBar1, &NavBar::mouseMovedOver, this, [this](QPoint p) { AdvNavBar1MouseMove(p); });
    connect(AdvNavBar1, &NavBar::mouseLeft, this, [this] { AdvNavBar1MouseLeave(); });
    connect(AdvNavBar1, &NavBar::tabClicked, this, [this](int i) { AdvNavBar1Click(i); });
    connect(AdvNavBar1, &NavBar::activePanelChanged, this, [this](int i) { AdvNavBar1Change(i); });
}

void TFormAppZR8::ApplyWindowLayout()
{
    // The lab's skin over every window made so far; the windows made later take it when made.
    if (m_master.connected()) {
        // topLevelWidgets() returns QWidget pointers and ApplySkin takes QObject pointers, hence
        // the copy.
        QList<QObject *> forms;
        for (QWidget *w : QApplication::topLevelWidgets())
            forms << w;
        ws::GUI().ApplySkin(m_master.IBTransactionMaster(), ThumbBar, forms);
    }
    // Writes the same two values back into the settings, so it changes only the layout here.
    PlaceThumbBar(m_settings->ThumbBarLeft, m_settings->ThumbBarSize);
    AdvNavBar1->setActivePanelIndex(0);
    AdvNavBar1->setSplitterPosition(m_settings->RPSplitPos);
    applyNavBarWidth();
}

// Brings the bar, its handle and the splitter sizes into line with the collapsed state. It does
// not change that state, so it has to be called after each change of it.
void TFormAppZR8::applyNavBarWidth()
{
    const bool expanded = !AdvNavBar1->collapsed();
    if (expanded) {
        // Both limits are set again because setFixedWidth in the other branch pins them to one
        // value; otherwise the bar would stay locked at its collapsed width.
        AdvNavBar1->setMinimumWidth(40);
        AdvNavBar1->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        AdvNavBar1->setFixedWidth(kNavBarCollapsedWidth);
    }
    AdvSplitter2->setHandleWidth(expanded ? m_navHandleWidth : 0);
    // Handle 1 is the one between the two widgets; Qt keeps handle 0 hidden. Disabled and of zero
    // width, it cannot be dragged while the bar is collapsed.
    if (QSplitterHandle *h = AdvSplitter2->handle(1))
        h->setEnabled(expanded);
    const int w = expanded ? navBarWidth(m_settings->RightPanelSize) : kNavBarCollapsedWidth;
    // The splitter can still be narrower than the window before its first layout, so the larger
    // width counts. With 1200 in total and a bar of 300 the sizes are 900 and 300.
    const int total = std::max(AdvSplitter2->width(), width());
    AdvSplitter2->setSizes({std::max(0, total - w), w});
}

void TFormAppZR8::PlaceThumbBar(bool left, int size)
{
    // Stored before the test for the strip, so the choice is kept even when there is no strip to
    // place.
    m_settings->ThumbBarLeft = left;
    m_settings->ThumbBarSize = size;
    if (!ThumbBar)
        return;
    AdvSplitter1->setOrientation(left ? Qt::Horizontal : Qt::Vertical);
    ThumbBar->setProperty("gradientHorizontal", left);
    // A top strip shows only while an open album has more than one sheet.
    int shown = size;
    if (!left) {
        const bool several = m_album && m_album->AlbumOpen && m_album->sqlArkusze().isOpen()
                             && m_album->sqlArkusze().recordCount() > 1;
        // Only the shown size drops to 0. The wanted size stays in the settings, so the strip can
        // return at its old height when a second sheet is added.
        shown = several ? size : 0;
    }
    // The floor of 400 gives usable proportions before the first layout. A height of 0 and a strip
    // of 120 give 120 and 280.
    const int total = left ? std::max(AdvSplitter1->width(), 400) : std::max(AdvSplitter1->height(), 400);
    AdvSplitter1->setSizes({shown, std::max(0, total - shown)});
}

void TFormAppZR8::FreeSideFrames()
{
    // The strip, the library frames in their order and the options frame; the empty panels stay
    // until the window goes.
    FreeThumbBar();
    for (const LibraryPanelDef &def : kLibraryPanels)
        delete m_libraryFrames.take(QString::fromLatin1(def.frame));
    delete FOpcje;
    // The options methods test this pointer and would otherwise use a deleted frame.
    FOpcje = nullptr;
}

// Combines the current record's KOLEJ with the geometry of the current sheet. An empty result
// means that there is no sheet to describe, not that all files match.
QString TFormAppZR8::LayoutFileMaskOfCurrentSheet() const
{
    const render::TGenArkusz &gen = m_geometry.GenArkusz();
    const render::TArkusz *g = gen.Current();
    // Also while the album opens: its first sheet is shown before the open completes.
    if (!g || !m_album || !m_album->sqlArkusze().isOpen() || m_album->sqlArkusze().isEmpty())
        return {};
    LayoutMaskInput in;
    in.kolej = m_album->sqlArkusze().asInt(QStringLiteral("KOLEJ"));
    in.coverKind = gen.CoverKind();
    in.dubel = gen.Dubel();
    in.szyk = g->SZYK;
    in.bind = g->Bind;
    in.spine = g->Spine;
    in.width = g->Width;
    in.height = g->Height;
    return LayoutFileMask(in);
}

void TFormAppZR8::UpdateLayoutsFrameMask()
{
    const QString mask = LayoutFileMaskOfCurrentSheet();
    // Without a sheet the panel keeps the mask it had.
    if (mask.isEmpty())
        return;
    setLayoutsMask(mask);
}

void TFormAppZR8::setLayoutsMask(const QString &mask)
{
    library::TFrame_Files *layouts = m_libraryFrames.value(QStringLiteral("FUklady"));
    // An unchanged mask is not set again, so moving between sheets of the same form leaves the
    // frame alone.
    if (layouts && layouts->fileMask() != mask)
        layouts->SetFileMask(mask);
}

// --- Strip splitter and library bar --------------------------------------------------------------

void TFormAppZR8::AdvSplitter1CanResize(int newSize)
{
    // thumbSplitterSize turns the dragged size into a permitted one; the splitter is corrected
    // only if the two differ.
    const int size = thumbSplitterSize(newSize);
    if (size != newSize) {
        const QList<int> sizes = AdvSplitter1->sizes();
        // The sum of both sizes is kept. With 90 and 910 and a permitted size of 100 the result is
        // 100 and 900. setSizes does not emit splitterMoved, so this handler is not entered again.
        AdvSplitter1->setSizes({size, sizes.value(0) + sizes.value(1) - size});
    }
    // A closed strip is not recorded, so the last open size remains available for showing it
    // again.
    if (size != 0)
        m_settings->ThumbBarSize = size;
}

void TFormAppZR8::AdvSplitter1DblClick()
{
    const QList<int> sizes = AdvSplitter1->sizes();
    // Gives all the space to the work area. ThumbBarSize is left alone, so the size from before is
    // not lost.
    AdvSplitter1->setSizes({0, sizes.value(0) + sizes.value(1)});
}

void TFormAppZR8::AdvSplitter1Click()
{
    // A click matters only while the strip is closed; with an open strip it does nothing.
    if (AdvSplitter1->sizes().value(0) == 0)
        timerPokazMiniatury.start();
}

void TFormAppZR8::AdvSplitter2CanResize(int newSize)
{
    const NavBarResize r = navSplitterResize(newSize, width());
    // The width is recorded only while the bar stays expanded. Dragging it shut keeps the previous
    // width for the next expansion.
    if (r.expanded)
        m_settings->RightPanelSize = r.size;
    AdvNavBar1->setCollapsed(!r.expanded);
    AdvNavBar1CollapsChange();
}

void TFormAppZR8::AdvSplitter2DblClick()
{
    AdvNavBar1->setCollapsed(true);
    AdvNavBar1CollapsChange();
}

// Must follow each setCollapsed call, as in the drag, double click and tab handlers. It moves the
// bar's inner splitter, to panelCount() when collapsed or to the saved position when expanded, and
// then refits the width.
void TFormAppZR8::AdvNavBar1CollapsChange()
{
    AdvNavBar1->setSplitterPosition(AdvNavBar1->collapsed() ? AdvNavBar1->panelCount() : m_settings->RPSplitPos);
    applyNavBarWidth();
    if (AdvNavBar1->collapsed())
        CloseLibraryPreview();
}

void TFormAppZR8::AdvNavBar1MouseMove(QPoint pos)
{
    HoverTabIndex = AdvNavBar1->tabAt(pos);
    if (AdvNavBar1->collapsed()) {
        // Away from the tabs the hover index is negative and the active panel's caption is used
        // instead. The index is recorded in the expanded state too.
        NavBarPanel *p = AdvNavBar1->panel(HoverTabIndex >= 0 ? HoverTabIndex : AdvNavBar1->activePanelIndex());
        if (p)
            AdvNavBar1->setCollapsedCaption(p->caption() + QString(90, u' '));
    }
    // The tabs shown as small buttons, which carry no caption, name their panel in their tool
    // tips (NavBar), also while the bar is collapsed.
}

void TFormAppZR8::AdvNavBar1MouseLeave()
{
    if (NavBarPanel *p = AdvNavBar1->activePanel())
        AdvNavBar1->setCollapsedCaption(p->caption() + QString(90, u' '));
}

// An expanded bar needs nothing from here. On a collapsed one the click opens it, and an index
// below 0 opens it on the panel that was already active.
void TFormAppZR8::AdvNavBar1Click(int index)
{
    if (!AdvNavBar1->collapsed())
        return;
    // The panel is chosen before the bar expands, so it opens on the right one.
    if (index >= 0)
        AdvNavBar1->setActivePanelIndex(index);
    AdvNavBar1->setCollapsed(false);
    AdvNavBar1CollapsChange();
}

void TFormAppZR8::AdvNavBar1Change(int index)
{
    // Switching panels also closes the photo preview, since ReselectLibraryFrames ends with that.
    ReselectLibraryFrames(index);
}

} // namespace zv::app
