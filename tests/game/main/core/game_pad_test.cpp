// Pad reading against a fake pad library: the button words and their
// repeat, the sticks' scaling, dead zone and directions, a missing pad, and
// port 0's analog-mode request.
#include <array>

#include "tests/game/main/core/core_calls_fixture.h"
// (after the fixture)
#include "game/main/core/game_boot.h"
#include "game/main/core/game_pad.h"

namespace {

// Controller data: result, mode, two inverted button bytes, RX, RY, LX, LY.
struct Pad {
    // Held buttons, 1 for down; the fake inverts the word as it fills the buffer.
    u16 buttons = 0;
    bool analog = false;
    // 128 is the centre of an axis. The order here, left stick first, differs from the buffer's,
    // so the fake swaps the pairs.
    u8 lx = 128, ly = 128, rx = 128, ry = 128;
};

// The fake looks up `pads` and `present` at each call, so a test changes the controller between
// two reads just by assigning to them.
class PadTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        on("scePadRead", [this](EeCtx* c) {
            u32 port = arg(c, 0), buf = arg(c, 2);
            const Pad& p = pads[port];
            // A missing pad answers 0 and leaves the buffer as it was.
            if (!present[port]) return ret(c, 0);
            // High byte first: circle alone, 0x0020, inverts to 0xFFDF and goes out as FF, DF.
            u16 inv = (u16)~p.buttons;
            put(buf, {0, (u8)(p.analog ? 0x73 : 0x41), (u8)(inv >> 8), (u8)inv, p.rx, p.ry, p.lx, p.ly});
            ret(c, 32);
        });
        answer("scePadInfoMode", 7);  // already analog: no request
        SYS_VsyncFrameLen.set(c, 1);
    }
    void read(u32 port = 0) { call(c, 0, SYS_PadRead, port); }
    std::array<Pad, 2> pads;
    std::array<bool, 2> present = {true, true};
};

TEST_F(PadTest, HeldPressedAndTheDirectionRepeat) {
    struct Case {
        s32 frame_len;
        // The lists fit a wait of 30, then of 5, counted down by frame_len a read and rounded up
        // to whole reads: at 2 that is 15, then 3 (15, 18, 21); at 7 it is 5, then 1 (5, 6, 7).
        std::vector<int> repeats;  // frames with the up bit in the repeat words
    } cases[] = {{1, {0, 30, 35, 40, 45}}, {2, {0, 15, 18, 21}}, {7, {0, 5, 6, 7}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.frame_len);
        SYS_VsyncFrameLen.set(c, k.frame_len);
        // A read with nothing held ends the previous case's press; without it frame 0 would not be
        // a new press.
        pads[0] = Pad{};
        read();
        pads[0].buttons = PAD_UP | 0x0020;  // up and circle
        std::vector<int> got;
        // Stops once as many repeats as expected have come, so a late or missing one leaves the
        // list short or different by frame 45.
        for (int f = 0; f <= 45 && (int)got.size() < (int)k.repeats.size(); f++) {
            read();
            u16 rep = SYS_PadRepBtn.get(c, 0);
            EXPECT_EQ(SYS_PadRep.get(c, 0), rep);
            EXPECT_EQ(rep & ~PAD_UP, 0) << "only directions repeat";
            if (rep & PAD_UP) got.push_back(f);
            EXPECT_EQ(SYS_PadHold.get(c, 0), PAD_UP | 0x0020);
            EXPECT_EQ(SYS_PadTrg.get(c, 0), f == 0 ? (PAD_UP | 0x0020) : 0);
            EXPECT_EQ(SYS_PadTrgBtn.get(c, 0), f == 0 ? (PAD_UP | 0x0020) : 0);
        }
        EXPECT_EQ(got, k.repeats);
    }
    // The words are per port.
    EXPECT_EQ(SYS_PadHold.get(c, 1), 0);
}

TEST_F(PadTest, SticksScaleCutTheDeadZoneAndPressDirections) {
    struct Case {
        const char* what;
        Pad pad;
        // A stick's vector is shortened to its larger component and truncated: (100, 20) has
        // length 101.98, so both are multiplied by 100 / 101.98, giving 98 and 19. The 19 survives
        // below 53, so the dead zone does not cut each axis alone.
        s16 lx, ly, rx, ry;
        // The d-pad and stick directions together. An opposite d-pad direction suppresses only the
        // stick's press; its value stays, as the -128 and 127 rows show.
        u16 hold;
    } cases[] = {
        {"full diagonal: the length of the larger component", {0, true, 255, 255, 255, 255}, 89, 89, 89, 89,
         PAD_RIGHT | PAD_DOWN},
        {"inside the dead zone", {0, true, 128 + 52, 128, 128, 128 - 52}, 0, 0, 0, 0, 0},
        {"just outside it", {0, true, 128 + 53, 128, 128, 128}, 53, 0, 0, 0, PAD_RIGHT},
        {"no vertical value, no scaling", {0, true, 128 - 100, 128, 128 - 100, 128}, -100, 0, -100, 0, PAD_LEFT},
        {"straight up", {0, true, 128, 128 - 53, 128, 128}, 0, -53, 0, 0, PAD_UP},
        {"a shallow angle scales by the horizontal", {0, true, 128 + 100, 128 + 20, 128, 128}, 98, 19, 0, 0,
         PAD_RIGHT},
        {"the d-pad's right keeps the stick from pressing left", {PAD_RIGHT, true, 0, 128, 128, 128}, -128, 0, 0,
         0, PAD_RIGHT},
        {"the d-pad's up keeps the stick from pressing down", {PAD_UP, true, 128, 255, 128, 128}, 0, 127, 0, 0,
         PAD_UP},
        {"digital mode ignores the sticks", {0, false, 255, 0, 0, 255}, 0, 0, 0, 0, 0},
    };
    // No neutral read is needed between cases, as only values and held directions are compared,
    // not new presses.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        pads[0] = k.pad;
        read();
        EXPECT_EQ(SYS_PadLX.get(c, 0), k.lx);
        EXPECT_EQ(SYS_PadLY.get(c, 0), k.ly);
        EXPECT_EQ(SYS_PadRX.get(c, 0), k.rx);
        EXPECT_EQ(SYS_PadRY.get(c, 0), k.ry);
        EXPECT_EQ(SYS_PadHold.get(c, 0), k.hold);
    }
}

