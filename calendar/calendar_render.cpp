/*
 * Draws a calendar page from a template and a date: the page is divided into areas, each area is
 * painted into an image of its own, and the images are then composed onto the target.
 * RenderCalendarAreas sets the date, the day range and the scale that the steps read, then runs
 * the flagged steps in a fixed order. Layout works in design units, drawing in pixels through m_sx
 * and m_sy. The dates step also writes the week numbers into the week number image, so the two
 * steps depend on each other.
 */
#include "calendar/calendar_render.h"

#include "calendar/calendar_names.h"
#include "calendar/swieta.h"
#include "document/file_helpers.h"
#include "document/log.h"
#include "platform/core/error.h"
#include "platform/core/folders.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/color_matrix.h"
#include "platform/imaging/drawing.h"
#include "platform/imaging/text.h"
#include "render/text_object.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace zv::cal {

namespace {

const QString kWeek = QStringLiteral("Week");
const QString kMonth = QStringLiteral("Month");
const QString kRow = QStringLiteral("Row");
const QString kTable = QStringLiteral("Table");
const QString kVertical = QStringLiteral("Vertical");
const QString kHorizontal = QStringLiteral("Horizontal");

// Cuts towards zero, 46.5 to 46 and -2.7 to -2. The clamp comes before the cast because converting
// a double outside the range of int is undefined; infinities and NaN give 0.
int trunc(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::trunc(std::clamp(v, -1e9, 1e9)));
}

QColor toColor(doc::ARGB c)
{
    // fromRgba keeps the alpha byte; the QColor constructor taking a QRgb would make the colour
    // opaque.
    return QColor::fromRgba(c);
}

// Only an exact zero counts, which is what a hidden area's default rectangle has. A negative size
// is not empty here.
bool isEmptyRect(const QRectF &r)
{
    return r.width() == 0 || r.height() == 0;
}

} // namespace

// Chooses the first day and the number of days to draw. A week and a month table both start on a
// Monday, which lets the weekday names line up with the dates; a month in a row starts on the 1st.
// An invalid date returns the default range.
CalendarDateRange ComputeCalendarDateRange(const CalendarSettings &s, const QDate &date)
{
    CalendarDateRange r;
    if (!date.isValid())
        return r;
    if (s.CalendarType == kWeek) {
        // dayOfWeek() is 1 for Monday to 7 for Sunday, so a Wednesday (3) goes back two days.
        r.First = date.addDays(-(date.dayOfWeek() - 1));
        r.Count = 7;
    } else if (s.Structure == kRow) {
        r.First = QDate(date.year(), date.month(), 1);
        r.Count = date.daysInMonth();
    } else {
        const QDate first(date.year(), date.month(), 1);
        r.First = first.addDays(-(first.dayOfWeek() - 1));
        r.Count = 28;
        // Whole weeks are added while the next Monday still lies in the month. If a month of 31
        // days starts on a Wednesday, the table starts two days earlier; 28 days on is the 27th,
        // so the count becomes 35, and the Monday after that is past the 31st. A 28-day month
        // starting on a Monday stays at 28.
        while (r.First.addDays(r.Count).month() == date.month() && r.First.addDays(r.Count).year() == date.year())
            r.Count += 7;
    }
    return r;
}

// Cuts a strip of thickness t along one side of r, copying the other coordinates from r unchanged;
// RemoveCalendarArea compares them for equality. An unknown or empty side gives the null
// rectangle, which later steps treat as a hidden area.
QRectF PlaceCalendarArea(const QRectF &r, float t, const QString &side)
{
    if (side == u"Left")
        return QRectF(r.x(), r.y(), t, r.height());
    if (side == u"Right")
        return QRectF(r.x() + r.width() - t, r.y(), t, r.height());
    if (side == u"Top")
        return QRectF(r.x(), r.y(), r.width(), t);
    if (side == u"Bottom")
        return QRectF(r.x(), r.y() + r.height() - t, r.width(), t);
    return QRectF();
}

// Gives what is left of r after a strip along one edge is taken off. From 500 x 400 at the origin,
// a strip 50 high at the top leaves (0, 50, 500, 350), and one 50 wide at the right leaves (0, 0,
// 450, 400). An area that, even after intersection, spans neither the full height nor the full
// width leaves r unchanged.
QRectF RemoveCalendarArea(const QRectF &r, const QRectF &area)
{
    QRectF a = area;
    if (!(a.height() == r.height()) && !(a.width() == r.width())) {
        // Geometric intersection of the two (an empty one leaves r as it is).
        const double x1 = std::max(r.x(), a.x()), y1 = std::max(r.y(), a.y());
        const double x2 = std::min(r.x() + r.width(), a.x() + a.width());
        const double y2 = std::min(r.y() + r.height(), a.y() + a.height());
        // A hidden area, the null rectangle, ends here when r does not reach left of or above the
        // origin, so hiding an area gives its space to the ones placed after it.
        if (x2 <= x1 || y2 <= y1)
            return r;
        a = QRectF(x1, y1, x2 - x1, y2 - y1);
    }
    if (a.height() == r.height()) {
        // A strip at the near edge moves the origin of the rest; otherwise the strip is taken to
        // be at the far edge and only the size shrinks.
        if (a.x() == r.x() && a.y() == r.y())
            return QRectF(r.x() + a.width(), r.y(), r.width() - a.width(), r.height());
        return QRectF(r.x(), r.y(), r.width() - a.width(), r.height());
    }
    if (a.width() == r.width()) {
        if (a.y() == r.y())
            return QRectF(r.x(), r.y() + a.height(), r.width(), r.height() - a.height());
        return QRectF(r.x(), r.y(), r.width(), r.height() - a.height());
    }
    return r;
}

