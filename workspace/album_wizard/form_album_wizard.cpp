#include "workspace/album_wizard/form_album_wizard.h"

#include "document/codecs.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "document/master_database.h"
#include "platform/core/error.h"
#include "platform/imaging/codec.h"
#include "workspace/album_wizard/photo_flow_panel.h"
#include "workspace/common/busy_cursor.h"
#include "workspace/common/date_picker.h"
#include "workspace/common/dialog_service.h"
#include "workspace/skin/skin_engine.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace zv::ws {

namespace {

// The scenario panel's own text, behind the preview while no scenario is chosen.
QString noScenarioHtml()
{
    return QStringLiteral("<P align=\"center\">") + doc::LangTextOr(18025, QStringLiteral("No scenario chosen."))
           + QStringLiteral("<BR><BR>") + doc::LangTextOr(18026, QStringLiteral("The album is created with empty pages."))
           + QStringLiteral("</P>");
}

constexpr int kPanelMargin = 3;
constexpr int kRowHeight = 26;
constexpr int kWheelStep = 100;

QColor colorOfTColor(doc::TColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QColor colorOfText(const QString &text)
{
    const doc::ARGB c = doc::TextToARGB(text);
    return QColor(qRed(c), qGreen(c), qBlue(c), qAlpha(c));
}

// Positions 0..8 in reading order as Qt alignments; others top-left.
Qt::Alignment alignmentOf(int position)
{
    if (position < 0 || position > 8)
        return Qt::AlignLeft | Qt::AlignTop;
    const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return h[position % 3] | v[position / 3];
}

QPixmap pictureOf(const QByteArray &blob, int height, const QString &tag)
{
    if (blob.isEmpty())
        return {};
    try {
        const QImage img = imaging::decodeImage(blob, {}, QStringLiteral("Catalogue picture"));
        return QPixmap::fromImage(img.scaledToHeight(height, Qt::SmoothTransformation));
    } catch (const Exception &e) {
        doc::LogError(tag, e.message());
        return {};
    }
}

// "<P align="center">line</P>" per line of a product description.
QString centredParagraphs(const QString &text)
{
    QString html;
    for (const QString &line : text.split(u'\n'))
        html += QStringLiteral("<P align=\"center\">") + QString(line).remove(u'\r') + QStringLiteral("</P>");
    return html;
}

} // namespace

// --- Thumbnail panel ----------------------------------------------------------------------------

ThumbPanel::ThumbPanel(TForm_AlbumWizard &wizard, QWidget *parent, const QString &name, const QString &caption, int tag,
                       int width, int height)
    : QFrame(parent), m_wizard(wizard), m_caption(caption), m_tag(tag)
{
    setObjectName(name);
    setFixedSize(width, height);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
}

void ThumbPanel::setFill(Fill fill)
{
    m_fill = fill;
    update();
}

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
    try {
        FormCreate();
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UAW.FC.95"), e.message());
    }
}

TForm_AlbumWizard::~TForm_AlbumWizard()
{
    if (m_filterInstalled)
        qApp->removeEventFilter(this);
}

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
    FlowPanel3->dragStarted = [this](const QString &path) {
        m_photos.setCurrent(path);
        m_photos.setSelected({path});
        RefreshPhotoSelection();
    };
    FlowPanel3->movedOnto = [this](const QString &target) { MovePhotoPanel(target); };
    FlowPanel3->filesDropped = [this](const QStringList &files) { AddPhotosToPanel(files); };
    FlowPanel3->folderDropped = [this](const QString &folder) { AddFolderPhotos(folder); };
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
    FlowPanel3->keyPressed = [this](QKeyEvent *e) {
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
    AdvTrackBar2->setValue(100);
    AdvTrackBar2->setFixedWidth(200);
    sizeBar->addWidget(AdvTrackBar2);
    rl->addLayout(sizeBar);
    timerRozmiarMiniatur.setSingleShot(true);
    timerRozmiarMiniatur.setInterval(100);
    connect(&timerRozmiarMiniatur, &QTimer::timeout, this, &TForm_AlbumWizard::timerRozmiarMiniaturTimer);
    connect(AdvTrackBar2, &QSlider::valueChanged, this, &TForm_AlbumWizard::AdvTrackBar2Change);
    split->addWidget(right);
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

QWidget *TForm_AlbumWizard::makeGeneratorPage()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    AdvGroupBox4 = new QGroupBox(QStringLiteral("Summary:"));
    AdvGroupBox4->setObjectName(QStringLiteral("AdvGroupBox4"));
    AdvGroupBox4->setFixedWidth(600); // narrower pages clip it at their edges
    auto *gl = new QVBoxLayout(AdvGroupBox4);
    SG2 = new QTableWidget(0, 2);
    SG2->setObjectName(QStringLiteral("SG2"));
    SG2->horizontalHeader()->hide();
    SG2->verticalHeader()->hide();
    SG2->verticalHeader()->setDefaultSectionSize(kRowHeight);
    SG2->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    SG2->setColumnWidth(0, 260);
    SG2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG2->setSelectionMode(QAbstractItemView::NoSelection);
    gl->addWidget(SG2, 1);
    auto *buttons = new QHBoxLayout;
    btnGenerate = new QPushButton(QStringLiteral("Generate"));
    btnGenerate->setObjectName(QStringLiteral("btnGenerate"));
    btnStop = new QPushButton(QStringLiteral("Stop"));
    btnStop->setObjectName(QStringLiteral("btnStop"));
    for (QPushButton *b : {btnGenerate, btnStop})
        b->setAutoDefault(false);
    btnStop->hide();
    connect(btnGenerate, &QPushButton::clicked, this, &TForm_AlbumWizard::aGenerateExecute);
    connect(btnStop, &QPushButton::clicked, this, &TForm_AlbumWizard::aStopExecute);
    buttons->addStretch();
    buttons->addWidget(btnGenerate);
    buttons->addWidget(btnStop);
    buttons->addStretch();
    gl->addLayout(buttons);
    l->addStretch();
    l->addWidget(AdvGroupBox4, 0, Qt::AlignHCenter);
    AdvSmoothProgressBar1 = new QProgressBar;
    AdvSmoothProgressBar1->setObjectName(QStringLiteral("AdvSmoothProgressBar1"));
    AdvSmoothProgressBar1->setFixedWidth(600);
    AdvSmoothProgressBar1->hide();
    l->addWidget(AdvSmoothProgressBar1, 0, Qt::AlignHCenter);
    l->addStretch();
    return page;
}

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
        AdvPanel2->installEventFilter(this);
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

