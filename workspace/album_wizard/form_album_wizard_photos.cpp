// The album wizard's photo step: its page, the source folders, the photo flow panel and the
// selection the album is generated from.

#include "workspace/album_wizard/form_album_wizard.h"

#include "document/lang_text.h"
#include "platform/imaging/codec.h"
#include "workspace/album_wizard/photo_flow_panel.h"
#include "workspace/common/busy_cursor.h"
#include "workspace/common/dialog_service.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>

namespace zv::ws {

// Builds the source area on the left, the chosen photos on the right and the counters below. The
// left side stays empty until setPhotoSource puts a widget there, so the page has to exist before
// that call.
QWidget *TForm_AlbumWizard::makePhotoPage()
{
    auto *page = new QWidget;
    auto *outer = new QVBoxLayout(page);
    auto *split = new QSplitter;
    m_photoSplit = split;
    AdvPanel4 = new QWidget;
    AdvPanel4->setObjectName(QStringLiteral("AdvPanel4"));
    auto *left = new QVBoxLayout(AdvPanel4);
    left->setContentsMargins(0, 0, 0, 0);
    split->addWidget(AdvPanel4);

    AdvPanel5 = new QWidget;
    AdvPanel5->setObjectName(QStringLiteral("AdvPanel5"));
    auto *right = AdvPanel5;
    auto *rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    // The selected photos in the order they fill the album.
    ScrollBox3 = new QScrollArea;
    ScrollBox3->setObjectName(QStringLiteral("ScrollBox3"));
    ScrollBox3->setWidgetResizable(true);
    ScrollBox3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel draws the list held in m_photos. The wizard's methods change that list first and
    // then tell the panel, with panelsChanged when photos come, go or move, and with update when
    // only the selection differs.
    FlowPanel3 = new PhotoFlowPanel(m_photos);
    ScrollBox3->setWidget(FlowPanel3);
    rl->addWidget(ScrollBox3, 1);
    FlowPanel3->clicked = [this](const QString &path, Qt::KeyboardModifiers m) { ClickSelectPhoto(path, m); };
    FlowPanel3->doubleClicked = [this](const QString &path) {
        if (m_photoSource.showPreview)
            m_photoSource.showPreview(path, AdvPanel5);
    };
    FlowPanel3->emptyClicked = [this] { UnselectAllPhotos(); };
    FlowPanel3->selectionChanged = [this] { RefreshPhotoSelection(); };
    // Dragging makes the photo current and the only selected one. That prepares the drop:
    // movedOnto leads to MovePhotoPanel, which moves whichever photo is current.
    FlowPanel3->dragStarted = [this](const QString &path) {
        m_photos.setCurrent(path);
        m_photos.setSelected({path});
        RefreshPhotoSelection();
    };
    FlowPanel3->movedOnto = [this](const QString &target) { MovePhotoPanel(target); };
    FlowPanel3->filesDropped = [this](const QStringList &files) { AddPhotosToPanel(files); };
    FlowPanel3->folderDropped = [this](const QString &folder) { AddFolderPhotos(folder); };
    // The menu is prepared on each request, so its actions are enabled to suit the photos at that
    // moment.
    FlowPanel3->menuRequested = [this](QPoint at) { preparePhotoMenu()->popup(at); };

    // The panels' popup menu.
    popmenuPanelFotek = new QMenu(this);
    popmenuPanelFotek->setObjectName(QStringLiteral("popmenuPanelFotek"));
    auto makeAction = [this](const char *name, const QString &caption, void (TForm_AlbumWizard::*slot)()) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    aFiles_SelAll = makeAction("aFiles_SelAll", QStringLiteral("Select all"), &TForm_AlbumWizard::SelectAllPhotos);
    aFiles_UnselAll = makeAction("aFiles_UnselAll", QStringLiteral("Unselect all"), &TForm_AlbumWizard::UnselectAllPhotos);
    aFiles_InvertSel =
        makeAction("aFiles_InvertSel", QStringLiteral("Invert selection"), &TForm_AlbumWizard::InvertPhotoSelection);
    aFiles_DeleteSel =
        makeAction("aFiles_DeleteSel", QStringLiteral("Delete selected"), &TForm_AlbumWizard::DeleteSelectedPhotos);
    aFiles_DeleteSel->setShortcut(QKeySequence(Qt::Key_Delete));
    aFiles_DeleteAll = makeAction("aFiles_DeleteAll", QStringLiteral("Delete all"), &TForm_AlbumWizard::DeleteAllPhotos);
    aFiles_PhotoView = makeAction("aFiles_PhotoView", QStringLiteral("Show photo"), &TForm_AlbumWizard::ShowCurrentPhoto);
    aFiles_PhotoView->setShortcut(QKeySequence(Qt::Key_F3));
    // The keys are the photo area's own; the menu only shows them.
    for (QAction *a : {aFiles_DeleteSel, aFiles_PhotoView})
        a->setShortcutContext(Qt::WidgetShortcut);
    // Returning true means the key was used here; false leaves it to the panel.
    FlowPanel3->keyPressed = [this](QKeyEvent *e) {
        // Any modifier but the keypad's turns the key away: Ctrl+Delete does nothing here, while
        // Delete on the numeric keypad, which carries KeypadModifier, still deletes.
        if (e->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (e->key() == Qt::Key_Delete) {
            DeleteSelectedPhotos();
            return true;
        }
        if (e->key() == Qt::Key_F3) {
            ShowCurrentPhoto();
            return true;
        }
        return false;
    };
    popmenuPanelFotek->addActions({aFiles_SelAll, aFiles_UnselAll, aFiles_InvertSel});
    popmenuPanelFotek->addSeparator();
    popmenuPanelFotek->addActions({aFiles_DeleteSel, aFiles_DeleteAll});
    popmenuPanelFotek->addSeparator();
    popmenuPanelFotek->addAction(aFiles_PhotoView);

    // The thumbnail size: applied a moment after the slider stops.
    auto *sizeBar = new QHBoxLayout;
    sizeBar->addStretch();
    AdvTrackBar2 = new QSlider(Qt::Horizontal);
    AdvTrackBar2->setObjectName(QStringLiteral("AdvTrackBar2"));
    AdvTrackBar2->setToolTip(QStringLiteral("Size of thumbnails"));
    AdvTrackBar2->setRange(50, 200);
    // The starting value is set before the slider is connected below, so building the page does
    // not start the resize timer.
    AdvTrackBar2->setValue(100);
    AdvTrackBar2->setFixedWidth(200);
    sizeBar->addWidget(AdvTrackBar2);
    rl->addLayout(sizeBar);
    timerRozmiarMiniatur.setSingleShot(true);
    // Starting a running timer begins its wait anew. A drag that changes the value every 20 ms
    // therefore causes a single resize, 100 ms after the last change.
    timerRozmiarMiniatur.setInterval(100);
    connect(&timerRozmiarMiniatur, &QTimer::timeout, this, &TForm_AlbumWizard::timerRozmiarMiniaturTimer);
    connect(AdvTrackBar2, &QSlider::valueChanged, this, &TForm_AlbumWizard::AdvTrackBar2Change);
    split->addWidget(right);
    // Extra width goes to the photos on the right when the window grows, while the source area
    // keeps the width taken from the saved layout.
    split->setStretchFactor(1, 1);
    split->setSizes({m_layout.PanelFilesSize, 600});
    outer->addWidget(split, 1);

    // The counters bar.
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Match:")));
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Number of photos to number of places"),
                         QStringLiteral("Number of places to number of photos")});
    // Connected only after the items are added: adding to an empty box moves its index from -1 to
    // 0, and the signal would run UpdatePhotoMatch before the labels and the bar below exist.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { UpdatePhotoMatch(); });
    bar->addWidget(ComboBox1);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Places in album:")));
    Label7 = new QLabel(QStringLiteral("0"));
    Label7->setObjectName(QStringLiteral("Label7"));
    bar->addWidget(Label7);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Selected photos:")));
    Label9 = new QLabel(QStringLiteral("0"));
    Label9->setObjectName(QStringLiteral("Label9"));
    bar->addWidget(Label9);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Filling level:")));
    AdvProgressBar1 = new QProgressBar;
    AdvProgressBar1->setObjectName(QStringLiteral("AdvProgressBar1"));
    AdvProgressBar1->setTextVisible(false);
    AdvProgressBar1->setFixedWidth(160);
    bar->addWidget(AdvProgressBar1);
    Label11 = new QLabel;
    Label11->setObjectName(QStringLiteral("Label11"));
    bar->addWidget(Label11);
    bar->addSpacing(12);
    auto *perPage = new QLabel(QStringLiteral("Photos per page:"));
    perPage->setObjectName(QStringLiteral("Label12"));
    bar->addWidget(perPage);
    Label13 = new QLabel;
    Label13->setObjectName(QStringLiteral("Label13"));
    bar->addWidget(Label13);
    bar->addStretch();
    outer->addLayout(bar);
    return page;
}

