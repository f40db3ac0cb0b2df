/*
 * Loads a binary PPM into a Shot, then measures it against known colours or against a second shot.
 * Each measurement looks at the shot's read flag first and gives -1 when it is unset, so a failed
 * load is never mistaken for a count of zero. The comparisons turn a size mismatch into the
 * largest possible count.
 */
#include "support/game/main/boot/boot_shots.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

Shot read_shot(const std::string& path) {
    Shot s;
    std::ifstream f(path, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    int w = 0, h = 0, max = 0, used = 0;
    // %n stores the header's length without adding to sscanf's result, so three matches mean a
    // full header.
    if (std::sscanf(all.c_str(), "P6 %d %d %d%n", &w, &h, &max, &used) != 3 || max != 255 || w <= 0 || h <= 0 ||
        w > 4096 || h > 4096)
        return s;
    // One whitespace byte parts the header from the pixels: "P6 512 448 255" is 14 characters, so
    // the pixels start at byte 15.
    const size_t start = (size_t)used + 1, bytes = (size_t)w * h * 3;
    if (all.size() != start + bytes) return s;
    s.width = w, s.height = h;
    s.rgb = all.substr(start);
    s.read = true;
    return s;
}

bool colour_near(u8 r, u8 g, u8 b, u32 rgb, int d) {
    auto near = [d](u8 v, u32 want) { return std::abs((int)v - (int)(want & 0xFF)) <= d; };
    return near(r, rgb >> 16) && near(g, rgb >> 8) && near(b, rgb);
}

CardBackdrop card_backdrop(const Shot& s) {
    CardBackdrop k;
    auto dark = [](u8 r, u8 g, u8 b) { return r <= 12 && g <= 12 && b <= 12; };
    auto line = [](u8 r, u8 g, u8 b) { return colour_near(r, g, b, CARD_LINE_RGB, 12); };
    auto lit = [](u8 r, u8 g, u8 b) { return r > 12 || g > 12 || b > 12; };
    k.band_top = shot_count(s, 1, 0, BOOT_SCREEN_W, 60, dark);
    k.band_bottom = shot_count(s, 1, 432, BOOT_SCREEN_W, 448, dark);
    k.line_top = shot_count(s, 0, 60, BOOT_SCREEN_W, 62, line);
    k.line_bottom = shot_count(s, 0, 430, BOOT_SCREEN_W, 432, line);
    k.picture = shot_count(s, 0, 69, BOOT_SCREEN_W, 411, lit);
    return k;
}

long shot_difference(const Shot& a, const Shot& b, int d) {
    if (!a.read || !b.read) return -1;
    if (a.width != b.width || a.height != b.height)
        return (long)std::max(a.width * a.height, b.width * b.height);
    long n = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        int worst = 0;
        // The u8 casts matter where char is signed: byte 200 would otherwise read as -56.
        for (int k = 0; k < 3; k++) worst = std::max(worst, std::abs((int)(u8)a.rgb[i + k] - (int)(u8)b.rgb[i + k]));
        n += worst > d;
    }
    return n;
}

long shot_blocks_apart(const Shot& a, const Shot& b, int block, int levels, const std::vector<ShotRect>& skip) {
    if (!a.read || !b.read || block <= 0) return -1;
    // Rounded up so that partial blocks at the right and bottom edges count: 512 x 448 in blocks
    // of 30 gives 18 x 15 = 270.
    const long blocks = (long)((std::max(a.width, b.width) + block - 1) / block) *
                        ((std::max(a.height, b.height) + block - 1) / block);
    if (a.width != b.width || a.height != b.height) return blocks;
    long n = 0;
    for (int by = 0; by < a.height; by += block)
        for (int bx = 0; bx < a.width; bx += block) {
            const int ex = std::min(bx + block, a.width), ey = std::min(by + block, a.height);
            bool skipped = false;
            // Both rectangles are half-open, so a block that only shares an edge with a skipped
            // one is still compared.
            for (const ShotRect& r : skip) skipped |= bx < r.x1 && ex > r.x0 && by < r.y1 && ey > r.y0;
            if (skipped) continue;
            long sum[3] = {0, 0, 0};
            for (int y = by; y < ey; y++)
                for (int x = bx; x < ex; x++)
                    for (int k = 0; k < 3; k++) sum[k] += (long)a.at(x, y)[k] - (long)b.at(x, y)[k];
            const long count = (long)(ex - bx) * (ey - by);
            bool apart = false;
            // Compares sums instead of dividing: a 16 x 16 block with levels 8 is apart once a
            // channel's sum passes 2048. The differences are signed, so opposite ones within a
            // block cancel.
            for (int k = 0; k < 3; k++) apart |= std::labs(sum[k]) > (long)levels * count;
            n += apart;
        }
    return n;
}
