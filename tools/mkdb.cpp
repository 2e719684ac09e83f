// Builds a database file from an SQL script:
//   zv-mkdb [--page-size N] script.sql out.fdb [user password]
// The file is made under a temporary name and moved into place, so a failed build leaves none.
#include "platform/core/folders.h"
#include "platform/db/database.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

// Takes the page-size option out of the arguments first, so that script, output, user and password
// can be read by fixed position. The embedded engine is prepared before the first database call,
// and the script is read before any database is created. Returns 2 for bad arguments, 1 when a
// step throws zv::Exception.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    int pageSize = 8192;
    if (const qsizetype at = args.indexOf(QStringLiteral("--page-size")); at > 0 && at + 1 < args.size()) {
        pageSize = args[at + 1].toInt();
        args.remove(at, 2);
    }
    // Text that is not a number became 0 in toInt(), so it is refused here too. The count of 3
    // includes the program name.
    if (args.size() < 3 || (pageSize != 4096 && pageSize != 8192 && pageSize != 16384)) {
        std::fprintf(stderr, "usage: zv-mkdb [--page-size 4096|8192|16384] script.sql out.fdb [user password]\n");
        return 2;
    }
    try {
        zv::db::prepareEmbeddedEngine(zv::ensurePrivateFolder(zv::privateBaseDir(), QStringLiteral("firebird")));
        QFile script(args[1]);
        if (!script.open(QIODevice::ReadOnly))
            throw zv::Exception(QStringLiteral("Cannot read %1").arg(args[1]), zv::Exception::Kind::IO);
        const QString sql = QString::fromUtf8(script.readAll());

        const QString out = args[2];
        const QString tmp = out + QStringLiteral(".building");
        // A leftover from an interrupted run would otherwise occupy the path that create() is
        // given.
        QFile::remove(tmp);
        zv::db::ConnectParams params;
        params.path = tmp;
        params.user = args.size() > 3 ? args[3] : QStringLiteral("sysdba");
        params.password = args.size() > 4 ? args[4] : QString();
        zv::db::Database::create(params, pageSize);
        {
            zv::db::Database db;
            db.connect(params);
            zv::db::Transaction tr(db);
            zv::db::executeScript(tr, sql);
            db.disconnect();
        }
        // QFile::rename() does not overwrite, so an existing output has to go first.
        QFile::remove(out);
        if (!QFile::rename(tmp, out))
            throw zv::Exception(QStringLiteral("Cannot move %1 into place").arg(out), zv::Exception::Kind::IO);
    } catch (const zv::Exception &e) {
        std::fprintf(stderr, "zv-mkdb: %s\n", e.what());
        return 1;
    }
    return 0;
}
