#include "wizard/photo_prefetch.h"

#include "document/image_blob.h"
#include "platform/core/error.h"
#include "platform/imaging/codec.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <memory>
#include <system_error>

namespace zv::wizard {

DecodedPhoto DecodePhotoForAlbum(const QString &path)
{
    DecodedPhoto photo;
    try {
        const std::unique_ptr<QFile> file = imaging::openPictureFile(path);
        QByteArray bytes = file->readAll();
        QSize size;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            size = reader.size();
        }
        // A picture that does not tell its size up front is decoded whole once, and its view
        // scaled from that.
        QImage probe;
        if (!size.isValid()) {
            probe = imaging::decodeImage(bytes, {}, path);
            size = probe.size();
        }
        const QSize viewSize(std::max(1, int(float(size.width()) * 0.3f)), std::max(1, int(float(size.height()) * 0.3f)));
        photo.view = probe.isNull() ? imaging::decodeImage(bytes, {viewSize}, path) : doc::ScaleImage(probe, 0.3f);
        photo.size = size;
        photo.bytes = std::move(bytes);
    } catch (const Exception &e) {
        photo = DecodedPhoto{};
        photo.error = e.message();
    }
    return photo;
}

PhotoPrefetch::~PhotoPrefetch()
{
    // A photo still on its way is waited for: its thread reads a file and memory of this one.
    if (m_ahead.valid())
        m_ahead.wait();
}

void PhotoPrefetch::fetch(const QString &path)
{
    if (path.isEmpty() || (m_ahead.valid() && m_path == path))
        return;
    if (m_ahead.valid())
        m_ahead.wait();
    m_path = path;
    try {
        m_ahead = std::async(std::launch::async, [path] { return DecodePhotoForAlbum(path); });
    } catch (const std::system_error &) {
        // No thread to be had: take() decodes the photo itself.
        m_path.clear();
    }
}

DecodedPhoto PhotoPrefetch::take(const QString &path, const QString &next)
{
    DecodedPhoto photo;
    if (m_ahead.valid() && m_path == path) {
        photo = m_ahead.get();
        m_path.clear();
    } else {
        photo = DecodePhotoForAlbum(path);
    }
    fetch(next);
    return photo;
}

} // namespace zv::wizard