void TForm_AlbumWizard::SkipPhotosStep()
{
    if (m_photoStepSkipped)
        return;
    m_photoStepSkipped = true;
    m_stepSync = true;
    AdvSmoothStepControl1->removeTab(3);
    AdvSmoothTabPager1->removeWidget(tsZdjecia);
    AdvSmoothTabPager1->insertWidget(4, tsZdjecia);
    m_stepSync = false;
}

void TForm_AlbumWizard::LoadWizardLayout(const doc::SettingsFile &file)
{
    m_layout = wizard::ReadWizardLayout(file);
    AdvTrackBar2->setValue(std::clamp(m_layout.FilesThumbSize, AdvTrackBar2->minimum(), AdvTrackBar2->maximum()));
    timerRozmiarMiniaturTimer();
    const QList<int> sizes = m_scenarioSplit->sizes();
    m_scenarioSplit->setSizes({m_layout.PanelScenariosSize, std::max(1, sizes.value(1, 600))});
    const QList<int> photoSizes = m_photoSplit->sizes();
    m_photoSplit->setSizes({m_layout.PanelFilesSize, std::max(1, photoSizes.value(1, 600))});
    if (m_scenarioSource.loadSettings)
        m_scenarioSource.loadSettings(QStringLiteral("WizardPanelScenarios"), file);
    if (m_photoSource.loadSettings)
        m_photoSource.loadSettings(QStringLiteral("WizardPanelFiles"), file);
}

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
    if (event->spontaneous())
        return;
    if (!m_filterInstalled) {
        qApp->installEventFilter(this);
        m_filterInstalled = true;
    }
    FormShow();
}

void TForm_AlbumWizard::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    if (m_filterInstalled) {
        qApp->removeEventFilter(this);
        m_filterInstalled = false;
    }
    FormClose();
}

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
        m_stepSync = true;
        AdvSmoothStepControl1->setCurrentIndex(0);
        AdvSmoothTabPager1->setCurrentIndex(0);
        m_stepSync = false;
        ShowPriceBar(false);

        CategoryId = 0;
        ProductPanel = nullptr;
        ProductIni = {};
        MaterialPanel = nullptr;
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
        layout()->activate();
        LoadCategories();
        LoadProducts();
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UAW.FS.163"), e.message());
    }
    UpdateWizardButtons(true);
}

void TForm_AlbumWizard::FormClose()
{
    try {
        // The panels' widths as the user left them, once their pages were laid out.
        if (m_scenarioPageShown && m_scenarioSplit->sizes().value(0) > 0)
            m_layout.PanelScenariosSize = m_scenarioSplit->sizes().value(0);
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
        ProductPanel = nullptr;
        MaterialPanel = nullptr;
        m_products.clear();
        if (m_scenarioSource.stopBrowsing)
            m_scenarioSource.stopBrowsing();
        m_scenario.Clear();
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
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TForm_AlbumWizard::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    PlaceScenarioInfoPanel();
}

// --- Steps --------------------------------------------------------------------------------------

wizard::WizardPage TForm_AlbumWizard::activePage() const
{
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

void TForm_AlbumWizard::UpdateWizardButtons(bool enabled)
{
    wizard::WizardButtonInputs in;
    in.page = activePage();
    in.currentStep = CurrentStep;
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
    if (!Navigating && AdvSmoothStepControl1->currentIndex() != CurrentStep - 1)
        AdvSmoothStepControl1->setCurrentIndex(CurrentStep - 1);
    m_stepSync = sync;
    m_back->setEnabled(b.back);
    m_next->setEnabled(b.next);
    m_cancel->setEnabled(b.cancel);
}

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
            try {
                PrepareNextPage();
            } catch (const Exception &e) {
                doc::LogError(QStringLiteral("UAW.PZK1.351"), e.message());
            }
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
            m_stepSync = false;
            doc::LogError(QStringLiteral("UAW.UK.312"), e.message());
        }
        Navigating = false;
        UpdateWizardButtons(true);
    }
}

void TForm_AlbumWizard::PrepareNextPage()
{
    const int count = AdvSmoothTabPager1->count();
    QWidget *next = AdvSmoothTabPager1->widget((AdvSmoothTabPager1->currentIndex() + 1) % count);
    if (next == tsOpcje && m_gridDirty) {
        BuildPriceGrid();
        LoadCoverMaterials();
        const int materials = AdvGroupBox3->isVisibleTo(tsOpcje) ? AdvGroupBox3->sizeHint().height() + 6 : 0;
        const wizard::OptionsBoxMargins m = wizard::CenterOptionsBox(
            AdvSmoothTabPager1->width(), AdvSmoothTabPager1->height(), kRowHeight, SG1->rowCount() + 1, materials);
        tsOpcje->layout()->setContentsMargins(m.horizontal, m.vertical, m.horizontal, m.vertical);
    } else if (next == tsScenariusz && !m_scenario.active()) {
        ListScenarios();
    }
}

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
    const bool prices = visible && !ProductIni.HidePrices;
    Label14->setVisible(prices);
    Label16->setVisible(prices);
    Label17->setVisible(prices);
}

