/*
 * Sends each box, file picker and address to an installed responder when there is one, and
 * otherwise to the matching Qt dialog or desktop service. Two function-local statics hold the
 * whole state: the responder and the window that owns the boxes. The responder is tested anew on
 * each call, so installing or clearing one takes effect at once. Opening an external address is
 * built from the other calls here, so its result and its warning reach the responder too; the beep
 * and task bar flash do not.
 */
#include "workspace/common/dialog_service.h"

#include "document/external_address.h"
#include "document/log.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

namespace zv::ws {

namespace {
// The static is built on first use, so a responder can be set from any other file's start-up code.
// An empty function means that real dialogs are shown.
DialogService::Responder &responder()
{
    static DialogService::Responder r;
    return r;
}
// QPointer turns null when the window is destroyed, so later boxes open without a parent instead
// of using a dangling pointer.
QPointer<QWidget> &parentWindow()
{
    static QPointer<QWidget> p;
    return p;
}
} // namespace

// Passing an empty function brings the real dialogs back.
void DialogService::setResponder(Responder r)
{
    responder() = std::move(r);
}

void DialogService::setParentWindow(QWidget *parent)
{
    parentWindow() = parent;
}

void DialogService::warning(const QString &caption, const QString &text)
{
    if (responder()) {
        responder()({Request::Kind::Warning, caption, text, {}, {}});
        return;
    }
    QMessageBox::warning(parentWindow(), caption, text);
}

void DialogService::information(const QString &caption, const QString &text)
{
    if (responder()) {
        responder()({Request::Kind::Information, caption, text, {}, {}});
        return;
    }
    QMessageBox::information(parentWindow(), caption, text);
}

void DialogService::message(const QString &caption, const QString &text)
{
    if (responder()) {
        responder()({Request::Kind::Message, caption, text, {}, {}});
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parentWindow());
    box.exec();
}

bool DialogService::question(const QString &caption, const QString &text)
{
    // Only Yes counts as agreement: a Reply left at its default carries Ok and so gives false.
    if (responder())
        return responder()({Request::Kind::Question, caption, text, {}, {}}).answer == Answer::Yes;
    return QMessageBox::question(parentWindow(), caption, text, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

DialogService::Answer DialogService::questionYesNoCancel(const QString &caption, const QString &text)
{
    // The reply's answer is passed on unchanged, so a default Reply gives Ok here, a value the
    // real box below does not produce.
    if (responder())
        return responder()({Request::Kind::Question, caption, text, {}, {}}).answer;
    const auto button = QMessageBox::question(parentWindow(), caption, text,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return button == QMessageBox::Yes ? Answer::Yes : button == QMessageBox::No ? Answer::No : Answer::Cancel;
}

QString DialogService::openFile(const QString &caption, const QString &folder, const QStringList &filters)
{
    if (responder())
        return responder()({Request::Kind::OpenFile, caption, {}, filters, folder}).path;
    // Qt takes the filters as one string, so {"A (*.a)", "B (*.b)"} becomes "A (*.a);;B (*.b)". A
    // cancelled dialog gives an empty string.
    return QFileDialog::getOpenFileName(parentWindow(), caption, folder, filters.join(QStringLiteral(";;")));
}

QString DialogService::saveFile(const QString &caption, const QString &folder, const QStringList &filters)
{
    if (responder())
        return responder()({Request::Kind::SaveFile, caption, {}, filters, folder}).path;
    return QFileDialog::getSaveFileName(parentWindow(), caption, folder, filters.join(QStringLiteral(";;")));
}

QString DialogService::chooseFolder(const QString &caption, const QString &folder)
{
    if (responder())
        return responder()({Request::Kind::ChooseFolder, caption, {}, {}, folder}).path;
    return QFileDialog::getExistingDirectory(parentWindow(), caption, folder);
}

QString DialogService::saveFile(const QString &caption, const QString &folder, const QStringList &filters,
                                const QString &defaultSuffix)
{
    // The suffix is only handed over in the request; the path in the reply is returned as it is,
    // with nothing appended.
    if (responder())
        return responder()({Request::Kind::SaveFile, caption, {}, filters, folder, defaultSuffix}).path;
    // A dialog object is needed because the static getSaveFileName takes no default suffix. With
    // the suffix "pdf", a typed "plan" comes back as "plan.pdf".
    QFileDialog dialog(parentWindow(), caption, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace zv::ws

namespace zv::ws {

bool DialogService::openUrl(const QUrl &url)
{
    if (responder()) {
        const Answer answer = responder()({Request::Kind::OpenUrl, {}, url.toString(), {}, {}}).answer;
        // Ok is the default answer, so a responder that returns an empty Reply reports the address
        // as opened.
        return answer == Answer::Ok || answer == Answer::Yes;
    }
    return QDesktopServices::openUrl(url);
}

void DialogService::flashMainWindow()
{
    QApplication::beep();
    // The beep sounds even without a parent window; only the flash needs one. The duration is 900
    // ms in total.
    if (QWidget *window = parentWindow())
        QApplication::alert(window, 6 * 150);
}

void DialogService::openExternalAddress(const QString &address, const QString &tag)
{
    if (address.trimmed().isEmpty())
        return;
    // An empty optional means the address was refused. The else branch below dereferences it only
    // when it holds a value, and an empty problem text afterwards stands for success.
    const std::optional<QUrl> url = doc::safeExternalUrl(address);
    QString problem;
    if (!url)
        problem = QStringLiteral("This is not a web or mail address, so it is not opened:\n") + address;
    else if (!openUrl(*url))
        problem = QStringLiteral("The address could not be opened: no web browser or mail program was found on "
                                 "this computer. Open it yourself:\n")
                  + url->toString();
    if (problem.isEmpty())
        return;
    doc::LogError(tag, problem);
    warning(tag, problem);
}

} // namespace zv::ws
