/*
 * Leads the user through testing the album, giving the customer data and generating and sending
 * the pages. FormShow() prepares each opening and FormClose() undoes it, so one window can be
 * shown again. Controls are enabled in one place, UpdateOrderSteps(), from the step, the order
 * description and the work under way, and must be refreshed when one of these changes. The window
 * is also the view of the upload, whose progress calls end in the log and the grid's row bars.
 * Closing goes through done(), which refuses during a run and waits for a reply fetch.
 */
#include "workspace/send_order/form_send_order.h"

#include "document/album.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "document/params.h"
#include "editors/frame_tabela.h"
#include "order/save_to_disk.h"
#include "platform/net/net.h"
#include "platform/web/web_view.h"
#include "render/gen_arkusz.h"
#include "render/gen_arkusz_render.h"
#include "workspace/common/dialog_service.h"
#include "workspace/send_order/page_grid.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>
#include <utility>

namespace zv::ws {

namespace {

const QString kTag = QStringLiteral("USO.FS.0");
constexpr int kCentredWidth = 500;

// Column order of SG1. The last two are hidden and carry the ids that SG1DblClickCell() reads
// back.
enum ProblemColumn { pcNumber = 0, pcText = 1, pcPicture = 2, pcSheet = 3, pcObject = 4 };

// A button that follows its action: text and enabled state are copied now and again at each
// change, so UpdateOrderSteps() need only touch the actions. The button is the connection's
// context, so the link ends with it.
QPushButton *actionButton(QAction *action, QWidget *parent)
{
    auto *b = new QPushButton(action->text(), parent);
    // QDialog makes its push buttons auto-default, and Enter would then press one of them.
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setObjectName(QStringLiteral("btn") + action->objectName());
    b->setEnabled(action->isEnabled());
    QObject::connect(action, &QAction::changed, b, [b, action] {
        b->setEnabled(action->isEnabled());
        b->setText(action->text());
    });
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    return b;
}

// The lab's page and the grid are centred with this width, as the group box is.
void CentreByMargins(QWidget *control, int width)
{
    control->setMaximumWidth(width);
}

// Lets the save-to-disk routine talk to the user and the page grid without knowing either. It
// keeps a reference to the grid, so it must not outlive it; aSaveExecute() makes one on the stack
// for a single save.
class SaveView : public order::SaveToDiskView {
public:
    explicit SaveView(TFramePageGrid &grid) : m_grid(grid) {}
    QString ChooseFolder(const QString &start) override
    {
        return DialogService::chooseFolder(doc::LangText(19010), start);
    }
    void ShowMessage(const QString &text) override { DialogService::information(QString(), text); }
    void SetBusy(bool busy) override
    {
        // Override cursors form a stack, so each true needs its false, or the wait cursor stays.
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    void ResetRow(int row) override
    {
        // The reset comes first and the two flags after it, so the row ends unticked whatever the
        // reset sets; the refresh then shows the final state.
        m_grid.model().ResetPageRow(row, false);
        m_grid.model().row(row).Checked = false;
        m_grid.model().row(row).FontBlack = false;
        m_grid.refreshRow(row);
    }

private:
    TFramePageGrid &m_grid;
};

} // namespace

TForm_SendOrder::TForm_SendOrder(SendOrderContext context, QWidget *parent) : QDialog(parent), m_ctx(std::move(context))
{
    // File names are later appended to these directly, so "C:/Album" becomes "C:/Album/". An empty
    // one stays empty, since a lone slash would point at the root.
    for (QString *dir : {&m_ctx.programDir, &m_ctx.dataDir, &m_ctx.tempDir})
        if (!dir->isEmpty() && !dir->endsWith(u'/'))
            *dir += u'/';
    setObjectName(QStringLiteral("Form_SendOrder"));
    setWindowTitle(doc::LangText(19000));
    setMinimumSize(750, 550);
    setSizeGripEnabled(false);

    m_aBack = new QAction(QStringLiteral("Back"), this);
    m_aBack->setObjectName(QStringLiteral("aBack"));
    m_aNext = new QAction(QStringLiteral("Next"), this);
    m_aNext->setObjectName(QStringLiteral("aNext"));
    m_aCancel = new QAction(QStringLiteral("Cancel"), this);
    m_aCancel->setObjectName(QStringLiteral("aCancel"));
    m_aSend = new QAction(QStringLiteral("Send order"), this);
    m_aSend->setObjectName(QStringLiteral("aSend"));
    m_aSave = new QAction(QStringLiteral("Save to disk"), this);
    m_aSave->setObjectName(QStringLiteral("aSave"));
    // m_step counts from 1 and setStep() takes an index from 0, hence the 2: Back on step 3 calls
    // setStep(1), which is step 2.
    connect(m_aBack, &QAction::triggered, this, [this] {
        if (m_step > 1)
            setStep(m_step - 2);
        UpdateOrderSteps(true);
    });
    // Here the two countings cancel out: on step 1, setStep(1) opens step 2. On the last step
    // nothing moves.
    connect(m_aNext, &QAction::triggered, this, [this] {
        if (m_step < order::kOrderStepCount)
            setStep(m_step);
        UpdateOrderSteps(true);
    });
    connect(m_aCancel, &QAction::triggered, this, [this] { done(2); });
    connect(m_aSend, &QAction::triggered, this, &TForm_SendOrder::aSendExecute);
    connect(m_aSave, &QAction::triggered, this, &TForm_SendOrder::aSaveExecute);

    // The step control: three items; it takes no keys, so steps change only by buttons and clicks.
    m_stepControl = new QWidget(this);
    m_stepControl->setObjectName(QStringLiteral("AdvSmoothStepControl1"));
    auto *stepLayout = new QHBoxLayout(m_stepControl);
    const QString stepNames[] = {QStringLiteral("Album testing"), QStringLiteral("Customer Data"),
                                 QStringLiteral("Generating and sending album.")};
    for (int i = 0; i < order::kOrderStepCount; ++i) {
        auto *item = new QToolButton(m_stepControl);
        item->setObjectName(QStringLiteral("step%1").arg(i));
        item->setText(QStringLiteral("%1. %2").arg(i + 1).arg(stepNames[i]));
        item->setCheckable(true);
        item->setFocusPolicy(Qt::NoFocus);
        item->setToolButtonStyle(Qt::ToolButtonTextOnly);
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        item->setMinimumHeight(36);
        // A click on a checkable button toggles it, so clicking the current step would uncheck it;
        // it is checked again whether or not the step changed.
        connect(item, &QToolButton::clicked, this, [this, i] {
            if (i + 1 != m_step)
                setStep(i);
            m_stepItems[i]->setChecked(true);
        });
        stepLayout->addWidget(item);
        m_stepItems[i] = item;
    }

    m_pager = new QStackedWidget(this);
    m_pager->setObjectName(QStringLiteral("AdvSmoothTabPager1"));
    const char *pageNames[] = {"tsTestowanie", "tsDaneKlienta", "tsGenerujWyslij"};
    const char *labelNames[] = {"HTMLabel2", "HTMLabel3", "HTMLabel4"};
    for (int i = 0; i < order::kOrderStepCount; ++i) {
        m_pages[i] = new QWidget(m_pager);
        m_pages[i]->setObjectName(QString::fromLatin1(pageNames[i]));
        auto *layout = new QVBoxLayout(m_pages[i]);
        m_stepLabels[i] = new QLabel(m_pages[i]);
        m_stepLabels[i]->setObjectName(QString::fromLatin1(labelNames[i]));
        m_stepLabels[i]->setTextFormat(Qt::RichText);
        m_stepLabels[i]->setWordWrap(true);
        m_stepLabels[i]->hide();
        layout->addWidget(m_stepLabels[i]);
        m_pager->addWidget(m_pages[i]);
    }

    // Page 1: the problems.
    AdvGroupBox2 = new QGroupBox(m_pages[0]);
    AdvGroupBox2->setObjectName(QStringLiteral("AdvGroupBox2"));
    auto *groupLayout = new QVBoxLayout(AdvGroupBox2);
    SG1 = new QTableWidget(0, 5, AdvGroupBox2);
    SG1->setObjectName(QStringLiteral("SG1"));
    SG1->setSelectionBehavior(QAbstractItemView::SelectRows);
    SG1->setSelectionMode(QAbstractItemView::SingleSelection);
    SG1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG1->verticalHeader()->hide();
    SG1->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("Page number, description of error"),
                                    QString(), QString(), QString()});
    const int widths[] = {30, 350, 30, 20, 20};
    for (int c = 0; c < 5; ++c)
        SG1->setColumnWidth(c, widths[c]);
    SG1->horizontalHeader()->setSectionResizeMode(pcText, QHeaderView::Stretch);
    SG1->setColumnHidden(pcSheet, true);
    SG1->setColumnHidden(pcObject, true);
    // The table counts data rows from 0, while SG1DblClickCell() keeps 0 for a header row, so the
    // first problem arrives as row 1.
    connect(SG1, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { SG1DblClickCell(r + 1, c); });
    Label1 = new QLabel(AdvGroupBox2);
    Label1->setObjectName(QStringLiteral("Label1"));
    groupLayout->addWidget(SG1, 1);
    groupLayout->addWidget(Label1);
    CentreByMargins(AdvGroupBox2, kCentredWidth);
    static_cast<QVBoxLayout *>(m_pages[0]->layout())->addWidget(AdvGroupBox2, 1, Qt::AlignHCenter);

