#pragma once

// The small pop-up under a layouts panel's button that keeps the current sheet as a layout file:
// which kinds of content go in, then the file is written and handed back to the panel.

#include "wizard/layout_save.h"

#include <QWidget>

#include <functional>

class QCheckBox;

namespace zv::wizard {
class TForm_PageLayout;
}

namespace zv::ws {

// Where the pop-up opens: under the anchor, moved left to stay on the work area, and above the
// anchor when there is no room below.
QPoint SaveLayoutPopupPosition(const QRect &anchor, const QRect &workArea, const QSize &form);

class SaveLayoutPopup : public QWidget {
public:
    using SavedFunction = std::function<void(const QString &path)>;

    explicit SaveLayoutPopup(wizard::TForm_PageLayout &service, QWidget *parent = nullptr);

    // anchor: the button in screen pixels. A new layout goes into targetFolder (fileName empty),
    // an update rewrites fileName. nameSuffix: the panel's file mask without its "*". uklad: the
    // current sheet's layout code. The check boxes keep their states from one opening to the next.
    void ShowSaveLayoutPopup(const QRect &anchor, const QString &targetFolder, const QString &fileName,
                             const QString &nameSuffix, const QString &uklad, SavedFunction onSaved);

    wizard::SaveLayoutOptions options() const;
    void aOKExecute();
    void aCancelExecute();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    wizard::TForm_PageLayout &m_service;
    QCheckBox *m_boxes[6] = {};
    QString m_targetFolder;
    QString m_fileName;
    QString m_nameSuffix;
    QString m_uklad;
    SavedFunction m_onSaved;
};

} // namespace zv::ws
