// The calendar editor dialog on the demo edition's templates: every kind of value edited in the
// grid (through its real editors where they matter) and previewed at once, the date, the tree,
// clicks on the preview, OK with the values handed back and Cancel with nothing handed back.

#include "editors/form_obj_calendar.h"
#include "editors/date_field.h"

#include "calendar/calendar_names.h"
#include "document/codecs.h"
#include "document/log.h"
#include "document/skin.h"
#include "editors/form_color.h"
#include "tests/support/test_env.h"
#include "tests/support/x11_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace zv;
using namespace zv::ed;

namespace {

// A file that can't be opened records a failure and yields an empty text, and the caller runs on.
QString readText(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

QString demo(const char *kind)
{
    // Both %1 are replaced by the one argument: Month gives Calendars/Month/Month.calendar.
    return readText(test::sourceDir() + QStringLiteral("/data/edition/Calendars/%1/%1.calendar").arg(QLatin1String(kind)));
}

// Holds one dialog for a whole test and drives it through its modal loop: a test hands values and
// a body to run(), and the body works on the open dialog with the helpers below. The members are
// built in the order they stand, and dialog takes names and both folders, so it has to stay after
// them. The calendars folder is a new temporary one, while lang and names use the program's own.
struct CalendarEditorTest : ::testing::Test {
    QString lang = test::programDir() + QStringLiteral("/Lang/");
    QString calendars = test::newTempFolder(QStringLiteral("calendars")) + u'/';
    cal::CalendarNames names{lang};
    TForm_ObjCalendar dialog{names, cal::CalendarFolders{lang, calendars}};
    // The captions of the warning boxes, which are collected here instead of being shown.
    QStringList boxes;

    CalendarEditorTest()
    {
        doc::ErrorLog::setWarningBox([this](const QString &caption, const QString &) { boxes << caption; });
    }
    // The box handler captures this, so it is taken off before the fixture goes.
    ~CalendarEditorTest() override { doc::ErrorLog::setWarningBox({}); }

    // Runs the dialog modally on the values; body drives it once it is shown and may end it.
    // Whatever body leaves open is cancelled, and a dialog still up after a minute is too.
    int run(cal::CalendarEditValues &values, const std::function<void()> &body)
    {
        bool ran = false;
        // Execute doesn't return until the dialog closes, so the body runs from a timer inside the
        // dialog's own event loop, at the first tick that finds it visible.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (ran || !dialog.isVisible())
                return;
            // Set and stopped before the body starts: the body waits in event loops of its own,
            // and another tick there would start it a second time.
            ran = true;
            poll.stop();
            if (body)
                body();
            // A failed ASSERT in the body returns from the body alone, so the dialog can still be
            // open here; without the reject Execute would wait for the guard.
            if (dialog.isVisible())
                dialog.reject();
        });
        poll.start();
        // Also fires in an event loop that the body is waiting in, which the check after the body
        // can't reach.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (dialog.isVisible())
                dialog.reject();
        });
        guard.start(60000);
        dialog.resize(900, 600);
        const int result = dialog.Execute(values);
        // Without a body the dialog may be gone before the first tick, so nothing is asked of ran
        // then.
        EXPECT_TRUE(ran || !body) << "the dialog was never shown";
        return result;
    }

    // The path starts below the root, as in Headline;Size, while select() takes the tree's path
    // with the root, as in Calendar;Headline.
    QString param(const char *path) const
    {
        return dialog.model().calendarTemplate().GetCalendarParam(QString::fromLatin1(path));
    }
    bool select(const char *path) { return dialog.SelectGroupPath(QString::fromLatin1(path).split(u';')); }
    int row(const char *name) const { return dialog.rowOf(QString::fromLatin1(name)); }
    QTableWidgetItem *cell(int r) const { return dialog.grid()->item(r, 1); }
    // Opens the row's editor through the grid and returns null if none opened or if it is of
    // another type than Editor, so callers assert the result before using it.
    template <typename Editor>
    Editor *openEditor(int r)
    {
        dialog.grid()->setCurrentCell(r, 1);
        dialog.grid()->editItem(cell(r));
        return qobject_cast<Editor *>(dialog.cellEditor());
    }
    // The preview was drawn again since the last call and shows something else.
    bool previewChanged()
    {
        // Both parts are needed: a redraw of the same picture is no change, and a changed picture
        // without a new render isn't a redraw. Each call also sets the state that the next one
        // compares with, which is why some calls ignore the result.
        const bool changed = dialog.previewRenders() > m_renders && dialog.previewBitmap() != m_last;
        m_renders = dialog.previewRenders();
        m_last = dialog.previewBitmap();
        return changed;
    }

