/*
 * Edits a calendar template: a tree shows its parameter groups, a grid the selected group's rows,
 * and a picture the result. An edit goes from the cell editor through EditRowText, ChooseRowItem
 * or SetRowChecked to storeRow, which writes it to m_model and renders again. Clicks on the
 * picture travel the other way, from an area to its group in the tree. Execute loads the model and
 * runs the dialog, the first show event fits and renders, and done() releases it all. m_loaded and
 * m_fittedOnce tell the handlers how far that has come.
 */
#include "editors/form_obj_calendar.h"

#include "calendar/calendar_names.h"
#include "document/codecs.h"
#include "document/geometry.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "document/skin.h"
#include "document/swatch.h"
#include "editors/date_field.h"
#include "editors/form_color.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <climits>

namespace zv::ed {

namespace {

// Row height of the grid. The colour swatches are 9 less, so 13 high and 26 wide, and the icon
// size, showRow and swatchRect all derive from it.
constexpr int kRowHeight = 22;
// The columns from ColType on are hidden in the constructor, so a new visible column belongs
// before ColType and ColCount stays last.
enum Column { ColCaption, ColValue, ColType, ColName, ColRange, ColCount };

// A spin edit that takes any typed number: the range check happens when the edit ends, so a
// typed 20 can become the maximum 12 instead of being refused keystroke by keystroke.
class RangeSpinBox : public QSpinBox {
public:
    // The real limits are kept aside and QSpinBox itself gets the full int range, so that typing
    // is not checked here.
    RangeSpinBox(int min, int max, QWidget *parent) : QSpinBox(parent), m_min(min), m_max(max)
    {
        setRange(INT_MIN, INT_MAX);
    }
    void stepBy(int steps) override
    {
        QSpinBox::stepBy(steps);
        // Arrow keys and buttons do respect the limits: with 1 to 12, a step up from 12 gives 13
        // and is put back to 12. A maximum of 0 means that steps are not limited.
        if (m_max != 0)
            setValue(std::clamp(value(), m_min, m_max));
    }

private:
    int m_min, m_max;
};

// The text edit of a "FILE" row with its ellipsis button.
class FileEdit : public QWidget {
public:
    explicit FileEdit(QWidget *parent) : QWidget(parent)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        edit = new QLineEdit(this);
        button = new QToolButton(this);
        button->setObjectName(QStringLiteral("EllipsisButton"));
        button->setText(QStringLiteral("..."));
        layout->addWidget(edit, 1);
        layout->addWidget(button);
        // The view gives focus to the editor widget as a whole; the proxy hands it to the text
        // field, so typing works at once.
        setFocusProxy(edit);
    }
    QLineEdit *edit;
    QToolButton *button;
};

// A TColor holds red in its lowest byte and blue in its third: 0x00FF8000 gives red 0, green 128,
// blue 255. clNone stands for a colour not set and yields the default.
QColor toQColor(doc::TColor c, const QColor &def)
{
    if (c == doc::clNone)
        return def;
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QImage groupIcon(int index)
{
    // Small drawn icons, one colour per group kind, so the tree reads at a glance.
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(40, 60, 90));
    // Steps of 37 degrees keep neighbouring numbers apart in hue and repeat only after 360 icons:
    // index 9 gives 333, index 10 wraps to 10. The index must not be negative.
    p.setBrush(QColor::fromHsv((index * 37) % 360, 110, 235));
    // The half-pixel offsets put the one-pixel outline on pixel centres, from 1.5 to 14.5 within
    // the 16-pixel icon.
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    return icon;
}

} // namespace

// The editors of the value cells, by the row's type; every result goes to the form.
class CalendarValueDelegate : public QStyledItemDelegate {
public:
    CalendarValueDelegate(TForm_ObjCalendar &form, QObject *parent) : QStyledItemDelegate(parent), m_form(form) {}

    bool editing() const { return m_open != nullptr; }
    QWidget *openEditor() const { return m_open; }
    // Does what the view does when an editor ends: write the value, then close. The pointer is
    // held in a local because closing clears m_open.
    void commitOpenEditor()
    {
        if (QWidget *e = m_open) {
            emit commitData(e);
            emit closeEditor(e);
        }
    }

