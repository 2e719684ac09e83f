/*
 * Edits a text object in a dialog: font, outline, background, tab stops and the text itself, with
 * a preview after an applied change. The control handlers write to the renderer's Param, then call
 * ApplyTextEdits at once or restart a timer when changes come in quick succession. ApplyTextEdits
 * copies Param and the box's text into the object, from which the host renders the picture.
 * loadObject has to run first, because it creates the renderer and takes the copies that
 * restoreObject puts back. The tab ruler keeps its own markers and reports edits by a signal,
 * which the dialog turns into stored stops.
 */
#include "editors/form_obj_text.h"

#include "document/obj.h"
#include "document/shadow_frame.h"
#include "editors/knob.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zv::ed {

namespace {

// The marker pictures: an L for a left stop, a mirrored L for a right one.
void paintMarker(QPainter &p, int left, int height, int kind)
{
    // The pen is put back at the end, so paintEvent can go on drawing with its own settings.
    p.save();
    p.setPen(QPen(QColor(0, 0, 128), 2));
    const int x = kind == 0 ? left + 2 : left + kTabMarkerWidth - 2;
    p.drawLine(x, 3, x, height - 3);
    p.drawLine(x, height - 3, kind == 0 ? left + kTabMarkerWidth : left, height - 3);
    p.restore();
}

QIcon kindIcon(int kind)
{
    // As high as the ruler, so the button shows the marker just as it will look there.
    QPixmap pm(kTabMarkerWidth, 18);
    // A new pixmap's contents are undefined until it is filled.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paintMarker(p, 0, 18, kind);
    return QIcon(pm);
}

QString degreeHint(int angle)
{
    // The degree sign is given as a code point, so an angle of 45 reads the same whatever encoding
    // the source is saved in.
    return QString::number(angle) + QChar(0x00B0);
}

} // namespace

// --- Ruler ---------------------------------------------------------------------------------------

TabRuler::TabRuler(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelRuler"));
    setFixedHeight(18);
    // Without tracking, move events arrive only while a button is held, which is all that dragging
    // needs.
    setMouseTracking(false);
}

// Replaces the markers without emitting markersChanged, so loading an object or clearing the ruler
// does not count as an edit. Markers past kMaxTabMarkers are dropped from the end, and the order
// given is kept.
void TabRuler::setMarkers(std::vector<Marker> markers)
{
    m_markers = std::move(markers);
    if (m_markers.size() > size_t(kMaxTabMarkers))
        m_markers.resize(kMaxTabMarkers);
    update();
}

bool TabRuler::addMarkerAt(int x)
{
    // A full ruler refuses the marker with a beep and sends no signal, so the dialog stores
    // nothing.
    if (int(m_markers.size()) >= kMaxTabMarkers) {
        QApplication::beep();
        return false;
    }
    m_markers.push_back({MarkerLeft(x + 3), m_newKind});
    sortMarkers();
    update();
    emit markersChanged();
    return true;
}

void TabRuler::sortMarkers()
{
    // Markers at the same position keep their relative order, thanks to the stable sort. Sorting
    // changes indices, so it must not happen while m_drag points at a marker.
    std::stable_sort(m_markers.begin(), m_markers.end(), [](const Marker &a, const Marker &b) { return a.Left < b.Left; });
}

int TabRuler::markerAt(int x) const
{
    // Searched from the last to the first because later markers are painted over earlier ones:
    // where two overlap, the one on top is taken. The right edge is exclusive, so x equal to Left
    // + kTabMarkerWidth is already outside.
    for (int i = int(m_markers.size()) - 1; i >= 0; --i) {
        if (x >= m_markers[size_t(i)].Left && x < m_markers[size_t(i)].Left + kTabMarkerWidth)
            return i;
    }
    return -1;
}

void TabRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(128, 128, 128));
    // drawLine paints both end points, hence the - 1: a tick with Top 3 and Length 5 covers rows 3
    // to 7.
    for (const RulerTick &t : RulerTicks(width(), height()))
        p.drawLine(t.X, t.Top, t.X, t.Top + t.Length - 1);
    // A marker dragged off the ruler is left out of the painting but stays in the list until the
    // button is released, so moving back brings it into view again.
    for (size_t i = 0; i < m_markers.size(); ++i) {
        if (int(i) == m_drag && m_dragHidden)
            continue;
        paintMarker(p, m_markers[i].Left, height(), m_markers[i].Kind);
    }
}

