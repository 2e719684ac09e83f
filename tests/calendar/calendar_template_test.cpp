/*
 * Drives calendar templates from XML text to drawn image and checks the values, sizes, log entries
 * and message boxes that come out. One group of tests loads a CalendarTemplate, reads or changes
 * its parameters, then validates it into a CalendarSettings or fits it to an aspect. The other
 * puts template text into a document object and passes that to one shared TForm_ObjCalendar, which
 * sizes it, refits it or renders it. Loading comes before any reading, and a template that fails
 * to load or validate ends as the placeholder picture.
 */
#include "calendar/calendar_template.h"
#include "calendar/obj_calendar.h"
#include "document/obj.h"
#include "render/arkusz.h"
#include "tests/calendar/calendar_fixture.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::cal;

namespace {

// These three entries are enough for a template to pass validation. There is no Width or Height
// among them, so tests that use the list alone get the default 500 x 400.
const QStringList kValid{QStringLiteral("CalendarType=Month"), QStringLiteral("Orientation=Horizontal"),
                         QStringLiteral("Structure=Table")};

// The list is taken by value, so appending to it leaves kValid unchanged for the other tests.
QStringList with(QStringList base, const QStringList &more)
{
    base += more;
    return base;
}

// A failed load is reported with EXPECT because ASSERT returns without a value and so cannot be
// used in a function that returns one. The caller then still receives the template, though an
// inactive one.
CalendarTemplate loaded(const QStringList &params)
{
    CalendarTemplate t;
    EXPECT_TRUE(t.LoadCalendarTemplate(test::makeTemplate(params)));
    return t;
}

// The static local is built on the first call and kept until the process ends, so the tests share
// one engine and one temporary folder. A test must not count on finding the engine fresh.
TForm_ObjCalendar &engine()
{
    static TForm_ObjCalendar e(test::programDir(), test::newTempFolder(QStringLiteral("calendars")));
    return e;
}

// Builds an object holding the template as lines of text, the form TRESC keeps it in. Leaving w
// and h at 0 makes a render fall back to the template's own size. The fixed 2015 date lets the
// Init test see that it is replaced by today's.
doc::TObj calendarObject(const QStringList &params, int w = 0, int h = 0)
{
    doc::TObj o;
    o.TYP = QStringLiteral("KALENDARZ");
    o.TRESC = test::makeTemplate(params).split(u'\n');
    o.SZER = w;
    o.WYS = h;
    o.KRYCIE = 100;
    o.PARAMS.setValue(QStringLiteral("Data"), QStringLiteral("01-02-2015"));
    return o;
}

} // namespace

