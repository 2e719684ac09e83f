// The album wizard's form: making it, showing and closing it, the steps' bar and pager, the
// thumbnail panels, the wheel and the keys. Each step's own code is in form_album_wizard_*.cpp.

#include "workspace/album_wizard/form_album_wizard.h"

#include "document/lang_text.h"
#include "document/log.h"
#include "workspace/album_wizard/photo_flow_panel.h"
#include "workspace/common/busy_cursor.h"
#include "workspace/common/dialog_service.h"
#include "workspace/skin/skin_engine.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zv::ws {

namespace {

// The scenario panel's own text, behind the preview while no scenario is chosen.
QString noScenarioHtml()
{
    return QStringLiteral("<P align=\"center\">") + doc::LangTextOr(18025, QStringLiteral("No scenario chosen."))
           + QStringLiteral("<BR><BR>") + doc::LangTextOr(18026, QStringLiteral("The album is created with empty pages."))
           + QStringLiteral("</P>");
}

// Scroll-bar units moved for one wheel event over the product list.
constexpr int kWheelStep = 100;

} // namespace

// --- Thumbnail panel ----------------------------------------------------------------------------

ThumbPanel::ThumbPanel(TForm_AlbumWizard &wizard, QWidget *parent, const QString &name, const QString &caption, int tag,
                       int width, int height)
    : QFrame(parent), m_wizard(wizard), m_caption(caption), m_tag(tag)
{
    // The name is more than a label: IsPanelSelected tells product panels from material panels by
    // a part of it.
    setObjectName(name);
    setFixedSize(width, height);
    // Panels must accept the focus, because receiving it is what selects them.
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
}

void ThumbPanel::setFill(Fill fill)
{
    m_fill = fill;
    update();
}

// Lays children out from top to bottom without a layout object, 2 pixels from the sides and 2
// apart. A negative height asks the child: a word-wrapped label answers for the width it really
// gets, others give their size hint. In a panel 150 wide a child is 146 wide, and one 20 high
// moves m_stackBottom on by 22. Children placed earlier do not move if a later one changes.
void ThumbPanel::addStacked(QWidget *child, int height)
{
    child->setParent(this);
    const int w = width() - 4;
    const int h = height >= 0 ? height : child->hasHeightForWidth() ? child->heightForWidth(w) : child->sizeHint().height();
    child->setGeometry(2, m_stackBottom, w, h);
    m_stackBottom += h + 2;
}

void ThumbPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The lab's fills of the thumbnail panels (the design ones until the skin is applied).
    const TGUI &gui = GUI();
    PaintSkinFill(p, rect(), m_fill == Fill::Selected ? gui.FillSelected : m_fill == Fill::Hot ? gui.FillHot : gui.FillNormal);
}

// Clicks and keys both select through this event. They only move the focus, and the panel that
// receives it reports itself to the wizard here.
void ThumbPanel::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    // Focus that only comes back with the window (or after a pop-up) chooses nothing anew.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    m_wizard.PanelX_OnEnter(this);
}

void ThumbPanel::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    m_wizard.PanelX_OnClick(this);
}

void ThumbPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QFrame::mouseDoubleClickEvent(event);
    m_wizard.PanelX_OnDblClick(this);
}

void ThumbPanel::enterEvent(QEnterEvent *event)
{
    QFrame::enterEvent(event);
    m_wizard.PanelX_OnMouseEnter(this);
}

void ThumbPanel::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    m_wizard.PanelX_OnMouseLeave(this);
}

// --- The form -----------------------------------------------------------------------------------

