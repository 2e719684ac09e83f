/*
 * Shows a pop-up calendar whose state lives in m_model; fillGrid fills the widgets from it, and
 * clicks and keys are handed back to it. ShowDatePicker stores the callback, opens the model at a
 * date and shows the window. Selecting a cell changes the model at once, but a refill of the days
 * that this calls for waits for a short timer. Enter or a click on a cell accepts: the model
 * either closes the pop-up, and the callback gets the date, or it stays open with the grid filled
 * again.
 */
#include "workspace/common/date_picker.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv::ws {

namespace {
const QColor kBorder(26, 72, 153);
const QColor kGrey(128, 128, 128);

// The grids refuse the focus so that key presses reach the form's keyPressEvent instead of moving
// the table's own selection.
QTableWidget *makeGrid(QWidget *parent)
{
    auto *g = new QTableWidget(parent);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setShowGrid(false);
    g->setFrameShape(QFrame::NoFrame);
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}
} // namespace

TForm_Calendar::TForm_Calendar(QWidget *parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_Calendar"));
    // 189 is seven columns of 27; the 2 is one pixel of border on each side.
    setFixedSize(189 + 2, 180 + 2);
    // Qt style sheets write the :: of a namespaced class as --, hence the second selector.
    setStyleSheet(QStringLiteral("TForm_Calendar, zv--ws--TForm_Calendar { border: 1px solid %1; }").arg(kBorder.name()));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);

    auto *titleBar = new QWidget(this);
    titleBar->setFixedHeight(24);
    auto *title = new QHBoxLayout(titleBar);
    title->setContentsMargins(0, 0, 0, 0);
    m_prior = new QToolButton(titleBar);
    m_prior->setObjectName(QStringLiteral("aViewPrior"));
    m_prior->setArrowType(Qt::LeftArrow);
    m_prior->setFocusPolicy(Qt::NoFocus);
    m_next = new QToolButton(titleBar);
    m_next->setObjectName(QStringLiteral("aViewNext"));
    m_next->setArrowType(Qt::RightArrow);
    m_next->setFocusPolicy(Qt::NoFocus);
    auto *panel = new QWidget(titleBar);
    panel->setObjectName(QStringLiteral("AdvPanel2"));
    auto *labels = new QHBoxLayout(panel);
    labels->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(panel);
    Label2->setObjectName(QStringLiteral("Label2"));
    for (QLabel *l : {Label1, Label2}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    labels->addStretch();
    labels->addWidget(Label1);
    labels->addWidget(Label2);
    labels->addStretch();
    title->addWidget(m_prior);
    title->addWidget(panel, 1);
    title->addWidget(m_next);
    outer->addWidget(titleBar);

    SG0 = makeGrid(this);
    SG0->setObjectName(QStringLiteral("SG0"));
    SG0->setFixedHeight(24);
    SG0->setSelectionMode(QAbstractItemView::NoSelection);
    outer->addWidget(SG0);
    SG1 = makeGrid(this);
    SG1->setObjectName(QStringLiteral("SG1"));
    SG1->setSelectionMode(QAbstractItemView::SingleSelection);
    // A table's mouse events arrive at its viewport, so the filter goes there.
    SG1->viewport()->installEventFilter(this);
    outer->addWidget(SG1, 1);

    // A one-pixel widget that holds the keyboard focus, since the grids and arrow buttons refuse
    // it. Keys it leaves unhandled travel up to the form.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFocusPolicy(Qt::StrongFocus);
    Panel1->setFixedSize(1, 1);
    outer->addWidget(Panel1);

    // A new selection restarts the 100 ms wait, so a quick run of steps leads to one refill after
    // the last.
    timerZmianaMiesiaca.setObjectName(QStringLiteral("timerZmianaMiesiaca"));
    timerZmianaMiesiaca.setSingleShot(true);
    timerZmianaMiesiaca.setInterval(100);
    connect(&timerZmianaMiesiaca, &QTimer::timeout, this, [this] {
        m_model.refillDays();
        fillGrid();
    });
    connect(m_prior, &QToolButton::clicked, this, [this] { aViewPriorExecute(); });
    connect(m_next, &QToolButton::clicked, this, [this] { aViewNextExecute(); });
    // m_filling keeps changes made by the code itself away from the model. The index counts along
    // the rows: row 2, column 3 of seven columns is 17.
    connect(SG1, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (!m_filling && row >= 0 && column >= 0)
            cellSelected(row * m_model.columns() + column);
    });
}

