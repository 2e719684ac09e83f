/*
 * Shows two windows built around a picture file: a frameless about box that paints the picture
 * itself, and a modal calibration dialog that holds it in a label. Both load the picture anew for
 * a showing, refuse to open without it, and let go of it afterwards. The about box also brackets
 * its time on screen with the freeze callback, while the calibration dialog writes the user's
 * startup choice straight into the caller's variable.
 */
#include "workspace/about/info_about.h"

#include "document/lang_text.h"
#include "document/log.h"
#include "platform/core/error.h"
#include "platform/imaging/codec.h"
#include "workspace/common/dialog_service.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace zv::ws {

namespace {

// A picture named by the lab's edition, through the checked loader; none (logged) when it is
// missing or cannot be read.
QPixmap loadPicture(const QString &path, const QString &tag)
{
    try {
        if (std::optional<QImage> image = imaging::loadImageFileIfExists(path))
            return QPixmap::fromImage(*image);
        doc::LogError(tag, QStringLiteral("No picture ") + path);
    } catch (const Exception &e) {
        doc::LogError(tag, e.message());
    }
    return QPixmap();
}

} // namespace

// Qt::Popup makes Qt close the box on a click outside it. The box is built once and can be shown
// repeatedly, since closing it merely hides it.
TInfoAbout::TInfoAbout(std::function<void(bool)> freeze, QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_freeze(std::move(freeze))
{
    setObjectName(QStringLiteral("InfoAbout"));
    setAttribute(Qt::WA_TranslucentBackground);
    const auto label = [&](const char *name, int tag) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setProperty("Tag", tag);
        return l;
    };
    Label1 = label("Label1", 3);
    Label2 = label("Label2", 4);
    Label3 = label("Label3", 5);
    Label4 = label("Label4", 6);
    QFont title = Label1->font();
    title.setBold(true);
    title.setPointSize(title.pointSize() + 6);
    Label1->setFont(title);
    for (QLabel *l : {Label3, Label4}) {
        l->setCursor(Qt::PointingHandCursor);
        l->setStyleSheet(QStringLiteral("color: blue;"));
        // QLabel has no clicked signal for plain text, so the two links are watched through
        // eventFilter. They stay hidden until setLink gives them a caption.
        l->installEventFilter(this);
        l->hide();
    }
}

QLabel *TInfoAbout::label(int tag) const
{
    for (QLabel *l : {Label1, Label2, Label3, Label4})
        if (l->property("Tag").toInt() == tag)
            return l;
    return nullptr;
}

// Index 0 fills Label3 and other values fill Label4. The address is kept in the tool tip, where
// eventFilter reads it back, so changing the tool tip changes the link. An empty caption hides the
// label.
void TInfoAbout::setLink(int index, const QString &caption, const QString &address)
{
    QLabel *l = index == 0 ? Label3 : Label4;
    l->setText(caption);
    l->setToolTip(address);
    l->setVisible(!caption.isEmpty());
    l->adjustSize();
}

// The picture is loaded before anything else is touched, so a failed load returns without having
// frozen the canvas. Links should be set before this call, because their places are worked out
// here.
bool TInfoAbout::ShowAbout(const QString &picture)
{
    m_picture = loadPicture(picture, QStringLiteral("UIA.S.40"));
    if (m_picture.isNull())
        return false;
    Label1->setText(doc::LangText(1000));
    Label2->setText(QCoreApplication::applicationVersion());
    for (QLabel *l : {Label1, Label2})
        l->adjustSize();
    resize(m_picture.size());
    // The labels along the bottom left, the links under them.
    int y = height() - 16;
    // Stacked from the bottom upwards. In a box 300 high y starts at 284; a 20-high Label4 takes
    // it to 262, and the next label goes above that. A hidden link is skipped and leaves no gap.
    for (QLabel *l : {Label4, Label3, Label2, Label1}) {
        if (!l->isVisibleTo(this) && (l == Label3 || l == Label4))
            continue;
        y -= l->height() + 2;
        l->move(16, y);
    }
    if (const QScreen *s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    if (m_freeze)
        m_freeze(true);
    show();
    return true;
}

void TInfoAbout::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}

void TInfoAbout::mousePressEvent(QMouseEvent *)
{
    close();
}

// Reached by a click on the box and by a dismissal from outside alike, which makes it the one
// place to undo ShowAbout: the picture is dropped and the canvas goes live again.
void TInfoAbout::hideEvent(QHideEvent *event)
{
    m_picture = QPixmap();
    if (m_freeze)
        m_freeze(false);
    QWidget::hideEvent(event);
}

bool TInfoAbout::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == Label3 || watched == Label4) && event->type() == QEvent::MouseButtonRelease) {
        DialogService::openExternalAddress(static_cast<QLabel *>(watched)->toolTip(), QStringLiteral("UIA.L.1"));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// atStart is held by reference, so the caller's variable must outlive the dialog.
TForm_Calibration::TForm_Calibration(bool &atStart, QWidget *parent) : QDialog(parent), m_atStart(atStart)
{
    setObjectName(QStringLiteral("Form_Calibration"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 4);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    column->addWidget(Image1, 1);
    CheckBox1 = new QCheckBox(QStringLiteral("Show on startup"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setFocusPolicy(Qt::NoFocus);
    CheckBox1->installEventFilter(this);
    column->addWidget(CheckBox1, 0, Qt::AlignHCenter);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { m_atStart = on; });
}

bool TForm_Calibration::prepare(const QString &picture)
{
    const QPixmap pixmap = loadPicture(picture, QStringLiteral("UC.S.41"));
    if (pixmap.isNull())
        return false;
    const QString caption = doc::LangText(23000);
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Monitor calibration") : caption);
    {
        // Without the blocker, setting the box from the switch would emit toggled as if the user
        // had clicked it.
        const QSignalBlocker quiet(CheckBox1);
        CheckBox1->setChecked(m_atStart);
    }
    Image1->setPixmap(pixmap);
    Image1->setFixedSize(pixmap.size());
    adjustSize();
    // The picture itself centred in the work area.
    if (const QScreen *s = QApplication::primaryScreen()) {
        const QRect work = s->availableGeometry();
        // A picture 800 wide in a work area 1920 wide starting at 0 gets its left edge at 560.
        // Subtracting the label's own offset then places the window so that the picture, not the
        // dialog with its check box, is centred.
        const QPoint target(work.left() + (work.width() - pixmap.width()) / 2,
                            work.top() + (work.height() - pixmap.height()) / 2);
        move(target - Image1->mapTo(this, QPoint(0, 0)));
    }
    return true;
}

// The existence test comes before prepare so that an absent picture is passed over without a log
// entry. exec returns when the dialog is closed, and the label's copy is then cleared; the next
// showing loads the file again.
bool TForm_Calibration::ShowCalibration(bool always, const QString &picture)
{
    if (!always && !m_atStart)
        return false;
    if (!QFileInfo::exists(picture) || !prepare(picture))
        return false;
    exec();
    Image1->clear();
    return true;
}

bool TForm_Calibration::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CheckBox1) {
        if (event->type() == QEvent::Enter)
            CheckBox1->setStyleSheet(QStringLiteral("color: blue;"));
        else if (event->type() == QEvent::Leave)
            CheckBox1->setStyleSheet(QString());
    }
    // The hover colour is an extra: the event goes on to the check box, which still handles it.
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::ws
