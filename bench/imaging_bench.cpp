// The heavy steps of the imaging layer on a 24-megapixel photo, each next to the same step done
// by a plain reference in the same run: libjpeg-turbo's djpeg for decoding, plain libjpeg from
// memory to memory for encoding (as ours does), ImageMagick for scaling, blur and the colour
// matrix. Everything runs on one thread: the references are limited to one, and so is Qt's
// thread pool, which our smooth scaling would otherwise spread over. The blur is not the same
// filter on both sides: ours is three box passes each way (close to a Gaussian of sigma r/3),
// ImageMagick's a true Gaussian kernel of that sigma.
// Prints the time (best of three) and the peak memory of every step, then checks that the blur
// and the colour matrix grow linearly with the pixels and that the blur does not grow with its
// radius.
//
// Usage: bench_imaging [megapixels]   (24 by default)

#include "bench/bench_support.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/color_matrix.h"
#include "platform/imaging/drawing.h"
#include "platform/imaging/effects.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <cstdio>
#include <functional>
#include <random>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>

using namespace zv;
using namespace zv::imaging;

namespace {

using bench::Measure;

Measure ours(const std::function<void()> &step, int runs = 3)
{
    return bench::measureStep(step, runs);
}

QString findProgram(const QStringList &names)
{
    for (const QString &name : names) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

// Reference programs are started by a small launcher process forked before anything big is
// allocated: a child started straight from this process would count this process's memory in
// its own peak (the kernel keeps the high-water mark of the address space it execs from).
struct Launcher {
    int toLauncher = -1;
    int fromLauncher = -1;
};
Launcher g_launcher;

bool writeAll(int fd, const void *data, size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

bool readAll(int fd, void *data, size_t size)
{
    char *p = static_cast<char *>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

struct RunResult {
    double ms = 0;
    double peakKb = 0;
    int ok = 0;
};

[[noreturn]] void launcherLoop(int in, int out)
{
    for (;;) {
        quint32 size = 0;
        if (!readAll(in, &size, sizeof size))
            _exit(0);
        std::vector<char> command(size);
        if (!readAll(in, command.data(), size))
            _exit(0);
        std::vector<char *> args;
        for (size_t i = 0; i < command.size(); i += std::strlen(command.data() + i) + 1)
            args.push_back(command.data() + i);
        args.push_back(nullptr);
        RunResult result;
        timespec t0{}, t1{};
        clock_gettime(CLOCK_MONOTONIC, &t0);
        const pid_t pid = fork();
        if (pid == 0) {
            const int devNull = ::open("/dev/null", O_WRONLY);
            dup2(devNull, 1);
            dup2(devNull, 2);
            execv(args[0], args.data());
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
            clock_gettime(CLOCK_MONOTONIC, &t1);
            result.ms = double(t1.tv_sec - t0.tv_sec) * 1e3 + double(t1.tv_nsec - t0.tv_nsec) / 1e6;
            result.peakKb = double(usage.ru_maxrss);
            result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        writeAll(out, &result, sizeof result);
    }
}

void startLauncher()
{
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0)
        return;
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(down[1]);
        ::close(up[0]);
        launcherLoop(down[0], up[1]);
    }
    ::close(down[0]);
    ::close(up[1]);
    if (pid > 0) {
        g_launcher.toLauncher = down[1];
        g_launcher.fromLauncher = up[0];
    }
}

// Runs a program with its output thrown away; its time and peak memory.
bool runOnce(const QStringList &argv, double *ms, double *peakMb)
{
    if (g_launcher.toLauncher < 0 || argv.isEmpty() || argv.first().isEmpty())
        return false;
    QByteArray command;
    for (const QString &a : argv) {
        command += a.toLocal8Bit();
        command += '\0';
    }
    const quint32 size = quint32(command.size());
    RunResult result;
    if (!writeAll(g_launcher.toLauncher, &size, sizeof size) || !writeAll(g_launcher.toLauncher, command.constData(), size)
        || !readAll(g_launcher.fromLauncher, &result, sizeof result))
        return false;
    *ms = result.ms;
    *peakMb = result.peakKb / 1024.0;
    return result.ok != 0;
}

// The best of three runs; with a baseline (the same program only reading its input), the
// baseline's best time is taken off, so that only the step itself is counted.
Measure reference(const QStringList &argv, const QStringList &baseline = {})
{
    Measure m;
    if (argv.isEmpty() || argv.first().isEmpty())
        return m;
    double best = 1e300, peak = 0;
    for (int i = 0; i < 3; ++i) {
        double ms = 0, mb = 0;
        if (!runOnce(argv, &ms, &mb))
            return m;
        best = std::min(best, ms);
        peak = std::max(peak, mb);
    }
    if (!baseline.isEmpty()) {
        double base = 1e300;
        for (int i = 0; i < 3; ++i) {
            double ms = 0, mb = 0;
            if (!runOnce(baseline, &ms, &mb))
                return m;
            base = std::min(base, ms);
        }
        best = std::max(0.0, best - base);
    }
    m.ms = best;
    m.peakMb = peak;
    m.ok = true;
    return m;
}

void printRow(const char *step, const Measure &mine, const Measure &ref, const char *refName)
{
    if (ref.ok && ref.ms > 0)
        std::printf("%-32s %8.1f ms %7.1f MB %7.1f MB   %8.1f ms %7.1f MB   %5.2fx  %s\n", step, mine.ms, mine.peakMb,
                    mine.addedMb, ref.ms, ref.peakMb, mine.ms / ref.ms, refName);
    else
        std::printf("%-32s %8.1f ms %7.1f MB %7.1f MB   %22s           %s\n", step, mine.ms, mine.peakMb, mine.addedMb,
                    "no reference", refName);
}

QImage photo(int width, int height)
{
    return bench::photoLikeImage(width, height);
}

bool writePpm(const QImage &image, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QStringLiteral("P6\n%1 %2\n255\n").arg(image.width()).arg(image.height()).toLatin1());
    QByteArray row(image.width() * 3, Qt::Uninitialized);
    for (int y = 0; y < image.height(); ++y) {
        const auto *src = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            row[3 * x] = char(qRed(src[x]));
            row[3 * x + 1] = char(qGreen(src[x]));
            row[3 * x + 2] = char(qBlue(src[x]));
        }
        f.write(row);
    }
    return true;
}

// The encode floor: plain libjpeg with cjpeg's defaults, from rows of RGB in memory to memory.
Measure plainLibjpegEncode(const QImage &image, int quality)
{
    std::vector<unsigned char> rgb(size_t(image.width()) * image.height() * 3);
    for (int y = 0; y < image.height(); ++y) {
        const auto *src = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        unsigned char *row = rgb.data() + size_t(y) * image.width() * 3;
        for (int x = 0; x < image.width(); ++x) {
            row[3 * x] = uchar(qRed(src[x]));
            row[3 * x + 1] = uchar(qGreen(src[x]));
            row[3 * x + 2] = uchar(qBlue(src[x]));
        }
    }
    return bench::measureStep([&] {
        jpeg_compress_struct cinfo;
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_compress(&cinfo);
        unsigned char *out = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&cinfo, &out, &size);
        cinfo.image_width = JDIMENSION(image.width());
        cinfo.image_height = JDIMENSION(image.height());
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, quality, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            JSAMPROW row = rgb.data() + size_t(cinfo.next_scanline) * image.width() * 3;
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        std::free(out);
    });
}