TEST(CalendarTemplate, PathsTakeTheLastSiblingAndValuesAreNormalised)
{
    const QString long70 = QString(70, u'x');
    const QString path = QStringLiteral("/home/user/pictures/winter/a very long folder name/and more/snow.jpg");
    CalendarTemplate t;
    // The two-argument arg() fills both places marked %1 with the 70-letter text and %2 with the
    // path. The two B siblings hold different values, so a read shows which of them the path
    // reached.
    ASSERT_TRUE(t.LoadCalendarTemplate(QStringLiteral(
        "<Calendar><A><B type='BOOL'>No</B><B type='BOOL'>yes</B></A><C type='BOOL'>YES</C>"
        "<D type='STRINGS'>%1</D><E type='STRINGS'>toLeft/toRight</E><F type='FILE'>%2</F>"
        "<G type='STRING'>'%1'</G><H type='STRINGS'></H><I type='FILE'>bg/winter.jpg</I></Calendar>")
                                            .arg(long70, path)));
    EXPECT_EQ(t.GetCalendarParam(QStringLiteral("A;B")), QStringLiteral("Yes"));
    EXPECT_TRUE(t.GetBool(QStringLiteral("A;B")));
    // Capitals matter: "yes" was normalised to "Yes" and counts as true, while "YES" does not.
    EXPECT_FALSE(t.GetBool(QStringLiteral("C")));
    // A STRINGS value gets a capital first letter and is cut to 65 characters: X plus 64 of the 70
    // letters. In the next check each part around the slash is capitalised, which would damage a
    // path, so FILE values are exempt.
    EXPECT_EQ(t.GetCalendarParam(QStringLiteral("D")), QStringLiteral("X") + QString(64, u'x'));
    EXPECT_EQ(t.GetCalendarParam(QStringLiteral("E")), QStringLiteral("ToLeft/ToRight"));
    // Paths and long texts come back as written.
    EXPECT_EQ(t.GetCalendarParam(QStringLiteral("F")), path);
    EXPECT_EQ(t.GetCalendarParam(QStringLiteral("I")), QStringLiteral("bg/winter.jpg"));
    // GetString drops the quotes around the stored text and does not shorten it.
    EXPECT_EQ(t.GetString(QStringLiteral("G")), long70);
    EXPECT_EQ(t.GetCalendarParam(QStringLiteral("H")), QString());
    EXPECT_EQ(t.GetCalendarParam(QStringLiteral("A;Missing")), QString());
    EXPECT_EQ(t.GetCalendarParam(QStringLiteral("A;")), t.GetCalendarParam(QStringLiteral("A")));

    t.SetCalendarParam(QStringLiteral("A;B"), QStringLiteral("no"));
    EXPECT_EQ(t.GetCalendarParam(QStringLiteral("A;B")), QStringLiteral("No"));
    // Setting a path that does not exist adds no element, so the saved XML has no trace of New.
    t.SetCalendarParam(QStringLiteral("A;New"), QStringLiteral("1"));
    EXPECT_FALSE(t.SaveXml().contains(QStringLiteral("New")));
    EXPECT_TRUE(t.SaveXml().contains(QStringLiteral("<B type=\"BOOL\">No</B>"))); // the earlier sibling stays
}

TEST(CalendarTemplate, TypedReadersAndDefaults)
{
    const CalendarTemplate t = loaded({QStringLiteral("R=2.7"), QStringLiteral("Grouped=2,7"), QStringLiteral("N=12"), QStringLiteral("Bad=x"),
                                       QStringLiteral("Col=FF000080"), QStringLiteral("P;Bold=Yes"),
                                       QStringLiteral("P;Underline=yes"), QStringLiteral("P;Italic=No")});
    EXPECT_DOUBLE_EQ(t.GetReal(QStringLiteral("R"), 0), 2.7);
    EXPECT_DOUBLE_EQ(t.GetReal(QStringLiteral("Bad"), 20), 20);
    // "2,7" is a number only where the locale's decimal point is a comma; elsewhere the default 20
    // comes back. The expectation follows the locale so that the test passes on either kind of
    // machine.
    EXPECT_DOUBLE_EQ(t.GetReal(QStringLiteral("Grouped"), 20), QLocale().decimalPoint() == u',' ? 2.7 : 20);
    EXPECT_DOUBLE_EQ(t.GetReal(QStringLiteral("Missing"), 50), 50);
    EXPECT_EQ(t.GetInt(QStringLiteral("N"), 0), 12);
    // 2.7 is not cut down to 2: text that is not a whole number yields the default, here 7.
    EXPECT_EQ(t.GetInt(QStringLiteral("R"), 7), 7);
    // The text ends with the byte that the result starts with: FF0000 then 80 becomes 80 then
    // FF0000. A missing colour is opaque black.
    EXPECT_EQ(t.GetColor(QStringLiteral("Col")), 0x80FF0000u);
    EXPECT_EQ(t.GetColor(QStringLiteral("Missing")), 0xFF000000u);
    // The path prefix keeps its trailing semicolon. Bold and Underline add up to 5, and Italic set
    // to No adds nothing.
    EXPECT_EQ(t.ReadFontStyle(QStringLiteral("P;")), 5);
}

