#pragma once

// A date field for "dd-mm-yyyy": the digits are typed over a fixed mask (the dashes stay put, so
// a date can be typed over the whole field or digit by digit from its start) and a drop-down
// month calendar picks one with the mouse. The field holds the date in force; what is typed
// becomes it only when taken, and a text that names no date is told and put back.

#include <QDate>
#include <QLineEdit>

#include <optional>

class QCalendarWidget;
class QFrame;

namespace zv::ed {

// Whether every digit of a text typed over the mask is there.
bool TypedDateComplete(const QString &text);
// The date a typed text names; none when a digit is missing or the date is impossible, each told
// as a date error (doc::ReportDateError) with the text as shown.
std::optional<QDate> ReadTypedDate(const QString &text);

class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);
    ~DateField() override;

    QDate date() const { return m_date; }
    // The date in force, shown; no signal.
    void setDate(const QDate &date);
    // The text shown differs from the date in force.
    bool typedPending() const;
    // Takes what was typed: a date becomes the one in force; a text that names none is told and
    // the date in force is shown again (false). Nothing typed: true.
    bool takeTyped();

    void showPopup();
    bool popupVisible() const;
    QCalendarWidget *calendarWidget() const { return m_calendar; }

signals:
    // The user typed, or picked a day in the drop-down.
    void edited();
    // Enter, which the field keeps from the dialog.
    void enterPressed();
    // The field lost the focus, or the drop-down closed.
    void left();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDate m_date;
    QFrame *m_popup = nullptr;
    QCalendarWidget *m_calendar = nullptr;
};

} // namespace zv::ed
