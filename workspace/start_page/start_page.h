#pragma once

// The two pictures of the lab shown at start: the splash screen while the main window sets
// itself up, and the start page, a modal window with three choices (a new album, an album from
// the file dialog, a recent album). Both pictures come from the data folder's "Images".

#include <QAction>
#include <QDialog>
#include <QPixmap>
#include <QSplashScreen>
#include <QStringList>
#include <QTimer>

#include <functional>

class QLabel;
class QMenu;
class QToolButton;

namespace zv::doc {
class MasterParamSource;
}

namespace zv::ws {

// The [startpage] switches of the master database, each on only when exactly "1".
struct StartPageParams {
    bool splash = true;           // winietka
    bool splashFades = true;      // winietka_przenikanie
    bool splashAlphaOnly = false; // winietka_alfakolor: the picture's alpha alone shapes the splash
    bool startPage = true;        // pokaz
    bool startPageFades = true;   // przenikanie
    bool operator==(const StartPageParams &) const = default;
};
StartPageParams ReadStartPageParams(const doc::MasterParamSource &master);

// A menu caption that shows a path as it stands ("&" would otherwise mark a shortcut letter).
QString pathMenuCaption(const QString &path);

// One step of a fade-in from 0 to 255: up by 16 while at most 238, then 255.
int nextBlendValue(int value);

// The two buttons' left edges: the strip's width less both buttons, in three equal gaps.
std::pair<int, int> startPageButtonLefts(int stripWidth, int button1Width, int button2Width);

// The splash: the lab's picture as a frameless window above everything, no buttons, closed by
// the main window's first-start timer. It takes no focus, so the main window keeps the keys.
class TSplashScreen : public QSplashScreen {
public:
    TSplashScreen();

    // Shows the picture at its size: fading in (through the window opacity) or at once, on an
    // opaque fill or, with alphaOnly, only where the picture's alpha channel is.
    void ShowSplash(const QPixmap &picture, bool fades, bool alphaOnly);
    // Closes the window and drops its picture.
    void CloseSplash();
    int blendValue() const { return m_blend; }
    void fadeTick();

private:
    QTimer m_fade;
    int m_blend = 255;
};

class TForm_StartPage : public QDialog {
public:
    // What the page was closed with.
    enum class Choice { None, Create, Open, OpenFile };

    // recentAlbums: the captions of the main window's recent-album menu, in its order, read
    // whenever the page's own menu opens.
    explicit TForm_StartPage(std::function<QStringList()> recentAlbums, QWidget *parent = nullptr);

    // Loads the data folder's "Images/StartPage2.png"; false when it is missing or cannot be
    // read (logged, no box).
    bool LoadStartPagePicture(const QString &picture);
    // Shows the page modally (through the runner) with or without its fade-in; the choice and,
    // for OpenFile, the chosen menu item (its path in its data) are then in choice() and
    // chosenItem().
    void ShowModal(bool fades);

    Choice choice() const { return m_choice; }
    QString chosenPath() const;
    const QAction *chosenItem() const { return m_chosen; }
    int blendValue() const { return m_blend; }
    bool fading() const { return timerStart.isActive(); }

    // How the page is shown modally: by default exec(); tests put their own driver in (and
    // one that answers at once for windows that are not about the page).
    using Runner = std::function<void(TForm_StartPage &)>;
    static void setRunner(Runner runner);

    // The page's handlers (also driven by tests).
    void timerStartTimer();
    void aNewAlbumExecute();
    void aOpenAlbumExecute();
    void aCloseWindowExecute();
    void popmenuOpenAlbum_OnPopup();
    void pmOpenAlbumX_OnClick(QAction *item);

    QLabel *Image1 = nullptr;
    QWidget *AdvGroupBox1 = nullptr;
    QToolButton *AdvGlowButton1 = nullptr;
    QToolButton *AdvGlowButton2 = nullptr;
    QMenu *popmenuOpenAlbum = nullptr;
    QList<QAction *> menuItems() const { return m_items; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    void FormClose();

    std::function<QStringList()> m_recentAlbums;
    QPixmap m_picture;
    QAction *aNewAlbum = nullptr;
    QAction *aOpenAlbum = nullptr;
    QAction *aCloseWindow = nullptr;
    QList<QAction *> m_items;
    QTimer timerStart;
    int m_blend = 255;
    bool m_fades = false;
    Choice m_choice = Choice::None;
    QAction *m_chosen = nullptr;
};

} // namespace zv::ws