    // Page 2: the customer data (made at every show), the price at the bottom.
    HTMLabel1 = new QLabel(m_pages[1]);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->setTextFormat(Qt::RichText);
    // An empty place for the grid or web view, which live from one show to the close;
    // SetupCustomerDataPage() finds it again by its object name.
    auto *customerHolder = new QWidget(m_pages[1]);
    customerHolder->setObjectName(QStringLiteral("customerHolder"));
    new QVBoxLayout(customerHolder);
    customerHolder->layout()->setContentsMargins(0, 0, 0, 0);
    static_cast<QVBoxLayout *>(m_pages[1]->layout())->addWidget(customerHolder, 1);
    m_pages[1]->layout()->addWidget(HTMLabel1);

    // Page 3: the page grid and preview, or the send log.
    order::PrintFiles::Config config{m_ctx.tempDir, m_ctx.companyId};
    m_pageGrid = new TFramePageGrid(m_ctx.album, m_ctx.render, config, m_pages[2]);
    // During a run the grid's own updates must not enable the steps again, so the flag passed is
    // the opposite of running().
    m_pageGrid->setUpdateHook([this] { UpdateOrderSteps(!running()); });
    // Stop is the wizard's: it asks first and also ends a send.
    disconnect(m_pageGrid->aStop(), &QAction::triggered, nullptr, nullptr);
    connect(m_pageGrid->aStop(), &QAction::triggered, this, &TForm_SendOrder::aStopExecute);
    connect(m_pageGrid, &TFramePageGrid::generatedCountChanged, this, [this] { UpdateOrderSteps(!running()); });
    AdvMemo1 = new QPlainTextEdit(m_pages[2]);
    AdvMemo1->setObjectName(QStringLiteral("AdvMemo1"));
    AdvMemo1->setReadOnly(true);
    // In the preview's place, so the grid's upload bars and Stop stay in view during a send.
    m_pageGrid->setLogWidget(AdvMemo1);
    auto *sendBar = new QHBoxLayout;
    sendBar->addStretch();
    sendBar->addWidget(actionButton(m_aSave, m_pages[2]));
    sendBar->addWidget(actionButton(m_aSend, m_pages[2]));
    auto *page3 = static_cast<QVBoxLayout *>(m_pages[2]->layout());
    page3->addWidget(m_pageGrid, 1);
    page3->addLayout(sendBar);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(actionButton(m_aBack, this));
    bottom->addWidget(actionButton(m_aNext, this));
    bottom->addWidget(actionButton(m_aCancel, this));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_stepControl);
    layout->addWidget(m_pager, 1);
    layout->addLayout(bottom);
    // Needs the finished page layouts, because it moves each label to the top or the bottom of its
    // page.
    ShowStepTexts();
}