CalendarPainter::CalendarPainter(const CalendarTemplate &tpl, const CalendarSettings &settings,
                                 const CalendarNames &names, const CalendarFolders &folders)
    : m_tpl(tpl), m_s(settings), m_names(names), m_folders(folders)
{
}

// Renders the flagged steps and composes all areas onto the target. With an inactive template, a
// null target or a design size that is not positive, it returns before changing anything. The
// Redraw flags are read but not cleared here, so they stay set for the next call unless they are
// reset elsewhere.
void CalendarPainter::RenderCalendarAreas(QImage &target, const QDate &date)
{
    if (!m_tpl.isActive() || target.isNull() || m_s.Width <= 0 || m_s.Height <= 0)
        return;
    m_date = date;
    m_range = ComputeCalendarDateRange(m_s, date);
    // Pixels for each design unit: a target 1000 wide for a Width of 500 gives 2. The two axes are
    // scaled separately, so a target of another aspect stretches the layout.
    m_sx = target.width() / m_s.Width;
    m_sy = target.height() / m_s.Height;
    // A step that runs replaces its image; one that does not keeps the previous render's.
    const auto run = [this](Step step, int area, auto &&draw) {
        if (!Redraw[step])
            return;
        // Emptied first because the drawing steps return early for a hidden area or an unusable
        // size; without this the old picture would still be composed. The layout step passes -1,
        // as it has no image.
        if (area >= 0)
            m_images[area] = QImage();
        draw();
    };
    // The order matters: layout fills the rectangles the other steps read, and the week number
    // image must exist before the dates step paints numbers into it. A week number step run
    // without the dates step leaves a strip with background and frame but no numbers.
    run(LayoutStep, -1, [this] { LayoutCalendarAreas(); });
    run(BackgroundStep, Background, [this] { DrawBackgroundStep(); });
    run(HeadlineStep, Headline, [this] { DrawHeadlineStep(); });
    run(WeekNumberStep, WeekNumbers, [this] { DrawWeekNumberStep(); });
    run(WeekDayStep, WeekDays, [this] { DrawWeekDayStep(); });
    run(DatesStep, Dates, [this] {
        if (m_range.Count > 0)
            DrawCalendarDates();
    });
    ComposeCalendarAreas(target);
    // The picture cache lasts for one render, so a picture file changed on disk is read anew by
    // the next step that draws it.
    m_pictures.clear();
}

// Forgets the drawn images and flags every step, for a change after which no earlier result may be
// reused. Nothing is drawn until the next render.
void CalendarPainter::ResetCalendarAreas()
{
    for (QImage &image : m_images)
        image = QImage();
    Redraw.fill(true);
}

// Divides the page in design units, each area taking a strip off what the one before it left. For
// 500 x 400 without margins, a headline of 50 at the top, week numbers of 30 at the left and
// weekday names of 50 at the top give the rectangles (0, 0, 500, 50), (0, 50, 30, 350) and (30,
// 50, 470, 50), and the dates get (30, 100, 470, 300).
void CalendarPainter::LayoutCalendarAreas()
{
    const QRectF whole(0, 0, m_s.Width, m_s.Height);
    m_rects[Background] = whole;
    const double ml = m_tpl.GetReal(QStringLiteral("Margin;Left"), 0);
    const double mt = m_tpl.GetReal(QStringLiteral("Margin;Top"), 0);
    const double mr = m_tpl.GetReal(QStringLiteral("Margin;Right"), 0);
    const double mb = m_tpl.GetReal(QStringLiteral("Margin;Bottom"), 0);
    const QRectF inner(ml, mt, m_s.Width - ml - mr, m_s.Height - mt - mb);
    // The slot after the last area holds the page inside its margins; the composing loop stops
    // before it.
    m_rects[AreaCount] = inner;

    QRectF headline;
    if (m_s.HeadlineShown)
        headline = PlaceCalendarArea(inner, float(m_tpl.GetReal(QStringLiteral("Headline;Size"), 50)),
                                     m_tpl.GetCalendarParam(QStringLiteral("Headline;Location")));
    // Stored even when hidden, so that a null rectangle replaces the one from an earlier layout.
    // The week numbers and weekday names below do the same.
    m_rects[Headline] = headline;
    const QRectF rest1 = RemoveCalendarArea(inner, headline);

    QRectF weeks;
    if (m_s.WeekNumbersShown) {
        const bool leftTop = m_tpl.GetCalendarParam(QStringLiteral("WeekNumbers;WeeknumLocation")) == u"LeftTop";
        QString side;
        if (m_s.WeekDirection == kVertical)
            side = leftTop ? QStringLiteral("Left") : QStringLiteral("Right");
        else if (m_s.WeekDirection == kHorizontal)
            side = leftTop ? QStringLiteral("Top") : QStringLiteral("Bottom");
        // The strip is cut before the weekday names and therefore also runs beside them;
        // DrawWeekNumberCell makes up for that with its shift. A WeekDirection that is neither
        // vertical nor horizontal leaves the side empty and the area hidden.
        weeks = PlaceCalendarArea(rest1, float(m_tpl.GetReal(QStringLiteral("WeekNumbers;Size"), 30)), side);
    }
    m_rects[WeekNumbers] = weeks;
    const QRectF rest2 = RemoveCalendarArea(rest1, weeks);

    QRectF days;
    if (m_tpl.GetBool(QStringLiteral("WeekDays;Show")))
        days = PlaceCalendarArea(rest2, float(m_tpl.GetReal(QStringLiteral("WeekDays;Size"), 50)),
                                 m_s.Orientation == kHorizontal ? QStringLiteral("Top") : QStringLiteral("Left"));
    m_rects[WeekDays] = days;
    m_rects[Dates] = RemoveCalendarArea(rest2, days);
}