    // Picks the editor by the row's type and remembers it in m_open. BOOL rows and unknown types
    // get none; a BOOL is switched by its check box. The method is const in Qt's interface, so the
    // state is changed through self.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const int row = index.row();
        if (row < 0 || row >= int(m_form.rows().size()))
            return nullptr;
        const cal::CalendarParamRow &r = m_form.rows()[size_t(row)];
        auto *self = const_cast<CalendarValueDelegate *>(this);
        QWidget *editor = nullptr;
        if (r.type == u"STRING" || r.type == u"COLOR") {
            editor = new QLineEdit(parent);
        } else if (r.type == u"INT") {
            editor = new RangeSpinBox(cal::CalendarRangeMin(r.range), cal::CalendarRangeMax(r.range), parent);
        } else if (r.type == u"STRINGS") {
            auto *box = new QComboBox(parent);
            box->setMaxVisibleItems(32);
            static const cal::CalendarEditorLabels untranslated;
            // The list shows translated words in the order of the range text, so an entry's index
            // still finds the stored word in ChooseRowItem.
            for (const QString &word : r.range.split(u';'))
                box->addItem(cal::CalendarShownValue(r, word, m_labels ? *m_labels : untranslated));
            // The list closing on a choice is the moment the value is written.
            connect(box, &QComboBox::activated, self, [self, box] {
                emit self->commitData(box);
                emit self->closeEditor(box);
            });
            editor = box;
        } else if (r.type == u"FONT") {
            auto *box = new QComboBox(parent);
            box->setEditable(true);
            box->setMaxVisibleItems(32);
            box->addItems(QFontDatabase::families());
            // A font is stored with each change of the text, so the preview follows while the user
            // browses. The connection is made after addItems, which selects the first family and
            // would otherwise write it into the row.
            connect(box, &QComboBox::currentTextChanged, self, [this, row](const QString &text) {
                if (!m_settingData)
                    m_form.EditRowText(row, text);
            });
            editor = box;
        } else if (r.type == u"FILE") {
            auto *file = new FileEdit(parent);
            connect(file->button, &QToolButton::clicked, self, [this, self, file, row] {
                const QString chosen = m_form.ChooseRowFile(row);
                // A null string means that no file was chosen. The old text then stays and is
                // committed again, which EditRowText recognises as no change.
                if (!chosen.isNull())
                    file->edit->setText(chosen);
                emit self->commitData(file);
                emit self->closeEditor(file);
            });
            editor = file;
        }
        if (editor) {
            self->m_open = editor;
            // Covers an editor that is deleted without passing through destroyEditor. The
            // comparison keeps the late end of an old editor from clearing the entry of a newer
            // one.
            connect(editor, &QObject::destroyed, self, [self, editor] {
                if (self->m_open == editor)
                    self->m_open = nullptr;
            });
        }
        return editor;
    }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        // Qt deletes the editor later, from the event loop. Clearing m_open now makes editing()
        // false at once, so a tree selection that follows is not refused.
        if (m_open == editor)
            const_cast<CalendarValueDelegate *>(this)->m_open = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const int row = index.row();
        if (row < 0 || row >= int(m_form.rows().size()))
            return;
        const cal::CalendarParamRow &r = m_form.rows()[size_t(row)];
        auto *self = const_cast<CalendarValueDelegate *>(this);
        // Filling a font box emits the same text signal as typing does; the flag keeps that from
        // being stored as an edit.
        self->m_settingData = true;
        // FileEdit has no Q_OBJECT macro, so qobject_cast cannot tell it from a plain QWidget;
        // dynamic_cast can.
        if (auto *file = dynamic_cast<FileEdit *>(editor)) {
            file->edit->setText(r.value);
        } else if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
            // Text that is not a number opens as 0.
            spin->setValue(r.value.trimmed().toInt());
        } else if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // An editable box is a FONT row, a fixed one a STRINGS row. A stored word that is
            // missing from the range gives index -1, an empty selection.
            if (box->isEditable())
                box->setEditText(r.value);
            else
                box->setCurrentIndex(int(r.range.split(u';').indexOf(r.value)));
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            edit->setText(r.value);
        }
        self->m_settingData = false;
    }

    // Nothing is written to the table's model here. The form checks and stores the value and then
    // repaints the cell, so the cell shows the stored form and not the raw input.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        const int row = index.row();
        if (row < 0 || row >= int(m_form.rows().size()))
            return;
        if (auto *file = dynamic_cast<FileEdit *>(editor)) {
            m_form.EditRowText(row, file->edit->text());
        } else if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
            // The number is passed on as typed, and EditRowText brings it into range.
            m_form.EditRowText(row, spin->text());
        } else if (auto *box = qobject_cast<QComboBox *>(editor)) {
            if (box->isEditable())
                m_form.EditRowText(row, box->currentText());
            else
                m_form.ChooseRowItem(row, box->currentIndex());
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            m_form.EditRowText(row, edit->text());
        }
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // The editor covers the whole cell. Qt's default would keep it to the text area beside the
        // icon, leaving the colour swatch uncovered.
        editor->setGeometry(option.rect);
    }

    // Set by the form's constructor to its own labels, which the delegate does not own. When null,
    // an unopened label set is used for the words.
    const cal::CalendarEditorLabels *m_labels = nullptr;

private:
    TForm_ObjCalendar &m_form;
    QWidget *m_open = nullptr;
    bool m_settingData = false;
};

