/*
 * Finds pictures under the program folder's "Images/" and turns calendar templates into pictures
 * through a renderer supplied from outside. The folder and the renderer are two file-level
 * variables without a lock. They belong in place before the lookups start: errorPicture keeps the
 * result of its first load, so a later setProgramDir does not change it. Failed loads are caught
 * here and end in a placeholder, a drawn picture or a null image.
 */
#include "workspace/library/library_resources.h"

#include "document/codecs.h"
#include "document/log.h"
#include "document/obj.h"
#include "document/text_lines.h"
#include "platform/core/error.h"
#include "render/calendar_object.h"
#include "platform/imaging/codec.h"

#include <QCoreApplication>
#include <QDate>
#include <QPainter>

namespace zv::library {

namespace {
QString g_programDir;
render::CalendarRenderer *g_calendars = nullptr;
}

void setCalendarRenderer(render::CalendarRenderer *renderer)
{
    g_calendars = renderer;
}

QImage calendarPicture(const QString &path, int mode, int fitLength)
{
    if (g_calendars) {
        try {
            doc::TObj obj;
            obj.TYP = QStringLiteral("KALENDARZ");
            obj.KRYCIE = 100;
            obj.TRESC = doc::splitTextLines(doc::ReadTextFile(path));
            obj.PARAMS.setValue(QStringLiteral("Data"), doc::DateToText(QDate::currentDate()));
            return g_calendars->RenderCalendarObject(obj, mode, fitLength);
        } catch (const Exception &e) {
            doc::LogError(QStringLiteral("ULR.CP.1"), path + u'\n' + e.message());
        }
    }
    return programPicture(QStringLiteral("InsertCalendar.png"));
}

QString programDir()
{
    if (!g_programDir.isEmpty())
        return g_programDir;
    return QCoreApplication::applicationDirPath() + u'/';
}

void setProgramDir(const QString &dir)
{
    // "/opt/app" is stored as "/opt/app/". An empty dir stays empty, which makes programDir fall
    // back to the executable's folder.
    g_programDir = dir.isEmpty() || dir.endsWith(u'/') ? dir : dir + u'/';
}

QImage programPicture(const QString &name)
{
    try {
        if (auto img = imaging::loadImageFileIfExists(programDir() + QStringLiteral("Images/") + name))
            return *img;
    } catch (const Exception &) {
    }
    return {};
}

QImage errorPicture(QSize size)
{
    // Loaded once, on the first call, and a failed load is remembered as well. A loaded picture
    // keeps its own size; the size argument matters only to the drawn one.
    static const QImage loaded = programPicture(QStringLiteral("MiniBgError.png"));
    if (!loaded.isNull())
        return loaded;
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(240, 240, 240));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 40, 40), 3));
    // A quarter is taken off each side: 100 x 100 leaves a 50 x 50 square in the middle for the
    // cross.
    const QRect r = img.rect().adjusted(size.width() / 4, size.height() / 4, -size.width() / 4, -size.height() / 4);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
    return img;
}

} // namespace zv::library
