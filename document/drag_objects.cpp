/*
 * Keeps a dragged item's picture and its drag image, and turns a kind with its files into
 * line-based UTF-8 data and back.
 */
#include "document/drag_objects.h"

namespace zv::doc {

TDCObject::TDCObject(std::optional<QImage> picture) : m_picture(std::move(picture))
{
    // A null image counts as no picture.
    if (m_picture && m_picture->isNull())
        m_picture.reset();
}

const QImage *TDCObject::GetDragImages()
{
    if (!m_dragImage && m_picture)
        m_dragImage = m_picture->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Points into this object, so it must not outlive it.
    return m_dragImage ? &*m_dragImage : nullptr;
}

QByteArray DragMimeText(const QString &kind, const QStringList &files)
{
    QString text = kind;
    for (const QString &f : files)
        text += u'\n' + f;
    return text.toUtf8();
}

std::optional<TDCObject2> ParseDragMimeText(const QByteArray &data)
{
    const QString text = QString::fromUtf8(data);
    const qsizetype nl = text.indexOf(u'\n');
    // Refuses data without a line break and data with an empty kind.
    if (nl <= 0)
        return std::nullopt;
    TDCObject2 out;
    out.Kind = text.left(nl);
    out.Files = text.mid(nl + 1).split(u'\n', Qt::SkipEmptyParts);
    return out;
}

} // namespace zv::doc
