#pragma once

// Shared pieces of the upload and notice tests: the lab's settings as a table, a recording
// wizard view, the language file and the error log of the run.

#include "document/ini_strings.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "document/params.h"
#include "order/upload.h"
#include "tests/support/local_server.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>

#include <functional>

namespace zv::test {

// Secrets of the test lab. The tests check that none of them, decoded or Base64, reaches a log.
inline const QString kFtpUser = QStringLiteral("lab-ftp-user");
inline const QString kFtpPassword = QStringLiteral("ftp-Pa55word!");
inline const QString kSmtpUser = QStringLiteral("lab-mail-login");
inline const QString kSmtpPassword = QStringLiteral("mail-Pa55word!");
inline const QString kLabAddress = QStringLiteral("orders@lab.test");

inline QString b64(const QString &s)
{
    return QString::fromLatin1(s.toLatin1().toBase64());
}

class FakeMaster : public doc::MasterParamSource {
public:
    QString MasterParam(const QString &section, const QString &name, const QString &def) const override
    {
        return values.value(section + QLatin1Char('/') + name, def);
    }
    void set(const QString &section, const QString &name, const QString &value)
    {
        values[section + QLatin1Char('/') + name] = value;
    }
    void setFtp(int port, bool passive, const QString &dir)
    {
        set(QStringLiteral("ftp"), QStringLiteral("uzyj"), QStringLiteral("1"));
        set(QStringLiteral("ftp"), QStringLiteral("host"), b64(QStringLiteral("127.0.0.1")));
        set(QStringLiteral("ftp"), QStringLiteral("port"), QString::number(port));
        set(QStringLiteral("ftp"), QStringLiteral("user"), b64(kFtpUser));
        set(QStringLiteral("ftp"), QStringLiteral("pass"), b64(kFtpPassword));
        set(QStringLiteral("ftp"), QStringLiteral("pasv"), passive ? QStringLiteral("1") : QStringLiteral("0"));
        set(QStringLiteral("ftp"), QStringLiteral("dir"), dir);
    }
    void setEmail(int port, bool tls, const QString &method = QStringLiteral("1"))
    {
        const QString e = QStringLiteral("email");
        set(e, QStringLiteral("wyslij"), QStringLiteral("1"));
        set(e, QStringLiteral("adres"), b64(kLabAddress));
        set(e, QStringLiteral("smtp_host"), b64(QStringLiteral("127.0.0.1")));
        set(e, QStringLiteral("smtp_port"), QString::number(port));
        set(e, QStringLiteral("smtp_userid"), b64(kSmtpUser));
        set(e, QStringLiteral("smtp_pass"), b64(kSmtpPassword));
        set(e, QStringLiteral("ssltls"), tls ? QStringLiteral("1") : QStringLiteral("0"));
        set(e, QStringLiteral("sslmethod"), method);
    }
    QMap<QString, QString> values;
};

// The wizard's side of a send, recorded.
class RecordingView : public order::UploadView {
public:
    bool Running() const override { return running; }
    void AppendLogLine(const QString &text) override
    {
        log << text;
        if (onLog)
            onLog(text);
    }
    void ShowMessage(const QString &text) override { messages << text; }
    int AddRow(const QString &label, const QString &path) override
    {
        added << label;
        addedPaths << path;
        return nextRow++;
    }
    void RowWorkBegin(int row, qint64 size) override
    {
        bars[row].begin(size);
        ++begins;
    }
    void RowWork(int row, qint64 count) override
    {
        bars[row].work(count);
        if (onWork)
            onWork(row, count);
    }
    void RowWorkEnd(int row) override { bars[row].end(); }
    void RowSent(int row, bool sent) override { state[row] = sent ? 2 : 1; }

    QString logText() const { return log.join(QLatin1Char('\n')); }

    bool running = true;
    QStringList log;
    QStringList messages;
    QStringList added;
    QStringList addedPaths;
    int nextRow = 100;
    int begins = 0;
    QMap<int, order::UploadBar> bars;
    QMap<int, int> state;
    std::function<void(int, qint64)> onWork;
    std::function<void(const QString &)> onLog;
};

// The program's language file, so the log lines carry the real texts.
inline void loadLanguage()
{
    doc::TIniStrings table;
    table.loadFromFile(sourceDir() + QStringLiteral("data/program/Lang/Zorvintelle.lang"));
    doc::setLanguageTable(table);
}

// The error log of this test program. Other tests of the same program open and close logs of
// their own, so it is opened again (emptied) whenever another log took its place.
inline QString errorLogPath()
{
    static const QString path = newTempFolder(QStringLiteral("errorlog")) + QStringLiteral("error.log");
    if (!doc::ErrorLog::isOpen() || doc::ErrorLog::path() != path)
        doc::ErrorLog::open(path);
    return path;
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// No secret of the test lab, decoded or as stored, appears in the text.
inline void expectNoSecret(const QString &text, const char *where)
{
    SCOPED_TRACE(where);
    for (const QString &s : {kFtpUser, kFtpPassword, kSmtpUser, kSmtpPassword}) {
        EXPECT_FALSE(text.contains(s)) << s.toStdString();
        EXPECT_FALSE(text.contains(b64(s))) << s.toStdString();
    }
}

} // namespace zv::test
