// The print calls: at the focus, at a position, with per-character
// spacing, line by line in the region with alignment, numbers with digit
// grouping, and the measuring call that leaves no trace.
#include <string>

#include "game/main/fsf/fsf.h"

namespace {
using C = FSFCurrent;
using S = FSFSystem;
constexpr u32 SYS = FSF_SYSTEM, CUR = FSF_CUR;

bool no_font(EeCtx* c) { return C::fontId.get(c, CUR) == FONT_NONE; }

// The length of the longest prefix of `s` of at most `max` bytes that ends
// on a character boundary (a Shift-JIS lead byte and its partner stay together).
size_t cut_length(const std::string& s, size_t max) {
    if (s.size() <= max) return s.size();  // the whole text fits
    size_t i = 0;
    while (i < s.size()) {
        size_t n = fsf_is_lead((u8)s[i]) && i + 1 < s.size() ? 2 : 1;
        if (i + n > max) break;
        i += n;
    }
    return i;
}

// Formats into the format buffer through the game's formatter, cut to the
// buffer on a character boundary.
void format_text(EeCtx* c, u32 fmt, u32 ap) {
    std::string s = libc_format(c, fmt, ap);
    size_t n = cut_length(s, FSF_FORMAT_MAX);
    if (u8* h = rt_guest_range(FSF_FORMAT_BUF, (u32)n + 1)) {
        std::memcpy(h, s.data(), n);
        h[n] = 0;
        return;
    }
    for (size_t i = 0; i < n; i++) st<u8>(c, FSF_FORMAT_BUF + (u32)i, (u8)s[i]);
    st<u8>(c, FSF_FORMAT_BUF + (u32)n, 0);
}

s16 origin_x(EeCtx* c) { return (s16)(C::areaX.get(c, CUR) + C::originX.get(c, CUR)); }
s16 origin_y(EeCtx* c) { return (s16)(C::areaY.get(c, CUR) + C::originY.get(c, CUR)); }
float map(EeCtx* c, s16 o, s32 area_plus) {
    return fpu_add(fpu_cvt_s(o), fpu_mul(fpu_cvt_s(area_plus - o), C::scale.get(c, CUR)));
}

float layout(EeCtx* c, u32 at, u32 text, u32 spacing) {
    return call<float>(c, at, addr_of::FSF_LayoutText, text, spacing);
}
}  // namespace

// (format, ...) -> the width of the text.
GAME_FUNC(FSF_Print, 0x122688, SIZE_UNKNOWN) {
    enter(c, 0x122688);
    u32 fmt = arg(c, 0);
    VarArgs va(c);
    if (no_font(c)) return ret(c, 0.0f);
    format_text(c, fmt, va.list(1));
    ret(c, layout(c, addr_of::FSF_Print, FSF_FORMAT_BUF, 0));
}

// (spacing array, format, ...)
GAME_FUNC(FSF_CPrint, 0x122B40, SIZE_UNKNOWN) {
    enter(c, 0x122B40);
    u32 spacing = arg(c, 0), fmt = arg(c, 1);
    VarArgs va(c);
    if (no_font(c)) return ret(c, 0.0f);
    format_text(c, fmt, va.list(2));
    ret(c, layout(c, addr_of::FSF_CPrint, FSF_FORMAT_BUF, spacing));
}

// (x, y relative to the area, format, ...)
GAME_FUNC(FSF_PrintPos, 0x122710, SIZE_UNKNOWN) {
    enter(c, 0x122710);
    s16 x = arg<s16>(c, 0), y = arg<s16>(c, 1);
    u32 fmt = arg(c, 2);
    VarArgs va(c);
    if (no_font(c)) return ret(c, 0.0f);
    format_text(c, fmt, va.list(3));
    C::focusX.set(c, CUR, map(c, origin_x(c), C::areaX.get(c, CUR) + x));
    C::focusY.set(c, CUR, map(c, origin_y(c), C::areaY.get(c, CUR) + y));
    ret(c, layout(c, addr_of::FSF_PrintPos, FSF_FORMAT_BUF, 0));
}