QImage CalendarPainter::newAreaImage(const QRectF &area) const
{
    const int w = trunc(area.width() * m_sx), h = trunc(area.height() * m_sy);
    if (!imaging::isSaneSize(QSize(w, h)))
        return QImage();
    return imaging::newBitmap(w, h);
}

// Covers the whole page, margins included, since its rectangle is not reduced by them. The frame
// follows the background so that it stays visible on top.
void CalendarPainter::DrawBackgroundStep()
{
    QImage image = newAreaImage(m_rects[Background]);
    if (image.isNull())
        return;
    DrawBackgroundBlock(image, image.rect(), QStringLiteral("Background;"));
    DrawFrameBlock(image, image.rect(), QStringLiteral("Frame;"));
    m_images[Background] = image;
}

void CalendarPainter::DrawHeadlineStep()
{
    const QRectF &area = m_rects[Headline];
    if (isEmptyRect(area))
        return;
    QImage image = newAreaImage(area);
    if (image.isNull())
        return;
    const QString location = m_tpl.GetCalendarParam(QStringLiteral("Headline;Location"));
    const bool turned = location == u"Right" || location == u"Left";
    // A headline at the side is drawn lying flat, with width and height exchanged, and turned at
    // the end, so the text code needs no case for vertical text. The margins are applied before
    // the turn: for "Right", the left margin ends up at the top.
    if (turned)
        image = imaging::newBitmap(image.height(), image.width());
    const double ml = m_tpl.GetReal(QStringLiteral("Headline;Margin;Left"), 0) * m_sx;
    const double mt = m_tpl.GetReal(QStringLiteral("Headline;Margin;Top"), 0) * m_sy;
    const double mr = m_tpl.GetReal(QStringLiteral("Headline;Margin;Right"), 0) * m_sx;
    const double mb = m_tpl.GetReal(QStringLiteral("Headline;Margin;Bottom"), 0) * m_sy;
    DrawBackgroundBlock(image, QRectF(ml, mt, image.width() - ml - mr, image.height() - mt - mb),
                        QStringLiteral("Headline;Background;"));
    // The number is that of the week holding the chosen date, by ISO 8601, so the first days of
    // January can still belong to week 52 or 53.
    const QString week = m_tpl.GetString(QStringLiteral("Headline;WeekLabel;Prefix")) + QString::number(m_date.weekNumber());
    DrawTextElement(image, QStringLiteral("Headline;YearLabel;"), YearLabel());
    DrawTextElement(image, QStringLiteral("Headline;MonthLabel;"), MonthLabel());
    DrawTextElement(image, QStringLiteral("Headline;WeekLabel;"), week);
    DrawFrameBlock(image, image.rect(), QStringLiteral("Headline;Frame;"));
    // At the right the text reads downwards after a clockwise quarter turn, at the left upwards.
    // The turn also exchanges the sides back, so the image fits the area's rectangle again.
    if (location == u"Right")
        image = image.transformed(QTransform().rotate(90));
    else if (location == u"Left")
        image = image.transformed(QTransform().rotate(270));
    m_images[Headline] = imaging::toPremultiplied(image);
}

// Shows two years joined by the separator only for a week that crosses New Year. A month table may
// also reach into another year, but it keeps the year of the chosen date.
QString CalendarPainter::YearLabel() const
{
    const QDate last = m_range.First.addDays(m_range.Count - 1);
    if (m_s.CalendarType == kWeek && m_range.First.year() != last.year())
        return QString::number(m_range.First.year()) + m_tpl.GetString(QStringLiteral("Headline;YearLabel;Separator")) +
               QString::number(last.year());
    return QString::number(m_date.year());
}

// Follows the same rule as YearLabel: a week lying in two months names both, and a month calendar
// names only its own month even when the table shows days of its neighbours.
QString CalendarPainter::MonthLabel() const
{
    const QString type = m_tpl.GetCalendarParam(QStringLiteral("Headline;MonthLabel;NameType"));
    const QString size = m_tpl.GetCalendarParam(QStringLiteral("Headline;MonthLabel;LetterSize"));
    const QDate last = m_range.First.addDays(m_range.Count - 1);
    if (m_s.CalendarType == kWeek && m_range.First.month() != last.month())
        return m_names.MonthName(m_range.First.month(), type, size) +
               m_tpl.GetString(QStringLiteral("Headline;MonthLabel;Separator")) + m_names.MonthName(last.month(), type, size);
    return m_names.MonthName(m_date.month(), type, size);
}