TForm_AlbumWizard::TForm_AlbumWizard(doc::MasterDatabase &master, const QString &dataDir, const QString &programDir,
                                     QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_master(master), m_dataDir(dataDir), m_programDir(programDir)
{
    setObjectName(QStringLiteral("Form_AlbumWizard"));
    setModal(true);
    // An Exception from building the widgets is logged and the constructor still completes.
    try {
        FormCreate();
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UAW.FC.95"), e.message());
    }
}

// hideEvent normally takes the filter off. This covers a wizard destroyed while still shown: the
// base class hides the window then, but this class's hideEvent can no longer be reached from
// there.
TForm_AlbumWizard::~TForm_AlbumWizard()
{
    if (m_filterInstalled)
        qApp->removeEventFilter(this);
}

// Builds the widgets once; FormShow and FormClose fill and empty them for each showing. Step n
// shows tab n - 1 and pager page n - 1, so the tabs and the pages have to be added in the same
// order.
void TForm_AlbumWizard::FormCreate()
{
    setWindowTitle(doc::LangTextOr(18000, QStringLiteral("New album")));
    setMinimumSize(760, 560);
    auto *outer = new QVBoxLayout(this);

    // Step bar: only it shows the steps; keys never move it.
    AdvSmoothStepControl1 = new QTabBar;
    AdvSmoothStepControl1->setObjectName(QStringLiteral("AdvSmoothStepControl1"));
    AdvSmoothStepControl1->setFocusPolicy(Qt::NoFocus);
    AdvSmoothStepControl1->setExpanding(true);
    AdvSmoothStepControl1->setDrawBase(false);
    for (const char *caption : {"Product selection", "Options", "Scenario", "Photos", "Generating album"})
        AdvSmoothStepControl1->addTab(QString::fromUtf8(caption));
    // Connected after the tabs are added: the first addTab changes the current index from -1 to 0,
    // which would ask for a step before the pager exists. m_stepSync marks moves made by the code
    // itself, so that just the user's clicks lead to GoToWizardStep.
    connect(AdvSmoothStepControl1, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_stepSync && index >= 0)
            GoToWizardStep(index + 1);
    });
    outer->addWidget(AdvSmoothStepControl1);

    AdvSmoothTabPager1 = new QStackedWidget;
    AdvSmoothTabPager1->setObjectName(QStringLiteral("AdvSmoothTabPager1"));
    outer->addWidget(AdvSmoothTabPager1, 1);

    // Product page: the category tabs over the product list.
    tsProdukt = new QWidget;
    tsProdukt->setObjectName(QStringLiteral("tsProdukt"));
    {
        auto *l = new QVBoxLayout(tsProdukt);
        AdvOfficePager1 = new QTabBar;
        AdvOfficePager1->setObjectName(QStringLiteral("AdvOfficePager1"));
        // An index of -1 comes when the last tab is removed. For a real change CategoryId is set
        // before LoadProducts runs, and the tabs and wizard buttons are disabled meanwhile so that
        // no second choice starts halfway through the loading.
        connect(AdvOfficePager1, &QTabBar::currentChanged, this, [this](int index) {
            if (m_stepSync || index < 0)
                return;
            CategoryId = AdvOfficePager1->tabData(index).toInt();
            doc::BusyCursor busy(applicationBusyCursor());
            UpdateWizardButtons(false);
            AdvOfficePager1->setEnabled(false);
            LoadProducts();
            AdvOfficePager1->setEnabled(true);
            UpdateWizardButtons(true);
        });
        l->addWidget(AdvOfficePager1);
        ScrollBox1 = new QScrollArea;
        ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
        ScrollBox1->setWidgetResizable(true);
        FlowPanel1 = new QWidget;
        FlowPanel1->setObjectName(QStringLiteral("FlowPanel1"));
        m_productGrid = new QGridLayout(FlowPanel1);
        m_productGrid->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin);
        // Twice the margin between panels gives the row pitch that ThumbPageRows and
        // MoveThumbFocus count with, panel height plus two margins. Another spacing here would
        // make the keyboard probe drift off the rows.
        m_productGrid->setSpacing(2 * kPanelMargin);
        m_productGrid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        ScrollBox1->setWidget(FlowPanel1);
        ScrollBox1->viewport()->installEventFilter(this);
        l->addWidget(ScrollBox1, 1);
    }
    AdvSmoothTabPager1->addWidget(tsProdukt);

    // Options page: the price grid and the cover materials.
    tsOpcje = new QWidget;
    tsOpcje->setObjectName(QStringLiteral("tsOpcje"));
    {
        auto *l = new QVBoxLayout(tsOpcje);
        AdvGroupBox1 = new QGroupBox;
        AdvGroupBox1->setObjectName(QStringLiteral("AdvGroupBox1"));
        AdvGroupBox1->setFlat(true);
        auto *gl = new QVBoxLayout(AdvGroupBox1);
        SG1 = new QTableWidget(0, 5);
        SG1->setObjectName(QStringLiteral("SG1"));
        SG1->setHorizontalHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("Value"), QStringLiteral("Price"),
                                        QStringLiteral("Price per"), QString()});
        SG1->verticalHeader()->hide();
        // The same constant goes into CenterOptionsBox, which works out the height of the grid
        // from it; rows of another height would put the options box off centre.
        SG1->verticalHeader()->setDefaultSectionSize(kRowHeight);
        SG1->setColumnWidth(0, 300);
        SG1->setColumnWidth(1, 200);
        SG1->setColumnWidth(2, 150);
        SG1->setColumnWidth(3, 105);
        SG1->setColumnHidden(4, true);
        SG1->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
        SG1->setEditTriggers(QAbstractItemView::NoEditTriggers);
        SG1->setSelectionMode(QAbstractItemView::SingleSelection);
        gl->addWidget(SG1, 1);
        AdvGroupBox3 = new QGroupBox(QStringLiteral("Available cover"));
        AdvGroupBox3->setObjectName(QStringLiteral("AdvGroupBox3"));
        auto *ml = new QVBoxLayout(AdvGroupBox3);
        ScrollBox2 = new QScrollArea;
        ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
        ScrollBox2->setWidgetResizable(true);
        ScrollBox2->setFixedHeight(170);
        FlowPanel2 = new QWidget;
        m_materialRow = new QHBoxLayout(FlowPanel2);
        m_materialRow->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin);
        m_materialRow->setSpacing(2 * kPanelMargin);
        m_materialRow->setAlignment(Qt::AlignLeft);
        ScrollBox2->setWidget(FlowPanel2);
        ml->addWidget(ScrollBox2);
        // Hidden at first. PrepareNextPage reads this visibility to decide whether the materials
        // need room on the page.
        AdvGroupBox3->hide();
        gl->addWidget(AdvGroupBox3);
        l->addWidget(AdvGroupBox1, 1);
    }
    AdvSmoothTabPager1->addWidget(tsOpcje);

    // Scenario page: the scenario library on the left, the preview with its info box on the right.
    tsScenariusz = new QWidget;
    tsScenariusz->setObjectName(QStringLiteral("tsScenariusz"));
    {
        auto *l = new QHBoxLayout(tsScenariusz);
        auto *split = new QSplitter;
        m_scenarioSplit = split;
        AdvPanel3 = new QWidget;
        AdvPanel3->setObjectName(QStringLiteral("AdvPanel3"));
        auto *ll = new QVBoxLayout(AdvPanel3);
        ll->setContentsMargins(0, 0, 0, 0);
        AdvPanel3->resize(240, AdvPanel3->height());
        split->addWidget(AdvPanel3);

        AdvPanel2 = new QWidget;
        AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
        AdvPanel2->setAutoFillBackground(true);
        // The children of this panel have no layout. The event filter places them whenever the
        // panel is resized.
        AdvPanel2->installEventFilter(this);
        // Siblings made later lie on top, so the order of creation matters here: the text is at
        // the bottom, the preview picture covers it, and the info box stands over both.
        m_noScenario = new QLabel(AdvPanel2);
        m_noScenario->setObjectName(QStringLiteral("NoScenario"));
        m_noScenario->setAlignment(Qt::AlignCenter);
        m_noScenario->setWordWrap(true);
        m_noScenario->setTextFormat(Qt::RichText);
        m_noScenario->setText(noScenarioHtml());
        Image1 = new QLabel(AdvPanel2);
        Image1->setObjectName(QStringLiteral("Image1"));
        Image1->setAlignment(Qt::AlignCenter);
        ASInfoPanel1 = new QFrame(AdvPanel2);
        ASInfoPanel1->setObjectName(QStringLiteral("ASInfoPanel1"));
        auto *il = new QVBoxLayout(ASInfoPanel1);
        ASInfoPanel2 = new QLabel;
        ASInfoPanel2->setObjectName(QStringLiteral("ASInfoPanel2"));
        ASInfoPanel2->setStyleSheet(QStringLiteral("background: transparent;"));
        m_scenarioHtml = new QLabel;
        m_scenarioHtml->setObjectName(QStringLiteral("ScenarioDescription"));
        m_scenarioHtml->setTextFormat(Qt::RichText);
        m_scenarioHtml->setWordWrap(true);
        // With this off the label emits linkActivated instead of opening the link itself, so the
        // address goes through PanelX_OnAnchorClick.
        m_scenarioHtml->setOpenExternalLinks(false);
        m_scenarioHtml->setStyleSheet(QStringLiteral("background: transparent;"));
        connect(m_scenarioHtml, &QLabel::linkActivated, this, &TForm_AlbumWizard::PanelX_OnAnchorClick);
        il->addWidget(ASInfoPanel2);
        il->addWidget(m_scenarioHtml, 1);
        ASInfoPanel1->hide();
        split->addWidget(AdvPanel2);
        split->setStretchFactor(1, 1);
        split->setSizes({m_layout.PanelScenariosSize, 600});
        l->addWidget(split);
    }
    AdvSmoothTabPager1->addWidget(tsScenariusz);

    // The photo page must come in at index 3 and the generator at index 4, the positions that
    // SkipPhotosStep relies on.
    tsZdjecia = makePhotoPage();
    tsZdjecia->setObjectName(QStringLiteral("tsZdjecia"));
    AdvSmoothTabPager1->addWidget(tsZdjecia);
    tsGenerator = makeGeneratorPage();
    tsGenerator->setObjectName(QStringLiteral("tsGenerator"));
    AdvSmoothTabPager1->addWidget(tsGenerator);

    // Bottom bar: page count, price, the slider and the buttons.
    auto *bar = new QHBoxLayout;
    Label3 = new QLabel(QStringLiteral("Number of spreads:"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel;
    Label4->setObjectName(QStringLiteral("Label4"));
    Label14 = new QLabel(QStringLiteral("Price:"));
    Label14->setObjectName(QStringLiteral("Label14"));
    Label16 = new QLabel;
    Label16->setObjectName(QStringLiteral("Label16"));
    Label17 = new QLabel;
    Label17->setObjectName(QStringLiteral("Label17"));
    AdvTrackBar1 = new QSlider(Qt::Horizontal);
    AdvTrackBar1->setObjectName(QStringLiteral("AdvTrackBar1"));
    // Slider positions count from 1. A range of 1 to 1 keeps it at a valid position until there
    // are page counts to choose from.
    AdvTrackBar1->setMinimum(1);
    AdvTrackBar1->setMaximum(1);
    AdvTrackBar1->installEventFilter(this); // the wheel is refused
    connect(AdvTrackBar1, &QSlider::valueChanged, this, [this] { AdvTrackBar1Change(); });
    m_back = new QPushButton(QStringLiteral("Back"));
    m_back->setObjectName(QStringLiteral("aBack"));
    m_next = new QPushButton(QStringLiteral("Next"));
    m_next->setObjectName(QStringLiteral("aNext"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("aCancel"));
    // Push buttons in a QDialog are auto-default, so without this Enter could press Back, Next or
    // Cancel while the user is working in a list or the grid.
    for (QPushButton *b : {m_back, m_next, m_cancel})
        b->setAutoDefault(false);
    connect(m_back, &QPushButton::clicked, this, [this] { GoToWizardStep(CurrentStep - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { GoToWizardStep(CurrentStep + 1); });
    connect(m_cancel, &QPushButton::clicked, this, &TForm_AlbumWizard::reject);
    bar->addWidget(Label3);
    bar->addWidget(Label4);
    bar->addSpacing(20);
    bar->addWidget(Label14);
    bar->addWidget(Label16);
    bar->addWidget(Label17);
    bar->addSpacing(20);
    bar->addWidget(AdvTrackBar1, 1);
    bar->addStretch();
    bar->addWidget(m_back);
    bar->addWidget(m_next);
    bar->addWidget(m_cancel);
    outer->addLayout(bar);
}

// Takes the photo step out of the sequence for good; a second call does nothing. The bar loses tab
// 3, so the generator becomes tab 3, and the pager gets the photo page behind the generator, so
// that one is page 3 as well. Step 4 therefore means the generator in both. The photo page stays
// alive as page 4, beyond the last step that GoToWizardStep accepts, and code that uses its
// widgets keeps working.
void TForm_AlbumWizard::SkipPhotosStep()
{
    if (m_photoStepSkipped)
        return;
    m_photoStepSkipped = true;
    // Removing the tab or the page can change the current index, which must not count as a step
    // chosen by the user.
    m_stepSync = true;
    AdvSmoothStepControl1->removeTab(3);
    AdvSmoothTabPager1->removeWidget(tsZdjecia);
    AdvSmoothTabPager1->insertWidget(4, tsZdjecia);
    m_stepSync = false;
}

void TForm_AlbumWizard::LoadWizardLayout(const doc::SettingsFile &file)
{
    m_layout = wizard::ReadWizardLayout(file);
    // The stored number may lie outside the slider's range, so it is clamped before it is set.
    AdvTrackBar2->setValue(std::clamp(m_layout.FilesThumbSize, AdvTrackBar2->minimum(), AdvTrackBar2->maximum()));
    timerRozmiarMiniaturTimer();
    const QList<int> sizes = m_scenarioSplit->sizes();
    // The left pane gets the stored width and the right one keeps its present width, or 600 if the
    // splitter reports no second pane. A width of 0 would hide the right pane, hence the minimum
    // of 1.
    m_scenarioSplit->setSizes({m_layout.PanelScenariosSize, std::max(1, sizes.value(1, 600))});
    const QList<int> photoSizes = m_photoSplit->sizes();
    m_photoSplit->setSizes({m_layout.PanelFilesSize, std::max(1, photoSizes.value(1, 600))});
    // The callbacks are optional, and one that is not set is skipped. The section names have to
    // match those in SaveWizardLayout.
    if (m_scenarioSource.loadSettings)
        m_scenarioSource.loadSettings(QStringLiteral("WizardPanelScenarios"), file);
    if (m_photoSource.loadSettings)
        m_photoSource.loadSettings(QStringLiteral("WizardPanelFiles"), file);
}

// The panel widths in m_layout are refreshed from the splitters by FormClose, so saving belongs
// after the wizard has been hidden. The first Exception ends the saving and is logged; the caller
// is not told.
void TForm_AlbumWizard::SaveWizardLayout(doc::SettingsFile &file)
{
    try {
        wizard::WriteWizardLayout(file, m_layout);
        if (m_scenarioSource.saveSettings)
            m_scenarioSource.saveSettings(QStringLiteral("WizardPanelScenarios"), file);
        if (m_photoSource.saveSettings)
            m_photoSource.saveSettings(QStringLiteral("WizardPanelFiles"), file);
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("U1.ZINI.316"), e.message());
    }
}

// --- Showing and closing ------------------------------------------------------------------------

void TForm_AlbumWizard::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Running FormShow then would throw away the user's product, scenario and step.
    if (event->spontaneous())
        return;
    if (!m_filterInstalled) {
        // On the application object the filter sees the events of every widget, which costs time
        // on each event, so it is installed just for as long as the wizard is shown. The flag
        // keeps installing and removing in pairs.
        qApp->installEventFilter(this);
        m_filterInstalled = true;
    }
    FormShow();
}

void TForm_AlbumWizard::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // The counterpart of the test in showEvent: minimising the window must not empty the wizard.
    if (event->spontaneous())
        return;
    if (m_filterInstalled) {
        qApp->removeEventFilter(this);
        m_filterInstalled = false;
    }
    FormClose();
}

// Puts the wizard back to step 1 with nothing chosen and then loads the categories and products.
// Each showing starts afresh, whatever the previous one left behind.
void TForm_AlbumWizard::FormShow()
{
    doc::BusyCursor busy(applicationBusyCursor());
    UpdateWizardButtons(false);
    try {
        if (QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            setGeometry(area.adjusted(20, 20, -20, -20));
        }
        CurrencyText = m_master.params().MasterParam(QStringLiteral("inne"), QStringLiteral("waluta"), QString());
        Label17->setText(CurrencyText);
        CurrentStep = 1;
        Navigating = false;
        // CurrentStep is already 1 here, so the bar and the pager are moved together without
        // starting a step change.
        m_stepSync = true;
        AdvSmoothStepControl1->setCurrentIndex(0);
        AdvSmoothTabPager1->setCurrentIndex(0);
        m_stepSync = false;
        ShowPriceBar(false);

        CategoryId = 0;
        ProductPanel = nullptr;
        ProductIni = {};
        MaterialPanel = nullptr;
        // Makes PrepareNextPage build the price grid when the user leaves the product page.
        m_gridDirty = true;
        m_running = false;
        CalendarStart = wizard::DefaultCalendarStart(QDate::currentDate());
        ScenarioFolder = m_dataDir + QStringLiteral("Scenarios/");
        // Read at each showing: the language file is applied after the wizard is made.
        m_noScenario->setText(noScenarioHtml());
        LoadScenario(QString());
        // The library reports the chosen scenario; the mask is the product's once it is listed.
        if (m_scenarioSource.startBrowsing)
            m_scenarioSource.startBrowsing(this, ScenarioFolder, wizard::ScenarioFileMask(ALModel),
                                           [this](const QString &path) { LoadScenario(path); });
        if (m_photoSource.startBrowsing)
            m_photoSource.startBrowsing();
        // Carries out the pending layout now, so that the boxes have their real sizes before the
        // product panels are made.
        layout()->activate();
        LoadCategories();
        LoadProducts();
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UAW.FS.163"), e.message());
    }
    // Outside the try block, so the buttons come back after a failed load too and the user can
    // still cancel.
    UpdateWizardButtons(true);
}

void TForm_AlbumWizard::FormClose()
{
    try {
        // The panels' widths as the user left them, once their pages were laid out.
        if (m_scenarioPageShown && m_scenarioSplit->sizes().value(0) > 0)
            m_layout.PanelScenariosSize = m_scenarioSplit->sizes().value(0);
        // A width of 0 means a collapsed panel and is not kept; the earlier width stays, so the
        // panel is there again next time.
        if (m_photoPageShown && m_photoSplit->sizes().value(0) > 0)
            m_layout.PanelFilesSize = m_photoSplit->sizes().value(0);
        if (m_photoSource.stopBrowsing)
            m_photoSource.stopBrowsing();
        UpdateWizardButtons(false);
        m_photos.deleteAll();
        FlowPanel3->panelsChanged();
        RefreshAddedMarks();
        ClearThumbPanels(m_productPanels);
        ClearThumbPanels(m_materialPanels);
        // The panel this pointed to has just been deleted. It has to be null before anything asks
        // for the selected panel again.
        ProductPanel = nullptr;
        MaterialPanel = nullptr;
        m_products.clear();
        if (m_scenarioSource.stopBrowsing)
            m_scenarioSource.stopBrowsing();
        m_scenario.Clear();
        // Removing tabs one by one changes the current tab along the way. Without the guard that
        // would load the products of categories which are about to go.
        m_stepSync = true;
        while (AdvOfficePager1->count() > 0)
            AdvOfficePager1->removeTab(0);
        m_stepSync = false;
        SG1->setRowCount(0);
        m_dropDowns.clear();
        m_gridDirty = true;
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UAW.FC.104"), e.message());
    }
}

void TForm_AlbumWizard::reject()
{
    if (m_running)
        return; // an album is being generated: Stop ends it first
    QDialog::reject();
}

void TForm_AlbumWizard::closeEvent(QCloseEvent *event)
{
    // The title bar's close button arrives here, while Cancel and Esc go to reject, so both places
    // test m_running. Ignoring the event keeps the window open.
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TForm_AlbumWizard::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The info box lies in no layout and has to be placed again by hand.
    PlaceScenarioInfoPanel();
}

// --- Steps --------------------------------------------------------------------------------------

wizard::WizardPage TForm_AlbumWizard::activePage() const
{
    // The page is recognised by its widget and not by its index, because SkipPhotosStep changes
    // the indices of the last two pages. Whatever matches none of the four tests counts as the
    // product page.
    const QWidget *w = AdvSmoothTabPager1->currentWidget();
    if (w == tsOpcje)
        return wizard::WizardPage::Options;
    if (w == tsScenariusz)
        return wizard::WizardPage::Scenario;
    if (w == tsZdjecia)
        return wizard::WizardPage::Photos;
    if (w == tsGenerator)
        return wizard::WizardPage::Generator;
    return wizard::WizardPage::Product;
}

// Gathers the form's state, lets the rules decide and applies the answer. Longer operations call
// it with false before and true after; the calls are not counted, so the latest one decides.
void TForm_AlbumWizard::UpdateWizardButtons(bool enabled)
{
    wizard::WizardButtonInputs in;
    in.page = activePage();
    in.currentStep = CurrentStep;
    // Taken from the bar, so it drops to 4 when the photo step is skipped and Next then ends at
    // the generator.
    in.stepCount = AdvSmoothStepControl1->count();
    in.productSelected = ProductPanel != nullptr;
    in.photoMatchRed = m_matchRed;
    in.enabled = enabled;
    const wizard::WizardButtons b = wizard::UpdateWizardButtons(in);
    // Disabling the current tab makes the bar move on by itself: that is no step change.
    const bool sync = m_stepSync;
    m_stepSync = true;
    for (int i = 0; i < b.steps.size(); ++i)
        AdvSmoothStepControl1->setTabEnabled(i, b.steps[i]);
    // During a step change the bar already stands on the new step while CurrentStep still names
    // the old one. Setting the bar then would undo the move.
    if (!Navigating && AdvSmoothStepControl1->currentIndex() != CurrentStep - 1)
        AdvSmoothStepControl1->setCurrentIndex(CurrentStep - 1);
    m_stepSync = sync;
    m_back->setEnabled(b.back);
    m_next->setEnabled(b.next);
    m_cancel->setEnabled(b.cancel);
}

// The one way from step to step, for the bar, the buttons and a double click. It prepares the
// coming page, moves the bar and pager, lets the new page set itself up, and records the step
// last. Navigating turns away requests that come in meanwhile. A step out of range, such as 0 or 6
// of 5, just puts the bar back on the current step.
void TForm_AlbumWizard::GoToWizardStep(int n)
{
    if (Navigating || n < 1 || n > AdvSmoothStepControl1->count()) {
        // A click during a step change leaves the bar where the change puts it.
        if (!Navigating) {
            m_stepSync = true;
            AdvSmoothStepControl1->setCurrentIndex(CurrentStep - 1);
            m_stepSync = false;
        }
        return;
    }
    Navigating = true;
    {
        doc::BusyCursor busy(applicationBusyCursor());
        try {
            // Preparing has its own handler, so a failure there is logged and the page still
            // changes.
            try {
                PrepareNextPage();
            } catch (const Exception &e) {
                doc::LogError(QStringLiteral("UAW.PZK1.351"), e.message());
            }
            // Both indices change under one guard: the bar's signal would otherwise call back into
            // this method.
            m_stepSync = true;
            AdvSmoothStepControl1->setCurrentIndex(n - 1);
            AdvSmoothTabPager1->setCurrentIndex(n - 1);
            m_stepSync = false;
            try {
                AfterPageChange();
            } catch (const Exception &e) {
                doc::LogError(QStringLiteral("UAW.PZK2.368"), e.message());
            }
            CurrentStep = n;
        } catch (const Exception &e) {
            // An exception between setting and clearing the guard would leave it set, and the bar
            // would then ignore the user's clicks.
            m_stepSync = false;
            doc::LogError(QStringLiteral("UAW.UK.312"), e.message());
        }
        // Cleared before the buttons are updated, because UpdateWizardButtons corrects the bar
        // only when no change is under way.
        Navigating = false;
        UpdateWizardButtons(true);
    }
}

void TForm_AlbumWizard::PrepareNextPage()
{
    const int count = AdvSmoothTabPager1->count();
    // This is the page after the current one, whichever step was asked for. The tabs and Next
    // allow one step forward at most, so on the way forward it is the page about to open. The
    // modulo wraps from the last page to the first and keeps the index valid.
    QWidget *next = AdvSmoothTabPager1->widget((AdvSmoothTabPager1->currentIndex() + 1) % count);
    if (next == tsOpcje && m_gridDirty) {
        BuildPriceGrid();
        LoadCoverMaterials();
        // The options page is not on screen yet, so isVisible would be false even for a box that
        // will be shown; isVisibleTo asks whether it would appear with its page. The grid and the
        // materials must be filled before this, since the margins depend on the row count and on
        // this box.
        const int materials = AdvGroupBox3->isVisibleTo(tsOpcje) ? AdvGroupBox3->sizeHint().height() + 6 : 0;
        const wizard::OptionsBoxMargins m = wizard::CenterOptionsBox(
            AdvSmoothTabPager1->width(), AdvSmoothTabPager1->height(), kRowHeight, SG1->rowCount() + 1, materials);
        // The same margins left and right, and above and below, put the box in the middle of the
        // page.
        tsOpcje->layout()->setContentsMargins(m.horizontal, m.vertical, m.horizontal, m.vertical);
    } else if (next == tsScenariusz && !m_scenario.active()) {
        ListScenarios();
    }
}

// Must run after the pager has moved, because activePage reads it. CurrentStep still holds the old
// step at this point.
void TForm_AlbumWizard::AfterPageChange()
{
    const wizard::WizardPage page = activePage();
    ShowPriceBar(page == wizard::WizardPage::Options || page == wizard::WizardPage::Photos);
    if (page == wizard::WizardPage::Options)
        SG1->setFocus();
    if (page == wizard::WizardPage::Scenario)
        m_scenarioPageShown = true;
    if (page == wizard::WizardPage::Photos) {
        m_photoPageShown = true;
        UpdatePhotoMatch();
    }
    if (page == wizard::WizardPage::Generator)
        ShowSummary();
}

void TForm_AlbumWizard::ShowPriceBar(bool visible)
{
    Label3->setVisible(visible);
    Label4->setVisible(visible);
    AdvTrackBar1->setVisible(visible);
    // A product may hide its prices. The page count and the slider stay visible then, since the
    // user still has to choose the length of the album.
    const bool prices = visible && !ProductIni.HidePrices;
    Label14->setVisible(prices);
    Label16->setVisible(prices);
    Label17->setVisible(prices);
}

// --- Thumbnail panels ---------------------------------------------------------------------------

void TForm_AlbumWizard::ClearThumbPanels(QList<ThumbPanel *> &panels)
{
    // Deletes from the last panel to the first. The panels are destroyed at once, so the caller
    // has to reset ProductPanel or MaterialPanel if it pointed into this list.
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        delete *it;
    panels.clear();
}

// A null panel, or one whose name contains neither word, counts as not selected, and the mouse
// handlers may then repaint it.
bool TForm_AlbumWizard::IsPanelSelected(const ThumbPanel *panel) const
{
    if (!panel)
        return false;
    if (panel->objectName().contains(QStringLiteral("AlbumPanel")))
        return panel == ProductPanel;
    if (panel->objectName().contains(QStringLiteral("SkoraPanel")))
        return panel == MaterialPanel;
    return false;
}

// Pages without a selectable thumbnail list give null, which also makes HandleWizardMessage leave
// the keys there alone.
ThumbPanel *TForm_AlbumWizard::SelectedPanelOfPage() const
{
    switch (activePage()) {
    case wizard::WizardPage::Product: return ProductPanel;
    case wizard::WizardPage::Options: return MaterialPanel;
    default: return nullptr;
    }
}

void TForm_AlbumWizard::PanelX_OnEnter(ThumbPanel *panel)
{
    doc::BusyCursor busy(applicationBusyCursor());
    UpdateWizardButtons(false);
    // The old panel has to be found before SelectProduct or the assignment below replaces it;
    // afterwards it could no longer be found and would keep its selected fill.
    if (ThumbPanel *old = SelectedPanelOfPage(); old && old != panel)
        old->setFill(ThumbPanel::Fill::Normal);
    panel->setFill(ThumbPanel::Fill::Selected);
    if (m_productPanels.contains(panel))
        SelectProduct(panel);
    else if (m_materialPanels.contains(panel))
        MaterialPanel = panel;
    UpdateWizardButtons(true);
}

void TForm_AlbumWizard::PanelX_OnClick(ThumbPanel *panel)
{
    // Selection follows from the focus, through focusInEvent. Clicking the panel that already has
    // the focus brings no new focus event, so the product is not loaded again.
    panel->setFocus(Qt::MouseFocusReason);
}

void TForm_AlbumWizard::PanelX_OnDblClick(ThumbPanel *)
{
    // The first press of the double click has already selected the panel. Testing the button
    // applies the same conditions as Next, including the pause during longer operations.
    if (m_next->isEnabled())
        GoToWizardStep(CurrentStep + 1);
}

void TForm_AlbumWizard::PanelX_OnMouseEnter(ThumbPanel *panel)
{
    if (!IsPanelSelected(panel))
        panel->setFill(ThumbPanel::Fill::Hot);
    // WheelStep holds the step whose list is under the mouse, and 0 stands for none;
    // HandleWizardMessage scrolls the product list when it is 1.
    WheelStep = CurrentStep;
}

void TForm_AlbumWizard::PanelX_OnMouseLeave(ThumbPanel *panel)
{
    if (!IsPanelSelected(panel))
        panel->setFill(ThumbPanel::Fill::Normal);
    WheelStep = 0;
}

void TForm_AlbumWizard::PanelX_OnAnchorClick(const QString &link)
{
    DialogService::openExternalAddress(link, QStringLiteral("UAW.L.1"));
}

// --- Wheel and keys -----------------------------------------------------------------------------

bool TForm_AlbumWizard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == AdvTrackBar1 && event->type() == QEvent::Wheel)
        return true; // the slider ignores the wheel
    // ScrollBox1 is used here for events of other widgets too, so it has to exist before this
    // filter is installed anywhere. FormCreate makes it before its first installEventFilter.
    if (watched == ScrollBox1->viewport()) {
        if (event->type() == QEvent::Enter)
            WheelStep = CurrentStep;
        else if (event->type() == QEvent::Leave)
            WheelStep = 0;
    }
    if (watched == AdvPanel2 && event->type() == QEvent::Resize) {
        // In a panel of 600 by 400 the text gets 560 by 360 and the picture the whole area; a
        // preview of 1200 by 600 is shown at 600 by 300. Scaling starts from m_preview and not
        // from the pixmap on display, so repeated resizing does not blur it.
        const QRect r = AdvPanel2->rect();
        m_noScenario->setGeometry(r.adjusted(20, 20, -20, -20));
        Image1->setGeometry(r);
        if (!m_preview.isNull())
            Image1->setPixmap(QPixmap::fromImage(m_preview.scaled(r.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        PlaceScenarioInfoPanel();
    }
    if (isVisible() && HandleWizardMessage(watched, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Handles the wheel over the product list and the movement keys of the thumbnail lists; true means
// the event is used up. Events of other windows are let through, since the filter on the
// application sees those as well.
bool TForm_AlbumWizard::HandleWizardMessage(QObject *receiver, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(receiver);
    if (!w || w->window() != this)
        return false;
    if (event->type() == QEvent::Wheel) {
        if (WheelStep != 1)
            return false; // the photo list of step 4 scrolls the same way once it is there
        const auto *we = static_cast<QWheelEvent *>(event);
        QScrollBar *bar = ScrollBox1->verticalScrollBar();
        // The direction of the wheel counts, not the angle. From 250 a turn up goes to 150, and
        // from 60 to 0, because setValue stops at the end of the range.
        bar->setValue(bar->value() + (we->angleDelta().y() > 0 ? -kWheelStep : kWheelStep));
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    ThumbPanel *panel = SelectedPanelOfPage();
    // A key press that a widget does not use travels on to its parents and passes this filter
    // again for them. Requiring the panel itself as receiver handles the key once.
    if (!panel || QApplication::focusWidget() != panel || receiver != panel)
        return false;
    auto *ke = static_cast<QKeyEvent *>(event);
    switch (ke->key()) {
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home:
    case Qt::Key_End:
        MoveThumbFocus(panel, ke);
        // Using the key up keeps the scroll area round the panels from scrolling as well.
        return true;
    default:
        return false;
    }
}

// Translates the key, collects the panels' rectangles and leaves the choice of the target to the
// rule of the same name.
void TForm_AlbumWizard::MoveThumbFocus(ThumbPanel *panel, QKeyEvent *event)
{
    const QList<ThumbPanel *> &list = m_productPanels.contains(panel) ? m_productPanels : m_materialPanels;
    const QScrollArea *box = m_productPanels.contains(panel) ? ScrollBox1 : ScrollBox2;
    wizard::ThumbKey key = wizard::ThumbKey::Other;
    switch (event->key()) {
    case Qt::Key_Up: key = wizard::ThumbKey::Up; break;
    case Qt::Key_Down: key = wizard::ThumbKey::Down; break;
    case Qt::Key_PageUp: key = wizard::ThumbKey::PageUp; break;
    case Qt::Key_PageDown: key = wizard::ThumbKey::PageDown; break;
    case Qt::Key_Home: key = wizard::ThumbKey::Home; break;
    case Qt::Key_End: key = wizard::ThumbKey::End; break;
    default: break;
    }
    QList<QRect> rects;
    // Geometry is relative to the parent widget, so the scroll position does not affect the
    // distances between rows. The rectangles keep the order of the list, which lets the answer
    // serve as an index into it.
    for (const ThumbPanel *p : list)
        rects << p->geometry();
    const int rows = wizard::ThumbPageRows(box->viewport()->height(), panel->height(), kPanelMargin);
    const int target = wizard::MoveThumbFocus(rects, int(list.indexOf(panel)), key, rows, kPanelMargin);
    // At -1 the focus stays where it is. Otherwise the new focus selects the panel through
    // focusInEvent, as a click does, and the box scrolls just far enough to show it.
    if (target >= 0) {
        list[target]->setFocus(Qt::OtherFocusReason);
        const_cast<QScrollArea *>(box)->ensureWidgetVisible(list[target], 0, 0);
    }
    UpdateWizardButtons(true);
}

} // namespace zv::ws
