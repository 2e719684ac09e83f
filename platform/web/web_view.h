#pragma once

// One wrapper around the embedded browser for every web view of the program. It reports every
// navigation before it happens and lets the caller cancel it, reports page progress and
// completion, and goes back in its history. Only http and https pages are opened (and
// "about:blank"); any other scheme is refused before the engine sees it.

#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>

class QWebEngineView;

namespace zv::web {

// Before the engine starts: as root it runs only without its sandbox. Call before the
// application object is made.
void PrepareWebEngine();

// Whether an address may be opened in a view: http or https with a host, or about:blank.
bool IsWebAddress(const QUrl &url);

class WebView : public QWidget {
    Q_OBJECT
public:
    // True cancels the navigation: the view stays on its page.
    using BeforeNavigate = std::function<bool(const QUrl &url)>;

    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    void setBeforeNavigate(BeforeNavigate hook) { m_before = std::move(hook); }
    void navigate(const QUrl &url);
    void back();
    QUrl url() const;
    // The text of the page as its last load left it (a refused load leaves the page that was there); empty from a navigate() or back()
    // until the page it opens has loaded.
    QString html() const { return m_html; }
    // Runs a script in the page (tests use it to click a link the way a user does).
    void runJavaScript(const QString &script);
    QWebEngineView *view() const { return m_view; }

    // Called by the page for each request (the engine's thread of control is ours).
    bool acceptNavigation(const QUrl &url);

signals:
    void progress(int percent);
    void navigateComplete(const QUrl &url);
    void loadFinished(bool ok);

private:
    QWebEngineView *m_view = nullptr;
    void forgetText();

    BeforeNavigate m_before;
    QString m_html;
    quint64 m_loads = 0;
    // The pages shown, oldest first: going back loads the one before anew, since the engine's
    // own history step does not complete here.
    QList<QUrl> m_visited;
};

} // namespace zv::web
