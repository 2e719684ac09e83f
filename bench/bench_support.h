#pragma once

// What the benchmarks share: the process's memory counters, a timed step with its peak memory,
// and a photo-like test picture.

#include "platform/imaging/bitmap.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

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