ColorMatrix sepia()
{
    // A built-in filter of the colour filter dialog (rows: red, green, blue input).
    const float block[3][3] = {{0.39f, 0.35f, 0.27f}, {0.77f, 0.69f, 0.53f}, {0.19f, 0.17f, 0.13f}};
    ColorMatrix m = ColorMatrix::identity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.at(i, j) = block[i][j];
    return m;
}

QString magickMatrix(const ColorMatrix &m)
{
    // ImageMagick's colour matrix is applied to a column vector: output row j, input column i.
    QStringList values;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            values << QString::number(m.at(i, j));
    return values.join(u' ');
}

} // namespace

int main(int argc, char **argv)
{
    // The references run on one thread, as our steps do.
    qputenv("MAGICK_THREAD_LIMIT", "1");
    qputenv("OMP_NUM_THREADS", "1");
    startLauncher();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    const double megapixels = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 24.0;
    const int height = int(std::sqrt(megapixels * 1e6 / 1.5));
    const int width = int(height * 1.5);

    QTemporaryDir dir;
    const QString jpegPath = dir.filePath(QStringLiteral("photo.jpg"));
    const QString ppmPath = dir.filePath(QStringLiteral("photo.ppm"));
    const QString mpcPath = dir.filePath(QStringLiteral("photo.mpc"));
    {
        const QImage source = photo(width, height);
        saveImageFile(source, jpegPath, encoderFor(QStringLiteral("image/jpeg")), 90);
        writePpm(source, ppmPath);
    }
    const QString djpeg = findProgram({QStringLiteral("djpeg")});
    // The real ImageMagick binary, not a wrapper that a shell may put in front of it.
    const QString magick = findProgram({QStringLiteral("convert-im6.q16"), QStringLiteral("convert")});
    if (!magick.isEmpty()) {
        double ms = 0, mb = 0;
        runOnce({magick, ppmPath, mpcPath}, &ms, &mb);
    }

    std::printf("Picture: %d x %d (%.1f megapixels), JPEG %lld bytes\n\n", width, height, width * double(height) / 1e6,
                QFile(jpegPath).size());
    std::printf("Peak: the resident memory of the whole process during the step; added: what our step\n"
                "itself added (the input picture it works on is held before the step starts).\n\n");
    std::printf("%-32s %11s %10s %10s   %11s %10s   %6s  %s\n", "step", "ours", "peak", "added", "reference", "peak",
                "ratio", "reference program");

    QImage decoded;
    const Measure decode = ours([&] { decoded = loadImageFile(jpegPath); });
    printRow("decode JPEG", decode, reference({djpeg, QStringLiteral("-outfile"), QStringLiteral("/dev/null"), jpegPath}),
             "djpeg");

    QImage texture;
    const Measure decodeToSize = ours([&] { texture = loadImageFile(jpegPath, DecodeOptions{QSize(512, 512)}); });
    printRow("decode JPEG straight to 512x512", decodeToSize,
             reference({djpeg, QStringLiteral("-scale"), QStringLiteral("1/8"), QStringLiteral("-outfile"),
                        QStringLiteral("/dev/null"), jpegPath}),
             "djpeg -scale 1/8, without the last reduction");

    const QStringList readOnly{magick, mpcPath, QStringLiteral("null:")};
    const Measure scale = ours([&] { texture = smoothScaled(decoded, QSize(512, 512)); });
    printRow("scale to 512x512 texture", scale,
             reference({magick, mpcPath, QStringLiteral("-scale"), QStringLiteral("512x512!"), QStringLiteral("null:")}, readOnly),
             "convert -scale (area average)");

    const float radius = 10.0f;
    QImage work = decoded.copy();
    const Measure blur = ours([&] { applyBlur(work, BlurParams{radius, false}); }, 1);
    printRow("blur radius 10", blur,
             reference({magick, mpcPath, QStringLiteral("-blur"), QStringLiteral("0x%1").arg(radius / 3.0f), QStringLiteral("null:")},
                       readOnly),
             "convert -blur, a Gaussian of sigma r/3 (ours: three box passes)");

    work = decoded.copy();
    const ColorMatrix matrix = sepia();
    const Measure colour = ours([&] { applyColorMatrix(work, matrix); }, 1);
    printRow("colour matrix", colour,
             reference({magick, mpcPath, QStringLiteral("-color-matrix"), magickMatrix(matrix), QStringLiteral("null:")}, readOnly),
             "convert -color-matrix");
    work = QImage();

    QByteArray encoded;
    const Measure encode = ours([&] { encoded = encodeImage(decoded, QStringLiteral("image/jpeg"), 75); });
    printRow("encode JPEG quality 75", encode, plainLibjpegEncode(decoded, 75), "plain libjpeg, memory to memory");

    // Linearity: a quarter of the pixels should take a quarter of the time; the blur's cost should
    // not follow its radius.
    const QImage quarter = smoothScaled(decoded, QSize(width / 2, height / 2));
    const double pixels = double(width) * height;
    auto perPixel = [](double ms, double px) { return ms * 1e6 / px; };
    QImage q = quarter.copy();
    const double blurQuarter = ours([&] { applyBlur(q, BlurParams{radius, false}); }, 1).ms;
    q = quarter.copy();
    const double matrixQuarter = ours([&] { applyColorMatrix(q, matrix); }, 1).ms;
    work = decoded.copy();
    const double blurSmall = ours([&] { applyBlur(work, BlurParams{2.0f, false}); }, 1).ms;
    work = decoded.copy();
    const double blurLarge = ours([&] { applyBlur(work, BlurParams{60.0f, false}); }, 1).ms;
    std::printf("\nLinearity (ns a pixel):\n");
    std::printf("  blur r10:       %6.2f at %.1f MP, %6.2f at %.1f MP\n", perPixel(blur.ms, pixels), pixels / 1e6,
                perPixel(blurQuarter, pixels / 4), pixels / 4e6);
    std::printf("  colour matrix:  %6.2f at %.1f MP, %6.2f at %.1f MP\n", perPixel(colour.ms, pixels), pixels / 1e6,
                perPixel(matrixQuarter, pixels / 4), pixels / 4e6);
    std::printf("  blur by radius: r2 %.1f ms, r10 %.1f ms, r60 %.1f ms\n", blurSmall, blur.ms, blurLarge);
    return 0;
}