// Prepares only the strip, its background and frame; the numbers come from DrawWeekNumberCell
// during the dates step, where the position of each Monday is known. Those number cells are thus
// painted over this frame.
void CalendarPainter::DrawWeekNumberStep()
{
    const QRectF &area = m_rects[WeekNumbers];
    if (isEmptyRect(area))
        return;
    // Kept in a member, in whole pixels, because DrawWeekNumberCell needs the same margins later.
    m_weekMargins[0] = trunc(m_tpl.GetReal(QStringLiteral("WeekNumbers;Margin;Left"), 0) * m_sx);
    m_weekMargins[1] = trunc(m_tpl.GetReal(QStringLiteral("WeekNumbers;Margin;Top"), 0) * m_sy);
    m_weekMargins[2] = trunc(m_tpl.GetReal(QStringLiteral("WeekNumbers;Margin;Right"), 0) * m_sx);
    m_weekMargins[3] = trunc(m_tpl.GetReal(QStringLiteral("WeekNumbers;Margin;Bottom"), 0) * m_sy);
    QImage image = newAreaImage(area);
    if (image.isNull())
        return;
    DrawBackgroundBlock(image,
                        QRectF(m_weekMargins[0], m_weekMargins[1], image.width() - m_weekMargins[0] - m_weekMargins[2],
                               image.height() - m_weekMargins[1] - m_weekMargins[3]),
                        QStringLiteral("WeekNumbers;Background;"));
    DrawFrameBlock(image, image.rect(), QStringLiteral("WeekNumbers;Frame;"));
    m_images[WeekNumbers] = image;
}

// Gives the cell after c in the direction of the orientation, starting a new column or row when
// the area is full. Any other orientation returns c itself, so a loop would stay on one cell.
QRectF CalendarPainter::NextCell(const QRectF &c, const QRectF &area) const
{
    if (m_s.Orientation == kVertical) {
        // The sum is the bottom edge of the next cell. In an area 350 high with cells of 50, the
        // cell at 250 gives 350 and steps down to 300; the one at 300 gives 400 and goes to the
        // top of the next column. The extra pixel absorbs rounding from the division into cells,
        // which could otherwise start a new column one cell early.
        if (c.y() + 2 * c.height() > area.y() + area.height() + 1)
            return QRectF(c.x() + c.width(), area.y(), c.width(), c.height());
        return c.translated(0, c.height());
    }
    if (m_s.Orientation == kHorizontal) {
        if (c.x() + 2 * c.width() > area.x() + area.width() + 1)
            return QRectF(area.x(), c.y() + c.height(), c.width(), c.height());
        return c.translated(c.width(), 0);
    }
    return c;
}

void CalendarPainter::DrawWeekDayStep()
{
    const QRectF &area = m_rects[WeekDays];
    if (isEmptyRect(area))
        return;
    // A month in a row needs a name for each of its days, a table or a week just the seven. The
    // names start at the first day of the range, so they follow the same sequence as the date
    // cells.
    const int n = m_s.CalendarType == kMonth && m_s.Structure == kRow ? m_range.Count : 7;
    const double ml = m_tpl.GetReal(QStringLiteral("WeekDays;Margin;Left"), 0) * m_sx;
    const double mt = m_tpl.GetReal(QStringLiteral("WeekDays;Margin;Top"), 0) * m_sy;
    const double mr = m_tpl.GetReal(QStringLiteral("WeekDays;Margin;Right"), 0) * m_sx;
    const double mb = m_tpl.GetReal(QStringLiteral("WeekDays;Margin;Bottom"), 0) * m_sy;
    QImage image = newAreaImage(area);
    // Also guards the division by n below when an invalid date left the range without days.
    if (image.isNull() || n <= 0)
        return;
    const QRectF inner(ml, mt, image.width() - ml - mr, image.height() - mt - mb);
    DrawBackgroundBlock(image, inner, QStringLiteral("WeekDays;Background;"));
    QRectF cell = m_s.Orientation == kVertical ? QRectF(inner.x(), inner.y(), inner.width(), inner.height() / n)
                                                : QRectF(inner.x(), inner.y(), inner.width() / n, inner.height());
    const QString type = m_tpl.GetCalendarParam(QStringLiteral("WeekDays;NameType"));
    const QString size = m_tpl.GetCalendarParam(QStringLiteral("WeekDays;LetterSize"));
    const doc::ARGB sunday = m_tpl.GetColor(QStringLiteral("WeekDays;ColorSunday"));
    const doc::ARGB weekday = m_tpl.GetColor(QStringLiteral("WeekDays;ColorWeekdays"));
    QDate d = m_range.First;
    for (int i = 0; i < n; ++i) {
        const QString name = m_names.WeekdayName(d.dayOfWeek(), type, size);
        const doc::ARGB color = d.dayOfWeek() == 7 ? sunday : weekday;
        DrawBackgroundBlock(image, cell, QStringLiteral("WeekDays;Cells;Background;"));
        DrawFrameBlock(image, cell, QStringLiteral("WeekDays;Cells;Frame;"));
        DrawPrefixedText(image, QStringLiteral("WeekDays;"), name, color, cell);
        d = d.addDays(1);
        cell = NextCell(cell, inner);
    }
    DrawFrameBlock(image, image.rect(), QStringLiteral("WeekDays;Frame;"));
    m_images[WeekDays] = image;
}

