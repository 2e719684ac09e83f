/*
 * Shows the splash picture and the modal start page, and keeps what the user chose there. The
 * picture is loaded with LoadStartPagePicture before ShowModal, which clears the old choice and
 * runs the dialog; FormShow then sizes and centres it, and an action stores its choice and closes
 * it. Closing goes through done(), which drops the picture, so it must be loaded again before the
 * next showing. Both windows fade in by timer over the same nextBlendValue steps.
 */
#include "workspace/start_page/start_page.h"

#include "document/lang_text.h"
#include "document/log.h"
#include "document/params.h"
#include "platform/core/error.h"
#include "platform/imaging/codec.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv::ws {

namespace {

constexpr int kStripHeight = 57;
constexpr int kButtonWidth = 241;
constexpr int kButtonHeight = 41;
// A fade from 0 takes 16 steps, so about 160 ms at this interval.
constexpr int kBlendStepMs = 10;

// One runner shared by all start pages; it is empty until setRunner is called, and ShowModal then
// uses exec().
TForm_StartPage::Runner &runner()
{
    static TForm_StartPage::Runner r;
    return r;
}

} // namespace

// A single & in a menu text marks the shortcut letter and is not shown, so "R&D" becomes "R&&D" to
// read as "R&D".
QString pathMenuCaption(const QString &path)
{
    QString text = path;
    return text.replace(u'&', QStringLiteral("&&"));
}

// Only the exact text "1" switches a setting on; any other value, "true" included, is off.
StartPageParams ReadStartPageParams(const doc::MasterParamSource &master)
{
    const auto on = [&](const char *name, const char *def) {
        return master.MasterParam(QStringLiteral("startpage"), QString::fromLatin1(name), QString::fromLatin1(def))
               == u"1";
    };
    StartPageParams p;
    p.splash = on("winietka", "1");
    p.splashFades = on("winietka_przenikanie", "1");
    p.splashAlphaOnly = on("winietka_alfakolor", "0");
    p.startPage = on("pokaz", "1");
    p.startPageFades = on("przenikanie", "1");
    return p;
}

// Ends on exactly 255, which the timers test for: 0, 16 and so on to 240, then 255. The limit 238
// keeps the sum at 254 or less.
int nextBlendValue(int value)
{
    return value <= 238 ? value + 16 : 255;
}

// Equal gaps left of, between and right of the buttons; the rounding remainder falls to the right.
// A strip of 640 with two buttons of 241 has a gap of 158 / 3 = 52, so the lefts are 52 and 345.
std::pair<int, int> startPageButtonLefts(int stripWidth, int button1Width, int button2Width)
{
    const int gap = (stripWidth - button1Width - button2Width) / 3;
    return {gap, 2 * gap + button1Width};
}

// --- Splash -------------------------------------------------------------------------------------

