/*
 * Checks calendar drawing in stages: the days a calendar covers, the rectangles of its areas, its
 * labels, and finally the pixels. Most tests take the base list of template lines, append lines
 * that override it, and hand the result to a helper that loads, validates and renders in that
 * order. The painter stays available afterwards, so geometry and labels can be read from it while
 * colours are counted in the image. Where a log is open, an empty log is often part of the
 * expected result. The last rendering stage sends the demo templates through the object renderer.
 */
#include "calendar/calendar_names.h"
#include "calendar/calendar_render.h"
#include "calendar/obj_calendar.h"
#include "document/codecs.h"
#include "document/text_lines.h"
#include "document/obj.h"
#include "render/arkusz.h"
#include "tests/calendar/calendar_fixture.h"

#include <QDate>
#include <QDir>

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::cal;

namespace {

// Opaque colours to look for in the images. The templates give the same values without the alpha,
// such as E0F0FF for the first band.
constexpr QRgb kRed = 0xFFFF0000, kBlack = 0xFF000000, kGrey = 0xFF808080, kWhite = 0xFFFFFFFF;
constexpr QRgb kBandA = 0xFFE0F0FF, kBandB = 0xFFFFF0C0, kBlue = 0xFF0000FF, kGreen = 0xFF00A000;

// Writes the image into $ZV_CALENDAR_PNG_DIR when set, to look at.
void dump(const QImage &image, const QString &name)
{
    // Without the variable nothing is written, so a normal run leaves no pictures behind.
    const QString dir = qEnvironmentVariable("ZV_CALENDAR_PNG_DIR");
    if (!dir.isEmpty())
        image.save(dir + u'/' + name + QStringLiteral(".png"));
}

// A language folder with two holidays of the tests' own, made at the first call and shared by
// later ones. The keys are month.day: "02.03" is 3 February, which the month table test expects in
// red.
QString langFolder()
{
    // The file object ends with the lambda, so the holidays are written out and closed before a
    // painter can read them.
    static const QString dir = [] {
        const QString d = test::newTempFolder(QStringLiteral("lang")) + u'/';
        QFile f(d + QStringLiteral("HolidaysConst.txt"));
        f.open(QIODevice::WriteOnly);
        f.write("02.03=Test Day\n01.01=New Year\n");
        return d;
    }();
    return dir;
}

// One render through the painter, keeping its working state for the test.
struct Render {
    // The painter works on this very template: a test that changes tpl after construction sees the
    // change at the next redraw. The template, settings and names are declared before the painter,
    // so they outlive it.
    CalendarTemplate tpl;
    CalendarSettings settings;
    CalendarNames names;
    std::unique_ptr<CalendarPainter> painter;
    QImage image;

    Render(const QStringList &params, const QDate &date, QSize size, const QStringList &nameDays = {})
    {
        names.setNameDays(nameDays);
        // Expectations rather than assertions, because a fatal assertion returns and cannot be
        // used in a constructor.
        EXPECT_TRUE(tpl.LoadCalendarTemplate(test::makeTemplate(params)));
        // Validation also fills the settings the painter is built with, so it has to come between
        // loading and painting.
        EXPECT_TRUE(ValidateCalendarTemplate(tpl, settings));
        painter = std::make_unique<CalendarPainter>(tpl, settings, names, CalendarFolders{langFolder(), QString()});
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        // A new image has undefined contents; clearing it makes places the painter does not touch
        // transparent.
        image.fill(0);
        painter->RenderCalendarAreas(image, date);
    }
};

// Every background block the steps read, so that none is logged as unknown.
QStringList noneBlocks()
{
    // A block without a type is logged, which would spoil the tests that expect an empty log. A
    // test that wants a background appends another type for the same path, and the later line
    // wins.
    QStringList l;
    for (const char *p : {"Background;", "Dates;Background;", "Dates;Cells;Background;", "Dates;RowsA;", "Dates;RowsB;",
                          "Dates;ColsA;", "Dates;ColsB;", "WeekDays;Background;", "WeekDays;Cells;Background;",
                          "WeekNumbers;Background;", "WeekNumbers;Cells;Background;", "Headline;Background;"})
        l << QLatin1String(p) + QStringLiteral("BackgroundType=None");
    return l;
}

// The base template of most tests. At 700 x 600 a horizontal month of five weeks has cells of 100
// x 120 units, which keeps the sampled points easy to work out. The colours differ for weekdays,
// Sundays and days of other months, so a pixel count tells which rule applied.
QStringList monthTable(const QString &orientation = QStringLiteral("Horizontal"))
{
    QStringList l = noneBlocks();
    l << QStringLiteral("CalendarType=Month") << QStringLiteral("Orientation=") + orientation
      << QStringLiteral("Structure=Table") << QStringLiteral("Width=700") << QStringLiteral("Height=600")
      << QStringLiteral("Background;BackgroundType=Color") << QStringLiteral("Background;Color=FFFFFF")
      << QStringLiteral("Dates;RowsA;BackgroundType=Color") << QStringLiteral("Dates;RowsA;Color=E0F0FF")
      << QStringLiteral("Dates;RowsB;BackgroundType=Color") << QStringLiteral("Dates;RowsB;Color=FFF0C0")
      << QStringLiteral("Dates;FontName=Arial") << QStringLiteral("Dates;FontSize=30")
      << QStringLiteral("Dates;AdjustX=ToInside") << QStringLiteral("Dates;AdjustY=ToInside")
      << QStringLiteral("Dates;ColorWeekdays=000000") << QStringLiteral("Dates;ColorSunday=FF0000")
      << QStringLiteral("Dates;ColorAnotherMonth=808080");
    return l;
}

} // namespace

