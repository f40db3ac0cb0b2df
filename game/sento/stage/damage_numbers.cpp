// The damage numbers: a number of one to four digits, a word of one or two
// glyphs, or a number with a word line above it, shown over a unit. Each
// digit or glyph is one 2-D prim bound to a glyph record; the step places
// it at the unit's screen position, moves it, fades it and releases it 12
// frames after its placement.
#include "game/sento/sento_records.h"
#include "game/sento/stage/effect_id_set.h"
#include "game/sento/stage/stage_access.h"
#include "game/sento/stage/stage_funcs.h"

namespace {
constexpr s32 PRIM_BASE = 1586;
constexpr u8 IN_USE = 0x01, ACTIVE = 0x02, SIDE_WORD = 0x04;
constexpr u8 LIFE = 12, FADE_FROM = 8;
constexpr u16 ROW_KINDS = 0x2000, LAST_COLOUR_KIND = 0x2000, FIXED_KIND = 0x4000, WORD_KINDS = 0x8000;
constexpr u8 NUMBER_AND_LINE = 0x01, TWO_GLYPHS = 0x02;
constexpr u32 TEXTURE_BASE = 165, CAMERA = 3, TAG = 1;
constexpr float UNPLACED = -1.0f, WORD_SPLIT_X = 358.0f, TOP = 84.0f, LOW_LIMIT = 311.0f, LOW = 200.0f;

struct Glyph {
    static constexpr u32 SIZE = 10;
    static constexpr Field<u16> texture{0}, u{2}, v{4}, w{6}, h{8};
};
u32 glyph_row(EeCtx* c, const SentoLayout& L, u32 g) { return L.at(c, L.SefDamageGlyphTbl) + Glyph::SIZE * g; }
u16 glyph_w(EeCtx* c, const SentoLayout& L, u32 g) { return Glyph::w.get(c, glyph_row(c, L, g)); }
u32 glyph_rec(EeCtx* c, const SentoLayout& L, u32 i) { return L.at(c, L.SefDamageGlyph) + SefDamageGlyph::SIZE * i; }
u32 anchor(EeCtx* c, const SentoLayout& L, const Off& table, u32 unit) { return L.at(c, table) + 12 * unit; }

// What one call creates its glyphs with.
struct Shown {
    u8 unit, delay, line;
    bool side;
    u32 colour;  // address of the colour's four bytes
};

// Creates one glyph: a free record, a free prim id, the prim set up and
// linked. Records or ids used up stop the game.
u32 create_glyph(EeCtx* c, u32 self, const SentoLayout& L, const Shown& s, u32 g, s32 pivot_x, bool word_line,
                 u8 half_width) {
    u32 i = 0;
    while (i < SefDamageGlyph::COUNT && (SefDamageGlyph::flags.get(c, glyph_rec(c, L, i)) & IN_USE)) i++;
    if (i == SefDamageGlyph::COUNT) sento_stop(c, self, L, L.SefDamageNoGlyphMessage);
    s32 id = sento_call(c, self, L, L.SEF_DamagePrimSearch);
    if (id == -1) sento_stop(c, self, L, L.SefDamageNoPrimMessage);
    sento_call(c, self, L, L.SEF_DamagePrimUse, (u32)id);

    u32 row = glyph_row(c, L, g);
    u16 h = Glyph::h.get(c, row);
    s16 texture = (s16)(Glyph::texture.get(c, row) + TEXTURE_BASE);
    u32 p = sento_overlay_prim(c, self, id, 0x408, (u8)(255 - s.line), texture);
    for (u32 k = 0; k < 4; k++) st<u8>(c, p + B3D2DPrim::rgba + k, ld<u8>(c, s.colour + k));
    B3D2DPrim::u.set(c, p, Glyph::u.get(c, row));
    B3D2DPrim::v.set(c, p, Glyph::v.get(c, row));
    B3D2DPrim::w.set(c, p, Glyph::w.get(c, row));
    B3D2DPrim::h.set(c, p, h);
    B3D2DPrim::pivotX.set(c, p, (s16)pivot_x);
    B3D2DPrim::pivotY.set(c, p, (s16)(word_line ? h + h / 2 : h / 2));
    call(c, self, addr_of::B3D_Link2DDrawPrim, (u32)id);

    u32 r = glyph_rec(c, L, i);
    SefDamageGlyph::flags.set(c, r, (u8)(s.unit << 4 | IN_USE | ACTIVE | (s.side ? SIDE_WORD : 0)));
    SefDamageGlyph::prim.set(c, r, (u16)id);
    SefDamageGlyph::visible.set(c, r, 0);
    SefDamageGlyph::line.set(c, r, s.line);
    SefDamageGlyph::delay.set(c, r, s.delay);
    SefDamageGlyph::life.set(c, r, LIFE);
    SefDamageGlyph::halfWidth.set(c, r, s.side ? half_width : (u8)pivot_x);
    // Numbers and the words that rise like them go up a pixel a frame; a
    // side word's x step is set when it is placed. The word line's x step
    // is written too, so that a record never used before holds it level
    // with its digits.
    if (!s.side) SefDamageGlyph::xStep.set(c, r, 0.0f);
    SefDamageGlyph::yStep.set(c, r, s.side ? 0.0f : -1.0f);
    return r;
}

// The one or two glyphs of a word: their rows and the first pivot. The
// main line leaves 8 pixels between two glyphs, the word line does not.
struct Word {
    u32 count, first, second;
    s32 pivot;
};
Word word_of(EeCtx* c, const SentoLayout& L, u32 row, bool gap) {
    Word w{(ld<u8>(c, row) & TWO_GLYPHS) ? 2u : 1u, ld<u8>(c, row + 1), ld<u8>(c, row + 2), 0};
    if (w.count == 1)
        w.pivot = glyph_w(c, L, w.first) >> 1;
    else
        w.pivot = ((s32)glyph_w(c, L, w.first) + glyph_w(c, L, w.second) + (gap ? 8 : 0)) / 2;
    return w;
}
void show_word(EeCtx* c, u32 self, const SentoLayout& L, const Shown& s, const Word& w, bool word_line) {
    s32 p = w.pivot;
    for (u32 k = 0; k < w.count; k++) {
        create_glyph(c, self, L, s, k == 0 ? w.first : w.second, p, word_line, (u8)w.pivot);
        p -= glyph_w(c, L, w.first) + 8;
    }
}

// The colour of a number: a kind row's colour row (remembered), the
// remembered row for kind 0x2000, or a fixed colour.
u32 number_colour(EeCtx* c, const SentoLayout& L, u16 kind, u32 row) {
    u32 fixed = L.at(c, L.SefDamageFixedColours);
    u32 last = L.at(c, L.SefDamageLastColour);
    switch (kind) {
    case 20:
    case 21: st<u8>(c, last, 7); return fixed;
    case 22: st<u8>(c, last, 2); return fixed + 4;
    case 23: st<u8>(c, last, 3); return fixed + 8;
    case FIXED_KIND: return fixed + 12;
    case LAST_COLOUR_KIND: return L.at(c, L.SefDamageColourTbl) + 4 * (ld<u8>(c, last) & 15u);
    default: {
        u8 colour = (u8)((ld<u8>(c, row) >> 4) & 15);
        st<u8>(c, last, colour);
        return L.at(c, L.SefDamageColourTbl) + 4 * colour;
    }
    }
}
}  // namespace

