#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

namespace zv::ws {

// Every modal box and file dialog of the program goes through here, so a test can answer them
// instead of blocking on a window nobody will close.
class DialogService {
public:
    enum class Answer { Yes, No, Ok, Cancel };

    struct Request {
        enum class Kind { Warning, Information, Question, OpenFile, OpenUrl, SaveFile, Message, ChooseFolder } kind;
        QString caption;
        QString text;        // OpenUrl: the address
        QStringList filters; // OpenFile, SaveFile: name filters
        QString folder;      // OpenFile, SaveFile: where to start
        QString defaultSuffix; // SaveFile: added to a name typed without one
    };
    // Answers a request instead of showing it: Answer for boxes, a path (or "") for file dialogs.
    struct Reply {
        Answer answer = Answer::Ok;
        QString path;
    };
    using Responder = std::function<Reply(const Request &)>;

    static void setResponder(Responder responder);
    static void setParentWindow(QWidget *parent);

    static void warning(const QString &caption, const QString &text);
    static void information(const QString &caption, const QString &text);
    // A plain box: the text and OK, no icon.
    static void message(const QString &caption, const QString &text);
    static bool question(const QString &caption, const QString &text); // true for Yes
    // A question with Yes, No and Cancel; Cancel also when the box is closed.
    static Answer questionYesNoCancel(const QString &caption, const QString &text);
    static QString openFile(const QString &caption, const QString &folder, const QStringList &filters);
    static QString saveFile(const QString &caption, const QString &folder, const QStringList &filters);
    static QString chooseFolder(const QString &caption, const QString &folder);
    // Asks before replacing an existing file; a name without a suffix gets defaultSuffix.
    static QString saveFile(const QString &caption, const QString &folder, const QStringList &filters,
                            const QString &defaultSuffix);
    // Hands an address to the desktop's "open" (a browser, a mail program); false when the
    // desktop has nothing to open it with. A responder's reply says so by any answer but Ok
    // and Yes.
    static bool openUrl(const QUrl &url);
    // The one way an address of the lab's data or texts is opened: only a web or mail address
    // passes the address check (doc::safeExternalUrl). One that is refused, or that the desktop
    // cannot open (no web browser on the machine), is logged under tag and shown to the user
    // with the address, so they can open it themselves. An empty address offers nothing.
    static void openExternalAddress(const QString &address, const QString &tag);
    // Draws the user back to the program when a long job is done: the information beep, then
    // the main window (the boxes' parent) flashes on the task bar for six blinks of 150 ms.
    static void flashMainWindow();
};

} // namespace zv::ws
