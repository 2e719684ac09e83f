/*
 * Computes the crop and frame sizes of photo objects. An aspect here is width / (width + height),
 * so a rectangle is reshaped by keeping or scaling its sum S, taking S * aspect as the width and
 * the rest as the height. The crop is read from and written back to the Kadr text in PARAMS, and
 * the resize and zoom steps pass through ClampCrop before storing it.
 */
#include "render/photo_crop.h"

#include "document/geometry.h"
#include "document/obj.h"
#include "document/units.h"
#include "platform/core/error.h"
#include "render/arkusz.h"

#include <cmath>

namespace zv::render {

using doc::truncToInt;

namespace {

// A missing or non-numeric entry counts as 0, which callers treat as an unknown photo size.
int photoKey(const doc::TObj &obj, const char *key)
{
    return strToIntDef(obj.PARAMS.value(QLatin1String(key)), 0);
}

void setCrop(doc::TObj &obj, const doc::Rect &r)
{
    obj.PARAMS.setValue(QStringLiteral("Kadr"), doc::RectToText(r.X, r.Y, r.Width, r.Height));
}

} // namespace

void InitPhotoObject(const TArkusz &geometry, QSize photo, doc::TObj &obj, bool defFrame34)
{
    const int w = photo.width();
    const int h = photo.height();
    float r = 0;
    doc::Rect crop{0, 0, w, h};
    if (defFrame34) {
        // A square photo gets the 3:4 frame, as the test is strict.
        r = w > h ? kRatio43 : kRatio34;
        crop = doc::FitRectWithRatio(0, 0, w, h, r);
    } else {
        r = doc::TObj::aspectOf(w, h);
    }
    // On a 3000 x 2000 geometry s is 2000; a 4:3 frame then gets SZER 1142 (1142.86 truncated) and
    // WYS 858, so the two sides still add up to s.
    const int s = (geometry.Width + geometry.Height) * 40 / 100;
    obj.TYP = QStringLiteral("FOTKA");
    obj.SZER = truncToInt(float(s) * r);
    obj.WYS = s - obj.SZER;
    obj.OBROT = 0;
    obj.KRYCIE = 100;
    obj.Aspect = r;
    setCrop(obj, crop);
    obj.PARAMS.setValue(QStringLiteral("FotoSzer"), QString::number(w));
    obj.PARAMS.setValue(QStringLiteral("FotoWys"), QString::number(h));
}

void FitCropToFrame(doc::TObj &obj)
{
    const int W = photoKey(obj, "FotoSzer");
    const int H = photoKey(obj, "FotoWys");
    if (W <= 0 || H <= 0)
        return;
    const float p = float(W) / float(W + H);
    // s is frame pixels per photo pixel along the side that limits the crop. A 4000 x 3000 photo
    // (p 0.571) in a 1000 x 1500 frame (aspect 0.4) is limited by its height: s = 0.5, the crop is
    // 2000 x 3000 and starts at x 1000, y 0.
    const float s = p < obj.Aspect ? float(obj.SZER) / float(W) : float(obj.WYS) / float(H);
    if (!(s > 0))
        return;
    const int cw = truncToInt(float(obj.SZER) / s);
    const int ch = truncToInt(float(obj.WYS) / s);
    const int x = truncToInt((W - cw) * 0.5);
    const int y = truncToInt((H - ch) * 0.5);
    setCrop(obj, {x, y, cw, ch});
}

void RescaleCropOnResize(doc::TObj &obj, int oldWidth, int oldHeight)
{
    doc::Rect r = doc::TextToRect(obj.PARAMS.value(QStringLiteral("Kadr")));
    if (obj.SZER == oldWidth && obj.WYS == oldHeight)
        return;
    int S = r.Width + r.Height;
    if (obj.SZER != oldWidth) {
        if (oldWidth == 0)
            return;
        // Only the dragged side's share of S grows. With a 2000 x 1000 crop and a frame widened
        // from 400 x 200 to 600 x 200, g is 1.5 and S 4000; the new aspect 0.75 splits it into
        // 3000 x 1000, and X moves left by 500 to keep the centre.
        const float g = float(obj.SZER) / float(oldWidth);
        S = truncToInt(float(r.Width) * g + float(r.Height));
    }
    if (obj.WYS != oldHeight) {
        if (oldHeight == 0)
            return;
        const float g = float(obj.WYS) / float(oldHeight);
        S = truncToInt(float(r.Width) + float(r.Height) * g);
    }
    const int nw = truncToInt(float(S) * obj.Aspect);
    const int nh = S - nw;
    r.X -= (nw - r.Width) / 2;
    r.Y -= (nh - r.Height) / 2;
    r.Width = nw;
    r.Height = nh;
    ClampCrop(obj, r);
    setCrop(obj, r);
}

void ZoomCrop(doc::TObj &obj, bool zoomIn, bool ctrlHeld)
{
    doc::Rect r = doc::TextToRect(obj.PARAMS.value(QStringLiteral("Kadr")));
    float S = float(r.Width + r.Height);
    // A smaller crop fills the same frame with larger photo pixels, so zooming in shrinks S: 3000
    // becomes 2760.
    float f = zoomIn ? -0.08f : 0.08f;
    if (ctrlHeld)
        f *= 2.0f;
    S = S + S * f;
    const int nw = truncToInt(S * obj.Aspect);
    const int nh = truncToInt(S - float(nw));
    r.X = truncToInt(r.X - (nw - r.Width) * 0.5);
    r.Y = truncToInt(r.Y - (nh - r.Height) * 0.5);
    r.Width = nw;
    r.Height = nh;
    ClampCrop(obj, r);
    setCrop(obj, r);
}

// Sizes are corrected before the position, because the edge checks at the end rely on the final
// width and height. With aspect 0.5 on a 4000 x 3000 photo, a 5000 x 5000 crop first becomes 4000
// x 4000 and then 3000 x 3000.
void ClampCrop(const doc::TObj &obj, doc::Rect &r)
{
    const int W = photoKey(obj, "FotoSzer");
    const int H = photoKey(obj, "FotoWys");
    const float a = obj.Aspect;
    const int ow = r.Width;
    const int oh = r.Height;
    // The proportional corrections need an aspect strictly between 0 and 1.
    const bool proportional = a > 0 && a < 1;
    if (r.Width > W) {
        r.Width = W;
        if (proportional) {
            r.Height = truncToInt(float(W) / a - float(W));
            r.Y -= (r.Height - oh) / 2;
        }
    }
    if (r.Height > H) {
        r.Height = H;
        if (proportional) {
            r.Width = truncToInt(a * (float(H) / (1.0f - a)));
            r.X -= (r.Width - ow) / 2;
        }
    }
    if (r.X < 0)
        r.X = 0;
    if (r.Y < 0)
        r.Y = 0;
    if (r.X + r.Width > W)
        r.X = W - r.Width;
    if (r.Y + r.Height > H)
        r.Y = H - r.Height;
}

void FitFrameToCrop(doc::TObj &obj)
{
    const doc::Rect k = doc::TextToRect(obj.PARAMS.value(QStringLiteral("Kadr")));
    if (k.Width + k.Height == 0)
        return;
    const float r = float(k.Width) / float(k.Width + k.Height);
    const int S = obj.SZER + obj.WYS;
    const int cx = truncToInt(obj.SZER * 0.5 + obj.POZX);
    const int cy = truncToInt(obj.WYS * 0.5 + obj.POZY);
    // Rounds to nearest, and the height takes what is left of S. A 400 x 400 frame at 100, 100
    // with a 3000 x 1000 crop becomes 600 x 200 at 0, 200, still centred on 300, 300.
    const int nw = truncToInt(std::floor(float(S) * r + 0.5));
    const int nh = truncToInt(std::floor(S - nw + 0.5));
    obj.POZX = truncToInt(std::floor(cx - nw * 0.5 + 0.5));
    obj.POZY = truncToInt(std::floor(cy - nh * 0.5 + 0.5));
    obj.SZER = nw;
    obj.WYS = nh;
}

} // namespace zv::render