// A frame drawn over the preview: the hover frame (grey, merged with the inverted picture),
// the selected area's navy line and the yellow dots over it. Mouse events pass through to the
// preview below.
class CalendarFrameShape : public QWidget {
public:
    enum Style { Hover, Navy, Dots };
    CalendarFrameShape(Style style, QWidget *parent) : QWidget(parent), m_style(style)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // With no background of its own, the widget leaves the picture visible inside the frame.
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size; the
        // shortening keeps the right and bottom lines inside the widget.
        const QRect r = rect().adjusted(0, 0, -1, -1);
        if (m_style == Hover) {
            // Each channel becomes the pen's bits joined with the inverted bits below: grey 128
            // gives 255 over black and 128 over white, so the frame shows on dark and light
            // pictures alike.
            p.setCompositionMode(QPainter::RasterOp_SourceOrNotDestination);
            p.setPen(QPen(QColor(128, 128, 128), 1));
        } else if (m_style == Navy) {
            p.setPen(QPen(QColor(0, 0, 128), 1));
        } else {
            // Drawn over the navy frame at the same place, whose line shows through the gaps
            // between the dots.
            p.setPen(QPen(QColor(255, 255, 0), 1, Qt::DotLine));
        }
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }

private:
    Style m_style;
};

// Builds the widgets and connections and loads nothing; Execute does that for each use. Handlers
// that can run before a calendar is loaded test m_loaded.
TForm_ObjCalendar::TForm_ObjCalendar(const cal::CalendarNames &names, const cal::CalendarFolders &folders,
                                     QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_model(names, folders)
{
    setObjectName(QStringLiteral("Form_ObjCalendar"));
    resize(960, 640);

    auto *outer = new QVBoxLayout(this);
    auto *splitMain = new QHBoxLayout;
    outer->addLayout(splitMain, 1);

    auto *left = new QWidget(this);
    left->setFixedWidth(221);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    DatePicker1 = new DateField(left);
    DatePicker1->setObjectName(QStringLiteral("DatePicker1"));
    leftLayout->addWidget(DatePicker1);
    auto *splitter = new QSplitter(Qt::Vertical, left);
    TV1 = new QTreeWidget(splitter);
    TV1->setObjectName(QStringLiteral("TV1"));
    TV1->setHeaderHidden(true);
    TV1->setIconSize(QSize(16, 16));
    TV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG1 = new QTableWidget(splitter);
    SG1->setObjectName(QStringLiteral("SG1"));
    SG1->setColumnCount(ColCount);
    for (int c = ColType; c < ColCount; ++c)
        SG1->setColumnHidden(c, true);
    SG1->horizontalHeader()->hide();
    SG1->verticalHeader()->hide();
    SG1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    SG1->horizontalHeader()->setStretchLastSection(false);
    SG1->horizontalHeader()->setSectionResizeMode(ColCaption, QHeaderView::Interactive);
    SG1->horizontalHeader()->setSectionResizeMode(ColValue, QHeaderView::Stretch);
    SG1->setColumnWidth(ColCaption, 221 / 2);
    SG1->setSelectionMode(QAbstractItemView::SingleSelection);
    SG1->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked
                         | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_delegate = new CalendarValueDelegate(*this, SG1);
    m_delegate->m_labels = &m_labels;
    SG1->setItemDelegateForColumn(ColValue, m_delegate);
    SG1->setIconSize(QSize(2 * (kRowHeight - 9), kRowHeight - 9));
    // Mouse events of a table arrive at its viewport, not at the table itself. The filter notes
    // their position for cellClicked.
    SG1->viewport()->installEventFilter(this);
    SG1->setMouseTracking(true);
    QFont fixed = SG1->font();
    fixed.setBold(false);
    fixed.setItalic(false);
    fixed.setUnderline(false);
    SG1->horizontalHeader()->setFont(fixed);
    splitter->addWidget(TV1);
    splitter->addWidget(SG1);
    leftLayout->addWidget(splitter, 1);
    splitMain->addWidget(left);

    AdvPanel2 = new QWidget(this);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    AdvPanel2->installEventFilter(this);
    // Siblings made later lie on top: the grey shadow is under the picture and the frames are over
    // it.
    m_shadow = new QWidget(AdvPanel2);
    m_shadow->setAutoFillBackground(true);
    QPalette grey = m_shadow->palette();
    grey.setColor(QPalette::Window, QColor(160, 160, 160));
    m_shadow->setPalette(grey);
    Image1 = new QLabel(AdvPanel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    // While the panel is being resized, the last picture is stretched to the new size until a
    // fresh one is rendered.
    Image1->setScaledContents(true);
    Image1->setMouseTracking(true);
    Image1->installEventFilter(this);
    m_hover = new CalendarFrameShape(CalendarFrameShape::Hover, AdvPanel2);
    m_selectedNavy = new CalendarFrameShape(CalendarFrameShape::Navy, AdvPanel2);
    m_selectedDots = new CalendarFrameShape(CalendarFrameShape::Dots, AdvPanel2);
    splitMain->addWidget(AdvPanel2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("aOK"));
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("aCancel"));
    // Without this, Enter in the date field would also press a button and could close the dialog.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    outer->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { aOKExecute(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { aCancelExecute(); });

    // Each timer acts once per start, and starting it again begins the wait anew: one second after
    // the last date edit, half a second after the last resize.
    for (QTimer *t : {&timerZmianaDaty, &timerPrzebudujPodglad, &timerZamknijOkno})
        t->setSingleShot(true);
    timerZmianaDaty.setInterval(1000);
    timerPrzebudujPodglad.setInterval(500);
    timerZamknijOkno.setInterval(200);
    // A pause in the middle of typing a date is no end of it.
    connect(&timerZmianaDaty, &QTimer::timeout, this, [this] {
        if (TypedDateComplete(DatePicker1->displayText()))
            ApplyDate();
    });
    connect(&timerPrzebudujPodglad, &QTimer::timeout, this, [this] { rebuildAfterResize(); });
    connect(&timerZamknijOkno, &QTimer::timeout, this, [this] { reject(); });

    connect(DatePicker1, &DateField::edited, this, [this] {
        if (m_loaded)
            timerZmianaDaty.start();
    });
    // Leaving the field or pressing Enter ends the typing, so the date is applied without the
    // wait.
    connect(DatePicker1, &DateField::left, this, [this] { ApplyDate(); });
    connect(DatePicker1, &DateField::enterPressed, this, [this] {
        TV1->setFocus();
        ApplyDate();
    });
    TV1->installEventFilter(this);
    SG1->installEventFilter(this);

    connect(TV1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *previous) { TV1Change(current, previous); });
    connect(SG1, &QTableWidget::cellClicked, this, [this](int row, int column) { cellClicked(row, column); });
    // itemChanged also comes for text, icon and flag changes made by the code, so m_filling shuts
    // those out. Comparing with the stored value then leaves just a real switch of the check box.
    connect(SG1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (m_filling || item->column() != ColValue)
            return;
        const int row = item->row();
        if (row < int(m_rows.size()) && m_rows[size_t(row)].type == u"BOOL") {
            const bool on = item->checkState() == Qt::Checked;
            if (on != (m_rows[size_t(row)].value == u"Yes"))
                SetRowChecked(row, on);
        }
    });
}

