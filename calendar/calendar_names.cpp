/*
 * Supplies the words a calendar shows, read from two text files in the language folder and put
 * into the wanted letter case. Each lookup first runs its lazy loader, which fills a mutable cache
 * once. Month and weekday lookups fall back to the locale for an entry the file lacks, while a
 * missing name-day line gives an empty string.
 */
#include "calendar/calendar_names.h"

#include "document/codecs.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "document/text_lines.h"
#include "platform/core/error.h"

#include <QFileInfo>
#include <QLocale>

namespace zv::cal {

QStringList LoadListFromFile(const QString &path)
{
    if (QFileInfo::exists(path)) {
        try {
            return doc::splitTextLines(doc::ReadTextFile(path));
        } catch (const Exception &e) {
            doc::LogError(QStringLiteral("UOC.WZP.888"), e.message());
            return {};
        }
    }
    doc::LogError(QStringLiteral("UOC.WZP.888"), doc::LangText(17001, path));
    return {};
}

// Clears the two flags, which default to true; a default-constructed object therefore never reads
// a file.
CalendarNames::CalendarNames(const QString &langDir)
    : m_langDir(langDir), m_namesLoaded(false), m_nameDaysLoaded(false)
{
}

void CalendarNames::loadNames() const
{
    if (m_namesLoaded)
        return;
    // Set before the read, so a missing or unreadable file is tried once and not again for each
    // label.
    m_namesLoaded = true;
    const QString names = m_langDir + QStringLiteral("DayMonthNames.txt");
    if (QFileInfo::exists(names)) {
        try {
            m_names.setText(doc::ReadTextFile(names));
        } catch (const Exception &) {
            m_names.clear();
        }
    }
}

void CalendarNames::loadNameDays() const
{
    if (m_nameDaysLoaded)
        return;
    m_nameDaysLoaded = true;
    m_nameDays = LoadListFromFile(m_langDir + QStringLiteral("NameDay.txt"));
}

QString ApplyLetterSize(const QString &name, const QString &letterSize)
{
    const QLocale locale;
    // The whole name is lowered before its first letter is raised, so "MAY" with "CapitalLetter"
    // becomes "may" and then "May".
    QString s = letterSize == u"BigLetter" ? locale.toUpper(name) : locale.toLower(name);
    if (letterSize == u"CapitalLetter" && !s.isEmpty())
        s = locale.toUpper(s.left(1)) + s.mid(1);
    return s;
}

QString CalendarNames::MonthName(int month, const QString &nameType, const QString &letterSize) const
{
    loadNames();
    const bool shortName = nameType == u"Short";
    const QString section = shortName ? QStringLiteral("ShortMonthNames") : QStringLiteral("LongMonthNames");
    const QString def = QLocale().standaloneMonthName(month, shortName ? QLocale::ShortFormat : QLocale::LongFormat);
    const QString name = m_names.ReadString(section, QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')), def);
    return ApplyLetterSize(name, letterSize);
}

QString CalendarNames::WeekdayName(int weekday, const QString &nameType, const QString &letterSize) const
{
    loadNames();
    const bool shortName = nameType == u"Short";
    const QString section = shortName ? QStringLiteral("ShortDayNames") : QStringLiteral("LongDayNames");
    const QString def = QLocale().standaloneDayName(weekday, shortName ? QLocale::ShortFormat : QLocale::LongFormat);
    // Keys have two digits, "01" for Monday. "OneLetter" reads the long name, which is cut below.
    QString name = m_names.ReadString(section, QStringLiteral("%1").arg(weekday, 2, 10, QLatin1Char('0')), def);
    if (nameType == u"OneLetter")
        name = name.left(1);
    return ApplyLetterSize(name, letterSize);
}

QString CalendarNames::NameDays(const QDate &date) const
{
    loadNameDays();
    // Going through a leap year keeps the line numbers fixed: 1 March is day 61, index 60,
    // whatever the year of the date. An invalid date has month 0, so it ends in the empty string
    // below.
    const QDate leap(2000, date.month(), date.day());
    if (!leap.isValid())
        return QString();
    const int index = (leap.dayOfYear() - 1) % 366;
    return index < m_nameDays.size() ? m_nameDays[index] : QString();
}

} // namespace zv::cal
