// The calendar editor's model without a window: what an edit redraws, the value rules of the
// grid, and editing the demo month template (fitting, the design size, the date, the outputs).

#include "calendar/calendar_editor_model.h"
#include "calendar/calendar_names.h"
#include "tests/calendar/calendar_fixture.h"

#include <QDomDocument>
#include <QFile>

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::cal;

namespace {

using P = CalendarPainter;

// Turns a list of step indexes into a whole redraw set. The set starts with all flags clear, so a
// comparison against it also fails when a step is flagged that the test did not list.
CalendarRedraw flags(std::initializer_list<int> steps)
{
    CalendarRedraw f{};
    for (int s : steps)
        f[size_t(s)] = true;
    return f;
}

// The demo template's text from the source tree. A file that cannot be opened is recorded as a
// failure without stopping, and the text then comes back empty.
QString demoMonth()
{
    QFile f(test::sourceDir() + QStringLiteral("/data/edition/Calendars/Month/Month.calendar"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

// Swaps the design size by plain text replacement, so it depends on the demo template holding
// exactly 600 and 500. If either number changes there, that replacement finds nothing and the text
// keeps its own size.
QString withSize(QString text, int width, int height)
{
    text.replace(QStringLiteral(">600</Width>"), QStringLiteral(">%1</Width>").arg(width));
    text.replace(QStringLiteral(">500</Height>"), QStringLiteral(">%1</Height>").arg(height));
    return text;
}

// The model is built from names and folders, so both must stay declared before it. The group tree
// holds elements of the model's document and belongs to the template loaded last.
struct EditorModel : ::testing::Test {
    CalendarNames names{test::sourceDir() + QStringLiteral("/data/program/Lang/")};
    CalendarFolders folders{test::sourceDir() + QStringLiteral("/data/program/Lang/"), QStringLiteral("/nonexistent/")};
    CalendarEditorModel model{names, folders};
    CalendarEditorLabels labels;
    CalendarGroup groups;

    // An aspect of 0 leaves the template's own proportions. The default date, 15 March 2027, is
    // the one the date test counts on as already applied. A failed assertion here leaves this
    // helper only; the calling test runs on.
    void load(const QString &text, float aspect = 0, QDate date = QDate(2027, 3, 15))
    {
        ASSERT_TRUE(model.Load(text, aspect, date));
        // The groups point into the loaded document, so a new load has to be followed by a new
        // tree, or edits would go to elements of the previous one.
        groups = BuildCalendarGroups(model.documentElement());
        model.SetPreviewSize(QSize(300, 250));
    }
    // Walks down the tree by name. The first name of the path stands for the root and is not
    // compared, so the walk starts at index 1; a name that is not found ends it with null.
    const CalendarGroup *group(const QStringList &path) const
    {
        const CalendarGroup *g = &groups;
        for (qsizetype i = 1; i < path.size() && g; ++i) {
            const CalendarGroup *next = nullptr;
            // The search goes on after a match, so of several children with one name the last is
            // taken, as the template's readers do.
            for (const CalendarGroup &c : g->children)
                if (c.name == path[i])
                    next = &c;
            g = next;
        }
        return g;
    }
    // The rows are built from the element at the time of the call, so the result shows the values
    // stored so far. An unknown name records a failure and gives an empty row.
    CalendarParamRow row(const CalendarGroup &g, const QString &name) const
    {
        for (const CalendarParamRow &r : CalendarParamRows(g.element, labels))
            if (r.name == name)
                return r;
        ADD_FAILURE() << name.toStdString();
        return {};
    }
};

} // namespace

// The table fixes which steps an edit has to repeat. Edits that move one area flag the layout and
// the steps after it but not the background, while a colour stays with its own area. Week numbers
// and dates go together: a frame of the week cells and a row band of the dates both flag the two.
TEST(CalendarEditorRules, WhatAStoredParameterRedraws)
{
    const struct {
        const char *path;
        const char *param;
        CalendarRedraw expected;
    } rows[] = {
        // The calendar's own rows and its margins move everything.
        {"Calendar", "Orientation", flags({P::LayoutStep, P::BackgroundStep, P::HeadlineStep, P::WeekNumberStep, P::WeekDayStep, P::DatesStep})},
        {"Calendar;Margin", "Left", flags({P::LayoutStep, P::BackgroundStep, P::HeadlineStep, P::WeekNumberStep, P::WeekDayStep, P::DatesStep})},
        {"Calendar;Background", "Color", flags({P::BackgroundStep})},
        {"Calendar;Frame", "Left", flags({P::BackgroundStep})},
        {"Calendar;Headline", "Location", flags({P::LayoutStep, P::HeadlineStep, P::WeekNumberStep, P::WeekDayStep, P::DatesStep})},
        {"Calendar;Headline;YearLabel", "Color", flags({P::HeadlineStep})},
        // A margin below a group is that group's, not the calendar's.
        {"Calendar;Headline;Margin", "Left", flags({P::HeadlineStep})},
        {"Calendar;Headline;YearLabel", "Show", flags({P::LayoutStep, P::HeadlineStep, P::WeekNumberStep, P::WeekDayStep, P::DatesStep})},
        {"Calendar;WeekNumbers;Cells;Frame", "Left", flags({P::WeekNumberStep, P::DatesStep})},
        {"Calendar;WeekNumbers", "WeeknumLocation", flags({P::LayoutStep, P::HeadlineStep, P::WeekNumberStep, P::WeekDayStep, P::DatesStep})},
        {"Calendar;Dates;RowsA", "Color", flags({P::WeekNumberStep, P::DatesStep})},
        {"Calendar;WeekDays", "FontName", flags({P::WeekDayStep})},
        {"Calendar;WeekDays", "Size", flags({P::LayoutStep, P::HeadlineStep, P::WeekNumberStep, P::WeekDayStep, P::DatesStep})},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.path) + " " + r.param);
        EXPECT_EQ(StoreParamRowFlags(QString::fromLatin1(r.path).split(u';'), QString::fromLatin1(r.param)), r.expected);
    }
}

// The second name of a path decides the area, whatever follows it: the "Background" inside the
// week number cells still belongs to the week numbers. The root and its margin count as
// background, and a path with another root gives -1.
TEST(CalendarEditorRules, TheAreaOfAGroupAndTheGroupOfAnArea)
{
    const struct {
        const char *path;
        int area;
    } rows[] = {{"Calendar", P::Background},
                {"Calendar;Margin", P::Background},
                {"Calendar;Headline;MonthLabel", P::Headline},
                {"Calendar;WeekNumbers;Cells;Background", P::WeekNumbers},
                {"Calendar;WeekDays", P::WeekDays},
                {"Calendar;Dates;NameDays", P::Dates},
                {"Other", -1}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(CalendarAreaOfGroup(QString::fromLatin1(r.path).split(u';')), r.area);
    }
    // The way back is not a full inverse, since the background area has no group name to return.
    EXPECT_EQ(CalendarGroupOfArea(P::Headline), QStringLiteral("Headline"));
    EXPECT_EQ(CalendarGroupOfArea(P::Dates), QStringLiteral("Dates"));
    EXPECT_EQ(CalendarGroupOfArea(P::Background), QString());
}

// Covers how typed text becomes a stored value. A missing bound is open, so 20 in "1;" stays 20,
// and the range "0;0" sets no limit, so 99 stays 99. Text that is no number ends at the lower
// bound here: "abc" in "1;12" is stored as 1.
TEST(CalendarEditorRules, ValuesOfTheGrid)
{
    const struct {
        const char *typed;
        const char *range;
        const char *stored;
    } ints[] = {{"20", "1;12", "12"}, {"0", "1;12", "1"}, {"abc", "1;12", "1"}, {"7", "1;12", "7"},
                {"-3", "1;12", "1"},  {"20", "1;", "20"}, {"-5", ";", "-5"},   {"99", "0;0", "99"}};
    for (const auto &r : ints) {
        SCOPED_TRACE(std::string(r.typed) + " in " + r.range);
        EXPECT_EQ(ClampCalendarInt(QString::fromLatin1(r.typed), QString::fromLatin1(r.range)), QString::fromLatin1(r.stored));
    }
    EXPECT_EQ(CalendarRangeMin(QStringLiteral("1;12")), 1);
    // A bound that cannot be read as a number counts as 0.
    EXPECT_EQ(CalendarRangeMax(QStringLiteral("1;x")), 0);

    // Colours are stored in upper case with eight digits. Six digits get an opaque alpha of FF at
    // the end; a given alpha is kept.
    EXPECT_EQ(NormalizeCalendarColor(QStringLiteral("ff8800")), QStringLiteral("FF8800FF"));
    EXPECT_EQ(NormalizeCalendarColor(QStringLiteral("FF880080")), QStringLiteral("FF880080"));

    // A picture below the background folder is stored relative to it, subfolder included, and
    // other paths stay absolute. The prefix ends with a slash, which keeps the neighbour folder
    // ".bgx" from passing as ".bg".
    const QString bg = QStringLiteral("/lib/Calendars/.bg/");
    EXPECT_EQ(CalendarPictureValue(bg + QStringLiteral("paper.jpg"), bg), QStringLiteral("paper.jpg"));
    EXPECT_EQ(CalendarPictureValue(bg + QStringLiteral("sub/a.png"), bg), QStringLiteral("sub/a.png"));
    EXPECT_EQ(CalendarPictureValue(QStringLiteral("/home/u/p.jpg"), bg), QStringLiteral("/home/u/p.jpg"));
    EXPECT_EQ(CalendarPictureValue(QStringLiteral("/lib/Calendars/.bgx/a.png"), bg), QStringLiteral("/lib/Calendars/.bgx/a.png"));

    const QStringList filters = CalendarPictureFilters();
    // Asserted, because the next line reads the first filter.
    ASSERT_EQ(filters.size(), 7);
    EXPECT_TRUE(filters[0].contains(QStringLiteral("*.jpg")) && filters[0].contains(QStringLiteral("*.JPG")));
}

// One element's children are split in two: those with a value become rows and those holding
// further elements become groups. Here Width, Prefix, Kind and Odd are rows and Sub is a group.
TEST(CalendarEditorRules, RowsOfAGroupWithTheirHiddenCells)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral(
        "<Calendar><Width type=\"INT\" min=\"1\">600</Width><Sub><X type=\"BOOL\">Yes</X></Sub>"
        "<Prefix type=\"STRING\">'Week '</Prefix><Kind type=\"STRINGS\" list=\"Month;Week\">Week</Kind>"
        "<Odd type=\"WHAT\">v</Odd></Calendar>")));
    const CalendarEditorLabels none;
    const std::vector<CalendarParamRow> rows = CalendarParamRows(doc.documentElement(), none);
    ASSERT_EQ(rows.size(), 4u); // the group "Sub" is no row
    // The range is the min and max attributes joined by a semicolon; with no max, the part after
    // it stays empty.
    EXPECT_EQ(rows[0].range, QStringLiteral("1;"));
    EXPECT_EQ(rows[1].value, QStringLiteral("Week ")); // without its quotes, the blank kept
    // For a "STRINGS" parameter the range cell carries the list of choices instead of bounds.
    EXPECT_EQ(rows[2].range, QStringLiteral("Month;Week"));
    // A type the editor does not know is passed on unchanged and the row is kept.
    EXPECT_EQ(rows[3].type, QStringLiteral("WHAT"));
    const CalendarGroup root = BuildCalendarGroups(doc.documentElement());
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0].path, (QStringList{QStringLiteral("Calendar"), QStringLiteral("Sub")}));
    EXPECT_EQ(root.icon, 0);
    EXPECT_EQ(CalendarGroupIcon(QStringLiteral("NameDays")), 18);
    EXPECT_EQ(CalendarGroupIcon(QStringLiteral("Sub")), -1);
}