// Divides the dates area into cells and returns the first one. For 35 days in a horizontal table
// of 470 x 300, a cell is 470 / 7, about 67.1, wide and 300 / 5 = 60 high; a vertical table
// exchanges the roles, with weeks as columns. A type or orientation not handled here leaves a size
// of 0. The day count must not be 0 for a month in a row, which the check before the dates step
// ensures.
QRectF CalendarPainter::ComputeCalendarCellSize(const QRectF &inner) const
{
    const int n = m_range.Count;
    const double w = inner.width(), h = inner.height();
    constexpr double kSeventh = 0.14285714285714285;
    double cw = 0, ch = 0;
    if (m_s.CalendarType == kMonth) {
        const bool table = m_s.Structure == kTable;
        if (m_s.Orientation == kVertical) {
            cw = table ? (n / 7 > 0 ? w / (n / 7) : 0) : w;
            ch = table ? h * kSeventh : h / n;
        } else if (m_s.Orientation == kHorizontal) {
            cw = table ? w * kSeventh : w / n;
            ch = table ? (n / 7 > 0 ? h / (n / 7) : 0) : h;
        }
    } else if (m_s.CalendarType == kWeek) {
        if (m_s.Orientation == kVertical) {
            cw = w;
            ch = h * kSeventh;
        } else if (m_s.Orientation == kHorizontal) {
            cw = w * kSeventh;
            ch = h;
        }
    }
    return QRectF(inner.x(), inner.y(), cw, ch);
}

// Paints the dates area from back to front: background, bands, then for each day its cell, number,
// holiday name, weekday name and name days, and the area frame last. Each Monday also puts its
// number into the week number image. Needs a range with at least one day.
void CalendarPainter::DrawCalendarDates()
{
    const QRectF &area = m_rects[Dates];
    const double ml = m_tpl.GetReal(QStringLiteral("Dates;Margin;Left"), 0) * m_sx;
    const double mt = m_tpl.GetReal(QStringLiteral("Dates;Margin;Top"), 0) * m_sy;
    const double mr = m_tpl.GetReal(QStringLiteral("Dates;Margin;Right"), 0) * m_sx;
    const double mb = m_tpl.GetReal(QStringLiteral("Dates;Margin;Bottom"), 0) * m_sy;
    QImage image = newAreaImage(area);
    if (image.isNull())
        return;
    const QRectF inner(ml, mt, image.width() - ml - mr, image.height() - mt - mb);
    m_inner = inner;
    DrawBackgroundBlock(image, inner, QStringLiteral("Dates;Background;"));

    // Bands: alternating rows, then columns over them.
    const int n = m_range.Count;
    // The band counts follow the cell grid of ComputeCalendarCellSize: a horizontal table of 35
    // days has 5 rows and 7 columns. Unknown combinations keep 0 and draw no bands.
    int rows = 0, cols = 0;
    const bool table = m_s.Structure == kTable;
    if (m_s.CalendarType == kMonth && m_s.Orientation == kVertical) {
        rows = table ? 7 : n;
        cols = table ? n / 7 : 1;
    } else if (m_s.CalendarType == kMonth && m_s.Orientation == kHorizontal) {
        rows = table ? n / 7 : 1;
        cols = table ? 7 : n;
    } else if (m_s.CalendarType == kWeek && m_s.Orientation == kVertical) {
        rows = 7;
        cols = 1;
    } else if (m_s.CalendarType == kWeek && m_s.Orientation == kHorizontal) {
        rows = 1;
        cols = 7;
    }
    const int bx = trunc(inner.x()), by = trunc(inner.y()), bw = trunc(inner.width()), bh = trunc(inner.height());
    {
        // This block ends the painter before the cells are drawn; the block, frame and text
        // methods open their own painter on the image, and a QImage takes only one at a time.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The integer division is tested because it is the bitmap's height: more rows than pixels
        // would give 0.
        if (rows > 0 && bw > 0 && bh / rows > 0) {
            QImage a = imaging::newBitmap(bw, bh / rows), b = imaging::newBitmap(bw, bh / rows);
            DrawBackgroundBlock(a, a.rect(), QStringLiteral("Dates;RowsA;"));
            DrawBackgroundBlock(b, b.rect(), QStringLiteral("Dates;RowsB;"));
            // The two patterns are painted once and repeated, the first band using A. With 301
            // pixels and 5 rows, the bands start 60.2 apart and are drawn 60.7 high; the extra
            // half pixel overlaps the next band, so no gap shows at fractional edges.
            for (int i = 0; i < rows; ++i)
                painter.drawImage(QRectF(bx, by + double(i) * bh / rows, bw, double(bh) / rows + 0.5), i % 2 ? b : a);
        }
        if (cols > 0 && bh > 0 && bw / cols > 0) {
            QImage a = imaging::newBitmap(bw / cols, bh), b = imaging::newBitmap(bw / cols, bh);
            DrawBackgroundBlock(a, a.rect(), QStringLiteral("Dates;ColsA;"));
            DrawBackgroundBlock(b, b.rect(), QStringLiteral("Dates;ColsB;"));
            // Columns lie over the rows, so row bands show only where the column bands are
            // transparent or not drawn.
            for (int j = 0; j < cols; ++j)
                painter.drawImage(QRectF(bx + double(j) * bw / cols, by, double(bw) / cols + 0.5, bh), j % 2 ? b : a);
        }
    }

    const doc::ARGB colorWeekdays = m_tpl.GetColor(QStringLiteral("Dates;ColorWeekdays"));
    const doc::ARGB colorSunday = m_tpl.GetColor(QStringLiteral("Dates;ColorSunday"));
    const doc::ARGB colorOther = m_tpl.GetColor(QStringLiteral("Dates;ColorAnotherMonth"));
    const bool namesOfDays = m_tpl.GetBool(QStringLiteral("Dates;NamesOfDays;Show"));
    const bool nameDays = m_tpl.GetBool(QStringLiteral("Dates;NameDays;Show"));
    const bool holidayNames = m_tpl.GetBool(QStringLiteral("Dates;NamesOfHolidays;Show"));
    const QString dayType = m_tpl.GetCalendarParam(QStringLiteral("Dates;NamesOfDays;NameType"));
    const QString daySize = m_tpl.GetCalendarParam(QStringLiteral("Dates;NamesOfDays;LetterSize"));
    const bool lineBreak = m_tpl.GetBool(QStringLiteral("Dates;NameDays;LineBreak"));
    const QString separator = m_tpl.GetString(QStringLiteral("Dates;NameDays;Separator"));

    QRectF cell = ComputeCalendarCellSize(QRectF(trunc(ml), trunc(mt), inner.width(), inner.height()));
    m_firstCell = cell;
    // Has the same truncated origin as the first cell, so that NextCell wraps back to exactly the
    // line where the cells began.
    const QRectF cellArea(trunc(ml), trunc(mt), inner.width(), inner.height());
    const TSwieta holidays(m_folders.LangDir, m_date.year());
    QDate d = m_range.First;
    for (int i = 0; i < n; ++i) {
        // Holidays are looked up by month and day, "05.01" for 1 May, in the set made for the
        // chosen date's year.
        const QString holiday = holidays.HolidayName(d.toString(QStringLiteral("MM.dd")));
        const bool otherMonth = m_s.CalendarType == kMonth && d.month() != m_date.month();
        // Another month wins over Sunday and holiday, so a holiday in a neighbouring month keeps
        // the muted role of its day. In a week calendar no day counts as another month.
        const doc::ARGB color = otherMonth ? colorOther
                                : d.dayOfWeek() == 7 || !holiday.isEmpty() ? colorSunday
                                                                           : colorWeekdays;
        DrawBackgroundBlock(image, cell, QStringLiteral("Dates;Cells;Background;"));
        DrawFrameBlock(image, cell, QStringLiteral("Dates;Cells;Frame;"));
        DrawPrefixedText(image, QStringLiteral("Dates;"), QString::number(d.day()), color, cell);
        if (!holiday.isEmpty() && holidayNames && (m_s.CalendarType == kWeek || d.month() == m_date.month()))
            DrawPrefixedText(image, QStringLiteral("Dates;NamesOfHolidays;"), holiday,
                             m_tpl.GetColor(QStringLiteral("Dates;NamesOfHolidays;Color")), cell);
        if (namesOfDays)
            DrawPrefixedText(image, QStringLiteral("Dates;NamesOfDays;"), m_names.WeekdayName(d.dayOfWeek(), dayType, daySize),
                             color, cell);
        if (nameDays) {
            QString text = m_names.NameDays(d);
            // Each space is replaced, so a line "A B" becomes two lines, or "A" and "B" joined by
            // the separator. The CRLF pair is reduced to a single line feed when the text is
            // drawn.
            text.replace(u' ', lineBreak ? QStringLiteral("\r\n") : separator);
            DrawPrefixedText(image, QStringLiteral("Dates;NameDays;"), text, color, cell, true);
        }
        // Numbers are tied to Mondays. A month in a row that starts in the middle of a week
        // therefore shows none before its first Monday.
        if (m_s.WeekNumbersShown && d.dayOfWeek() == 1)
            DrawWeekNumberCell(d, cell);
        d = d.addDays(1);
        cell = NextCell(cell, cellArea);
    }
    DrawFrameBlock(image, image.rect(), QStringLiteral("Dates;Frame;"));
    m_images[Dates] = image;
}

