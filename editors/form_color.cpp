/*
 * Runs a frameless pop-up in which the user picks a colour by channel bars, from a spectrum
 * picture, from a palette or by typing its text. One ColorPickerModel holds the colour, the alpha
 * mode, the active page and the add mode; the widgets change the model first and then redraw
 * themselves from it, so no widget keeps a colour of its own. ShowColorPicker stores the caller's
 * callback, loads the model and places the window; aOKExecute hides the window and then hands the
 * colour to that callback, while every other way of closing drops it. The palette cells are texts
 * that are read again from the default palette file on each show, so a change to them has to be
 * saved there to last.
 */
#include "editors/form_color.h"

#include "calendar/date_picker_model.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "document/settings_file.h"
#include "document/swatch.h"
#include "platform/core/error.h"
#include "platform/core/folders.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv::ed {

namespace {
const QColor kNavy(0, 0, 128);
constexpr int kBarWidth = 174;
constexpr int kBarHeight = 13;
// Name of the dynamic property that holds each tab's PickerPage. The kind of a page is read from
// here and not from its index, because LoadColorPickerSettings can reorder the tabs.
const char *const kPageKey = "zvPickerPage";
const QString kLogTag = QStringLiteral("U2.KOLOR.PALET");

// Goes through fromRgba because building a QColor straight from a QRgb drops the alpha, and the
// alpha bar needs a transparent end.
QColor argbColor(ARGB c)
{
    return QColor::fromRgba(QRgb(c));
}

// The bar of a channel: navy, then inside a 1-pixel border the optional checkerboard and a
// horizontal gradient between the two colours.
QImage channelBar(ARGB from, ARGB to, bool checkerboard)
{
    QImage image(kBarWidth, kBarHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(kNavy);
    QPainter p(&image);
    const QRect inner(1, 1, kBarWidth - 2, kBarHeight - 2);
    if (checkerboard)
        doc::FillCheckerboardRect(p, inner);
    // The inner area covers x 1 to 172, so the gradient spans 1 to 173, the outer edge of the last
    // pixel.
    QLinearGradient g(inner.left(), 0, inner.right() + 1, 0);
    g.setColorAt(0, argbColor(from));
    g.setColorAt(1, argbColor(to));
    p.fillRect(inner, g);
    return image;
}

// The hue bar, drawn once: a navy frame, then one column per hue at full saturation and value.
QImage hueBar()
{
    QImage image(kBarWidth, kBarHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(kNavy);
    for (int x = 1; x <= kBarWidth - 2; ++x) {
        // Dividing by 173 keeps the hue below 360: column 1 gives 360 / 173 = 2 and column 172
        // gives 61920 / 173 = 357, so the bar does not wrap round to its first red.
        const QRgb c = hsvColor(x * 360 / (kBarWidth - 1), 100, 100);
        for (int y = 1; y <= kBarHeight - 2; ++y)
            image.setPixel(x, y, c);
    }
    return image;
}

// Forces alpha to 255 whatever the top byte held, for gradient ends that must not let the
// background through.
ARGB opaque(QRgb c)
{
    return 0xFF000000u | (c & 0xFFFFFFu);
}

// Paints each palette cell as a swatch of its colour, and the hovered cell with a black border.
class PaletteDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the picker's live model, so a change of alpha mode shows at the next
    // paint without touching the cells.
    PaletteDelegate(const ColorPickerModel &model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ARGB c = doc::TextToARGB(index.data(Qt::UserRole).toString());
        // Outside alpha mode a cell's stored alpha is ignored and the swatch is painted solid.
        if (!m_model.alphaMode())
            c |= 0xFF000000u;
        const QRect r = option.rect.adjusted(1, 1, -1, -1);
        doc::PaintColorSwatch(*painter, r, c, 0, true);
        // Selected here means hovered: the cellEntered handler makes the cell under the pointer
        // current, and eventFilter clears it when the pointer leaves.
        if (option.state & QStyle::State_Selected) {
            painter->setPen(Qt::black);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }

private:
    const ColorPickerModel &m_model;
};

// The text doubles as the tooltip, so a caller can shorten the caption afterwards and keep the
// long wording as the hint. The button takes no focus, which leaves it to the click handlers to
// decide where the focus goes.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(text);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

// --- Channel row -------------------------------------------------------------------------------

ChannelRow::ChannelRow(TForm_Color *form, ColorPickerModel &model, char letter, QWidget *parent)
    : QWidget(parent), m_form(form), m_model(model), m_letter(letter)
{
    setObjectName(QStringLiteral("Channel%1").arg(QChar::fromLatin1(letter)));
    setFocusPolicy(Qt::StrongFocus);
    // A plain QWidget subclass paints no style sheet border without this attribute, and the focus
    // frame is such a border.
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(2);
    auto *label = new QLabel(QStringLiteral("%1:").arg(QChar::fromLatin1(letter)), this);
    label->setFixedWidth(14);
    m_minus = toolButton(this, "BtnMinus", QStringLiteral("-"));
    m_plus = toolButton(this, "BtnPlus", QStringLiteral("+"));
    for (QToolButton *b : {m_minus, m_plus}) {
        b->setFixedSize(16, 16);
        // Holding the button down repeats clicked, so the value keeps stepping.
        b->setAutoRepeat(true);
    }
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("Bar"));
    m_bar->setFixedSize(kBarWidth, kBarHeight);
    // The bar is a bare QWidget; its painting and its mouse handling both happen in eventFilter.
    m_bar->installEventFilter(this);
    m_value = new QLabel(this);
    m_value->setFixedWidth(26);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(label);
    row->addWidget(m_minus);
    row->addWidget(m_bar);
    row->addWidget(m_plus);
    row->addWidget(m_value);
    // The model steps first, then channelInput redraws the whole picker from it. The row takes the
    // focus so that the keyboard carries on with the same channel.
    connect(m_minus, &QToolButton::clicked, this, [this] {
        m_model.stepChannel(m_letter, -1);
        m_form->channelInput(m_letter);
        setFocus();
    });
    connect(m_plus, &QToolButton::clicked, this, [this] {
        m_model.stepChannel(m_letter, 1);
        m_form->channelInput(m_letter);
        setFocus();
    });
}

void ChannelRow::setBarImage(const QImage &image)
{
    m_image = image;
    m_bar->update();
}

int ChannelRow::thumbLeft() const
{
    return ColorPickerModel::thumbLeft(m_model.channel(m_letter), channelSpec(m_letter).maximum, kBarWidth, 0);
}

// The bar is repainted along with the number because the thumb's place follows from the same
// value.
void ChannelRow::showValue()
{
    m_value->setText(QString::number(m_model.channel(m_letter)));
    m_bar->update();
}

// The model decides whether a key belongs to the channel. One it turns down goes to the base
// class, which ignores it so that it travels up the parents to the picker, where Escape cancels.
void ChannelRow::keyPressEvent(QKeyEvent *event)
{
    if (m_model.channelKey(m_letter, event->key())) {
        m_form->channelInput(m_letter);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ChannelRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_bar)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter p(m_bar);
        p.drawImage(0, 0, m_image);
        // The thumb is three pixels wide and is drawn over the stored image at paint time, so
        // moving it needs no new bar image.
        p.fillRect(QRect(thumbLeft(), 0, 3, kBarHeight), kNavy);
        // Returning true ends the event here, so the widget's own paint handler does not run.
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (!(me->buttons() & Qt::LeftButton))
            return false;
        const int x = int(me->position().x());
        if (event->type() == QEvent::MouseButtonPress) {
            const int t = thumbLeft();
            // Serves as a flag for the whole press: the thumb's left edge when the press hit the
            // thumb, otherwise -1, so a thumb at 0 still counts as held. With the thumb at 40, a
            // press at 40, 41 or 42 starts a drag and one at 43 is a press on the bar.
            m_dragStart = (x >= t && x < t + 3) ? t : -1;
        }
        if (m_dragStart >= 0) {
            // One unit per pixel the thumb is dragged.
            const int t = thumbLeft();
            // The thumb's place is read anew for every event, so the distance counts from where it
            // stands now: with the thumb at 40 and the pointer at 45 the model gets 5.
            m_model.dragThumb(m_letter, x - t);
        } else {
            m_model.pressBar(m_letter, x, kBarWidth);
            // The alpha row lies below the tabs and can be used while the palette page waits for a
            // cell to fill; a press on its bar ends that mode.
            m_form->setAddMode(false);
        }
        m_form->channelInput(m_letter);
        setFocus();
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Without this reset the next move with the button down could still count as a thumb drag.
        m_dragStart = -1;
        return false;
    default:
        return false;
    }
}

void ChannelRow::focusInEvent(QFocusEvent *event)
{
    // Style sheets write the namespace separator as two hyphens. Naming the class keeps the border
    // off the labels and buttons inside the row.
    setStyleSheet(QStringLiteral("zv--ed--ChannelRow { border: 1px solid blue; }"));
    QWidget::focusInEvent(event);
}

void ChannelRow::focusOutEvent(QFocusEvent *event)
{
    setStyleSheet(QString());
    QWidget::focusOutEvent(event);
}

// --- Spectrum --------------------------------------------------------------------------------

SpectrumView::SpectrumView(TForm_Color *form, QWidget *parent)
    : QWidget(parent), m_form(form), m_picture(SpectrumPicture())
{
    setObjectName(QStringLiteral("ImageSpectrum"));
    // The widget is exactly as large as the picture, so a mouse position can be used directly as a
    // pixel position.
    setFixedSize(m_picture.size());
    // Without tracking, move events would arrive only while a button is held and the hover preview
    // would not work.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

void SpectrumView::paintEvent(QPaintEvent *)
{
    QPainter(this).drawImage(0, 0, m_picture);
}

void SpectrumView::mouseMoveEvent(QMouseEvent *event)
{
    // A move event carries no button of its own, so the held buttons are tested here; the press
    // handler below tests the button that caused the event.
    m_form->spectrumHover(event->position().toPoint(), event->buttons() & Qt::LeftButton);
}

void SpectrumView::mousePressEvent(QMouseEvent *event)
{
    m_form->spectrumHover(event->position().toPoint(), event->button() == Qt::LeftButton);
}

// Qt sends the second press of a double click as this event instead of a press, so the colour
// under the pointer is picked here once more before OK takes it.
void SpectrumView::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_form->spectrumHover(event->position().toPoint(), true);
    m_form->aOKExecute();
}

void SpectrumView::leaveEvent(QEvent *)
{
    m_form->spectrumLeft();
}

// --- The picker --------------------------------------------------------------------------------

TForm_Color::TForm_Color(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_Color"));
    setProperty("Tag", 7000);
    setFixedWidth(288);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("zv--ed--TForm_Color { border: 1px solid %1; }").arg(kNavy.name()));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);

    AdvPageControl1 = new QTabWidget(this);
    AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
    auto addPage = [this](PickerPage page, const QString &title) {
        auto *w = new QWidget;
        w->setProperty(kPageKey, int(page));
        w->setFocusPolicy(Qt::StrongFocus);
        AdvPageControl1->addTab(w, title);
        return w;
    };
    const char letters[] = "ARGBHSV";
    // The rows start without a parent and get one when a layout takes them in below. Their order
    // must match the letters in channelRow, which finds a row by its position.
    for (int i = 0; i < 7; ++i)
        m_rows[i] = new ChannelRow(this, m_model, letters[i], nullptr);

    QWidget *rgb = addPage(PickerPage::RGB, QStringLiteral("RGB"));
    auto *rgbLayout = new QVBoxLayout(rgb);
    for (char c : {'R', 'G', 'B'})
        rgbLayout->addWidget(channelRow(c));
    rgbLayout->addStretch();

    QWidget *hsv = addPage(PickerPage::HSV, QStringLiteral("HSV"));
    auto *hsvLayout = new QVBoxLayout(hsv);
    for (char c : {'H', 'S', 'V'})
        hsvLayout->addWidget(channelRow(c));
    hsvLayout->addStretch();
    // The hue bar does not depend on the colour, so it is set once here and drawBars leaves it
    // alone.
    channelRow('H')->setBarImage(hueBar());

    QWidget *spectrum = addPage(PickerPage::Spectrum, QStringLiteral("Spectrum"));
    auto *spectrumLayout = new QHBoxLayout(spectrum);
    spectrumLayout->setContentsMargins(2, 2, 2, 2);
    m_spectrum = new SpectrumView(this, spectrum);
    ImageSpectrumColor = new QLabel(spectrum);
    ImageSpectrumColor->setObjectName(QStringLiteral("ImageSpectrumColor"));
    ImageSpectrumColor->setFixedSize(41, 41);
    spectrumLayout->addWidget(m_spectrum);
    spectrumLayout->addWidget(ImageSpectrumColor, 0, Qt::AlignTop);

    QWidget *pal = addPage(PickerPage::Palette, QStringLiteral("Palette"));
    auto *palLayout = new QVBoxLayout(pal);
    palLayout->setContentsMargins(2, 2, 2, 2);
    palLayout->setSpacing(2);
    auto *tools = new QHBoxLayout;
    m_addButton = toolButton(pal, "aAddColor", QStringLiteral("Add color to palette"));
    m_addButton->setCheckable(true);
    QToolButton *open = toolButton(pal, "aOpenPalette", QStringLiteral("Open palette from file"));
    QToolButton *save = toolButton(pal, "aSavePalette", QStringLiteral("Save palette to file"));
    QToolButton *restore = toolButton(pal, "aRestorePalette", QStringLiteral("Restore default palette"));
    // The long wording given to toolButton stays as the tooltip; only the visible captions are
    // shortened.
    m_addButton->setText(QStringLiteral("+"));
    open->setText(QStringLiteral("Open"));
    save->setText(QStringLiteral("Save"));
    restore->setText(QStringLiteral("Default"));
    for (QToolButton *b : {m_addButton, open, save, restore})
        tools->addWidget(b);
    tools->addStretch();
    palLayout->addLayout(tools);
    SGPaleta = new QTableWidget(palette::Rows, palette::Columns, pal);
    SGPaleta->setObjectName(QStringLiteral("SGPaleta"));
    SGPaleta->horizontalHeader()->hide();
    SGPaleta->verticalHeader()->hide();
    SGPaleta->setShowGrid(false);
    SGPaleta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGPaleta->setSelectionMode(QAbstractItemView::SingleSelection);
    SGPaleta->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SGPaleta->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SGPaleta->setFocusPolicy(Qt::NoFocus);
    // cellEntered comes without a pressed button only when tracking is on, and the hover mark
    // depends on it.
    SGPaleta->setMouseTracking(true);
    SGPaleta->setItemDelegate(new PaletteDelegate(m_model, SGPaleta));
    // The style's smallest section size could be larger than the 16 by 13 cells set below and
    // would then win over them.
    SGPaleta->horizontalHeader()->setMinimumSectionSize(1);
    SGPaleta->verticalHeader()->setMinimumSectionSize(1);
    for (int c = 0; c < palette::Columns; ++c)
        SGPaleta->setColumnWidth(c, 16);
    for (int r = 0; r < palette::Rows; ++r)
        SGPaleta->setRowHeight(r, 13);
    // The extra 2 leaves one pixel of border on each side.
    SGPaleta->setFixedSize(16 * palette::Columns + 2, 13 * palette::Rows + 2);
    // Every cell gets an item now, because DrawPaletteCells uses the items without testing for
    // null. Cell i sits at row i / Columns and column i % Columns, the same order as m_cells.
    for (int i = 0; i < palette::Cells; ++i)
        SGPaleta->setItem(i / palette::Columns, i % palette::Columns, new QTableWidgetItem);
    SGPaleta->setStyleSheet(QStringLiteral("QTableWidget { border: 1px solid silver; }"));
    palLayout->addWidget(SGPaleta);
    palLayout->addStretch();
    outer->addWidget(AdvPageControl1);

    PanelAlpha = channelRow('A');
    outer->addWidget(PanelAlpha);

    auto *bottom = new QHBoxLayout;
    ImagePreview = new QLabel(this);
    ImagePreview->setObjectName(QStringLiteral("ImagePreview"));
    ImagePreview->setFixedSize(31, 20);
    LabelRGB = new QLabel(QStringLiteral("RGB:"), this);
    EditRGB = new QLineEdit(this);
    EditRGB->setObjectName(QStringLiteral("EditRGB"));
    EditRGB->setFixedWidth(70);
    EditRGB->installEventFilter(this);
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    bottom->addWidget(ImagePreview);
    bottom->addWidget(LabelRGB);
    bottom->addWidget(EditRGB);
    bottom->addStretch();
    bottom->addWidget(BtnOK);
    bottom->addWidget(BtnCancel);
    outer->addLayout(bottom);

    TimerFlash.setInterval(500);
    connect(&TimerFlash, &QTimer::timeout, this, [this] { flashBorder(); });
    // Connected only after the pages exist: adding the first tab already emits currentChanged, and
    // pageChanged uses the rows, the add button and the palette table.
    connect(AdvPageControl1, &QTabWidget::currentChanged, this, [this](int index) { pageChanged(index); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { aOKExecute(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { aCancelExecute(); });
    connect(m_addButton, &QToolButton::toggled, this, [this](bool on) { setAddMode(on); });
    connect(open, &QToolButton::clicked, this, [this] { aOpenPaletteExecute(); });
    connect(save, &QToolButton::clicked, this, [this] { aSavePaletteExecute(); });
    connect(restore, &QToolButton::clicked, this, [this] { aRestorePaletteExecute(); });
    connect(SGPaleta, &QTableWidget::cellEntered, this, [this](int r, int c) { SGPaleta->setCurrentCell(r, c); });
    connect(SGPaleta, &QTableWidget::cellClicked, this, [this](int r, int c) { paletteCellClicked(r, c); });
    connect(SGPaleta, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int c) { paletteCellDoubleClicked(r, c); });
    // textEdited reports the user's typing and not setText, so the texts written by
    // ShowPickedColor do not come back here. ShowPickedColor in turn leaves the field alone while
    // it has the focus, so the cursor and a half-typed value stay as they are.
    connect(EditRGB, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!EditRGB->hasFocus())
            return;
        m_model.typeText(text);
        showChannels();
        drawBars();
        ShowPickedColor();
    });
    // The table's mouse events go to its viewport, so the Leave event has to be caught there.
    SGPaleta->viewport()->installEventFilter(this);
    m_cells = palette::BuildDefaultPalette();
}

