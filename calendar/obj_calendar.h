#pragma once

// The calendar objects' renderer: a "KALENDARZ" object drawn from the template in its content
// as a month or week calendar, new objects sized from their template, and templates fitted to
// an object. Plugged into the sheet renderer's calendar interface by the application.

#include "calendar/calendar_names.h"
#include "calendar/calendar_render.h"
#include "render/calendar_object.h"

#include <QImage>
#include <QString>

namespace zv::doc {
class TObj;
}

namespace zv::cal {

class TForm_ObjCalendar : public render::CalendarRenderer {
public:
    // programDir: the program folder (its "Images/" and "Lang/"); calendarsDir: the calendars
    // library folder, whose ".bg/" holds the pictures templates name. Loads the name files.
    TForm_ObjCalendar(const QString &programDir, const QString &calendarsDir);

    // A new bitmap of the calendar; the placeholder picture when the content is empty, malformed
    // or no valid template. fitSize: 0, or the length the longer side gets. Mode 1 with no fit
    // is always 512 x 512. Every call works on a state of its own.
    QImage RenderCalendarObject(const doc::TObj &obj, int mode, int fitSize) override;
    void InitCalendarObject(doc::TObj &obj, int pageWidth, int pageHeight) override;
    void ReplaceCalendarTemplate(doc::TObj &obj) override;

    const CalendarNames &names() const { return m_names; }
    CalendarNames &names() { return m_names; }
    const CalendarFolders &folders() const { return m_folders; }

private:
    CalendarNames m_names;
    CalendarFolders m_folders;
    render::PlaceholderCalendarRenderer m_placeholder;
};

} // namespace zv::cal