// Paints one week number into the strip made by DrawWeekNumberStep, at the place matching the
// Monday's date cell c. Without that image, when the numbers are hidden or the strip could not be
// made, it does nothing.
void CalendarPainter::DrawWeekNumberCell(const QDate &monday, const QRectF &c)
{
    QImage &image = m_images[WeekNumbers];
    if (image.isNull())
        return;
    // In a table the week lies across the strip, so its number is as long as one date cell;
    // otherwise the days run along the strip and the number spans seven. Near the end of a month
    // this may pass the strip's edge, where the image cuts it off.
    const int k = m_s.Structure == kTable ? 1 : 7;
    const bool shift = !(m_s.Structure == kRow || m_s.CalendarType == kWeek);
    const QRectF &area = m_rects[WeekNumbers];
    QRectF cell;
    if (m_s.WeekDirection == kVertical) {
        // c is relative to the dates image, while in a month table the strip starts further out,
        // beside the weekday names. With names 50 units high at a scale of 2, a cell at y = 60
        // goes to 160. Hidden names have height 0 and add nothing.
        const double y = c.y() + (shift ? m_rects[WeekDays].height() * m_sy : 0);
        cell = QRectF(m_weekMargins[0], y, area.width() * m_sx - m_weekMargins[0] - m_weekMargins[2], k * c.height());
    } else {
        const double x = c.x() + (shift ? m_rects[WeekDays].width() * m_sx : 0);
        cell = QRectF(x, m_weekMargins[1], k * c.width(), area.height() * m_sy - m_weekMargins[1] - m_weekMargins[3]);
    }
    DrawBackgroundBlock(image, cell, QStringLiteral("WeekNumbers;Cells;Background;"));
    DrawFrameBlock(image, cell, QStringLiteral("WeekNumbers;Cells;Frame;"));
    DrawCalendarText(image, QString::number(monday.weekNumber()), trunc(m_s.WeekPosX), trunc(m_s.WeekPosY), m_s.WeekFontName,
                     m_s.WeekFontSize, m_s.WeekFontStyle, m_s.WeekColor, cell, m_s.WeekAdjustX, m_s.WeekAdjustY);
}