TForm_Color::~TForm_Color() = default;

// Returns null for a letter outside the seven. The callers use the result unchecked, so they must
// pass one of these letters.
ChannelRow *TForm_Color::channelRow(char letter) const
{
    static const char letters[] = "ARGBHSV";
    for (int i = 0; i < 7; ++i) {
        if (letters[i] == letter)
            return m_rows[i];
    }
    return nullptr;
}

QString TForm_Color::palettesDir() const
{
    return m_palettesDir.isEmpty() ? withTrailingSlash(dataDir()) + QStringLiteral("Palettes/")
                                   : withTrailingSlash(m_palettesDir);
}

QString TForm_Color::defaultPaletteFile() const
{
    return palettesDir() + QStringLiteral("Default.palet");
}

// Shows the picker near the anchor and returns at once; the answer comes later through the
// callback, and only on OK. The picker is a single shared window, so a new call replaces the
// callback, user data and key of the one before.
void TForm_Color::ShowColorPicker(const QRect &anchor, ARGB color, bool alphaMode, QWidget *caller,
                                  Callback callback, const QVariant &userData, const QString &key)
{
    Q_UNUSED(caller); // X11 keeps no caption of the caller "active" on our behalf.
    m_callback = std::move(callback);
    m_userData = userData;
    m_key = key;
    // The model has to know the open page before the bars are drawn, since drawBars renders only
    // the active page's bars.
    m_model.enterPage(pageAt(AdvPageControl1->currentIndex()));
    m_model.show(color, alphaMode);
    PanelAlpha->setVisible(alphaMode);
    LabelRGB->setText(alphaMode ? QStringLiteral("RGBA:") : QStringLiteral("RGB:"));
    // Two digits for each channel: six without alpha, eight with it.
    EditRGB->setMaxLength(alphaMode ? 8 : 6);
    showChannels();
    drawBars();
    spectrumLeft();
    ShowPickedColor();
    // The alpha row has just been shown or hidden, so the window must take its new size before
    // size() is used to place it.
    adjustSize();
    // Over a modal dialog the pop-up must be modal itself, or the dialog's modality blocks it.
    QWidget *modal = QApplication::activeModalWidget();
    setWindowModality(modal && modal != this ? Qt::ApplicationModal : Qt::NonModal);
    QScreen *screen = QGuiApplication::screenAt(anchor.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // An anchor outside all screens falls back to the primary one, and with no screen at all a
    // fixed area stands in so that placing still works.
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    move(cal::placeDatePicker(anchor, size(), work));
    show();
    raise();
    activateWindow();
}

void TForm_Color::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Read from disk on every show, so cells that were not saved to the default file are replaced
    // here.
    LoadPalette(defaultPaletteFile());
}

