#pragma once

// What a drag carries from a library panel, the album wizard or the canvas to a drop target:
// plain values that the window layer hands to the platform's drag and drop. Drop targets tell the
// two kinds apart by ClassName, then compare Kind.

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace zv::doc {

// The system drag image is always available here, so the floating drag window of older systems
// is never needed.
inline constexpr bool IsVistaOrLater = true;

// One item: its kind ("FOTKA", "MOTYW", "RAMKA", "MASKA", "EFEKT", "KLIPART", "KALENDARZ",
// "UKLAD", "PRZESUNFOTKE", "ZAMIANAFOTKI"), its file and an optional picture shown under the
// mouse. The drag object owns the picture.
class TDCObject {
public:
    static constexpr const char *ClassName = "TDCObject";

    explicit TDCObject(std::optional<QImage> picture = std::nullopt);

    // The drag image: made on the first request from the picture, as a 32-bit bitmap of the
    // picture's size with no transparent colour; the same image on every later request. Null
    // when there is no picture, and the drag then shows the plain cursor.
    const QImage *GetDragImages();

    const std::optional<QImage> &Picture() const { return m_picture; }

    QString Kind;
    QString File;

private:
    std::optional<QImage> m_picture;
    std::optional<QImage> m_dragImage;
};

// Several photo files of the photo picker: kind "PLIKG" and the full paths in list order.
class TDCObject2 {
public:
    static constexpr const char *ClassName = "TDCObject2";

    QString Kind;
    QStringList Files;
};

// The MIME type of drags that start inside this program; its data is the kind and the files,
// one a line, in UTF-8 ("kind\nfile" for one item).
inline constexpr const char *kDragMimeType = "application/x-zorvintelle-drag";
QByteArray DragMimeText(const QString &kind, const QStringList &files);
// The kind and the files of such data; none when it holds no kind line.
std::optional<TDCObject2> ParseDragMimeText(const QByteArray &data);

} // namespace zv::doc
