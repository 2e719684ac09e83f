#include "calendar/swieta.h"

#include "calendar/math_script.h"
#include "document/codecs.h"
#include "document/log.h"
#include "document/text_lines.h"
#include "platform/core/error.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMutex>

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

// The results of the scripts run so far, by a digest of the script's text (the year filled in)
// and of the locale whose names formatdate may write; a refused script is kept as no results.
struct ScriptResults {
    QMutex mutex;
    QHash<QByteArray, QStringList> byScript;
    int runs = 0;
};

ScriptResults &scriptResults()
{
    static ScriptResults results;
    return results;
}

// A few years of a few files; past that the oldest are not worth tracking.
constexpr qsizetype kMaxKeptScripts = 64;

QStringList movableHolidays(const QString &path, const QStringList &script)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(QLocale().name().toUtf8());
    for (const QString &line : script) {
        digest.addData(QByteArrayView("\n", 1));
        digest.addData(line.toUtf8());
    }
    const QByteArray key = digest.result();

    ScriptResults &results = scriptResults();
    const QMutexLocker lock(&results.mutex);
    if (const auto it = results.byScript.constFind(key); it != results.byScript.cend())
        return *it;
    QStringList out;
    ++results.runs;
    if (const std::optional<QString> refusal = TMathScript::RunScript(script, out))
        doc::LogError(QStringLiteral("USW.TS.1"), QStringLiteral("The holiday script %1 is not run: %2").arg(path, *refusal));
    if (results.byScript.size() >= kMaxKeptScripts)
        results.byScript.clear();
    results.byScript.insert(key, out);
    return out;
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
    m_table += movableHolidays(movePath, doc::splitTextLines(script));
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

int TSwieta::ScriptRunCount()
{
    ScriptResults &results = scriptResults();
    const QMutexLocker lock(&results.mutex);
    return results.runs;
}

} // namespace zv::cal
