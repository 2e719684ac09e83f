#include "document/album.h"

#include "document/lang_text.h"
#include "document/log.h"

#include <QFileInfo>

namespace zv::doc {

namespace {

// The engine's cache for an album: 4 MB at the template's 16 KB pages. The photos' blobs are read
// once into the datasets; the engine's default (2048 pages) kept up to 32 MB of them again.
constexpr int kAlbumCachePages = 256;

// What an album may hold, as the template (data/album.sql) makes it: its tables with the type of
// each column, and no code of its own. A file that holds anything else is refused before any
// statement touches its tables.
struct TemplateColumn {
    const char *name;
    int fieldType; // RDB$FIELD_TYPE: 8 INTEGER, 14 CHAR, 16 BIGINT/NUMERIC(18,x), 37 VARCHAR, 261 BLOB
};
struct TemplateTable {
    const char *name;
    std::vector<TemplateColumn> columns;
};
const std::vector<TemplateTable> &templateTables()
{
    static const std::vector<TemplateTable> tables = {
        {"ARKUSZE", {{"ID", 8}, {"KOLEJ", 8}, {"UKLAD", 14}, {"PARAMS", 37}, {"MINIATURA", 261}}},
        {"ARKUSZEBIN",
         {{"ID", 8}, {"ARKUSZID", 8}, {"FULLBIN1", 261}, {"FULLBIN2", 261}, {"VIEWBIN1", 261}, {"VIEWBIN2", 261},
          {"TEXTURA1", 261}, {"TEXTURA2", 261}}},
        {"OBIEKTY",
         {{"ID", 8}, {"ARKUSZ_ID", 8}, {"KOLEJ", 8}, {"TYP", 37}, {"POZX", 8}, {"POZY", 8}, {"SZER", 8}, {"WYS", 8},
          {"OBROT", 8}, {"KRYCIE", 8}, {"PLIK", 37}, {"PARAMS", 37}}},
        // TRESC is added by the schema upgrade when an earlier album lacks it.
        {"OBIEKTYBIN",
         {{"ID", 8}, {"OBIEKTID", 8}, {"FULLBIN", 261}, {"VIEWBIN", 261}, {"TEXTURA", 261}, {"TEXCIEN", 261}}},
        {"PARAMETRY", {{"ID", 8}, {"SEKCJA", 37}, {"PARAMETR", 37}, {"WARTOSC", 37}}},
        {"KALKULATOR", {{"ID", 8}, {"NAZWA", 37}, {"TEKST", 37}, {"CENA", 16}, {"TYPCENY", 14}}},
        {"OPCJE",
         {{"ID", 8}, {"KOLEJ", 8}, {"NAZWA", 37}, {"WARTOSC", 37}, {"TYP", 37}, {"MASKA", 37}, {"VMIN", 8},
          {"VMAX", 8}, {"OPIS", 37}, {"SYMBOL", 37}}},
    };
    return tables;
}

// Rows read into the buffered datasets at most; an album past them is refused, not read whole.
constexpr int kMaxSheets = 2000;
constexpr int kMaxObjectRows = 200000;
constexpr int kMaxParameters = 20000;

// A refusal with its plain text for the user; shown when the user has not been told already.
class AlbumRefused : public Exception {
public:
    explicit AlbumRefused(const QString &text, bool shown = false) : Exception(text), m_shown(shown) {}
    bool shown() const { return m_shown; }

private:
    bool m_shown;
};

// Looks at the catalogue only (never at the album's own tables), so nothing of the file's
// design runs or is parsed before it is known to be an album. Beside the tables and columns it
// must have, it may hold nothing the engine would work out while the program reads or writes it:
// no triggers (check constraints are triggers too; only the engine's own and those of the
// template's references are allowed), procedures or functions, and in the album's tables no
// computed columns, domain checks or expression indices, any of which can make a single read
// or write of a crafted file take as long as its author likes.
void checkAlbumShape(db::Transaction &tr)
{
    const int code = db::selectValue(tr, QStringLiteral(
                                             "select (select count(*) from RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG, 0) not in (1, 4))"
                                             " + (select count(*) from RDB$PROCEDURES where coalesce(RDB$SYSTEM_FLAG, 0) = 0)"
                                             " + (select count(*) from RDB$FUNCTIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0)"
                                             " from RDB$DATABASE"))
                         .toInt();
    if (code > 0)
        throw AlbumRefused(QStringLiteral("The file holds triggers, checks, procedures or functions that an album never "
                                          "has; it is not opened."));
    db::Query shape(tr);
    shape.setSql(QStringLiteral(
        "select case when coalesce(r.RDB$RELATION_TYPE, 0) = 0 and r.RDB$VIEW_BLR is null and "
        "r.RDB$EXTERNAL_FILE is null then 1 else 0 end as PLAIN,"
        " (select count(*) from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"
        "  where rf.RDB$RELATION_NAME = r.RDB$RELATION_NAME"
        "  and (f.RDB$COMPUTED_BLR is not null or f.RDB$VALIDATION_BLR is not null)) as WORKED_OUT,"
        " (select count(*) from RDB$INDICES i where i.RDB$RELATION_NAME = r.RDB$RELATION_NAME"
        "  and i.RDB$EXPRESSION_BLR is not null) as EXPRESSION_INDICES"
        " from RDB$RELATIONS r where r.RDB$RELATION_NAME = :t"));
    for (const TemplateTable &t : templateTables()) {
        const QString table = QString::fromLatin1(t.name);
        shape.bind(QStringLiteral("t"), table);
        shape.exec();
        if (!shape.next())
            throw AlbumRefused(QStringLiteral("The file is not an album (it has no table %1).").arg(table));
        const bool plain = shape.asInt(QStringLiteral("PLAIN")) == 1;
        const bool workedOut =
            shape.asInt(QStringLiteral("WORKED_OUT")) > 0 || shape.asInt(QStringLiteral("EXPRESSION_INDICES")) > 0;
        shape.close();
        if (!plain)
            throw AlbumRefused(QStringLiteral("The file is not an album (%1 is not a plain table).").arg(table));
        if (workedOut)
            throw AlbumRefused(QStringLiteral("The file is not an album (%1 has computed or checked columns or "
                                              "expression indices).")
                                   .arg(table));
        for (const TemplateColumn &c : t.columns) {
            const QVariant type = db::selectValue(
                tr,
                QStringLiteral("select case when f.RDB$COMPUTED_BLR is null then f.RDB$FIELD_TYPE else -1 end"
                               " from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"
                               " where rf.RDB$RELATION_NAME = :t and rf.RDB$FIELD_NAME = :c"),
                {{QStringLiteral("t"), table}, {QStringLiteral("c"), QString::fromLatin1(c.name)}});
            if (type.isNull() || type.toInt() != c.fieldType)
                throw AlbumRefused(
                    QStringLiteral("The file is not an album (column %1.%2 is missing or of another type).")
                        .arg(table, QString::fromLatin1(c.name)));
        }
    }
}

// The generator writes a new album without syncing each page and turns that back on when it is
// done; a generation that was killed leaves the file so, and every later edit of it would reach
// the disk only when the system gets round to it. Such an album gets synced writes back.
void restoreForcedWrites(db::Database &db, const db::ConnectParams &params)
{
    try {
        if (db.forcedWritesOn())
            return;
        db::Database::setForcedWrites(params, true);
        LogError(QStringLiteral("U1.OA.1112"),
                 QStringLiteral("The album %1 was left without synced writes (a generation that did not end?); "
                                "they are on again.")
                     .arg(params.path));
    } catch (const Exception &e) {
        // The album still opens; its writes just are not synced.
        LogError(QStringLiteral("U1.OA.1112"), e.message());
    }
}

QString folderOf(const QString &path)
{
    QString dir = QFileInfo(path).absolutePath();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}
} // namespace

Album::Album(AlbumView &view, AlbumGeometry &geometry, DbCredentials credentials)
    : m_view(view), m_geometry(geometry), m_credentials(std::move(credentials)), m_tr(m_db)
{
    m_arkusze = std::make_unique<db::DataSet>(m_tr, QStringLiteral("ARKUSZE"));
    m_arkusze->setSelectSql(QStringList{QStringLiteral("select *"), QStringLiteral("from ARKUSZE"),
                                        QStringLiteral("order by KOLEJ")});
    m_arkusze->setGenerator(QStringLiteral("GEN_ARKUSZE_ID"), db::DataSet::GeneratorMode::AtNewRecord);

    m_arkuszeBin = std::make_unique<db::DataSet>(m_tr, QStringLiteral("ARKUSZEBIN"));
    // The image rows of one sheet at a time (SelectSheetObjects): a sheet change reads its own
    // rows, never the whole album's.
    m_arkuszeBin->setSelectSql(QStringLiteral("select * from ARKUSZEBIN where ARKUSZID = :arkid"));
    m_arkuszeBin->setParam(QStringLiteral("arkid"), 0);
    m_arkuszeBin->setGenerator(QStringLiteral("GEN_ARKUSZEBIN_ID"), db::DataSet::GeneratorMode::AtPost);

    m_obiekty = std::make_unique<db::DataSet>(m_tr, QStringLiteral("OBIEKTY"));
    m_obiekty->setSelectSql(QStringList{QStringLiteral("select *"), QStringLiteral("from OBIEKTY"),
                                        QStringLiteral("where ARKUSZ_ID = :arkid"),
                                        QStringLiteral("order by KOLEJ, ID")});
    m_obiekty->setGenerator(QStringLiteral("GEN_OBIEKTY_ID"), db::DataSet::GeneratorMode::AtPost);

    m_obiektyBin = std::make_unique<db::DataSet>(m_tr, QStringLiteral("OBIEKTYBIN"));
    m_obiektyBin->setSelectSql(QStringList{QStringLiteral("select b.*"), QStringLiteral("from OBIEKTY o"),
                                           QStringLiteral("join OBIEKTYBIN b on b.OBIEKTID = o.ID"),
                                           QStringLiteral("where o.ARKUSZ_ID = :arkid")});
    m_obiektyBin->setParam(QStringLiteral("arkid"), 0);
    m_obiektyBin->setGenerator(QStringLiteral("GEN_OBIEKTYBIN_ID"), db::DataSet::GeneratorMode::AtPost);

    m_albumParam = std::make_unique<db::DataSet>(m_tr, QStringLiteral("PARAMETRY"));
    m_albumParam->setSelectSql(QStringLiteral("select * from PARAMETRY"));
    m_albumParam->setGenerator(QStringLiteral("GEN_PARAMETRY_ID"), db::DataSet::GeneratorMode::AtNewRecord);

    m_arkusze->setRowLimit(kMaxSheets);
    m_arkuszeBin->setRowLimit(kMaxSheets);
    m_obiekty->setRowLimit(kMaxObjectRows);
    m_obiektyBin->setRowLimit(kMaxObjectRows);
    m_albumParam->setRowLimit(kMaxParameters);

    m_query1 = std::make_unique<db::Query>(m_tr);
    m_params = std::make_unique<AlbumParams>(*m_albumParam);

    m_sheetHook = [this] { sqlArkuszeAfterScroll(); };
    attachSheetHook();
    attachObjectHook();
}

Album::~Album()
{
    if (currentAlbumParams() == m_params.get())
        setCurrentAlbumParams(nullptr);
    // Closing without a commit rolls back; the owner commits first when it means to keep edits.
    try {
        if (m_db.connected())
            m_db.disconnect();
    } catch (const Exception &) {
    }
}

int Album::currentSheetId() const
{
    if (!m_arkusze->isOpen() || m_arkusze->isEmpty())
        return 0;
    return m_arkusze->asInt(QStringLiteral("ID"));
}

void Album::attachSheetHook()
{
    m_sheetHookAttached = true;
    m_arkusze->setAfterScroll([this](db::DataSet &) {
        if (m_sheetHook)
            m_sheetHook();
    });
}

void Album::detachSheetHook()
{
    m_sheetHookAttached = false;
    m_arkusze->setAfterScroll({});
}

void Album::setSheetHook(SheetHook hook)
{
    m_sheetHook = hook ? std::move(hook) : SheetHook([this] { sqlArkuszeAfterScroll(); });
}

bool Album::sheetHookAttached() const
{
    return m_sheetHookAttached;
}

void Album::attachObjectHook()
{
    m_objectHookAttached = true;
    m_obiekty->setAfterScroll([this](db::DataSet &) { sqlObiektyAfterScroll(); });
}

void Album::detachObjectHook()
{
    m_objectHookAttached = false;
    m_obiekty->setAfterScroll({});
}

void Album::OpenAlbum(const QString &path, OpenKind kind)
{
    try {
        openSteps(path, kind);
    } catch (const Exception &e) {
        try {
            if (m_db.connected())
                m_db.disconnect();
        } catch (const Exception &) {
        }
        if (currentAlbumParams() == m_params.get())
            setCurrentAlbumParams(nullptr);
        QString text = e.message();
        if (e.kind() == Exception::Kind::Locked)
            text = QStringLiteral("The album is open in another program (or another window of this one). Close "
                                  "it there and try again.");
        else if (const auto *db = dynamic_cast<const db::DbError *>(&e);
                 db && db->operation().startsWith(QStringLiteral("The database")))
            text = QStringLiteral("The album file is damaged and cannot be opened. The file has been left as it "
                                  "is.\n") + db->engineMessage();
        const auto *refused = dynamic_cast<const AlbumRefused *>(&e);
        LogError(QStringLiteral("U1.OA.1110"), LangText(1002) + u'\n' + text, !(refused && refused->shown()));
    }
    // Whatever happened above.
    AlbumOpen = m_db.connected() && currentSheetId() != 0;
    if (!m_db.connected())
        m_path.clear();
    m_view.placeThumbBar();
    Modified = false;
    SheetOrderChanged = false;
}

void Album::openSteps(const QString &path, OpenKind kind)
{
    CloseAlbum();
    m_view.showWorkPanel(true);

    // An absolute path: never an alias of the engine's, never a host.
    db::ConnectParams params;
    params.path = QFileInfo(path).absoluteFilePath();
    params.user = m_credentials.user;
    params.password = m_credentials.password;
    params.cachePages = kAlbumCachePages;
    // Damage is found before the engine works on the file: a damaged page met later can leave
    // the engine unable to let the file go.
    db::Database::validate(params);
    m_db.connect(params);
    m_path = path;

    checkAlbumShape(m_tr);
    if (kind == OpenKind::Existing)
        restoreForcedWrites(m_db, params);
    // An album that missed its upgrade would show its texts and calendars empty (their content
    // is still in the earlier column) and the next store would write them so: it is not opened.
    // The upgrade's own box has told the user.
    if (!TfrmAktualizacjaDB(*this).UpgradeAlbumSchema())
        throw AlbumRefused(QStringLiteral("The album could not be brought up to date."), true);

    m_albumParam->open();
    setCurrentAlbumParams(m_params.get());
    // No sheet yet: the first sheet's hook selects its rows.
    for (db::DataSet *bin : {m_arkuszeBin.get(), m_obiektyBin.get()}) {
        bin->setParam(QStringLiteral("arkid"), 0);
        bin->open();
    }
    m_geometry.setupAlbumGeometry(*this);
    m_view.bindOptionsFrame(*this);

    SheetShownOnce = false;
    // Opening lands on the first sheet, which runs the sheet-change hook.
    m_arkusze->open();
    if (m_arkusze->isEmpty() && kind == OpenKind::Existing)
        throw AlbumRefused(QStringLiteral("The album holds no sheets."));

    m_view.loadPriceList(m_geometry.productId());
    m_view.fillThumbBar(*this);
    m_view.refreshUsedPhotoMarks();
    m_view.setAlbumCaption(QFileInfo(path).fileName());
    LastAlbumDir = folderOf(path);
    m_view.addRecentAlbum(path);
}

void Album::CloseAlbum()
{
    m_view.showWorkPanel(false);
    m_view.clearOptionsFrame();
    if (m_db.connected())
        m_db.disconnect(); // the open transaction rolls back
    m_path.clear();
    if (currentAlbumParams() == m_params.get())
        setCurrentAlbumParams(nullptr);
    m_geometry.clearCurrentGeometry();
    m_view.clearScene();
    m_view.clearThumbBar();
    m_view.clearUsedPhotoMarks();
    m_view.setLayoutsMask(QStringLiteral("*.layoutNULL"));
    m_view.setAlbumCaption(QString());
    AlbumOpen = false;
    m_view.placeThumbBar();
}

bool Album::CommitAlbum()
{
    try {
        m_view.commitSelectedObject();
        if (m_tr.active())
            m_tr.commitRetaining();
        RefreshBinDatasets(false, ObjectBinStale);
        Modified = false;
        SheetOrderChanged = false;
        return true;
    } catch (const Exception &e) {
        LogError(QStringLiteral("U1.ZT.1135"), e.message(), false);
        return false;
    }
}

void Album::UndoToLastCommit()
{
    try {
        if (m_tr.active()) {
            m_tr.rollbackRetaining();
            if (m_arkusze->isOpen() && !m_arkusze->isEmpty())
                m_arkusze->refresh();
            if (SheetOrderChanged) {
                const int id = currentSheetId();
                detachSheetHook();
                struct Reattach {
                    Album &a;
                    ~Reattach() { a.attachSheetHook(); }
                } reattach{*this};
                m_arkusze->close();
                m_arkusze->open();
                m_arkusze->locate(QStringLiteral("ID"), id);
                m_view.fillThumbBar(*this);
            }
        }
    } catch (const Exception &e) {
        LogError(QStringLiteral("U1.WT.1554"), e.message(), true);
    }
    Modified = false;
    SheetOrderChanged = false;
}

void Album::LoadSheetIntoWorkspace()
{
    m_geometry.selectCurrentGeometry(*this);
    m_view.loadSheetIntoScene();
    if (SheetShownOnce)
        m_view.redrawScene();
    SheetShownOnce = true;
}

void Album::SelectSheetObjects(int sheetId)
{
    // The image rows first: opening the objects places the object image row by its hook.
    for (db::DataSet *bin : {m_arkuszeBin.get(), m_obiektyBin.get()}) {
        bin->close();
        bin->setParam(QStringLiteral("arkid"), sheetId);
        bin->open();
    }
    ObjectBinStale = false;
    m_obiekty->close();
    m_obiekty->setParam(QStringLiteral("arkid"), sheetId);
    m_obiekty->open();
}

void Album::reopenKeepingRow(db::DataSet &ds)
{
    const bool hadRow = ds.isOpen() && !ds.isEmpty();
    const QVariant id = hadRow ? ds.value(QStringLiteral("ID")) : QVariant();
    ds.close();
    ds.open();
    if (hadRow)
        ds.locate(QStringLiteral("ID"), id);
}

void Album::RefreshBinDatasets(bool sheetImages, bool objectImages)
{
    if (sheetImages)
        reopenKeepingRow(*m_arkuszeBin);
    if (objectImages) {
        reopenKeepingRow(*m_obiektyBin);
        ObjectBinStale = false;
    }
}

void Album::sqlArkuszeAfterScroll()
{
    const int sheetId = currentSheetId();
    m_view.selectThumb(m_arkusze->recNo());
    {
        BusyCursor busy(m_view);
        CommitAlbum();
        SelectSheetObjects(sheetId);
        LoadSheetIntoWorkspace();
        m_view.updateLayoutsFrameMask();
        m_view.focusWorkPanel();
    }
    m_view.updateActions();
}

void Album::sqlObiektyAfterScroll()
{
    if (m_obiekty->isEmpty())
        return;
    m_obiektyBin->locate(QStringLiteral("OBIEKTID"), m_obiekty->asInt(QStringLiteral("ID")));
}

// --- Schema upgrade ---------------------------------------------------------------------------

TfrmAktualizacjaDB::TfrmAktualizacjaDB(Album &album) : m_album(album), m_sqlQuery1(album.IBTransactionAlbum()) {}

bool TfrmAktualizacjaDB::ColumnExists(const QString &table, const QString &column)
{
    m_sqlQuery1.close();
    m_sqlQuery1.clearBindings();
    m_sqlQuery1.setSql(QStringList{
        QStringLiteral("select"), QStringLiteral("  RDB$FIELD_NAME as POLE"), QStringLiteral("from"),
        QStringLiteral("  RDB$RELATION_FIELDS"), QStringLiteral("where"),
        QStringLiteral("  RDB$RELATION_NAME = :tablename"), QStringLiteral("  and"),
        QStringLiteral("  RDB$FIELD_NAME = :columnname")});
    m_sqlQuery1.bind(QStringLiteral("tablename"), table);
    m_sqlQuery1.bind(QStringLiteral("columnname"), column);
    m_sqlQuery1.exec();
    const bool exists = m_sqlQuery1.next() && m_sqlQuery1.asString(QStringLiteral("POLE")).trimmed() == column;
    m_sqlQuery1.close();
    return exists;
}

void TfrmAktualizacjaDB::AddColumn(const QString &table, const QString &column, const QString &type,
                                   const QString &comment)
{
    // Table, column and type are the program's own names; DDL cannot take them as parameters.
    m_sqlQuery1.close();
    m_sqlQuery1.clearBindings();
    m_sqlQuery1.setSql(QStringList{QStringLiteral("ALTER TABLE ") + table,
                                   QStringLiteral("ADD ") + column + u' ' + type});
    m_sqlQuery1.exec();
    m_sqlQuery1.close();
    if (!comment.isEmpty()) {
        QString quoted = comment;
        quoted.replace(u'\'', QStringLiteral("''"));
        ExecuteAndCommit(QStringLiteral("COMMENT ON COLUMN ") + table + u'.' + column + QStringLiteral(" IS '")
                         + quoted + u'\'');
    }
    m_album.CommitAlbum();
}

void TfrmAktualizacjaDB::ExecuteAndCommit(const QString &statement)
{
    m_sqlQuery1.close();
    m_sqlQuery1.clearBindings();
    m_sqlQuery1.setSql(statement);
    m_sqlQuery1.exec();
    m_sqlQuery1.close();
    if (!m_album.CommitAlbum())
        throw Exception(QStringLiteral("The album could not be committed after: %1").arg(statement));
}

bool TfrmAktualizacjaDB::UpgradeAlbumSchema()
{
    try {
        if (!ColumnExists(QStringLiteral("OBIEKTYBIN"), QStringLiteral("TRESC")))
            AddColumn(QStringLiteral("OBIEKTYBIN"), QStringLiteral("TRESC"),
                      QStringLiteral("BLOB SUB_TYPE 1 SEGMENT SIZE 80 CHARACTER SET UNICODE_FSS"),
                      QStringLiteral("Tresc obiektu typu Tekst/Kalendarz"));
        // Texts and calendars of the earlier schema kept their content in FULLBIN. The copy
        // takes only rows whose content has not been moved yet, so an upgrade interrupted after
        // the column was added is completed at the next open and a current album is left alone.
        const QString pending = QStringLiteral(
            "from OBIEKTYBIN where TRESC is null and FULLBIN is not null and OBIEKTID in "
            "(select ID from OBIEKTY where TYP = 'TEKST' or TYP = 'KALENDARZ')");
        m_sqlQuery1.close();
        m_sqlQuery1.clearBindings();
        m_sqlQuery1.setSql(QStringLiteral("select count(*) as N ") + pending);
        m_sqlQuery1.exec();
        const bool needed = m_sqlQuery1.next() && m_sqlQuery1.asInt(QStringLiteral("N")) > 0;
        m_sqlQuery1.close();
        if (needed)
            ExecuteAndCommit(QStringLiteral("update OBIEKTYBIN set TRESC = FULLBIN where TRESC is null and "
                                            "FULLBIN is not null and OBIEKTID in (select ID from OBIEKTY "
                                            "where TYP = 'TEKST' or TYP = 'KALENDARZ')"));
    } catch (const Exception &e) {
        LogError(QStringLiteral("ADB.ADB.39"),
                 QStringLiteral("The album could not be brought up to date, so it is not opened: its texts and "
                                "calendars would be empty. The file has been left as it is.\n")
                     + e.message(),
                 true);
        return false;
    }
    return true;
}

} // namespace zv::doc
