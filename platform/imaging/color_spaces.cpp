/*
 * Converts colours between RGB and two hue-based models, HSV in degrees and per cent and HSL in
 * fractions of 1. Both directions split the hue circle into six sectors, according to which
 * component is largest and which is smallest. Greys have no hue and leave early with hue 0 or
 * equal components, which also keeps the divisions by the component spread away from zero.
 */
#include "platform/imaging/color_spaces.h"

#include <algorithm>
#include <cmath>

namespace zv::imaging {

void HsvToRgb(double hue, double saturation, double value, double &red, double &green, double &blue)
{
    const double s = saturation * 0.01;
    const double v = value * 0.01;
    if (s == 0) {
        red = green = blue = v * 255.0;
        return;
    }
    // Hue becomes a sector number plus a fraction. Hue 200, saturation 50, value 80 gives sector 3
    // and fraction 0.333, so p = 0.4 and q = 0.667, and the result is 102, 170, 204.
    const double h = (hue == 360 ? 0.0 : hue) / 60.0;
    const int i = int(std::trunc(h));
    const double f = h - i;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    double r = 0, g = 0, b = 0;
    switch (i) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    red = r * 255.0;
    green = g * 255.0;
    blue = b * 255.0;
}

void RgbToHsv(double red, double green, double blue, double &hue, double &saturation, double &value)
{
    const double r = red / 255.0;
    const double g = green / 255.0;
    const double b = blue / 255.0;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double d = mx - mn;
    value = mx * 100.0;
    saturation = mx == 0 ? 0.0 : d / mx * 100.0;
    // A grey has d = 0, so it must return before the divisions below.
    if (saturation == 0) {
        hue = 0;
        return;
    }
    double h;
    if (r == mx)
        h = (g - b) / d;
    else if (g == mx)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    h *= 60;
    // Only a red maximum with blue above green gives a negative hue: 255, 0, 128 yields about -30,
    // stored as 330.
    if (h < 0)
        h += 360;
    hue = h;
}

void rgbToHsl(double r, double g, double b, double &h, double &s, double &l)
{
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    l = (mx + mn) / 2.0;
    const double d = mx - mn;
    if (d <= 0.0) {
        h = 0;
        s = 0;
        return;
    }
    // The divisor is the largest spread possible at this lightness, which keeps s within 0..1.
    s = l > 0.5 ? d / (2.0 - mx - mn) : d / (mx + mn);
    if (mx == r)
        h = (g - b) / d + (g < b ? 6.0 : 0.0);
    else if (mx == g)
        h = (b - r) / d + 2.0;
    else
        h = (r - g) / d + 4.0;
    h /= 6.0;
}

namespace {
// Gives one component from its position t on the hue circle: rising from p to q in the first
// sixth, q up to one half, falling back until two thirds, then p. It wraps by a single turn only,
// so hslToRgb needs h within 0..1.
double hueToComponent(double p, double q, double t)
{
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}
} // namespace

void hslToRgb(double h, double s, double l, double &r, double &g, double &b)
{
    if (s <= 0) {
        r = g = b = l;
        return;
    }
    // q is the largest component and p the smallest, with l as their mean. For l = 0.4 and s = 0.5
    // they are 0.6 and 0.2.
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    r = hueToComponent(p, q, h + 1.0 / 3);
    g = hueToComponent(p, q, h);
    b = hueToComponent(p, q, h - 1.0 / 3);
}

} // namespace zv::imaging
