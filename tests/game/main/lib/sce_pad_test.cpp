// The pad library against the IOP's pad server: opening ports, reading the
// newer half of the pad area, and the mode queries.
#include <cstdlib>

#include "support/game/game_fixture.h"
// After the fixture: gtest's headers must see the C library's names alone.
#include "game/main/lib/sce.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/pad.h"

namespace {
constexpr u32 AREA0 = 0x4386C0, AREA1 = 0x4387C0, BUF = 0x4388C0;
}

class ScePad : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        unsetenv("QORVEL_PAD2");
        kernel_reset();
        iop_init();
        pad_second.store(0);
        pad_buttons[0].store(0);
        for (auto& s : pad_sticks) s.store(0x80);
    }
    void TearDown() override {
        pad_buttons[0].store(0);
        kernel_reset();
        GameFixture::TearDown();
    }
    void open_both() {
        EXPECT_EQ(call<s32>(c, 0, scePadInit, 0u), 1);
        EXPECT_EQ(call<s32>(c, 0, scePadPortOpen, 0u, 0u, AREA0), 1);
        EXPECT_EQ(call<s32>(c, 0, scePadPortOpen, 1u, 0u, AREA1), 1);
    }
    s32 read(u32 port) { return call<s32>(c, 0, scePadRead, port, 0u, BUF + 32 * port); }
    u16 buttons(u32 port) { return ld<u16>(c, BUF + 32 * port + 2); }
};

TEST_F(ScePad, ReadTakesTheNewerHalf) {
    open_both();
    EXPECT_EQ(read(0), 0);  // no record written yet
    const u16 presses[] = {0x1000, 0x0040, 0x8008};
    for (u16 p : presses) {
        pad_buttons[0].store(p);
        pad_vblank(c);
        ASSERT_EQ(read(0), 8);  // analog mode: header, buttons and four stick bytes
        EXPECT_EQ(ld<u8>(c, BUF), 0);
        EXPECT_EQ(ld<u8>(c, BUF + 1), 0x73);
        EXPECT_EQ(buttons(0), (u16)~p);
        EXPECT_EQ(ld<u8>(c, BUF + 6), 0x80);
    }
    // Port 1 has no controller: the record is copied, the length is 0.
    EXPECT_EQ(read(1), 0);
    EXPECT_EQ(ld<u8>(c, BUF + 32), 0xFF);
}

TEST_F(ScePad, NewerByFrameNumberAcrossTheWrap) {
    open_both();
    struct Case {
        u32 frame0, frame1;
        u8 want;  // byte 2 of the half that should be read
    } cases[] = {{7, 6, 0x11}, {6, 7, 0x22}, {0xFFFFFFFF, 0, 0x22}, {0, 0xFFFFFFFF, 0x11}};
    for (const Case& k : cases) {
        rt_fill_guest(AREA0, 0, 256);
        put(AREA0, {0, 0x73, 0x11, 0xFF});
        put(AREA0 + 128, {0, 0x73, 0x22, 0xFF});
        put_words(AREA0 + 88, {k.frame0});
        put_words(AREA0 + 128 + 88, {k.frame1});
        EXPECT_EQ(read(0), 8);
        EXPECT_EQ(ld<u8>(c, BUF + 2), k.want) << k.frame0 << " " << k.frame1;
    }
    // A digital record: two bytes of buttons after the header.
    put(AREA0 + 1, {0x41});
    put_words(AREA0 + 88, {100});
    EXPECT_EQ(read(0), 4);
}

TEST_F(ScePad, RefusedPortsAndUnopenedReads) {
    EXPECT_EQ(call<s32>(c, 0, scePadInit, 0u), 1);
    EXPECT_EQ(call<s32>(c, 0, scePadPortOpen, 2u, 0u, AREA0), 0);
    EXPECT_EQ(call<s32>(c, 0, scePadPortOpen, 0u, 1u, AREA0), 0);
    EXPECT_EQ(call<s32>(c, 0, scePadPortOpen, 0u, 0u, 0x01FFFFC0u), 0);  // the area leaves RAM
    put(BUF, {0x5A});
    pad_vblank(c);
    EXPECT_EQ(read(0), 0);
    EXPECT_EQ(ld<u8>(c, BUF), 0x5A);  // not touched
    EXPECT_EQ(call<s32>(c, 0, scePadRead, 7u, 0u, BUF), 0);
}

TEST_F(ScePad, ModeQueries) {
    open_both();
    pad_vblank(c);
    EXPECT_EQ(call<s32>(c, 0, scePadInfoMode, 0u, 0u, 1u, 0u), 7);  // analog
    EXPECT_EQ(call<s32>(c, 0, scePadInfoMode, 0u, 0u, 2u, 0u), 7);
    EXPECT_EQ(call<s32>(c, 0, scePadInfoMode, 0u, 0u, 3u, 0u), 1);
    EXPECT_EQ(call<s32>(c, 0, scePadInfoMode, 0u, 0u, 4u, -1), 2);
    EXPECT_EQ(call<s32>(c, 0, scePadInfoMode, 0u, 0u, 4u, 0u), 4);
    EXPECT_EQ(call<s32>(c, 0, scePadInfoMode, 0u, 0u, 4u, 1u), 7);
    EXPECT_EQ(call<s32>(c, 0, scePadSetMainMode, 0u, 0u, 1u, 3u), 1);
    EXPECT_EQ(call<s32>(c, 0, scePadGetReqState, 0u, 0u), 0);
    // No controller in port 1.
    EXPECT_EQ(call<s32>(c, 0, scePadInfoMode, 1u, 0u, 1u, 0u), 0);
    EXPECT_EQ(call<s32>(c, 0, scePadSetMainMode, 1u, 0u, 1u, 3u), 0);
}
