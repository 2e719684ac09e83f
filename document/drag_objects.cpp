#include "document/drag_objects.h"

namespace zv::doc {

TDCObject::TDCObject(std::optional<QImage> picture) : m_picture(std::move(picture))
{
    if (m_picture && m_picture->isNull())
        m_picture.reset();
}

const QImage *TDCObject::GetDragImages()
{
    if (!m_dragImage && m_picture)
        m_dragImage = m_picture->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return m_dragImage ? &*m_dragImage : nullptr;
}

} // namespace zv::doc
