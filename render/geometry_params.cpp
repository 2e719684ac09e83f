/*
 * Answers the sheet geometry's parameter reads by plain forwarding, either to an album table and
 * master source handed in by the caller or to the parameters installed for the whole application.
 */
#include "render/geometry_params.h"

#include "document/params.h"

namespace zv::render {

QString AlbumGeometryParams::AlbumParam(const QString &section, const QString &name, const QString &def) const
{
    return m_album.AlbumParam(section, name, def);
}

int AlbumGeometryParams::AlbumParamInt(const QString &section, const QString &name, int def) const
{
    return m_album.AlbumParamInt(section, name, def);
}

bool AlbumGeometryParams::AlbumParamBool(const QString &section, const QString &name, bool def) const
{
    return m_album.AlbumParamBool(section, name, def);
}

double AlbumGeometryParams::AlbumParamFloat(const QString &section, const QString &name, float def) const
{
    // def is already single precision here, so a default such as 0.1 arrives as the nearest float
    // and not as the nearest double.
    return m_album.AlbumParamFloat(section, name, def);
}

QString AlbumGeometryParams::MasterParam(const QString &section, const QString &name, const QString &def) const
{
    // The master source may be null; the caller's default then stands for every master read.
    return m_master ? m_master->MasterParam(section, name, def) : def;
}

QString InstalledGeometryParams::AlbumParam(const QString &section, const QString &name, const QString &def) const
{
    // The doc:: qualifier is needed here and in the methods below: the bare name would find this
    // method itself and recurse without end.
    return doc::AlbumParam(section, name, def);
}

int InstalledGeometryParams::AlbumParamInt(const QString &section, const QString &name, int def) const
{
    return doc::AlbumParamInt(section, name, def);
}

bool InstalledGeometryParams::AlbumParamBool(const QString &section, const QString &name, bool def) const
{
    return doc::AlbumParamBool(section, name, def);
}

double InstalledGeometryParams::AlbumParamFloat(const QString &section, const QString &name, float def) const
{
    return doc::AlbumParamFloat(section, name, def);
}

QString InstalledGeometryParams::MasterParam(const QString &section, const QString &name, const QString &def) const
{
    return doc::MasterParam(section, name, def);
}

} // namespace zv::render
