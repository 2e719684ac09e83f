#pragma once

// The album files the benchmarks build: a copy of the program's empty album with the demo
// catalogue's largest product, written with the program's own statements; and the spread the
// print benchmarks put on it: six photos of 6000 x 4000 on a 30 x 30 cm spread at 300 dpi, each
// page one wide photo at the top and two below it inside 10 mm margins.

#include "document/master_database.h"
#include "platform/core/folders.h"
#include "platform/db/database.h"
#include "tools/demo_product.h"

#include <QFile>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace zv::bench {

// The empty album's credentials, the pair the edition ships.
inline const doc::DbCredentials kCredentials{QStringLiteral("sysdba"), QStringLiteral("pinecrawl")};

// The program folder of this build: the checker, the empty album, Images/.
inline QString programFolder()
{
    return withTrailingSlash(QStringLiteral(ZV_PROGRAM_DIR));
}

// A new album file at path, copied from the empty album and left to its owner alone, with the
// product's parameters written (each value passed through adjust, when given, to make another
// product of it); rows go in through exec in one transaction that finish commits.
class AlbumFile {
public:
    using Adjust = std::function<QString(const QString &section, const QString &name, const QString &value)>;

    explicit AlbumFile(const QString &path, const Adjust &adjust = {})
    {
        QFile::remove(path);
        QFile::copy(programFolder() + QStringLiteral("NewAlbum.fdot"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        m_db.connect({path, kCredentials.user, kCredentials.password});
        m_tr = std::make_unique<db::Transaction>(m_db);
        int id = 900;
        for (const auto &p : tools::kClassicBook30Params) {
            const QString section = QString::fromUtf8(p[0]), name = QString::fromUtf8(p[1]);
            const QString value = adjust ? adjust(section, name, QString::fromUtf8(p[2])) : QString::fromUtf8(p[2]);
            exec("insert into PARAMETRY (ID, SEKCJA, PARAMETR, WARTOSC) values (:id, :s, :n, :v)",
                 {{"id", ++id}, {"s", section}, {"n", name}, {"v", value}});
        }
    }

    void exec(const char *sql, const QVariantMap &binds) { db::execute(*m_tr, QString::fromLatin1(sql), binds); }

    void finish()
    {
        m_tr->commit();
        m_tr.reset();
        m_db.disconnect();
    }

private:
    db::Database m_db;
    std::unique_ptr<db::Transaction> m_tr;
};

inline constexpr int kPhotoWidth = 6000;
inline constexpr int kPhotoHeight = 4000;
inline constexpr int kPhotoCount = 6;

// The crop (Kadr) of a 6000 x 4000 photo that fills a frame of the given proportions, centred.
inline QRect cropRect(QSize frame)
{
    const double aspect = double(frame.width()) / frame.height();
    double w = kPhotoWidth, h = kPhotoWidth / aspect;
    if (h > kPhotoHeight) {
        h = kPhotoHeight;
        w = kPhotoHeight * aspect;
    }
    return QRect(int((kPhotoWidth - w) / 2), int((kPhotoHeight - h) / 2), int(w), int(h));
}

inline QString cropParams(QSize frame)
{
    const QRect r = cropRect(frame);
    return QStringLiteral("Kadr=%1;%2;%3;%4\r\nFotoSzer=%5\r\nFotoWys=%6")
        .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(kPhotoWidth).arg(kPhotoHeight);
}

struct Layout {
    std::vector<QRect> photos;
};

// The six photo frames of a spread of 3543-pixel pages: on each page one wide photo at the top and
// two below it inside 10 mm margins.
inline Layout sheetLayout(int page)
{
    const int m = page * 10 / 300; // 10 mm
    const int inner = page - 2 * m;
    const int wideH = inner * 6 / 10;
    const int smallW = (inner - m) / 2;
    const int smallH = inner / 3;
    Layout l;
    for (int side = 0; side < 2; ++side) {
        const int ox = side * page + m;
        l.photos.push_back(QRect(ox, m, inner, wideH));
        l.photos.push_back(QRect(ox, 2 * m + wideH, smallW, smallH));
        l.photos.push_back(QRect(ox + smallW + m, 2 * m + wideH, smallW, smallH));
    }
    return l;
}

} // namespace zv::bench