// A table is filled up to whole weeks from Monday, while a row holds the days of the month alone.
// A week starts on its Monday, even if that lies in the year before.
TEST(CalendarDates, RangeOfMonthsAndWeeks)
{
    struct Row { const char *type, *structure; QDate date, first; int count; };
    // February 2015 in a table: its 1st is a Sunday, so six days of January come first, and 6 + 28
    // = 34 is rounded up to 35. March 2015 needs 6 + 31 = 37 and so takes 42.
    const Row rows[] = {
        {"Month", "Table", {2015, 2, 14}, {2015, 1, 26}, 35}, // 1 February 2015 is a Sunday
        {"Month", "Table", {2010, 2, 1}, {2010, 2, 1}, 28},   // starts on a Monday, 28 days
        {"Month", "Table", {2015, 3, 31}, {2015, 2, 23}, 42}, // six weeks
        {"Month", "Table", {2014, 12, 1}, {2014, 12, 1}, 35}, // ends on a Wednesday of the next year
        {"Month", "Row", {2015, 1, 20}, {2015, 1, 1}, 31},
        {"Month", "Row", {2016, 2, 3}, {2016, 2, 1}, 29},
        {"Week", "Row", {2016, 1, 1}, {2015, 12, 28}, 7},
        {"Week", "Table", {2016, 1, 4}, {2016, 1, 4}, 7},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.date.toString(Qt::ISODate).toStdString());
        CalendarSettings s;
        s.CalendarType = QLatin1String(r.type);
        s.Structure = QLatin1String(r.structure);
        const CalendarDateRange range = ComputeCalendarDateRange(s, r.date);
        EXPECT_EQ(range.First, r.first);
        EXPECT_EQ(range.Count, r.count);
    }
}

// An area is a strip of the given thickness along one side, and removing it leaves the rest. On
// the right the strip starts at 10 + 100 - 5 = 105, at the bottom at 20 + 80 - 5 = 95. A side that
// is not known gives an empty rectangle.
TEST(CalendarLayout, AreasArePlacedAndRemovedBySide)
{
    const QRectF r(10, 20, 100, 80);
    EXPECT_EQ(PlaceCalendarArea(r, 5, QStringLiteral("Left")), QRectF(10, 20, 5, 80));
    EXPECT_EQ(PlaceCalendarArea(r, 5, QStringLiteral("Right")), QRectF(105, 20, 5, 80));
    EXPECT_EQ(PlaceCalendarArea(r, 5, QStringLiteral("Top")), QRectF(10, 20, 100, 5));
    EXPECT_EQ(PlaceCalendarArea(r, 5, QStringLiteral("Bottom")), QRectF(10, 95, 100, 5));
    EXPECT_EQ(PlaceCalendarArea(r, 5, QStringLiteral("Middle")), QRectF());
    EXPECT_EQ(RemoveCalendarArea(r, QRectF(10, 20, 5, 80)), QRectF(15, 20, 95, 80));
    EXPECT_EQ(RemoveCalendarArea(r, QRectF(105, 20, 5, 80)), QRectF(10, 20, 95, 80));
    EXPECT_EQ(RemoveCalendarArea(r, QRectF(10, 20, 100, 5)), QRectF(10, 25, 100, 75));
    EXPECT_EQ(RemoveCalendarArea(r, QRectF(10, 95, 100, 5)), QRectF(10, 20, 100, 75));
    // Removing an empty rectangle changes nothing, so an area that was not placed takes no room.
    EXPECT_EQ(RemoveCalendarArea(r, QRectF()), r);
    // The strip reaches out of r on three sides. Its overlap is (10, 20, 5, 80), which is the left
    // strip of the case above.
    EXPECT_EQ(RemoveCalendarArea(r, QRectF(0, 0, 15, 200)), QRectF(15, 20, 95, 80)); // cut to r first
}

// Follows the room as it is handed out. The margins leave 660 x 540, the headline takes 60 from
// the top, the week numbers 30 from the left over the remaining 480, and the weekdays 50 from the
// top of what is left. The dates get 630 x 430.
TEST(CalendarLayout, MarginsHeadlineWeekNumbersAndWeekdays)
{
    QStringList p = monthTable();
    p << QStringLiteral("Margin;Left=10") << QStringLiteral("Margin;Top=20") << QStringLiteral("Margin;Right=30")
      << QStringLiteral("Margin;Bottom=40") << QStringLiteral("Headline;Show=Yes")
      << QStringLiteral("Headline;Location=Top") << QStringLiteral("Headline;Size=60")
      << QStringLiteral("WeekNumbers;Show=Yes") << QStringLiteral("WeekNumbers;WeeknumLocation=LeftTop")
      << QStringLiteral("WeekDays;Show=Yes");
    Render r(p, QDate(2015, 2, 10), QSize(1400, 1200));
    const CalendarPainter &c = *r.painter;
    // The image is twice the design size. The area rectangles below stay in template units,
    // whereas the first cell is measured in pixels.
    EXPECT_DOUBLE_EQ(c.sx(), 2.0);
    EXPECT_DOUBLE_EQ(c.sy(), 2.0);
    // The index one past the last area holds the inner area, which is the template without its
    // margins.
    EXPECT_EQ(c.rect(CalendarPainter::AreaCount), QRectF(10, 20, 660, 540));
    EXPECT_EQ(c.rect(CalendarPainter::Headline), QRectF(10, 20, 660, 60));
    // Horizontal table: weeks are rows, their numbers on the left (default size 30).
    EXPECT_EQ(c.rect(CalendarPainter::WeekNumbers), QRectF(10, 80, 30, 480));
    EXPECT_EQ(c.rect(CalendarPainter::WeekDays), QRectF(40, 80, 630, 50));
    EXPECT_EQ(c.rect(CalendarPainter::Dates), QRectF(40, 130, 630, 430));
    // Five weeks of seven cells in the dates image (1260 x 860 pixels).
    EXPECT_DOUBLE_EQ(c.firstCell().width(), 1260 * 0.14285714285714285);
    // 430 units at scale 2 are 860 pixels, shared by five weeks.
    EXPECT_DOUBLE_EQ(c.firstCell().height(), 860.0 / 5);
}

