#pragma once

#include <QImage>
#include <QString>

namespace zv::doc {
class TObj;
}

namespace zv::render {

// The calendar renderer the sheet renderer calls for every "KALENDARZ" object. The calendar
// subsystem implements it (calendar/obj_calendar.h) and the application plugs it in;
// PlaceholderCalendarRenderer stands in where none is given.
class CalendarRenderer {
public:
    virtual ~CalendarRenderer() = default;
    // A new bitmap of the calendar (never none); fitSize 0: the object's own size.
    virtual QImage RenderCalendarObject(const doc::TObj &obj, int mode, int fitSize) = 0;
    // A new calendar whose TRESC holds its template, on a page of pageWidth x pageHeight.
    virtual void InitCalendarObject(doc::TObj &obj, int pageWidth, int pageHeight) = 0;
    // Fits the template in TRESC to the object's proportions.
    virtual void ReplaceCalendarTemplate(doc::TObj &obj) = 0;
};

// Every calendar renders as the placeholder picture "InsertCalendar.png" of the images folder,
// what a calendar without a usable template shows (stretched to 512 x 512 in texture mode). A missing or unreadable picture gives a
// transparent bitmap of the object's size (512 x 512 in texture mode), logged once.
class PlaceholderCalendarRenderer : public CalendarRenderer {
public:
    // imagesDir empty: the program folder's "Images/".
    explicit PlaceholderCalendarRenderer(QString imagesDir = QString());
    QImage RenderCalendarObject(const doc::TObj &obj, int mode, int fitSize) override;
    // Without a template reader the calendar is square: (pageWidth + pageHeight) x 40 / 200
    // split in half, OBROT 0, KRYCIE 100, Data today.
    void InitCalendarObject(doc::TObj &obj, int pageWidth, int pageHeight) override;
    // Nothing to fit without a template reader.
    void ReplaceCalendarTemplate(doc::TObj &) override {}

private:
    QString m_imagesDir;
    QImage m_picture;
    bool m_loaded = false;
};

} // namespace zv::render
