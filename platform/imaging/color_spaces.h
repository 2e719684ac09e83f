#pragma once

// Conversions between RGB and the hue-based colour models, shared by the image effects and the
// colour picker so both agree on one hue.

namespace zv::imaging {

// Hue in degrees (360 counts as 0), saturation and value in per cent; the components come back
// as reals 0..255, which callers truncate.
void HsvToRgb(double hue, double saturation, double value, double &red, double &green, double &blue);
// Components 0..255; hue 0..360 degrees (0 for a grey), saturation and value 0..100.
void RgbToHsv(double red, double green, double blue, double &hue, double &saturation, double &value);

// Hue 0..1, saturation and lightness 0..1, components 0..1.
void rgbToHsl(double r, double g, double b, double &h, double &s, double &l);
void hslToRgb(double h, double s, double l, double &r, double &g, double &b);

} // namespace zv::imaging