// --- Thumbnail panels ---------------------------------------------------------------------------

void TForm_AlbumWizard::ClearThumbPanels(QList<ThumbPanel *> &panels)
{
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        delete *it;
    panels.clear();
}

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
    panel->setFocus(Qt::MouseFocusReason);
}

void TForm_AlbumWizard::PanelX_OnDblClick(ThumbPanel *)
{
    if (m_next->isEnabled())
        GoToWizardStep(CurrentStep + 1);
}

void TForm_AlbumWizard::PanelX_OnMouseEnter(ThumbPanel *panel)
{
    if (!IsPanelSelected(panel))
        panel->setFill(ThumbPanel::Fill::Hot);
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
    if (watched == ScrollBox1->viewport()) {
        if (event->type() == QEvent::Enter)
            WheelStep = CurrentStep;
        else if (event->type() == QEvent::Leave)
            WheelStep = 0;
    }
    if (watched == AdvPanel2 && event->type() == QEvent::Resize) {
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
        bar->setValue(bar->value() + (we->angleDelta().y() > 0 ? -kWheelStep : kWheelStep));
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    ThumbPanel *panel = SelectedPanelOfPage();
    if (!panel || QApplication::focusWidget() != panel || receiver != panel)
        return false;
    auto *ke = static_cast<QKeyEvent *>(event);
    switch (ke->key()) {
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home:
    case Qt::Key_End:
        MoveThumbFocus(panel, ke);
        return true;
    default:
        return false;
    }
}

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
    for (const ThumbPanel *p : list)
        rects << p->geometry();
    const int rows = wizard::ThumbPageRows(box->viewport()->height(), panel->height(), kPanelMargin);
    const int target = wizard::MoveThumbFocus(rects, int(list.indexOf(panel)), key, rows, kPanelMargin);
    if (target >= 0) {
        list[target]->setFocus(Qt::OtherFocusReason);
        const_cast<QScrollArea *>(box)->ensureWidgetVisible(list[target], 0, 0);
    }
    UpdateWizardButtons(true);
}

// --- Product page -------------------------------------------------------------------------------

void TForm_AlbumWizard::LoadCategories()
{
    m_stepSync = true;
    while (AdvOfficePager1->count() > 0)
        AdvOfficePager1->removeTab(0);
    const QList<wizard::Category> categories = wizard::LoadCategories(m_master.IBTransactionMaster());
    for (const wizard::Category &c : categories) {
        const int index = AdvOfficePager1->addTab(c.Name);
        AdvOfficePager1->setTabData(index, c.Id);
        if (const QPixmap icon = pictureOf(c.Icon, 24, QStringLiteral("UAW.FS.163")); !icon.isNull())
            AdvOfficePager1->setTabIcon(index, QIcon(icon));
    }
    AdvOfficePager1->setCurrentIndex(categories.isEmpty() ? -1 : 0);
    m_stepSync = false;
    CategoryId = categories.isEmpty() ? 0 : categories.first().Id;
}

void TForm_AlbumWizard::LoadProducts()
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int boxWidth = std::max(ScrollBox1->width(), width() - 40);
    // The lab's panel size (the skin's "TThumbPanelFillNORM" Width and Height).
    const int columns = std::max(1, (boxWidth - scrollBar - 6) / std::max(1, GUI().ThumbPanelWidth));
    const int panelWidth = (boxWidth - scrollBar - 6) / columns - 4 - 2 * kPanelMargin;

    ClearThumbPanels(m_productPanels);
    ProductPanel = nullptr;
    m_products = wizard::LoadProducts(m_master.IBTransactionMaster(), CategoryId);
    for (int i = 0; i < m_products.size(); ++i) {
        const wizard::Product &p = m_products[i];
        const int n = i + 1;
        auto *panel = new ThumbPanel(*this, FlowPanel1, QStringLiteral("AlbumPanel%1").arg(n), p.Name, p.Id, panelWidth,
                                     GUI().ThumbPanelHeight);
        auto *image = new QLabel;
        image->setObjectName(QStringLiteral("AlbumImage%1").arg(n));
        image->setAlignment(Qt::AlignCenter);
        image->setFixedHeight(132);
        image->setPixmap(pictureOf(p.Icon, 132, QStringLiteral("UAW.FS.163")));
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *name = new QLabel(p.Name.trimmed());
        name->setObjectName(QStringLiteral("AlbumLabelName%1").arg(n));
        name->setAlignment(Qt::AlignCenter);
        name->setWordWrap(true);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *desc = new QLabel(centredParagraphs(p.Description));
        desc->setObjectName(QStringLiteral("AlbumLabelDesc%1").arg(n));
        desc->setTextFormat(Qt::RichText);
        desc->setWordWrap(true);
        desc->setOpenExternalLinks(false);
        desc->setFocusPolicy(Qt::NoFocus);
        connect(desc, &QLabel::linkActivated, this, &TForm_AlbumWizard::PanelX_OnAnchorClick);
        panel->addStacked(image, 132);
        panel->addStacked(name);
        panel->addStacked(desc);
        m_productGrid->addWidget(panel, i / columns, i % columns);
        m_productPanels << panel;
    }
    ScrollBox1->verticalScrollBar()->setValue(0);
    FlowPanel1->adjustSize();
    if (!m_productPanels.isEmpty()) {
        ThumbPanel *first = m_productPanels.first();
        first->setFocus(Qt::OtherFocusReason);
        // Focus comes only to a visible window; select it in any case.
        if (ProductPanel != first)
            PanelX_OnEnter(first);
    }
}

