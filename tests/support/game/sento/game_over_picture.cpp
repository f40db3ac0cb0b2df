/*
 * Builds the picture in memory by taking an image chunk from the RenderWare fixture and
 * overwriting its texels in place, leaving the headers as made.
 */
#include "support/game/sento/game_over_picture.h"

#include <vector>

#include "support/game/main/rw/rw_fixture.h"

namespace game_over_picture {

std::string file() {
    // Bytes ahead of the first texel, 40 in all; must match the headers image_chunk writes.
    constexpr size_t PIXELS = 12 + 12 + 16;
    std::vector<u8> img =
        RwFixture::image_chunk(PICTURE_W, PICTURE_H, 32, 4 * PICTURE_W, 4 * PICTURE_W * PICTURE_H, 0);
    for (s32 y = 0; y < PICTURE_H; y++)
        for (s32 x = 0; x < PICTURE_W; x++) {
            u8* p = img.data() + PIXELS + 4 * ((size_t)y * PICTURE_W + x);
            // Column 100 is 36 into its cell, so opaque; column 120 is 56 in, past 48, so clear.
            const bool letter = x % CELL_W < LETTER_W && y < LETTER_H;
            p[0] = letter ? (u8)(LETTER_RGB >> 16) : 0;
            p[1] = letter ? (u8)(LETTER_RGB >> 8) : 0;
            p[2] = letter ? (u8)LETTER_RGB : 0;
            p[3] = letter ? 0xFF : 0;
        }
    return std::string(img.begin(), img.end());
}

}  // namespace game_over_picture
