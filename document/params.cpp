/*
 * Looks up values by section and name in two parameter tables and offers them through free
 * functions bound to a pair of installed instances. Both lookups share one linear scan of the open
 * dataset, but they differ on failure: a master lookup ends in the caller's default, while an
 * album lookup raises when no album is installed or its dataset is closed. The typed album readers
 * build on the text reader: the default is turned into text, and whatever comes back is parsed.
 */
#include "document/params.h"

#include "platform/core/error.h"
#include "platform/db/database.h"

#include <QLocale>

namespace zv::doc {

namespace {

// The row of the open dataset whose section and name columns equal the texts exactly, first
// match, as a 1-based record number; 0 when there is none. Scans silently and puts the cursor
// back where it was.
int findRow(db::DataSet &ds, const QString &nameColumn, const QString &section, const QString &name)
{
    const int count = ds.recordCount();
    if (count <= 0)
        return 0;
    const int saved = ds.recNo();
    int found = 0;
    for (int i = 1; i <= count && found == 0; ++i) {
        ds.setRecNoSilently(i);
        if (ds.asString(QStringLiteral("SEKCJA")) == section && ds.asString(nameColumn) == name)
            found = i;
    }
    // A saved position of 0 or below names no row, so the cursor then goes to record 1, which
    // exists because an empty dataset has already returned.
    ds.setRecNoSilently(saved > 0 ? saved : 1);
    return found;
}

// The user's number format, without digit grouping, as the album's real numbers are written.
QLocale userNumberLocale()
{
    QLocale locale;
    // With grouping rejected, "1,234" in an English locale fails to parse instead of being read as
    // 1234.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// Both pointers are borrowed and never deleted here, so an installed object must stay alive until
// another one or null takes its place.
const MasterParamSource *g_master = nullptr;
AlbumParams *g_album = nullptr;

AlbumParams &album()
{
    if (!g_album)
        throw Exception(QStringLiteral("No album is open"), Exception::Kind::Database);
    return *g_album;
}

} // namespace

QString MasterParams::MasterParam(const QString &section, const QString &name, const QString &def) const
{
    try {
        if (!m_ds.isOpen())
            return def;
        const int row = findRow(m_ds, QStringLiteral("NAZWA"), section, name);
        if (row == 0)
            return def;
        // The scan has put the cursor back, so it must move to the match again before the value is
        // read. It stays on that row afterwards.
        m_ds.setRecNoSilently(row);
        return m_ds.asString(QStringLiteral("WARTOSC"));
    } catch (...) {
        // The editor starts with defaults whatever happened to the master database.
        return def;
    }
}

bool AlbumParams::locate(const QString &section, const QString &name) const
{
    if (!m_ds.isOpen())
        throw Exception(QStringLiteral("No album is open"), Exception::Kind::Database);
    const int row = findRow(m_ds, QStringLiteral("PARAMETR"), section, name);
    if (row == 0)
        return false;
    m_ds.setRecNo(row);
    return true;
}

QString AlbumParams::AlbumParam(const QString &section, const QString &name, const QString &def) const
{
    if (!locate(section, name))
        return def;
    return m_ds.asString(QStringLiteral("WARTOSC"));
}

int AlbumParams::AlbumParamInt(const QString &section, const QString &name, int def) const
{
    // The default makes a round trip: with no row and def 12, the text "12" comes back and parses
    // to 12.
    return strToIntDef(AlbumParam(section, name, QString::number(def)), def);
}

bool AlbumParams::AlbumParamBool(const QString &section, const QString &name, bool def) const
{
    // The default counts only when the row is missing. A stored empty text gives false even if def
    // is true.
    return AlbumParam(section, name, def ? QStringLiteral("T") : QStringLiteral("N")) == u"T";
}

double AlbumParams::AlbumParamFloat(const QString &section, const QString &name, float def) const
{
    const QLocale locale = userNumberLocale();
    // The default is written and read in the same locale, so 2.5 survives as "2,5" where the comma
    // is the decimal sign. A stored empty text is no number and raises.
    const QString text = AlbumParam(section, name, locale.toString(double(def), 'g', 15));
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' is not a valid floating point value").arg(text),
                        Exception::Kind::Conversion);
    return value;
}

void AlbumParams::SetAlbumParam(const QString &section, const QString &name, const QString &value)
{
    if (!locate(section, name))
        return;
    m_ds.edit();
    m_ds.setValue(QStringLiteral("WARTOSC"), value);
    m_ds.post();
}

void setCurrentMasterParams(const MasterParamSource *params)
{
    g_master = params;
}

void setCurrentAlbumParams(AlbumParams *params)
{
    g_album = params;
}

const MasterParamSource *currentMasterParams()
{
    return g_master;
}

AlbumParams *currentAlbumParams()
{
    return g_album;
}

QString MasterParam(const QString &section, const QString &name, const QString &def)
{
    return g_master ? g_master->MasterParam(section, name, def) : def;
}

QString AlbumParam(const QString &section, const QString &name, const QString &def)
{
    return album().AlbumParam(section, name, def);
}

int AlbumParamInt(const QString &section, const QString &name, int def)
{
    return album().AlbumParamInt(section, name, def);
}

bool AlbumParamBool(const QString &section, const QString &name, bool def)
{
    return album().AlbumParamBool(section, name, def);
}

double AlbumParamFloat(const QString &section, const QString &name, float def)
{
    return album().AlbumParamFloat(section, name, def);
}

void SetAlbumParam(const QString &section, const QString &name, const QString &value)
{
    album().SetAlbumParam(section, name, value);
}

} // namespace zv::doc
