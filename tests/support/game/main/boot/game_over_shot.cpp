/*
 * Measures how the game-over letters show in a shot: letter-coloured pixels inside each letter's
 * box, those astray around the boxes, and the brightness of the rest of the picture. The band of
 * rows around the letters divides the work, as strays are sought only inside it and brightness
 * only outside it.
 */
#include "support/game/main/boot/game_over_shot.h"

#include <algorithm>

#include "support/game/sento/game_over_picture.h"

namespace {

namespace G = game_over_picture;
constexpr int MARGIN = 20;
bool letter_colour(u8 r, u8 g, u8 b) { return colour_near(r, g, b, G::LETTER_RGB, 24); }
bool on_a_letter(int x, int y) {
    if (y < G::LETTER_Y || y >= G::LETTER_Y + G::LETTER_H) return false;
    for (u32 i = 0; i < 8; i++)
        if (x >= G::letter_x(i) && x < G::letter_x(i) + G::LETTER_W) return true;
    return false;
}

}  // namespace

// Averages each pixel's largest channel, so pure red counts as 255; gives -1 when no row lies
// outside the band.
double game_over_outside(const Shot& s) {
    if (!s.read) return -1.0;
    double sum = 0.0;
    long n = 0;
    for (int y = 0; y < s.height; y++) {
        if (y >= G::LETTER_Y - MARGIN && y < G::LETTER_Y + G::LETTER_H + MARGIN) continue;
        for (int x = 0; x < s.width; x++, n++) {
            const u8* p = s.at(x, y);
            sum += std::max({p[0], p[1], p[2]});
        }
    }
    return n ? sum / (double)n : -1.0;
}

GameOverScreen game_over_screen(const Shot& s) {
    GameOverScreen g;
    if (!s.read) return g;
    for (u32 i = 0; i < 8; i++)
        g.letter[i] = shot_count(s, G::letter_x(i), G::LETTER_Y, G::letter_x(i) + G::LETTER_W,
                                 G::LETTER_Y + G::LETTER_H, letter_colour);
    g.stray = 0;
    for (int y = G::LETTER_Y - MARGIN; y < G::LETTER_Y + G::LETTER_H + MARGIN; y++)
        for (int x = 0; x < s.width; x++) {
            const u8* p = s.at(x, y);
            // Gaps between letters count as stray too, not just the margin rows.
            g.stray += !on_a_letter(x, y) && letter_colour(p[0], p[1], p[2]);
        }
    g.outside = game_over_outside(s);
    return g;
}