void TForm_AlbumWizard::SelectProduct(ThumbPanel *panel)
{
    ProductPanel = panel;
    const auto it = std::find_if(m_products.begin(), m_products.end(),
                                 [panel](const wizard::Product &p) { return p.Id == panel->tag(); });
    if (it == m_products.end())
        return;
    ProductWidth = it->Width;
    ProductHeight = it->Height;
    ProductDpi = it->Dpi;
    ProductIni = wizard::ReadProductParams(it->Params);
    // Grid, materials and scenario depend on the product: built again when reached.
    m_gridDirty = true;
    AdvGroupBox3->hide();
    m_scenario.Clear();
    ASInfoPanel1->hide();
}

// --- Options page -------------------------------------------------------------------------------

QComboBox *TForm_AlbumWizard::priceDropDown(int row) const
{
    return row >= 0 && row < m_dropDowns.size() ? m_dropDowns[row] : nullptr;
}

void TForm_AlbumWizard::BuildPriceGrid()
{
    try {
        db::Transaction &tr = m_master.IBTransactionMaster();
        const int productId = ProductPanel ? ProductPanel->tag() : 0;
        m_grid.Build(wizard::LoadPriceSteps(tr, productId), wizard::LoadOptions(tr, productId), ProductIni,
                     m_master.params().MasterParam(QStringLiteral("inne_wizard"), QStringLiteral("default_page_count"),
                                                   QStringLiteral("1")),
                     CalendarStart, QLocale(), doc::LangTextOr(18006, QStringLiteral("Number of pages")),
                     doc::LangTextOr(18007, QStringLiteral("Calendar starts on")));
        m_gridDirty = false;

        const QList<wizard::PriceGridRow> &rows = m_grid.rows();
        SG1->clearContents();
        SG1->setRowCount(int(rows.size()) + 1);
        m_dropDowns.clear();
        for (int r = 0; r < rows.size(); ++r) {
            const wizard::PriceGridRow &row = rows[r];
            SG1->setItem(r, 0, new QTableWidgetItem(row.name));
            auto *price = new QTableWidgetItem;
            price->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            SG1->setItem(r, 2, price);
            SG1->setItem(r, 3, new QTableWidgetItem);
            QStringList lines;
            for (const auto &c : row.choices)
                lines << c.first << c.second;
            SG1->setItem(r, 4, new QTableWidgetItem(row.kind == wizard::PriceGridRow::Kind::Calendar
                                                        ? QStringLiteral("Calendar")
                                                        : lines.join(u'\n')));
            if (row.kind == wizard::PriceGridRow::Kind::Calendar) {
                auto *button = new QToolButton;
                button->setObjectName(QStringLiteral("CalendarButton"));
                button->setToolButtonStyle(Qt::ToolButtonTextOnly);
                connect(button, &QToolButton::clicked, this, [this, button] {
                    auto *picker = findChild<TForm_Calendar *>();
                    if (!picker)
                        picker = new TForm_Calendar(this);
                    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
                    picker->ShowDatePicker(anchor, this, CalendarStart,
                                           [this](const QDate &d) { CalendarStartPicked(d); });
                });
                SG1->setCellWidget(r, 1, button);
                m_dropDowns << nullptr;
                continue;
            }
            // The drop-down: value and price in two columns.
            auto *combo = new QComboBox;
            combo->setObjectName(QStringLiteral("SG1GridDropDown%1").arg(r));
            auto *model = new QStandardItemModel(0, 2, combo);
            for (const auto &c : row.choices) {
                auto *priceItem = new QStandardItem(c.second);
                priceItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                model->appendRow({new QStandardItem(c.first), priceItem});
            }
            auto *view = new QTreeView;
            view->setHeaderHidden(true);
            view->setRootIsDecorated(false);
            view->setItemsExpandable(false);
            combo->setView(view);
            combo->setModel(model);
            view->setColumnWidth(0, SG1->columnWidth(1));
            view->setColumnHidden(1, r == 0 && m_grid.hidePrices());
            combo->setEnabled(!row.choices.isEmpty());
            connect(combo, &QComboBox::currentIndexChanged, this, [this, r](int index) {
                if (m_stepSync || index < 0)
                    return;
                m_grid.Choose(r, index);
                if (r == 0) {
                    m_stepSync = true;
                    AdvTrackBar1->setValue(m_grid.position());
                    m_stepSync = false;
                }
                refreshPriceGrid();
            });
            SG1->setCellWidget(r, 1, combo);
            m_dropDowns << combo;
        }
        // Footer: the total in a larger font.
        const int footer = int(rows.size());
        auto *totalName = new QTableWidgetItem(doc::LangTextOr(18005, QStringLiteral("Total")));
        totalName->setTextAlignment(Qt::AlignCenter);
        auto *total = new QTableWidgetItem;
        total->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont big = SG1->font();
        big.setPointSize(int(big.pointSizeF() * 1.4));
        big.setBold(true);
        totalName->setFont(big);
        total->setFont(big);
        SG1->setItem(footer, 1, totalName);
        SG1->setItem(footer, 2, total);
        SG1->setRowHeight(footer, int(kRowHeight * 1.3));

        m_stepSync = true;
        AdvTrackBar1->setMaximum(std::max(1, m_grid.stepCount()));
        AdvTrackBar1->setValue(std::max(1, m_grid.position()));
        AdvTrackBar1->setEnabled(m_grid.stepCount() > 1);
        m_stepSync = false;
        refreshPriceGrid();
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UAW.PO.844"), e.message());
    }
}

