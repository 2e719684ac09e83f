#pragma once

// The background editor's view of the main window: the current sheet, the background service,
// the product's cover materials from the master database, the write path and the boxes.

#include "editors/background_editor_host.h"

namespace zv::app {

class TFormAppZR8;

class BackgroundEditorPort : public ed::BackgroundEditorHost {
public:
    explicit BackgroundEditorPort(TFormAppZR8 &window) : m_window(window) {}

    QString sheetParams() override;
    QByteArray sheetPicture(const QString &column) override;
    const render::TGenArkusz &genArkusz() override;
    render::BackgroundService &backgrounds() override;
    QList<wizard::CoverMaterial> productMaterials() override;
    QString albumParam(const QString &section, const QString &name, const QString &def) override;
    void setAlbumParam(const QString &section, const QString &name, const QString &value) override;
    QString imagesDir() override;
    void CommitAlbum() override;
    void SetSheetBackground(const QString &kind, const QString &path, int half, const doc::ParamsText &lines,
                            const QImage *picture) override;
    void UpdateActions() override;
    bool actionVisible(const QString &name) override;
    QString text(int number, const QString &fallback) override;
    Answer askYesNoCancel(const QString &caption, const QString &text) override;
    void showMessage(const QString &caption, const QString &text) override;

private:
    TFormAppZR8 &m_window;
};

} // namespace zv::app
