/*
 * Draws a calendar object from the template text held in its content, sizes new objects from that
 * template and refits a template to an object's shape. Each method parses the content into a
 * template of its own, so nothing parsed is kept between calls. Rendering settles a pixel size,
 * reads the date from the "Data" parameter that initialisation writes, and hands both to the
 * painter. When the template, size or date is unusable, it falls back to the placeholder renderer.
 */
#include "calendar/obj_calendar.h"

#include "calendar/calendar_template.h"
#include "document/codecs.h"
#include "document/geometry.h"
#include "document/image_blob.h"
#include "document/log.h"
#include "document/obj.h"
#include "platform/core/error.h"
#include "platform/core/folders.h"
#include "platform/imaging/bitmap.h"
#include "render/arkusz.h"

#include <QDate>

#include <cmath>

namespace zv::cal {

TForm_ObjCalendar::TForm_ObjCalendar(const QString &programDir, const QString &calendarsDir)
    : m_names(withTrailingSlash(programDir) + QStringLiteral("Lang/")),
      m_folders{withTrailingSlash(programDir) + QStringLiteral("Lang/"), withTrailingSlash(calendarsDir)},
      m_placeholder(withTrailingSlash(programDir) + QStringLiteral("Images/"))
{
}

QImage TForm_ObjCalendar::RenderCalendarObject(const doc::TObj &obj, int mode, int fitSize)
{
    if (obj.TRESC.isEmpty())
        return m_placeholder.RenderCalendarObject(obj, mode, fitSize);
    CalendarTemplate tpl;
    CalendarSettings settings;
    if (!tpl.LoadCalendarTemplate(obj.TRESC) || !ValidateCalendarTemplate(tpl, settings))
        return m_placeholder.RenderCalendarObject(obj, mode, fitSize);
    const QDate date = doc::TextToDate(obj.PARAMS.value(QStringLiteral("Data")));

    float width = float(settings.Width), height = float(settings.Height);
    // The object's own size counts only when both sides are set; with either at 0 the template's
    // size is used for both.
    if (obj.SZER != 0 && obj.WYS != 0) {
        width = float(obj.SZER);
        height = float(obj.WYS);
    }
    if (fitSize != 0)
        doc::ScaleToLongSide(width, height, float(fitSize));
    const QSize size(int(std::trunc(width)), int(std::trunc(height)));
    // Checked before the bitmap is allocated, on the truncated size, so a side that scaling
    // brought below one pixel is seen here as 0.
    if (!imaging::isSaneSize(size) || !date.isValid()) {
        doc::LogError(QStringLiteral("UOC.RCO.1"),
                      QStringLiteral("A calendar of %1 x %2 pixels for the date '%3' cannot be drawn")
                          .arg(size.width()).arg(size.height()).arg(obj.PARAMS.value(QStringLiteral("Data"))));
        return m_placeholder.RenderCalendarObject(obj, mode, fitSize);
    }
    QImage result = imaging::newBitmap(size.width(), size.height());
    CalendarPainter painter(tpl, settings, m_names, m_folders);
    painter.RenderCalendarAreas(result, date);
    // The texture is stretched to a square whatever the object's proportions; a fitted size takes
    // precedence over this.
    if (mode == render::rmTexture && fitSize == 0)
        result = doc::ResizeImage(std::move(result), 512, 512);
    return result;
}

void TForm_ObjCalendar::InitCalendarObject(doc::TObj &obj, int pageWidth, int pageHeight)
{
    CalendarTemplate tpl;
    CalendarSettings settings;
    tpl.LoadCalendarTemplate(obj.TRESC);
    // Width and Height count even when the template is not valid (500 and 400 when missing).
    settings.Width = tpl.GetInt(QStringLiteral("Width"), 500);
    settings.Height = tpl.GetInt(QStringLiteral("Height"), 400);
    // The result is ignored: an invalid template still yields an object with a size and
    // parameters.
    ValidateCalendarTemplate(tpl, settings);
    obj.TYP = QStringLiteral("KALENDARZ");
    // A fifth of the page's width plus height, shared out by the template's proportions: a 2000 x
    // 3000 page gives 1000, and a 500 x 400 template then makes 555 x 445.
    const int total = (pageWidth + pageHeight) * 40 / 200;
    const float sum = float(settings.Width + settings.Height);
    // Width as a share of width plus height, not width over height: a square is 0.5.
    const float aspect = sum != 0 ? float(settings.Width) / sum : 0.5f;
    obj.SZER = int(std::trunc(float(total) * aspect));
    // Taken as the remainder, so truncating the width loses no pixel of the total.
    obj.WYS = total - obj.SZER;
    obj.OBROT = 0;
    obj.KRYCIE = 100;
    obj.Aspect = aspect;
    obj.PARAMS.setValue(QStringLiteral("Data"), doc::DateToText(QDate::currentDate()));
    obj.PARAMS.setValue(QStringLiteral("CalendarType"), tpl.GetCalendarParam(QStringLiteral("CalendarType")));
}

void TForm_ObjCalendar::ReplaceCalendarTemplate(doc::TObj &obj)
{
    CalendarTemplate tpl;
    if (!tpl.LoadCalendarTemplate(obj.TRESC))
        return;
    CalendarSettings settings;
    settings.Width = tpl.GetInt(QStringLiteral("Width"), 500);
    settings.Height = tpl.GetInt(QStringLiteral("Height"), 400);
    const int sum = obj.SZER + obj.WYS;
    FitTemplateToAspect(tpl, settings, sum != 0 ? float(obj.SZER) / float(sum) : 0.0f);
    obj.TRESC = tpl.SaveXml().split(u'\n');
    // Trailing line breaks in the saved XML would otherwise stay in the content as empty lines.
    while (!obj.TRESC.isEmpty() && obj.TRESC.back().isEmpty())
        obj.TRESC.removeLast();
    obj.PARAMS.setValue(QStringLiteral("CalendarType"), tpl.GetCalendarParam(QStringLiteral("CalendarType")));
}

} // namespace zv::cal