void TabRuler::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int x = event->position().toPoint().x();
    m_drag = markerAt(x);
    // A press on a free spot adds a marker and leaves m_drag at -1, so the new marker does not
    // follow the mouse during the same press; moving it takes a second one.
    if (m_drag < 0) {
        addMarkerAt(x);
        return;
    }
    m_pressX = x;
    m_pressLeft = m_markers[size_t(m_drag)].Left;
    m_dragHidden = false;
}

void TabRuler::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    // The position is worked out from where the press began, not from the previous move, so
    // rounding or limiting in one step does not add up over the drag. The list is not sorted here,
    // since m_drag is an index into it.
    m_markers[size_t(m_drag)].Left = DraggedMarkerLeft(m_pressLeft, at.x() - m_pressX, width());
    // The ruler is 18 pixels high, so the marker disappears once the pointer is at y 26 or lower;
    // the 8 pixels of slack keep a slightly unsteady drag from removing it.
    m_dragHidden = at.y() >= height() + 8;
    update();
}

void TabRuler::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_drag < 0 || event->button() != Qt::LeftButton)
        return;
    // Checked again here because the release may come at a point for which no move event was
    // delivered.
    if (event->position().toPoint().y() >= height() + 8)
        m_dragHidden = true;
    if (m_dragHidden)
        m_markers.erase(m_markers.begin() + m_drag);
    // The drag is ended before sorting, as the index may belong to another marker afterwards. The
    // signal comes last, when the list is complete and in order.
    m_drag = -1;
    m_dragHidden = false;
    sortMarkers();
    update();
    emit markersChanged();
}

// --- Editor --------------------------------------------------------------------------------------

