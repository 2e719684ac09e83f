#pragma once

// Drawing one calendar from its loaded and validated template: the dates shown, the areas
// (margins, headline, week numbers, weekday names, dates) each drawn at pixel size into an image
// of its own, the date grid cell by cell, and the composition into the target. One object holds
// the whole working state of one render, so no render sees another's.

#include "calendar/calendar_template.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>

#include <array>

namespace zv::cal {

class CalendarNames;

// Where a render finds its files: the language folder (holidays) and the calendars library
// folder (background pictures in its ".bg/"), each ending with '/'.
struct CalendarFolders {
    QString LangDir;
    QString CalendarsDir;
};

// The dates a calendar shows.
struct CalendarDateRange {
    QDate First;
    int Count = 0;
};
CalendarDateRange ComputeCalendarDateRange(const CalendarSettings &s, const QDate &date);

// Removing an area from a rectangle and placing one on a side, in template units.
QRectF PlaceCalendarArea(const QRectF &r, float thickness, const QString &side);
QRectF RemoveCalendarArea(const QRectF &r, const QRectF &area);

class CalendarPainter {
public:
    enum Area { Background, Headline, WeekNumbers, WeekDays, Dates, AreaCount };

    // tpl must be loaded and stay so while the painter is used; settings from its validation.
    CalendarPainter(const CalendarTemplate &tpl, const CalendarSettings &settings, const CalendarNames &names,
                    const CalendarFolders &folders);

    // Which steps the next render runs, in the order layout, background, headline, week numbers,
    // weekday names, dates. A new painter has all set; the steps do not clear them, so an editor
    // clears what an edit did not touch and keeps the images of the previous render.
    enum Step { LayoutStep, BackgroundStep, HeadlineStep, WeekNumberStep, WeekDayStep, DatesStep, StepCount };
    std::array<bool, StepCount> Redraw{true, true, true, true, true, true};

    // Forgets the area images and sets every redraw flag.
    void ResetCalendarAreas();
    // Draws the calendar for the date into target (its size sets the scale): the steps whose
    // flags are set, then every area image there is, composed.
    void RenderCalendarAreas(QImage &target, const QDate &date);

    // The working state after a render, for tests: the layout in template units and the first
    // date cell in pixels of the dates image.
    const QRectF &rect(int which) const { return m_rects[which]; }
    const QRectF &innerRect() const { return m_inner; }
    const QRectF &firstCell() const { return m_firstCell; }
    const CalendarDateRange &range() const { return m_range; }
    double sx() const { return m_sx; }
    double sy() const { return m_sy; }

    // The text placement of one text (offsets in whole template units); returns the box drawn.
    QRectF DrawCalendarText(QImage &image, const QString &text, int offsetX, int offsetY, const QString &fontName,
                            double fontSize, int style, doc::ARGB color, const QRectF &rect, const QString &adjustX,
                            const QString &adjustY) const;

    QString YearLabel() const;
    QString MonthLabel() const;

private:
    void LayoutCalendarAreas();
    void DrawBackgroundStep();
    void DrawHeadlineStep();
    void DrawWeekNumberStep();
    void DrawWeekDayStep();
    void DrawCalendarDates();
    void ComposeCalendarAreas(QImage &target) const;

    void DrawBackgroundBlock(QImage &image, const QRectF &r, const QString &prefix);
    void DrawFrameBlock(QImage &image, const QRectF &r, const QString &prefix) const;
    void DrawPictureFile(QImage &image, const QRectF &r, const QString &name, int opacity);
    void DrawTextElement(QImage &image, const QString &prefix, const QString &text) const;
    void DrawPrefixedText(QImage &image, const QString &prefix, const QString &text, doc::ARGB color,
                          const QRectF &cell, bool integerPlacement = false) const;
    void DrawWeekNumberCell(const QDate &monday, const QRectF &cell);
    QRectF NextCell(const QRectF &cell, const QRectF &area) const;
    QRectF ComputeCalendarCellSize(const QRectF &inner) const;
    QImage newAreaImage(const QRectF &area) const;

    const CalendarTemplate &m_tpl;
    const CalendarSettings &m_s;
    const CalendarNames &m_names;
    CalendarFolders m_folders;

    QDate m_date;
    CalendarDateRange m_range;
    double m_sx = 1;
    double m_sy = 1;
    std::array<QRectF, AreaCount + 1> m_rects; // the five areas and, last, the inside of the margins
    std::array<QImage, AreaCount> m_images;
    int m_weekMargins[4] = {0, 0, 0, 0}; // left, top, right, bottom in pixels
    QRectF m_inner;
    QRectF m_firstCell;
    QHash<QString, QImage> m_pictures; // pictures loaded in this render
};

} // namespace zv::cal
