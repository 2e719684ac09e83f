#pragma once

#include "calendar/date_picker_model.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QTableWidget;
class QToolButton;

namespace zv::ws {

// The date pop-up: a borderless window with the days, months and years views of
// cal::DatePickerModel. Reports only an accepted day, through the callback, after it closed.
class TForm_Calendar : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void(const QDate &)>;

    explicit TForm_Calendar(QWidget *parent = nullptr);

    // anchor in screen coordinates; caller is the window whose caption stays active.
    void ShowDatePicker(const QRect &anchor, QWidget *caller, const QDate &start, Callback callback);

    const cal::DatePickerModel &model() const { return m_model; }
    QTableWidget *grid() const { return SG1; }
    QLabel *label1() const { return Label1; }
    QLabel *label2() const { return Label2; }

    void aOKExecute();
    void aCancelExecute();
    void aViewPriorExecute();
    void aViewNextExecute();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillGrid();
    void cellSelected(int index);

    cal::DatePickerModel m_model;
    Callback m_callback;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QTableWidget *SG0 = nullptr;
    QTableWidget *SG1 = nullptr;
    QWidget *Panel1 = nullptr;
    QToolButton *m_prior = nullptr;
    QToolButton *m_next = nullptr;
    QTimer timerZmianaMiesiaca;
    bool m_filling = false;
};

} // namespace zv::ws
