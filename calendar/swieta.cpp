#include "calendar/swieta.h"

#include "calendar/math_script.h"
#include "document/codecs.h"
#include "document/text_lines.h"
#include "platform/core/error.h"

#include <QFileInfo>

namespace zv::cal {

namespace {

QStringList readLines(const QString &path)
{
    if (!QFileInfo::exists(path))
        return {};
    try {
        return doc::splitTextLines(doc::ReadTextFile(path));
    } catch (const Exception &) {
        return {};
    }
}

} // namespace

TSwieta::TSwieta(const QString &folder, int year)
{
    m_table = readLines(folder + QStringLiteral("HolidaysConst.txt"));
    const QString movePath = folder + QStringLiteral("HolidaysMove.txt");
    if (!QFileInfo::exists(movePath))
        return;
    QString script = readLines(movePath).join(u'\n');
    script.replace(QStringLiteral("<year>"), QString::number(year));
    TMathScript::RunScript(doc::splitTextLines(script), m_table);
}

QString TSwieta::HolidayName(const QString &key) const
{
    for (const QString &line : m_table) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && QStringView(line).left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

} // namespace zv::cal
