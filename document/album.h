#pragma once

#include "document/album_view.h"
#include "document/master_database.h"
#include "document/params.h"
#include "platform/db/database.h"

#include <QString>

#include <functional>
#include <memory>

namespace zv::doc {

// An album file: its connection, its one long transaction and the datasets through which the
// whole program reads and writes it. The transaction is committed only by CommitAlbum (retaining)
// and rolled back (retaining) by UndoToLastCommit; a close without commit rolls back.
class Album {
public:
    using SheetHook = std::function<void()>;

    Album(AlbumView &view, AlbumGeometry &geometry, DbCredentials credentials);
    ~Album();
    Album(const Album &) = delete;
    Album &operator=(const Album &) = delete;

    // Album operations. None throws: failures are logged with their location tags.
    // An album without sheets is refused unless it is one just made from the template, which its
    // maker is about to fill.
    enum class OpenKind { Existing, NewFromTemplate };
    void OpenAlbum(const QString &path, OpenKind kind = OpenKind::Existing);
    void CloseAlbum();
    // Stores the canvas's pending edit and commits retaining. False when the commit failed (the
    // flags then stay set, so the caller can tell the user that changes are not saved).
    bool CommitAlbum();
    void UndoToLastCommit();
    void LoadSheetIntoWorkspace();
    // Reads the sheet's rows: its image row, its objects and their image rows. The image
    // datasets hold the rows of this one sheet only.
    void SelectSheetObjects(int sheetId);
    // Reads the image rows of the selected sheet anew.
    void RefreshBinDatasets(bool sheetImages, bool objectImages);

    // The sheet-change hook: commits, reopens the image rows, selects the sheet's objects, loads
    // the sheet into the canvas and updates the actions. Also called directly after undo.
    void sqlArkuszeAfterScroll();
    // The object cursor's hook: the image row follows the object row.
    void sqlObiektyAfterScroll();

    // The sheet cursor's hook can be replaced (full view, order wizard) or detached (bulk
    // operations, the strip while it fills) and attached again.
    void attachSheetHook();
    void detachSheetHook();
    void setSheetHook(SheetHook hook);
    bool sheetHookAttached() const;

    // The same for the object cursor's hook (the page-layout applier detaches it).
    void attachObjectHook();
    void detachObjectHook();

    // State flags.
    bool AlbumOpen = false;
    bool Modified = false;
    bool SheetOrderChanged = false;
    bool ObjectBinStale = false;
    bool SheetShownOnce = false;
    QString LastAlbumDir;

    QString path() const { return m_path; }
    int currentSheetId() const;

    db::Database &IBDatabaseAlbum() { return m_db; }
    db::Transaction &IBTransactionAlbum() { return m_tr; }
    db::DataSet &sqlArkusze() { return *m_arkusze; }
    db::DataSet &sqlArkuszeBin() { return *m_arkuszeBin; }
    db::DataSet &sqlObiekty() { return *m_obiekty; }
    db::DataSet &sqlObiektyBin() { return *m_obiektyBin; }
    db::DataSet &sqlAlbumParam() { return *m_albumParam; }
    db::Query &sqlQuery1() { return *m_query1; }
    // The album parameters over sqlAlbumParam; installed for the free readers while open.
    AlbumParams &params() { return *m_params; }

    AlbumView &view() { return m_view; }
    AlbumGeometry &geometry() { return m_geometry; }

private:
    void openSteps(const QString &path, OpenKind kind);
    void reopenKeepingRow(db::DataSet &ds);

    AlbumView &m_view;
    AlbumGeometry &m_geometry;
    DbCredentials m_credentials;
    QString m_path;

    db::Database m_db;
    db::Transaction m_tr;
    std::unique_ptr<db::DataSet> m_arkusze;
    std::unique_ptr<db::DataSet> m_arkuszeBin;
    std::unique_ptr<db::DataSet> m_obiekty;
    std::unique_ptr<db::DataSet> m_obiektyBin;
    std::unique_ptr<db::DataSet> m_albumParam;
    std::unique_ptr<db::Query> m_query1;
    std::unique_ptr<AlbumParams> m_params;

    SheetHook m_sheetHook;
    bool m_sheetHookAttached = true;
    bool m_objectHookAttached = true;
};

// The album schema upgrade, run at every open before any album dataset is opened.
class TfrmAktualizacjaDB {
public:
    explicit TfrmAktualizacjaDB(Album &album);

    // False when it failed (logged and shown): the album is then not opened.
    bool UpgradeAlbumSchema();
    bool ColumnExists(const QString &table, const QString &column);
    void AddColumn(const QString &table, const QString &column, const QString &type, const QString &comment);
    void ExecuteAndCommit(const QString &statement);

private:
    Album &m_album;
    db::Query m_sqlQuery1;
};

} // namespace zv::doc
