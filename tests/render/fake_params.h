/*
 * Feeds geometry code with album and master settings held in two in-memory tables keyed by section
 * and name. Tests fill them with chained setter calls, and the typed album getters go through
 * AlbumParam, so each lookup is recorded in reads before its text is converted.
 */
#pragma once

#include "platform/core/error.h"
#include "render/geometry_params.h"

#include <QMap>
#include <QPair>
#include <QString>

namespace zv::test {

// Album and master parameters from a table, read the way the album's table reads them: "T"
// alone is true, integers strict, reals with a point.
class FakeGeometryParams : public render::GeometryParamSource {
public:
    FakeGeometryParams &album(const QString &section, const QString &name, const QString &value)
    {
        // Setting a pair again replaces its value, so a test can take a complete album and
        // override one entry, such as dpi from 100 to 0.
        m_album[{section, name}] = value;
        return *this;
    }
    FakeGeometryParams &master(const QString &section, const QString &name, const QString &value)
    {
        m_master[{section, name}] = value;
        return *this;
    }
    // The names the geometry asked for, in order.
    mutable QStringList reads;

    QString AlbumParam(const QString &section, const QString &name, const QString &def) const override
    {
        // Recorded before the lookup, so names that fall back to the default are listed too.
        // MasterParam adds nothing here.
        reads.append(section + u'/' + name);
        return m_album.value({section, name}, def);
    }
    int AlbumParamInt(const QString &section, const QString &name, int def) const override
    {
        return strToIntDef(AlbumParam(section, name, QString::number(def)), def);
    }
    bool AlbumParamBool(const QString &section, const QString &name, bool def) const override
    {
        return AlbumParam(section, name, def ? QStringLiteral("T") : QStringLiteral("N")) == u"T";
    }
    double AlbumParamFloat(const QString &section, const QString &name, float def) const override
    {
        // The default also travels as text, with six significant digits, so 0.1f comes back as the
        // double 0.1. A stored value that is empty or not a number throws instead of falling back
        // to it.
        const QString text = AlbumParam(section, name, QString::number(def));
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok)
            throw Exception(QStringLiteral("'%1' is not a valid floating point value").arg(text), Exception::Kind::Conversion);
        return v;
    }
    QString MasterParam(const QString &section, const QString &name, const QString &def) const override
    {
        return m_master.value({section, name}, def);
    }

private:
    QMap<QPair<QString, QString>, QString> m_album;
    QMap<QPair<QString, QString>, QString> m_master;
};

} // namespace zv::test