TEST_F(EditorModel, AnObjectsAspectFitsTheTemplateAndTheLibraryKeepsIt)
{
    load(withSize(demoMonth(), 600, 300), 0.5f);
    EXPECT_EQ(model.calendarTemplate().GetInt(QStringLiteral("Width"), 0), 450);
    EXPECT_EQ(model.calendarTemplate().GetInt(QStringLiteral("Height"), 0), 450);
    // The settings are a second copy of the size beside the template, so fitting has to reach
    // both.
    EXPECT_EQ(model.settings().Width, 450);
    EXPECT_FLOAT_EQ(model.Outputs().Aspect, 0.5f);

    // With an aspect of 0 the 600 x 300 stays, and the output reports 600 / (600 + 300).
    load(withSize(demoMonth(), 600, 300), 0);
    EXPECT_EQ(model.calendarTemplate().GetInt(QStringLiteral("Width"), 0), 600);
    EXPECT_FLOAT_EQ(model.Outputs().Aspect, 600.0f / 900.0f);
    EXPECT_EQ(model.Outputs().CalendarType, QStringLiteral("Month"));
}

TEST_F(EditorModel, AChangedDesignSizeRebuildsTheLayoutAndOtherEditsRedrawTheirAreas)
{
    load(demoMonth());
    // The flags left by loading have to be used up first; otherwise the checks below could not
    // tell which steps an edit flagged.
    ASSERT_FALSE(model.RenderPreview().isNull());
    EXPECT_EQ(model.redraw(), CalendarRedraw{}); // a render clears every flag

    EXPECT_EQ(model.StoreParamRow(groups, row(groups, QStringLiteral("Width")), QStringLiteral("900")),
              CalendarEditorModel::Stored::Rebuilt);
    EXPECT_EQ(model.settings().Width, 900);
    // The height is still 500, so the aspect becomes 900 / (900 + 500).
    EXPECT_FLOAT_EQ(model.Outputs().Aspect, 900.0f / 1400.0f);
    EXPECT_EQ(model.redraw(), flags({P::LayoutStep, P::BackgroundStep, P::HeadlineStep, P::WeekNumberStep, P::WeekDayStep, P::DatesStep}));
    // Clears the six flags of the rebuild, so that the colour edit below is seen alone.
    model.RenderPreview();

    const CalendarGroup *year = group({QStringLiteral("Calendar"), QStringLiteral("Headline"), QStringLiteral("YearLabel")});
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(model.StoreParamRow(*year, row(*year, QStringLiteral("Color")), QStringLiteral("FF0000FF")),
              CalendarEditorModel::Stored::Written);
    EXPECT_EQ(model.redraw(), flags({P::HeadlineStep}));
    EXPECT_EQ(model.calendarTemplate().GetCalendarParam(QStringLiteral("Headline;YearLabel;Color")), QStringLiteral("FF0000FF"));

    // A row whose element went away is not written.
    CalendarParamRow gone = row(*year, QStringLiteral("Color"));
    // Renaming the row makes it point to a parameter the group does not have, as if the element
    // had been removed after the grid was filled.
    gone.name = QStringLiteral("NoSuchParam");
    EXPECT_EQ(model.StoreParamRow(*year, gone, QStringLiteral("x")), CalendarEditorModel::Stored::NotWritten);

    // A "STRING" gets its quotes back.
    const CalendarGroup *week = group({QStringLiteral("Calendar"), QStringLiteral("Headline"), QStringLiteral("WeekLabel")});
    ASSERT_NE(week, nullptr);
    // The grid shows the prefix without quotes. Storing puts them back, and they keep the trailing
    // blank of "Wk " visible in the template.
    model.StoreParamRow(*week, row(*week, QStringLiteral("Prefix")), QStringLiteral("Wk "));
    EXPECT_EQ(model.calendarTemplate().GetCalendarParam(QStringLiteral("Headline;WeekLabel;Prefix")), QStringLiteral("'Wk '"));
}