private:
    int m_renders = 0;
    QImage m_last;
};

// An aspect of 0 leaves the template's own proportions in force, while one such as 0.5 is fitted.
// The date is fixed so that the previews don't depend on the day of the run.
cal::CalendarEditValues valuesOf(const QString &content, float aspect = 0, QDate date = QDate(2027, 3, 15))
{
    cal::CalendarEditValues v;
    v.Content = content;
    v.Aspect = aspect;
    v.Date = date;
    return v;
}

} // namespace

TEST_F(CalendarEditorTest, EachKindOfValueIsStoredAndPreviewedAtOnceAndOkHandsItBack)
{
    cal::CalendarEditValues values = valuesOf(demo("Month"));
    const QString picture = calendars + QStringLiteral(".bg/paper.png");
    QStringList fileStarts;
    QString fileAnswer = picture;
    // fileAnswer is read when the dialog asks, so changing it later changes the next answer; start
    // is what the dialog proposes.
    dialog.setOpenFile([&](const QString &, const QString &start, const QStringList &) {
        fileStarts << start;
        return fileAnswer;
    });
    const int result = run(values, [&] {
        // Opened on the calendar's own rows, the whole calendar framed, one preview drawn.
        ASSERT_NE(dialog.tree()->currentItem(), nullptr);
        EXPECT_TRUE(dialog.tree()->topLevelItem(0)->isExpanded());
        EXPECT_EQ(dialog.selectedGroup()->path, QStringList{QStringLiteral("Calendar")});
        ASSERT_EQ(row("CalendarType"), 0);
        EXPECT_EQ(dialog.grid()->item(0, 0)->text(), QStringLiteral("Calendar type"));
        EXPECT_EQ(dialog.grid()->item(0, 2)->text(), QStringLiteral("STRINGS")); // the hidden type cell
        EXPECT_TRUE(dialog.grid()->isColumnHidden(2));
        EXPECT_EQ(dialog.previewRenders(), 1);
        EXPECT_TRUE(dialog.selectedFrame()->isVisible());
        const QSize image = dialog.previewImage()->size();
        // The aspect is width over width plus height. The design size is 600 × 500, so it is 600 /
        // 1100 = 0.545; the tolerance absorbs sizes in whole pixels.
        EXPECT_NEAR(double(image.width()) / (image.width() + image.height()), 600.0 / 1100.0, 0.01);
        previewChanged();

        // BOOL: the check box.
        ASSERT_TRUE(select("Calendar;Headline;YearLabel"));
        EXPECT_EQ(dialog.selectedGroup()->path.last(), QStringLiteral("YearLabel"));
        const int show = row("Show");
        ASSERT_GE(show, 0);
        EXPECT_EQ(cell(show)->checkState(), Qt::Checked);
        cell(show)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(param("Headline;YearLabel;Show"), QStringLiteral("No"));
        EXPECT_TRUE(previewChanged());

        // FONT: every change of the text is written.
        auto *font = openEditor<QComboBox>(row("FontName"));
        ASSERT_NE(font, nullptr);
        font->setEditText(QStringLiteral("DejaVu Serif"));
        // The parameter is checked while the editor is still open, so this write can't come from
        // the commit below.
        EXPECT_EQ(param("Headline;YearLabel;FontName"), QStringLiteral("DejaVu Serif"));
        dialog.CommitCellEdit();
        EXPECT_FALSE(dialog.cellEditing());

        // STRINGS: the list shows translated words and writes the untranslated one.
        ASSERT_TRUE(select("Calendar;Headline"));
        const QRect headlineFrame = dialog.selectedFrame()->geometry();
        auto *location = openEditor<QComboBox>(row("Location"));
        ASSERT_NE(location, nullptr);
        EXPECT_EQ(location->count(), 4);
        location->setCurrentIndex(3);
        // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the
        // choice is signalled by hand.
        emit location->activated(3);
        EXPECT_EQ(param("Headline;Location"), QStringLiteral("Bottom"));
        EXPECT_TRUE(previewChanged());
        EXPECT_GT(dialog.selectedFrame()->geometry().top(), headlineFrame.top()); // the frame follows

        // INT: a typed number below the minimum becomes the minimum when the edit ends.
        auto *size = openEditor<QSpinBox>(row("Size"));
        ASSERT_NE(size, nullptr);
        ASSERT_NE(size->findChild<QLineEdit *>(), nullptr);
        // The text goes in through the inner line edit because setValue(-4) would be brought into
        // range at once; this way -4 stands as typed until Return ends the edit.
        size->findChild<QLineEdit *>()->setText(QStringLiteral("-4"));
        QTest::keyClick(size, Qt::Key_Return);
        ZV_WAIT_TRUE(!dialog.cellEditing(), 5000); // the view commits on its next turn
        EXPECT_EQ(param("Headline;Size"), QStringLiteral("0"));
        EXPECT_EQ(cell(row("Size"))->text(), QStringLiteral("0"));
        EXPECT_TRUE(previewChanged());
        EXPECT_FALSE(dialog.selectedFrame()->isVisible()); // a headline of no height has no frame

        // STRING: shown without its quotes, written with them.
        ASSERT_TRUE(select("Calendar;Headline;WeekLabel"));
        EXPECT_EQ(cell(row("Prefix"))->text(), QStringLiteral("Week "));
        auto *prefix = openEditor<QLineEdit>(row("Prefix"));
        ASSERT_NE(prefix, nullptr);
        prefix->setText(QStringLiteral("Wk "));
        QTest::keyClick(prefix, Qt::Key_Return);
        ZV_WAIT_TRUE(!dialog.cellEditing(), 5000);
        EXPECT_EQ(param("Headline;WeekLabel;Prefix"), QStringLiteral("'Wk '"));

        // COLOR: six digits typed are stored as eight, and the swatch opens the picker.
        ASSERT_TRUE(select("Calendar;Background"));
        const int color = row("Color");
        // The text is put in upper case and FF is added at its end, so ff0000 becomes FF0000FF.
        dialog.EditRowText(color, QStringLiteral("ff0000"));
        EXPECT_EQ(param("Background;Color"), QStringLiteral("FF0000FF"));
        EXPECT_EQ(cell(color)->text(), QStringLiteral("FF0000FF"));
        EXPECT_FALSE(cell(color)->icon().isNull());
        EXPECT_TRUE(previewChanged());
        QTest::mouseClick(dialog.grid()->viewport(), Qt::LeftButton, {}, dialog.swatchRect(color).center());
        // The picker doesn't block: the click returns with it open, and it is closed again so that
        // it isn't left over for the rest of the test.
        EXPECT_TRUE(Form_Color().isVisible());
        Form_Color().aCancelExecute();

        // FILE: the ellipsis opens the dialog in the background folder; a picture there is
        // stored by its name, one elsewhere by its full path.
        auto *file = openEditor<QWidget>(row("File"));
        ASSERT_NE(file, nullptr);
        auto *ellipsis = file->findChild<QToolButton *>(QStringLiteral("EllipsisButton"));
        ASSERT_NE(ellipsis, nullptr);
        ellipsis->click();
        EXPECT_EQ(fileStarts, QStringList{calendars + QStringLiteral(".bg/")});
        EXPECT_EQ(param("Background;File"), QStringLiteral("paper.png"));
        fileAnswer = QStringLiteral("/elsewhere/photo.jpg");
        EXPECT_EQ(dialog.ChooseRowFile(row("File")), QStringLiteral("/elsewhere/photo.jpg"));
        EXPECT_EQ(fileStarts.last(), calendars + QStringLiteral(".bg/paper.png")); // the current value proposed

        // The design size: the preview takes the new proportions at once.
        ASSERT_TRUE(select("Calendar"));
        dialog.EditRowText(row("Width"), QStringLiteral("900"));
        const QSize wide = dialog.previewImage()->size();
        // Only the width changed: 900 / (900 + 500) = 0.643.
        EXPECT_NEAR(double(wide.width()) / (wide.width() + wide.height()), 900.0 / 1400.0, 0.01);
        EXPECT_TRUE(previewChanged());

        // Ends the dialog from inside the body, so run() finds it closed and doesn't reject it.
        dialog.aOKExecute();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(values.Content.contains(QStringLiteral(">Bottom</Location>")));
    EXPECT_TRUE(values.Content.contains(QStringLiteral(">'Wk '</Prefix>")));
    EXPECT_TRUE(values.Content.contains(QStringLiteral(">FF0000FF</Color>")));
    EXPECT_TRUE(values.Content.contains(QStringLiteral(">paper.png</File>")));
    EXPECT_FLOAT_EQ(values.Aspect, 900.0f / 1400.0f);
    EXPECT_EQ(values.CalendarType, QStringLiteral("Month"));
    EXPECT_EQ(values.Date, QDate(2027, 3, 15));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

TEST_F(CalendarEditorTest, CancelHandsNothingBackAndAnOpenCellIsWrittenByOk)
{
    const cal::CalendarEditValues given = valuesOf(demo("Week"), 0.5f);
    cal::CalendarEditValues values = given;
    EXPECT_EQ(run(values, [&] {
                  ASSERT_TRUE(select("Calendar;Headline"));
                  dialog.EditRowText(row("Size"), QStringLiteral("120"));
                  // The edit has reached the dialog's template at this point, so the unchanged
                  // values below show that Cancel keeps it from the caller.
                  EXPECT_EQ(param("Headline;Size"), QStringLiteral("120"));
                  dialog.aCancelExecute();
              }),
              QDialog::Rejected);
    EXPECT_EQ(values.Content, given.Content);
    EXPECT_EQ(values.Aspect, given.Aspect);
    EXPECT_EQ(values.Date, given.Date);

    // OK while a cell is still in edit mode writes it first.
    EXPECT_EQ(run(values, [&] {
                  ASSERT_TRUE(select("Calendar;Headline;WeekLabel"));
                  auto *prefix = openEditor<QLineEdit>(row("Prefix"));
                  ASSERT_NE(prefix, nullptr);
                  // The edit is neither ended by Return nor committed, so OK finds the editor open
                  // with the new text in it.
                  prefix->setText(QStringLiteral("KW "));
                  dialog.aOKExecute();
              }),
              QDialog::Accepted);
    EXPECT_TRUE(values.Content.contains(QStringLiteral(">'KW '</Prefix>")));
    EXPECT_FLOAT_EQ(values.Aspect, 0.5f);
    EXPECT_EQ(values.CalendarType, QStringLiteral("Week"));
}

TEST_F(CalendarEditorTest, AnObjectsAspectIsFittedAndReturned)
{
    QString text = demo("Month");
    // The design becomes 600 × 300, an aspect of 0.667, so an aspect of 0.5 now forces a change.
    // The sum of 900 is kept and split anew: 900 × 0.5 = 450 for the width and 450 for the height.
    text.replace(QStringLiteral(">500</Height>"), QStringLiteral(">300</Height>"));
    cal::CalendarEditValues values = valuesOf(text, 0.5f);
    EXPECT_EQ(run(values, [&] {
                  EXPECT_EQ(param("Width"), QStringLiteral("450"));
                  EXPECT_EQ(param("Height"), QStringLiteral("450"));
                  dialog.aOKExecute();
              }),
              QDialog::Accepted);
    EXPECT_FLOAT_EQ(values.Aspect, 0.5f);
    values = valuesOf(text, 0);
    EXPECT_EQ(run(values, [&] { dialog.aOKExecute(); }), QDialog::Accepted);
    EXPECT_FLOAT_EQ(values.Aspect, 600.0f / 900.0f);
}

// The date as a user types it through the window system: over the whole field or digit by digit
// from its start. A typed date is taken after the field's pause, on Enter and on OK; one that is
// impossible or incomplete is told as a date error and the field shows the date in force again.
TEST_F(CalendarEditorTest, ATypedDateIsTakenAfterAPauseOnEnterAndOnOkAndABadOneIsTold)
{
    // Sends key and mouse events through the X server, so they arrive some time later; the waits
    // below are there for that.
    test::X11Input x11;
    ASSERT_TRUE(x11.ok());
    QStringList dateErrors;
    doc::setDateErrorService([&](const QString &m) { dateErrors << m; });
    // Takes the service off on every way out, a failed ASSERT included. It is declared after
    // dateErrors and so destroyed before it, while the service still refers to the list.
    struct NoService {
        ~NoService() { doc::setDateErrorService({}); }
    } noService;
    cal::CalendarEditValues values = valuesOf(demo("Month"));
    const int result = run(values, [&] {
                  dialog.activateWindow();
                  ZV_WAIT_TRUE(dialog.isActiveWindow(), 10000);
                  QWidget *field = dialog.datePicker();
                  const auto fieldText = [&] { return dialog.datePicker()->text(); };
                  const auto typeOver = [&](const char *text) {
                      // x = 20 lands in the text, clear of the drop-down button at the right end;
                      // Control+A then selects the old date, so the typed text replaces it.
                      x11.click(field, QPoint(20, field->height() / 2));
                      x11.key("a", {"Control_L"});
                      x11.type(QString::fromLatin1(text));
                  };
                  previewChanged();

                  typeOver("01-05-2027");
                  ZV_WAIT_TRUE(fieldText() == QStringLiteral("01-05-2027"), 10000);
                  EXPECT_EQ(dialog.model().date(), QDate(2027, 3, 15)); // not before the pause
                  ZV_WAIT_TRUE(dialog.model().date() == QDate(2027, 5, 1), 10000);
                  EXPECT_TRUE(previewChanged());

                  x11.key("Home");
                  // The field steps over its separators: eight digits typed from the start fill
                  // 01-05-2028.
                  x11.type(QStringLiteral("01052028"));
                  x11.key("Return");
                  ZV_WAIT_TRUE(dialog.tree()->hasFocus(), 10000); // Enter moves on to the tree
                  EXPECT_EQ(dialog.model().date(), QDate(2028, 5, 1));
                  // A timer still running would take the same date a second time.
                  EXPECT_FALSE(dialog.dateTimer().isActive());
                  EXPECT_TRUE(previewChanged());
                  EXPECT_TRUE(dateErrors.isEmpty()) << dateErrors.join(u'|').toStdString();

                  typeOver("31-02-2027");
                  x11.key("Return");
                  ZV_WAIT_TRUE(!dateErrors.isEmpty(), 10000);
                  EXPECT_EQ(dateErrors, QStringList{QStringLiteral("Date error: '31-02-2027'")});
                  EXPECT_EQ(dialog.model().date(), QDate(2028, 5, 1));
                  EXPECT_EQ(fieldText(), QStringLiteral("01-05-2028"));
                  EXPECT_FALSE(previewChanged());

                  dateErrors.clear();
                  typeOver("1205");
                  x11.key("Return");
                  ZV_WAIT_TRUE(!dateErrors.isEmpty(), 10000);
                  // Four digits fill the day and the month; the underscores stand for the year's
                  // empty places.
                  EXPECT_EQ(dateErrors, QStringList{QStringLiteral("Date error: '12-05-____'")});
                  EXPECT_EQ(dialog.model().date(), QDate(2028, 5, 1));
                  EXPECT_EQ(fieldText(), QStringLiteral("01-05-2028"));

                  // A day picked in the drop-down is taken as it closes.
                  x11.click(field, QPoint(field->width() - 10, field->height() / 2));
                  ZV_WAIT_TRUE(dialog.datePicker()->popupVisible(), 10000);
                  // One step right from 1 May 2028 is 2 May, and Return closes the drop-down with
                  // it.
                  x11.key("Right");
                  x11.key("Return");
                  ZV_WAIT_TRUE(!dialog.datePicker()->popupVisible(), 10000);
                  EXPECT_EQ(dialog.model().date(), QDate(2028, 5, 2));
                  EXPECT_EQ(fieldText(), QStringLiteral("02-05-2028"));

                  // OK takes a date still waiting for its pause.
                  typeOver("24-12-2029");
                  ZV_WAIT_TRUE(fieldText() == QStringLiteral("24-12-2029"), 10000);
                  x11.click(dialog.okButton(), dialog.okButton()->rect().center());
                  ZV_WAIT_TRUE(!dialog.isVisible(), 10000);
              });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(values.Date, QDate(2029, 12, 24));
}

TEST(TypedDate, EveryDigitAndAPossibleDateOrTheDateErrorWithTheTextAsShown)
{
    QStringList told;
    doc::setDateErrorService([&](const QString &m) { told << m; });
    // 2028 is a leap year and 2027 isn't, so 29 February passes in one and is refused in the
    // other. QDate has no year 0, which rules out 01-05-0000.
    const struct {
        const char *text;
        QDate date; // null: refused and told
    } rows[] = {{"01-05-2027", QDate(2027, 5, 1)}, {"29-02-2028", QDate(2028, 2, 29)},
                {"30-12-1899", QDate(1899, 12, 30)}, {"29-02-2027", {}}, {"00-05-2027", {}},
                {"01-13-2027", {}}, {"01-05-0000", {}}, {"01-05-202_", {}}, {"__-__-____", {}}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        told.clear();
        const std::optional<QDate> d = ReadTypedDate(QString::fromLatin1(r.text));
        EXPECT_EQ(d.has_value(), r.date.isValid());
        if (d)
            EXPECT_EQ(*d, r.date);
        // A refusal is told exactly once and with the text unchanged; an accepted date tells
        // nothing.
        EXPECT_EQ(told, r.date.isValid() ? QStringList() : QStringList{QStringLiteral("Date error: '%1'").arg(QLatin1String(r.text))});
    }
    // The service refers to told, which ends with this test.
    doc::setDateErrorService({});
}

TEST_F(CalendarEditorTest, TheTreeStaysWhileACellIsEditedAndAClickOnThePreviewSelectsItsArea)
{
    cal::CalendarEditValues values = valuesOf(demo("Month"));
    run(values, [&] {
        ASSERT_TRUE(select("Calendar;Headline;WeekLabel"));
        auto *prefix = openEditor<QLineEdit>(row("Prefix"));
        ASSERT_NE(prefix, nullptr);
        EXPECT_TRUE(dialog.cellEditing());
        // The grid's rows belong to the selected group, so the selection must not move away from
        // under an open editor.
        EXPECT_FALSE(select("Calendar;Dates"));
        EXPECT_EQ(dialog.selectedGroup()->name, QStringLiteral("WeekLabel"));
        // Escape closes the editor at once, so there is no wait here as there is after Return.
        QTest::keyClick(prefix, Qt::Key_Escape);
        EXPECT_FALSE(dialog.cellEditing());

        // The demo month: the headline across the top, the dates filling the lower part.
        QLabel *image = dialog.previewImage();
        QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(image->width() / 2, image->height() * 8 / 10));
        EXPECT_EQ(dialog.selectedGroup()->path, (QStringList{QStringLiteral("Calendar"), QStringLiteral("Dates")}));
        QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(image->width() / 2, image->height() / 10));
        EXPECT_EQ(dialog.selectedGroup()->name, QStringLiteral("Headline"));
        QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_EQ(dialog.selectedGroup()->path, QStringList{QStringLiteral("Calendar")});
        // A double click first folds or unfolds the group selected before.
        ASSERT_TRUE(dialog.tree()->currentItem()->isExpanded());
        // Calendar was selected by the click before and is unfolded, so the double click folds it.
        dialog.PreviewClicked(QPoint(1, 1), true);
        EXPECT_FALSE(dialog.tree()->topLevelItem(0)->isExpanded());

        // The hover frame marks the area under the mouse.
        const QPoint over(image->width() / 2, image->height() / 10);
        // The event is sent straight to the label, so the result doesn't depend on where the real
        // pointer is.
        QMouseEvent move(QEvent::MouseMove, over, image->mapToGlobal(over), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(image, &move);
        EXPECT_TRUE(dialog.hoverFrame()->isVisible());
        EXPECT_LT(dialog.hoverFrame()->height(), image->height() / 2);
    });
}

TEST_F(CalendarEditorTest, AnInvalidTemplateIsShownAndTheDialogClosesByItself)
{
    cal::CalendarEditValues values = valuesOf(QStringLiteral("<Calendar/>"));
    const cal::CalendarEditValues given = values;
    // There is no body, since the dialog ends by itself; run() would otherwise demand that it was
    // seen open.
    EXPECT_EQ(run(values, {}), QDialog::Rejected);
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(values.Content, given.Content);
}

TEST_F(CalendarEditorTest, AResizedPreviewIsRefittedAtOnceAndRedrawnAfterAPause)
{
    cal::CalendarEditValues values = valuesOf(demo("Month"));
    run(values, [&] {
        const int renders = dialog.previewRenders();
        const QSize before = dialog.previewImage()->size();
        dialog.resize(dialog.width() + 200, dialog.height());
        // Fitted at once; drawn again once the size has held for a moment.
        ZV_WAIT_TRUE(dialog.previewImage()->width() > before.width(), 5000);
        // A stopped timer means that no further redraw is due, so the sizes below are final.
        ZV_WAIT_TRUE(dialog.previewRenders() > renders && !dialog.rebuildTimer().isActive(), 10000);
        // Equal sizes show that the picture was drawn for the new size and not just stretched to
        // it.
        EXPECT_EQ(dialog.previewBitmap().size(), dialog.previewImage()->size());
        const QSize after = dialog.previewImage()->size();
        EXPECT_NEAR(double(after.width()) / (after.width() + after.height()), 600.0 / 1100.0, 0.01);
    });
}

TEST_F(CalendarEditorTest, AnUnknownTypeIsLoggedAndShownWithoutAnEditor)
{
    const QString log = test::newTempFolder(QStringLiteral("log")) + QStringLiteral("/editor.log");
    doc::ErrorLog::open(log);
    QString text = demo("Month");
    text.replace(QStringLiteral("<Structure type=\"STRINGS\" list=\"Table;Row\">Table</Structure>"),
                 QStringLiteral("<Structure type=\"STRINGS\" list=\"Table;Row\">Table</Structure>\n"
                                "  <Mystery type=\"GLYPH\">x</Mystery>"));
    cal::CalendarEditValues values = valuesOf(text);
    run(values, [&] {
        const int r = row("Mystery");
        ASSERT_GE(r, 0);
        EXPECT_EQ(cell(r)->text(), QStringLiteral("x"));
        EXPECT_FALSE(cell(r)->flags() & Qt::ItemIsEditable);
    });
    // Closed before it is read, so that the whole log is in the file.
    doc::ErrorLog::close();
    EXPECT_TRUE(readText(log).contains(QStringLiteral("Unknown type (FW) 'GLYPH'")));
    EXPECT_TRUE(readText(log).contains(QStringLiteral("UOC.UPW.496")));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(CalendarEditorTest, TheFocusedListShowsTheSkinsSelectionColour)
{
    doc::SkinCache skin;
    // The skin's colours have red in the low byte: 0x0000FF is red and 0xFF0000 blue, the reverse
    // of the RRGGBB order.
    skin.TreeSelColorFocused = 0x0000FF;   // red
    skin.TreeSelColorUnfocused = 0x00FF00; // green
    skin.GridSelectionColor = 0xFF0000;    // blue
    skin.GridSelectionColorUnfocused = 0x808080;
    dialog.setSkin(&skin);
    cal::CalendarEditValues values = valuesOf(demo("Month"));
    run(values, [&] {
        const auto highlight = [](QWidget *w) { return w->palette().color(QPalette::Active, QPalette::Highlight); };
        EXPECT_EQ(highlight(dialog.tree()), QColor(255, 0, 0));
        EXPECT_EQ(highlight(dialog.grid()), QColor(128, 128, 128));
        // The focus events are sent by hand, one to each widget, so the test needs no real change
        // of focus. The tree starts with its focused colour and the grid with its unfocused one.
        QFocusEvent out(QEvent::FocusOut), in(QEvent::FocusIn);
        QApplication::sendEvent(dialog.tree(), &out);
        QApplication::sendEvent(dialog.grid(), &in);
        EXPECT_EQ(highlight(dialog.tree()), QColor(0, 255, 0));
        EXPECT_EQ(highlight(dialog.grid()), QColor(0, 0, 255));
    });
    // The dialog outlives this local skin, so it lets go of it first.
    dialog.setSkin(nullptr);
}
