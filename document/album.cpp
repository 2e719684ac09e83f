#include "document/album.h"

#include "document/lang_text.h"
#include "document/log.h"

#include <QFileInfo>

namespace zv::doc {

namespace {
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
    m_arkuszeBin->setSelectSql(QStringLiteral("select * from ARKUSZEBIN"));
    m_arkuszeBin->setGenerator(QStringLiteral("GEN_ARKUSZEBIN_ID"), db::DataSet::GeneratorMode::AtPost);

    m_obiekty = std::make_unique<db::DataSet>(m_tr, QStringLiteral("OBIEKTY"));
    m_obiekty->setSelectSql(QStringList{QStringLiteral("select *"), QStringLiteral("from OBIEKTY"),
                                        QStringLiteral("where ARKUSZ_ID = :arkid"),
                                        QStringLiteral("order by KOLEJ, ID")});
    m_obiekty->setGenerator(QStringLiteral("GEN_OBIEKTY_ID"), db::DataSet::GeneratorMode::AtPost);

    m_obiektyBin = std::make_unique<db::DataSet>(m_tr, QStringLiteral("OBIEKTYBIN"));
    m_obiektyBin->setSelectSql(QStringLiteral("select * from OBIEKTYBIN"));
    m_obiektyBin->setGenerator(QStringLiteral("GEN_OBIEKTYBIN_ID"), db::DataSet::GeneratorMode::AtPost);

    m_albumParam = std::make_unique<db::DataSet>(m_tr, QStringLiteral("PARAMETRY"));
    m_albumParam->setSelectSql(QStringLiteral("select * from PARAMETRY"));
    m_albumParam->setGenerator(QStringLiteral("GEN_PARAMETRY_ID"), db::DataSet::GeneratorMode::AtNewRecord);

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

void Album::OpenAlbum(const QString &path)
{
    try {
        openSteps(path);
    } catch (const Exception &e) {
        try {
            if (m_db.connected())
                m_db.disconnect();
        } catch (const Exception &) {
        }
        if (currentAlbumParams() == m_params.get())
            setCurrentAlbumParams(nullptr);
        LogError(QStringLiteral("U1.OA.1110"), LangText(1002) + u'\n' + e.message(), true);
    }
    // Whatever happened above.
    AlbumOpen = m_db.connected() && currentSheetId() != 0;
    if (!m_db.connected())
        m_path.clear();
    m_view.placeThumbBar();
    Modified = false;
    SheetOrderChanged = false;
}

void Album::openSteps(const QString &path)
{
    CloseAlbum();
    m_view.showWorkPanel(true);

    db::ConnectParams params;
    params.path = path;
    params.user = m_credentials.user;
    params.password = m_credentials.password;
    m_db.connect(params);
    m_path = path;

    TfrmAktualizacjaDB(*this).UpgradeAlbumSchema();

    m_albumParam->open();
    setCurrentAlbumParams(m_params.get());
    m_arkuszeBin->open();
    m_obiektyBin->open();
    m_geometry.setupAlbumGeometry(*this);
    m_view.bindOptionsFrame(*this);

    SheetShownOnce = false;
    // Opening lands on the first sheet, which runs the sheet-change hook.
    m_arkusze->open();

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
    m_arkuszeBin->locate(QStringLiteral("ARKUSZID"), sheetId);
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
        if (!m_view.photoSwapDragRunning())
            RefreshBinDatasets(true, true);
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

void TfrmAktualizacjaDB::UpgradeAlbumSchema()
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
        LogError(QStringLiteral("ADB.ADB.39"), e.message(), true);
    }
}

} // namespace zv::doc
