#pragma once

#include <QString>
#include <QStringList>

namespace zv::cal {

// The holidays of one year: the fixed ones of "HolidaysConst.txt" followed by the movable ones
// that "HolidaysMove.txt" computes for the year, each a line "mm.dd=name". Built for one drawing
// of the date cells from the files as they are then, so edited files count at the next render;
// the script's results are kept by its text and the year in it, so a year's script runs once
// however often its calendars are drawn.
class TSwieta {
public:
    // folder ends with '/'. Missing or unreadable files are skipped without a message; a script
    // that is refused (too long, or an expression of too many tokens) is logged ("USW.TS.1") the
    // first time it is met and adds nothing.
    TSwieta(const QString &folder, int year);

    // The name of the first line whose key equals "mm.dd" (letter case ignored), else empty.
    QString HolidayName(const QString &key) const;
    const QStringList &lines() const { return m_table; }

    // How many scripts this process has run (each text and year once), for tests.
    static int ScriptRunCount();

private:
    QStringList m_table;
};

} // namespace zv::cal