void TForm_AlbumWizard::refreshPriceGrid()
{
    const QList<wizard::PriceGridRow> &rows = m_grid.rows();
    if (SG1->rowCount() != rows.size() + 1)
        return;
    m_stepSync = true;
    for (int r = 0; r < rows.size(); ++r) {
        const wizard::PriceGridRow &row = rows[r];
        SG1->item(r, 2)->setText(row.price);
        // The stored code shows as its text.
        QString type = row.type;
        if (type == u"A")
            type = doc::LangTextOr(18002, QStringLiteral("album"));
        else if (type == u"K")
            type = doc::LangTextOr(18003, QStringLiteral("page, except one"));
        else if (type == u"R")
            type = doc::LangTextOr(18004, QStringLiteral("page"));
        SG1->item(r, 3)->setText(type);
        SG1->item(r, 3)->setData(Qt::UserRole, row.type);
        if (auto *combo = priceDropDown(r)) {
            const auto it = std::find_if(row.choices.begin(), row.choices.end(),
                                         [&row](const auto &c) { return c.first == row.value; });
            combo->setCurrentIndex(it == row.choices.end() ? -1 : int(it - row.choices.begin()));
        } else if (auto *button = qobject_cast<QToolButton *>(SG1->cellWidget(r, 1))) {
            button->setText(row.value);
        }
    }
    m_stepSync = false;
    const QString total = m_grid.TotalText();
    SG1->item(int(rows.size()), 2)->setText(total);
    Label4->setText(QString::number(m_grid.PageCount()));
    Label16->setText(total);
    Label17->setText(CurrencyText);
}

void TForm_AlbumWizard::AdvTrackBar1Change()
{
    if (m_stepSync)
        return;
    m_grid.SetPosition(AdvTrackBar1->value());
    refreshPriceGrid();
    if (activePage() == wizard::WizardPage::Photos)
        UpdatePhotoMatch();
}

void TForm_AlbumWizard::CalendarStartPicked(const QDate &date)
{
    CalendarStart = date;
    m_grid.SetCalendarStart(date);
    refreshPriceGrid();
}

void TForm_AlbumWizard::LoadCoverMaterials()
{
    try {
        ClearThumbPanels(m_materialPanels);
        MaterialPanel = nullptr;
        if (ProductIni.Materials.isEmpty()) {
            AdvGroupBox3->hide();
            return;
        }
        AdvGroupBox3->show();
        const int h = ScrollBox2->height();
        const int s = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QList<wizard::CoverMaterial> materials =
            wizard::LoadCoverMaterials(m_master.IBTransactionMaster(), ProductIni.Materials);
        for (int i = 0; i < materials.size(); ++i) {
            const wizard::CoverMaterial &m = materials[i];
            const int n = i + 1;
            auto *panel = new ThumbPanel(*this, FlowPanel2, QStringLiteral("SkoraPanel%1").arg(n), m.Name, m.Id, 150,
                                         h - s - 6 - 2 * kPanelMargin);
            panel->setToolTip(m.Name);
            auto *image = new QLabel;
            image->setObjectName(QStringLiteral("SkoraImage%1").arg(n));
            image->setAlignment(Qt::AlignCenter);
            image->setPixmap(pictureOf(m.Picture, std::max(8, h - s - 30 - 2 * kPanelMargin), QStringLiteral("UWZ.WS.976")));
            image->setScaledContents(false);
            image->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto *name = new QLabel;
            name->setObjectName(QStringLiteral("SkoraLabel%1").arg(n));
            name->setAlignment(Qt::AlignCenter);
            name->setText(name->fontMetrics().elidedText(m.Name, Qt::ElideRight, 140));
            name->setAttribute(Qt::WA_TransparentForMouseEvents);
            const int imageHeight = panel->height() - name->sizeHint().height() - 8;
            panel->addStacked(image, imageHeight);
            panel->addStacked(name);
            m_materialRow->addWidget(panel);
            m_materialPanels << panel;
        }
        if (!m_materialPanels.isEmpty()) {
            // The first material is chosen without a click, and not focused.
            MaterialPanel = m_materialPanels.first();
            MaterialPanel->setFill(ThumbPanel::Fill::Selected);
        }
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UWZ.WS.976"), e.message());
    }
}

// --- Scenario page ------------------------------------------------------------------------------

void TForm_AlbumWizard::ListScenarios()
{
    try {
        LoadScenario(QString());
        ALModel = ProductIni.ALModel;
        // The library lists the model's scenarios; the user chooses one in it.
        if (m_scenarioSource.setFileMask)
            m_scenarioSource.setFileMask(wizard::ScenarioFileMask(ALModel));
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UWZ.WS.1005"), e.message());
    }
}

void TForm_AlbumWizard::showScenarioPreview(bool on)
{
    ASInfoPanel1->setVisible(on);
}