TSplashScreen::TSplashScreen()
{
    setObjectName(QStringLiteral("AdvSmoothSplashScreen1"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_fade.setInterval(kBlendStepMs);
    connect(&m_fade, &QTimer::timeout, this, [this] { fadeTick(); });
}

void TSplashScreen::ShowSplash(const QPixmap &picture, bool fades, bool alphaOnly)
{
    setPixmap(picture);
    // After the picture, which sets its own choice from its alpha channel.
    setAttribute(Qt::WA_TranslucentBackground, alphaOnly);
    resize(picture.size());
    m_blend = fades ? 0 : 255;
    // Set before show(), so that a fading splash does not appear at full opacity first.
    setWindowOpacity(m_blend / 255.0);
    show();
    if (fades)
        m_fade.start();
}

void TSplashScreen::fadeTick()
{
    m_blend = nextBlendValue(m_blend);
    setWindowOpacity(m_blend / 255.0);
    if (m_blend == 255)
        m_fade.stop();
}

void TSplashScreen::CloseSplash()
{
    // Stopped first, so that no fade step runs on a closed splash.
    m_fade.stop();
    close();
    setPixmap(QPixmap());
}

// --- Start page ---------------------------------------------------------------------------------

TForm_StartPage::TForm_StartPage(std::function<QStringList()> recentAlbums, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_recentAlbums(std::move(recentAlbums))
{
    setObjectName(QStringLiteral("Form_StartPage"));
    // SkinKeyOf in the skin engine reads this property as the tag of the window's key.
    setProperty("Tag", QVariant(20000));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window follows the size of its contents, the picture and the strip, and cannot be
    // resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    layout->addWidget(Image1);
    AdvGroupBox1 = new QWidget(this);
    AdvGroupBox1->setObjectName(QStringLiteral("AdvGroupBox1"));
    AdvGroupBox1->setFixedHeight(kStripHeight);
    layout->addWidget(AdvGroupBox1);

    const auto action = [this](const char *name, const QString &caption, auto handler) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        // The action must belong to the window for its shortcut to work; aCloseWindow sits on no
        // button and relies on this for Escape.
        addAction(a);
        return a;
    };
    aNewAlbum = action("aNewAlbum", QStringLiteral("Create a new album"), [this] { aNewAlbumExecute(); });
    aOpenAlbum = action("aOpenAlbum", QStringLiteral("Open an existing album"), [this] { aOpenAlbumExecute(); });
    aCloseWindow = action("aCloseWindow", QStringLiteral("aCloseWindow"), [this] { aCloseWindowExecute(); });
    aCloseWindow->setShortcut(QKeySequence(Qt::Key_Escape));

    popmenuOpenAlbum = new QMenu(this);
    popmenuOpenAlbum->setObjectName(QStringLiteral("popmenuOpenAlbum"));
    // Five fixed items without text; popmenuOpenAlbum_OnPopup fills them each time the menu is
    // about to open.
    for (int i = 1; i <= 5; ++i) {
        QAction *item = popmenuOpenAlbum->addAction(QString());
        item->setObjectName(QStringLiteral("pmOpenAlbum%1").arg(i));
        connect(item, &QAction::triggered, this, [this, item] { pmOpenAlbumX_OnClick(item); });
        m_items << item;
    }
    connect(popmenuOpenAlbum, &QMenu::aboutToShow, this, [this] { popmenuOpenAlbum_OnPopup(); });

    const auto button = [this](const char *name, QAction *a) {
        auto *b = new QToolButton(AdvGroupBox1);
        b->setObjectName(QString::fromLatin1(name));
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Centred in the strip's height at (57 - 41) / 2 = 8. The left edge stays 0 until FormShow
        // knows the strip's width.
        b->setGeometry(0, (kStripHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight);
        return b;
    };
    AdvGlowButton1 = button("AdvGlowButton1", aNewAlbum);
    AdvGlowButton2 = button("AdvGlowButton2", aOpenAlbum);
    AdvGlowButton2->setMenu(popmenuOpenAlbum);
    // A click on the button runs aOpenAlbum; its arrow opens the recent albums.
    AdvGlowButton2->setPopupMode(QToolButton::MenuButtonPopup);

    timerStart.setObjectName(QStringLiteral("timerStart"));
    timerStart.setInterval(kBlendStepMs);
    connect(&timerStart, &QTimer::timeout, this, [this] { timerStartTimer(); });
}

void TForm_StartPage::setRunner(Runner r)
{
    runner() = std::move(r);
}

// False for a missing file as well as for a failed load, but only the failure is logged. In both
// cases the earlier picture stays.
bool TForm_StartPage::LoadStartPagePicture(const QString &picture)
{
    try {
        std::optional<QImage> image = imaging::loadImageFileIfExists(picture);
        if (!image)
            return false;
        m_picture = QPixmap::fromImage(*image);
        Image1->setPixmap(m_picture);
        Image1->setFixedSize(m_picture.size());
        return true;
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("USP.WG.103"), e.message(), false);
        return false;
    }
}

void TForm_StartPage::ShowModal(bool fades)
{
    m_fades = fades;
    // FormShow clears these too, but a runner need not show the window, and an old choice must not
    // survive then.
    m_choice = Choice::None;
    m_chosen = nullptr;
    if (runner())
        runner()(*this);
    else
        exec();
}

// The path is read from the menu item's data at the time of the call, and is empty unless a recent
// album was chosen.
QString TForm_StartPage::chosenPath() const
{
    return m_chosen ? m_chosen->data().toString() : QString();
}

void TForm_StartPage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window; they must not clear the choice or restart the fade.
    if (!event->spontaneous())
        FormShow();
}

void TForm_StartPage::FormShow()
{
    setWindowTitle(doc::LangText(20000));
    m_choice = Choice::None;
    m_chosen = nullptr;

    // The window takes the picture's size with the strip below it.
    AdvGroupBox1->setFixedWidth(m_picture.width());
    adjustSize();

    // The picture itself, not the window with its frame, sits in the middle of the work area.
    if (QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        const QPoint target = area.topLeft()
                              + QPoint((area.width() - Image1->width()) / 2, (area.height() - Image1->height()) / 2);
        // Moves by the picture's distance from its target, which takes in title bar and frame:
        // window at (100, 100), picture at (108, 131) and target (500, 300) give a move to (492,
        // 269).
        move(pos() + (target - Image1->mapToGlobal(QPoint(0, 0))));
    }

    const auto [left1, left2] =
        startPageButtonLefts(AdvGroupBox1->width(), AdvGlowButton1->width(), AdvGlowButton2->width());
    AdvGlowButton1->move(left1, AdvGlowButton1->y());
    AdvGlowButton2->move(left2, AdvGlowButton2->y());

    m_blend = m_fades ? 0 : 255;
    setWindowOpacity(m_blend / 255.0);
    if (m_fades)
        timerStart.start();
}

void TForm_StartPage::timerStartTimer()
{
    m_blend = nextBlendValue(m_blend);
    setWindowOpacity(m_blend / 255.0);
    if (m_blend == 255) {
        timerStart.stop();
        raise();
    }
}

void TForm_StartPage::aNewAlbumExecute()
{
    // Set before close(), because that leads to done(), which emits finished(), and a listener
    // there may read the choice.
    m_choice = Choice::Create;
    close();
}

void TForm_StartPage::aOpenAlbumExecute()
{
    m_choice = Choice::Open;
    close();
}

void TForm_StartPage::aCloseWindowExecute()
{
    m_choice = Choice::None;
    close();
}

void TForm_StartPage::popmenuOpenAlbum_OnPopup()
{
    const QStringList recent = m_recentAlbums ? m_recentAlbums() : QStringList();
    for (int i = 0; i < m_items.size(); ++i) {
        // value() gives an empty string past the end of the list, so with two recent albums the
        // last three items are hidden.
        const QString path = recent.value(i);
        QAction *item = m_items[i];
        item->setData(path);
        item->setText(pathMenuCaption(path));
        // An album whose file is gone stays visible but cannot be chosen.
        item->setEnabled(!path.isEmpty() && QFileInfo::exists(path));
        item->setVisible(!path.isEmpty());
    }
}

void TForm_StartPage::pmOpenAlbumX_OnClick(QAction *item)
{
    m_choice = Choice::OpenFile;
    m_chosen = item;
    close();
}

// Accepting, rejecting and closing the shown dialog all pass through here, so the timer and the
// picture are dealt with in one place.
void TForm_StartPage::done(int result)
{
    timerStart.stop();
    FormClose();
    QDialog::done(result);
}

void TForm_StartPage::FormClose()
{
    // The label and m_picture share the same pixmap data, so both must let go of it before the
    // memory is freed.
    Image1->clear();
    m_picture = QPixmap();
}

} // namespace zv::ws
