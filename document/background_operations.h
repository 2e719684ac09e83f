#pragma once

// Sheet background operations on the current sheet's row and image row, and the operations
// that walk all sheets (the background to every sheet, parameters to many objects). Sides: 0 the
// whole sheet, 1 the left (or only) half, 2 the right half.

#include "document/object_store.h"
#include "document/operation_services.h"
#include "document/params_text.h"
#include "document/sheet_thumbnails.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace zv::doc {

// "2" for side 2, "1" otherwise (a whole-sheet background uses the suffix-1 keys).
QString SideSuffix(int side);

// Copies of a sheet's four background picture columns.
struct SheetPictures {
    QByteArray Full1;
    QByteArray Full2;
    QByteArray View1;
    QByteArray View2;
};

// PARAMS keys to give objects: name and value; an empty value removes the key.
using ParamKeys = QList<std::pair<QString, QString>>;

class BackgroundOperations {
public:
    explicit BackgroundOperations(const OperationContext &ctx) : m_ctx(ctx), m_store(ctx), m_thumbnails(ctx) {}

    // One background file on a side, commits first: Undo takes it back.
    void ApplyBackgroundFile(const QString &path, int side);
    // The side written (0 when the former SZYK was "CC"); does not commit.
    int SetSheetBackgroundFromFile(const QString &path, int side, const QString &crop);
    // The background editor's result (the editor has committed before).
    void SetSheetBackground(const QString &type, const QString &path, int side, ParamsText lines,
                            const QImage *picture);

    // The steps; the sheet and sheet-image rows are in edit mode.
    void SetPhotoBackgroundFromFile(const QString &path, int side, ParamsText &lines, const QString &crop);
    void StoreBackgroundPhoto(int side, const QImage &picture, ParamsText &lines);
    void SetColorBackgroundFromFile(const QString &path, int side, ParamsText &lines);
    void StoreMaterialImage(ParamsText &lines, const QImage &picture);
    void SetPouchWindowPhotoFromFile(const QString &path, int side, ParamsText &lines, const QString &crop);
    void StoreBackgroundTextures(const ParamsText &lines, const QString &former, int side);

    // The current sheet's background to every sheet but the cover. Commits before and after, so
    // nothing of it is left for an Undo to take back behind the thumbnails' back.
    void BackgroundToAllSheets();
    void ApplyBackgroundToSheet(const ParamsText &lines, const SheetPictures &pictures, bool merged);

    // kind: a TYP exactly, or empty for every object. content: new TRESC when not empty.
    void ApplyParamsToAllSheets(const ParamKeys &keys, const QStringList &content, const QString &kind);
    void ApplyParamsToSheet(const ParamKeys &keys, const QStringList &content, const QString &kind);
    bool ApplyParamsToObjects(const ParamKeys &keys, const QStringList &content, const QString &kind);
    void StepProgress(const QString &text);

private:
    OperationContext m_ctx;
    ObjectStore m_store;
    SheetThumbnails m_thumbnails;
};

} // namespace zv::doc