TEST_F(EditorModel, AnEditOfTheKindIsDrawnAndReturnedAtOnce)
{
    load(demoMonth());
    model.RenderPreview();
    model.StoreParamRow(groups, row(groups, QStringLiteral("CalendarType")), QStringLiteral("Week"));
    // The settings must follow before any render takes place; the output is checked after one.
    EXPECT_EQ(model.settings().CalendarType, QStringLiteral("Week"));
    model.RenderPreview();
    EXPECT_EQ(model.Outputs().CalendarType, QStringLiteral("Week"));
}

TEST_F(EditorModel, TheEditorWritesTheSiblingEveryReaderTakes)
{
    // Two siblings of one name: every reader takes the last, so that is the one edited.
    QString text = demoMonth();
    // The replacement needs the template's exact line break and indentation. The assertion on
    // "112233" below stops the test if it found nothing.
    text.replace(QStringLiteral("<Color type=\"COLOR\">2E4A62</Color>\n  </Frame>"),
                 QStringLiteral("<Color type=\"COLOR\">2E4A62</Color>\n    <Color type=\"COLOR\">112233</Color>\n  </Frame>"));
    load(text);
    const CalendarGroup *frame = group({QStringLiteral("Calendar"), QStringLiteral("Frame")});
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(model.calendarTemplate().GetCalendarParam(QStringLiteral("Frame;Color")), QStringLiteral("112233"));
    model.StoreParamRow(*frame, row(*frame, QStringLiteral("Color")), QStringLiteral("AABBCCFF"));
    EXPECT_EQ(model.calendarTemplate().GetCalendarParam(QStringLiteral("Frame;Color")), QStringLiteral("AABBCCFF"));
    // The earlier sibling must come through the edit unchanged, so its old colour is still in the
    // saved text.
    EXPECT_TRUE(model.Outputs().Content.contains(QStringLiteral(">2E4A62<")));
}