// --- Photo step ---------------------------------------------------------------------------------

void TForm_AlbumWizard::setScenarioSource(ScenarioSource source)
{
    // The old widget is remembered so that a source with the same widget only replaces the
    // callbacks. A widget is added to the layout just when it differs from the one already there.
    QWidget *before = m_scenarioSource.widget;
    m_scenarioSource = std::move(source);
    if (m_scenarioSource.widget && m_scenarioSource.widget != before)
        AdvPanel3->layout()->addWidget(m_scenarioSource.widget);
}

void TForm_AlbumWizard::setPhotoSource(PhotoSource source)
{
    // The same widget with new callbacks needs no change to the layout, where it already has its
    // place.
    if (m_photoSource.widget == source.widget) {
        m_photoSource = std::move(source);
        return;
    }
    // After this move only m_photoSource may be used, as source has given its contents away. The
    // cast below relies on makePhotoPage having given AdvPanel4 a vertical layout.
    m_photoSource = std::move(source);
    if (m_photoSource.widget)
        static_cast<QVBoxLayout *>(AdvPanel4->layout())->insertWidget(0, m_photoSource.widget, 1);
}

// The order of the paths matters: it is the order in which the photos fill the album, and
// BuildGenerationRequest passes it on unchanged.
QStringList TForm_AlbumWizard::ListPanelPhotos() const
{
    return m_photos.paths();
}

