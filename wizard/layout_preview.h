#pragma once

// The thumbnail of a layout file: its background as stored, each object as a placeholder picture
// (photos, texts, calendars) or the clipart itself, with rotation, opacity, shadow and a photo's
// effect, mask and frame, and the fold marks of spreads with a spine or a binding.

#include "document/folders.h"

#include <QImage>
#include <QString>

namespace zv::doc {
class TIniStrings;
}

namespace zv::render {
class PhotoRenderer;
}

namespace zv::wizard {

class LayoutPreview {
public:
    // imagesDir holds "ObjPhoto.png", "ObjText.png" and "ObjCalendar.png"; empty means the
    // program folder's "Images/".
    LayoutPreview(render::PhotoRenderer &photos, doc::Folders folders, QString imagesDir = QString());

    // Draws the layout file over the whole target (its size: the sheet's proportions at the
    // thumbnail's scale). sheetWidth and sheetHeight are the current sheet geometry in pixels.
    // A file that cannot be read, or that holds more objects than a layout may
    // (kMaxLayoutObjects), is logged and leaves the target as it was.
    void DrawLayoutPreview(QImage &target, const QString &path, int sheetWidth, int sheetHeight);

    // The shadow offsets' scale of the last preview.
    float previewScale() const { return m_previewScale; }

private:
    void loadPlaceholders();
    void drawBackground(QPainter &painter, const doc::TIniStrings &layout, int w, int h);
    void drawArea(QPainter &painter, const doc::TIniStrings &layout, const QRect &area, const QString &suffix);
    void drawObject(QPainter &painter, const doc::TIniStrings &layout, const QString &section, int w, int h);
    void drawContent(QImage &work, const doc::TIniStrings &layout, const QString &section, const QString &type,
                     const QRectF &rect);
    // A library file named in a layout, or empty when it is refused (logged) or missing.
    QString libraryFile(const QString &folder, const QString &name) const;

    render::PhotoRenderer &m_photos;
    doc::Folders m_folders;
    QString m_imagesDir;
    QImage m_photoPlaceholder;
    QImage m_textPlaceholder;
    QImage m_calendarPlaceholder;
    bool m_placeholdersTried = false;
    float m_previewScale = 0;
};

// The fold marks of a layout file's name (the two letters after its first "."): "CD" bounds the
// spine band W / 20 wide around the middle with two triples of lines, "ID" draws one five-line
// fold in the middle; every line one pixel wide and black with the given alpha.
struct FoldLine {
    int X;
    int Alpha;
    bool operator==(const FoldLine &) const = default;
};
QList<FoldLine> LayoutFoldLines(const QString &fileName, int width);

} // namespace zv::wizard