// (unit, kind, value, delay, line on t0): creates the glyphs of one number
// or word for the unit and resets the unit's placement, so that its glyphs
// not yet placed take the new anchor.
void SEF_DamageNumDisp_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEF_DamageNumDisp);
    u8 unit = arg<u8>(c, 0), delay = arg<u8>(c, 3), line = arg<u8>(c, 4);
    u16 kind = arg<u16>(c, 1);
    s32 value = arg<s16>(c, 2);
    // Kinds from 0x2001 to 0x7FFF other than 0x4000 have no row: nothing to show.
    if (kind > LAST_COLOUR_KIND && kind < WORD_KINDS && kind != FIXED_KIND) {
        rt_log("sento", "SEF_DamageNumDisp: kind 0x%04X has no row: nothing shown", kind);
        return;
    }
    if (value >= 10000) value = 9999;
    if (value < -9999) value = -9999;
    for (const Off* t : {&L.SefDamageNumAnchor, &L.SefDamageWordAnchor})
        for (u32 k = 0; k < 3; k++) st<float>(c, anchor(c, L, *t, unit) + 4 * k, UNPLACED);
    st<u8>(c, L.at(c, L.SefDamageWordSide) + unit, 0);

    Shown s{unit, (u8)(delay + 1), line, false, 0};
    u32 row = 0;
    if (kind >= WORD_KINDS) {
        row = L.at(c, L.SefDamageWordTbl) + 3 * (kind & 0x7FFFu);
        s.side = true;
    } else if (kind < ROW_KINDS) {
        row = L.at(c, L.SefDamageKindTbl) + 3 * (u32)kind;
    }
    bool plain = kind == FIXED_KIND || kind == LAST_COLOUR_KIND || (kind >= 20 && kind <= 23);
    if (s.side || (!plain && !(ld<u8>(c, row) & NUMBER_AND_LINE))) {
        s.colour = L.at(c, L.SefDamageColourTbl) + 4 * ((ld<u8>(c, row) >> 4) & 15u);
        show_word(c, self, L, s, word_of(c, L, row, true), false);
        return;
    }

    s.colour = number_colour(c, L, kind, row);
    u32 magnitude = (u32)(value < 0 ? -value : value);
    u32 digits[4] = {magnitude / 1000, magnitude / 100 % 10, magnitude / 10 % 10, magnitude % 10};
    u32 first = 0;
    while (first < 3 && digits[first] == 0) first++;
    u32 count = 4 - first;
    s32 p = count == 1 ? 9 : 7 * (s32)count;
    for (u32 k = first; k < 4; k++, p -= 14) create_glyph(c, self, L, s, digits[k], p, false, 0);

    if (kind < ROW_KINDS && (ld<u8>(c, row) & NUMBER_AND_LINE)) show_word(c, self, L, s, word_of(c, L, row, false), true);
}