TEST_F(PadTest, AStickDirectionIsInTheCombinedWordsOnly) {
    // A centred read first, so that the stick's left counts as newly pressed in the next one.
    read();
    pads[0] = Pad{0, true, 0, 128, 128, 128};
    read();
    EXPECT_EQ(SYS_PadTrg.get(c, 0), PAD_LEFT);
    EXPECT_EQ(SYS_PadRep.get(c, 0), PAD_LEFT);
    EXPECT_EQ(SYS_PadTrgBtn.get(c, 0), 0);
    EXPECT_EQ(SYS_PadRepBtn.get(c, 0), 0);
    read();
    EXPECT_EQ(SYS_PadTrg.get(c, 0), 0) << "held, not pressed again";
}

TEST_F(PadTest, NoPadOrNoValidDataZeroesThePortsWords) {
    for (int kind = 0; kind < 2; kind++) {
        SCOPED_TRACE(kind ? "result byte 0xFF" : "no data");
        pads[0] = Pad{PAD_LEFT | 0x0800, true, 128, 128, 0, 0};
        present[0] = true;
        read();
        // Set after the good read, because a read in state 2 polls the request and could change it
        // itself.
        SYS_PadModeStat.set(c, 2);
        // The zeroes below prove something only if the word was set before.
        ASSERT_NE(SYS_PadHold.get(c, 0), 0);
        if (kind == 0) {
            present[0] = false;
        } else {
            // The length is still 32, so only the result byte marks the data as invalid.
            on("scePadRead", [](EeCtx* c) {
                st<u8>(c, arg(c, 2), 0xFF);
                ret(c, 32);
            });
        }
        read();
        for (Global<u16> w : {SYS_PadRep, SYS_PadHold, SYS_PadTrg, SYS_PadTrgBtn, SYS_PadRepBtn})
            EXPECT_EQ(w.get(c, 0), 0);
        for (Global<s16> w : {SYS_PadLX, SYS_PadLY, SYS_PadRX, SYS_PadRY}) EXPECT_EQ(w.get(c, 0), 0);
        EXPECT_EQ(SYS_PadModeStat.get(c), 0u) << "the analog request starts again";
        EXPECT_EQ(SYS_PadOld.get(c, 0), PAD_LEFT | 0x0800) << "the previous frame's word is kept";
        // This does not touch `present`, which the loop sets again itself.
        SetUp();  // the pad fake back
    }
}

TEST_F(PadTest, TheAnalogModeRequestOfPortZero) {
    struct Case {
        u8 from;
        // `id` answers scePadInfoMode when its third argument is 1, `ext` otherwise; `req1` and
        // `req2` are the two scePadGetReqState answers within one read.
        s32 id, ext, set, req1, req2;
        u8 to;
        std::vector<std::string> asked;
    } cases[] = {
        {0, 7, 0, 0, 0, 0, 0, {"scePadInfoMode"}},
        {0, 4, 0, 0, 0, 0, 1, {"scePadInfoMode"}},
        {1, 0, 0, 1, 0, 0, 1, {"scePadInfoMode"}},
        {1, 0, 1, 0, 0, 0, 1, {"scePadInfoMode", "scePadSetMainMode"}},
        {1, 0, 1, 1, 0, 0, 2, {"scePadInfoMode", "scePadSetMainMode"}},
        {2, 0, 0, 0, 2, 2, 2, {"scePadGetReqState", "scePadGetReqState"}},
        {2, 0, 0, 0, 1, 1, 0, {"scePadGetReqState", "scePadGetReqState"}},
        {2, 0, 0, 0, 2, 0, 255, {"scePadGetReqState", "scePadGetReqState"}},
        {255, 4, 1, 1, 1, 1, 255, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "state " << (int)k.from << " id " << k.id << " req " << k.req1);
        SYS_PadModeStat.set(c, k.from);
        on("scePadInfoMode", [k](EeCtx* c) { ret(c, arg(c, 2) == 1 ? k.id : k.ext); });
        answer("scePadSetMainMode", k.set);
        int n = 0;
        // The lambda counts in its own copy of n, so each case starts again at `req1`.
        on("scePadGetReqState", [k, n](EeCtx* c) mutable { ret(c, n++ == 0 ? k.req1 : k.req2); });
        calls.clear();
        read(0);
        std::vector<std::string> asked;
        for (const std::string& s : names())
            if (s != "scePadRead") asked.push_back(s);
        EXPECT_EQ(asked, k.asked);
        EXPECT_EQ(SYS_PadModeStat.get(c), k.to);
        if (k.from == 1 && k.to == 2) {
            auto m = calls_of("scePadSetMainMode")[0];
            EXPECT_EQ(m.a[2], 1u);  // analog
            EXPECT_EQ(m.a[3], 3u);  // locked
        }
    }
    // Port 1 is never asked.
    SYS_PadModeStat.set(c, 0);
    // In state 0 a read of port 0 would call scePadInfoMode, so the exact list below shows that
    // port 1 skips the request.
    calls.clear();
    read(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"scePadRead"}));
}

}  // namespace
