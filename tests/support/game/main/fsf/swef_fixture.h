// The switch effect's fixture: a prim pool whose links and unlinks are kept,
// a work record with its layout, the grid sizes, and the step tables and
// colours the executable carries.
#pragma once
#include <set>
#include <utility>
#include <vector>

#include "support/game/main/fsf/fsf_fixture.h"

// The switch effect's tables as the executable's data holds them, each
// word at its address: the state functions, the step blocks, the six
// kinds' layouts, the cover colours, the piece and image steps and the
// cutter colour.
inline std::vector<std::pair<u32, u32>> swef_switch_table_words() {
    constexpr u32 BLOCKS[6] = {0x101C38, 0x101D64, 0x102038, 0x102064, 0x102174, 0x10219C};
    std::vector<std::pair<u32, u32>> w;
    const u32 states[] = {addr_of::SWEF_SwStepGrab, addr_of::SWEF_SwStepEnd, addr_of::SWEF_SwStepMain};
    for (u32 i = 0; i < 3; i++) w.push_back({SWEF_SW_STATES + 4 * i, states[i]});
    for (u32 i = 0; i < 12; i++) w.push_back({SWEF_SW_STEPS + 4 * i, BLOCKS[i % 6]});
    for (u32 k = 0; k < 6; k++) w.push_back({SWEF_SW_PARAMS + 4 * k, 0x00000406u | (u32)(k == 5 ? 0 : k) << 24});
    const u32 cover[] = {0xFF202020u, 0, 0xFFE0E0E0u};
    for (u32 i = 0; i < 3; i++) w.push_back({0x3B3438 + 4 * i, cover[i]});
    const u32 pieces[] = {0x10431C, 0x1040C8, 0x1040D8, 0x104178, 0x104230, 0x104300};
    for (u32 i = 0; i < 6; i++) w.push_back({SWEF_PIECE_STEPS + 4 * i, pieces[i]});
    const u32 images[] = {0x104880, 0x1045F0, 0x104600, 0x104628, 0x10485C};
    for (u32 i = 0; i < 5; i++) w.push_back({SWEF_IMAGE_STEPS + 4 * i, images[i]});
    w.push_back({SWEF_CUTTER_COLOUR, 0x80808080u});
    return w;
}
inline void swef_switch_tables(EeCtx* c) {
    for (auto [a, v] : swef_switch_table_words()) wr32(c, a, v);
}

class SwefFixture : public FsfFixture {
protected:
    static constexpr u32 PRIMS = 0x740000, WORK = 0x7B0000, PARAM = 0x7B0400;
    std::set<s32> linked;
    std::vector<s32> unlinks;

    void SetUp() override {
        FsfFixture::SetUp();
        fake(addr_of::B3D_Get2DDrawPrim, [](EeCtx* c) {
            s32 n = arg<s32>(c, 0);
            ret(c, n >= 0 && n < 1833 ? PRIMS + 156u * (u32)n : 0u);
        });
        fake(addr_of::B3D_Link2DDrawPrim, [this](EeCtx* c) {
            linked.insert(arg<s32>(c, 0));
            ret(c, 1);
        });
        fake(addr_of::B3D_UnLink2DDrawPrim, [this](EeCtx* c) {
            s32 n = arg<s32>(c, 0);
            unlinks.push_back(n);
            ret(c, linked.erase(n) ? 1 : 0);
        });
        swef_switch_tables(c);
        SWEFSwitchWork::param.set(c, WORK, PARAM);
    }
    // The layout and the grid sizes as the grid builder leaves them.
    void grid(s32 w, s32 h, u8 style, u32 piece_colour = 0xFFFFFFFFu) {
        put(PARAM, {(u8)w, (u8)h, 0, style});
        SWEF_GridW.set(c, (s8)w);
        SWEF_GridH.set(c, (s8)h);
        SWEF_CellW.set(c, (s8)((w + 511) / w));
        SWEF_CellH.set(c, (s8)((h + 447) / h));
        SWEF_PieceCount.set(c, (s8)(w * h));
        SWEFSwitchWork::pieceColour.set(c, WORK, piece_colour);
        SWEFSwitchWork::lineColour.set(c, WORK, piece_colour);
    }
    u32 prim(s32 n) { return PRIMS + 156u * (u32)n; }
    u8 alpha(s32 n, u32 m = 0) { return ld<u8>(c, prim(n) + 27 + 4 * m); }
    bool shown(s32 n) { return ld<u16>(c, prim(n) + 8) & 1; }
    void enclose(s32 i) { SWEF_EnclosedMask.set(c, SWEF_EnclosedMask.get(c) | (1ull << i)); }
    bool done(s32 i) { return (SWEF_DoneMask.get(c) >> i) & 1; }
};