void TForm_Calendar::ShowDatePicker(const QRect &anchor, QWidget *caller, const QDate &start, Callback callback)
{
    m_callback = std::move(callback);
    m_model.open(start);
    // screenAt gives null for a point off every screen; the fixed rectangle serves when there is
    // no screen at all.
    QScreen *screen = QGuiApplication::screenAt(anchor.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    move(cal::placeDatePicker(anchor, size(), work));
    fillGrid();
    show();
    Panel1->setFocus();
    // A Qt pop-up never takes the caller's activation away, so its caption stays active.
    Q_UNUSED(caller);
}

// m_filling stays set throughout, because resizing the table and setting its current cell can emit
// currentCellChanged, which would otherwise select cells in the model while it is being shown.
void TForm_Calendar::fillGrid()
{
    m_filling = true;
    const int cols = m_model.columns();
    const int rows = m_model.rows();
    const bool days = m_model.view() == cal::DatePickerModel::View::Days;
    SG0->setVisible(days);
    Label2->setVisible(days);
    if (days) {
        const QStringList names = cal::DatePickerModel::weekdayShortNames();
        SG0->setColumnCount(7);
        SG0->setRowCount(1);
        for (int c = 0; c < 7; ++c) {
            SG0->setColumnWidth(c, 27);
            auto *item = new QTableWidgetItem(names.value(c));
            item->setTextAlignment(Qt::AlignCenter);
            SG0->setItem(0, c, item);
        }
        SG0->setRowHeight(0, 24);
    }
    // The table owns its items, and clear deletes the old ones.
    SG1->clear();
    SG1->setColumnCount(cols);
    SG1->setRowCount(rows);
    const int gridWidth = width() - 2;
    // The border, the title bar, the weekday row if shown and Panel1 come off: 182 leaves 131 in
    // the days view, 155 in the others.
    const int gridHeight = height() - 2 - 24 - (days ? 24 : 0) - 1;
    for (int c = 0; c < cols; ++c)
        SG1->setColumnWidth(c, gridWidth / cols);
    for (int r = 0; r < rows; ++r)
        SG1->setRowHeight(r, gridHeight / rows);
    const auto &cells = m_model.cells();
    for (int i = 0; i < cells.size(); ++i) {
        auto *item = new QTableWidgetItem(cells[i].text);
        item->setTextAlignment(Qt::AlignCenter);
        item->setForeground(cells[i].otherMonth ? kGrey : QColor(Qt::black));
        SG1->setItem(i / cols, i % cols, item);
    }
    SG1->setCurrentCell(m_model.selectedRow(), m_model.selectedColumn());
    Label1->setText(m_model.title1());
    Label2->setText(m_model.title2());
    Label1->setCursor(m_model.view() == cal::DatePickerModel::View::Years ? Qt::ArrowCursor : Qt::PointingHandCursor);
    m_filling = false;
}

void TForm_Calendar::cellSelected(int index)
{
    m_model.selectCell(index);
    // Stops a pending wait first, as the new selection may no longer need a refill.
    timerZmianaMiesiaca.stop();
    if (m_model.refillPending())
        timerZmianaMiesiaca.start();
}

void TForm_Calendar::aOKExecute()
{
    if (m_model.accept() == cal::DatePickerModel::Outcome::Closed) {
        timerZmianaMiesiaca.stop();
        hide();
        if (m_callback) {
            // A copy is called, so the callback may open the picker again and replace m_callback
            // while it runs.
            const Callback callback = m_callback;
            callback(m_model.currentDate());
        }
        return;
    }
    fillGrid();
}

// The callback is not called, so the caller hears nothing of a cancel.
void TForm_Calendar::aCancelExecute()
{
    timerZmianaMiesiaca.stop();
    hide();
}

void TForm_Calendar::aViewPriorExecute()
{
    m_model.prior();
    fillGrid();
}

void TForm_Calendar::aViewNextExecute()
{
    m_model.next();
    fillGrid();
}

void TForm_Calendar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        aOKExecute();
        break;
    case Qt::Key_Escape:
        aCancelExecute();
        break;
    case Qt::Key_PageUp:
        aViewPriorExecute();
        break;
    case Qt::Key_PageDown:
        aViewNextExecute();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int dc = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
        const int dr = event->key() == Qt::Key_Up ? -1 : event->key() == Qt::Key_Down ? 1 : 0;
        const int before = m_model.selectedIndex();
        m_model.moveSelection(dc, dr);
        // Where the selection does not move, a running refill wait is left alone.
        if (m_model.selectedIndex() != before) {
            // Set so that cellSelected is not run for a cell the model has selected already.
            m_filling = true;
            SG1->setCurrentCell(m_model.selectedRow(), m_model.selectedColumn());
            m_filling = false;
            timerZmianaMiesiaca.stop();
            if (m_model.refillPending())
                timerZmianaMiesiaca.start();
        }
        break;
    }
    default:
        QWidget::keyPressEvent(event);
    }
}

bool TForm_Calendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SG1->viewport()) {
        // A click focuses Panel1 so the keys keep working. Accepting is put off to the event loop,
        // because it can refill the table, which still has to handle this release.
        if (event->type() == QEvent::MouseButtonPress)
            Panel1->setFocus();
        else if (event->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, this, [this] { aOKExecute(); });
        return false;
    }
    auto *label = qobject_cast<QLabel *>(watched);
    if (!label)
        return false;
    // The first title gets no hover colour in the years view.
    const bool hot = m_model.view() != cal::DatePickerModel::View::Years || label != Label1;
    switch (event->type()) {
    case QEvent::Enter:
        if (hot)
            label->setStyleSheet(QStringLiteral("color: navy;"));
        break;
    case QEvent::Leave:
        label->setStyleSheet(QString());
        break;
    case QEvent::MouseButtonPress:
        label->setStyleSheet(QString());
        if (label == Label1)
            m_model.clickTitle1();
        else
            m_model.clickTitle2();
        fillGrid();
        return true;
    default:
        break;
    }
    return false;
}

} // namespace zv::ws
