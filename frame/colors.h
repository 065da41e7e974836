// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colour helpers on blue-green-red ints (0x00BBGGRR), the form the model and files keep.

constexpr int WhiteColor = 0xFFFFFF;
constexpr int BlackColor = 0x000000;

// Blends Low..High (through Mid with ThreeColors) at Percent (clamped to 0..100); a colour
// below 1 counts as black. Channels are truncated, not rounded.
int ColorBlend(int Low, int Mid, int High, bool ThreeColors, double Percent);
// White (0xFFFFFF) on dark colours (red + green + blue below 382), else black.
int ContrastTextColor(int Color);
// The colour with its HLS luminance moved by Amount thousandths of the full range: positive
// lighter, negative darker; hue and saturation stay.
int DarkerOrLighter(int Color, int Amount);
// Relative luminance 0 (black) .. 1 (white) as print and accessibility rules define it.
double RelativeLuminance(int Color);
// Contrast ratio of two colours, 1 (same) .. 21 (black on white).
double ContrastRatio(int A, int B);
// Color made darker (or lighter on a dark Background) until it reaches MinRatio against
// Background; a colour that already does stays as it is.
int ReadableOn(int Color, int Background, double MinRatio = 4.5);
