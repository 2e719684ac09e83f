/*
 * Exercises the error log through its static functions, so the open file and the warning box are
 * shared by every test here. The fixture opens a log in a new folder before a test, then closes it
 * and clears the box afterwards. Tests write through LogError and read the bytes back from disk
 * while the log is still open, so an entry has to be in the file by the time the call returns. The
 * format itself is checked without a file, by passing a fixed time text to formatEntry.
 */
#include "document/log.h"

#include "tests/support/test_env.h"

#include <QFile>
#include <QRegularExpression>
#include <QTime>

#include <gtest/gtest.h>

using zv::doc::ErrorLog;
using zv::doc::LogError;

namespace {

// A file that cannot be opened and an empty file both give an empty array, so an isEmpty() check
// alone does not prove that the file exists.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = zv::test::newTempFolder("log") + "Zorvintelle.log";
        ErrorLog::open(m_path);
    }
    void TearDown() override
    {
        ErrorLog::close();
        // The box installed by a test captures that test's local variables by reference. They are
        // gone by now, so the handler must not stay for the next test.
        ErrorLog::setWarningBox({});
    }
    QString m_path;
};

// "HH:MM:SS [tag]\n" then nine blanks and the message and "\n".
const QRegularExpression kEntryLine1(QStringLiteral("^([0-2][0-9]):([0-5][0-9]):([0-5][0-9]) \\[(.*)\\]$"));

} // namespace

TEST(LogFormat, EntryBytes)
{
    EXPECT_EQ(ErrorLog::formatEntry("12:34:56", "U1.OA.1110", "Cannot open"),
              QByteArray("12:34:56 [U1.OA.1110]\n         Cannot open\n"));
    EXPECT_EQ(ErrorLog::formatEntry("00:00:00", "", ""), QByteArray("00:00:00 []\n         \n"));
    // Line breaks inside the message pass unchanged; only the format's own ends are single LFs.
    EXPECT_EQ(ErrorLog::formatEntry("01:02:03", "T", "a\nb\r\nc"), QByteArray("01:02:03 [T]\n         a\nb\r\nc\n"));
}

TEST_F(LogTest, TwoEntriesInCallOrder)
{
    const QTime before = QTime::currentTime();
    LogError("UWS.FC.42", "first");
    LogError("U1.ZINI.316", "second", false);
    const QTime after = QTime::currentTime();

    const QByteArray bytes = readAll(m_path);
    EXPECT_FALSE(bytes.contains('\r'));
    const QList<QByteArray> lines = bytes.split('\n');
    // Two entries end four lines, and split keeps the empty part after the last LF: 4 + 1 = 5.
    ASSERT_EQ(lines.size(), 5) << bytes.constData(); // four lines and the empty rest after the last LF
    EXPECT_TRUE(lines[4].isEmpty());

    const char *tags[] = {"UWS.FC.42", "U1.ZINI.316"};
    const char *messages[] = {"first", "second"};
    for (int e = 0; e < 2; ++e) {
        SCOPED_TRACE(e);
        const QRegularExpressionMatch m = kEntryLine1.match(QString::fromUtf8(lines[2 * e]));
        ASSERT_TRUE(m.hasMatch()) << lines[2 * e].constData();
        EXPECT_EQ(m.captured(4), tags[e]);
        const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // The pattern also accepts hours 24 to 29; QTime turns those down as invalid.
        ASSERT_TRUE(t.isValid());
        // The local time of the call, to the second (a run across midnight is let off).
        const int first = before.msecsSinceStartOfDay() / 1000;
        const int last = after.msecsSinceStartOfDay() / 1000;
        if (first <= last) {
            EXPECT_GE(t.msecsSinceStartOfDay() / 1000, first);
            EXPECT_LE(t.msecsSinceStartOfDay() / 1000, last);
        }
        EXPECT_EQ(lines[2 * e + 1], QByteArray("         ") + messages[e]);
    }
}

TEST_F(LogTest, MessagesAreWrittenUnchanged)
{
    LogError("T", "line one\nline two");
    LogError("T", QStringLiteral("Zażółć gęślą jaźń ✓"));
    const QByteArray bytes = readAll(m_path);
    const QByteArray expectedTail = QByteArray(" [T]\n         line one\nline two\n");
    // The first 8 bytes are the HH:MM:SS time, which changes from run to run, so the comparison
    // begins after them.
    ASSERT_GE(bytes.size(), 8);
    EXPECT_EQ(bytes.mid(8, expectedTail.size()), expectedTail);
    // Under the C or UTF-8 locale the 8-bit code page is UTF-8: every character is written.
    const QByteArray second = bytes.mid(8 + expectedTail.size());
    EXPECT_EQ(second.mid(8), QByteArray(" [T]\n         ") + QStringLiteral("Zażółć gęślą jaźń ✓").toUtf8() + '\n');
}

TEST_F(LogTest, OpeningAgainTruncates)
{
    LogError("T", "old");
    ErrorLog::open(m_path);
    EXPECT_TRUE(readAll(m_path).isEmpty());
    LogError("T", "new");
    EXPECT_TRUE(readAll(m_path).endsWith("         new\n"));
}

TEST_F(LogTest, ShowGoesToTheWarningBoxWithTheTagAsCaption)
{
    QString caption, text;
    int shown = 0;
    ErrorLog::setWarningBox([&](const QString &c, const QString &t) {
        caption = c;
        text = t;
        ++shown;
    });
    LogError("U1.OA.1110", "quiet");
    EXPECT_EQ(shown, 0);
    LogError("U1.OA.1110", "loud", true);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(caption, "U1.OA.1110");
    EXPECT_EQ(text, "loud");
    EXPECT_TRUE(readAll(m_path).endsWith("         loud\n")) << "the entry is written before the box";
}

TEST(LogClosed, EntriesAreDroppedWithoutFailing)
{
    // This test has no fixture, so it closes the log itself and does not depend on what ran
    // before.
    ErrorLog::close();
    EXPECT_FALSE(ErrorLog::isOpen());
    EXPECT_NO_THROW(LogError("T", "nowhere", true));
}
