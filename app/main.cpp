// The entry point: one running program per user, the main window, the event loop.
#include "app/form_app_zr8.h"
#include "app/quit_on_signal.h"
#include "app/single_instance.h"
#include "app/zv_application.h"
#include "platform/core/folders.h"
#include "platform/db/database.h"
#include "platform/web/web_view.h"

#include <QMessageBox>

int main(int argc, char **argv)
{
    zv::app::QuitOnSignal::blockSignals();
    zv::web::PrepareWebEngine();
    zv::app::ZvApplication app(argc, argv);
    zv::app::ZvApplication::setIdentity();
    try {
        const QString privateDir = zv::privateBaseDir();
        zv::app::SingleInstance instance(privateDir + QStringLiteral("Qelvox_zr8.instance"));
        if (instance.notifyRunningInstance())
            return 0;
        instance.listen();
        // The embedded engine's lock files stay in a folder of this user's own.
        zv::db::prepareEmbeddedEngine(zv::ensurePrivateFolder(privateDir, QStringLiteral("firebird")));
        zv::db::Database::setCheckerProgram(QCoreApplication::applicationDirPath()
                                            + QStringLiteral("/zorvintelle-check"));

        zv::app::TFormAppZR8 FormAppZR8;
        QObject::connect(&instance, &zv::app::SingleInstance::activationRequested, &FormAppZR8, [&FormAppZR8] {
            FormAppZR8.setWindowState((FormAppZR8.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
            FormAppZR8.show();
            FormAppZR8.raise();
            FormAppZR8.activateWindow();
        });
        zv::app::QuitOnSignal quitOnSignal;
        quitOnSignal.closeOnRequest(FormAppZR8);
        // Whatever the close answered and whichever event loop is running: the program ends.
        QObject::connect(&quitOnSignal, &zv::app::QuitOnSignal::quitRequested, &app, [] { QCoreApplication::exit(0); });
        FormAppZR8.showMaximized();
        // A signal while the first show's boxes were up has closed the window already.
        if (!quitOnSignal.requested())
            app.exec();
    } catch (const zv::Exception &e) {
        QMessageBox::critical(nullptr, QStringLiteral("Zorvintelle"), e.message());
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("Zorvintelle"), QString());
    }
    return 0;
}