TForm_SendOrder::~TForm_SendOrder() = default;

QAction *TForm_SendOrder::aStop() const
{
    return m_pageGrid->aStop();
}

QAction *TForm_SendOrder::aGenPage() const
{
    return m_pageGrid->aGenPage();
}

QAction *TForm_SendOrder::aGenAllPages() const
{
    return m_pageGrid->aGenAllPages();
}

QLabel *TForm_SendOrder::stepLabel(int step) const
{
    return m_stepLabels[step - 1];
}

// True during a send or a generation. A reply fetch is not counted here: it has its own flag,
// since closing during it is put off and not refused.
bool TForm_SendOrder::running() const
{
    return m_sending || m_pageGrid->files().running();
}

void TForm_SendOrder::ShowStepTexts()
{
    const QString section = QStringLiteral("zamowienie");
    for (int i = 0; i < order::kOrderStepCount; ++i) {
        const QString n = QString::number(i + 1);
        // "0", also the default, puts the text above the page's content, any other value below.
        // The label is taken out first, because its place in the layout may change.
        const bool top = m_ctx.master.MasterParam(section, QStringLiteral("krok") + n + QStringLiteral("tekstpoz"),
                                                  QStringLiteral("0"))
                         == u"0";
        auto *layout = static_cast<QVBoxLayout *>(m_pages[i]->layout());
        layout->removeWidget(m_stepLabels[i]);
        if (top)
            layout->insertWidget(0, m_stepLabels[i]);
        else
            layout->addWidget(m_stepLabels[i]);
        const QString text = m_ctx.master.MasterParam(section, QStringLiteral("krok") + n + QStringLiteral("tekst"), {});
        m_stepLabels[i]->setText(text);
        // An empty label would still take up room in the layout.
        m_stepLabels[i]->setVisible(!text.isEmpty());
    }
}

// True also when no row is ticked. Row 0 is skipped as the grid's heading, and rows without a
// check box, such as those added for an upload, don't count.
bool TForm_SendOrder::everyTickedGenerated() const
{
    const order::PageGridModel &m = m_pageGrid->model();
    for (int r = 1; r < m.rowCount(); ++r)
        if (m.row(r).HasCheckBox && m.row(r).Checked && m.row(r).State == u"0")
            return false;
    return true;
}

