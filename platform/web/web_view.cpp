#include "platform/web/web_view.h"


#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace zv::web {

void PrepareWebEngine()
{
    // The engine refuses to start its sandbox for the root user.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

bool IsWebAddress(const QUrl &url)
{
    if (url == QUrl(QStringLiteral("about:blank")))
        return true;
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

namespace {

class Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile *profile, WebView *owner) : QWebEnginePage(profile, owner), m_owner(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (!isMainFrame)
            return IsWebAddress(url);
        return m_owner->acceptNavigation(url);
    }
    // No script dialogs and no new windows.
    void javaScriptAlert(const QUrl &, const QString &) override {}
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

private:
    WebView *m_owner;
};

} // namespace

WebView::WebView(QWidget *parent) : QWidget(parent)
{
    m_view = new QWebEngineView(this);
    // Our own profile in memory: no cookies or cache left on disk between windows.
    auto *profile = new QWebEngineProfile(this);
    auto *page = new Page(profile, this);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    m_view->setPage(page);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(page, &QWebEnginePage::loadProgress, this, &WebView::progress);
    // A load started since makes the text a finished load asks for a page's old text.
    connect(page, &QWebEnginePage::loadStarted, this, [this] { ++m_loads; });
    connect(page, &QWebEnginePage::loadFinished, this, [this, page](bool ok) {
        if (m_visited.isEmpty() || m_visited.last() != page->url())
            m_visited.append(page->url());
        emit navigateComplete(page->url());
        page->toHtml([this, ok, load = m_loads](const QString &html) {
            if (load == m_loads)
                m_html = html;
            emit loadFinished(ok);
        });
    });

}

WebView::~WebView()
{
    // The view and the page go before their profile.
    QWebEnginePage *page = m_view->page();
    delete m_view;
    m_view = nullptr;
    delete page;
}

bool WebView::acceptNavigation(const QUrl &url)
{
    if (!IsWebAddress(url))
        return false;
    if (m_before && m_before(url))
        return false;
    return true;
}

void WebView::navigate(const QUrl &url)
{
    if (!IsWebAddress(url))
        return;
    forgetText();
    m_view->setUrl(url);
}

void WebView::back()
{
    if (m_visited.size() < 2)
        return;
    m_visited.removeLast();
    const QUrl previous = m_visited.takeLast();   // put back when it has loaded
    forgetText();
    m_view->setUrl(previous);
}

void WebView::forgetText()
{
    m_html.clear();
    ++m_loads;
}

QUrl WebView::url() const
{
    return m_view->url();
}

void WebView::runJavaScript(const QString &script)
{
    m_view->page()->runJavaScript(script);
}

} // namespace zv::web