TForm_ObjCalendar::~TForm_ObjCalendar() = default;

QWidget *TForm_ObjCalendar::hoverFrame() const
{
    return m_hover;
}

QWidget *TForm_ObjCalendar::selectedFrame() const
{
    return m_selectedNavy;
}

bool TForm_ObjCalendar::cellEditing() const
{
    return m_delegate->editing();
}

QWidget *TForm_ObjCalendar::cellEditor() const
{
    return m_delegate->openEditor();
}

// Returns the first row with that parameter name, or -1 when the group has none.
int TForm_ObjCalendar::rowOf(const QString &name) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].name == name)
            return int(i);
    }
    return -1;
}

// Clears what the last use left, loads the calendar and runs the dialog. The caller's values are
// overwritten only after OK; on Cancel or a failed load they stay as they were.
int TForm_ObjCalendar::Execute(cal::CalendarEditValues &values)
{
    m_in = values;
    m_loaded = false;
    m_outValid = false;
    m_fittedOnce = false;
    m_renders = 0;
    m_group = nullptr;
    m_rows.clear();
    m_preview = QImage();
    setWindowTitle(doc::LangTextOr(17000, QStringLiteral("Calendar editor")));
    // The folder and the file name are simply joined, so LangDir must end with a separator. done()
    // closes the labels again.
    m_labels.open(m_model.folders().LangDir + QStringLiteral("CalendarEditor.txt"));
    {
        const QSignalBlocker block(DatePicker1);
        // The field is set before loading because Load takes the date from it. An invalid date
        // falls back to today.
        DatePicker1->setDate(values.Date.isValid() ? values.Date : QDate::currentDate());
    }
    timerZmianaDaty.stop();
    timerPrzebudujPodglad.stop();
    if (m_model.Load(values.Content, values.Aspect, DatePicker1->date())) {
        // Has to be set before buildTree, whose call of TV1Change returns at once while nothing is
        // loaded.
        m_loaded = true;
        buildTree();
    } else {
        // The validation has told the user; the dialog goes by itself.
        TV1->clear();
        SG1->setRowCount(0);
        Image1->clear();
        // The timer fires inside exec() below, so the dialog opens empty and is rejected 200 ms
        // later; calling reject() here would come before exec() has begun.
        timerZamknijOkno.start();
    }
    const int result = exec();
    // By now done() has closed the model, so the result comes from m_out, which aOKExecute filled
    // beforehand.
    if (result == QDialog::Accepted && m_outValid)
        values = m_out;
    return result;
}

// The first fit and render wait for the show event, when the layout has given the panel its real
// size. m_fittedOnce limits this to one time per Execute; a window restored later keeps its state.
void TForm_ObjCalendar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_loaded || m_fittedOnce)
        return;
    m_fittedOnce = true;
    SG1->setColumnWidth(ColCaption, SG1->viewport()->width() / 2);
    FitPreview();
    // Nothing has been drawn yet, so the redraw flag of each area is raised before the first
    // render.
    m_model.redraw().fill(true);
    RenderPreview();
    m_hover->hide();
    // The tree sits in a frame of the grid's border colour.
    static const doc::SkinCache defaults;
    const doc::SkinCache &skin = m_skin ? *m_skin : defaults;
    TV1->setStyleSheet(QStringLiteral("QTreeWidget#TV1 { border: 1px solid %1; }")
                           .arg(toQColor(skin.GridBorderColor, QColor(127, 157, 185)).name()));
    TV1->setFocus();
    ShowSelectionColors(TV1, true);
    ShowSelectionColors(SG1, false);
    ShowSelectedFrame();
}