// Gathers the whole state afresh and leaves the decision to ComputeOrderSteps(), so callers need
// not know which control depends on what. Change the members first and call this after, or the
// controls show the state before.
void TForm_SendOrder::UpdateOrderSteps(bool enable)
{
    order::OrderStepInput in;
    in.step = m_step;
    in.enable = enable;
    in.running = running();
    in.descriptionLines = int(m_description.size());
    in.generatedCount = m_pageGrid->model().GeneratedCount;
    in.everyTickedGenerated = everyTickedGenerated();
    // There is no upload object before the first show or after a close, and the grid's hook can
    // still call in then.
    in.ftpUsable = m_upload && m_upload->ftpUsable();
    in.fetchingReply = m_replyFetch;
    const order::OrderStepState s = order::ComputeOrderSteps(in);
    m_stepControl->setEnabled(s.stepControl);
    for (int i = 0; i < order::kOrderStepCount; ++i)
        m_stepItems[i]->setEnabled(s.items[i]);
    m_aBack->setEnabled(s.aBack);
    m_aNext->setEnabled(s.aNext);
    m_aCancel->setEnabled(s.aCancel);
    m_pageGrid->aGenPage()->setEnabled(s.aGenPage);
    m_pageGrid->aGenAllPages()->setEnabled(s.aGenAllPages);
    m_aSave->setEnabled(s.aSave);
    m_aSend->setEnabled(s.aSend);
    m_pageGrid->aStop()->setEnabled(s.aStop);
    m_pageGrid->SG2()->setEnabled(s.pageGrid);
}

// Takes an index from 0; one outside the steps is ignored. The pager, the step items and m_step
// change together here, so go through this method rather than set one of them.
void TForm_SendOrder::setStep(int index)
{
    if (index < 0 || index >= order::kOrderStepCount)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Locks the controls under the old step while the page changes; the call further down opens
    // them for the new one.
    UpdateOrderSteps(false);
    QApplication::restoreOverrideCursor();
    m_step = index + 1;
    for (int i = 0; i < order::kOrderStepCount; ++i)
        m_stepItems[i]->setChecked(i == index);
    m_pager->setCurrentIndex(index);
    // Must come before the trigger below: a disabled QAction ignores trigger(), and the generating
    // action is enabled according to the new step.
    UpdateOrderSteps(true);
    // Coming back to step 3 after generating does not start another run.
    if (m_step == 3 && m_pageGrid->model().GeneratedCount == 0 && isVisible())
        m_pageGrid->aGenAllPages()->trigger();
}

void TForm_SendOrder::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance after minimising; running
    // FormShow() then would throw away the work of this opening.
    if (!event->spontaneous())
        FormShow();
}

// Starts an opening from scratch: back to step 1, the album checked, the customer page built, the
// upload objects and the page grid filled. FormClose() is its counterpart, so whatever is made or
// attached here must be released there.
void TForm_SendOrder::FormShow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (QScreen *screen = this->screen()) {
        const QRect work = screen->availableGeometry();
        // Leaves 20 pixels free on each side: a work area of 1920 x 1040 gives 1880 x 1000.
        setGeometry(work.adjusted(20, 20, -20, -20));
    }
    m_step = 1;
    for (int i = 0; i < order::kOrderStepCount; ++i)
        m_stepItems[i]->setChecked(i == 0);
    m_pager->setCurrentIndex(0);
    // Zero means that no problem was picked, so a choice from the last opening can't be taken for
    // a new one.
    m_problemSheet = m_problemObject = 0;

    const QString images = m_ctx.programDir + QStringLiteral("Images/");
    const char *pictures[] = {"SymbolOK.png", "SymbolErr1.png", "SymbolErr2.png", "SymbolErr3.png"};
    // Loaded ahead of CheckAlbum(), which puts them into the cells; a picture that fails to load
    // stays null and its cell stays empty.
    for (int i = 0; i < 4; ++i)
        m_pictures[i].load(images + QString::fromLatin1(pictures[i]));

    CheckAlbum();

    m_description.clear();
    // Sets m_mode, which the next line tests. Only the grid can give a description at once; a web
    // page gives one when its reply arrives.
    SetupCustomerDataPage();
    if (m_mode == u"GRID")
        RebuildOrderDescription();

    order::UploadView &view = *this;
    m_upload = std::make_unique<order::OrderUpload>(m_ctx.master, view);
    m_notice = std::make_unique<order::OrderNotice>(m_ctx.master, view, m_ctx.applicationTitle);
    if (!m_caFile.isEmpty())
        m_notice->setCaFile(m_caFile);
    // A plain pointer: m_notice keeps the ownership and has to stay in place as long as the upload
    // may use it.
    m_upload->setNotice(m_notice.get());
    m_pageGrid->files().random() = order::ExportRandom(quint32(QDateTime::currentMSecsSinceEpoch()));
    m_sending = false;
    m_bars.clear();
    m_upload->ReadFtpSettings();

    m_pageGrid->previewLabel()->setText(QStringLiteral("<P align=\"center\">  </P>"));
    m_pageGrid->previewPicture()->clear();
    m_pageGrid->previewPicture()->hide();

    doc::Album &album = m_ctx.album;
    // Both parts are needed, the function and the attaching. The function refers to the album
    // itself and not to this window, and FormClose() takes both away.
    album.setSheetHook([&album] { order::OrderSheetAfterScroll(album); });
    album.attachSheetHook();

    m_pageGrid->FillPageGrid(m_ctx.master);
    m_pageGrid->files().PreviewExport(0, 0);
    showLogMemo(false);
    UpdateOrderSteps(true);
    QApplication::restoreOverrideCursor();
    m_activationPending = true;
    // Runs from the event loop once the show event is over, because a modal message inside
    // showEvent() would hold up the window it belongs to.
    QTimer::singleShot(0, this, &TForm_SendOrder::FormActivate);
}

