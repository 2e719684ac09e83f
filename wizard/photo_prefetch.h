#pragma once

// A photo as the album generator stores it: the file's bytes, its size and its 0.3 view, decoded
// once. The prefetch decodes the next photo on a thread of its own while the generator writes the
// one before it into the album.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <future>

namespace zv::wizard {

struct DecodedPhoto {
    QByteArray bytes; // the file as it stands
    QSize size;       // of the whole picture
    QImage view;      // 0.3 of that size
    QString error;    // why the photo cannot be used; the rest is empty then
};

// Reads the photo file through the checked loader and decodes it straight to its 0.3 view (a
// JPEG through its DCT scaling): the full picture of a large photo is never held. Never throws a
// failure of the file; it comes back as the error.
DecodedPhoto DecodePhotoForAlbum(const QString &path);

// One photo decoded ahead, in order: take() hands over the photo asked for (decoding it there
// and then unless it is the one fetched ahead) and starts on the one named to come next. At most
// one photo is in flight, so the memory held is that of two photos at a time.
class PhotoPrefetch {
public:
    PhotoPrefetch() = default;
    ~PhotoPrefetch();
    PhotoPrefetch(const PhotoPrefetch &) = delete;
    PhotoPrefetch &operator=(const PhotoPrefetch &) = delete;

    // Starts decoding path ahead (nothing when it is empty or already on its way).
    void fetch(const QString &path);
    DecodedPhoto take(const QString &path, const QString &next);

private:
    QString m_path;
    std::future<DecodedPhoto> m_ahead;
};

} // namespace zv::wizard