// Orientation decides whether weeks run across or down, and structure whether a month is folded
// into weeks at all. The extra lines come after the base list and override it.
TEST(CalendarLayout, VerticalAndRowGrids)
{
    struct Row { QStringList extra; QDate date; QRectF cell; };
    // February 2015 covers five weeks, so the vertical table has five columns of 140 and seven
    // cells down. As a vertical row it has 28 cells below one another, since a row takes no days
    // from other months.
    const Row rows[] = {
        {{"Orientation=Vertical"}, {2015, 2, 1}, {0, 0, 700.0 / 5, 600 * 0.14285714285714285}},
        {{"Structure=Row"}, {2015, 1, 1}, {0, 0, 700.0 / 31, 600}},
        {{"Structure=Row", "Orientation=Vertical"}, {2015, 2, 1}, {0, 0, 700, 600.0 / 28}},
        {{"CalendarType=Week", "Structure=Row"}, {2016, 1, 1}, {0, 0, 700 * 0.14285714285714285, 600}},
        {{"CalendarType=Week", "Orientation=Vertical"}, {2016, 1, 1}, {0, 0, 700, 600 * 0.14285714285714285}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.extra.join(u' ').toStdString());
        // Drawn at the design size, so the scale is 1 and the expected cells can be given in
        // template units.
        Render r(monthTable() + row.extra, row.date, QSize(700, 600));
        EXPECT_EQ(r.painter->firstCell(), row.cell);
    }
}

TEST(CalendarRender, MonthTableBandsColoursAndHolidays)
{
    test::CalendarLog log;
    Render r(monthTable(), QDate(2015, 2, 10), QSize(700, 600));
    const QImage &img = r.image;
    dump(img, QStringLiteral("month_table"));
    // Five rows of 120 pixels, alternating bands, in columns of 100 pixels.
    EXPECT_TRUE(test::nearColor(test::straight(img, 5, 5), kBandA));
    // The samples lie five pixels from a cell's corner, away from the centred numbers, so they
    // meet the bare band colour.
    EXPECT_TRUE(test::nearColor(test::straight(img, 5, 125), kBandB));
    EXPECT_TRUE(test::nearColor(test::straight(img, 5, 245), kBandA));
    EXPECT_TRUE(test::nearColor(test::straight(img, 5, 595), kBandA));
    // Column 0 is Monday and row 0 the week of 26 January, so 1 February is cell (6, 0) and 3
    // February cell (1, 1).
    const auto cell = [](int col, int row) { return QRect(col * 100, row * 120, 100, 120); };
    // 26 January (another month) grey, 1 February (Sunday) red, 2 February black, 3 February a
    // holiday red; numbers centred in their cells.
    EXPECT_GT(test::countNear(img, cell(0, 0), kGrey), 20);
    EXPECT_EQ(test::countNear(img, cell(0, 0), kBlack, 30), 0);
    EXPECT_GT(test::countNear(img, cell(6, 0), kRed), 20);
    EXPECT_GT(test::countNear(img, cell(0, 1), kBlack, 30), 20);
    EXPECT_EQ(test::countNear(img, cell(0, 1), kRed), 0);
    EXPECT_GT(test::countNear(img, cell(1, 1), kRed), 20);
    EXPECT_GT(test::countNear(img, cell(6, 4), kGrey), 20); // 1 March: a Sunday, but of the next month
    // The colour of another month comes before the Sunday colour; otherwise 1 March would show red
    // here.
    EXPECT_EQ(test::countNear(img, cell(6, 4), kRed), 0);
    EXPECT_EQ(test::countNear(img, QRect(0, 1 * 120, 30, 120), kBlack, 30), 0); // centred: the cell's edge is clear
    // A block whose type was missing would have left an entry, so this also covers the list of
    // blocks set to "None".
    EXPECT_TRUE(log.text().isEmpty()) << log.text().toStdString();
}

// A week that crosses the year end: it starts on 28 December 2015, and the 1 January to be marked
// lies in the following year.
TEST(CalendarRender, WeekRowWithColumnBandsAndHolidayOfTheCalendarYear)
{
    test::CalendarLog log;
    QStringList p = monthTable();
    // The row bands of the base list stay set. Seeing the column colours in the samples therefore
    // proves the order in which the two are drawn.
    p << QStringLiteral("CalendarType=Week") << QStringLiteral("Structure=Row")
      << QStringLiteral("Dates;ColsA;BackgroundType=Color") << QStringLiteral("Dates;ColsA;Color=0000FF")
      << QStringLiteral("Dates;ColsB;BackgroundType=Color") << QStringLiteral("Dates;ColsB;Color=00A000")
      << QStringLiteral("Dates;ColorWeekdays=FFFFFF") << QStringLiteral("Dates;NamesOfHolidays;Show=Yes")
      << QStringLiteral("Dates;NamesOfHolidays;Color=FFFF00") << QStringLiteral("Dates;NamesOfHolidays;FontSize=10")
      << QStringLiteral("Dates;NamesOfHolidays;FontName=Tahoma")
      << QStringLiteral("Dates;NamesOfHolidays;AdjustY=ToDown");
    Render r(p, QDate(2016, 1, 1), QSize(700, 600));
    // The weekdays are white here, because black numbers would be hard to tell apart on the blue
    // and green columns.
    const QImage &img = r.image;
    dump(img, QStringLiteral("week_row"));
    EXPECT_EQ(r.painter->range().First, QDate(2015, 12, 28));
    // Seven columns of 100 pixels, columns over rows: blue, green, blue ...
    EXPECT_TRUE(test::nearColor(test::straight(img, 5, 5), kBlue));
    EXPECT_TRUE(test::nearColor(test::straight(img, 105, 5), kGreen));
    EXPECT_TRUE(test::nearColor(test::straight(img, 605, 595), kBlue));
    const auto col = [](int c) { return QRect(c * 100, 0, 100, 600); };
    // 1 January (Friday) is a holiday of the 2016 table: red number and its name, no other
    // weekday; Sunday 3 January red too. A week has no other-month colour.
    EXPECT_GT(test::countNear(img, col(4), kRed), 20);
    EXPECT_GT(test::countNear(img, col(4), 0xFFFFFF00), 20);
    EXPECT_GT(test::countNear(img, col(6), kRed), 20);
    // Sunday is red by its weekday alone; it is no entry of the holiday file, so no yellow name
    // may appear.
    EXPECT_EQ(test::countNear(img, col(6), 0xFFFFFF00), 0);
    EXPECT_GT(test::countNear(img, col(0), kWhite), 20);
    EXPECT_EQ(test::countNear(img, col(0), kRed), 0);
    EXPECT_TRUE(log.text().isEmpty()) << log.text().toStdString();
}