PickerPage TForm_Color::pageAt(int index) const
{
    QWidget *w = AdvPageControl1->widget(index);
    // An index without a page, such as -1, counts as RGB.
    return w ? PickerPage(w->property(kPageKey).toInt()) : PickerPage::RGB;
}

// Enters the page in the model before drawing, because the bars of a page are not refreshed while
// another one is open and have to catch up now. Add mode does not survive a change of page.
void TForm_Color::pageChanged(int index)
{
    const PickerPage page = pageAt(index);
    m_model.enterPage(page);
    setAddMode(false);
    showChannels();
    drawBars();
    if (page == PickerPage::Spectrum)
        spectrumLeft();
    // Moves the focus only while the picker is on screen; restoring the saved tab also comes
    // through here with the window still hidden.
    if (page == PickerPage::Palette && isVisible())
        AdvPageControl1->widget(index)->setFocus();
}

// The common refresh after a row has changed the model. The letter is ignored and every row is
// redrawn, since a change in R, G or B also shows in H, S and V and the other way round.
void TForm_Color::channelInput(char letter)
{
    Q_UNUSED(letter);
    showChannels();
    drawBars();
    if (m_model.activePage() == PickerPage::Spectrum)
        spectrumLeft();
    ShowPickedColor();
}

void TForm_Color::showChannels()
{
    for (ChannelRow *row : m_rows)
        row->showValue();
}

