#pragma once

// What the benchmarks share: the process's memory counters, a timed step with its peak memory,
// a job run as a fresh process of its own, medians and ranges, and a photo-like test picture.

#include "platform/imaging/bitmap.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace zv::bench {

struct Measure {
    double ms = 0;      // best of the runs
    double peakMb = 0;  // peak resident memory during the first run
    double addedMb = 0; // ours: what the step itself added to the resident memory
    bool ok = false;
};

// A value of /proc/self/status in kB ("VmRSS:", "VmHWM:").
inline double readStatusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

// Resets the peak resident size of this process to its current size.
inline void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Runs a step a few times: the best time, and the peak memory of the first run.
inline Measure measureStep(const std::function<void()> &step, int runs = 3)
{
    Measure m;
    for (int i = 0; i < runs; ++i) {
        const double before = readStatusKb("VmRSS:");
        resetPeak();
        QElapsedTimer t;
        t.start();
        step();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (i == 0) {
            m.ms = ms;
            const double peak = readStatusKb("VmHWM:");
            m.peakMb = peak / 1024.0;
            m.addedMb = std::max(0.0, peak - before) / 1024.0;
        }
        m.ms = std::min(m.ms, ms);
    }
    m.ok = true;
    return m;
}

// A job run as a fresh process of its own: the time from its start to its end as the parent
// sees it (the program's loading, the toolkit and the exit included), and the key=value fields
// it printed on its standard output.
struct Job {
    double wallMs = 0;
    QMap<QString, double> fields;
    bool ok = false;
    double operator[](const char *key) const { return fields.value(QString::fromLatin1(key)); }
};

inline Job runJob(const QString &program, const QStringList &args, int timeoutMs = 30 * 60 * 1000)
{
    Job j;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(program, args);
    const bool finished = child.waitForFinished(timeoutMs);
    j.wallMs = double(clock.nsecsElapsed()) / 1e6;
    j.ok = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    for (const QString &field : QString::fromLocal8Bit(child.readAllStandardOutput()).simplified().split(u' ')) {
        if (field.contains(u'='))
            j.fields.insert(field.section(u'=', 0, 0), field.section(u'=', 1).toDouble());
    }
    return j;
}

// The median of a series (the mean of the middle two for an even count).
inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// "median [lowest-highest]" of a series.
inline QString spread(const std::vector<double> &v, int decimals = 2)
{
    if (v.empty())
        return QString();
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return QStringLiteral("%1 [%2-%3]").arg(median(v), 0, 'f', decimals).arg(*lo, 0, 'f', decimals).arg(*hi, 0, 'f', decimals);
}

// A photo-like test picture: smooth gradients, edges and fine grain, which compresses like a
// real photo (about 9 MB at quality 90 for 24 megapixels). seed varies the grain and shifts the
// pattern, so that several pictures differ.
inline QImage photoLikeImage(int width, int height, unsigned seed = 7)
{
    QImage image = imaging::allocateBitmap(QSize(width, height), QImage::Format_RGB32);
    std::mt19937 rng(seed);
    const int shift = ((int(seed % 10007) - 7) * 97 % 6000 + 6000) % 6000; // none for the default seed
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = int(rng() % 48);
            const int r = ((x + shift) / 24 + y / 40) % 200 + n;
            const int g = int(127 + 100 * std::sin((x + shift) * 0.003 + y * 0.002)) + n / 2;
            const int b = (((x + shift) * y) >> 14) % 180 + n;
            row[x] = qRgb(std::min(r, 255), std::clamp(g, 0, 255), std::min(b, 255));
        }
    }
    return image;
}

} // namespace zv::bench