// The glyphs' frame step: each active glyph waits its delay, is placed at
// its unit's screen position on its first visible step, then moves by its
// steps, fades over its last seven steps and is released after twelve.
void SEF_DamageNumMain_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEF_DamageNumMain);
    for (u32 i = 0; i < SefDamageGlyph::COUNT; i++) {
        u32 r = glyph_rec(c, L, i);
        u8 flags = SefDamageGlyph::flags.get(c, r);
        if ((flags & (IN_USE | ACTIVE)) != (IN_USE | ACTIVE)) continue;
        u8 delay = SefDamageGlyph::delay.get(c, r);
        if (delay != 0) {
            SefDamageGlyph::delay.set(c, r, (u8)(delay - 1));
            continue;
        }
        u16 id = SefDamageGlyph::prim.get(c, r);
        u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, (u32)id);
        u8 life = SefDamageGlyph::life.get(c, r);
        if (life < FADE_FROM) {
            st<u8>(c, p + B3D2DPrim::rgba + 3, (u8)(255 - 32 * (7 - life)));
            if (life == 0) {
                SefDamageGlyph::flags.set(c, r, (u8)(flags & ~(IN_USE | ACTIVE)));
                call(c, self, addr_of::B3D_UnLink2DDrawPrim, (u32)id);
                sento_call(c, self, L, L.SEF_DamagePrimFree, (u32)id);
                continue;
            }
            SefDamageGlyph::xStep.set(c, r, 0.0f);
        }
        if (life == FADE_FROM) B3D2DPrim::priority.set(c, p, 0);

        if (SefDamageGlyph::visible.get(c, r) == 0) {
            u32 unit = flags >> 4;
            GuestFrame f(c, 36);
            u32 pos = f.addr(0), screen = f.addr(12), view = f.addr(24);
            sento_call(c, self, L, L.SES_GetModelPosition, unit, pos);
            sento_call(c, self, L, L.SEF_AddTagOffset, unit, TAG, pos);
            call(c, self, dll_main_calls.B3D_WorldToScreenPos, screen, view, pos, 1u, CAMERA);
            float sx = ld<float>(c, screen), sy = ld<float>(c, screen + 4), sz = ld<float>(c, screen + 8);
            if (sy < TOP) sy = TOP;
            if (sy > LOW_LIMIT) sy = LOW;
            B3D2DPrim::flags.set(c, p, (u16)(B3D2DPrim::flags.get(c, p) | 1));
            if (!(flags & SIDE_WORD)) {
                u32 a = anchor(c, L, L.SefDamageNumAnchor, unit);
                if (ld<float>(c, a) == UNPLACED) {
                    st<float>(c, a, sx);
                    st<float>(c, a + 4, sy);
                    st<float>(c, a + 8, sz);
                }
                B3D2DPrim::x.set(c, p, ld<float>(c, a));
                B3D2DPrim::y.set(c, p, ld<float>(c, a + 4));
                B3D2DPrim::z.set(c, p, ld<float>(c, a + 8));
                SefDamageGlyph::dx.set(c, r, 0.0f);
                SefDamageGlyph::dy.set(c, r, 0.0f);
            } else {
                u32 a = anchor(c, L, L.SefDamageWordAnchor, unit);
                u32 side = L.at(c, L.SefDamageWordSide) + unit;
                if (ld<float>(c, a) == UNPLACED) {
                    st<u8>(c, side, sx >= WORD_SPLIT_X ? 2 : 1);
                    st<float>(c, a, sx);
                    st<float>(c, a + 4, sy);
                    st<float>(c, a + 8, sz);
                }
                float away = (float)(SefDamageGlyph::halfWidth.get(c, r) + 16);
                bool left = ld<u8>(c, side) == 1;
                SefDamageGlyph::dx.set(c, r, left ? away : -away);
                SefDamageGlyph::xStep.set(c, r, left ? -2.0f : 2.0f);
                SefDamageGlyph::dy.set(c, r, (float)(48 - 18 * (s32)SefDamageGlyph::line.get(c, r)));
                B3D2DPrim::x.set(c, p, fpu_add(ld<float>(c, a), SefDamageGlyph::dx.get(c, r)));
                B3D2DPrim::y.set(c, p, fpu_add(ld<float>(c, a + 4), SefDamageGlyph::dy.get(c, r)));
                B3D2DPrim::z.set(c, p, ld<float>(c, a + 8));
            }
        } else {
            B3D2DPrim::x.set(c, p, fpu_add(B3D2DPrim::x.get(c, p), SefDamageGlyph::xStep.get(c, r)));
            B3D2DPrim::y.set(c, p, fpu_add(B3D2DPrim::y.get(c, p), SefDamageGlyph::yStep.get(c, r)));
        }
        SefDamageGlyph::visible.set(c, r, (u8)(SefDamageGlyph::visible.get(c, r) + 1));
        SefDamageGlyph::life.set(c, r, (u8)(life - 1));
    }
}