// (line, has break) -> the width of the line, aligned in the region.
GAME_FUNC(FSF_PrintRegionLine, 0x125AF8, SIZE_UNKNOWN) {
    enter(c, 0x125AF8);
    u32 line = arg(c, 0);
    s32 has_break = arg<s32>(c, 1);
    float sc = C::scale.get(c, CUR);
    float r = fpu_mul(fpu_cvt_s(C::regionWidth.get(c, CUR)), sc);
    if (ld<u8>(c, line) == 0) return ret(c, 0.0f);
    C::focusX.set(c, CUR, map(c, origin_x(c), C::areaX.get(c, CUR) + C::regionX.get(c, CUR)));
    s32 before = S::primsInUse.get(c, SYS);
    float width = layout(c, addr_of::FSF_PrintRegionLine, line, 0);
    if (has_break == 0) C::focusX.set(c, CUR, fpu_add(C::focusX.get(c, CUR), r));
    s32 chars = S::charCount.get(c, SYS);
    if (width == 0.0f || chars == 0) return ret(c, 0.0f);
    float trailing = fpu_mul(fpu_mul(fpu_cvt_s(C::canning.get(c, CUR)), sc), C::fontScale.get(c, CUR));
    float free_w = fpu_sub(r, fpu_sub(width, trailing));
    s32 made = S::primsInUse.get(c, SYS) - before, first = S::firstPrim.get(c, SYS) + before;
    u8 align = C::regionAlign.get(c, CUR);
    auto move = [&](s32 k, float dx) {
        call(c, addr_of::FSF_PrintRegionLine, addr_of::FSF_MovePrim, first + k, dx, 0.0f);
    };
    if (align == 1 || (align == 3 && chars == 1)) {
        for (s32 k = 0; k < made; k++) move(k, free_w);
    } else if (align == 2) {
        for (s32 k = 0; k < made; k++) move(k, fpu_mul(free_w, 0.5f));
    } else if (align == 3) {
        float extra = fpu_div(free_w, fpu_cvt_s(chars - 1));
        bool shadow = C::flags.get(c, CUR) & 0x0400;
        for (s32 k = made - 1; k >= 1; k--) move(k, fpu_mul(fpu_cvt_s(shadow ? k / 2 : k), extra));
    }
    ret(c, width);
}

// (format, ...) -> the width of the widest line. Each line is cut to the
// line buffer on a character boundary, its break byte kept.
GAME_FUNC(FSF_PrintRegion, 0x122860, SIZE_UNKNOWN) {
    enter(c, 0x122860);
    u32 fmt = arg(c, 0);
    VarArgs va(c);
    if (no_font(c) || C::regionWidth.get(c, CUR) == 0) return ret(c, 0.0f);
    format_text(c, fmt, va.list(1));
    float widest = 0.0f;
    u32 p = FSF_FORMAT_BUF, n = 0;
    auto flush = [&](s32 has_break) {
        st<u8>(c, FSF_LINE_BUF + n, 0);
        float w = call<float>(c, addr_of::FSF_PrintRegion, addr_of::FSF_PrintRegionLine, FSF_LINE_BUF, has_break);
        if (w > widest) widest = w;
        n = 0;
    };
    for (;;) {
        u8 ch = ld<u8>(c, p);
        if (ch == 0) break;
        if (ch == 0x0A || ch == 0x0D) {
            p++;
            u8 nx = ld<u8>(c, p);
            if ((ch == 0x0A && nx == 0x0D) || (ch == 0x0D && nx == 0x0A)) p++;
            st<u8>(c, FSF_LINE_BUF + n, ch);
            n++;
            flush(1);
            continue;
        }
        u32 len = fsf_is_lead(ch) && ld<u8>(c, p + 1) != 0 ? 2 : 1;
        if (n + len <= FSF_LINE_MAX - 1) {  // room for the break byte stays
            for (u32 i = 0; i < len; i++) st<u8>(c, FSF_LINE_BUF + n + i, ld<u8>(c, p + i));
            n += len;
        }
        p += len;
        preempt(c);
    }
    flush(0);
    ret(c, widest);
}

