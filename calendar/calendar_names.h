#pragma once

// The words of a calendar: month and weekday names from "DayMonthNames.txt" (the locale's own
// names where it has none) and the name days of "NameDay.txt", one line for each day of the
// leap year 2000.

#include "document/ini_strings.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace zv::cal {

class CalendarNames {
public:
    CalendarNames() = default;
    // Both files of the language folder (ends with '/'), each read once when first needed, so a
    // program that draws no name days never asks for them. A missing "NameDay.txt" is logged
    // ("UOC.WZP.888", text 17001); a missing names file falls back to the locale silently.
    explicit CalendarNames(const QString &langDir);

    void setNamesFile(const doc::TIniStrings &names)
    {
        m_names = names;
        m_namesLoaded = true;
    }
    void setNameDays(const QStringList &lines)
    {
        m_nameDays = lines;
        m_nameDaysLoaded = true;
    }

    // nameType "Short" or any other (long); letterSize "BigLetter", "CapitalLetter" or any other
    // (all lower case).
    QString MonthName(int month, const QString &nameType, const QString &letterSize) const;
    // weekday 1 Monday .. 7 Sunday; nameType "Short", "OneLetter" or any other (long).
    QString WeekdayName(int weekday, const QString &nameType, const QString &letterSize) const;
    // The names of the day with the same month and day in 2000 (its line), or empty.
    QString NameDays(const QDate &date) const;

private:
    void loadNames() const;
    void loadNameDays() const;

    QString m_langDir;
    mutable doc::TIniStrings m_names;
    mutable QStringList m_nameDays;
    mutable bool m_namesLoaded = true;
    mutable bool m_nameDaysLoaded = true;
};

// The list from the file when it exists; otherwise logged under "UOC.WZP.888" with text 17001
// (not shown) and empty.
QStringList LoadListFromFile(const QString &path);

// The letter case of a calendar name: "BigLetter" all upper case, otherwise all lower case, and
// "CapitalLetter" then capitalises the first character.
QString ApplyLetterSize(const QString &name, const QString &letterSize);

} // namespace zv::cal