TForm_ObjText::TForm_ObjText(ObjectDialogHost &host, QWidget *parent) : ObjectDialog(host, 500, parent)
{
    setObjectName(QStringLiteral("Form_ObjText"));
    setWindowTitle(host.text(15000, QStringLiteral("Text")));
    resize(636, 310);
    auto *layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    layout->addWidget(m_pages);

    // Makes a colour button and records it under its key, which colorButton and refreshSwatches
    // use to find it. The present colour is read at the click, not here, because the renderer does
    // not exist until loadObject.
    auto colorButton = [this](QWidget *page, const QString &key) {
        QToolButton *b = NewColorButton(page, key);
        m_colors.emplace_back(key, b);
        connect(b, &QToolButton::clicked, this, [this, b, key] {
            doc::ARGB c = 0;
            const render::TTekstParam &p = m_renderer->Param;
            if (key == u"FKolorA")
                c = p.FontKolorA;
            else if (key == u"FKolorB")
                c = p.FontKolorB;
            else if (key == u"ObwKolor")
                c = p.ObwKolor;
            else if (key == u"TKolorA")
                c = p.TloKolorA;
            else if (key == u"TKolorB")
                c = p.TloKolorB;
            else
                c = p.TRKolor;
            PickColor(b, c, key, [this](doc::ARGB color, const QString &k) { TextColorPicked(color, k); });
        });
        return b;
    };
    // Both knobs share this handler. It reads m_knob1 and m_knob2 when an angle changes, by which
    // time the constructor has set both, and the timer keeps a continuous turn from rendering at
    // every step.
    auto knob = [this](QWidget *page, const char *name) {
        auto *k = new TKnob(page);
        k->setObjectName(QString::fromLatin1(name));
        // Both angles follow whichever knob the user turns.
        connect(k, &TKnob::angleChanged, this, [this] {
            if (m_loading || !m_obj)
                return;
            m_renderer->Param.FontGradKat = m_knob1->angle();
            m_renderer->Param.TloGradKat = m_knob2->angle();
            restartTimer();
        });
        return k;
    };

    // Font page.
    auto *font = new QWidget(m_pages);
    auto *fr = new QHBoxLayout(font);
    m_fontName = new QComboBox(font);
    m_fontName->setObjectName(QStringLiteral("cbFontName"));
    m_fontName->setEditable(true);
    // Typed text is taken as the value but is not added to the list.
    m_fontName->setInsertPolicy(QComboBox::NoInsert);
    m_fontName->setMinimumWidth(160);
    m_fontSize = new QComboBox(font);
    m_fontSize->setObjectName(QStringLiteral("cbFontSize"));
    m_fontSize->setEditable(true);
    m_fontSize->setInsertPolicy(QComboBox::NoInsert);
    for (int s : TextFontSizes())
        m_fontSize->addItem(QString::number(s));
    fr->addWidget(m_fontName);
    fr->addWidget(m_fontSize);
    // The table holds the addresses of the member pointers, so the loop both creates the buttons
    // and fills the members.
    const struct {
        QToolButton **button;
        const char *name;
        const char *caption;
    } styles[] = {{&m_bold, "btnBold", "B"}, {&m_italic, "btnItalic", "I"}, {&m_underline, "btnUnderline", "U"}};
    for (const auto &s : styles) {
        *s.button = new QToolButton(font);
        (*s.button)->setObjectName(QString::fromLatin1(s.name));
        (*s.button)->setText(QString::fromLatin1(s.caption));
        (*s.button)->setCheckable(true);
        // clicked is sent for the user's clicks but not for setChecked, so filling the controls
        // does not run the handler. The check boxes rely on the same, and the combo boxes on
        // activated.
        connect(*s.button, &QToolButton::clicked, this, [this] { styleChanged(); });
        fr->addWidget(*s.button);
    }
    m_align = new QComboBox(font);
    m_align->setObjectName(QStringLiteral("cbAlign"));
    const QStringList alignCaptions{tr("Left top"),    tr("Centre top"),    tr("Right top"),
                                    tr("Left middle"), tr("Centre middle"), tr("Right middle"),
                                    tr("Left bottom"), tr("Centre bottom"), tr("Right bottom")};
    // Captions and stored values are paired by index, so both lists must keep the same order. The
    // stored value goes into the item data, which leaves the caption free to be translated.
    for (int i = 0; i < TextAlignments().size(); ++i)
        m_align->addItem(alignCaptions[i], TextAlignments()[i]);
    fr->addWidget(m_align);
    fr->addWidget(colorButton(font, QStringLiteral("FKolorA")));
    m_fontGradient = new QCheckBox(tr("Gradient"), font);
    m_fontGradient->setObjectName(QStringLiteral("cbFontGradient"));
    fr->addWidget(m_fontGradient);
    fr->addWidget(colorButton(font, QStringLiteral("FKolorB")));
    m_knob1 = knob(font, "Knob1");
    fr->addWidget(m_knob1);
    fr->addStretch();
    m_pages->addTab(font, tr("Font"));

    // Border page.
    auto *border = new QWidget(m_pages);
    auto *br = new QHBoxLayout(border);
    br->addWidget(new QLabel(tr("Width:"), border));
    m_outline = new QSlider(Qt::Horizontal, border);
    m_outline->setObjectName(QStringLiteral("tbOutline"));
    // The slider limits what it shows: a stored width of 8 appears as 5. Param still holds 8 until
    // the user moves the slider, because the handler returns while m_loading is set.
    m_outline->setRange(0, 5);
    m_outline->setMinimumWidth(120);
    br->addWidget(m_outline);
    br->addWidget(colorButton(border, QStringLiteral("ObwKolor")));
    br->addStretch();
    m_pages->addTab(border, tr("Border"));

    // Background page.
    auto *bg = new QWidget(m_pages);
    auto *gr = new QHBoxLayout(bg);
    m_bgEnable = new QCheckBox(tr("Enable"), bg);
    m_bgEnable->setObjectName(QStringLiteral("cbBackground"));
    gr->addWidget(m_bgEnable);
    gr->addWidget(colorButton(bg, QStringLiteral("TKolorA")));
    m_bgGradient = new QCheckBox(tr("Gradient"), bg);
    m_bgGradient->setObjectName(QStringLiteral("cbBackgroundGradient"));
    gr->addWidget(m_bgGradient);
    gr->addWidget(colorButton(bg, QStringLiteral("TKolorB")));
    m_knob2 = knob(bg, "Knob2");
    gr->addWidget(m_knob2);
    m_frameLabel = new QLabel(tr("Background frame:"), bg);
    gr->addWidget(m_frameLabel);
    m_frameSides = new QComboBox(bg);
    m_frameSides->setObjectName(QStringLiteral("cbFrameSides"));
    // An empty value means no frame and is shown as a word; the item data keeps the empty string
    // that is stored.
    for (const QString &v : TextFrameSides())
        m_frameSides->addItem(v.isEmpty() ? tr("none") : v, v);
    gr->addWidget(m_frameSides);
    gr->addWidget(colorButton(bg, QStringLiteral("TRKolor")));
    m_frameWidth = new QSlider(Qt::Horizontal, bg);
    m_frameWidth->setObjectName(QStringLiteral("tbFrameWidth"));
    m_frameWidth->setRange(1, 100);
    gr->addWidget(m_frameWidth);
    gr->addStretch();
    m_pages->addTab(bg, tr("Background"));

    // Ruler and text.
    auto *rulerRow = new QHBoxLayout;
    rulerRow->setSpacing(0);
    m_ruler = new TabRuler(this);
    m_kind = new QToolButton(this);
    m_kind->setObjectName(QStringLiteral("btnMarkerKind"));
    m_kind->setFixedSize(18, 18);
    m_kind->setIcon(kindIcon(0));
    rulerRow->addWidget(m_ruler, 1);
    rulerRow->addWidget(m_kind);
    layout->addLayout(rulerRow);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("TextBox"));
    // The Tab key has to type a tab character here, otherwise the stops on the ruler would have
    // nothing to act on.
    m_text->setTabChangesFocus(false);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont textFont(render::ResolveFontFamily(QStringLiteral("Tahoma")));
    textFont.setPixelSize(13);
    m_text->setFont(textFont);
    // Lets the dialog see Ctrl+Enter and Escape before the text box handles them.
    m_text->installEventFilter(this);
    layout->addWidget(m_text, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // What the controls do.
    connect(m_fontName->lineEdit(), &QLineEdit::editingFinished, this, [this] { fontTyped(false); });
    connect(m_fontSize->lineEdit(), &QLineEdit::editingFinished, this, [this] { fontTyped(false); });
    connect(m_fontName, &QComboBox::activated, this, [this] { fontTyped(true); });
    connect(m_fontSize, &QComboBox::activated, this, [this] { fontTyped(true); });
    connect(m_align, &QComboBox::activated, this, [this](int i) {
        if (!m_obj)
            return;
        m_renderer->Param.Align = m_align->itemData(i).toString();
        ApplyTextEdits();
    });
    connect(m_fontGradient, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_obj)
            return;
        m_renderer->Param.HasFontKolorB = on;
        // The angle is stored together with the switch, so a gradient just turned on starts at
        // what the knob shows.
        m_renderer->Param.FontGradKat = m_knob1->angle();
        ApplyTextEdits();
        UpdateTextControls();
    });
    // Unlike clicked and activated, valueChanged is also sent for setValue, so this handler has to
    // check m_loading or loading would count as an edit.
    connect(m_outline, &QSlider::valueChanged, this, [this](int v) {
        if (m_loading || !m_obj)
            return;
        m_renderer->Param.ObwSzer = v;
        UpdateTextControls();
        restartTimer();
    });
    auto backgroundBoxes = [this] {
        if (!m_obj)
            return;
        render::TTekstParam &p = m_renderer->Param;
        p.HasTloKolorA = m_bgEnable->isChecked();
        // A background gradient needs a background. With the background switched off the gradient
        // box stays ticked but disabled, so switching the background on again brings the gradient
        // back.
        p.HasTloKolorB = m_bgGradient->isChecked() && p.HasTloKolorA;
        p.TloGradKat = m_knob2->angle();
        UpdateTextControls();
        ApplyTextEdits();
    };
    connect(m_bgEnable, &QCheckBox::clicked, this, backgroundBoxes);
    connect(m_bgGradient, &QCheckBox::clicked, this, backgroundBoxes);
    connect(m_frameSides, &QComboBox::activated, this, [this](int i) {
        if (!m_obj)
            return;
        m_renderer->Param.TRamka = m_frameSides->itemData(i).toString();
        UpdateTextControls();
        ApplyTextEdits();
    });
    connect(m_frameWidth, &QSlider::valueChanged, this, [this](int v) {
        if (m_loading || !m_obj)
            return;
        m_renderer->Param.TRSzer = v;
        UpdateTextControls();
        restartTimer();
    });
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading && m_obj)
            restartTimer();
    });
    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        if (m_obj)
            m_text->setFocus();
    });
    connect(m_ruler, &TabRuler::markersChanged, this, [this] {
        if (!m_obj)
            return;
        // Param must have the new stops before ApplyTextEdits, which saves Param into the object.
        TabsFromMarkers();
        ApplyRichEditTabs();
        ApplyTextEdits();
    });
    connect(m_kind, &QToolButton::clicked, this, [this] {
        // Changes the kind for markers added from now on; those already on the ruler keep theirs.
        m_ruler->setNewKind(m_ruler->newKind() == 0 ? 1 : 0);
        m_kind->setIcon(kindIcon(m_ruler->newKind()));
    });
}