void TForm_AlbumWizard::LoadScenario(const QString &path)
{
    m_preview = QImage();
    Image1->clear();
    showScenarioPreview(false);
    m_scenario.Clear();
    Scenario = {};
    ScenarioPath.clear();

    if (path.isEmpty() || !QFileInfo::exists(path)) {
        // The panel's own text (no scenario, an empty album) shows again.
        QPalette p = AdvPanel2->palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, Qt::black);
        AdvPanel2->setPalette(p);
        m_noScenario->setPalette(p);
        UpdateWizardButtons(true);
        return;
    }
    try {
        if (std::optional<QImage> preview = imaging::loadImageFileIfExists(wizard::ScenarioPreviewPath(path))) {
            m_preview = *preview;
            Image1->setPixmap(QPixmap::fromImage(
                m_preview.scaled(AdvPanel2->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UAW.ZS.954"), e.message());
    }
    try {
        m_scenario.Load(path);
        ShowScenarioInfo();
        Scenario = wizard::ReadScenarioGroup(m_scenario.group());
        ScenarioPath = path;
        showScenarioPreview(true);
    } catch (const Exception &e) {
        m_scenario.Clear();
        Scenario = {};
        doc::LogError(QStringLiteral("UAW.ZS.954"), doc::LangTextOr(18008, QStringLiteral("The scenario could not be read:"))
                                                        + u'\n' + path + QStringLiteral("\n\n") + e.message());
    }
    UpdateWizardButtons(true);
}

void TForm_AlbumWizard::ShowScenarioInfo()
{
    m_scenarioInfo = wizard::ReadScenarioInfo(m_scenario.info());
    const wizard::ScenarioInfo &info = m_scenarioInfo;

    const doc::FontSpec nameFont = doc::TextToFont(info.NameFont);
    ASInfoPanel2->setText(info.Name);
    ASInfoPanel2->setAlignment(alignmentOf(info.NameAlign));
    ASInfoPanel2->setFont(nameFont.toQFont());
    // The labels are styled transparent, so their colour goes through the style sheet too.
    ASInfoPanel2->setStyleSheet(
        QStringLiteral("background: transparent; color: %1;").arg(colorOfTColor(nameFont.Color).name()));

    const doc::FontSpec descFont = doc::TextToFont(info.DescFont);
    m_scenarioHtml->setText(wizard::ScenarioDescriptionHtml(info.Desc, info.DescAlign));
    m_scenarioHtml->setAlignment(alignmentOf(info.DescAlign));
    m_scenarioHtml->setFont(descFont.toQFont());
    m_scenarioHtml->setStyleSheet(
        QStringLiteral("background: transparent; color: %1;").arg(colorOfTColor(descFont.Color).name()));

    const QColor fill = colorOfText(info.IPColor);
    ASInfoPanel1->setStyleSheet(QStringLiteral("#ASInfoPanel1 { background-color: rgba(%1, %2, %3, %4); border: none; }")
                                    .arg(fill.red())
                                    .arg(fill.green())
                                    .arg(fill.blue())
                                    .arg(fill.alpha()));
    ASInfoPanel1->layout()->setContentsMargins(info.IPPadding, info.IPPadding, info.IPPadding, info.IPPadding);
    PlaceScenarioInfoPanel();

    // The panel and its text take the scenario's colour, which hides the no-scenario text.
    const QColor bg = colorOfText(info.BgColor);
    QPalette p = AdvPanel2->palette();
    p.setColor(QPalette::Window, QColor(bg.red(), bg.green(), bg.blue()));
    p.setColor(QPalette::WindowText, QColor(bg.red(), bg.green(), bg.blue()));
    AdvPanel2->setPalette(p);
    m_noScenario->setPalette(p);
}

void TForm_AlbumWizard::PlaceScenarioInfoPanel()
{
    if (!AdvPanel2 || !m_scenario.active())
        return;
    ASInfoPanel1->setGeometry(wizard::PlaceScenarioInfoPanel(AdvPanel2->width(), AdvPanel2->height(), m_scenarioInfo));
    ASInfoPanel1->raise();
}


// --- Photo step ---------------------------------------------------------------------------------

void TForm_AlbumWizard::setScenarioSource(ScenarioSource source)
{
    QWidget *before = m_scenarioSource.widget;
    m_scenarioSource = std::move(source);
    if (m_scenarioSource.widget && m_scenarioSource.widget != before)
        AdvPanel3->layout()->addWidget(m_scenarioSource.widget);
}

void TForm_AlbumWizard::setPhotoSource(PhotoSource source)
{
    if (m_photoSource.widget == source.widget) {
        m_photoSource = std::move(source);
        return;
    }
    m_photoSource = std::move(source);
    if (m_photoSource.widget)
        static_cast<QVBoxLayout *>(AdvPanel4->layout())->insertWidget(0, m_photoSource.widget, 1);
}

QStringList TForm_AlbumWizard::ListPanelPhotos() const
{
    return m_photos.paths();
}

int TForm_AlbumWizard::MiddleSheets() const
{
    int middle = SheetCount() - Scenario.CountA - Scenario.CountC;
    if (ProductIni.HasCover && ProductIni.CoverKind.contains(QStringLiteral("SKORA")))
        --middle;
    return middle;
}

void TForm_AlbumWizard::UpdatePhotoMatch()
{
    const int n = m_photos.count();
    Label9->setText(QString::number(n));
    FlowPanel3->setInactive(!m_scenario.active());
    if (!m_scenario.active()) {
        m_match = {};
        m_match.placesText = QStringLiteral("0");
    } else {
        m_match = wizard::MatchPhotos(ComboBox1->currentIndex() == 1, n, MiddleSheets(), Scenario.EdgePhotoCount,
                                      Scenario.MiddlePhotoCounts, Scenario.MinMiddlePhotos, Scenario.MaxMiddlePhotos,
                                      PageCount());
    }
    Label7->setText(m_match.placesText);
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
    m_matchRed = m_scenario.active() && m_match.colour == wizard::MatchColour::Over;
    UpdateWizardButtons(true);
}

bool TForm_AlbumWizard::ConfirmPhotoCount(int n)
{
    const int places = m_scenario.active() ? m_match.places : 0;
    if (places >= n + m_photos.count())
        return true;
    const QString text = doc::LangText(18009, places) + u'\n' + doc::LangText(18010, n) + QStringLiteral("\n\n")
                         + doc::LangTextOr(18011, QStringLiteral("Add them all the same?"));
    return DialogService::question(doc::LangTextOr(18012, QStringLiteral("Too many photos")), text);
}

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
        const QSize target = size.scaled(200, 200, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        thumb = imaging::loadImageFile(path, {target});
    } catch (const Exception &) {
        thumb.load(m_programDir + QStringLiteral("Images/MiniBgError.png"));
    }
    FlowPanel3->setThumbnail(path, thumb);
}

void TForm_AlbumWizard::AddPhotosToPanel(const QStringList &paths)
{
    doc::BusyCursor busy(applicationBusyCursor());
    UpdateWizardButtons(false);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!paths.isEmpty() && ConfirmPhotoCount(int(paths.size()))) {
        for (const QString &path : paths)
            AddPhotoPanel(path);
        m_photos.setSelected(paths);
        FlowPanel3->setFocus();
        RefreshPhotoSelection();
        UpdatePhotoMatch();
        RefreshAddedMarks();
    }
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
        doc::BusyCursor busy(applicationBusyCursor());
        int visits = 0;
        // The scan lets the window paint; closing the wizard ends it.
        found = wizard::ScanFolderForPhotos(folder, [&] {
            if (++visits % 16 == 0)
                QApplication::processEvents();
            return isVisible();
        });
    }
    if (isVisible())
        AddPhotosToPanel(found);
}