// Puts the area images onto the target in the order of their indexes, later ones over earlier
// ones. Null images are skipped, so what was drawn below shows through.
void CalendarPainter::ComposeCalendarAreas(QImage &target) const
{
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < AreaCount; ++i) {
        const QImage &image = m_images[i];
        if (image.isNull())
            continue;
        // The rectangle in pixels; an area image was made at its truncated pixel size, so most
        // land on whole pixels at their own size and are copied, not resampled.
        const QRectF r = m_rects[i];
        const QRectF px(r.x() * m_sx, r.y() * m_sy, r.width() * m_sx, r.height() * m_sy);
        const QPointF at(std::round(px.x()), std::round(px.y()));
        // At a scale of 1.5, an area at x = 30 starts at 45 and can be copied; at 1.55 it starts
        // at 46.5 and is resampled into the exact rectangle. The sizes may differ by less than a
        // pixel because newAreaImage cuts off the fraction.
        if (std::abs(at.x() - px.x()) < 1e-3 && std::abs(at.y() - px.y()) < 1e-3 &&
            std::abs(px.width() - image.width()) < 1 && std::abs(px.height() - image.height()) < 1)
            painter.drawImage(at.toPoint(), image);
        else
            painter.drawImage(px, image);
    }
}

// Fills r in the way the template names under the prefix p, which must end with ";" because the
// key is appended directly, as in "Dates;Cells;Background;BackgroundType". "None" draws nothing;
// an unknown type, an empty one included, is logged and draws nothing either.
void CalendarPainter::DrawBackgroundBlock(QImage &image, const QRectF &r, const QString &p)
{
    const QString type = m_tpl.GetCalendarParam(p + QStringLiteral("BackgroundType"));
    if (type == u"None")
        return;
    if (type == u"Color") {
        QPainter painter(&image);
        painter.fillRect(r, toColor(m_tpl.GetColor(p + QStringLiteral("Color"))));
    } else if (type == u"Gradient") {
        QPainter painter(&image);
        const QRectF brushRect(r.x() - 1, r.y(), r.width(), r.height());
        painter.fillRect(r, imaging::linearGradientBrush(brushRect, m_tpl.GetColor(p + QStringLiteral("Color")),
                                                         m_tpl.GetColor(p + QStringLiteral("Color2")),
                                                         float(m_tpl.GetInt(p + QStringLiteral("Direction"), 0))));
    } else if (type == u"File") {
        DrawPictureFile(image, r, m_tpl.GetCalendarParam(p + QStringLiteral("File")),
                        m_tpl.GetInt(p + QStringLiteral("Opacity"), 100));
    } else {
        doc::LogError(QStringLiteral("UOC.WT.801"), QStringLiteral("'") + type + QStringLiteral("'?"));
    }
}

// Stretches a picture over r with the given opacity in percent, 50 becoming a factor of 0.5. A
// name starting with "/" is used as a full path; others are resolved in the ".bg/" folder.
void CalendarPainter::DrawPictureFile(QImage &image, const QRectF &r, const QString &name, int opacity)
{
    if (name.isEmpty() || r.width() <= 0 || r.height() <= 0)
        return;
    auto cached = m_pictures.constFind(name);
    if (cached == m_pictures.constEnd()) {
        QImage picture;
        std::optional<QString> path;
        if (name.startsWith(u'/'))
            path = name;
        else
            path = doc::ResolveLibraryPath(m_folders.CalendarsDir + QStringLiteral(".bg/"), fromStoredPath(name),
                                           QStringLiteral("UOC.WT.830"));
        if (path) {
            try {
                picture = imaging::toPremultiplied(imaging::loadImageFile(*path));
            } catch (const Exception &) {
                picture = QImage(); // an unloadable picture draws nothing
            }
        }
        // A failed picture is stored too, as a null image. A cell background used for 35 days is
        // thus resolved and loaded once in a render, not 35 times.
        cached = m_pictures.insert(name, picture);
    }
    if (cached->isNull())
        return;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    imaging::drawImageWithColorMatrix(painter, r, *cached, QRectF(cached->rect()),
                                      imaging::ColorMatrix::opacity(float(opacity) * 0.01f));
}

// Draws a frame as four filled strips inside r, each side with its own thickness and one colour
// for all. Thicknesses are design units: a left side of 2 at a horizontal scale of 1.5 is 3 pixels
// wide. With all four at 0 no painter is opened.
void CalendarPainter::DrawFrameBlock(QImage &image, const QRectF &r, const QString &p) const
{
    const double l = m_tpl.GetReal(p + QStringLiteral("Left"), 0) * m_sx;
    const double t = m_tpl.GetReal(p + QStringLiteral("Top"), 0) * m_sy;
    const double rr = m_tpl.GetReal(p + QStringLiteral("Right"), 0) * m_sx;
    const double b = m_tpl.GetReal(p + QStringLiteral("Bottom"), 0) * m_sy;
    if (l == 0 && t == 0 && rr == 0 && b == 0)
        return;
    QPainter painter(&image);
    const QColor color = toColor(m_tpl.GetColor(p + QStringLiteral("Color")));
    if (l != 0)
        painter.fillRect(QRectF(r.x(), r.y(), l, r.height()), color);
    if (t != 0)
        painter.fillRect(QRectF(r.x(), r.y(), r.width(), t), color);
    if (rr != 0)
        painter.fillRect(QRectF(r.x() + r.width() - rr, r.y(), rr, r.height()), color);
    if (b != 0)
        painter.fillRect(QRectF(r.x(), r.y() + r.height() - b, r.width(), b), color);
}

