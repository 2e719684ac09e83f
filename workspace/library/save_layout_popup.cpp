/*
 * Asks which kinds of content a layout file takes and has the layout service write it.
 * ShowSaveLayoutPopup() stores the request of one opening in members, places the window with
 * SaveLayoutPopupPosition() and shows it. aOKExecute(), reached from the OK button or Enter, reads
 * those members and the check boxes, saves, calls back and closes; Cancel and Escape close without
 * writing. So the members must be filled before the window can take a click or a key.
 */
#include "workspace/library/save_layout_popup.h"

#include "document/lang_text.h"
#include "document/log.h"
#include "platform/core/error.h"
#include "wizard/page_layout.h"
#include "workspace/common/busy_cursor.h"
#include "workspace/common/dialog_service.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zv::ws {

QPoint SaveLayoutPopupPosition(const QRect &anchor, const QRect &workArea, const QSize &form)
{
    // QRect::bottom() is top + height - 1, so the pop-up's first row covers the anchor's last one
    // and no gap shows between them.
    int left = anchor.left();
    int top = anchor.bottom();
    // Keeps two pixels free at the right edge. With a work area 1920 wide from 0, an anchor at
    // 1800 and a form 186 wide, 1986 passes 1918, so left becomes 1920 - 186 - 2 = 1732.
    if (workArea.left() + workArea.width() - 2 < left + form.width())
        left = workArea.left() + workArea.width() - form.width() - 2;
    // Flips above the anchor instead of sliding up, so the button stays visible. With a work area
    // 1040 high, an anchor from 1000 to 1023 and a form 171 high, 1194 passes 1038, so top becomes
    // 1000 - 171 = 829.
    if (workArea.top() + workArea.height() - 2 < top + form.height())
        top = anchor.top() - form.height();
    return {left, top};
}

SaveLayoutPopup::SaveLayoutPopup(wizard::TForm_PageLayout &service, QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_service(service)
{
    setObjectName(QStringLiteral("Form_PageLayout"));
    setWindowTitle(doc::LangText(16000));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *boxes = new QWidget(this);
    boxes->setObjectName(QStringLiteral("AdvPanel5"));
    boxes->setAutoFillBackground(true);
    QPalette white = boxes->palette();
    white.setColor(QPalette::Window, Qt::white);
    boxes->setPalette(white);
    auto *column = new QVBoxLayout(boxes);
    column->setContentsMargins(4, 4, 4, 4);
    // The order here is the order of m_boxes, and options() hands the boxes on by position: a row
    // moved here must move in options() and SaveLayoutOptions too.
    const struct {
        const char *name;
        const char *text;
        bool checked;
    } kinds[6] = {{"AdvOfficeCheckBox1", "Text objects", true},
                  {"AdvOfficeCheckBox2", "Cliparts", true},
                  {"AdvOfficeCheckBox3", "Calendars", true},
                  {"AdvOfficeCheckBox4", "Frames, masks, photo effects", false},
                  {"AdvOfficeCheckBox5", "Object's shadow", false},
                  {"AdvOfficeCheckBox6", "Background page", false}};
    for (int i = 0; i < 6; ++i) {
        m_boxes[i] = new QCheckBox(QString::fromLatin1(kinds[i].text), boxes);
        m_boxes[i]->setObjectName(QString::fromLatin1(kinds[i].name));
        m_boxes[i]->setChecked(kinds[i].checked);
        column->addWidget(m_boxes[i]);
    }
    outer->addWidget(boxes);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("AdvPanel3"));
    buttons->setFixedHeight(28);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(4, 4, 4, 4);
    row->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), buttons);
    ok->setObjectName(QStringLiteral("AdvGlowButton1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), buttons);
    cancel->setObjectName(QStringLiteral("AdvGlowButton2"));
    for (QPushButton *b : {ok, cancel})
        b->setFixedSize(50, 20);
    row->addWidget(ok);
    row->addWidget(cancel);
    outer->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, &SaveLayoutPopup::aOKExecute);
    connect(cancel, &QPushButton::clicked, this, &SaveLayoutPopup::aCancelExecute);
    setMinimumSize(186, 171);
}

void SaveLayoutPopup::ShowSaveLayoutPopup(const QRect &anchor, const QString &targetFolder, const QString &fileName,
                                          const QString &nameSuffix, const QString &uklad, SavedFunction onSaved)
{
    m_targetFolder = targetFolder;
    m_fileName = fileName;
    m_nameSuffix = nameSuffix;
    m_uklad = uklad;
    // Replaces the callback of the opening before, so a save reports to the panel that asked last.
    m_onSaved = std::move(onSaved);
    // The size must be settled before the position is worked out, since size() decides whether the
    // pop-up is shifted or flipped.
    adjustSize();
    const QScreen *screen = QApplication::screenAt(anchor.center());
    if (!screen)
        screen = QApplication::primaryScreen();
    // With no screen at all a 65536 pixel square stands in, so the pop-up normally just opens
    // under the anchor.
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    move(SaveLayoutPopupPosition(anchor, work, size()));
    show();
    m_boxes[0]->setFocus();
}

wizard::SaveLayoutOptions SaveLayoutPopup::options() const
{
    return {m_boxes[0]->isChecked(), m_boxes[1]->isChecked(), m_boxes[2]->isChecked(),
            m_boxes[3]->isChecked(), m_boxes[4]->isChecked(), m_boxes[5]->isChecked()};
}

void SaveLayoutPopup::aOKExecute()
{
    // An empty file name means a new layout, whose path is made at this moment from the folder and
    // suffix; otherwise the given file is the target.
    const QString path = m_fileName.isEmpty() ? wizard::NewLayoutPath(m_targetFolder, m_nameSuffix) : m_fileName;
    wizard::SaveLayoutResult result;
    try {
        // Lives for the try block only, so it is gone before the message box below or the callback
        // runs.
        const doc::BusyCursor busy(applicationBusyCursor());
        result = m_service.SavePageLayout(options(), m_uklad, path);
    } catch (const Exception &e) {
        // The pop-up stays open, so the user can try again or cancel.
        doc::LogError(QStringLiteral("UPL.SPL.2"), e.message());
        return;
    }
    if (result.BackgroundOutsideLibrary)
        DialogService::information(doc::LangText(16000), doc::LangText(16001));
    // Runs while the pop-up is still open, with the path really written; after a failed save it is
    // not reached.
    if (m_onSaved)
        m_onSaved(path);
    close();
}

void SaveLayoutPopup::aCancelExecute()
{
    close();
}

void SaveLayoutPopup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        aOKExecute();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        aCancelExecute();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zv::ws