void TForm_AlbumWizard::PhotoListDoubleClicked(const QString &path)
{
    // A double click adds without the question, even beyond the places.
    AddPhotoPanel(path);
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

void TForm_AlbumWizard::MovePhotoPanel(const QString &target)
{
    if (m_photos.moveCurrentTo(target))
        FlowPanel3->panelsChanged();
}

void TForm_AlbumWizard::RefreshPhotoSelection()
{
    FlowPanel3->update();
}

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
    if (activePage() != wizard::WizardPage::Photos)
        return;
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
    if (!m_photos.current().isEmpty() && m_photoSource.showPreview)
        m_photoSource.showPreview(m_photos.current(), AdvPanel5);
}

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

// --- Generation step ----------------------------------------------------------------------------

void TForm_AlbumWizard::ShowSummary()
{
    QList<QPair<QString, QString>> rows;
    rows << qMakePair(doc::LangTextOr(18017, QStringLiteral("Category")), AdvOfficePager1->tabText(AdvOfficePager1->currentIndex()));
    rows << qMakePair(doc::LangTextOr(18018, QStringLiteral("Product")), ProductPanel ? ProductPanel->caption() : QString());
    QString cover;
    const bool material = AdvGroupBox3->isVisibleTo(tsOpcje) && MaterialPanel;
    if (!ProductIni.HasCover)
        cover = doc::LangTextOr(18019, QStringLiteral("No cover"));
    else if (ProductIni.CoverKind == u"FOTO")
        cover = doc::LangTextOr(18020, QStringLiteral("Photo cover"));
    else if (ProductIni.CoverKind == u"SKORA" && material)
        cover = MaterialPanel->caption();
    else if (ProductIni.CoverKind == u"SKORA+FOTKA" && material)
        cover = MaterialPanel->caption() + QStringLiteral(". ") + doc::LangTextOr(18021, QStringLiteral("With a photo window"));
    else if (ProductIni.CoverKind == u"OPOUCH")
        cover = doc::LangTextOr(18022, QStringLiteral("Photo pouch"));
    else
        cover = ProductIni.CoverKind;
    rows << qMakePair(doc::LangTextOr(18023, QStringLiteral("Cover")), cover);
    for (const wizard::PriceGridRow &row : m_grid.rows())
        rows << qMakePair(row.name, row.value);
    if (!ProductIni.HidePrices)
        rows << qMakePair(doc::LangTextOr(18024, QStringLiteral("Price")), Label16->text() + u' ' + Label17->text());
    SG2->setRowCount(int(rows.size()));
    QFont bold = SG2->font();
    bold.setBold(true);
    for (int r = 0; r < rows.size(); ++r) {
        auto *name = new QTableWidgetItem(rows[r].first);
        name->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *value = new QTableWidgetItem(rows[r].second);
        value->setFont(bold);
        SG2->setItem(r, 0, name);
        SG2->setItem(r, 1, value);
    }
    SG2->setMinimumHeight(std::min(600, int(rows.size()) * kRowHeight + 4));
    WarnWithoutScenario();
}

void TForm_AlbumWizard::WarnWithoutScenario()
{
    if (m_scenario.active())
        return;
    QString text = doc::LangTextOr(18025, QStringLiteral("No scenario chosen.")) + u'\n'
                   + doc::LangTextOr(18026, QStringLiteral("The album is created with empty pages."));
    if (m_photos.count() > 0)
        text += u'\n' + doc::LangTextOr(18027, QStringLiteral("The selected photos are not placed."));
    DialogService::information(windowTitle(), text.trimmed());
}

wizard::GenerationRequest TForm_AlbumWizard::BuildGenerationRequest() const
{
    wizard::GenerationRequest r;
    r.companyId = m_generation.companyId;
    r.categoryId = CategoryId;
    r.categoryName = AdvOfficePager1->tabText(AdvOfficePager1->currentIndex());
    if (ProductPanel) {
        r.productId = ProductPanel->tag();
        r.productName = ProductPanel->caption();
        for (const wizard::Product &p : m_products)
            if (p.Id == r.productId)
                r.productParams = p.Params;
    }
    r.productWidth = ProductWidth;
    r.productHeight = ProductHeight;
    r.productDpi = ProductDpi;
    r.priceText = Label16->text();
    r.currencyText = Label17->text();
    for (const wizard::PriceGridRow &row : m_grid.rows())
        r.priceRows << wizard::GenerationPriceRow{row.name, row.value, row.price, row.type};
    r.sheetCount = SheetCount();
    if (MaterialPanel) {
        r.materialId = MaterialPanel->tag();
        r.materialName = MaterialPanel->caption();
        try {
            for (const wizard::CoverMaterial &m :
                 wizard::LoadCoverMaterials(m_master.IBTransactionMaster(), {MaterialPanel->tag()})) {
                r.materialPicture = m.Picture;
                r.materialLayout = m.Layout;
            }
        } catch (const Exception &e) {
            doc::LogError(QStringLiteral("UAW.MCB.2790"), e.message());
        }
    }
    r.calendarStart = CalendarStart;
    r.scenarioPath = m_scenario.active() ? ScenarioPath : QString();
    r.placesToPhotos = ComboBox1->currentIndex() == 1;
    r.photos = ListPanelPhotos();
    return r;
}

