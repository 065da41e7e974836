// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/colors.h"

#include <algorithm>
#include <cmath>

namespace {

// Colours are 0x00BBGGRR: red sits in the lowest byte and blue in the third.
int red(int Color)
{
    return Color & 0xFF;
}
int green(int Color)
{
    return (Color >> 8) & 0xFF;
}
int blue(int Color)
{
    return (Color >> 16) & 0xFF;
}
int bgr(int Red, int Green, int Blue)
{
    return Red | (Green << 8) | (Blue << 16);
}

struct THls
{
    double H = 0, L = 0, S = 0; // hue in turns (0..1), lightness and saturation 0..1
};

// Converts to hue, lightness and saturation. A grey (delta 0) keeps hue and saturation at 0 with
// only the lightness set.
THls toHls(int Color)
{
    const double r = red(Color) / 255.0, g = green(Color) / 255.0, b = blue(Color) / 255.0;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    THls hls;
    hls.L = (max + min) / 2;
    const double delta = max - min;
    if (delta <= 0)
        return hls;
    // In the lower half of lightness the saturation divides by the sum of the extremes, in the
    // upper half by its distance to 2.
    hls.S = hls.L <= 0.5 ? delta / (max + min) : delta / (2 - max - min);
    double h;
    // The hue sector is red -1..1, green 1..3, blue 3..5 in sixths of a turn. Pure green (0, 1, 0)
    // gives h = 2 and so H = 1/3.
    if (max == r)
        h = (g - b) / delta;
    else if (max == g)
        h = 2 + (b - r) / delta;
    else
        h = 4 + (r - g) / delta;
    hls.H = h / 6;
    // A negative hue from the red sector is wrapped into 0..1.
    if (hls.H < 0)
        hls.H += 1;
    return hls;
}

// Gives one channel of the HLS-to-RGB conversion as a piecewise-linear function of the hue offset
// T, after T is wrapped into 0..1.
double hueChannel(double P, double Q, double T)
{
    if (T < 0)
        T += 1;
    if (T > 1)
        T -= 1;
    if (T < 1.0 / 6)
        return P + (Q - P) * 6 * T;
    if (T < 0.5)
        return Q;
    if (T < 2.0 / 3)
        return P + (Q - P) * (2.0 / 3 - T) * 6;
    return P;
}

int fromHls(const THls &Hls)
{
    // Clamps to 0..1 and rounds to the nearest of 0..255.
    auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    if (Hls.S <= 0) {
        const int grey = byte(Hls.L);
        return bgr(grey, grey, grey);
    }
    // q and p are the highest and lowest channel values. For L 0.5 and S 1, q = 1 and p = 0.
    const double q = Hls.L < 0.5 ? Hls.L * (1 + Hls.S) : Hls.L + Hls.S - Hls.L * Hls.S;
    const double p = 2 * Hls.L - q;
    // Red samples the hue a third of a turn ahead, blue a third behind, green at the hue itself.
    return bgr(byte(hueChannel(p, q, Hls.H + 1.0 / 3)), byte(hueChannel(p, q, Hls.H)),
               byte(hueChannel(p, q, Hls.H - 1.0 / 3)));
}

} // namespace

int ColorBlend(int Low, int Mid, int High, bool ThreeColors, double Percent)
{
    if (std::isnan(Percent))
        Percent = 0;
    Percent = std::clamp(Percent, 0.0, 100.0);
    // Any value below 1, negative ones included, counts as black.
    Low = Low < 1 ? 0 : Low;
    Mid = Mid < 1 ? 0 : Mid;
    High = High < 1 ? 0 : High;
    int from = Low, to = High;
    double t = Percent / 100;
    // With three colours, the lower half blends Low to Mid and the upper half Mid to High, each
    // with t rescaled to 0..1. Percent 75 gives Mid to High at t 0.5.
    if (ThreeColors) {
        if (Percent >= 50) {
            from = Mid;
            t = (Percent - 50) / 50;
        } else {
            to = Mid;
            t = Percent / 50;
        }
    }
    // int() truncates: going from 0 to 255 at t 0.5 gives 127, not 128.
    auto channel = [t](int Start, int End) { return int(Start + t * (End - Start)); };
    return bgr(channel(red(from), red(to)), channel(green(from), green(to)), channel(blue(from), blue(to)));
}

int ContrastTextColor(int Color)
{
    // 382 is half of 3 × 255, rounded down.
    return red(Color) + green(Color) + blue(Color) < 382 ? 0xFFFFFF : 0x000000;
}

int DarkerOrLighter(int Color, int Amount)
{
    // Amount 0 returns the colour masked to 24 bits and skips the rounding of an HLS round trip.
    if (Amount == 0)
        return Color & 0xFFFFFF;
    THls hls = toHls(Color);
    // Amount -40 lowers the lightness by 0.04.
    hls.L = std::clamp(hls.L + Amount / 1000.0, 0.0, 1.0);
    return fromHls(hls);
}

double RelativeLuminance(int Color)
{
    auto channel = [](int Value) {
        const double c = (Value & 0xFF) / 255.0;
        // Linearises the gamma-encoded channel: below 0.03928 by a straight division, above by the
        // power curve.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Green weighs most, blue least; the shifts take green and blue from their bytes.
    return 0.2126 * channel(Color) + 0.7152 * channel(Color >> 8) + 0.0722 * channel(Color >> 16);
}

double ContrastRatio(int A, int B)
{
    const double a = RelativeLuminance(A), b = RelativeLuminance(B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

int ReadableOn(int Color, int Background, double MinRatio)
{
    // On a background brighter than 0.18 the colour is darkened, otherwise lightened.
    const bool darken = RelativeLuminance(Background) > 0.18;
    int c = Color;
    // Runs at most 40 steps of 0.04 lightness, more than the full range. It stops as soon as
    // MinRatio is reached; otherwise the last colour is returned.
    for (int i = 0; i < 40 && ContrastRatio(c, Background) < MinRatio; ++i)
        c = DarkerOrLighter(c, darken ? -40 : 40);
    return c;
}
