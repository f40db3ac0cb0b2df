// The screen-switch effect's cut lines and cutter trails: one line batch
// over every stored segment, and for each cutter a hidden sprite and three
// white trail lines over its newest segments, brightest at the tip.
#include "game/main/fsf/fsf.h"

namespace {
using W = SWEFSwitchWork;
// Bit 0 of the flag halfword at prim + 8. Setup words with the bit set, such as 0xA805 below, make
// a prim that shows as soon as it is linked.
constexpr u32 F_DISPLAY = 1;

u8 style(EeCtx* c, u32 work) { return SWEFSwParam::style.get(c, W::param.get(c, work)); }
u32 prim(EeCtx* c, u32 at, s32 n) { return call<u32>(c, at, addr_of::B3D_Get2DDrawPrim, n); }
void clear_display(EeCtx* c, u32 p) { st<u16>(c, p + 8, (u16)(ld<u16>(c, p + 8) & ~F_DISPLAY)); }
}  // namespace

GAME_FUNC(SWEF_SwMakeLines, 0x103A20, SIZE_UNKNOWN) {
    enter(c, 0x103A20);
    u32 work = arg(c, 0);
    u32 p = prim(c, addr_of::SWEF_SwMakeLines, SWEF_PRIM_LINES);
    st<u8>(c, p + 12, SWEF_EFFECT_CAMERA);
    st<u16>(c, p + 8, 0xA805);
    st<u8>(c, p + 14, 128);
    st<u8>(c, p + 13, 3);
    st<u8>(c, p + 15, 3);
    u32 colour = W::lineColour.get(c, work);
    for (u32 m = 0; m < 2; m++) {
        st<u32>(c, p + 24 + 4 * m, colour);
        // The alpha is the fourth byte of the colour word just stored, so it has to be written
        // after that word or the line colour's own alpha would replace it.
        st<u8>(c, p + 27 + 4 * m, 64);
    }
    // The segment count starts at 0, so nothing is drawn until the main step raises it. The three
    // words after it point at the shared segment arrays, so later cuts show without touching this
    // prim again.
    st<u16>(c, p + 44, 0);
    st<u32>(c, p + 40, SWEF_SEG_Z);
    st<u32>(c, p + 36, SWEF_SEG_Y);
    st<u32>(c, p + 32, SWEF_SEG_X);
    call(c, addr_of::SWEF_SwMakeLines, addr_of::B3D_Link2DDrawPrim, SWEF_PRIM_LINES);
    // Style 0 keeps the batch linked but sets both vertex alphas to 0, so removal works the same
    // in all styles.
    if (style(c, work) == 0) {
        st<u8>(c, p + 27, 0);
        st<u8>(c, p + 31, 0);
    }
    ret(c, 1);
}

GAME_FUNC(SWEF_SwRemoveLines, 0x103B08, SIZE_UNKNOWN) {
    enter(c, 0x103B08);
    ret(c, call<s32>(c, addr_of::SWEF_SwRemoveLines, addr_of::B3D_UnLink2DDrawPrim, SWEF_PRIM_LINES) == 1 ? 1 : 0);
}

// (work, k) -> 1: cutter k's sprite and trail lines set up and linked.
GAME_FUNC(SWEF_SwMakeCutter, 0x103DE8, SIZE_UNKNOWN) {
    enter(c, 0x103DE8);
    u32 work = arg(c, 0);
    s32 k = arg<s32>(c, 1);
    s32 sn = SWEF_PRIM_CUTTER + k;
    u32 s = prim(c, addr_of::SWEF_SwMakeCutter, sn);
    st<u8>(c, s + 12, SWEF_EFFECT_CAMERA);
    st<u16>(c, s + 8, 0x0801);
    st<u8>(c, s + 14, 132);
    st<u8>(c, s + 13, 3);
    st<s16>(c, s + 40, -1);
    st<u8>(c, s + 15, 3);
    st<u32>(c, s + 24, ld<u32>(c, SWEF_CUTTER_COLOUR));
    st<u16>(c, s + 42, 0);
    st<u16>(c, s + 44, 0);
    st<float>(c, s + 64, 0.0f);
    st<float>(c, s + 68, 0.0f);
    st<float>(c, s + 72, 65535.0f);
    st<u16>(c, s + 48, 16);
    st<u16>(c, s + 46, 16);
    st<s16>(c, s + 52, 8);
    st<s16>(c, s + 50, 8);
    st<float>(c, s + 56, 1.0f);
    call(c, addr_of::SWEF_SwMakeCutter, addr_of::B3D_Link2DDrawPrim, sn);
    // Style 0 puts the sprite and its trail at depth 32768 instead of 65535, the same depth its
    // plain pieces get in SWEF_SwMakePiece.
    bool plain = style(c, work) == 0;
    float z = 65535.0f;
    if (plain) {
        z = 32768.0f;
        st<float>(c, s + 72, z);
    }
    // The alpha falls by 85 along each line and carries over to the next, so the three lines join
    // in one fade: 255 to 170, 170 to 85, 85 to 0. Style 0 halves these to 127, 85, 42 and 0.
    s32 a = 255;
    for (s32 j = 0; j < 3; j++) {
        // Three consecutive prims for each cutter: cutter 0 has trail numbers 0 to 2, cutter 1 has
        // 3 to 5. Drawing and removal use the same sum.
        s32 tn = SWEF_PRIM_TRAIL + 3 * k + j;
        u32 t = prim(c, addr_of::SWEF_SwMakeCutter, tn);
        st<u16>(c, t + 8, 0x8805);
        st<u8>(c, t + 12, SWEF_EFFECT_CAMERA);
        st<u8>(c, t + 15, ld<u8>(c, s + 15));
        st<u8>(c, t + 13, 1);
        st<u8>(c, t + 14, (u8)(ld<u8>(c, s + 14) - 1));
        for (u32 m = 0; m < 2; m++) {
            u32 col = t + 24 + 4 * m;
            st<u8>(c, col, 255);
            st<u8>(c, col + 1, 255);
            st<u8>(c, col + 2, 255);
            st<u8>(c, col + 3, (u8)(plain ? a / 2 : a));
            st<float>(c, t + 72 + 4 * m, z);
            if (m == 0) a = a - 85 < 0 ? 0 : a - 85;
        }
        call(c, addr_of::SWEF_SwMakeCutter, addr_of::B3D_Link2DDrawPrim, tn);
    }
    ret(c, 1);
}