void TForm_SendOrder::FormActivate()
{
    // Once per opening: the message of problems found.
    if (!m_activationPending || !isVisible())
        return;
    // Cleared before processEvents(), which can let a second call in; that call then returns at
    // the test above and the message comes once.
    m_activationPending = false;
    QCoreApplication::processEvents();
    if (m_problemCount != 0)
        DialogService::information(windowTitle(), doc::LangText(19001, m_problemCount));
}

void TForm_SendOrder::ClearProblemGrid()
{
    SG1->clearContents();
    SG1->setRowCount(0);
}

void TForm_SendOrder::CheckAlbum()
{
    m_problemCount = 0;
    ClearProblemGrid();
    // The check takes its resolution limits from the renderer's geometry, so it judges pictures by
    // the same numbers the renderer holds.
    render::TGenArkusz &g = m_ctx.render.geometry();
    order::AlbumCheck check;
    try {
        check = order::CheckAlbum(m_ctx.album, doc::QualityThresholds{g.Dpi(), g.LowRes1(), g.LowRes2()});
    } catch (const std::exception &e) {
        doc::LogError(kTag, QString::fromUtf8(e.what()));
    }
    m_problemCount = check.problems;
    SG1->setRowCount(int(check.rows.size()));
    for (int r = 0; r < int(check.rows.size()); ++r) {
        const order::ProblemRow &p = check.rows[size_t(r)];
        auto item = [&](int c, const QString &text) {
            auto *it = new QTableWidgetItem(text);
            SG1->setItem(r, c, it);
            return it;
        };
        item(pcNumber, QString::number(r + 1))->setTextAlignment(Qt::AlignCenter);
        // Rows about a sheet stand left and the others right, which sets the objects' problems
        // apart from the sheet headings.
        item(pcText, p.text)->setTextAlignment((p.sheetRow() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        QTableWidgetItem *pic = item(pcPicture, QString());
        if (!m_pictures[p.picture].isNull())
            pic->setData(Qt::DecorationRole, m_pictures[p.picture]);
        pic->setTextAlignment(Qt::AlignCenter);
        item(pcSheet, QString::number(p.sheetId));
        item(pcObject, QString::number(p.objectId));
    }
    if (SG1->rowCount() > 0)
        SG1->selectRow(0);
    QPalette pal = Label1->palette();
    if (m_problemCount > 0) {
        pal.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
        Label1->setText(doc::LangText(19001, m_problemCount));
    } else {
        pal.setColor(QPalette::WindowText, QColor(0, 0x80, 0));
        Label1->setText(doc::LangText(19004));
    }
    Label1->setPalette(pal);
}

// row counts from 1, with 0 for the heading; the number column does not react. The ids of the row
// are stored and the window closes with kShowProblem, by which the caller can tell this from a
// cancel.
void TForm_SendOrder::SG1DblClickCell(int row, int column)
{
    if (row <= 0 || column <= 0 || row > SG1->rowCount())
        return;
    auto number = [&](int c) {
        const QTableWidgetItem *it = SG1->item(row - 1, c);
        bool ok = false;
        // A missing cell or a text that is no number gives 0, the same as no choice.
        const int v = it ? it->text().toInt(&ok) : 0;
        return ok ? v : 0;
    };
    m_problemSheet = number(pcSheet);
    m_problemObject = number(pcObject);
    // The ids must be stored before this call, since the window is closed by it.
    done(kShowProblem);
}

// Builds the page for the mode in the master settings: "GRID" (the default) a property table,
// "WWW" the lab's web page, any other value neither. It makes new widgets each time and expects
// the old ones gone, which SaveCustomerData() sees to at the close.
void TForm_SendOrder::SetupCustomerDataPage()
{
    m_mode = m_ctx.master.MasterParam(QStringLiteral("klient"), QStringLiteral("dane_typ"), QStringLiteral("GRID"));
    const doc::AlbumParams &p = m_ctx.album.params();
    int pages = m_ctx.album.sqlArkusze().recordCount();
    // The cover is a record among the sheets but no page: 21 records with a cover count as 20
    // pages in the address.
    if (m_ctx.render.geometry().Cover())
        --pages;
    const QString price = p.AlbumParam(QStringLiteral("album"), QStringLiteral("cena"), QStringLiteral("0"));
    m_address = order::CustomerDataUrl(
        m_ctx.master.MasterParam(QStringLiteral("klient"), QStringLiteral("dane_www"), {}),
        p.AlbumParam(QStringLiteral("album"), QStringLiteral("szablonid"), QStringLiteral("0")), pages, price);
    HTMLabel1->setText(order::PriceLabelHtml(price, p.AlbumParam(QStringLiteral("album"), QStringLiteral("waluta"), {})));

    QWidget *holder = m_pages[1]->findChild<QWidget *>(QStringLiteral("customerHolder"));
    auto *holderLayout = static_cast<QVBoxLayout *>(holder->layout());
    if (m_mode == u"GRID") {
        m_customerGrid = new ed::TFrame_Tabela(holder);
        m_customerGrid->setObjectName(QStringLiteral("FDaneKlienta"));
        CentreByMargins(m_customerGrid, kCentredWidth);
        holderLayout->addWidget(m_customerGrid, 1, Qt::AlignHCenter);
        m_customerGrid->LoadGroupPictures(m_ctx.programDir + QStringLiteral("Images/"));
        // Without a transaction the table stays unbound. Binding comes before the saved values are
        // imported, and an error in either is logged, so the window still opens.
        if (m_ctx.masterTransaction) {
            try {
                m_customerGrid->BindPropertyTable(*m_ctx.masterTransaction, QStringLiteral("DANEKLIENTA"), false,
                                                  Qt::AlignRight,
                                                  [this](const QString &, const QString &, const QString &) {
                                                      CustomerDataChanged();
                                                  },
                                                  false);
            } catch (const std::exception &e) {
                doc::LogError(kTag, QString::fromUtf8(e.what()));
            }
        }
        m_customerGrid->SetYesNoTexts(doc::LangText(19040), doc::LangText(19041));
        try {
            const doc::TIniStrings saved = ed::LoadCustomerData(m_ctx.dataDir);
            // With nothing saved the import is left out and the grid keeps what binding gave it.
            if (saved.count() > 0)
                m_customerGrid->ImportPropertyValues(saved);
        } catch (const std::exception &e) {
            doc::LogError(kTag, QString::fromUtf8(e.what()));
        }
        HTMLabel1->setVisible(!p.AlbumParamBool(QStringLiteral("album"), QStringLiteral("UkryjCeny"), false));
    } else if (m_mode == u"WWW") {
        HTMLabel1->hide();
        m_web = new web::WebView(holder);
        m_web->setObjectName(QStringLiteral("WB1"));
        m_web->setBeforeNavigate([this](const QUrl &url) { return WB1_OnBeforeNavigate2(url); });
        holderLayout->addWidget(m_web, 1);
        // The address was worked out above for this mode too, and WB1_OnBeforeNavigate2() later
        // compares replies with it.
        m_web->navigate(m_address.isEmpty() ? QUrl(QStringLiteral("about:blank")) : QUrl(m_address));
    } else {
        HTMLabel1->hide();
    }
}

// Called before the web view follows an address; true keeps it where it is. An ordinary page gives
// false and loads. An address with the reply extension is fetched by FetchReply() when it belongs
// to the site of m_address, and the view does not load it.
bool TForm_SendOrder::WB1_OnBeforeNavigate2(const QUrl &target)
{
    // One reply at a time: the page stays where it is while one is fetched.
    if (m_replyFetch)
        return true;
    bool cancel = false;
    if (order::IsReplyExtension(target.toString(QUrl::FullyEncoded))) {
        if (!order::IsReplyAddress(target, m_address)) {
            // Only the lab's own site may answer; anything else is followed as a page.
            doc::LogError(kTag, QStringLiteral("A reply from another site was not taken: ") + target.host());
        } else {
            FetchReply(target);
            cancel = true; // the browser stays on its page, whatever the fetch gave
        }
    }
    UpdateOrderSteps(true);
    return cancel;
}

// Downloads the order description from the lab and completes it with BuildOrderDescription(). The
// call lasts until the transfer ends, and m_replyFetch marks that time: it blocks a second
// navigation and makes done() wait, so the web view whose callback this is can't be deleted under
// it.
void TForm_SendOrder::FetchReply(const QUrl &target)
{
    m_replyFetch = true;
    // A stop left over from an earlier fetch would end this one at its first check.
    m_stopReply = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    UpdateOrderSteps(true);
    try {
        net::HttpOptions options;
        options.maxBytes = order::kReplyMaxBytes;
        options.totalTimeoutMs = order::kReplyTimeoutMs;
        options.caFile = m_caFile;
        options.maxRedirects = 0; // the reply comes from the lab's own site only
        net::TransferControl control;
        // The transfer asks this as it goes on; done() sets m_stopReply when the user closes the
        // window meanwhile.
        control.keepRunning = [this] { return !m_stopReply; };
        const net::HttpReply reply = net::HttpGet(target.toString(QUrl::FullyEncoded), options, control);
        const bool utf8 = m_ctx.master.MasterParam(QStringLiteral("klient"), QStringLiteral("utf8-unicode"), {}) == u"1";
        // Replaces the old lines only once the download has succeeded, so a failed one leaves the
        // earlier description usable.
        m_description = order::DecodeReply(reply.body, utf8);
        BuildOrderDescription();
    } catch (const net::NetError &e) {
        // The description keeps its lines. A Stop is the user's, no failure.
        if (!e.stopped())
            doc::LogError(kTag, e.message());
    } catch (const std::exception &e) {
        doc::LogError(kTag, QString::fromUtf8(e.what()));
    }
    QApplication::restoreOverrideCursor();
    // Must be false before the postponed done() runs, or that call would be put off again and the
    // window would stay open.
    m_replyFetch = false;
    // The close asked for meanwhile, once the web view's callback has returned.
    if (const std::optional<int> result = std::exchange(m_closeAfterReply, std::nullopt))
        QTimer::singleShot(0, this, [this, r = *result] { done(r); });
}

void TForm_SendOrder::CustomerDataChanged()
{
    RebuildOrderDescription();
    UpdateOrderSteps(true);
}

// Makes the description anew from the customer grid. While a property is missing or invalid it
// stays empty, and UpdateOrderSteps() passes on the line count of 0.
void TForm_SendOrder::RebuildOrderDescription()
{
    m_description.clear();
    if (!m_customerGrid || !m_customerGrid->AllPropertiesValid())
        return;
    doc::TIniStrings ini;
    m_customerGrid->ExportPropertyValues(ini, false);
    ini.Tidy();
    m_description = ini.lines();
    BuildOrderDescription();
}

// Appends the album's part to lines already in m_description, so it must run once after each
// refill: a second call would add the tail twice. If the calculator can't be read the error is
// logged and the tail is made from an empty list.
void TForm_SendOrder::BuildOrderDescription()
{
    std::vector<order::CalculatorRow> calculator;
    try {
        calculator = order::ReadCalculator(m_ctx.album.IBTransactionAlbum());
    } catch (const std::exception &e) {
        doc::LogError(kTag, QString::fromUtf8(e.what()));
    }
    m_description << order::OrderDescriptionTail(m_ctx.album.params(), calculator);
}

// Stores the grid's values and then deletes whichever widget the customer page had. A failed save
// is logged and does not stop the close. The pointers go back to null because other methods test
// them, and the next show makes new widgets.
void TForm_SendOrder::SaveCustomerData()
{
    if (m_customerGrid) {
        doc::TIniStrings ini;
        m_customerGrid->ExportPropertyValues(ini, true);
        try {
            ed::SaveCustomerData(ini, m_ctx.dataDir);
        } catch (const std::exception &e) {
            doc::LogError(kTag, QString::fromUtf8(e.what()));
        }
        m_customerGrid->ClearGrid();
        delete m_customerGrid;
        m_customerGrid = nullptr;
    }
    if (m_web) {
        // Never while its navigation callback runs: done() waits for a reply fetch to end.
        delete m_web;
        m_web = nullptr;
    }
}

// Lists each row with a check box, ticked or not, with its row number in the grid, so that
// progress calls can find the row again. Row 0, the heading, is left out.
std::vector<order::UploadRow> TForm_SendOrder::uploadRows() const
{
    std::vector<order::UploadRow> rows;
    const order::PageGridModel &m = m_pageGrid->model();
    for (int r = 1; r < m.rowCount(); ++r)
        if (m.row(r).HasCheckBox)
            rows.push_back({r, m.row(r).Checked, m.row(r).FilePath});
    return rows;
}

void TForm_SendOrder::showLogMemo(bool memo)
{
    m_pageGrid->showLog(memo);
    // Emptied when it is brought up and not when it is hidden, so each send starts with a clean
    // log.
    if (memo)
        AdvMemo1->clear();
}

void TForm_SendOrder::aSendExecute()
{
    if (running())
        return;
    const std::vector<order::UploadRow> rows = uploadRows();
    // Compares with all sheets, not just the ticked ones: with 18 of 20 generated the user is
    // asked, and a refusal ends here with nothing changed.
    if (m_pageGrid->model().GeneratedCount < int(rows.size())
        && !DialogService::question(doc::LangText(19012), doc::LangText(19011)))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Set before UpdateOrderSteps(), which reads it through running(); from here on the window
    // refuses to close.
    m_sending = true;
    UpdateOrderSteps(false);
    showLogMemo(true);
    // Stays Unsent if Send() throws, so the window remains open with its log.
    order::SendSummary summary = order::SendSummary::Unsent;
    try {
        summary = m_upload->Send({rows, m_ctx.tempDir, QDate::currentDate()}, m_description);
    } catch (const std::exception &e) {
        doc::LogError(kTag, QString::fromUtf8(e.what()));
    }
    // Has to be false before done(), which otherwise returns at once and leaves the window open
    // after a complete send.
    m_sending = false;
    UpdateOrderSteps(true);
    QApplication::restoreOverrideCursor();
    if (summary == order::SendSummary::AllSent)
        done(QDialog::Accepted);
}

void TForm_SendOrder::aStopExecute()
{
    if (!DialogService::question(doc::LangText(19015), doc::LangText(19014)))
        return;
    // A generation stops before its next sheet; a transfer under way is aborted.
    m_pageGrid->files().Stop();
    m_sending = false;
}

void TForm_SendOrder::aSaveExecute()
{
    if (running())
        return;
    std::vector<order::SaveRow> rows;
    for (const order::UploadRow &r : uploadRows())
        rows.push_back({r.row, r.ticked, r.path});
    SaveView view(*m_pageGrid);
    // Stands in when the caller gave no place to keep the last folder; what it holds is dropped on
    // return.
    QString unused;
    order::SaveToDisk(rows, m_ctx.lastExportDir ? *m_ctx.lastExportDir : unused, view);
    UpdateOrderSteps(true);
}

void TForm_SendOrder::AppendLogLine(const QString &text)
{
    AdvMemo1->appendPlainText(text);
    // Keeps the newest line in view as the log grows.
    AdvMemo1->verticalScrollBar()->setValue(AdvMemo1->verticalScrollBar()->maximum());
}

void TForm_SendOrder::ShowMessage(const QString &text)
{
    DialogService::information(windowTitle(), text);
}

int TForm_SendOrder::AddRow(const QString &label, const QString &path)
{
    return m_pageGrid->AddUploadRow(label, path);
}

// Copies a row's transfer state into its progress cell. A sheet's row uses its Send cell, as
// Generate belongs to making the page; a row without a check box uses Generate. A row outside the
// grid's data is ignored.
void TForm_SendOrder::showBar(int row)
{
    order::PageGridModel &m = m_pageGrid->model();
    if (!m.isDataRow(row))
        return;
    const order::UploadBar &bar = m_bars[row];
    order::ProgressCell &cell = m.row(row).HasCheckBox ? m.row(row).Send : m.row(row).Generate;
    cell.Shown = true;
    cell.Maximum = int(qMin<qint64>(bar.maximum, INT_MAX));
    cell.Position = int(qMin<qint64>(bar.value, INT_MAX));
    // Cells hold int, so larger files are shown in thousandths: 1,000,000,000 of 4,000,000,000
    // bytes gives 250 of 1000. Clamping both numbers alone would fill the bar too early.
    if (bar.maximum > INT_MAX) { // keep the proportion for files above 2 GB
        cell.Maximum = 1000;
        cell.Position = int(bar.value * 1000 / bar.maximum);
    }
    m_pageGrid->refreshRow(row);
}

void TForm_SendOrder::RowWorkBegin(int row, qint64 size)
{
    m_bars[row].begin(size);
    showBar(row);
}

void TForm_SendOrder::RowWork(int row, qint64 count)
{
    m_bars[row].work(count);
    showBar(row);
}

void TForm_SendOrder::RowWorkEnd(int row)
{
    m_bars[row].end();
    showBar(row);
}

void TForm_SendOrder::RowSent(int row, bool sent)
{
    order::PageGridModel &m = m_pageGrid->model();
    if (!m.isDataRow(row))
        return;
    // A failed row goes back to "1", which everyTickedGenerated() still takes as generated, since
    // only "0" means not made yet.
    m.row(row).State = sent ? QStringLiteral("2") : QStringLiteral("1");
    m_pageGrid->refreshRow(row);
}

void TForm_SendOrder::keyPressEvent(QKeyEvent *event)
{
    // Enter changes nothing here: no button is the default one, and nothing is injected.
    if (event->key() == Qt::Key_Escape && running())
        return;
    QDialog::keyPressEvent(event);
}

void TForm_SendOrder::closeEvent(QCloseEvent *event)
{
    // Nothing closes the window while a run is under way.
    if (running()) {
        event->ignore();
        return;
    }
    // QDialog calls reject() here and ignores the event if the window is still visible afterwards,
    // which is the case when done() puts the close off during a reply fetch.
    QDialog::closeEvent(event);
}

// Gives 2, the same result as the Cancel action, where QDialog itself would give 0.
void TForm_SendOrder::reject()
{
    if (running())
        return;
    done(2);
}

// The one way out for Cancel, Escape, a finished send and a picked problem. During a run it does
// nothing; during a reply fetch it keeps the result, stops the fetch and is called again by
// FetchReply().
void TForm_SendOrder::done(int result)
{
    if (running())
        return;
    // Cancel or closing during the lab's reply stops the fetch; the window closes after it.
    if (m_replyFetch) {
        m_stopReply = true;
        m_closeAfterReply = result;
        return;
    }
    // Cleans up once per showing: the window is still visible here because QDialog::done() hides
    // it afterwards, and a later call on a hidden window skips this.
    if (isVisible())
        FormClose();
    QDialog::done(result);
}

// Undoes FormShow() and leaves the window ready for the next one. m_problemSheet and
// m_problemObject are kept on purpose of the result kShowProblem, as they are needed after the
// close.
void TForm_SendOrder::FormClose()
{
    m_activationPending = false;
    ClearProblemGrid();
    for (QImage &p : m_pictures)
        p = QImage();
    SaveCustomerData();
    m_description.clear();
    // The album lives on after the window closes, so the order's hook must not stay on it.
    m_ctx.album.setSheetHook({});
    m_ctx.album.detachSheetHook();
    m_pageGrid->ResetPageGrid();
    m_pageGrid->files().PreviewExport(0, 0);
    // The upload goes before the notice, whose pointer it was given.
    m_upload.reset();
    m_notice.reset();
    m_bars.clear();
}

} // namespace zv::ws
