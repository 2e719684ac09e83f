#pragma once

// The program folder's pictures the library panels use, found through one setting.

#include <QImage>
#include <QString>

namespace zv::render {
class CalendarRenderer;
}

namespace zv::library {

// The program folder, ending with '/' (the executable's folder unless set).
QString programDir();
void setProgramDir(const QString &dir);

// A picture of the program folder's "Images/" (e.g. "MiniBgError.png") through the checked
// loader; null when it is missing or unreadable.
QImage programPicture(const QString &name);
// "Images/MiniBgError.png", or a drawn stand-in of the given size when that is missing.
QImage errorPicture(QSize size = QSize(100, 100));

// The renderer that draws calendar templates in the panels (the application sets it; none
// leaves the calendar's placeholder picture).
void setCalendarRenderer(render::CalendarRenderer *renderer);
// The ".calendar" file drawn as a calendar of today at its design size, in a render mode, its
// longer side fitLength when that is not 0; the placeholder picture "InsertCalendar.png" without
// a renderer or when the file cannot be read.
QImage calendarPicture(const QString &path, int mode, int fitLength);

} // namespace zv::library
