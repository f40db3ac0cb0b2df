// The pictures of the program's scripted runs (`--shot`, binary PPMs) as a
// player sees them: their size, their pixels, and the known elements of the
// screens the synthetic disc's path shows, for the software GS's shots and
// the GPU renderer's alike.
#pragma once
#include <string>
#include <vector>

#include "runtime/ee/types.h"

// The game's screen: the synthetic disc's video modes are 512 x 448, the
// game's 2-D space.
inline constexpr int BOOT_SCREEN_W = 512, BOOT_SCREEN_H = 448;

struct Shot {
    int width = 0, height = 0;
    std::string rgb;  // width x height x 3 bytes, rows top down
    bool read = false;
    const u8* at(int x, int y) const { return (const u8*)rgb.data() + 3 * ((size_t)y * width + x); }
};
// The shot at `path`; `read` is false when it is missing or no binary PPM.
Shot read_shot(const std::string& path);

// The pixels inside the rectangle from (x0, y0) to (x1, y1), clipped to the
// shot, for which `pred(r, g, b)` holds; -1 for a shot not read.
template <class F>
long shot_count(const Shot& s, int x0, int y0, int x1, int y1, F pred) {
    if (!s.read) return -1;
    long n = 0;
    for (int y = y0 < 0 ? 0 : y0; y < y1 && y < s.height; y++)
        for (int x = x0 < 0 ? 0 : x0; x < x1 && x < s.width; x++) {
            const u8* p = s.at(x, y);
            n += pred(p[0], p[1], p[2]) ? 1 : 0;
        }
    return n;
}
// Whether (r, g, b) is within `d` of the colour in each channel.
bool colour_near(u8 r, u8 g, u8 b, u32 rgb, int d = 8);

// The card screens' backdrop as it shows, each element in pixels of its
// look at its place: the dark bands at the top (rows 0-59, above the top
// line) and the bottom (rows 432-447, below the bottom line) from column 1,
// the two coloured lines (rows 60-61 and 430-431), and the backdrop
// picture between the bands (rows 69-410) where it is lit. The bands and
// lines are drawn with the blend that doubles their colour over the
// picture: a band comes out nearly black, a line as (189, 99, 85) over a
// band's darkest pixels.
struct CardBackdrop {
    long band_top = -1, band_bottom = -1, line_top = -1, line_bottom = -1, picture = -1;
};
CardBackdrop card_backdrop(const Shot& s);
inline constexpr u32 CARD_LINE_RGB = 0xBD6355;  // (189, 99, 85)

// How two shots of one frame differ: pixels whose largest channel
// difference is over `d`, out of the larger picture's (a size that differs
// counts every pixel).
long shot_difference(const Shot& a, const Shot& b, int d);

// A rectangle of a shot, from (x0, y0) up to but not including (x1, y1).
struct ShotRect {
    int x0, y0, x1, y1;
};
// How two shots of one frame differ at a coarser grain: the `block` x
// `block` squares whose mean differs by more than `levels` in some
// channel, leaving out the squares that touch a rectangle of `skip`. Means
// take away the pixel-level differences of filtering and edges while a
// missing element or a wrong colour over a block or more still shows. A
// size that differs counts every block; -1 for a shot not read.
long shot_blocks_apart(const Shot& a, const Shot& b, int block, int levels, const std::vector<ShotRect>& skip = {});