void TForm_ObjCalendar::ShowSelectionColors(QWidget *widget, bool focused)
{
    static const doc::SkinCache defaults;
    const doc::SkinCache &skin = m_skin ? *m_skin : defaults;
    QColor color;
    if (widget == TV1)
        color = toQColor(focused ? skin.TreeSelColorFocused : skin.TreeSelColorUnfocused, QColor(166, 202, 240));
    else
        color = toQColor(focused ? skin.GridSelectionColor : skin.GridSelectionColorUnfocused, QColor(182, 202, 234));
    QPalette p = widget->palette();
    // Qt picks the palette group by whether the window is active. Giving both groups the same
    // colour leaves the choice to the focused argument, which the event filter sets on focus
    // changes.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, color);
        p.setColor(g, QPalette::HighlightedText, Qt::black);
    }
    widget->setPalette(p);
}

// Each way of closing ends here. Clearing m_group and m_rows before the model closes makes late
// calls harmless: a row number fails its range check, and a colour picker's answer finds another
// group.
void TForm_ObjCalendar::done(int result)
{
    timerZmianaDaty.stop();
    timerPrzebudujPodglad.stop();
    timerZamknijOkno.stop();
    m_itemGroups.clear();
    {
        // Clearing the tree changes its current item; unblocked, TV1Change would run while the
        // data is being taken down.
        const QSignalBlocker block(TV1);
        TV1->clear();
    }
    m_group = nullptr;
    m_rows.clear();
    m_model.Close();
    m_labels.close();
    m_loaded = false;
    QDialog::done(result);
}

// --- The group tree ------------------------------------------------------------------------------

void TForm_ObjCalendar::buildTree()
{
    // Signals are blocked while the tree is filled, so TV1Change is called by hand once at the
    // end, with no previous item.
    const QSignalBlocker block(TV1);
    TV1->clear();
    m_itemGroups.clear();
    // The tree items, m_itemGroups and m_group all point into m_groups, so it may be replaced only
    // together with them, as here.
    m_groups = cal::BuildCalendarGroups(m_model.documentElement());
    if (m_groups.element.isNull())
        return;
    auto *root = new QTreeWidgetItem(TV1);
    addTreeItems(root, m_groups);
    root->setExpanded(true);
    TV1->setCurrentItem(root);
    TV1Change(root, nullptr);
}

void TForm_ObjCalendar::addTreeItems(QTreeWidgetItem *item, const cal::CalendarGroup &group)
{
    item->setText(0, m_labels.label(QStringLiteral("Params"), group.name));
    if (group.icon >= 0)
        item->setIcon(0, QIcon(QPixmap::fromImage(groupIcon(group.icon))));
    // Stores the address of the group itself, not a copy. The reference must therefore lead into
    // m_groups, which the recursion over children ensures.
    m_itemGroups.insert(item, &group);
    for (const cal::CalendarGroup &child : group.children)
        addTreeItems(new QTreeWidgetItem(item), child);
}

QStringList TForm_ObjCalendar::pathOf(const QTreeWidgetItem *item) const
{
    const cal::CalendarGroup *g = m_itemGroups.value(item);
    return g ? g->path : QStringList();
}

void TForm_ObjCalendar::TV1Change(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (!m_loaded)
        return;
    if (cellEditing() && previous) {
        // A value half typed would be written into another group.
        const QSignalBlocker block(TV1);
        // By the time of the signal the tree has already moved, so the selection is put back,
        // blocked so that this method is not entered again. Group and grid stay as they were.
        TV1->setCurrentItem(previous);
        return;
    }
    // With no current item the lookup gives null, and fillGrid then leaves an empty, disabled
    // grid.
    m_group = m_itemGroups.value(current);
    fillGrid();
    const cal::CalendarRedraw &flags = m_model.redraw();
    // Renders only if some area is still marked for redraw, and not before the first show, when
    // the preview has no proper size.
    if (std::find(flags.begin(), flags.end(), true) != flags.end() && m_fittedOnce)
        RenderPreview();
    ShowSelectedFrame();
}

// Walks down from the root by name, taking the first child that matches at each level. The path
// starts with the root's own name; an unknown name returns false and leaves the selection alone.
bool TForm_ObjCalendar::SelectGroupPath(const QStringList &path)
{
    QTreeWidgetItem *item = TV1->topLevelItem(0);
    if (!item || path.isEmpty() || pathOf(item).value(0) != path[0])
        return false;
    for (qsizetype i = 1; i < path.size(); ++i) {
        QTreeWidgetItem *next = nullptr;
        for (int c = 0; c < item->childCount() && !next; ++c) {
            const cal::CalendarGroup *g = m_itemGroups.value(item->child(c));
            if (g && g->name == path[i])
                next = item->child(c);
        }
        if (!next)
            return false;
        item = next;
    }
    TV1->setCurrentItem(item);
    // TV1Change may have put the old item back because a cell was being edited, so success is read
    // from the tree itself.
    return TV1->currentItem() == item;
}