// (work, k): once per frame, cutter k set up, kept at its place with its
// trail over its newest segments, or its trail faded out.
GAME_FUNC(SWEF_SwDrawCutter, 0x103B30, SIZE_UNKNOWN) {
    enter(c, 0x103B30);
    u32 work = arg(c, 0);
    s32 k = arg<s32>(c, 1);
    // Step 0 builds the prims and goes straight on to step 1 in the same call; step 1 follows the
    // cuts; -1, set by the main step after the last cut, fades the trail.
    s16 s = W::cutterStep.get(c, work, (u32)k);
    if (s == 0) {
        call(c, addr_of::SWEF_SwDrawCutter, addr_of::SWEF_SwMakeCutter, work, k);
        s = 1;
    }
    if (s == 1) {
        u32 sp = prim(c, addr_of::SWEF_SwDrawCutter, SWEF_PRIM_CUTTER + k);
        clear_display(c, sp);
        st<float>(c, sp + 64, fpu_cvt_s(W::cutX.get(c, work, (u32)k)));
        st<float>(c, sp + 56, 1.0f);
        st<float>(c, sp + 68, fpu_cvt_s(W::cutY.get(c, work, (u32)k)));
        for (s32 j = 0; j < 3; j++) {
            u32 t = prim(c, addr_of::SWEF_SwDrawCutter, SWEF_PRIM_TRAIL + 3 * k + j);
            s32 f = W::frame.get(c, work) - 1 - j;
            if (f < 0) {
                clear_display(c, t);
                continue;
            }
            st<u16>(c, t + 8, (u16)(ld<u16>(c, t + 8) | F_DISPLAY));
            // Both cutters share the arrays, interleaved, with 8 bytes (start and end) per
            // segment. Frame index 2 of cutter 1 is segment 5, at byte 40.
            u32 e = 8u * (u32)(2 * f + k);
            st<float>(c, t + 60, ld<float>(c, SWEF_SEG_X + e));
            st<float>(c, t + 68, ld<float>(c, SWEF_SEG_Y + e));
            // The segment's end goes to vertex 0 and its start to vertex 1, since vertex 0 has the
            // higher alpha. Swapping them would turn the fade around.
            st<float>(c, t + 56, ld<float>(c, SWEF_SEG_X + e + 4));
            st<float>(c, t + 64, ld<float>(c, SWEF_SEG_Y + e + 4));
        }
    } else if (s == -1) {
        clear_display(c, prim(c, addr_of::SWEF_SwDrawCutter, SWEF_PRIM_CUTTER + k));
        for (s32 j = 0; j < 3; j++) {
            u32 t = prim(c, addr_of::SWEF_SwDrawCutter, SWEF_PRIM_TRAIL + 3 * k + j);
            for (u32 m = 0; m < 2; m++) {
                // Clamped at 0 because the byte would otherwise wrap to nearly opaque. A vertex at
                // 255 is gone after eight calls.
                s32 a = ld<u8>(c, t + 27 + 4 * m) - 32;
                st<u8>(c, t + 27 + 4 * m, (u8)(a < 0 ? 0 : a));
            }
        }
    }
    // Stored on all paths, so the setup of step 0 runs once.
    W::cutterStep.set(c, work, (u32)k, s);
}

// (work, k) -> 1 when the sprite and all three trail lines were unlinked.
GAME_FUNC(SWEF_SwRemoveCutter, 0x103FE0, SIZE_UNKNOWN) {
    enter(c, 0x103FE0);
    s32 k = arg<s32>(c, 1);
    // The first failed unlink ends the call with 0, and the prims after it are left as they are.
    if (call<s32>(c, addr_of::SWEF_SwRemoveCutter, addr_of::B3D_UnLink2DDrawPrim, SWEF_PRIM_CUTTER + k) != 1)
        return ret(c, 0);
    for (s32 j = 0; j < 3; j++)
        if (call<s32>(c, addr_of::SWEF_SwRemoveCutter, addr_of::B3D_UnLink2DDrawPrim, SWEF_PRIM_TRAIL + 3 * k + j) != 1)
            return ret(c, 0);
    ret(c, 1);
}