TForm_ObjText::~TForm_ObjText() = default;

const render::TTekstParam &TForm_ObjText::param() const
{
    // Stands in until the first loadObject, so callers get a valid reference at any time. A
    // reference into the renderer must not be kept across loadObject, which replaces the renderer.
    static const render::TTekstParam none;
    return m_renderer ? m_renderer->Param : none;
}

QToolButton *TForm_ObjText::colorButton(const QString &key) const
{
    for (const auto &[k, b] : m_colors) {
        if (k == key)
            return b;
    }
    // The keys in refreshSwatches have to match those registered in the constructor, or the lookup
    // ends here with null.
    return nullptr;
}

void TForm_ObjText::loadObject()
{
    // A fresh renderer starts with fresh parameters, so nothing of the previously edited object
    // carries over. m_obj must be set by now, since LoadEditorControls reads through it.
    m_renderer = std::make_unique<render::TextRenderer>(m_host.geometry());
    m_texture.reset();
    m_shadowTexture.reset();
    m_shadow.reset();
    m_renders = 0;
    // Held until the controls are filled, because setting the sliders, the knobs and the text can
    // send the same signals as a user's edit.
    m_loading = true;
    // Every family of the font database once, in its order.
    m_fontName->clear();
    QStringList families;
    for (const QString &f : QFontDatabase::families()) {
        if (!families.contains(f))
            families << f;
    }
    m_fontName->addItems(families);
    LoadEditorControls();
    m_text->setFocus();
    m_loading = false;
    // Comes after the filling, so the editor starts out unchanged.
    setChanged(false);
    UpdateTextControls();
    m_ruler->setNewKind(0);
    m_kind->setIcon(kindIcon(0));
}