// --- The parameter grid --------------------------------------------------------------------------

void TForm_ObjCalendar::fillGrid()
{
    // Keeps the itemChanged handler from taking the new check boxes for switches made by the user.
    m_filling = true;
    // The rows are copies of the group's parameters, and grid row i always matches m_rows[i].
    // storeRow has to update both the model and the copy.
    m_rows = m_group ? cal::CalendarParamRows(m_group->element, m_labels) : std::vector<cal::CalendarParamRow>{};
    SG1->clearContents();
    SG1->setRowCount(int(m_rows.size()));
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const cal::CalendarParamRow &r = m_rows[size_t(i)];
        auto *caption = new QTableWidgetItem(r.caption);
        caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        SG1->setItem(i, ColCaption, caption);
        // An empty item is enough, but it must exist: showRow fills it in and returns without
        // effect when there is none.
        SG1->setItem(i, ColValue, new QTableWidgetItem);
        SG1->setItem(i, ColType, new QTableWidgetItem(r.type));
        SG1->setItem(i, ColName, new QTableWidgetItem(r.name));
        SG1->setItem(i, ColRange, new QTableWidgetItem(r.range));
        static const QStringList known{QStringLiteral("BOOL"),  QStringLiteral("STRING"), QStringLiteral("STRINGS"),
                                       QStringLiteral("INT"),   QStringLiteral("COLOR"),  QStringLiteral("FONT"),
                                       QStringLiteral("FILE")};
        // A row of unknown type is logged and still listed, but showRow leaves it without the
        // editable flag, so it can be read and not changed.
        if (!known.contains(r.type))
            doc::LogError(QStringLiteral("UOC.UPW.496"), QStringLiteral("Unknown type (FW) '") + r.type + u'\'');
        showRow(i);
    }
    SG1->setEnabled(!m_rows.empty());
    if (!m_rows.empty())
        SG1->setCurrentCell(0, ColValue);
    m_filling = false;
}

// Brings a value cell in line with m_rows: text, check box, swatch and flags. It runs inside
// fillGrid as well as alone, so it restores the earlier m_filling instead of clearing it.
void TForm_ObjCalendar::showRow(int row)
{
    const cal::CalendarParamRow &r = m_rows[size_t(row)];
    QTableWidgetItem *value = SG1->item(row, ColValue);
    if (!value)
        return;
    const bool wasFilling = m_filling;
    m_filling = true;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    value->setText(cal::CalendarShownValue(r, r.value, m_labels));
    if (r.type == u"BOOL") {
        flags |= Qt::ItemIsUserCheckable;
        // Just the exact word "Yes" counts as on; other values, the empty one included, show
        // unchecked.
        value->setCheckState(r.value == u"Yes" ? Qt::Checked : Qt::Unchecked);
    } else if (r.type == u"STRING" || r.type == u"STRINGS" || r.type == u"INT" || r.type == u"COLOR"
               || r.type == u"FONT" || r.type == u"FILE") {
        flags |= Qt::ItemIsEditable;
    }
    if (r.type == u"COLOR") {
        const int h = kRowHeight - 9;
        QImage bitmap(2 * h, h, QImage::Format_ARGB32_Premultiplied);
        doc::ColorSwatchBitmap(bitmap, doc::TextToARGB(r.value), 0, true);
        value->setIcon(QIcon(QPixmap::fromImage(bitmap)));
    }
    value->setFlags(flags);
    m_filling = wasFilling;
}

// The clickable area around the swatch, in viewport coordinates like m_gridMouse. It is 28 by 15,
// one pixel more than the 26 by 13 picture on each side; in a cell 22 high it begins 3 below the
// top.
QRect TForm_ObjCalendar::swatchRect(int row) const
{
    const QRect cell = SG1->visualRect(SG1->model()->index(row, ColValue));
    const int h = kRowHeight - 9;
    const QSize button(2 * h + 2, h + 2);
    return QRect(cell.left() + 2, cell.top() + (cell.height() - button.height()) / 2, button.width(), button.height());
}

void TForm_ObjCalendar::cellClicked(int row, int column)
{
    if (column != ColValue || row < 0 || row >= int(m_rows.size()))
        return;
    // cellClicked carries no position, so the one noted by the event filter decides. A click
    // beside the swatch is left to the table's normal editing.
    if (m_rows[size_t(row)].type == u"COLOR" && swatchRect(row).contains(m_gridMouse))
        PickRowColor(row);
}

// The one place where a changed value enters the model. When the model reports NotWritten, row,
// cell and preview keep the old value; otherwise all three are brought up to date, in that order.
void TForm_ObjCalendar::storeRow(int row, const QString &value)
{
    if (!m_group || row < 0 || row >= int(m_rows.size()))
        return;
    cal::CalendarParamRow &r = m_rows[size_t(row)];
    const cal::CalendarEditorModel::Stored stored = m_model.StoreParamRow(*m_group, r, value);
    if (stored == cal::CalendarEditorModel::Stored::NotWritten)
        return;
    r.value = value;
    showRow(row);
    if (stored == cal::CalendarEditorModel::Stored::Rebuilt) {
        // The model has just rebuilt its layout, so a rebuild still waiting from a resize is not
        // needed. The template's proportions may be new, hence the fit before the render.
        timerPrzebudujPodglad.stop();
        FitPreview();
    }
    // An edit of the whole calendar's own rows or margins may move every area under the mouse.
    if (m_group->path.size() == 1 || (m_group->path.size() == 2 && m_group->name == u"Margin"))
        m_hover->hide();
    RenderPreview();
    ShowSelectedFrame();
}