// (unit, tag, position address): adds the tag's offset to the position;
// the z offset is taken away for the player side.
void SEF_AddTagOffset_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0), tag = arg<u8>(c, 1);
    u32 pos = arg(c, 2);
    u32 row = L.at(c, L.SefTagOffsetTable) + 12 * (u32)tag;
    st<float>(c, pos, fpu_add(ld<float>(c, pos), ld<float>(c, row)));
    st<float>(c, pos + 4, fpu_add(ld<float>(c, pos + 4), ld<float>(c, row + 4)));
    float z = ld<float>(c, pos + 8), dz = ld<float>(c, row + 8);
    st<float>(c, pos + 8, sento_enemy_side(unit) ? fpu_add(z, dz) : fpu_sub(z, dz));
}

// The glyphs' prim ids: (id) Use marks it, Free clears it; Search () ->
// the lowest free id or -1, without marking it.
void SEF_DamagePrimUse_body(EeCtx* c, const SentoLayout& L) {
    sef_ids::use(c, L.at(c, L.SefDamageIdSet), PRIM_BASE, arg<s16>(c, 0));
}
void SEF_DamagePrimFree_body(EeCtx* c, const SentoLayout& L) {
    sef_ids::free(c, L.at(c, L.SefDamageIdSet), PRIM_BASE, arg<s16>(c, 0));
}
void SEF_DamagePrimSearch_body(EeCtx* c, const SentoLayout& L) {
    ret(c, sef_ids::search(c, L.at(c, L.SefDamageIdSet), PRIM_BASE));
}

SENTO_STAGE_REGISTER(damage_numbers, "the damage numbers", damage_numbers_funcs);