// Takes the scenario's CountA and CountC, and one more for a cover kind containing "SKORA", from
// the sheet count. With 20 sheets and both counts 1, that leaves 18, or 17 with such a cover;
// "SKORA+FOTKA" counts as one too.
int TForm_AlbumWizard::MiddleSheets() const
{
    int middle = SheetCount() - Scenario.CountA - Scenario.CountC;
    if (ProductIni.HasCover && ProductIni.CoverKind.contains(QStringLiteral("SKORA")))
        --middle;
    return middle;
}

// Recomputes the match and everything that shows it. It has to follow any change to the number of
// photos, the match mode, the scenario or the sheet count, since ConfirmPhotoCount relies on the
// m_match stored here.
void TForm_AlbumWizard::UpdatePhotoMatch()
{
    const int n = m_photos.count();
    Label9->setText(QString::number(n));
    FlowPanel3->setInactive(!m_scenario.active());
    // Without a scenario there is nothing to match against, so the old result is wiped; otherwise
    // places from an earlier scenario would linger.
    if (!m_scenario.active()) {
        m_match = {};
        m_match.placesText = QStringLiteral("0");
    } else {
        m_match = wizard::MatchPhotos(ComboBox1->currentIndex() == 1, n, MiddleSheets(), Scenario.EdgePhotoCount,
                                      Scenario.MiddlePhotoCounts, Scenario.MinMiddlePhotos, Scenario.MaxMiddlePhotos,
                                      PageCount());
    }
    Label7->setText(m_match.placesText);
    // The maximum never reaches 0, which QProgressBar would show as a busy bar. Without a
    // scenario, 4 photos fill 4 of 10. With 30 places and 42 photos the value is held at 30,
    // because the bar ignores values outside its range.
    AdvProgressBar1->setMaximum(std::max(m_match.places, m_scenario.active() ? 1 : 10));
    AdvProgressBar1->setValue(std::min(n, AdvProgressBar1->maximum()));
    const char *colour = "#00FFFF";
    if (m_match.colour == wizard::MatchColour::Exact)
        colour = "#00FF00";
    else if (m_match.colour == wizard::MatchColour::Over)
        colour = "#FF0000";
    AdvProgressBar1->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: %1; }").arg(QLatin1String(colour)));
    Label11->setText(m_match.fillText);
    Label13->setText(m_match.averageText.isEmpty() ? QStringLiteral("0.0") : m_match.averageText);
    // Set before the buttons are refreshed, and only with an active scenario, so an album without
    // one is never marked as overfilled.
    m_matchRed = m_scenario.active() && m_match.colour == wizard::MatchColour::Over;
    UpdateWizardButtons(true);
}

