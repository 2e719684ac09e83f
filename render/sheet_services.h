#pragma once

// The sheet geometry and the background service as the album operations reach them, over the
// current rows of the open album's sheet and sheet-image datasets.

#include "document/operation_services.h"

namespace zv::doc {
class Album;
}

namespace zv::render {

class BackgroundService;
class SheetRenderer;
class TGenArkusz;

class AlbumSheetServices : public doc::SheetServices {
public:
    AlbumSheetServices(doc::Album &album, TGenArkusz &geometry, BackgroundService &background,
                       SheetRenderer &renderer);

    std::optional<doc::PageGeometry> currentGeometry() const override;
    doc::Rect sheetContentRect(bool withMargins) const override;
    bool hasCover() const override;
    bool doublePages() const override;
    doc::QualityThresholds qualityThresholds() const override;

    void SetDefaultColorBackground(doc::ParamsText &params) override;
    void SetColorBackground(doc::ParamsText &params, int half) override;
    void SetPhotoBackground(const QString &file, int width, int height, int half, doc::ParamsText &params,
                            const QString &crop) override;
    void SetPouchWindowPhoto(const QString &file, int width, int height, int half, doc::ParamsText &params,
                             const QString &crop) override;
    void SplitSpreadBackground(doc::ParamsText &params, int half) override;
    void FitBackgroundToLayout(doc::ParamsText &params, const QString &uklad) override;
    bool MergeToWholeSpread(doc::ParamsText &params, QByteArray &full1, const QByteArray &full2, QByteArray &view1,
                            const QByteArray &view2) override;
    void RefitPhotoBackgrounds(doc::ParamsText &params) override;
    // Throws zv::Exception when the file cannot be read.
    void ApplyColorFile(doc::ParamsText &params, int half, const QString &path) override;

    QImage RenderBackgroundHalf(const doc::ParamsText &params, int half, int mode) override;
    void StoreBackgroundTexture(const QImage &image, int half) override;

    // Null while the sheet dataset is closed or empty.
    QImage RenderCurrentSheetThumbnailSource() override;

private:
    doc::Album &m_album;
    TGenArkusz &m_geometry;
    BackgroundService &m_background;
    SheetRenderer &m_renderer;
};

} // namespace zv::render
