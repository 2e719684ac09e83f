#pragma once

// The one access path to the two parameter tables: the master database's PARAMETRY (SEKCJA,
// NAZWA, WARTOSC), the lab's read-only configuration, and the album's PARAMETRY (SEKCJA,
// PARAMETR, WARTOSC), the album's product and geometry.
//
// A parameter is addressed by section and name, both compared exactly (letter case counts);
// the first row found wins. Nothing is cached: every call searches the open dataset again, so
// a value changed with SetAlbumParam is seen by the next read.

#include <QString>

namespace zv::db {
class DataSet;
}

namespace zv::doc {

// Where master parameters come from. The master database implements it; switch and settings
// logic take this interface so a test can hand in a table of its own.
class MasterParamSource {
public:
    virtual ~MasterParamSource() = default;
    // The text of the row, or def. Never throws.
    virtual QString MasterParam(const QString &section, const QString &name, const QString &def) const = 0;
};

// Master parameters over the master connection's parameter dataset ("select * from PARAMETRY").
// Any failure (dataset closed, connection lost, no master database) yields the default.
class MasterParams : public MasterParamSource {
public:
    explicit MasterParams(db::DataSet &sqlMasterParam) : m_ds(sqlMasterParam) {}

    QString MasterParam(const QString &section, const QString &name, const QString &def) const override;

private:
    db::DataSet &m_ds;
};

// Album parameters over the album's parameter dataset ("select * from PARAMETRY" in the album
// transaction). Readers raise when no album dataset is open; a search moves the dataset's
// current row to the match.
class AlbumParams {
public:
    explicit AlbumParams(db::DataSet &sqlAlbumParam) : m_ds(sqlAlbumParam) {}

    QString AlbumParam(const QString &section, const QString &name, const QString &def) const;
    // A stored value that is not a decimal integer gives def ("12a" gives def, not 12).
    int AlbumParamInt(const QString &section, const QString &name, int def) const;
    // Stored as "T" and "N": true exactly for "T" ("t" and "1" are false).
    bool AlbumParamBool(const QString &section, const QString &name, bool def) const;
    // Numbers in the user's locale, as the album wizard writes them. A stored text that is not a
    // number raises ConversionError. Callers truncate where they need whole numbers.
    double AlbumParamFloat(const QString &section, const QString &name, float def) const;
    // Updates an existing row in the album transaction (durable with the next commit). A missing
    // row is not created and nothing is reported.
    void SetAlbumParam(const QString &section, const QString &name, const QString &value);

private:
    // Moves to the first row with that section and name; false (cursor unchanged) when none.
    bool locate(const QString &section, const QString &name) const;

    db::DataSet &m_ds;
};

// The free functions every subsystem calls, bound to the instances the application installs
// (the master database when it connects, the album when it opens). Without a master source
// every MasterParam answers the default; without an album the album readers raise.
void setCurrentMasterParams(const MasterParamSource *params);
void setCurrentAlbumParams(AlbumParams *params);
const MasterParamSource *currentMasterParams();
AlbumParams *currentAlbumParams();

QString MasterParam(const QString &section, const QString &name, const QString &def);
QString AlbumParam(const QString &section, const QString &name, const QString &def);
int AlbumParamInt(const QString &section, const QString &name, int def);
bool AlbumParamBool(const QString &section, const QString &name, bool def);
double AlbumParamFloat(const QString &section, const QString &name, float def);
void SetAlbumParam(const QString &section, const QString &name, const QString &value);

} // namespace zv::doc