// Each bar shows what the colour would become if its own channel ran over the full range and the
// others stayed put. For red 10, green 20, blue 30 the R bar goes from (0, 20, 30) to (255, 20,
// 30), and so a change in one channel alters the other bars too.
void TForm_Color::drawBars()
{
    const int r = m_model.red(), g = m_model.green(), b = m_model.blue();
    auto rgb = [](int r, int g, int b) { return opaque(qRgb(r, g, b)); };
    if (m_model.activePage() == PickerPage::RGB) {
        channelRow('R')->setBarImage(channelBar(rgb(0, g, b), rgb(255, g, b), false));
        channelRow('G')->setBarImage(channelBar(rgb(r, 0, b), rgb(r, 255, b), false));
        channelRow('B')->setBarImage(channelBar(rgb(r, g, 0), rgb(r, g, 255), false));
    } else if (m_model.activePage() == PickerPage::HSV) {
        const int h = m_model.hue(), s = m_model.saturation(), v = m_model.value();
        channelRow('S')->setBarImage(channelBar(opaque(hsvColor(h, 0, v)), opaque(hsvColor(h, 100, v)), false));
        channelRow('V')->setBarImage(channelBar(opaque(hsvColor(h, s, 0)), opaque(hsvColor(h, s, 100)), false));
    }
    if (m_model.alphaMode()) {
        // The alpha bar runs from the colour fully transparent to fully opaque, for pure red from
        // 0x00FF0000 to 0xFFFF0000, with the checkerboard showing through.
        const ARGB c = rgb(r, g, b) & 0xFFFFFFu;
        channelRow('A')->setBarImage(channelBar(c, 0xFF000000u | c, true));
    }
}