void TForm_ObjText::LoadEditorControls()
{
    render::TTekstParam &p = m_renderer->Param;
    // The tab mode starts at 0; the renderer computes it at every render.
    m_renderer->LoadTextParams(*m_obj, QString());
    std::vector<TabRuler::Marker> markers;
    for (const render::TTab &t : p.TabList)
        markers.push_back({t.Position, t.Kind});
    m_ruler->setMarkers(markers);
    // The fonts list holds the families of the font database; a name the edition maps (an
    // uninstalled one) stays as typed.
    m_fontName->setEditText(p.FontName);
    m_fontSize->setEditText(QString::number(p.FontSize));
    // The style is a set of bits: 1 bold, 2 italic, 4 underline. A value of 5 presses B and U.
    // styleChanged builds the number back from the three buttons.
    m_bold->setChecked(p.FontStyle & 1);
    m_italic->setChecked(p.FontStyle & 2);
    m_underline->setChecked(p.FontStyle & 4);
    const int align = m_align->findData(p.Align);
    if (align >= 0)
        m_align->setCurrentIndex(align);
    m_fontGradient->setChecked(p.HasFontKolorB);
    m_knob1->setAngle(p.FontGradKat);
    m_knob1->setToolTip(degreeHint(p.FontGradKat));
    m_outline->setValue(p.ObwSzer);
    m_bgEnable->setChecked(p.HasTloKolorA);
    m_bgGradient->setChecked(p.HasTloKolorB);
    m_knob2->setAngle(p.TloGradKat);
    m_knob2->setToolTip(degreeHint(p.TloGradKat));
    const int sides = m_frameSides->findData(p.TRamka);
    // findData gives -1 for a value that is not in the list; the first entry is then shown instead
    // of a blank box.
    m_frameSides->setCurrentIndex(std::max(0, sides));
    m_frameWidth->setValue(p.TRSzer);
    m_text->setPlainText(m_obj->TRESC.join(u'\n'));
    ApplyRichEditTabs();
    m_host.locateObject(*m_obj);
    // The preview starts from the stored picture, so opening the editor needs no render.
    m_texture = m_host.storedTexture(*m_obj);
    m_shadow = TextObjectShadow(m_obj->PARAMS.value(QStringLiteral("Cien")));
    // Copies for restoreObject, taken before any edit can reach the object.
    m_savedParams = m_obj->PARAMS;
    m_savedText = m_obj->TRESC;
    refreshSwatches();
}

