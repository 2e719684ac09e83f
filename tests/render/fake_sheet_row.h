#pragma once

#include "platform/imaging/codec.h"
#include "render/sheet_image_row.h"

#include <QColor>
#include <QImage>
#include <QMap>

namespace zv::test {

// A sheet image row in memory.
class FakeSheetRow : public render::SheetImageRow {
public:
    QByteArray blob(const QString &column) const override { return m_columns.value(column); }
    void setBlob(const QString &column, const QByteArray &bytes) override { m_columns[column] = bytes; }
    QMap<QString, QByteArray> m_columns;
};

// A picture of the given size whose left part (x < split) is one colour and the rest another.
inline QImage twoColourPicture(int w, int h, int split, QColor left, QColor right)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, (x < split ? left : right).rgba());
    return image;
}

inline QByteArray png(const QImage &image)
{
    return imaging::encodeImage(image, QStringLiteral("image/png"));
}

} // namespace zv::test
