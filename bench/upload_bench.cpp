// The order upload of 200 MB of export files to an FTP server on 127.0.0.1, next to `curl -T` of
// the same files to the same server in the same run: several runs (default 3), each against a
// server of its own, of five sends each way, alternating; a run's figure is its best of five.
// Both sides are a fresh process each send, timed from its start to its end: curl, and this
// program sending the order with `OrderUpload` (its libraries, the toolkit, the whole send).
// Usage: bench_upload [megabytes] [--runs N]  (needs python3-pyftpdlib and the curl program)
#include "bench/bench_support.h"
#include "document/params.h"
#include "order/upload.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <random>

namespace {

// The one login for the whole bench: main starts the server with it, curl gets it on its command
// line and Master hands it to the upload, so the three stay in step.
const QString kUser = QStringLiteral("bench");
const QString kPassword = QStringLiteral("bench-pass");

// Answers the upload's settings queries from constants and the port given at construction, so a
// send needs no settings file.
class Master : public zv::doc::MasterParamSource {
public:
    explicit Master(int port) : m_port(port) {}
    QString MasterParam(const QString &section, const QString &name, const QString &def) const override
    {
        if (section != QLatin1String("ftp"))
            return def;
        // Host, user and password are handed over as Base64 of their Latin-1 bytes ("bench"
        // becomes "YmVuY2g="); the port, the folder and the two switches go as plain text.
        auto b64 = [](const QString &s) { return QString::fromLatin1(s.toLatin1().toBase64()); };
        if (name == QLatin1String("uzyj") || name == QLatin1String("pasv"))
            return QStringLiteral("1");
        if (name == QLatin1String("host"))
            return b64(QStringLiteral("127.0.0.1"));
        if (name == QLatin1String("port"))
            return QString::number(m_port);
        if (name == QLatin1String("user"))
            return b64(kUser);
        if (name == QLatin1String("pass"))
            return b64(kPassword);
        // Has to match the folder main empties after each pair of sends; curl has a folder of its
        // own, so neither side overwrites the other's files.
        if (name == QLatin1String("dir"))
            return QStringLiteral("/ours");
        return def;
    }

private:
    int m_port;
};

// Drops log lines and keeps only the messages, which sendJob prints once the timed part is over.
class QuietView : public zv::order::UploadView {
public:
    bool Running() const override { return true; }
    void AppendLogLine(const QString &) override {}
    void ShowMessage(const QString &text) override { messages << text; }
    int AddRow(const QString &, const QString &) override { return 1000; }
    QStringList messages;
};

// Used both when main writes the files and when requestOf lists them, so the child process asks
// for exactly the files that exist.
constexpr int kFiles = 10;

// The number is padded to three digits: 7 gives Page007.export.
QString exportPath(const QString &exports, int i)
{
    return exports + QStringLiteral("/Page%1.export").arg(i, 3, 10, QLatin1Char('0'));
}

// Builds the order from the work folder alone: the child is given no file list, so the "/exports"
// part must stay the same as in main.
zv::order::UploadRequest requestOf(const QString &work)
{
    zv::order::UploadRequest request;
    for (int i = 1; i <= kFiles; ++i)
        request.rows.push_back({i, true, exportPath(work + QStringLiteral("/exports"), i)});
    request.tempDir = work;
    request.today = QDate::currentDate();
    return request;
}

// One send in this fresh process: the order's files in work/exports to the server at port.
int sendJob(const QString &work, int port)
{
    Master master(port);
    QuietView view;
    zv::order::OrderUpload upload(master, view);
    upload.ReadFtpSettings();
    QStringList description{QStringLiteral("[BENCH]")};
    QElapsedTimer t;
    // Started after the settings are read, so this figure covers Send only; process start and
    // setup show up only in the wall time the parent measures.
    t.start();
    const bool ok = upload.Send(requestOf(work), description) == zv::order::SendSummary::AllSent;
    // The parent reads this figure back under the key "ms". Messages go to stderr, apart from it.
    std::printf("ms=%.1f\n", double(t.nsecsElapsed()) / 1e6);
    for (const QString &m : view.messages)
        std::fprintf(stderr, "%s\n", qPrintable(m));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int megabytes = 200, runsOfFive = 3, jobPort = 0;
    QString jobWork;
    for (int i = 1; i < argc; ++i) {
        // At least one run, because the minimum taken over bestRatios at the end needs an element.
        if (QByteArray(argv[i]) == "--runs" && i + 1 < argc)
            runsOfFive = std::max(1, atoi(argv[++i]));
        else if (QByteArray(argv[i]) == "--send" && i + 2 < argc) {
            jobWork = QString::fromLocal8Bit(argv[++i]);
            jobPort = atoi(argv[++i]);
        } else
            megabytes = std::max(10, atoi(argv[i]));
    }
    // A port above 0 marks the child that main starts through "--send": it sends once and leaves
    // before any files or servers are made.
    if (jobPort > 0)
        return sendJob(jobWork, jobPort);
    const int files = kFiles;
    // On tmpfs when there is one, so the disk's write-back (shared with whatever else runs) does
    // not decide the numbers; both uploads go to the same server and folder tree either way.
    QTemporaryDir work(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/bench_upload-XXXXXX")
                                                                  : QDir::tempPath() + QStringLiteral("/bench_upload-XXXXXX"));
    const QString root = work.path() + QStringLiteral("/root");
    const QString exports = work.path() + QStringLiteral("/exports");
    // curl is run without its option for creating remote folders, so its target has to exist
    // beforehand.
    QDir().mkpath(root + QStringLiteral("/curl"));
    QDir().mkpath(exports);

    // Export files of photo-like entropy (compressed JPEG data does not compress further).
    std::mt19937_64 rng(42);
    QStringList paths;
    // Whole bytes per file: 200 MB over 10 files is 20971520 each. Any remainder of the division
    // is dropped.
    const qint64 fileSize = qint64(megabytes) * 1024 * 1024 / files;
    for (int i = 1; i <= files; ++i) {
        const QString path = exportPath(exports, i);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (qint64 done = 0; done < fileSize; done += block.size()) {
            // A block is 1 MiB, a multiple of 8, so these steps fill all of the uninitialized
            // bytes.
            for (qsizetype k = 0; k + 8 <= block.size(); k += 8) {
                const quint64 v = rng();
                memcpy(block.data() + k, &v, 8);
            }
            // The last block is cut to the file size: with 11 MB in all a file has 1153433 bytes,
            // so the second write is 104857 bytes.
            f.write(block.constData(), std::min<qint64>(block.size(), fileSize - done));
        }
        // The file closes at the end of this pass, which flushes it before any send reads it.
        paths << path;
    }
    // Taken from the rounded file size, so the MB/s figures count the bytes really sent.
    const double totalMb = double(fileSize) * files / (1024.0 * 1024.0);

    std::vector<double> bestRatios;
    for (int runOfFive = 1; runOfFive <= runsOfFive; ++runOfFive) {
        QProcess server;
        server.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ZV_SOURCE_DIR "/tests/servers/ftp_server.py"), QStringLiteral("--root"), root,
                      QStringLiteral("--user"), kUser, QStringLiteral("--password"), kPassword, QStringLiteral("--lifetime"),
                      QStringLiteral("600")});
        // The server's first output carries its port, so nothing can be sent before it arrives.
        if (!server.waitForReadyRead(15000)) {
            std::fprintf(stderr, "the FTP server did not start\n");
            return 1;
        }
        // Skips the five characters in front of the port number on that line.
        const int port = server.readLine().trimmed().mid(5).toInt();
        double oursStep = 0;
        auto ours = [&] {
            // Runs this same program again, so library loading counts for this side just as curl's
            // own start counts for curl.
            const zv::bench::Job j = zv::bench::runJob(QString::fromLocal8Bit(argv[0]),
                                                       {QStringLiteral("--send"), work.path(), QString::number(port)}, 600000);
            oursStep = j["ms"];
            return j.ok ? j.wallMs : -1.0;
        };
        auto curl = [&] {
            QProcess p;
            // curl expands {a,b,c} after -T itself, so a single process uploads all the files.
            const QString glob = QLatin1Char('{') + paths.join(QLatin1Char(',')) + QLatin1Char('}');
            QElapsedTimer t;
            t.start();
            p.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("-T"), glob,
                                             QStringLiteral("--user"), kUser + QLatin1Char(':') + kPassword,
                                             QStringLiteral("ftp://127.0.0.1:%1/curl/").arg(port)});
            p.waitForFinished(600000);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            return p.exitCode() == 0 ? ms : -1.0;
        };

        const int sends = 5;
        std::vector<double> oursMs, curlMs;
        for (int send = 0; send < sends; ++send) {
            // The two sides take turns within each pass, so a slow spell of the machine tends to
            // hit both rather than one.
            const double c = curl();
            const double o = ours();
            if (c < 0 || o < 0) {
                std::fprintf(stderr, "a send failed (curl %.0f, ours %.0f)\n", c, o);
                return 1;
            }
            // MB per millisecond times 1000: 200 MB in 400 ms is 500 MB/s.
            std::printf("run %d, send %d: ours %.0f ms (%.0f MB/s; the send alone %.0f ms), curl -T %.0f ms (%.0f MB/s)\n",
                        runOfFive, send + 1, o, totalMb / o * 1000, oursStep, c, totalMb / c * 1000);
            oursMs.push_back(o);
            curlMs.push_back(c);
            // Both start the next send on an empty server.
            for (const QString &d : QDir(root + QStringLiteral("/ours")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                QDir(root + QStringLiteral("/ours/") + d).removeRecursively();
            // Only the files go; the folder itself must stay for the next curl send.
            for (const QString &f : QDir(root + QStringLiteral("/curl")).entryList(QDir::Files))
                QFile::remove(root + QStringLiteral("/curl/") + f);
        }
        std::sort(oursMs.begin(), oursMs.end());
        std::sort(curlMs.begin(), curlMs.end());
        // Sorted ascending, so the front is the fastest send, and index 5 / 2 = 2 is the median of
        // five.
        const double bestOurs = oursMs.front(), bestCurl = curlMs.front();
        const double medOurs = oursMs[sends / 2], medCurl = curlMs[sends / 2];
        std::printf("run %d: %.0f MB in %d files, best of %d: ours %.0f MB/s, curl -T %.0f MB/s, ratio %.2fx; "
                    "median: ours %.0f MB/s, curl -T %.0f MB/s, ratio %.2fx\n",
                    runOfFive, totalMb, files, sends, totalMb / bestOurs * 1000, totalMb / bestCurl * 1000,
                    bestCurl / bestOurs, totalMb / medOurs * 1000, totalMb / medCurl * 1000, medCurl / medOurs);
        std::fflush(stdout);
        // curl's time over ours, so above 1 means ours was faster: 400 ms against 320 ms gives
        // 1.25.
        bestRatios.push_back(bestCurl / bestOurs);
        // Closes the server's standard input and allows it five seconds to end; QProcess's
        // destructor kills one that is still running.
        server.closeWriteChannel();
        server.waitForFinished(5000);
    }
    // The slowest run decides, so one good run cannot hide a bad one. The verdict is only printed
    // and does not change the exit code.
    const double worst = *std::min_element(bestRatios.begin(), bestRatios.end());
    std::printf("best-of-five ratio of each run: lowest %.2fx (target at least 0.9x on every run): %s\n", worst,
                worst >= 0.9 ? "pass" : "FAIL");
    return 0;
}
