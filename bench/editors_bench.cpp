// The preview refresh of the photo adjustment dialogs on a 24-megapixel photo, each next to its
// floor measured in the same run: the kernel alone on the preview's own pixels. A refresh is what
// a slider move (after its debounce) does up to the repainted preview: a fresh copy of the
// view-size photo, the kernel on it, and the view's pending repaint (into the offscreen
// platform's backing store).
// For the red-eye correction, whose view is the working photo itself, the refresh is a
// correction up to the repainted view, next to the red-eye kernel on the corrected area.
// Prints the best of several runs of each; the target is a refresh within 1.5 x its floor.
//
// Usage: bench_editors [megapixels]   (24 by default); runs on the offscreen platform.

#include "bench/bench_support.h"
#include "editors/effects_model.h"
#include "editors/form_color_filter.h"
#include "editors/form_effects.h"
#include "editors/form_red_eye.h"
#include "editors/red_eye_model.h"
#include "platform/imaging/color_matrix.h"
#include "platform/imaging/drawing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>
#include <QTableWidget>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace zv;
using namespace zv::ed;

namespace {

constexpr int kRuns = 15;

struct Pair {
    double refresh = 1e30;
    double floor = 1e30;
};

// The best time of each over the runs, the refresh and its floor taken in turn so that both see
// the same machine load; prepare runs before each floor step, outside the timing.
Pair bestOf(const std::function<void()> &refresh, const std::function<void()> &floor,
            const std::function<void()> &prepare = {})
{
    Pair p;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        refresh();
        p.refresh = std::min(p.refresh, double(t.nsecsElapsed()) / 1e6);
        if (prepare)
            prepare();
        t.restart();
        floor();
        p.floor = std::min(p.floor, double(t.nsecsElapsed()) / 1e6);
    }
    return p;
}

// Paints what the change left to paint, as the event loop would next: the window's pending
// update request, which repaints the dirty region only.
void paintNow(QWidget &window)
{
    QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
}

int g_failures = 0;

void report(const char *what, QSize preview, Pair times)
{
    const double refresh = times.refresh, floor = times.floor;
    const double ratio = refresh / floor;
    const bool ok = ratio <= 1.5;
    if (!ok)
        ++g_failures;
    std::printf("%-34s %4dx%-4d  refresh %8.3f ms  kernel %8.3f ms  ratio %5.2f  %s\n", what, preview.width(),
                preview.height(), refresh, floor, ratio, ok ? "ok" : "OVER 1.5");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double mp = argc > 1 ? std::atof(argv[1]) : 24.0;
    const int w = int(std::sqrt(mp * 1e6 * 1.5)), h = int(w / 1.5);
    QImage photo = imaging::toPremultiplied(bench::photoLikeImage(w, h));
    std::printf("photo %dx%d (%.1f MP), best of %d runs\n\n", w, h, w * double(h) / 1e6, kRuns);

    {
        TForm_ColorFilter form;
        form.setImage(&photo);
        form.show();
        app.processEvents();
        form.list()->setCurrentCell(2, 1);
        const ColorMatrix m = form.MatrixFromSliders();
        QImage pixels;
        const Pair t = bestOf([&] { form.timerMacierzWgSuwakowTimer(), paintNow(form); }, [&] { imaging::applyColorMatrix(pixels, m); },
                              [&] { pixels = form.preview().unfiltered().copy(); });
        report("colour filter", form.preview().unfiltered().size(), t);
        form.aCancelExecute();
    }

    {
        TForm_Effects form;
        form.setSourceImage(&photo);
        form.show();
        app.processEvents();
        struct Case {
            const char *name;
            EffectKind kind;
            std::function<void(EffectValues &)> set;
        };
        const Case cases[] = {
            {"effects: brightness and contrast", EffectKind::BrightnessContrast,
             [](EffectValues &v) { v.brightness = 40, v.contrast = 20; }},
            {"effects: hue, saturation", EffectKind::HueSaturationLightness,
             [](EffectValues &v) { v.hue = 30, v.saturation = 40; }},
            {"effects: blur radius 20", EffectKind::Blur, [](EffectValues &v) { v.blurRadius = 20; }},
            {"effects: sharpen radius 60", EffectKind::Sharpen,
             [](EffectValues &v) { v.sharpenRadius = 60, v.sharpenAmount = 60; }},
            {"effects: levels", EffectKind::Levels, [](EffectValues &v) { v.levelsShadow = 20; }},
        };
        for (const Case &c : cases) {
            EffectValues v;
            c.set(v);
            form.setValues(v);
            form.selectEffect(c.kind);
            app.processEvents();
            const float scale = form.previewScale();
            QImage pixels;
            const Pair t = bestOf([&] { form.ZmianaTeraz(), paintNow(form); }, [&] { ApplyEffect(pixels, c.kind, v, scale); },
                                  [&] { pixels = form.previewCopy().copy(); });
            report(c.name, form.previewCopy().size(), t);
        }
        form.aCancelExecute();
    }

    {
        TForm_RedEyeCorrection form;
        form.setImage(photo);
        form.show();
        app.processEvents();
        const QRect view = form.viewState().view();
        const Selection sel{view.left() + view.width() / 3, view.top() + view.height() / 3, 24, 24};
        form.setSelection(sel);
        const imaging::RedEyeArea a = form.viewState().SelectionToPhoto(sel.rect());
        QImage pixels = form.image();
        const Pair t = bestOf([&] { form.aMethod2Execute(), paintNow(form); },
                              [&] { RedEyeEffect(pixels, a.left, a.top, a.right, a.bottom); });
        report("red-eye method 2 on the area", QSize(a.right - a.left, a.bottom - a.top), t);
        // For scale: what a correction would cost if it rescaled the whole photo into the view.
        const Pair whole = bestOf([&] { (void)imaging::smoothScaled(form.image(), view.size()); }, [] {});
        std::printf("%-34s %4dx%-4d  %8.3f ms (not done per correction)\n", "red-eye whole view rescale", view.width(),
                    view.height(), whole.refresh);
        form.aCancelExecute();
    }
    return g_failures == 0 ? 0 : 1;
}
