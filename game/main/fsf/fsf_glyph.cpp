// Glyph lookup: the character at a text position, its page and rectangle
// in the selected font (or the other font), with full-width mode,
// proportional bearings and the replacement glyph.
#include "game/main/fsf/fsf.h"

namespace {
using G = FSFGlyph;
using H = FSFFontHeader;
constexpr u32 AT = 0x125528;

struct Kind {
    u16 pageW, pageH, glyphW, glyphH;
};
Kind kind_as(EeCtx* c, u32 hdr) {
    return {ld<u16>(c, hdr + 8), ld<u16>(c, hdr + 10), H::glyphWAS.get(c, hdr), H::glyphHAS.get(c, hdr)};
}
Kind kind_sj(EeCtx* c, u32 hdr) {
    return {ld<u16>(c, hdr + 12), ld<u16>(c, hdr + 14), H::glyphWSJ.get(c, hdr), H::glyphHSJ.get(c, hdr)};
}

// Glyph i of a kind: its page (from `first`) and rectangle. A font with no
// whole glyph per row or per page has no glyphs of the kind: page -1.
void place(EeCtx* c, u32 g, const Kind& k, u32 i, s32 first) {
    FsfRec<16> r(c, g);
    u32 per_row = k.glyphW ? k.pageW / k.glyphW : 0, rows = k.glyphH ? k.pageH / k.glyphH : 0;
    if (per_row == 0 || rows == 0) return r.set(G::page, -1);
    u32 row = i / per_row, col = i % per_row;
    r.set(G::page, first + (s32)(row / rows));
    r.set(G::u, (u16)(col * k.glyphW));
    r.set(G::v, (u16)((row % rows) * k.glyphH));
    r.set(G::w, k.glyphW);
    r.set(G::h, k.glyphH);
}

void bear(EeCtx* c, u32 g, u8 b) {
    FsfRec<16> r(c, g);
    r.set(G::u, (u16)(r.get(G::u) + (b & 0x0F)));
    r.set(G::w, (u16)(r.get(G::w) - ((b & 0x0F) + (b >> 4))));
}

s32 search(EeCtx* c, u16 code, u32 table, u32 count) {
    return call<s32>(c, AT, FSF_BSearchSJ_ADDR, (u32)code, table, count);
}
}  // namespace

// (text, glyph) -> the text after the character.
GAME_FUNC(FSF_GetGlyph, 0x125528, SIZE_UNKNOWN) {
    enter(c, AT);
    u32 text = arg(c, 0), g = arg(c, 1);
    u32 entry = FSFSystem::curFont.get(c, FSF_SYSTEM);
    u32 hdr = FSFFont::data.get(c, entry);
    G::fontEntry.set(c, g, entry);
    u8 ch = ld<u8>(c, text);
    u16 flags = FSFCurrent::flags.get(c, FSF_CUR);
    u16 code;
    u32 next;
    if ((ch >= 0x20 && ch <= 0x7F) || (ch >= 0xA0 && ch <= 0xDF)) {
        u32 i = ch <= 0x7F ? ch - 32u : ch - 64u;
        next = text + 1;
        if ((flags & 0x8000) && H::pagesSJ.get(c, hdr) != 0) {
            code = ld<u16>(c, FSF_FULLWIDTH_TABLE + 2 * i);
        } else {
            if (H::pagesAS.get(c, hdr) == 0) {
                G::page.set(c, g, -1);
                return ret(c, next);
            }
            place(c, g, kind_as(c, hdr), i, 0);
            u16 bt = ld<u16>(c, hdr + 28);
            if ((flags & 0x4000) && bt != 0 && G::page.get(c, g) >= 0) bear(c, g, ld<u8>(c, hdr + bt + i));
            return ret(c, next);
        }
    } else if (fsf_is_lead(ch)) {
        u8 second = ld<u8>(c, text + 1);
        if (second == 0) {  // a lead byte at the end of the text has no character
            G::page.set(c, g, -1);
            return ret(c, text + 1);
        }
        next = text + 2;
        if (H::pagesSJ.get(c, hdr) == 0) {
            G::page.set(c, g, -1);
            return ret(c, next);
        }
        code = (u16)(ch << 8 | second);
    } else {
        return ret(c, text);
    }
    s32 k = search(c, code, hdr + ld<u16>(c, hdr + 26), H::codeCount.get(c, hdr));
    if (k < 0) {
        u8 own = FSFFont::fontId.get(c, entry);
        for (u32 id = 0; id < 2 && k < 0; id++) {
            if (id == own) continue;
            u32 e2 = call<u32>(c, AT, FSF_GetCurrentImage_ADDR, id);
            if (!e2) continue;
            u32 h2 = FSFFont::data.get(c, e2);
            if (H::pagesSJ.get(c, h2) == 0 || ld<u32>(c, h2 + 20) != ld<u32>(c, hdr + 20)) continue;
            k = search(c, code, h2 + ld<u16>(c, h2 + 26), H::codeCount.get(c, h2));
            if (k >= 0) {
                G::fontEntry.set(c, g, e2);
                hdr = h2;
            }
        }
    }
    if (k < 0) k = (s32)FSF_REPLACEMENT_GLYPH;
    place(c, g, kind_sj(c, hdr), (u32)k, H::pagesAS.get(c, hdr));
    u16 bt = ld<u16>(c, hdr + 30);
    if ((flags & 0x2000) && bt != 0 && G::page.get(c, g) >= 0) {
        u32 t = hdr + bt;
        u16 n = ld<u16>(c, t);
        s32 k2 = search(c, code, t + 2, n);
        if (k2 >= 0) bear(c, g, ld<u8>(c, t + 2 + 2u * n + (u32)k2));
    }
    ret(c, next);
}
