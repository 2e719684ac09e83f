/*
 * Shows calendars as one shared picture, loaded at the first render and kept in m_picture, and
 * gives new calendar objects a default size and date. If the load fails, m_picture stays null and
 * later renders return a blank bitmap.
 */
#include "render/calendar_object.h"

#include "document/codecs.h"
#include "document/image_blob.h"
#include "document/log.h"
#include "document/obj.h"
#include "platform/core/error.h"
#include "platform/core/folders.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "render/arkusz.h"

#include <QDate>

#include <algorithm>

namespace zv::render {

PlaceholderCalendarRenderer::PlaceholderCalendarRenderer(QString imagesDir)
    : m_imagesDir(imagesDir.isEmpty() ? programDir() + QStringLiteral("Images/") : withTrailingSlash(imagesDir))
{
}

QImage PlaceholderCalendarRenderer::RenderCalendarObject(const doc::TObj &obj, int mode, int)
{
    if (!m_loaded) {
        // Set before the attempt, so that a failed load is not retried and logged again for each
        // calendar drawn.
        m_loaded = true;
        const QString path = m_imagesDir + QStringLiteral("InsertCalendar.png");
        try {
            m_picture = imaging::toPremultiplied(imaging::loadImageFile(path));
        } catch (const Exception &e) {
            doc::LogError(QStringLiteral("UOC.RCO.1"), e.message());
        }
    }
    if (!m_picture.isNull()) {
        // A texture is always 512 x 512, the placeholder's too.
        if (mode == rmTexture && m_picture.size() != QSize(512, 512))
            return doc::ResizeImage(m_picture, 512, 512);
        return m_picture.copy();
    }
    if (mode == rmTexture)
        return imaging::newBitmap(512, 512);
    // At least one pixel each way, so an object without a size still gets a bitmap.
    return imaging::newBitmap(std::max(1, obj.SZER), std::max(1, obj.WYS));
}

void PlaceholderCalendarRenderer::InitCalendarObject(doc::TObj &obj, int pageWidth, int pageHeight)
{
    obj.TYP = QStringLiteral("KALENDARZ");
    // A page of 2005 x 1000 gives s = 601, SZER 300 and WYS 301: the subtraction keeps the odd
    // pixel.
    const int s = (pageWidth + pageHeight) * 40 / 200;
    obj.SZER = s / 2;
    obj.WYS = s - obj.SZER;
    obj.Aspect = doc::TObj::aspectOf(obj.SZER, obj.WYS);
    obj.OBROT = 0;
    obj.KRYCIE = 100;
    obj.PARAMS.setValue(QStringLiteral("Data"), doc::DateToText(QDate::currentDate()));
}

} // namespace zv::render
