/*
 * Shows a web page inside a dialog and takes over when a navigation leads to a picture: that
 * address is fetched, decoded and shown in place of the page, and OK writes it to disk. The fetch
 * runs to its end inside WB1BeforeNavigate2 with m_downloading set, and the other handlers test
 * that flag before they act. StartAddress must be set before the dialog is shown, because showing
 * it starts a new session through FormShow. The way out is done(), which either stops a running
 * fetch or clears the page and the picture; SavedFile stays for the caller to read.
 */
#include "workspace/library/form_download.h"

#include "document/lang_text.h"
#include "document/log.h"
#include "platform/core/error.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/drawing.h"
#include "platform/net/net.h"
#include "platform/web/web_view.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace zv::library {

namespace {

const QString kFetchTag = QStringLiteral("UD.WB1BN2.95");
const QString kSaveTag = QStringLiteral("UD.SP.130");
constexpr int kPictureMargin = 8;

// A push button does not follow an action by itself, so the two are tied by hand: the text is
// copied once, the enabled state on each change, and a click triggers the action. The button
// starts enabled, and UpdateButtons brings it in line when the dialog is shown.
QPushButton *actionButton(QAction *action, QWidget *parent)
{
    auto *b = new QPushButton(action->text(), parent);
    // Push buttons in a dialog are auto-default, so Enter could otherwise press one of them.
    b->setAutoDefault(false);
    b->setObjectName(QStringLiteral("btn") + action->objectName());
    QObject::connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    return b;
}

} // namespace

QString DownloadPictureExtension(const QString &address)
{
    // The last dot of the whole address counts: "pics/Photo.JPEG" gives ".jpg", while "a.png?w=2"
    // gives ".png?w=2", which matches neither kind and is treated as a page.
    const qsizetype dot = address.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    QString ext = address.mid(dot).toLower();
    if (ext == u".jpeg")
        ext = QStringLiteral(".jpg");
    return ext == u".jpg" || ext == u".png" ? ext : QString();
}

QString NameFromAddress(const QString &address)
{
    // With no separator both searches give -1 and the name starts at 0. In "shots/cat.v2.png" the
    // slash is at 5, which leaves "cat.v2.png" and, cut at its last dot, "cat.v2".
    const qsizetype slash = std::max(address.lastIndexOf(u'/'), address.lastIndexOf(u'\\'));
    QString name = address.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty() || name == u"." || name.startsWith(u'.'))
        return QStringLiteral("name");
    return name;
}