void TForm_Color::ShowPickedColor()
{
    QImage bitmap(ImagePreview->size(), QImage::Format_ARGB32_Premultiplied);
    doc::ColorSwatchBitmap(bitmap, m_model.color(), 1, true);
    ImagePreview->setPixmap(QPixmap::fromImage(bitmap));
    // While the user types, the field is left as typed; eventFilter writes the model's text once
    // the focus leaves.
    if (!EditRGB->hasFocus())
        EditRGB->setText(m_model.colorText());
}

// Previews the colour under the pointer in the side swatch, and takes it into the model only when
// pressed is set. The R, G, B, H, S and V rows are hidden on this page and are refreshed by
// pageChanged when theirs opens.
void TForm_Color::spectrumHover(const QPoint &pos, bool pressed)
{
    const QImage &pic = m_spectrum->picture();
    // A drag can run beyond the widget, and QImage::pixel needs a position inside the picture.
    if (!pic.rect().contains(pos))
        return;
    const QRgb pixel = pic.pixel(pos);
    QImage swatch(41, 41, QImage::Format_ARGB32_Premultiplied);
    doc::ColorSwatchBitmap(swatch, m_model.spectrumPreview(pixel), 1, true);
    ImageSpectrumColor->setPixmap(QPixmap::fromImage(swatch));
    if (pressed) {
        m_model.pickSpectrum(pixel);
        drawBars();
        ShowPickedColor();
    }
}

