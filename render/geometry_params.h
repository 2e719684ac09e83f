#pragma once

#include <QString>

namespace zv::doc {
class AlbumParams;
class MasterParamSource;
} // namespace zv::doc

namespace zv::render {

// The album and master parameters the sheet geometry reads, with the conversions of the
// album's parameter table (document/params.h). Tests hand in a table of their own.
class GeometryParamSource {
public:
    virtual ~GeometryParamSource() = default;
    virtual QString AlbumParam(const QString &section, const QString &name, const QString &def) const = 0;
    virtual int AlbumParamInt(const QString &section, const QString &name, int def) const = 0;
    virtual bool AlbumParamBool(const QString &section, const QString &name, bool def) const = 0;
    // Throws zv::Exception (a conversion error) for a stored text that is no number.
    virtual double AlbumParamFloat(const QString &section, const QString &name, float def) const = 0;
    virtual QString MasterParam(const QString &section, const QString &name, const QString &def) const = 0;
};

// Over an album's parameter table and the master parameters (none: every master read gives
// its default).
class AlbumGeometryParams : public GeometryParamSource {
public:
    AlbumGeometryParams(const doc::AlbumParams &album, const doc::MasterParamSource *master)
        : m_album(album), m_master(master) {}

    QString AlbumParam(const QString &section, const QString &name, const QString &def) const override;
    int AlbumParamInt(const QString &section, const QString &name, int def) const override;
    bool AlbumParamBool(const QString &section, const QString &name, bool def) const override;
    double AlbumParamFloat(const QString &section, const QString &name, float def) const override;
    QString MasterParam(const QString &section, const QString &name, const QString &def) const override;

private:
    const doc::AlbumParams &m_album;
    const doc::MasterParamSource *m_master;
};

// Over the parameters the application installed (doc::AlbumParam and doc::MasterParam).
class InstalledGeometryParams : public GeometryParamSource {
public:
    QString AlbumParam(const QString &section, const QString &name, const QString &def) const override;
    int AlbumParamInt(const QString &section, const QString &name, int def) const override;
    bool AlbumParamBool(const QString &section, const QString &name, bool def) const override;
    double AlbumParamFloat(const QString &section, const QString &name, float def) const override;
    QString MasterParam(const QString &section, const QString &name, const QString &def) const override;
};

} // namespace zv::render