void TForm_AlbumWizard::progress(int position, int max, const QString &text)
{
    AdvSmoothProgressBar1->setMaximum(std::max(1, max));
    AdvSmoothProgressBar1->setValue(std::min(position, std::max(1, max)));
    AdvSmoothProgressBar1->setFormat(u' ' + text);
    AdvSmoothProgressBar1->repaint();
    if (QWidget *main = parentWidget())
        main->setWindowTitle(QString::number(position * 100 / std::max(1, max)) + QStringLiteral("% - ")
                             + doc::LangTextOr(1000, QStringLiteral("Zorvintelle")));
}

void TForm_AlbumWizard::processEvents()
{
    QApplication::processEvents();
}

void TForm_AlbumWizard::aStopExecute()
{
    if (DialogService::question(doc::LangTextOr(1000, QStringLiteral("Zorvintelle")),
                                doc::LangTextOr(18016, QStringLiteral("Stop generating the album?"))))
        m_running = false;
}

void TForm_AlbumWizard::aGenerateExecute()
{
    if (m_running || m_finishing)
        return;
    const QString file = DialogService::saveFile(
        windowTitle(), m_generation.lastAlbumDir,
        {doc::LangTextOr(1003, QStringLiteral("Albums")) + QStringLiteral(" (*.kdv2 *.fdb)"), doc::LangTextOr(1004, QStringLiteral("All files")) + QStringLiteral(" (*)")},
        QStringLiteral("kdv2"));
    if (file.isEmpty()) {
        UpdateWizardButtons(true);
        return;
    }
    m_generation.lastAlbumDir = QFileInfo(file).absolutePath() + u'/';
    const wizard::GenerationRequest request = BuildGenerationRequest();

    btnGenerate->hide();
    btnStop->show();
    UpdateWizardButtons(false);
    AdvSmoothProgressBar1->setValue(0);
    AdvSmoothProgressBar1->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_lastFile = file;
    m_lastGeneration = wizard::GenerateAlbumFile(request, file, m_generation.folders, m_generation.credentials, *this,
                                                 m_generation.calendars);
    QApplication::restoreOverrideCursor();
    if (QWidget *main = parentWidget())
        main->setWindowTitle(doc::LangTextOr(1000, QStringLiteral("Zorvintelle")));

    // The photos placed are used up: a second Generate after a Stop takes the rest.
    const QStringList remaining = m_lastGeneration.remaining;
    {
        QStringList used;
        for (const QString &p : m_photos.paths())
            if (!remaining.contains(p))
                used << p;
        m_photos.setSelected(used);
        m_photos.deleteSelected();
        FlowPanel3->panelsChanged();
        RefreshAddedMarks();
    }
    CalendarStart = m_lastGeneration.calendarStart;

    // Finishing: the controls come back once, whatever the outcome.
    m_finishing = true;
    btnGenerate->show();
    btnStop->hide();
    AdvSmoothProgressBar1->hide();
    AdvSmoothProgressBar1->setValue(0);
    // Every box that ends a run names the sheets a failure left missing or half made and the
    // photos it could not read (their places stay empty).
    const QString unreadable = wizard::UnreadablePhotosText(m_lastGeneration.unreadable);
    const QString failedSheets = wizard::FailedSheetsText(m_lastGeneration.failedSheets);
    auto withWhatFailed = [&](QString text) {
        for (const QString &more : {failedSheets, unreadable})
            if (!more.isEmpty())
                text += QStringLiteral("\n\n") + more;
        return text;
    };
    using Status = wizard::GenerationResult::Status;
    switch (m_lastGeneration.status) {
    case Status::Completed:
        DialogService::flashMainWindow();
        if (failedSheets.isEmpty())
            DialogService::information(windowTitle(), withWhatFailed(doc::LangTextOr(18032, QStringLiteral("The album is ready."))));
        else
            DialogService::warning(windowTitle(), withWhatFailed(doc::LangTextOr(18032, QStringLiteral("The album is ready."))));
        if (m_generation.openAlbum)
            m_generation.openAlbum(file);
        m_finishing = false;
        accept();
        return;
    case Status::Failed:
        if (!m_lastGeneration.message.isEmpty())
            DialogService::warning(windowTitle(), withWhatFailed(doc::LangTextOr(18014, QStringLiteral("The album was not generated."))
                                                                 + u'\n' + m_lastGeneration.message));
        else
            DialogService::information(windowTitle(),
                                       withWhatFailed(doc::LangTextOr(18033, QStringLiteral("The album was not completed."))));
        break;
    case Status::Stopped:
        DialogService::information(windowTitle(),
                                   withWhatFailed(doc::LangTextOr(18033, QStringLiteral("The album was not completed."))));
        break;
    case Status::NoTemplate:
    case Status::CopyFailed:
        break;
    }
    m_finishing = false;
    UpdateWizardButtons(true);
}

} // namespace zv::ws
