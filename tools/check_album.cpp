// The program's album checker: validates one database file, read-only, in a process of its own,
// so damage that makes the engine hang or crash costs only this process. The user name and the
// password come on standard input (never on the command line). Exit codes: 0 sound, 2 damaged,
// 3 in use, 4 not there, 1 any other failure; the engine's text goes to standard output.
#include "platform/db/database.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: %s <database file>\n", argv[0]);
        return 1;
    }
    QTextStream in(stdin);
    zv::db::ConnectParams params;
    params.path = args[1];
    params.user = in.readLine();
    params.password = in.readLine();
    try {
        zv::db::Database::validateHere(params);
        return 0;
    } catch (const zv::db::DbError &e) {
        std::printf("%s\n", e.engineMessage().toUtf8().constData());
        switch (e.kind()) {
        case zv::Exception::Kind::Locked: return 3;
        case zv::Exception::Kind::NotFound: return 4;
        default: return 2;
        }
    } catch (const zv::Exception &e) {
        std::printf("%s\n", e.message().toUtf8().constData());
        return 1;
    }
}
