#pragma once

#include "document/album_view.h"
#include "document/codecs.h"
#include "render/arkusz.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <optional>

namespace zv::db {
class DataSet;
}
namespace zv::doc {
class ParamsText;
}

namespace zv::render {

class GeometryParamSource;

// The sheet geometry of the open album: the page size, the cover and spread geometries in
// pixels at the album resolution, the low-resolution thresholds, the spine pictures and the
// geometry of the sheet being worked on. Everything that needs the size of a sheet reads it here.
// The album operations reach it through doc::AlbumGeometry.
class TGenArkusz : public doc::AlbumGeometry {
public:
    // imagesDir holds the spine pictures; empty means the program folder's "Images/".
    explicit TGenArkusz(QString imagesDir = QString());
    TGenArkusz(const TGenArkusz &) = delete;
    TGenArkusz &operator=(const TGenArkusz &) = delete;

    // Builds everything from the album's parameters. Every field starts again from its default
    // first, so nothing of an album opened before carries over, and stays so when a read throws
    // (a stored spine width that is no number); Current() is none afterwards.
    void SetupAlbumGeometry(const GeometryParamSource &params);
    // Current() := none (the album is closed).
    void ClearCurrentGeometry();
    // Selects the geometry of a sheet: the spread's for a KOLEJ other than 0, else the cover's,
    // and copies the sheet's SZYK, Typ1 and Typ2 into it. Current() is none, with a log entry,
    // when the sheet asks for a geometry the album does not have.
    void SelectGeometry(const doc::ParamsText &params, int kolej, const QString &uklad);
    // The same for the current row of the sheet dataset (KOLEJ, UKLAD, PARAMS).
    void SelectCurrentGeometry(const db::DataSet &sqlArkusze);

    // Size of the bitmap a background or sheet render makes for a division code, a side and a
    // render mode; in mode 0 width and height are left as they are. Without a selected geometry
    // modes 2 and 3 give 0 × 0.
    void SheetOutputSize(const QString &divisionCode, int side, int mode, int &width, int &height) const;
    // The usable area of the selected geometry in sheet pixels (x, y, width, height); the fold
    // carries no inner margin on a two-page sheet.
    doc::Rect SheetContentRect(bool withMargins) const;

    // The geometry of the selected sheet, or none.
    const TArkusz *Current() const { return m_current; }
    bool CurrentIsCover() const { return m_current && m_cover && m_current == &*m_cover; }
    // The cover geometry (none for an album without a cover) and the spread geometry (none until
    // an album was set up).
    const TArkusz *Cover() const { return m_cover ? &*m_cover : nullptr; }
    const TArkusz *Spread() const { return m_spread ? &*m_spread : nullptr; }
    // UKLAD of the selected sheet.
    const QString &Uklad() const { return m_uklad; }

    int PageWidth() const { return m_pageWidth; }
    int PageHeight() const { return m_pageHeight; }
    int TemplateId() const { return m_templateId; }
    int Dpi() const { return m_dpi; }
    bool Dubel() const { return m_dubel; }
    const QString &DefBgColor() const { return m_defBgColor; }
    const QString &CovInsColor() const { return m_covInsColor; }
    const QString &CoverKind() const { return m_coverKind; }
    int LowRes1() const { return m_lowRes1; }
    int LowRes2() const { return m_lowRes2; }
    // Null images when their files are missing (they then draw nothing).
    const QImage &SpinePicture() const { return m_spinePicture; }
    const QImage &IndentationPicture() const { return m_indentationPicture; }

    // Drawing origin of the sheet being rendered (the sheet renderer sets it).
    QPoint Origin() const { return m_origin; }
    void setOrigin(QPoint origin) { m_origin = origin; }

    // Millimetres to pixels at the album resolution (the program's one unit rule).
    int px(int mm) const;

    // doc::AlbumGeometry: the album's parameters (with the installed master parameters), its
    // current sheet row, the product it was made from.
    void setupAlbumGeometry(doc::Album &album) override;
    void selectCurrentGeometry(doc::Album &album) override;
    void clearCurrentGeometry() override { ClearCurrentGeometry(); }
    int productId() const override { return m_templateId; }

private:
    // Moves happen only while Current() is none, so no pointer into the other object survives.
    TGenArkusz(TGenArkusz &&) = default;
    TGenArkusz &operator=(TGenArkusz &&) = default;
    void reset();
    void loadPictures();

    QString m_imagesDir;
    int m_templateId = 0;
    int m_dpi = 0;
    bool m_dubel = true;
    QString m_defBgColor = QStringLiteral("FFFFFF");
    QString m_covInsColor = QStringLiteral("FFFFFF");
    QString m_coverKind = QStringLiteral("FOTO");
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    int m_lowRes1 = 0;
    int m_lowRes2 = 0;
    std::optional<TArkusz> m_cover;
    std::optional<TArkusz> m_spread;
    TArkusz *m_current = nullptr;
    QString m_uklad;
    QPoint m_origin;
    QImage m_spinePicture;
    QImage m_indentationPicture;
};

} // namespace zv::render