// Places a text in r and draws it, returning its box in pixels, or a null rectangle when nothing
// is drawn. Offsets and font size are design units, while r is already in pixels. The text is not
// limited to r: one 100 wide centred in a cell of 60 starts 20 pixels left of it.
QRectF CalendarPainter::DrawCalendarText(QImage &image, const QString &text, int offsetX, int offsetY,
                                         const QString &fontName, double fontSize, int style, doc::ARGB color,
                                         const QRectF &r, const QString &adjustX, const QString &adjustY) const
{
    if (text.isEmpty() || image.isNull())
        return QRectF();
    const double ox = offsetX * m_sx, oy = offsetY * m_sy;
    // A font has one size for both axes, so the scales are averaged: 1.5 and 2.5 turn size 12 into
    // 24. The test below is written as a negation so that NaN is rejected as well.
    const double points = (m_sx + m_sy) / 2 * fontSize;
    if (!(points > 0) || points > 10000)
        return QRectF();
    const QFont font = imaging::bitmapFont(render::ResolveFontFamily(fontName), float(points),
                                           imaging::FontStyle{bool(style & 1), bool(style & 2), bool(style & 4)});
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QSizeF size = imaging::measureString(shown, font);
    const double tw = size.width(), th = size.height();
    double x = r.x(), y = r.y();
    int flags = Qt::AlignLeft;
    // The offset counts inwards from the edge the text is attached to. In a cell 100 wide, a text
    // 40 wide with an offset of 5 starts at 5 for "ToLeft", at 35 for "ToInside" and at 55 for
    // "ToRight". Any other value ignores the offset and starts at the cell's edge. The flag aligns
    // the shorter lines of a text with several lines.
    if (adjustX == u"ToLeft") {
        x = r.x() + ox;
    } else if (adjustX == u"ToInside") {
        x = r.x() + (r.width() - tw) / 2 + ox;
        flags = Qt::AlignHCenter;
    } else if (adjustX == u"ToRight") {
        x = r.x() + r.width() - tw - ox;
        flags = Qt::AlignRight;
    }
    if (adjustY == u"ToUp")
        y = r.y() + oy;
    else if (adjustY == u"ToInside")
        y = r.y() + (r.height() - th) / 2 + oy;
    else if (adjustY == u"ToDown")
        y = r.y() + r.height() - th - oy;
    const QRectF box(x, y, tw, th);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.setPen(toColor(color));
    painter.drawText(box, flags | Qt::AlignTop, shown);
    return box;
}

// Draws a headline label when its "Show" is set. It is placed in the whole image, not inside the
// headline's margins, and all its settings, the colour included, come from the prefix p.
void CalendarPainter::DrawTextElement(QImage &image, const QString &p, const QString &text) const
{
    if (!m_tpl.GetBool(p + QStringLiteral("Show")))
        return;
    DrawCalendarText(image, text, trunc(m_tpl.GetReal(p + QStringLiteral("PosX"), 0)),
                     trunc(m_tpl.GetReal(p + QStringLiteral("PosY"), 0)), m_tpl.GetCalendarParam(p + QStringLiteral("FontName")),
                     m_tpl.GetReal(p + QStringLiteral("FontSize"), 20), m_tpl.ReadFontStyle(p),
                     m_tpl.GetColor(p + QStringLiteral("Color")), QRectF(0, 0, image.width(), image.height()),
                     m_tpl.GetCalendarParam(p + QStringLiteral("AdjustX")), m_tpl.GetCalendarParam(p + QStringLiteral("AdjustY")));
}

// Draws a text in a cell with the font and placement found under p. Unlike DrawTextElement it does
// not look at "Show", which the calling step must test, and it takes the colour as an argument
// because that depends on the day. With integerPlacement, used for the name days, position and
// size are read as whole numbers.
void CalendarPainter::DrawPrefixedText(QImage &image, const QString &p, const QString &text, doc::ARGB color,
                                       const QRectF &cell, bool integerPlacement) const
{
    int px = 0, py = 0;
    double size = 20;
    if (integerPlacement) {
        px = m_tpl.GetInt(p + QStringLiteral("PosX"), 0);
        py = m_tpl.GetInt(p + QStringLiteral("PosY"), 0);
        size = m_tpl.GetInt(p + QStringLiteral("FontSize"), 20);
    } else {
        px = trunc(m_tpl.GetReal(p + QStringLiteral("PosX"), 0));
        py = trunc(m_tpl.GetReal(p + QStringLiteral("PosY"), 0));
        size = m_tpl.GetReal(p + QStringLiteral("FontSize"), 20);
    }
    DrawCalendarText(image, text, px, py, m_tpl.GetCalendarParam(p + QStringLiteral("FontName")), size,
                     m_tpl.ReadFontStyle(p), color, cell, m_tpl.GetCalendarParam(p + QStringLiteral("AdjustX")),
                     m_tpl.GetCalendarParam(p + QStringLiteral("AdjustY")));
}

} // namespace zv::cal