TEST(CalendarTemplate, MalformedXmlIsLoggedAndLeavesTheDocumentInactive)
{
    test::CalendarLog log;
    CalendarTemplate t;
    EXPECT_FALSE(t.LoadCalendarTemplate(QStringLiteral("<Calendar><A>")));
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(t.GetCalendarParam(QStringLiteral("A")), QString());
    EXPECT_EQ(log.count(QStringLiteral("UOC.WK.1277")), 1);
    EXPECT_TRUE(log.boxes.isEmpty());
}

// The week direction depends on all three entries. For a Month, a Table runs across the
// orientation and a Row runs along it, while a Week in a Row runs across. Unknown words still
// pass, as the seventh row shows, but an empty or absent entry fails with one log entry and one
// message box.
TEST(CalendarTemplate, Validation)
{
    struct Row { QStringList params; bool valid; const char *direction; };
    const Row rows[] = {
        {kValid, true, "Vertical"},
        {{"CalendarType=Month", "Orientation=Vertical", "Structure=Table"}, true, "Horizontal"},
        {{"CalendarType=Month", "Orientation=Vertical", "Structure=Row"}, true, "Vertical"},
        {{"CalendarType=Month", "Orientation=Horizontal", "Structure=Row"}, true, "Horizontal"},
        {{"CalendarType=Week", "Orientation=Horizontal", "Structure=Row"}, true, "Vertical"},
        {{"CalendarType=week", "Orientation=vertical", "Structure=row"}, true, "Horizontal"},
        {{"CalendarType=Anything", "Orientation=Sideways", "Structure=Odd"}, true, "Vertical"},
        {{"CalendarType=Month", "Orientation=", "Structure=Table"}, false, ""},
        {{"Orientation=Vertical", "Structure=Table"}, false, ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.params.join(u' ').toStdString());
        test::CalendarLog log;
        CalendarSettings s;
        EXPECT_EQ(ValidateCalendarTemplate(loaded(r.params), s), r.valid);
        EXPECT_EQ(log.count(QStringLiteral("UOC.WPP.1295")), r.valid ? 0 : 1);
        EXPECT_EQ(log.boxes.size(), r.valid ? 0 : 1);
        if (r.valid) {
            EXPECT_EQ(s.WeekDirection, QLatin1String(r.direction));
        }
    }
    // Sizes absent from the template are filled with defaults during validation.
    CalendarSettings s;
    ASSERT_TRUE(ValidateCalendarTemplate(loaded(kValid), s));
    EXPECT_EQ(s.Width, 500);
    EXPECT_EQ(s.Height, 400);
    EXPECT_DOUBLE_EQ(s.WeekFontSize, 20);
}

// Aspect here is width / (width + height), and the sum of the sides is kept. With 500 + 400 = 900
// and aspect 0.6, the width is 540 and the height 360. Fractions are dropped on each side
// separately: 901 at one third gives 300.33 and 600.67, stored as 300 and 600. Aspect 0 leaves the
// size alone.
TEST(CalendarTemplate, FitToAspect)
{
    struct Row { int w, h; float aspect; const char *width, *height; };
    const Row rows[] = {{500, 400, 0.6f, "540", "360"}, {500, 400, 0.5f, "450", "450"},
                        {500, 401, 1.0f / 3, "300", "600"}, {500, 400, 0.0f, "500", "400"}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.aspect);
        CalendarTemplate t = loaded({QStringLiteral("Width=%1").arg(r.w), QStringLiteral("Height=%1").arg(r.h)});
        CalendarSettings s;
        s.Width = r.w;
        s.Height = r.h;
        FitTemplateToAspect(t, s, r.aspect);
        EXPECT_EQ(t.GetCalendarParam(QStringLiteral("Width")), QLatin1String(r.width));
        EXPECT_EQ(t.GetCalendarParam(QStringLiteral("Height")), QLatin1String(r.height));
    }
}