// n is the number of photos about to be added, not the new total. With 40 places and 35 photos,
// adding 5 passes without a question (40 >= 40), while adding 6 asks. Without a scenario the
// places count as 0, so adding even one photo asks.
bool TForm_AlbumWizard::ConfirmPhotoCount(int n)
{
    const int places = m_scenario.active() ? m_match.places : 0;
    if (places >= n + m_photos.count())
        return true;
    const QString text = doc::LangText(18009, places) + u'\n' + doc::LangText(18010, n) + QStringLiteral("\n\n")
                         + doc::LangTextOr(18011, QStringLiteral("Add them all the same?"));
    return DialogService::question(doc::LangTextOr(18012, QStringLiteral("Too many photos")), text);
}

// The thumbnail is decoded only when add() accepts the path, which saves the work for a path it
// turns down. Selection, counters and marks are left to the caller, so that a long list refreshes
// them once.
void TForm_AlbumWizard::AddPhotoPanel(const QString &path)
{
    if (m_photos.add(path))
        LoadPhotoThumbnail(path);
    FlowPanel3->panelsChanged();
}

void TForm_AlbumWizard::LoadPhotoThumbnail(const QString &path)
{
    QImage thumb;
    try {
        // Decoded straight to 200 pixels on the longer side, never in full.
        const QSize size = imaging::imageFileSize(path);
        // A photo of 6000 x 4000 becomes 200 x 133. A very long strip such as 10000 x 20 would
        // shrink to a height of 0, so each side is kept at 1 pixel or more.
        const QSize target = size.scaled(200, 200, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        thumb = imaging::loadImageFile(path, {target});
    } catch (const Exception &) {
        // A photo that cannot be read keeps its place in the list and gets the error picture, so
        // the user can see which one it is.
        thumb.load(m_programDir + QStringLiteral("Images/MiniBgError.png"));
    }
    FlowPanel3->setThumbnail(path, thumb);
}

// The common way in for dropped files, dropped folders and the source's current folder. The
// question is asked once for the whole list; a no adds none of it.
void TForm_AlbumWizard::AddPhotosToPanel(const QStringList &paths)
{
    doc::BusyCursor busy(applicationBusyCursor());
    UpdateWizardButtons(false);
    // Lets the window redraw with its buttons updated but holds back mouse and keyboard, so no
    // click can start another action halfway through this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!paths.isEmpty() && ConfirmPhotoCount(int(paths.size()))) {
        for (const QString &path : paths)
            AddPhotoPanel(path);
        // The photos just added become the selection, so they stand out and can be deleted again
        // in one step.
        m_photos.setSelected(paths);
        FlowPanel3->setFocus();
        RefreshPhotoSelection();
        UpdatePhotoMatch();
        RefreshAddedMarks();
    }
    // Runs on every path, also after a no or an empty list, to undo the change made to the buttons
    // at the start.
    UpdateWizardButtons(true);
}

void TForm_AlbumWizard::AddSourceFolder()
{
    if (m_photoSource.currentFolder)
        AddFolderPhotos(m_photoSource.currentFolder());
}

void TForm_AlbumWizard::AddFolderPhotos(const QString &folder)
{
    QStringList found;
    {
        // The inner block ends the busy cursor with the scan; AddPhotosToPanel sets its own
        // afterwards.
        doc::BusyCursor busy(applicationBusyCursor());
        int visits = 0;
        // The scan lets the window paint; closing the wizard ends it.
        found = wizard::ScanFolderForPhotos(folder, [&] {
            // Handling events on each visit would slow the scan, so it happens on visits 16, 32
            // and so on. These events include the click that closes the wizard, which the next
            // line then notices.
            if (++visits % 16 == 0)
                QApplication::processEvents();
            return isVisible();
        });
    }
    // If the wizard was closed, the scan may have stopped partway, so its result is dropped and no
    // question appears for a hidden window.
    if (isVisible())
        AddPhotosToPanel(found);
}

