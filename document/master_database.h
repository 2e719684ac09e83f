#pragma once

#include "document/params.h"
#include "platform/db/database.h"

#include <QString>

#include <array>

namespace zv::doc {

// The database user name and password of the album and master connections: a setting of the
// edition, never a constant of the program.
struct DbCredentials {
    QString user;
    QString password;
};

// "MASTER20.FDB" in the data folder.
QString masterDatabasePath(const QString &dataDir);
// The edition's configuration file in the data folder: "Zorvintelle.cfg".
QString editionConfigPath(const QString &dataDir);

// The database user name and password of the edition: keys "User" and "Password" of section
// "Database" in its configuration file. The file is only read. Throws zv::Exception (NotFound)
// when the file is missing, since no connection can be made without it.
DbCredentials readDbCredentials(const QString &configPath);

// What the main window hands out from the master parameters once it is up (the first-start
// timer): the company identifier, each library panel's file actions and download address, the
// logo's link and the wizard's photo step.
struct MainWindowMasterParams {
    struct Panel {
        QString letters;          // "O" open, "A" add, "R" replace, "D" delete
        QString downloadAddress;  // the gallery; empty hides the download action
        bool operator==(const Panel &) const = default;
    };
    QString CompanyId;            // firma/kident
    // Photos, themes, frames, masks, effects, cliparts, calendars, layouts.
    std::array<Panel, 8> panels;
    QString LogoHint;             // firma/www: the logo's hint and link
    bool LogoHandCursor = false;  // when there is a link
    bool SkipPhotosStep = false;  // inne_wizard/skip_step_photos exactly "1"
};
MainWindowMasterParams ReadMainWindowMasterParams(const MasterParamSource &master);

// The lab's master database: connected once at start, only ever read, closed at exit. Every
// master query of the program runs on its connection and transaction.
class MasterDatabase {
public:
    MasterDatabase();
    ~MasterDatabase();
    MasterDatabase(const MasterDatabase &) = delete;
    MasterDatabase &operator=(const MasterDatabase &) = delete;

    // Connects the file and opens the parameter dataset. Nothing is caught: a missing file or a
    // refused connection raises to the start-up block.
    void ConnectMaster(const QString &path, const DbCredentials &credentials);
    void Disconnect();
    bool connected() const;

    db::Database &IBDatabaseMaster() { return m_db; }
    db::Transaction &IBTransactionMaster() { return m_tr; }
    db::DataSet &sqlMasterParam() { return m_sqlMasterParam; }
    // The readers over sqlMasterParam: defaults until connected.
    const MasterParams &params() const { return m_params; }

private:
    db::Database m_db;
    db::Transaction m_tr;
    db::DataSet m_sqlMasterParam;
    MasterParams m_params;
};

} // namespace zv::doc