void TForm_ObjText::refreshSwatches()
{
    // The last argument says whether the colour has an effect at present. The first font colour
    // does at all times, the outline's only with a width other than 0, and the frame's only with
    // both a background and a chosen side.
    const render::TTekstParam &p = m_renderer->Param;
    SetSwatch(colorButton(QStringLiteral("FKolorA")), p.FontKolorA, true);
    SetSwatch(colorButton(QStringLiteral("FKolorB")), p.FontKolorB, p.HasFontKolorB);
    SetSwatch(colorButton(QStringLiteral("ObwKolor")), p.ObwKolor, p.ObwSzer != 0);
    SetSwatch(colorButton(QStringLiteral("TKolorA")), p.TloKolorA, p.HasTloKolorA);
    SetSwatch(colorButton(QStringLiteral("TKolorB")), p.TloKolorB, p.HasTloKolorB);
    SetSwatch(colorButton(QStringLiteral("TRKolor")), p.TRKolor, p.HasTloKolorA && !p.TRamka.isEmpty());
}

// Enables each control only when what it depends on is on: the background opens its gradient box
// and the frame sides, the gradient opens its knob, and a chosen side opens the frame width. Call
// it after changing one of those values in Param.
void TForm_ObjText::UpdateTextControls()
{
    if (!m_renderer)
        return;
    const render::TTekstParam &p = m_renderer->Param;
    m_knob1->setEnabled(p.HasFontKolorB);
    m_bgGradient->setEnabled(p.HasTloKolorA);
    m_frameLabel->setEnabled(p.HasTloKolorA);
    m_frameSides->setEnabled(p.HasTloKolorA);
    m_knob2->setEnabled(p.HasTloKolorB);
    m_frameWidth->setEnabled(p.HasTloKolorA && !p.TRamka.isEmpty());
    refreshSwatches();
}

void TForm_ObjText::fontTyped(bool debounced)
{
    if (!m_obj || m_loading)
        return;
    render::TTekstParam &p = m_renderer->Param;
    p.FontName = m_fontName->currentText();
    // When the typed size gives no value, Param keeps the last good one and the field is set back
    // to it: with 24 in Param, a rejected entry turns into 24 again. Setting the text this way
    // does not trigger another edit.
    if (const std::optional<int> size = ParseFontSize(m_fontSize->currentText()))
        p.FontSize = *size;
    if (m_fontSize->currentText() != QString::number(p.FontSize))
        m_fontSize->setEditText(QString::number(p.FontSize));
    if (debounced)
        restartTimer();
    else
        ApplyTextEdits();
}

void TForm_ObjText::styleChanged()
{
    if (!m_obj)
        return;
    m_renderer->Param.FontStyle = (m_bold->isChecked() ? 1 : 0) | (m_italic->isChecked() ? 2 : 0)
                                  | (m_underline->isChecked() ? 4 : 0);
    ApplyTextEdits();
}

void TForm_ObjText::TextColorPicked(doc::ARGB color, const QString &key)
{
    // Only the colour is stored. Picking the second gradient colour, for example, does not turn
    // the gradient on.
    if (!m_obj)
        return;
    render::TTekstParam &p = m_renderer->Param;
    if (key == u"FKolorA")
        p.FontKolorA = color;
    else if (key == u"FKolorB")
        p.FontKolorB = color;
    else if (key == u"ObwKolor")
        p.ObwKolor = color;
    else if (key == u"TKolorA")
        p.TloKolorA = color;
    else if (key == u"TKolorB")
        p.TloKolorB = color;
    else if (key == u"TRKolor")
        p.TRKolor = color;
    refreshSwatches();
    ApplyTextEdits();
}

void TForm_ObjText::TabsFromMarkers()
{
    render::TTekstParam &p = m_renderer->Param;
    p.TabList.clear();
    for (const TabRuler::Marker &m : m_ruler->markers())
        p.TabList.push_back({m.Kind, m.Left});
}

void TForm_ObjText::ApplyRichEditTabs()
{
    // The stops in points as stored, placed in the box's pixels: the ruler is read at 96 dpi.
    QTextOption option = m_text->document()->defaultTextOption();
    QList<QTextOption::Tab> tabs;
    for (const TabRuler::Marker &m : m_ruler->markers())
        tabs << QTextOption::Tab(TabStopPixels(m.Left, m_text->logicalDpiX()),
                                 m.Kind == 0 ? QTextOption::LeftTab : QTextOption::RightTab);
    option.setTabs(tabs);
    // Keeps a textChanged caused by the new option from starting the timer and counting as an
    // edit.
    const QSignalBlocker block(m_text);
    m_text->document()->setDefaultTextOption(option);
    m_text->viewport()->update();
}