TEST(CalendarObject, InitSizesTheObjectFromItsTemplate)
{
    doc::TObj o = calendarObject(with(kValid, {"Width=500", "Height=400"}));
    engine().InitCalendarObject(o, 2000, 1000);
    EXPECT_EQ(o.TYP, QStringLiteral("KALENDARZ"));
    // Both expected sides come from a sum of 600 split by the aspect: 600 x 5/9 = 333.3 and 600 x
    // 4/9 = 266.7, rounded to 333 and 267. The square template below gets 300 by the same split.
    EXPECT_EQ(o.SZER, 333);
    EXPECT_EQ(o.WYS, 267);
    EXPECT_EQ(o.OBROT, 0);
    EXPECT_EQ(o.KRYCIE, 100);
    EXPECT_FLOAT_EQ(o.Aspect, 500.0f / 900.0f);
    EXPECT_EQ(o.PARAMS.value(QStringLiteral("Data")), doc::DateToText(QDate::currentDate()));
    EXPECT_EQ(o.PARAMS.value(QStringLiteral("CalendarType")), QStringLiteral("Month"));

    // An invalid template still counts with its size, 500 x 400 when it has none.
    test::CalendarLog log;
    doc::TObj bare = calendarObject({QStringLiteral("Width=300"), QStringLiteral("Height=300")});
    engine().InitCalendarObject(bare, 2000, 1000);
    EXPECT_EQ(bare.SZER, 300);
    doc::TObj none = calendarObject({});
    engine().InitCalendarObject(none, 2000, 1000);
    EXPECT_EQ(none.SZER, 333);
}

TEST(CalendarObject, ReplaceFitsTheNewTemplateToTheObject)
{
    // The object's 300 x 200 has aspect 300 / 500 = 0.6, so the template's 900 is divided into 540
    // and 360. The template yields to the object, whose own size must stay as it was.
    doc::TObj o = calendarObject({QStringLiteral("CalendarType=Week"), QStringLiteral("Width=500"),
                                  QStringLiteral("Height=400"), QStringLiteral("Orientation=Vertical")},
                                 300, 200);
    engine().ReplaceCalendarTemplate(o);
    CalendarTemplate t;
    ASSERT_TRUE(t.LoadCalendarTemplate(o.TRESC));
    EXPECT_EQ(t.GetCalendarParam(QStringLiteral("Width")), QStringLiteral("540"));
    EXPECT_EQ(t.GetCalendarParam(QStringLiteral("Height")), QStringLiteral("360"));
    EXPECT_EQ(t.GetCalendarParam(QStringLiteral("Orientation")), QStringLiteral("Vertical"));
    EXPECT_EQ(o.PARAMS.value(QStringLiteral("CalendarType")), QStringLiteral("Week"));
    EXPECT_EQ(o.SZER, 300);
    EXPECT_EQ(o.WYS, 200);
}

TEST(CalendarObject, SizesOfARender)
{
    // A full-size render follows the object when both sides are set. A texture with no fit is a
    // 512 square whatever the object's shape. A fit of 100 or 640 sets the longer side and keeps
    // the proportions: 500 x 400 becomes 100 x 80, and 320 x 180 becomes 640 x 360.
    struct Row { int w, h, mode, fit; QSize size; };
    const Row rows[] = {
        {0, 0, render::rmFullSize, 0, {500, 400}},  // the design size
        {300, 0, render::rmFullSize, 0, {500, 400}}, // one zero side: the design size too
        {320, 180, render::rmFullSize, 0, {320, 180}},
        {320, 180, render::rmTexture, 0, {512, 512}},
        {0, 0, render::rmTexture, 100, {100, 80}},
        {320, 180, render::rmPrint, 640, {640, 360}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.w << "x" << r.h << " mode " << r.mode << " fit " << r.fit);
        const QImage image = engine().RenderCalendarObject(calendarObject(kValid, r.w, r.h), r.mode, r.fit);
        EXPECT_EQ(image.size(), r.size);
    }
}