void TForm_ObjCalendar::SetRowChecked(int row, bool on)
{
    if (row >= 0 && row < int(m_rows.size()) && m_rows[size_t(row)].type == u"BOOL")
        storeRow(row, on ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// The index counts the words of the range text, split the same way as for the combo box. -1,
// meaning no choice, is ignored, and picking the current word again does not render anew.
void TForm_ObjCalendar::ChooseRowItem(int row, int index)
{
    if (row < 0 || row >= int(m_rows.size()) || m_rows[size_t(row)].type != u"STRINGS")
        return;
    const QStringList words = m_rows[size_t(row)].range.split(u';');
    if (index < 0 || index >= words.size())
        return;
    if (words[index] != m_rows[size_t(row)].value)
        storeRow(row, words[index]);
}

// Brings typed text into its stored form by type and stores it if that differs. With a maximum of
// 12, a typed 20 becomes 12; if 12 was stored already, just the cell is refreshed. BOOL and
// STRINGS have their own methods and are refused here.
void TForm_ObjCalendar::EditRowText(int row, const QString &text)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    const cal::CalendarParamRow &r = m_rows[size_t(row)];
    QString value = text;
    if (r.type == u"INT")
        value = cal::ClampCalendarInt(text, r.range);
    else if (r.type == u"COLOR")
        value = cal::NormalizeCalendarColor(text);
    else if (r.type != u"STRING" && r.type != u"FONT" && r.type != u"FILE")
        return;
    if (value == r.value) {
        showRow(row); // a range-checked or rewritten text shows its stored form again
        return;
    }
    storeRow(row, value);
}

void TForm_ObjCalendar::PickRowColor(int row)
{
    if (row < 0 || row >= int(m_rows.size()) || m_rows[size_t(row)].type != u"COLOR")
        return;
    // The picker's answer goes to the current row, so this row is made current before the picker
    // opens.
    SG1->setFocus();
    SG1->setCurrentCell(row, ColValue);
    const QRect cell = SG1->visualRect(SG1->model()->index(row, ColValue));
    const QRect screen(SG1->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    // The answer may come after this dialog is gone; the guarded pointer is then null and the
    // callback does nothing. The group is remembered so that a colour does not land in another
    // group's row of the same number.
    QPointer<TForm_ObjCalendar> self(this);
    const cal::CalendarGroup *group = m_group;
    Form_Color().ShowColorPicker(
        screen, doc::TextToARGB(m_rows[size_t(row)].value), true, this,
        [self, group](const QVariant &, ARGB color, const QString &) {
            // The colour goes to the selected cell, while that is still a colour row of the group.
            if (!self || self->m_group != group)
                return;
            const int current = self->SG1->currentRow();
            if (current >= 0 && current < int(self->m_rows.size()) && self->m_rows[size_t(current)].type == u"COLOR")
                self->EditRowText(current, doc::ARGBToText(color, true));
        },
        QVariant(), QString());
}

// Returns a null string when the row is no FILE row, no file chooser is set or the user cancels;
// the delegate then keeps the old text.
QString TForm_ObjCalendar::ChooseRowFile(int row)
{
    if (row < 0 || row >= int(m_rows.size()) || m_rows[size_t(row)].type != u"FILE" || !m_openFile)
        return QString();
    const QString background = m_model.folders().CalendarsDir + QStringLiteral(".bg/");
    const QString current = m_rows[size_t(row)].value;
    // A relative value names a picture of the background folder.
    const QString start = current.startsWith(u'/') ? current : background + current;
    const QString chosen = m_openFile(windowTitle(), start, cal::CalendarPictureFilters());
    if (chosen.isEmpty())
        return QString();
    return cal::CalendarPictureValue(chosen, background);
}

// --- The preview ---------------------------------------------------------------------------------

void TForm_ObjCalendar::FitPreview()
{
    // Sizes label, shadow and model together, so that mouse positions on the label mean the same
    // pixels to the model. It does not render; callers follow with RenderPreview or start the
    // timer for it.
    const QRect r = doc::FitControlInParent(AdvPanel2->size(), m_model.TemplateAspect(), 8);
    Image1->setGeometry(r);
    m_shadow->setGeometry(r.adjusted(-2, -2, 2, 2));
    m_model.SetPreviewSize(r.size());
}

void TForm_ObjCalendar::RenderPreview()
{
    if (!m_loaded)
        return;
    m_preview = m_model.RenderPreview();
    ++m_renders;
    Image1->setPixmap(QPixmap::fromImage(m_preview));
}

void TForm_ObjCalendar::ShowSelectedFrame()
{
    // The frames are children of the panel, not of the picture, so the picture's position is
    // passed along. A group without an area gives an empty rectangle, which hides both frames.
    const QRect r = m_group ? m_model.AreaFrame(cal::CalendarAreaOfGroup(m_group->path), Image1->pos()) : QRect();
    for (CalendarFrameShape *f : {m_selectedNavy, m_selectedDots}) {
        if (r.isEmpty()) {
            f->hide();
        } else {
            f->setGeometry(r);
            f->show();
            // Raising the navy frame first and the dots second keeps the dots on top.
            f->raise();
        }
    }
}

// Runs once the window has kept its size for half a second. A rebuilt layout may change the
// proportions, so the picture is fitted again before it is rendered.
void TForm_ObjCalendar::rebuildAfterResize()
{
    if (!m_loaded)
        return;
    if (m_model.RebuildLayout())
        FitPreview();
    RenderPreview();
    ShowSelectedFrame();
}

// The point is in the picture's coordinates. Away from the areas the frame rectangle is empty and
// the hover frame disappears.
void TForm_ObjCalendar::PreviewHover(QPoint p)
{
    if (!m_loaded)
        return;
    const QRect r = m_model.AreaFrame(m_model.AreaAt(p), Image1->pos());
    if (r.isEmpty()) {
        m_hover->hide();
        return;
    }
    m_hover->setGeometry(r);
    m_hover->show();
    m_hover->raise();
    m_hover->update();
}

void TForm_ObjCalendar::PreviewClicked(QPoint p, bool doubleClick)
{
    if (!m_loaded)
        return;
    if (doubleClick) {
        // Qt sends a press before the double-click event, and that press has already selected the
        // group under the mouse. The item opened or closed here is thus the one clicked.
        if (QTreeWidgetItem *before = TV1->currentItem())
            before->setExpanded(!before->isExpanded());
    }
    // A point outside the areas adds no group name, so the path names the root and the whole
    // calendar is selected.
    QStringList path{m_groups.name};
    const QString group = cal::CalendarGroupOfArea(m_model.AreaAt(p));
    if (!group.isEmpty())
        path << group;
    SelectGroupPath(path);
}

// Takes over the typed date and renders if the model asks for it. The result tells whether the
// typed text was accepted, which aOKExecute uses to keep the dialog open; with no calendar loaded
// it is true.
bool TForm_ObjCalendar::ApplyDate()
{
    timerZmianaDaty.stop();
    if (!m_loaded)
        return true;
    // Must come before date() is read, so that freshly typed text is part of it.
    const bool taken = DatePicker1->takeTyped();
    if (m_model.ApplyDate(DatePicker1->date()) && m_fittedOnce)
        RenderPreview();
    return taken;
}

// --- OK and Cancel -------------------------------------------------------------------------------

void TForm_ObjCalendar::aOKExecute()
{
    // A typed date counts; one that names no date has been told and the dialog stays.
    if (!ApplyDate())
        return;
    // Moving the focus ends a cell edit the way a click elsewhere would; CommitCellEdit then
    // writes one that is still open. Otherwise the last typed value would be missing from the
    // result.
    m_ok->setFocus();
    CommitCellEdit();
    if (!m_loaded)
        return;
    // The outputs are taken before accept(), because done() closes the model.
    m_out = m_model.Outputs();
    m_outValid = true;
    accept();
}

void TForm_ObjCalendar::CommitCellEdit()
{
    m_delegate->commitOpenEditor();
}

void TForm_ObjCalendar::aCancelExecute()
{
    reject();
}

// Handles the events of the picture, its panel, the grid's viewport and the two lists. Mouse
// presses on the picture end here; the rest is noted and passed on.
bool TForm_ObjCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1) {
        if (event->type() == QEvent::MouseMove) {
            PreviewHover(static_cast<QMouseEvent *>(event)->position().toPoint());
        } else if (event->type() == QEvent::Leave) {
            m_hover->hide();
        } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            auto *me = static_cast<QMouseEvent *>(event);
            // A double-click with another button than the left counts as a plain click: it selects
            // without folding the tree.
            PreviewClicked(me->position().toPoint(),
                           event->type() == QEvent::MouseButtonDblClick && me->button() == Qt::LeftButton);
            return true;
        }
    } else if (watched == AdvPanel2 && event->type() == QEvent::Resize) {
        // Resizes before the dialog is visible are left to the first show event. Later ones refit
        // at once, with the old picture stretched, and the slower rebuild waits for the timer.
        if (isVisible() && m_loaded) {
            FitPreview();
            timerPrzebudujPodglad.start();
            ShowSelectedFrame();
        }
    } else if (watched == SG1->viewport()
               && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress)) {
        // Noted before the table handles the event, so cellClicked finds the position of its own
        // click.
        m_gridMouse = static_cast<QMouseEvent *>(event)->position().toPoint();
    } else if ((watched == TV1 || watched == SG1)
               && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        ShowSelectionColors(static_cast<QWidget *>(watched), event->type() == QEvent::FocusIn);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::ed