// A date equal to the current one reports false and flags nothing. Another date flags the four
// steps that depend on it and leaves layout and background alone.
TEST_F(EditorModel, ADifferentDateRedrawsTheDatesWithoutTheLayout)
{
    load(demoMonth());
    model.RenderPreview();
    EXPECT_FALSE(model.ApplyDate(QDate(2027, 3, 15)));
    EXPECT_EQ(model.redraw(), CalendarRedraw{});
    EXPECT_TRUE(model.ApplyDate(QDate(2027, 7, 1)));
    EXPECT_EQ(model.redraw(), flags({P::HeadlineStep, P::WeekNumberStep, P::WeekDayStep, P::DatesStep}));
    model.RenderPreview();
    EXPECT_EQ(model.Outputs().Date, QDate(2027, 7, 1));
}

TEST_F(EditorModel, AreasUnderThePreviewAndTheirFrames)
{
    load(demoMonth());
    model.SetPreviewSize(QSize(600, 500)); // one pixel per template unit
    model.RenderPreview();
    // The demo month: a headline of 80 at the top inside margins of 10, week numbers at the left.
    EXPECT_EQ(model.AreaAt(QPoint(300, 40)), P::Headline);
    EXPECT_EQ(model.AreaAt(QPoint(20, 300)), P::WeekNumbers);
    EXPECT_EQ(model.AreaAt(QPoint(300, 400)), P::Dates);
    EXPECT_EQ(model.AreaAt(QPoint(2, 2)), P::Background); // inside the margin
    // The frame takes the point as an offset and is two pixels larger than the area in both
    // directions: 600 x 500 becomes 602 x 502. The headline is 600 - 2 * 10 = 580 wide and 80
    // high, which gives 582 x 82.
    EXPECT_EQ(model.AreaFrame(P::Background, QPoint(8, 8)), QRect(8, 8, 602, 502));
    EXPECT_EQ(model.AreaFrame(P::Headline, QPoint(0, 0)), QRect(10, 10, 582, 82));
}

TEST(CalendarEditorLoad, AnInvalidTemplateIsReportedAndNotLoaded)
{
    // Set up before the loads, so that their warning boxes land in its list and can be counted.
    test::CalendarLog log;
    const CalendarNames names;
    CalendarEditorModel model(names, CalendarFolders{});
    // This is well-formed XML, but it lacks what a calendar needs. It is refused with one box,
    // just as text that is no XML adds a second.
    EXPECT_FALSE(model.Load(QStringLiteral("<Calendar/>"), 0, QDate(2027, 1, 1)));
    EXPECT_FALSE(model.loaded());
    EXPECT_EQ(log.boxes.size(), 1);
    EXPECT_FALSE(model.Load(QStringLiteral("not xml"), 0, QDate(2027, 1, 1)));
    EXPECT_EQ(log.boxes.size(), 2);
}