TEST(CalendarObject, WithoutAUsableTemplateThePlaceholderIsDrawn)
{
    const QImage placeholder(test::programDir() + QStringLiteral("Images/InsertCalendar.png"));
    ASSERT_FALSE(placeholder.isNull());
    test::CalendarLog log;
    doc::TObj empty = calendarObject({});
    empty.TRESC.clear();
    doc::TObj broken = calendarObject({});
    broken.TRESC = QStringList{QStringLiteral("<Calendar>")};
    const doc::TObj invalid = calendarObject({QStringLiteral("CalendarType=Month"), QStringLiteral("Structure=Table")});
    // The casts give the list one element type, since two of the objects are not const and the
    // third is.
    for (const doc::TObj *o : {static_cast<const doc::TObj *>(&empty), static_cast<const doc::TObj *>(&broken), &invalid}) {
        EXPECT_EQ(engine().RenderCalendarObject(*o, render::rmFullSize, 0).size(), placeholder.size());
        EXPECT_EQ(engine().RenderCalendarObject(*o, render::rmTexture, 0).size(), QSize(512, 512));
    }
    // Each object is rendered twice, so the broken one logs two parse failures. The empty one adds
    // none: having no text is not treated as malformed XML.
    EXPECT_EQ(log.count(QStringLiteral("UOC.WK.1277")), 2);
    EXPECT_EQ(log.count(QStringLiteral("UOC.WPP.1295")), 2); // once per render
}

// A template lives in the album, so it is outside input: a document type or a shape no template
// has is refused as malformed XML is, and the sheet shows the placeholder.
TEST(CalendarObject, ForgedTemplatesAreRefusedAndDrawnAsThePlaceholder)
{
    const QImage placeholder(test::programDir() + QStringLiteral("Images/InsertCalendar.png"));
    ASSERT_FALSE(placeholder.isNull());
    const QString valid = test::makeTemplate(with(kValid, {"Width=500", "Height=400"}));
    // The unaltered template must render at its own size first; otherwise the refusals below could
    // have some cause other than the additions.
    ASSERT_EQ(engine().RenderCalendarObject(calendarObject(with(kValid, {"Width=500", "Height=400"})), render::rmFullSize, 0)
                  .size(),
              QSize(500, 400));
    // Inserting before the closing root tag, into a copy, keeps the XML well formed, so the
    // refusal must come from the shape of the addition.
    const auto intoRoot = [&](const QString &extra) {
        QString text = valid;
        return text.replace(QStringLiteral("</Calendar>"), extra + QStringLiteral("</Calendar>"));
    };
    // The names run from a0 to a999 because a repeated attribute name would itself be malformed
    // XML.
    QString attributes = QStringLiteral("<Many");
    for (int i = 0; i < 1000; ++i)
        attributes += QStringLiteral(" a%1='x'").arg(i);
    struct Row {
        const char *what;
        QString text;
    };
    // The entity stands for Month, so the first row differs from the valid template in how the
    // value is written, not in what it says. In the second, the 1,000 opening tags are matched by
    // as many closing ones.
    const Row rows[] = {
        {"a document type", QStringLiteral("<!DOCTYPE Calendar [<!ENTITY m \"Month\">]>\n") +
                                QString(valid).replace(QStringLiteral(">Month<"), QStringLiteral(">&m;<"))},
        {"a group 1,000 levels deep", intoRoot(QStringLiteral("<G>").repeated(1000) + QStringLiteral("</G>").repeated(1000))},
        {"an element of 1,000 attributes", intoRoot(attributes + QStringLiteral("/>"))},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        test::CalendarLog log;
        CalendarTemplate t;
        EXPECT_FALSE(t.LoadCalendarTemplate(r.text));
        EXPECT_FALSE(t.isActive());
        doc::TObj o = calendarObject({});
        o.TRESC = r.text.split(u'\n');
        EXPECT_EQ(engine().RenderCalendarObject(o, render::rmFullSize, 0).size(), placeholder.size());
        // One entry comes from the direct load and one from the render. No message box appears
        // because loading fails before validation, the step that shows one.
        EXPECT_EQ(log.count(QStringLiteral("UOC.WK.1277")), 2);
        EXPECT_TRUE(log.boxes.isEmpty());
    }
}