// Puts the model's colour back into the side swatch. Besides the pointer leaving, it serves
// whenever the colour or the page changes without a hover.
void TForm_Color::spectrumLeft()
{
    QImage swatch(41, 41, QImage::Format_ARGB32_Premultiplied);
    doc::ColorSwatchBitmap(swatch, m_model.color(), 1, true);
    ImageSpectrumColor->setPixmap(QPixmap::fromImage(swatch));
}

// --- Palette -----------------------------------------------------------------------------------

void TForm_Color::LoadPalette(const QString &path)
{
    if (const auto cells = palette::ReadPaletteFile(path)) {
        m_cells = *cells;
    } else {
        m_cells = palette::BuildDefaultPalette();
        SavePalette(defaultPaletteFile());
    }
    DrawPaletteCells();
}

// A failure to write is only logged, so the picker goes on with the cells it has in memory.
void TForm_Color::SavePalette(const QString &path) const
{
    try {
        QDir().mkpath(QFileInfo(path).absolutePath());
        palette::WritePaletteFile(path, m_cells);
    } catch (const Exception &e) {
        doc::LogError(kLogTag, e.message());
    }
}

void TForm_Color::DrawPaletteCells()
{
    for (int i = 0; i < palette::Cells; ++i) {
        QTableWidgetItem *item = SGPaleta->item(i / palette::Columns, i % palette::Columns);
        // value(i) gives an empty text past the end, so a list shorter than the table does not
        // read out of bounds.
        item->setData(Qt::UserRole, m_cells.value(i));
        item->setToolTip(m_cells.value(i));
    }
    SGPaleta->viewport()->update();
}

