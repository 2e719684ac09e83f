#pragma once

#include <QString>
#include <QStringList>

namespace zv::cal {

// The holidays of one year: the fixed ones of "HolidaysConst.txt" followed by the movable ones
// that "HolidaysMove.txt" computes for the year, each a line "mm.dd=name". Built for one drawing
// of the date cells; nothing is cached, so edited files count at the next render.
class TSwieta {
public:
    // folder ends with '/'. Missing or unreadable files are skipped without a message.
    TSwieta(const QString &folder, int year);

    // The name of the first line whose key equals "mm.dd" (letter case ignored), else empty.
    QString HolidayName(const QString &key) const;
    const QStringList &lines() const { return m_table; }

private:
    QStringList m_table;
};

} // namespace zv::cal
