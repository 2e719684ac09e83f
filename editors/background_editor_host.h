#pragma once

// What the background editor needs of the program around it: the current sheet's keys and
// pictures, the background service with its geometry, the album's cover material, the product's
// materials, the program's pictures, the one write path of a sheet background and the message
// boxes. The main window implements it; tests fake it or use the window's.

#include "document/params_text.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace zv::render {
class BackgroundService;
class TGenArkusz;
} // namespace zv::render
namespace zv::wizard {
struct CoverMaterial;
}

namespace zv::ed {

class BackgroundEditorHost {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~BackgroundEditorHost() = default;

    // The current sheet's PARAMS and one of its picture columns (FULLBIN1, VIEWBIN2, ...).
    virtual QString sheetParams() = 0;
    virtual QByteArray sheetPicture(const QString &column) = 0;
    // The geometry of the current sheet is selected in it.
    virtual const render::TGenArkusz &genArkusz() = 0;
    virtual render::BackgroundService &backgrounds() = 0;
    // The materials the album's product offers, in their order; none without a master database.
    virtual QList<wizard::CoverMaterial> productMaterials() = 0;
    virtual QString albumParam(const QString &section, const QString &name, const QString &def) = 0;
    // Changes an existing album parameter row only.
    virtual void setAlbumParam(const QString &section, const QString &name, const QString &value) = 0;
    // The program's "Images/" folder, ending with '/'.
    virtual QString imagesDir() = 0;

    // Commits the album, so the change that follows is one undo step.
    virtual void CommitAlbum() = 0;
    // Stores the edited background (kind, photo path, half, PARAMS, work picture or none),
    // renders the textures, refreshes the canvas and the strip, marks the album modified.
    virtual void SetSheetBackground(const QString &kind, const QString &path, int half, const doc::ParamsText &lines,
                                    const QImage *picture) = 0;
    virtual void UpdateActions() = 0;
    // Whether a feature switch leaves the editor's action ("aColorFilter", "aEffects") shown.
    virtual bool actionVisible(const QString &name) = 0;

    virtual QString text(int number, const QString &fallback) = 0;
    virtual Answer askYesNoCancel(const QString &caption, const QString &text) = 0;
    virtual void showMessage(const QString &caption, const QString &text) = 0;
};

} // namespace zv::ed
