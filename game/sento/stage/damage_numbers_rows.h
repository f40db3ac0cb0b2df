// The rows of the damage numbers: its functions (their offsets in
// game/sento/sento_offsets.h), its module data, tables and call words.
#pragma once
#include "game/guest.h"

struct StageDamageRows {
    Off SEF_DamageNumDisp{"SEF_DamageNumDisp"};
    Off SEF_DamageNumMain{"SEF_DamageNumMain"};
    Off SEF_AddTagOffset{"SEF_AddTagOffset"};
    Off SEF_DamagePrimUse{"SEF_DamagePrimUse"};
    Off SEF_DamagePrimFree{"SEF_DamagePrimFree"};
    Off SEF_DamagePrimSearch{"SEF_DamagePrimSearch"};
    // The 44 glyph records (SefDamageGlyph, 48 bytes; free while bit 0 of
    // +0 is clear).
    Off SefDamageGlyph{"SefDamageGlyph"};
    // The glyphs' 2-D prim ids 1586-1713: four u32 words, bit b of word w
    // = id 1586 + 32w + b held.
    Off SefDamageIdSet{"SefDamageIdSet"};
    // Per unit 0-10: the screen position (f32 x, y, z; x -1.0 = not placed)
    // of its current number and of its current side word, and the side of
    // the word (u8: 0 not decided, 1 the unit stood left of x 358, 2 not).
    Off SefDamageNumAnchor{"SefDamageNumAnchor"};
    Off SefDamageWordAnchor{"SefDamageWordAnchor"};
    Off SefDamageWordSide{"SefDamageWordSide"};
    // The colour row of the last number shown with a row colour (u8); kind
    // 0x2000 shows its number in it.
    Off SefDamageLastColour{"SefDamageLastColour"};
    // 3 bytes per kind below 0x2000: flags (bit 0 a number with a word line
    // above it, else a word alone; bit 1 two glyphs; bits 4-7 colour row),
    // first glyph row, second glyph row.
    Off SefDamageKindTbl{"SefDamageKindTbl"};
    // 3 bytes per side word (kind 0x8000 + n, row n): as the kind rows,
    // bit 0 not read.
    Off SefDamageWordTbl{"SefDamageWordTbl"};
    // Colour rows 0-15: R, G, B, A.
    Off SefDamageColourTbl{"SefDamageColourTbl"};
    // 10 bytes per glyph: u16 texture index (B3D texture slot 165 +
    // index), u, v, w, h. Rows 0-9 are the digits.
    Off SefDamageGlyphTbl{"SefDamageGlyphTbl"};
    // The fixed colours (R, G, B, A) of kinds 20 and 21, 22, 23 and 0x4000,
    // in this order.
    Off SefDamageFixedColours{"damage number fixed colours"};
    // The message texts of the fatal stops: no glyph record free, no prim
    // id free.
    Off SefDamageNoGlyphMessage{"damage glyph records used up message"};
    Off SefDamageNoPrimMessage{"damage glyph prim ids used up message"};
};
