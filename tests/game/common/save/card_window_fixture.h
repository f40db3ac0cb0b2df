// What the card window tests share: the map-state fixture with the 3-D
// layer's fakes and a fresh task list, the window toolkit's call words
// pointed at logging fakes, the text layer and the sound start faked, the
// pad words set by hand, and the prints and sounds read back.
#pragma once
#include <string>
#include <vector>

#include "game/main/core/game_pad.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

class CardWindowTest : public MapStateFixture {
protected:
    // Where the window toolkit's fakes sit.
    static constexpr u32 WIN_INIT = 0x1F0100, WIN_DRAW = 0x1F0110, WIN_ONOFF = 0x1F0120, WIN_END = 0x1F0130;

    void SetUp() override {
        MapStateFixture::SetUp();
        if (HasFatalFailure()) return;
        b3d_fakes();
        init_tasks();
        for (u32 a : {WIN_INIT, WIN_DRAW, WIN_ONOFF, WIN_END}) fake(a);
        for (u32 a : {addr_of::FSF_SetFont, addr_of::FSF_SetDispArea, addr_of::FSF_SetPriority,
                      addr_of::FSF_SetFontColor, addr_of::FSF_MoveFocus, addr_of::FSF_Print, addr_of::FSF_FlagOn,
                      addr_of::FSF_FlagOff, addr_of::SNDDRV_StartSound})
            fake(a);
        fake(addr_of::FSF_SetLineSpace, [](EeCtx* c) { ret(c, 7); });
    }
    void pad(u16 rep, u16 trg) { SYS_PadRep.set(c, rep), SYS_PadTrg.set(c, trg); }
    // The sounds started since the log was last cleared.
    std::vector<u32> sounds() {
        std::vector<u32> s;
        for (const FakeCall& k : calls_to(addr_of::SNDDRV_StartSound)) s.push_back((u32)k.a[0]);
        return s;
    }
    // One print: where the focus was, the colour and font in force, the text
    // (or format) and its first two arguments.
    struct Print {
        float x, y;
        u32 rgba, font, text;
        u64 a1, a2;
    };
    std::vector<Print> prints() {
        std::vector<Print> out;
        float x = 0, y = 0;
        u32 rgba = 0, font = 0;
        for (const FakeCall& k : calls) {
            if (k.addr == addr_of::FSF_MoveFocus) x = k.f[0], y = k.f[1];
            if (k.addr == addr_of::FSF_SetFontColor)
                rgba = (u32)k.a[0] | (u32)k.a[1] << 8 | (u32)k.a[2] << 16 | (u32)k.a[3] << 24;
            if (k.addr == addr_of::FSF_SetFont) font = (u32)k.a[0];
            if (k.addr == addr_of::FSF_Print) out.push_back({x, y, rgba, font, (u32)k.a[0], k.a[1], k.a[2]});
        }
        return out;
    }
    float qx(s32 n, u32 k) { return ld<float>(c, prim(n) + 104 + 4 * k); }
    float qy(s32 n, u32 k) { return ld<float>(c, prim(n) + 120 + 4 * k); }
    bool shown(s32 n) { return rd16(c, prim(n) + 8) & 1; }
};