// In add mode the click stores the current colour in the cell and the picked colour stays the
// same; otherwise the cell's colour goes into the model.
void TForm_Color::paletteCellClicked(int row, int column)
{
    const int i = row * palette::Columns + column;
    if (i < 0 || i >= m_cells.size())
        return;
    if (m_model.addMode()) {
        // Written with alpha only in alpha mode, the same rule the delegate follows when painting.
        m_cells[i] = doc::ARGBToText(m_model.color(), m_model.alphaMode());
        DrawPaletteCells();
        SavePalette(defaultPaletteFile());
        setAddMode(false);
        return;
    }
    m_model.pickPaletteCell(m_cells[i]);
    showChannels();
    drawBars();
    ShowPickedColor();
}

// The first click of the pair has already been handled as a single click. In add mode that click
// stored the colour and ended the mode, so the call here picks the colour just stored and OK
// returns it.
void TForm_Color::paletteCellDoubleClicked(int row, int column)
{
    paletteCellClicked(row, column);
    aOKExecute();
}

// The one place that switches add mode, keeping the model, the button and the flashing border in
// step. It is called both by the button and by code, and may be called when nothing changes.
void TForm_Color::setAddMode(bool on)
{
    m_model.setAddMode(on);
    if (m_addButton->isChecked() != on) {
        // Without the block, setChecked would emit toggled and enter this method a second time.
        const QSignalBlocker block(m_addButton);
        m_addButton->setChecked(on);
    }
    if (on) {
        // flashBorder flips the flag first, so starting from false shows the black border at once
        // and not after the first 500 ms.
        m_flashBlack = false;
        flashBorder();
        TimerFlash.start();
    } else {
        TimerFlash.stop();
        SGPaleta->setStyleSheet(QStringLiteral("QTableWidget { border: 1px solid silver; }"));
    }
}

void TForm_Color::flashBorder()
{
    m_flashBlack = !m_flashBlack;
    SGPaleta->setStyleSheet(QStringLiteral("QTableWidget { border: 1px solid %1; }")
                                .arg(m_flashBlack ? QStringLiteral("black") : QStringLiteral("white")));
}

// Asks for a path through the open or save function in m_dialogs; an empty result means that none
// is set or that the user gave no path, and callers then do nothing.
QString TForm_Color::runDialog(bool save)
{
    const auto &dialog = save ? m_dialogs.save : m_dialogs.open;
    if (!dialog)
        return {};
    QString filter = doc::LangText(7001);
    if (filter.isEmpty())
        filter = QStringLiteral("Palettes (*.palet)");
    // While our own file dialog is up the picker stays, though it is no longer the active window.
    ++m_dialogDepth;
    QString path;
    try {
        path = dialog(doc::LangText(7000), palettesDir(), filter);
    } catch (...) {
        // The count must drop on an exception too, otherwise the picker would no longer close when
        // it loses activation.
        --m_dialogDepth;
        throw;
    }
    --m_dialogDepth;
    // Adds the extension only where there is none: "blue" becomes "blue.palet", while "blue.txt"
    // stays as typed.
    if (save && !path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".palet");
    activateWindow();
    return path;
}