// (number, flags) -> the width; 0x2000 groups the digits, 0x4000 prints in
// the region, 0x8000 ends with a line feed.
GAME_FUNC(FSF_PrintNum, 0x1229B0, SIZE_UNKNOWN) {
    enter(c, 0x1229B0);
    s32 number = arg<s32>(c, 0);
    u16 flags = arg<u16>(c, 1);
    if (no_font(c)) return ret(c, 0.0f);
    if ((flags & 0x4000) && C::regionWidth.get(c, CUR) == 0) return ret(c, 0.0f);
    GuestFrame f(c, 0x10);
    u32 fmt = f.addr(0);
    for (u32 i = 0; i < 3; i++) st<u8>(c, fmt + i, ld<u8>(c, FSF_NUM_FORMAT + i));
    st<u8>(c, fmt + 3, 0);
    s32 extra = 0;
    if (flags & 0x8000) {
        st<u8>(c, fmt + 2, 0x0A);
        extra = 1;
    }
    vcall(c, addr_of::FSF_PrintNum, addr_of::sprintf, FSF_FORMAT_BUF, fmt, number);
    if (flags & 0x2000) {
        s32 n = call<s32>(c, addr_of::FSF_PrintNum, addr_of::strlen, FSF_FORMAT_BUF);
        s32 commas = (n - extra - 1) / 3;
        s32 moved = 0;
        for (s32 i = n; commas > 0 && i >= 0; i--) {
            u8 b = ld<u8>(c, FSF_FORMAT_BUF + (u32)i);
            st<u8>(c, FSF_FORMAT_BUF + (u32)(i + commas), b);
            if (b != 0 && b != 0x0A && ++moved == 3) {
                commas--;
                st<u8>(c, FSF_FORMAT_BUF + (u32)(i + commas), ',');
                moved = 0;
            }
        }
    }
    if (flags & 0x4000)
        return ret(c, call<float>(c, addr_of::FSF_PrintNum, addr_of::FSF_PrintRegionLine, FSF_FORMAT_BUF,
                                  (flags & 0x8000) ? 1 : 0));
    ret(c, layout(c, addr_of::FSF_PrintNum, FSF_FORMAT_BUF, 0));
}

// (f32 g): a measured glyph g high grows the line (under flag 0x0800).
GAME_FUNC(FSF_GrowLine, 0x125DD0, SIZE_UNKNOWN) {
    enter(c, 0x125DD0);
    float g = farg(c, 0);
    if (!(C::flags.get(c, CUR) & 0x0800)) return;
    float h = fpu_sub(S::lineBottom.get(c, SYS), S::lineTop.get(c, SYS));
    if (g > h) S::lineBottom.set(c, SYS, fpu_add(S::lineBottom.get(c, SYS), fpu_sub(g, h)));
}

// (f32* width, f32* height, s32* count, format, ...) -> 1 when the text's
// right end stays within the display area. The text state is as before.
GAME_FUNC(FSF_CalDispSize, 0x123778, SIZE_UNKNOWN) {
    enter(c, 0x123778);
    u32 pw = arg(c, 0), ph = arg(c, 1), pn = arg(c, 2), fmt = arg(c, 3);
    VarArgs va(c);
    if (no_font(c)) {
        if (pw) st<float>(c, pw, 0.0f);
        if (ph) st<float>(c, ph, 0.0f);
        if (pn) st<s32>(c, pn, 0);
        return ret(c, 0);
    }
    for (u32 i = 0; i < FSFCurrent::SIZE; i++) st<u8>(c, FSF_CUR_COPY + i, ld<u8>(c, CUR + i));
    for (u32 i = 0; i < 32; i++) st<u8>(c, FSF_RANGE_COPY + i, ld<u8>(c, SYS + 180 + i));
    format_text(c, fmt, va.list(4));
    FsfMeasure m{};
    fsf_walk_text(c, addr_of::FSF_CalDispSize, FSF_FORMAT_BUF, 0, true, &m);
    for (u32 i = 0; i < FSFCurrent::SIZE; i++) st<u8>(c, CUR + i, ld<u8>(c, FSF_CUR_COPY + i));
    for (u32 i = 0; i < 32; i++) st<u8>(c, SYS + 180 + i, ld<u8>(c, FSF_RANGE_COPY + i));
    if (pw) st<float>(c, pw, fpu_sub(m.maxX, m.minX));
    if (ph) st<float>(c, ph, fpu_sub(m.maxBottom, m.minTop));
    if (pn) st<s32>(c, pn, m.count);
    s16 o = origin_x(c);
    float right = map(c, o, (s32)C::areaW.get(c, CUR) + C::areaX.get(c, CUR));
    ret(c, right < m.maxX ? 0 : 1);
}