QString FreePicturePath(const QString &folder, const QString &name, const QString &extension)
{
    // An empty folder stays empty: a slash added to it would turn a relative name into one in the
    // root folder.
    const QString base = folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
    QString path = base + name + extension;
    // exists() follows links and is false for a link whose target is gone, hence the second test.
    // The number always follows the original name: with cat.png and cat1.png taken, the result is
    // cat2.png.
    for (int n = 1; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = base + name + QString::number(n) + extension;
    return path;
}

TForm_Download::TForm_Download(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Download"));
    setWindowTitle(doc::LangText(11000));
    resize(706, 578);
    m_aGoBack = new QAction(QStringLiteral("Go back"), this);
    m_aGoBack->setObjectName(QStringLiteral("aGoBack"));
    m_aOK = new QAction(QStringLiteral("OK"), this);
    m_aOK->setObjectName(QStringLiteral("aOK"));
    m_aCancel = new QAction(QStringLiteral("Cancel"), this);
    m_aCancel->setObjectName(QStringLiteral("aCancel"));
    connect(m_aGoBack, &QAction::triggered, this, &TForm_Download::aGoBackExecute);
    connect(m_aOK, &QAction::triggered, this, &TForm_Download::aOKExecute);
    connect(m_aCancel, &QAction::triggered, this, &TForm_Download::reject);

    // The panel gets no layout: page and picture share its area, and ShowBrowser, ShowPicture and
    // resizeEvent place them by hand.
    AdvPanel2 = new QWidget(this);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    Image1 = new QLabel(AdvPanel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image1->setLineWidth(2);
    Image1->hide();
    WB1 = new web::WebView(AdvPanel2);
    WB1->setObjectName(QStringLiteral("WB1"));
    WB1->setBeforeNavigate([this](const QUrl &url) { return WB1BeforeNavigate2(url); });
    connect(WB1, &web::WebView::navigateComplete, this, [this](const QUrl &url) {
        // The page's completion after a fetched picture's cancelled navigation changes nothing:
        // the picture's address stays the current one.
        if (!browserShown())
            return;
        m_current = url.toString();
        UpdateButtons();
    });
    connect(WB1, &web::WebView::progress, this, [this](int percent) {
        if (m_downloading)
            return;
        AdvSmoothProgressBar1->setRange(0, 100);
        AdvSmoothProgressBar1->setValue(percent);
        AdvSmoothProgressBar1->setVisible(percent > 0 && percent < 100);
    });
    AdvSmoothProgressBar1 = new QProgressBar(this);
    AdvSmoothProgressBar1->setObjectName(QStringLiteral("AdvSmoothProgressBar1"));
    AdvSmoothProgressBar1->setFormat(QStringLiteral("%p%"));
    AdvSmoothProgressBar1->hide();

    auto *bar = new QHBoxLayout;
    bar->addWidget(actionButton(m_aGoBack, this));
    bar->addStretch();
    bar->addWidget(actionButton(m_aOK, this));
    bar->addWidget(actionButton(m_aCancel, this));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(AdvPanel2, 1);
    layout->addWidget(AdvSmoothProgressBar1);
    layout->addLayout(bar);
}

TForm_Download::~TForm_Download() = default;

bool TForm_Download::browserShown() const
{
    // isHidden() tells whether the browser itself was hidden; isVisible() would also be false
    // while the dialog is not on screen yet.
    return !WB1->isHidden();
}

void TForm_Download::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored; starting over then would drop the fetched picture.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm_Download::FormShow()
{
    m_picture = QImage();
    SavedFile.clear();
    m_current = StartAddress;
    ShowBrowser(true);
    WB1->navigate(QUrl(StartAddress));
    UpdateButtons();
}

void TForm_Download::ShowBrowser(bool shown)
{
    WB1->setGeometry(AdvPanel2->rect());
    WB1->setVisible(shown);
    Image1->setVisible(!shown && !m_picture.isNull());
    if (!shown)
        ShowPicture();
}

// Runs the fetch synchronously, so the browser waits in its callback until this returns. A page
// address or a failed fetch gives false and the browser carries on with the address; a shown
// picture or a stop by the user gives true.
bool TForm_Download::WB1BeforeNavigate2(const QUrl &url)
{
    // One fetch at a time: a navigation that arrives meanwhile is dropped.
    if (m_downloading)
        return true;
    const QString address = url.toString(QUrl::FullyEncoded);
    m_current = url.toString();
    const QString ext = DownloadPictureExtension(url.toString());
    if (ext.isEmpty()) {
        UpdateButtons();
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Set before the request starts, since Cancel can be pressed while it runs: done() then sees
    // the flag and asks for a stop instead of closing.
    m_downloading = true;
    m_stopFetch = false;
    UpdateButtons();
    bool cancel = false;
    try {
        net::HttpOptions options;
        options.maxBytes = kDownloadMaxBytes;
        options.maxRedirects = kDownloadMaxRedirects;
        options.totalTimeoutMs = kDownloadTimeoutMs;
        options.caFile = m_caFile;
        net::TransferControl control;
        control.keepRunning = [this] { return !m_stopFetch; };
        control.workBegin = [this](qint64 size) {
            // A size of 0 or less means the length is not known; the range 0 to 0 makes the bar a
            // busy indicator, and the work callback then leaves its value alone.
            AdvSmoothProgressBar1->setRange(0, size > 0 ? int(qMin<qint64>(size, INT_MAX)) : 0);
            AdvSmoothProgressBar1->setValue(0);
            AdvSmoothProgressBar1->show();
        };
        control.work = [this](qint64 count) {
            if (AdvSmoothProgressBar1->maximum() > 0)
                AdvSmoothProgressBar1->setValue(int(qMin<qint64>(count, AdvSmoothProgressBar1->maximum())));
        };
        control.workEnd = [this] {
            AdvSmoothProgressBar1->hide();
            AdvSmoothProgressBar1->setValue(0);
        };
        const net::HttpReply reply = net::HttpGet(address, options, control);
        // Decoded through the checked loader, under its size limits.
        QImage picture = imaging::decodeImage(reply.body, {}, NameFromAddress(url.path()));
        // Stored once decoding has succeeded, so an exception from it leaves the earlier picture,
        // extension and address as a matching set.
        m_picture = std::move(picture);
        m_extension = ext;
        m_pictureAddress = url.toString();
        m_downloading = false;
        ShowBrowser(false);
        cancel = true;
    } catch (const net::NetError &e) {
        m_downloading = false;
        AdvSmoothProgressBar1->hide();
        // Stopped by the user: no failure, and the browser does not fetch it either.
        if (e.stopped())
            cancel = true;
        else
            doc::LogError(kFetchTag, e.message());
    } catch (const std::exception &e) {
        doc::LogError(kFetchTag, QString::fromUtf8(e.what()));
        m_downloading = false;
        AdvSmoothProgressBar1->hide();
    }
    // Both handlers above fall through to here, so the wait cursor is taken off after a failure
    // too.
    QApplication::restoreOverrideCursor();
    UpdateButtons();
    // The close asked for meanwhile, once the browser's callback has returned.
    if (const std::optional<int> result = std::exchange(m_closeAfterFetch, std::nullopt))
        QTimer::singleShot(0, this, [this, r = *result] { done(r); });
    return cancel;
}

void TForm_Download::aGoBackExecute()
{
    if (m_downloading)
        return;
    if (browserShown()) {
        WB1->back();
    } else {
        // Leaving the picture takes no step in the history: its navigation was cancelled, so the
        // browser still holds the page before it. The address is read back because m_current held
        // the picture's.
        ShowBrowser(true);
        m_current = WB1->url().toString();
    }
    UpdateButtons();
}

void TForm_Download::UpdateButtons()
{
    m_aGoBack->setEnabled(m_current != StartAddress && !m_downloading);
    m_aOK->setEnabled(!browserShown() && !m_downloading && !m_picture.isNull());
    // Cancel also stops a fetch under way.
    m_aCancel->setEnabled(true);
}

void TForm_Download::ShowPicture()
{
    if (m_picture.isNull())
        return;
    const QRect area = AdvPanel2->rect().adjusted(kPictureMargin, kPictureMargin, -kPictureMargin, -kPictureMargin);
    if (area.isEmpty())
        return;
    // A panel of 700 by 500 leaves an area of 684 by 484; a picture of 1368 by 484 becomes 684 by
    // 242 and starts at 8, 129. Small pictures are enlarged too. The lower bound of 1 keeps a very
    // long, thin picture from being scaled to a height of 0.
    const QSize size = m_picture.size().scaled(area.size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const QRect target(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2,
                       size.width(), size.height());
    QPixmap shown(size);
    {
        QPainter p(&shown);
        p.fillRect(shown.rect(), imaging::checkerboardBrush(0xFFC0C0C0, 0xFFFFFFFF));
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(shown.rect(), m_picture);
    }
    // Two pixels more on each side make room for the label's frame, whose line width is 2, so the
    // pixmap is not cut.
    Image1->setGeometry(target.adjusted(-2, -2, 2, 2));
    Image1->setPixmap(shown);
    Image1->show();
}

void TForm_Download::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (browserShown())
        WB1->setGeometry(AdvPanel2->rect());
    else
        ShowPicture();
}

bool TForm_Download::SavePicture()
{
    // The free name is looked for at the moment of saving, not of fetching, so files added to the
    // folder meanwhile are taken into account.
    const QString path = FreePicturePath(TargetFolder, NameFromAddress(QUrl(m_pictureAddress).path()), m_extension);
    try {
        const imaging::Encoder encoder =
            imaging::encoderFor(m_extension == u".jpg" ? QStringLiteral("image/jpeg") : QStringLiteral("image/png"));
        imaging::saveImageFile(m_picture, path, encoder);
    } catch (const Exception &e) {
        doc::LogError(kSaveTag, e.message(), true);
        return false;
    }
    SavedFile = path;
    return true;
}

void TForm_Download::aOKExecute()
{
    if (m_downloading || m_picture.isNull())
        return;
    // A picture that cannot be written keeps the window open, so nothing is listed that is not there.
    if (SavePicture())
        done(QDialog::Accepted);
}

// Cancel, Escape and the window's close button come through here, so they all take the path in
// done() that stops a fetch first.
void TForm_Download::reject()
{
    done(QDialog::Rejected);
}

void TForm_Download::done(int result)
{
    // The fetch runs inside the browser's navigation callback: it is stopped, and the window
    // closes once the callback has returned.
    if (m_downloading) {
        m_stopFetch = true;
        m_closeAfterFetch = result;
        return;
    }
    FormClose();
    QDialog::done(result);
}

void TForm_Download::FormClose()
{
    // An empty page replaces the gallery, so its scripts and media do not go on running behind a
    // closed dialog.
    WB1->navigate(QUrl(QStringLiteral("about:blank")));
    m_picture = QImage();
    Image1->clear();
    Image1->hide();
}

} // namespace zv::library