// With 100 units taken at the left and 60 at the top, 600 x 540 remain for the dates: rows of 540
// / 5 = 108 pixels and columns of about 85.
TEST(CalendarRender, WeekNumbersBesideEachWeekOfTheTable)
{
    QStringList p = monthTable();
    p << QStringLiteral("WeekNumbers;Show=Yes") << QStringLiteral("WeekNumbers;Size=100")
      << QStringLiteral("WeekNumbers;WeeknumLocation=LeftTop") << QStringLiteral("WeekNumbers;Color=0000FF")
      << QStringLiteral("WeekNumbers;FontSize=20") << QStringLiteral("WeekNumbers;AdjustX=ToInside")
      << QStringLiteral("WeekNumbers;AdjustY=ToInside") << QStringLiteral("WeekDays;Show=Yes")
      << QStringLiteral("WeekDays;Size=60") << QStringLiteral("WeekDays;ColorWeekdays=00A000")
      << QStringLiteral("WeekDays;ColorSunday=FF0000") << QStringLiteral("WeekDays;AdjustX=ToInside")
      << QStringLiteral("WeekDays;AdjustY=ToInside");
    Render r(p, QDate(2015, 2, 10), QSize(700, 600));
    const QImage &img = r.image;
    dump(img, QStringLiteral("week_numbers"));
    // The week numbers run beside the five weeks (rows of 108 pixels below the 60 of names).
    for (int week = 0; week < 5; ++week) {
        SCOPED_TRACE(week);
        // Blue is used for the week numbers alone, so a blue pixel beside a row means that its
        // number was drawn there.
        EXPECT_GT(test::countNear(img, QRect(0, 60 + week * 108, 100, 108), kBlue), 10);
    }
    // The corner beside the weekday names belongs to no week and must stay free of numbers.
    EXPECT_EQ(test::countNear(img, QRect(0, 0, 100, 60), kBlue), 0);
    // Weekday names above the dates, Sunday's in red.
    EXPECT_GT(test::countNear(img, QRect(100, 0, 600 / 7, 60), kGreen), 10);
    // Sunday is the seventh column and starts at 100 + 6 * 600 / 7 = 614.
    EXPECT_GT(test::countNear(img, QRect(100 + 6 * 600 / 7, 0, 600 / 7, 60), kRed), 10);
    EXPECT_EQ(test::countNear(img, QRect(100, 0, 600 / 7, 60), kRed), 0);
}

// In a row month the days run on without breaks, so a week number takes the width of its seven
// days and starts under a Monday.
TEST(CalendarRender, WeekNumbersOfARowMonthSpanSevenCellsFromEachMonday)
{
    QStringList p = monthTable();
    p << QStringLiteral("Structure=Row") << QStringLiteral("WeekNumbers;Show=Yes")
      << QStringLiteral("WeekNumbers;Size=100") << QStringLiteral("WeekNumbers;Cells;BackgroundType=Color")
      << QStringLiteral("WeekNumbers;Cells;Background;BackgroundType=Color")
      << QStringLiteral("WeekNumbers;Cells;Background;Color=0000FF") << QStringLiteral("WeekNumbers;Color=FFFFFF");
    // July 2015 starts on a Wednesday: the first Monday is the 6th.
    Render r(p, QDate(2015, 7, 1), QSize(3100, 600));
    // The image is 3100 pixels wide for 31 days, which makes a day 100 pixels. The height equals
    // the design height, so y = 550 lies in the middle of the number strip.
    const QImage &img = r.image;
    dump(img, QStringLiteral("row_week_numbers"));
    EXPECT_EQ(r.painter->rect(CalendarPainter::WeekNumbers), QRectF(0, 500, 700, 100));
    // Cells of 100 pixels: nothing before the 6th, a week-number cell from there on.
    EXPECT_FALSE(test::nearColor(test::straight(img, 250, 550), kBlue));
    // The 6th is the sixth cell and starts at pixel 500. Seven days reach to 1200, so 505 and 1195
    // lie just inside the two ends of the same week cell.
    EXPECT_TRUE(test::nearColor(test::straight(img, 505, 550), kBlue));
    EXPECT_TRUE(test::nearColor(test::straight(img, 1195, 550), kBlue));
}

