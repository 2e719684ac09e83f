#include "workspace/library/library_resources.h"

#include "platform/core/error.h"
#include "platform/imaging/codec.h"

#include <QCoreApplication>
#include <QPainter>

namespace zv::library {

namespace {
QString g_programDir;
}

QString programDir()
{
    if (!g_programDir.isEmpty())
        return g_programDir;
    return QCoreApplication::applicationDirPath() + u'/';
}

void setProgramDir(const QString &dir)
{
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
    static const QImage loaded = programPicture(QStringLiteral("MiniBgError.png"));
    if (!loaded.isNull())
        return loaded;
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(240, 240, 240));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 40, 40), 3));
    const QRect r = img.rect().adjusted(size.width() / 4, size.height() / 4, -size.width() / 4, -size.height() / 4);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
    return img;
}

} // namespace zv::library
