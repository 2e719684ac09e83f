#include "editors/date_field.h"

#include "document/codecs.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

namespace zv::ed {

namespace {
constexpr int kDateLength = 10; // "dd-mm-yyyy"

// The drop-down arrow of the style's combo boxes.
QIcon dropArrow(const QWidget &field)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QStyleOption option;
    option.initFrom(&field);
    option.rect = QRect(3, 5, 10, 6);
    field.style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &p, &field);
    return QIcon(pm);
}
} // namespace

bool TypedDateComplete(const QString &text)
{
    if (text.size() != kDateLength)
        return false;
    for (int i = 0; i < kDateLength; ++i) {
        if (i == 2 || i == 5)
            continue;
        if (!text[i].isDigit() || text[i].unicode() > 0x7F)
            return false;
    }
    return true;
}

std::optional<QDate> ReadTypedDate(const QString &text)
{
    if (!TypedDateComplete(text)) {
        doc::ReportDateError(text);
        return std::nullopt;
    }
    // Every digit is there, so the date codec reads exactly what was typed; an impossible date
    // comes back as another text and has been told.
    const QDate date = doc::TextToDate(text);
    if (doc::DateToText(date) != text)
        return std::nullopt;
    return date;
}

DateField::DateField(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99-99-9999;_"));
    QAction *drop = addAction(dropArrow(*this), QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("aDropDown"));
    connect(drop, &QAction::triggered, this, [this] { showPopup(); });
    connect(this, &QLineEdit::textEdited, this, [this] { emit edited(); });

    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(1, 1, 1, 1);
    m_calendar = new QCalendarWidget(m_popup);
    m_calendar->setObjectName(QStringLiteral("DatePopup"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(m_calendar);
    m_popup->installEventFilter(this);
    auto picked = [this](QDate day) {
        setText(doc::DateToText(day));
        emit edited();
        m_popup->hide();
    };
    connect(m_calendar, &QCalendarWidget::clicked, this, picked);
    connect(m_calendar, &QCalendarWidget::activated, this, picked);
}

DateField::~DateField() = default;

void DateField::setDate(const QDate &date)
{
    m_date = date;
    setText(doc::DateToText(date));
}

bool DateField::typedPending() const
{
    return displayText() != doc::DateToText(m_date);
}

bool DateField::takeTyped()
{
    if (!typedPending())
        return true;
    const QString typed = displayText();
    // The date in force is back before the error is told: the box takes the focus, and the field
    // then has nothing left to take.
    setText(doc::DateToText(m_date));
    const std::optional<QDate> date = ReadTypedDate(typed);
    if (!date)
        return false;
    setDate(*date);
    return true;
}

void DateField::showPopup()
{
    const QString typed = displayText();
    const QDate shown = TypedDateComplete(typed) ? QDate::fromString(typed, QStringLiteral("dd-MM-yyyy")) : QDate();
    m_calendar->setSelectedDate(shown.isValid() ? shown : m_date);
    m_popup->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        if (at.x() + m_popup->width() > area.right())
            at.setX(area.right() - m_popup->width());
        if (at.y() + m_popup->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
    }
    m_popup->move(at);
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

bool DateField::popupVisible() const
{
    return m_popup->isVisible();
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        emit enterPressed();
        return;
    }
    if (key == Qt::Key_F4 || (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        event->accept();
        showPopup();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Opening the drop-down is not leaving the field; its closing is told below.
    if (event->reason() != Qt::PopupFocusReason)
        emit left();
}

bool DateField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_popup && event->type() == QEvent::Hide)
        emit left();
    return QLineEdit::eventFilter(watched, event);
}

} // namespace zv::ed