void TForm_Color::aOpenPaletteExecute()
{
    setAddMode(false);
    const QString path = runDialog(false);
    if (path.isEmpty())
        return;
    LoadPalette(path);
    // Copied to the default file because the next show reads that one and would otherwise bring
    // the earlier palette back.
    SavePalette(defaultPaletteFile());
}

// Writes the cells only to the chosen file; the default file, which the next show loads, is not
// touched.
void TForm_Color::aSavePaletteExecute()
{
    setAddMode(false);
    const QString path = runDialog(true);
    if (path.isEmpty())
        return;
    try {
        palette::WritePaletteFile(path, m_cells);
    } catch (const Exception &e) {
        doc::LogError(kLogTag, e.message(), true);
    }
}

void TForm_Color::aRestorePaletteExecute()
{
    setAddMode(false);
    m_cells = palette::BuildDefaultPalette();
    DrawPaletteCells();
    SavePalette(defaultPaletteFile());
}

// --- Closing -----------------------------------------------------------------------------------

void TForm_Color::aOKExecute()
{
    // A hidden picker has nothing to confirm, so a second OK cannot call the callback again.
    if (!isVisible())
        return;
    // The callback and colour are copied and the window is hidden before the call, so the callback
    // may open the picker again, which replaces m_callback while the copy is still running.
    const Callback callback = m_callback;
    const ARGB color = m_model.color();
    closePicker();
    if (callback) {
        try {
            callback(m_userData, color, m_key);
        } catch (const Exception &e) {
            doc::LogError(QStringLiteral("U2.KOLOR.OK"), e.message());
        }
    }
}

void TForm_Color::aCancelExecute()
{
    closePicker();
}

// Ends add mode as well, so the flash timer does not run on behind a hidden window.
void TForm_Color::closePicker()
{
    setAddMode(false);
    hide();
}

bool TForm_Color::event(QEvent *event)
{
    // Losing activation closes the picker like a pop-up and counts as Cancel, as the callback is
    // not called. The depth test keeps it open under its own file dialogs, and isVisible() skips a
    // deactivation that arrives after hiding.
    if (event->type() == QEvent::WindowDeactivate && isVisible() && m_dialogDepth == 0)
        closePicker();
    return QWidget::event(event);
}

bool TForm_Color::eventFilter(QObject *watched, QEvent *event)
{
    // Replaces unfinished typing with the text of the colour the model really holds.
    if (watched == EditRGB && event->type() == QEvent::FocusOut)
        EditRGB->setText(m_model.colorText());
    else if (watched == SGPaleta->viewport() && event->type() == QEvent::Leave)
        SGPaleta->setCurrentItem(nullptr);
    return QWidget::eventFilter(watched, event);
}

void TForm_Color::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        aCancelExecute();
        return;
    }
    QWidget::keyPressEvent(event);
}

// --- Settings ----------------------------------------------------------------------------------

void TForm_Color::LoadColorPickerSettings(doc::SettingsFile &file, int defaultTab)
{
    // Moves the chosen tab to the front: with 2, the order RGB, HSV, Spectrum, Palette becomes
    // Spectrum, RGB, HSV, Palette. The index refers to the present order, so a second call on the
    // same picker would move a different page. 0 is already in front and needs no move.
    if (defaultTab > 0 && defaultTab < AdvPageControl1->count())
        AdvPageControl1->tabBar()->moveTab(defaultTab, 0);
    // The saved index is a position in the reordered tabs, so it is applied after the move. With
    // nothing saved it is 0, which opens the tab just moved to the front.
    const int index = file.readInteger(QStringLiteral("FormColor"), QStringLiteral("PageIdx"), 0);
    if (index >= 0 && index < AdvPageControl1->count())
        AdvPageControl1->setCurrentIndex(index);
}

void TForm_Color::SaveColorPickerSettings(doc::SettingsFile &file) const
{
    file.writeInteger(QStringLiteral("FormColor"), QStringLiteral("PageIdx"), AdvPageControl1->currentIndex());
}

// Gives the shared picker, built on first use and not owned by the caller. It is deleted as the
// application quits, because a widget must not outlive QApplication; the QPointer then turns null
// instead of dangling.
TForm_Color &Form_Color()
{
    static QPointer<TForm_Color> picker;
    if (!picker) {
        picker = new TForm_Color;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, picker, &QObject::deleteLater);
    }
    return *picker;
}

} // namespace zv::ed