// The method returns the rectangle the text was given, which is checked here in place of pixels.
// Offsets are in template units and count inwards from the side the text is adjusted to.
TEST(CalendarText, AdjustmentsAndOffsets)
{
    Render r(monthTable(), QDate(2015, 2, 10), QSize(1400, 1200)); // scale 2
    QImage scratch(400, 200, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(0);
    const QRectF cell(0, 0, 400, 200);
    const QRectF right = r.painter->DrawCalendarText(scratch, QStringLiteral("12"), 10, 5, QStringLiteral("Arial"), 20, 0,
                                                     kBlack, cell, QStringLiteral("ToRight"), QStringLiteral("ToDown"));
    // At scale 2 the offset of 10 becomes 20 pixels from the right edge, and the 5 becomes 10
    // pixels from the bottom.
    EXPECT_NEAR(right.right(), 400 - 20, 0.01);
    EXPECT_NEAR(right.bottom(), 200 - 10, 0.01);
    // 20 points at twice the design size: 40 points at 96 dpi, a line of about 60 pixels.
    EXPECT_NEAR(right.height(), 40 * 96.0 / 72 * 1.15, 8);
    const QRectF left = r.painter->DrawCalendarText(scratch, QStringLiteral("12"), 10, 5, QStringLiteral("Arial"), 20, 0,
                                                    kBlack, cell, QStringLiteral("ToLeft"), QStringLiteral("ToUp"));
    EXPECT_EQ(left.topLeft(), QPointF(20, 10));
    // A font that is not installed is replaced by another one. The centring must use the size of
    // the text as it is really drawn.
    const QRectF centre = r.painter->DrawCalendarText(scratch, QStringLiteral("12"), 0, 0, QStringLiteral("No Such Font"),
                                                      20, 1, kBlack, cell, QStringLiteral("ToInside"), QStringLiteral("ToInside"));
    EXPECT_NEAR(centre.center().x(), 200, 0.01);
    EXPECT_NEAR(centre.center().y(), 100, 0.01);
    const QRectF corner = r.painter->DrawCalendarText(scratch, QStringLiteral("12"), 10, 10, QStringLiteral("Arial"), 20, 0,
                                                      kBlack, cell, QStringLiteral("Sideways"), QString());
    // An adjustment that is not known puts the text in the cell's corner, and the offsets of 10
    // are not applied.
    EXPECT_EQ(corner.topLeft(), QPointF(0, 0));

    // A PosX of 2.7 counts as 2 template units.
    QStringList p = monthTable();
    p << QStringLiteral("Dates;PosX=2.7") << QStringLiteral("Dates;AdjustX=ToLeft");
    // Scale 1, so one template unit is one pixel and the dropped fraction can be seen directly.
    Render shifted(p, QDate(2015, 2, 10), QSize(700, 600));
    // Scans the first cell column by column for the leftmost pixel of the grey number of 26
    // January. If there is none, the value stays -1 and the lower limit below fails.
    int first = -1;
    for (int x = 0; x < 100 && first < 0; ++x)
        for (int y = 0; y < 120 && first < 0; ++y)
            if (test::nearColor(test::straight(shifted.image, x, y), kGrey, 60))
                first = x;
    // The number may not start before the two pixels of the offset; the upper limit leaves some
    // room for the blank beside the glyph.
    EXPECT_GE(first, 2);
    EXPECT_LE(first, 5);
}

// Covers the words a calendar prints: names from a file with the locale's as a stand-by, the
// letter size applied to them, the name days, and the labels of a week that spans two years.
TEST(CalendarText, LabelsAndNames)
{
    CalendarNames names;
    doc::TIniStrings file;
    file.setText(QStringLiteral("[LongMonthNames]\n12=DECEMBER\n01=january\n[LongDayNames]\n01=monday\n[ShortDayNames]\n07=Sun\n"));
    names.setNamesFile(file);
    // The file spells the month in capitals, but without a letter size the name comes out in small
    // letters. The stored spelling therefore does not matter.
    EXPECT_EQ(names.MonthName(12, QString(), QString()), QStringLiteral("december"));
    EXPECT_EQ(names.MonthName(12, QString(), QStringLiteral("CapitalLetter")), QStringLiteral("December"));
    // The file's key is "01" and is found by the number 1.
    EXPECT_EQ(names.MonthName(1, QStringLiteral("Long"), QStringLiteral("BigLetter")), QStringLiteral("JANUARY"));
    EXPECT_EQ(names.WeekdayName(1, QStringLiteral("OneLetter"), QStringLiteral("BigLetter")), QStringLiteral("M"));
    EXPECT_EQ(names.WeekdayName(7, QStringLiteral("Short"), QStringLiteral("CapitalLetter")), QStringLiteral("Sun"));
    EXPECT_FALSE(names.WeekdayName(3, QStringLiteral("Short"), QString()).isEmpty()); // the locale's own

    QStringList days;
    // The list has an entry for each day of a leap year. 1 March is index 31 + 29 = 60 in 2016 and
    // in 2015 as well, where index 59, the 29 February, is passed over.
    for (int k = 0; k < 366; ++k)
        days << QStringLiteral("N%1 M%1").arg(k);
    names.setNameDays(days);
    EXPECT_EQ(names.NameDays(QDate(2015, 3, 1)), QStringLiteral("N60 M60"));
    EXPECT_EQ(names.NameDays(QDate(2016, 3, 1)), QStringLiteral("N60 M60"));
    EXPECT_EQ(names.NameDays(QDate(2016, 2, 29)), QStringLiteral("N59 M59"));
    EXPECT_EQ(names.NameDays(QDate(2015, 12, 31)), QStringLiteral("N365 M365"));
    // With a list that is too short, a day behind its end has no names, and nothing outside the
    // list is read.
    names.setNameDays(days.mid(0, 10));
    EXPECT_EQ(names.NameDays(QDate(2015, 12, 31)), QString());

    // A week across the year end: both years and both months with their separators.
    QStringList p = monthTable();
    // 31 December 2014 lies in the week from 29 December to 4 January. The separators are written
    // with quotes so that their blanks survive in the template.
    p << QStringLiteral("CalendarType=Week") << QStringLiteral("Structure=Row")
      << QStringLiteral("Headline;YearLabel;Separator=STRING:' / '")
      << QStringLiteral("Headline;MonthLabel;Separator=STRING:' - '")
      << QStringLiteral("Headline;MonthLabel;LetterSize=CapitalLetter");
    CalendarTemplate tpl;
    ASSERT_TRUE(tpl.LoadCalendarTemplate(test::makeTemplate(p)));
    CalendarSettings s;
    ASSERT_TRUE(ValidateCalendarTemplate(tpl, s));
    CalendarPainter painter(tpl, s, names, CalendarFolders{langFolder(), QString()});
    // A small image is enough, since only the labels are checked and not what is drawn.
    QImage image(70, 60, QImage::Format_ARGB32_Premultiplied);
    painter.RenderCalendarAreas(image, QDate(2014, 12, 31));
    EXPECT_EQ(painter.YearLabel(), QStringLiteral("2014 / 2015"));
    EXPECT_EQ(painter.MonthLabel(), QStringLiteral("December - January"));
    // The same painter goes on to the week from 5 to 11 January 2015. The labels must be made
    // anew, and without a second year or month the separators go too.
    painter.RenderCalendarAreas(image, QDate(2015, 1, 7));
    EXPECT_EQ(painter.YearLabel(), QStringLiteral("2015"));
    EXPECT_EQ(painter.MonthLabel(), QStringLiteral("January"));
}

// Tells one line of names from two by the height of the text. The names stand at the bottom of the
// cell, so a second line moves the highest dark pixel up.
TEST(CalendarText, NameDaysWithSeparatorOrLineBreaks)
{
    const QStringList days(366, QStringLiteral("Ann Bob"));
    QStringList p = monthTable();
    p << QStringLiteral("CalendarType=Week") << QStringLiteral("Structure=Row") << QStringLiteral("Dates;NameDays;Show=Yes")
      << QStringLiteral("Dates;NameDays;FontSize=12") << QStringLiteral("Dates;NameDays;AdjustX=ToLeft")
      << QStringLiteral("Dates;NameDays;AdjustY=ToDown") << QStringLiteral("Dates;FontSize=10");
    for (const bool lineBreak : {false, true}) {
        SCOPED_TRACE(lineBreak);
        QStringList q = p;
        q << (lineBreak ? QStringLiteral("Dates;NameDays;LineBreak=Yes") : QStringLiteral("Dates;NameDays;Separator=STRING:', '"));
        // The image is 1400 pixels wide, so the first day covers x from 0 to 200, the width that
        // is scanned below.
        Render r(q, QDate(2016, 6, 8), QSize(1400, 600), days);
        // Pixels of the names: one line is lower than two.
        int top = 600;
        // The scan starts at 350, below the small date number in the middle of the cell, so that
        // its pixels are not taken for a name.
        for (int y = 350; y < 600; ++y)
            for (int x = 0; x < 200; ++x)
                if (test::nearColor(test::straight(r.image, x, y), kBlack, 60))
                    top = std::min(top, y);
        // The limit is 2 * 12 * 96 / 72 = 32 pixels above the bottom, the height of two lines of
        // 12 points without spacing. One line stays below y = 568 and two lines with their spacing
        // pass it.
        if (lineBreak)
            EXPECT_LT(top, 600 - 2 * 12 * 96 / 72);
        else
            EXPECT_GT(top, 600 - 2 * 12 * 96 / 72);
    }
}

// A headline at the side is turned. At the left its text starts at the lower end and at the right
// at the upper end, so the month adjusted "ToLeft" must be found in opposite halves.
TEST(CalendarRender, HeadlineOnTheLeftReadsFromBottomToTop)
{
    QStringList p = monthTable();
    p << QStringLiteral("Headline;Show=Yes") << QStringLiteral("Headline;Location=Left") << QStringLiteral("Headline;Size=100")
      << QStringLiteral("Headline;Background;BackgroundType=Color") << QStringLiteral("Headline;Background;Color=FFFFFF")
      << QStringLiteral("Headline;MonthLabel;Show=Yes") << QStringLiteral("Headline;MonthLabel;AdjustX=ToLeft")
      << QStringLiteral("Headline;MonthLabel;AdjustY=ToInside") << QStringLiteral("Headline;MonthLabel;Color=0000FF");
    for (const char *side : {"Left", "Right"}) {
        SCOPED_TRACE(side);
        QStringList q = p;
        // Comes after the "Left" of the base list and overrides it, also in the round where both
        // are the same.
        q << QStringLiteral("Headline;Location=") + QLatin1String(side);
        Render r(q, QDate(2015, 2, 10), QSize(700, 600));
        dump(r.image, QStringLiteral("headline_") + QLatin1String(side));
        // The strip is 100 of 700 units wide and the scale is 1, so at the right it begins at
        // pixel 600.
        const int x0 = side == QLatin1String("Left") ? 0 : 600;
        const int top = test::countNear(r.image, QRect(x0, 0, 100, 300), kBlue);
        const int bottom = test::countNear(r.image, QRect(x0, 300, 100, 300), kBlue);
        if (side == QLatin1String("Left")) {
            EXPECT_GT(bottom, 20);
            EXPECT_EQ(top, 0);
        } else {
            EXPECT_GT(top, 20);
            EXPECT_EQ(bottom, 0);
        }
    }
}

// One template shows the frame, a gradient and two pictures side by side. The dates' left margin
// of 100 keeps a part of the gradient uncovered, and the tiny font keeps the numbers off the
// sampled points.
TEST(CalendarRender, BackgroundKindsFramesAndPictures)
{
    const QString calendars = test::newTempFolder(QStringLiteral("calendars")) + u'/';
    QDir().mkpath(calendars + QStringLiteral(".bg"));
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(0xFF00FF00);
    QDir().mkpath(calendars + QStringLiteral(".bg/sub"));
    // This picture is named relative to the ".bg" folder and with a backslash in the template, so
    // both the folder and the separator have to be resolved to find it.
    ASSERT_TRUE(picture.save(calendars + QStringLiteral(".bg/sub/green.png")));
    const QString absolute = test::newTempFolder(QStringLiteral("abs")) + QStringLiteral("/red.png");
    picture.fill(0xFFFF0000);
    ASSERT_TRUE(picture.save(absolute));

    test::CalendarLog log;
    QStringList p = noneBlocks();
    p << QStringLiteral("CalendarType=Week") << QStringLiteral("Orientation=Horizontal") << QStringLiteral("Structure=Row")
      << QStringLiteral("Width=700") << QStringLiteral("Height=100")
      << QStringLiteral("Background;BackgroundType=Gradient") << QStringLiteral("Background;Color=000000")
      << QStringLiteral("Background;Color2=FFFFFF") << QStringLiteral("Background;Direction=0")
      << QStringLiteral("Frame;Left=10") << QStringLiteral("Frame;Color=FF0000")
      << QStringLiteral("Dates;Margin;Left=100") << QStringLiteral("Dates;Cells;Background;BackgroundType=File")
      << QStringLiteral("Dates;Cells;Background;File=FILE:sub\\green.png") << QStringLiteral("Dates;Cells;Background;Opacity=50")
      << QStringLiteral("Dates;Background;BackgroundType=File") << QStringLiteral("Dates;Background;File=FILE:") + absolute
      << QStringLiteral("Dates;FontSize=1") << QStringLiteral("Dates;FontName=Arial");
    CalendarTemplate tpl;
    ASSERT_TRUE(tpl.LoadCalendarTemplate(test::makeTemplate(p)));
    CalendarSettings s;
    ASSERT_TRUE(ValidateCalendarTemplate(tpl, s));
    CalendarNames names;
    CalendarPainter painter(tpl, s, names, CalendarFolders{langFolder(), calendars});
    QImage img(700, 100, QImage::Format_ARGB32_Premultiplied);
    img.fill(0);
    painter.RenderCalendarAreas(img, QDate(2016, 1, 1));
    dump(img, QStringLiteral("backgrounds"));
    // The frame is 10 units wide at the left, so x = 5 lies within it and x = 20 already shows the
    // gradient.
    EXPECT_TRUE(test::nearColor(test::straight(img, 5, 50), kRed));          // the frame strip
    EXPECT_LT(qRed(test::straight(img, 20, 50)), 40);                        // gradient from black ...
    EXPECT_GT(qRed(test::straight(img, 95, 50)), qRed(test::straight(img, 20, 50)));
    // The dates' own picture (absolute path) under half-transparent green cells.
    EXPECT_TRUE(test::nearColor(test::straight(img, 300, 50), 0xFF808000, 8));
    // Checked before the second template, so the counts at the end belong to that one alone.
    EXPECT_TRUE(log.text().isEmpty()) << log.text().toStdString();

    // Unknown kinds are logged once per block; a name leading out of the folder is refused.
    QStringList q = p;
    // Both lines have to go. With "File" removed alone, the "None" of the base list would take
    // effect, and the block would still have a type.
    q.removeAll(QStringLiteral("Dates;Cells;Background;BackgroundType=None"));
    q.removeAll(QStringLiteral("Dates;Cells;Background;BackgroundType=File"));
    // The name ends at a picture that exists, yet it leaves the folder on its way. The refusal
    // therefore goes by the name and not by whether the file is there.
    q << QStringLiteral("Dates;Background;File=FILE:../.bg/sub/green.png");
    ASSERT_TRUE(tpl.LoadCalendarTemplate(test::makeTemplate(q)));
    ASSERT_TRUE(ValidateCalendarTemplate(tpl, s));
    // A new painter, so that no image or picture of the first template is carried over.
    CalendarPainter again(tpl, s, names, CalendarFolders{langFolder(), calendars});
    img.fill(0);
    again.RenderCalendarAreas(img, QDate(2016, 1, 1));
    // A week has seven date cells, and each of them reads the block without a type.
    EXPECT_EQ(log.count(QStringLiteral("UOC.WT.801")), 7); // the cells' missing type, once a cell
    EXPECT_EQ(log.count(QStringLiteral("UOC.WT.830")), 1);
}

// The demo edition's templates: real month and week calendars through the object renderer.
TEST(CalendarRender, DemoTemplates)
{
    test::CalendarLog log;
    TForm_ObjCalendar engine(test::sourceDir() + QStringLiteral("/data/program"),
                             test::sourceDir() + QStringLiteral("/data/edition/Calendars"));
    // An object keeps its template as separate lines, so the file is split the same way before it
    // is stored in one.
    const auto load = [](const char *name) {
        return doc::splitTextLines(doc::ReadTextFile(test::sourceDir() + QStringLiteral("/data/edition/Calendars/") +
                                                     QLatin1String(name)));
    };
    doc::TObj month;
    month.TYP = QStringLiteral("KALENDARZ");
    month.TRESC = load("Month/Month.calendar");
    month.SZER = 1200;
    month.WYS = 1000;
    // The day comes first: this is 15 April 2025, and the month drawn is the one holding Easter.
    month.PARAMS.setValue(QStringLiteral("Data"), QStringLiteral("15-04-2025"));
    const QImage m = engine.RenderCalendarObject(month, render::rmFullSize, 0);
    dump(m, QStringLiteral("demo_month"));
    ASSERT_EQ(m.size(), QSize(1200, 1000));
    // The headline's gradient at the top, the white paper, the red of Sundays and holidays
    // (Easter Sunday and Monday 20 and 21 April 2025).
    EXPECT_GT(qBlue(test::straight(m, 600, 40)), qRed(test::straight(m, 600, 40)) + 40);
    EXPECT_GT(test::countNear(m, QRect(0, 300, 1200, 700), 0xFFC0392B, 30), 500);

    // The copy keeps the type and the date, so the week shown is the one around 15 April.
    doc::TObj week = month;
    week.TRESC = load("Week/Week.calendar");
    week.SZER = 1400;
    week.WYS = 600;
    const QImage w = engine.RenderCalendarObject(week, render::rmFullSize, 0);
    dump(w, QStringLiteral("demo_week"));
    ASSERT_EQ(w.size(), QSize(1400, 600));
    EXPECT_TRUE(test::nearColor(test::straight(w, 700, 30), 0xFF8C5A2B, 40)); // the headline band
    // Monday 14 to Sunday 20 April: Good Friday (18th) and Easter Sunday in red.
    const int cellW = (1400 - 2 * 16) / 7;
    // The row has a margin of 16 at both sides, which leaves 1368 pixels or 195 a day. Friday is
    // column 4 and starts at 16 + 4 * 195 = 796.
    EXPECT_GT(test::countNear(w, QRect(16 + 4 * cellW, 200, cellW, 380), 0xFFB03A2E, 30), 100);
    // Tuesday the 15th is an ordinary day and serves as the counter-check; a few pixels are
    // allowed for chance matches.
    EXPECT_LT(test::countNear(w, QRect(16 + 1 * cellW, 200, cellW, 380), 0xFFB03A2E, 30), 5);
    EXPECT_TRUE(log.text().isEmpty()) << log.text().toStdString();
}

// Missing names are treated in two ways: a month falls back to the locale without an entry, while
// the missing name days are logged. Two questions leave one entry, which shows that the file is
// not tried again.
TEST(CalendarText, NameFilesAreReadOnceWhenFirstNeeded)
{
    test::CalendarLog log;
    const CalendarNames missing(test::newTempFolder(QStringLiteral("nolang")) + u'/');
    EXPECT_FALSE(missing.MonthName(1, QString(), QString()).isEmpty()); // the locale's name, silently
    EXPECT_EQ(log.count(QStringLiteral("UOC.WZP.888")), 0);
    EXPECT_EQ(missing.NameDays(QDate(2015, 1, 1)), QString());
    EXPECT_EQ(missing.NameDays(QDate(2015, 1, 2)), QString());
    EXPECT_EQ(log.count(QStringLiteral("UOC.WZP.888")), 1);
    // The missing file goes to the log without a warning box.
    EXPECT_TRUE(log.boxes.isEmpty());

    // The demo files give the entries around the leap day and the year end, where a wrong index
    // would show. The count at the end must still be 1, so reading them has added nothing.
    const CalendarNames demo(test::sourceDir() + QStringLiteral("/data/program/Lang/"));
    EXPECT_EQ(demo.NameDays(QDate(2015, 2, 14)), QStringLiteral("Valentine Faustina"));
    EXPECT_EQ(demo.NameDays(QDate(2016, 2, 29)), QStringLiteral("Oswald Antonia"));
    EXPECT_EQ(demo.NameDays(QDate(2015, 12, 31)), QStringLiteral("Sylvester Columba"));
    EXPECT_EQ(demo.MonthName(5, QStringLiteral("Short"), QStringLiteral("BigLetter")), QStringLiteral("MAY"));
    EXPECT_EQ(demo.WeekdayName(3, QString(), QStringLiteral("CapitalLetter")), QStringLiteral("Wednesday"));
    EXPECT_EQ(log.count(QStringLiteral("UOC.WZP.888")), 1);
}

// The painter keeps an image for its areas and repeats a step only if its flag is set. The image
// handed in is new for the second render, so the weekday strip seen there must come from the kept
// one.
TEST(CalendarRender, AStepWhoseFlagIsClearKeepsItsImage)
{
    QStringList p = monthTable();
    p << QStringLiteral("WeekDays;Show=Yes") << QStringLiteral("WeekDays;Size=60")
      << QStringLiteral("WeekDays;Background;BackgroundType=Color") << QStringLiteral("WeekDays;Background;Color=0000FF");
    Render r(p, QDate(2015, 2, 10), QSize(700, 600));
    EXPECT_TRUE(test::nearColor(test::straight(r.image, 350, 5), kBlue));
    EXPECT_TRUE(test::nearColor(test::straight(r.image, 5, 65), kBandA));

    // An edit of the dates' bands redraws only the dates; the weekday image stays as drawn,
    // although its colour changed in the template meanwhile.
    CalendarTemplate &tpl = r.tpl;
    // These changes go straight to the template and flag nothing; the flags are set by hand below.
    tpl.SetCalendarParam(QStringLiteral("Dates;RowsA;Color"), QStringLiteral("00A000"));
    tpl.SetCalendarParam(QStringLiteral("WeekDays;Background;Color"), QStringLiteral("FF0000"));
    r.painter->Redraw.fill(false);
    r.painter->Redraw[CalendarPainter::DatesStep] = true;
    QImage again(700, 600, QImage::Format_ARGB32_Premultiplied);
    again.fill(0);
    r.painter->RenderCalendarAreas(again, QDate(2015, 2, 10));
    EXPECT_TRUE(test::nearColor(test::straight(again, 350, 5), kBlue));
    EXPECT_TRUE(test::nearColor(test::straight(again, 5, 65), kGreen));

    // Drops what was kept, so the next render draws all areas and the weekday colour changed
    // earlier shows at last.
    r.painter->ResetCalendarAreas();
    again.fill(0);
    r.painter->RenderCalendarAreas(again, QDate(2015, 2, 10));
    EXPECT_TRUE(test::nearColor(test::straight(again, 350, 5), kRed));
}

// Gives each cell a blue line at its left or top edge and counts the lines along a cut through the
// image. A cell that is missing, doubled or cut off changes the number.
TEST(CalendarLayout, CellsRunThroughRowsAndColumnsOfTheInnerArea)
{
    const auto linesAcross = [](const QImage &img, int y, int x0, int x1) {
        int n = 0;
        bool in = false;
        for (int x = x0; x < x1; ++x) {
            const bool blue = test::nearColor(test::straight(img, x, y), kBlue, 60);
            // Counts the step from another colour to blue, so a line several pixels thick is still
            // one.
            n += blue && !in;
            in = blue;
        }
        return n;
    };
    const auto linesDown = [](const QImage &img, int x, int y0, int y1) {
        int n = 0;
        bool in = false;
        for (int y = y0; y < y1; ++y) {
            const bool blue = test::nearColor(test::straight(img, x, y), kBlue, 60);
            n += blue && !in;
            in = blue;
        }
        return n;
    };
    // A row month of 31 days: 31 cells of 20 pixels, and 31 weekday cells above them.
    QStringList row = monthTable();
    row << QStringLiteral("Structure=Row") << QStringLiteral("Width=620") << QStringLiteral("WeekDays;Show=Yes")
        << QStringLiteral("WeekDays;Cells;Frame;Left=1") << QStringLiteral("WeekDays;Cells;Frame;Color=0000FF")
        << QStringLiteral("Dates;Cells;Frame;Left=1") << QStringLiteral("Dates;Cells;Frame;Color=0000FF")
        << QStringLiteral("Dates;FontSize=1");
    Render r(row, QDate(2015, 1, 1), QSize(620, 600));
    // 620 / 31 = 20 pixels for a day, and the weekday strip of 50 leaves 550 of the height.
    EXPECT_EQ(r.painter->firstCell(), QRectF(0, 0, 20, 550));
    // The cut at y = 25 runs through the weekday strip and the one at 300 through the dates, so
    // both must be divided alike.
    EXPECT_EQ(linesAcross(r.image, 25, 0, 620), 31);
    EXPECT_EQ(linesAcross(r.image, 300, 0, 620), 31);

    // A vertical table whose height is no multiple of seven: each column takes seven cells,
    // the next starts at the top again.
    QStringList vertical = monthTable(QStringLiteral("Vertical"));
    vertical << QStringLiteral("Height=603") << QStringLiteral("Dates;Cells;Frame;Top=1")
             << QStringLiteral("Dates;Cells;Frame;Color=0000FF") << QStringLiteral("Dates;FontSize=1");
    // 603 / 7 is about 86.14, so the cell edges fall between pixels. The change to the next column
    // must follow the seventh cell and not a sum of rounded heights.
    Render v(vertical, QDate(2015, 2, 1), QSize(700, 603));
    for (int column = 0; column < 5; ++column) {
        SCOPED_TRACE(column);
        // Measured down the middle of each column, which is 700 / 5 = 140 pixels wide.
        EXPECT_EQ(linesDown(v.image, column * 140 + 70, 0, 603), 7);
    }
}