void TForm_ObjText::ApplyTextEdits()
{
    // A waiting edit is covered by this call, so the timer is stopped to avoid rendering the same
    // state twice. Callers make sure that m_obj is set.
    debounceTimer().stop();
    m_renderer->SaveTextParams(*m_obj);
    // An empty box gives one empty line, not an empty list, because splitting an empty string
    // yields one empty part.
    m_obj->TRESC = m_text->toPlainText().split(u'\n');
    setChanged(true);
    RefreshTextPreview();
}

void TForm_ObjText::RefreshTextPreview()
{
    ++m_renders;
    m_texture = m_host.renderObjectBitmap(*m_obj);
    // Cleared first, so a failed render cannot leave the shadow of the previous picture behind;
    // the host is then given null for both. Without shadow settings, only the shadow is null.
    m_shadowTexture.reset();
    if (m_texture && m_shadow)
        m_shadowTexture = doc::RenderShadowTexture(*m_texture, *m_shadow);
    m_host.previewObject(*m_obj, m_texture ? &*m_texture : nullptr, m_shadowTexture ? &*m_shadowTexture : nullptr);
}

void TForm_ObjText::applyPending()
{
    ApplyTextEdits();
}

// Stores the picture of the last render and makes no new one. The text is not read from the box
// here either, so a waiting edit has to be applied beforehand.
void TForm_ObjText::storeObject()
{
    m_renderer->SaveTextParams(*m_obj);
    m_host.storeObjectImages(*m_obj, m_texture ? &*m_texture : nullptr, m_shadowTexture ? &*m_shadowTexture : nullptr);
}

void TForm_ObjText::restoreObject()
{
    // Puts back the object only; the renderer's Param still holds the edits, so calling
    // storeObject after this would write them again. The new render replaces the edited preview.
    m_obj->PARAMS = m_savedParams;
    m_obj->TRESC = m_savedText;
    RefreshTextPreview();
}

void TForm_ObjText::releaseState()
{
    // setMarkers sends no signal, so emptying the ruler does not touch the object. The renderer is
    // kept, and param() can still be read after closing.
    m_ruler->setMarkers({});
    m_texture.reset();
    m_shadowTexture.reset();
    m_shadow.reset();
}

bool TForm_ObjText::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Enter without Ctrl is left to the box and starts a new line. Both the main and the
        // keypad Enter count, also with further modifiers held.
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && (ke->modifiers() & Qt::ControlModifier)) {
            accept();
            return true;
        }
        if (ke->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return ObjectDialog::eventFilter(watched, event);
}

void TForm_ObjText::keyPressEvent(QKeyEvent *event)
{
    // Enter in the font name or size ends that field's edit (the box has taken its text by now)
    // and does not close the editor as the default button would.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget *focus = focusWidget();
    if (enter && focus && (m_fontName->isAncestorOf(focus) || m_fontSize->isAncestorOf(focus))) {
        event->accept();
        return;
    }
    ObjectDialog::keyPressEvent(event);
}

void TForm_ObjText::changeEvent(QEvent *event)
{
    ObjectDialog::changeEvent(event);
    // Goes on only when this window has just become active with an object loaded; losing
    // activation changes nothing.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !m_obj)
        return;
    // Trailing white space and line breaks never reach the object.
    const QString text = m_text->toPlainText();
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    // The text is set only when there is something to cut, because setPlainText also clears the
    // undo history and moves the cursor. The signal is blocked, so the cut by itself starts no
    // render.
    if (end != text.size()) {
        const QSignalBlocker block(m_text);
        QTextCursor c = m_text->textCursor();
        // The cursor may have stood in the part cut off. For a word of 3 letters followed by 4
        // blanks, end is 3, and a cursor at 6 goes to 3.
        const int pos = std::min<int>(c.position(), int(end));
        m_text->setPlainText(text.left(end));
        c = m_text->textCursor();
        c.setPosition(pos);
        m_text->setTextCursor(c);
    }
    ApplyRichEditTabs();
}

} // namespace zv::ed