void TForm_AlbumWizard::PhotoListDoubleClicked(const QString &path)
{
    // A double click adds without the question, even beyond the places.
    AddPhotoPanel(path);
    // The steps of AddPhotosToPanel follow for a single photo; going past the places then shows in
    // the counters instead of a question.
    m_photos.setSelected({path});
    UpdatePhotoMatch();
    RefreshPhotoSelection();
    RefreshAddedMarks();
}

void TForm_AlbumWizard::ClickSelectPhoto(const QString &path, Qt::KeyboardModifiers modifiers)
{
    m_photos.clickSelect(path, modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier));
    RefreshPhotoSelection();
}

// Works on the current photo, set by a click or the start of a drag, and lays the panel out again
// only if something moved.
void TForm_AlbumWizard::MovePhotoPanel(const QString &target)
{
    if (m_photos.moveCurrentTo(target))
        FlowPanel3->panelsChanged();
}

// Only schedules a repaint, which is enough while the same panels stay in place. After photos are
// added, removed or moved, panelsChanged is needed.
void TForm_AlbumWizard::RefreshPhotoSelection()
{
    FlowPanel3->update();
}

// Brings the marks in the photo source into line with the list. Code that adds or deletes photos
// must call it, or the source keeps showing the old marks. A source without the callback is
// skipped.
void TForm_AlbumWizard::RefreshAddedMarks()
{
    m_photos.refreshAddedMarks();
    if (m_photoSource.markAdded)
        m_photoSource.markAdded(m_photos.added());
}

void TForm_AlbumWizard::SelectAllPhotos()
{
    m_photos.selectAll();
    RefreshPhotoSelection();
}

void TForm_AlbumWizard::UnselectAllPhotos()
{
    m_photos.unselectAll();
    RefreshPhotoSelection();
    RefreshAddedMarks();
}

void TForm_AlbumWizard::InvertPhotoSelection()
{
    m_photos.invertSelection();
    RefreshPhotoSelection();
}

void TForm_AlbumWizard::DeleteSelectedPhotos()
{
    // Ignored on other pages, where the user does not see the photos that would go.
    if (activePage() != wizard::WizardPage::Photos)
        return;
    // The list changes first; the panel, the counters and the marks are then derived from it, so
    // they must come after.
    m_photos.deleteSelected();
    FlowPanel3->panelsChanged();
    RefreshPhotoSelection();
    UpdatePhotoMatch();
    RefreshAddedMarks();
}

void TForm_AlbumWizard::DeleteAllPhotos()
{
    m_photos.deleteAll();
    FlowPanel3->panelsChanged();
    UpdatePhotoMatch();
    RefreshAddedMarks();
}

void TForm_AlbumWizard::ShowCurrentPhoto()
{
    // Shows the current photo, which need not be the only selected one. Nothing happens without a
    // current photo or without a preview callback.
    if (!m_photos.current().isEmpty() && m_photoSource.showPreview)
        m_photoSource.showPreview(m_photos.current(), AdvPanel5);
}

// Brings the enabled states up to date and returns the one shared menu. Deleting the selection
// needs a selected photo, the other changed actions just a photo. Showing a photo is left enabled,
// as ShowCurrentPhoto makes its own check.
QMenu *TForm_AlbumWizard::preparePhotoMenu()
{
    const bool any = m_photos.count() > 0;
    for (QAction *a : {aFiles_SelAll, aFiles_UnselAll, aFiles_InvertSel, aFiles_DeleteAll})
        a->setEnabled(any);
    aFiles_DeleteSel->setEnabled(any && m_photos.selectedCount() > 0);
    return popmenuPanelFotek;
}

void TForm_AlbumWizard::AdvTrackBar2Change()
{
    // Each change restarts the wait, so the resize comes only when the slider rests. Focus then
    // goes to the photos, where Delete and F3 work, unless they are hidden.
    timerRozmiarMiniatur.start();
    if (isVisible() && FlowPanel3->isVisible())
        FlowPanel3->setFocus();
}

void TForm_AlbumWizard::timerRozmiarMiniaturTimer()
{
    // The panel paints its thumbnails, so one step resizes them all and nothing is left to stop.
    m_layout.FilesThumbSize = AdvTrackBar2->value();
    FlowPanel3->setThumbSize(AdvTrackBar2->value());
}

} // namespace zv::ws
