// The switch effect's control: the task through grab, cover and reveal
// with fakes for the overlay calls, sounds, blur and DMA-data slot.
#include "game/main/sound/movie.h"
#include "support/game/main/fsf/swef_fixture.h"

namespace {
using W = SWEFSwitchWork;
constexpr u32 TASK = 0x7C0000, TWORK = 0x7C0100, REQ = 0x7C0400, DMA = 0x7C0800;
constexpr u32 BOOT_TARGET = 0x580000, GRAB_TARGET = 0x580100, COVER_TARGET = 0x580200;

s32 hairetsu[2];
int null_textures;
void fake_hairetsu(EeCtx* c) { ret(c, hairetsu[arg<s32>(c, 1) & 1]); }
void fake_null_texture(EeCtx* c) {
    null_textures++;
    ret(c, arg<s32>(c, 5));
}
}  // namespace

class SwitchTest : public SwefFixture {
protected:
    s32 snd_stat = 1;
    bool grab_leaves_prim = true;
    std::vector<u32> started, stopped;
    GuestFn saved_texture = nullptr, saved_hairetsu = nullptr;

    void SetUp() override {
        SwefFixture::SetUp();
        hairetsu[0] = hairetsu[1] = 0;
        null_textures = 0;
        saved_texture = main_calls.B3D_MakeNullTexture;
        saved_hairetsu = swef_get_hairetsu;
        main_calls.B3D_MakeNullTexture = fake_null_texture;
        swef_get_hairetsu = fake_hairetsu;
        fake(addr_of::SYS_RgstTask, [](EeCtx* c) {
            wr32(c, TASK + 4, TWORK);
            ret(c, TASK);
        });
        fake(addr_of::SYS_DelTask);
        fake(addr_of::SNDDRV_StartSound, [this](EeCtx* c) { started.push_back(arg<u16>(c, 0)); });
        fake(addr_of::SNDDRV_StopSound, [this](EeCtx* c) { stopped.push_back(arg<u16>(c, 0)); });
        fake(addr_of::SNDDRV_GetStat, [this](EeCtx* c) { ret(c, snd_stat); });
        fake(addr_of::B3D_GetDmaData, [](EeCtx* c) { ret(c, DMA); });
        fake(addr_of::B3D_LinkDmaData);
        fake(addr_of::B3D_UnLinkDmaData);
        for (u32 a : {addr_of::SWEF_BlurMake, addr_of::SWEF_BlurStart, addr_of::SWEF_BlurParam_Blend,
                      addr_of::SWEF_BlurRemove, addr_of::SWEF_MakeEffectCamera, addr_of::SWEF_DelEffectCamera})
            fake(a);
        put_jal(0x100BF0, BOOT_TARGET);
        put_jal(0x101A28, GRAB_TARGET);
        put_jal(0x1020E8, COVER_TARGET);
        fake(BOOT_TARGET);
        fake(GRAB_TARGET, [this](EeCtx* c) {
            if (grab_leaves_prim) {
                wr32(c, arg(c, 0), prim(SWEF_PRIM_GRAB));
                linked.insert(SWEF_PRIM_GRAB);
            }
        });
        fake(COVER_TARGET, [this](EeCtx*) { linked.erase(SWEF_PRIM_GRAB); });
        wr8(c, 0x1FEFF52, 0x5A);
        call(c, 0, addr_of::SWEF_SwEffectReset);
    }
    void TearDown() override {
        main_calls.B3D_MakeNullTexture = saved_texture;
        swef_get_hairetsu = saved_hairetsu;
        SwefFixture::TearDown();
    }
    void boot(u16 kind, u16 follow = 0x0123) {
        wr16(c, REQ, kind);
        wr16(c, REQ + 2, follow);
        call(c, 0, addr_of::SWEF_SwEffectBoot, REQ);
    }
    s32 status() { return call<s32>(c, 0, addr_of::SWEF_SwEffectState); }
    void frame() { call(c, 0, addr_of::SWEF_SwEffectTask, TASK); }
    // Frames until the status is `s` (or the effect ends); -1 past the bound.
    s32 run_until(s32 s, s32 limit = 1000) {
        for (s32 f = 1; f <= limit; f++) {
            frame();
            if (status() == s || !SWEF_SwitchHandle.get(c)) return f;
        }
        return -1;
    }
    size_t count(u32 addr) { return calls_to(addr).size(); }
};

// Statuses 0 to 5 in order, the overlay calls at their patched targets,
// the cover window up between cover and reveal, and nothing left linked
// when the effect has ended.
TEST_F(SwitchTest, ACoverAndARevealRunThroughEveryStatus) {
    EXPECT_EQ(status(), 5);
    boot(1);
    EXPECT_EQ(status(), 0);
    ASSERT_EQ(calls_to(BOOT_TARGET).size(), 1u);
    EXPECT_EQ(calls_to(BOOT_TARGET)[0].a[0], 0x5Au);
    frame();
    EXPECT_EQ(null_textures, 1);
    EXPECT_EQ(count(addr_of::SWEF_MakeEffectCamera), 1u);
    EXPECT_EQ(started, (std::vector<u32>{261}));
    frame();
    EXPECT_EQ(status(), 1);
    EXPECT_EQ(ld<u32>(c, DMA + 12), addr_of::B3D_MakeFrameBufToTextureRasterPacketCB);
    EXPECT_EQ(ld<u32>(c, DMA + 28), 75u);
    ASSERT_EQ(count(GRAB_TARGET), 1u);
    EXPECT_EQ(calls_to(GRAB_TARGET)[0].a[1], 1727u);
    EXPECT_EQ(ld<float>(c, prim(SWEF_PRIM_GRAB) + 108), 511.5f);
    EXPECT_EQ(ld<float>(c, prim(SWEF_PRIM_GRAB) + 128), 447.5f);
    frame();
    EXPECT_EQ(status(), 2);
    EXPECT_EQ(ld<u32>(c, DMA + 12), 0u);
    EXPECT_EQ(count(addr_of::B3D_UnLinkDmaData), 1u);
    EXPECT_EQ(W::pieceColour.get(c, TWORK), 0xFF202020u);

    ASSERT_GT(run_until(3), 24);  // the set-up frame and N = 24 cutting frames first
    EXPECT_EQ(count(COVER_TARGET), 1u);
    EXPECT_TRUE(linked.count(SWEF_PRIM_COVER));
    EXPECT_EQ(W::grabShown.get(c, TWORK), 0);
    ASSERT_EQ(run_until(4), 1);
    EXPECT_EQ(count(addr_of::SWEF_BlurRemove), 1u);
    // Waits for the trigger for as long as it takes.
    for (int f = 0; f < 50; f++) frame();
    EXPECT_EQ(status(), 4);
    EXPECT_EQ(W::step.get(c, TWORK), 5);
    call(c, 0, addr_of::SWEF_SwEffectTrigger);
    frame();
    EXPECT_FALSE(linked.count(SWEF_PRIM_COVER));
    EXPECT_EQ(W::param.get(c, TWORK), SWEF_SW_REVEAL_PARAM);
    EXPECT_EQ(W::phase.get(c, TWORK), 1);
    ASSERT_GT(run_until(5), 0);
    EXPECT_EQ(status(), 5);
    EXPECT_EQ(count(COVER_TARGET), 1u);
    EXPECT_EQ(count(addr_of::SWEF_DelEffectCamera), 1u);
    EXPECT_TRUE(linked.empty());
    // Sound 261 never left state 1: the follow-up sound is still waiting.
    EXPECT_EQ(started, (std::vector<u32>{261}));
}

// A trigger given before the cover is complete goes straight on to the
// reveal; the follow-up sound starts once, when sound 261 has stopped.
TEST_F(SwitchTest, AnEarlyTriggerAndTheFollowUpSound) {
    boot(2, 0x0456);
    call(c, 0, addr_of::SWEF_SwEffectTrigger);
    for (int f = 0; f < 3; f++) frame();
    EXPECT_EQ(W::pieceColour.get(c, TWORK), 0xFFE0E0E0u);  // style 2's colour
    snd_stat = 4;
    ASSERT_GT(run_until(4), 0);
    frame();
    EXPECT_EQ(W::phase.get(c, TWORK), 1);
    EXPECT_EQ(started, (std::vector<u32>{261, 0x456}));
    EXPECT_EQ(ld<s32>(c, 0x1FFF878), 0x456);
    ASSERT_GT(run_until(5), 0);
    EXPECT_EQ(started.size(), 2u);
}

TEST_F(SwitchTest, FollowUpSoundChoice) {
    struct Case { u8 off; s32 e0, e1; s16 music; };
    for (Case k : {Case{0, 0, 0, 0x789}, Case{0, 1, 0, -1}, Case{0, 0, 1, -1}, Case{1, 0, 0, -1}}) {
        SCOPED_TRACE(testing::Message() << (int)k.off << k.e0 << k.e1);
        SWEF_SwitchHandle.set(c, 0);
        wr32(c, 0x1FFF878, 0);
        wr8(c, 0x1FFFD21, k.off);
        hairetsu[0] = k.e0;
        hairetsu[1] = k.e1;
        boot(0, 0x789);
        frame();
        EXPECT_EQ(W::music.get(c, TWORK), k.music);
        EXPECT_EQ(ld<s32>(c, 0x1FFF878), k.music < 0 ? 0 : k.music);
    }
}

TEST_F(SwitchTest, BootWithAFilterHeldOrAnEffectRunning) {
    wr32(c, 0x3CA920, 1);
    boot(1);
    EXPECT_EQ(count(BOOT_TARGET), 0u);
    W::step.set(c, TWORK, 7);
    boot(3);
    EXPECT_EQ(W::kind.get(c, TWORK), 1);
    EXPECT_EQ(W::step.get(c, TWORK), 7);
}

// A grab call that leaves no prim: nothing is written through address 0.
TEST_F(SwitchTest, AGrabWithoutAPrimSkipsTheQuad) {
    grab_leaves_prim = false;
    wr32(c, 104, 0x11111111u);
    wr32(c, 120, 0x22222222u);
    wr8(c, 13, 0x33);
    boot(1);
    frame();
    frame();
    EXPECT_EQ(rd32(c, 104), 0x11111111u);
    EXPECT_EQ(rd32(c, 120), 0x22222222u);
    EXPECT_EQ(rd8(c, 13), 0x33);
    EXPECT_EQ(W::step.get(c, TWORK), 2);
    EXPECT_EQ(W::grabShown.get(c, TWORK), 1);
}

// A break stops both sounds and takes down what the effect has linked or
// started so far, at each stage.
TEST_F(SwitchTest, BreakUndoesEachStage) {
    call(c, 0, addr_of::SWEF_SwEffectBreak);
    EXPECT_TRUE(stopped.empty());
    struct Case { s32 frames; bool slot; bool blur; bool cover; };
    // After the grab step 1; while cutting; covered and waiting.
    for (Case k : {Case{2, true, false, false}, Case{10, false, true, false}, Case{0, false, false, true}}) {
        SCOPED_TRACE(k.frames);
        linked.clear();
        calls.clear();
        stopped.clear();
        boot(1, 0x0321);
        if (k.frames) {
            for (s32 f = 0; f < k.frames; f++) frame();
        } else {
            ASSERT_GT(run_until(4), 0);
        }
        call(c, 0, addr_of::SWEF_SwEffectBreak);
        EXPECT_EQ(stopped, (std::vector<u32>{261, 0x321}));
        EXPECT_EQ(SWEF_SwitchHandle.get(c), 0u);
        EXPECT_EQ(status(), 5);
        // Slot 4 is let go once: by the grab's step 2, or else by the break.
        EXPECT_EQ(count(addr_of::B3D_UnLinkDmaData), 1u);
        if (k.slot) EXPECT_EQ(ld<u32>(c, DMA + 12), 0u);
        EXPECT_EQ(count(addr_of::SWEF_BlurRemove), k.blur ? 1u : k.cover ? 1u : 0u);  // the cover's own removal
        EXPECT_TRUE(linked.empty()) << *linked.begin();
    }
}

TEST_F(SwitchTest, AStepBeyondTheTableRunsOnlyTheTail) {
    boot(1);
    W::state.set(c, TWORK, 2);
    W::step.set(c, TWORK, 12);
    W::drawing.set(c, TWORK, 0);
    snd_stat = 0;
    frame();
    EXPECT_EQ(W::step.get(c, TWORK), 12);
    EXPECT_EQ(W::musicDone.get(c, TWORK), 1);
    EXPECT_EQ(count(addr_of::B3D_Link2DDrawPrim), 0u);
}

// Entered at its labels, the main step continues with the work in s0 and
// its frame open: block H of the reveal ends the effect's main state, and
// the task's loop head runs the state function of the task in s0.
TEST_F(SwitchTest, LabelsContinueTheMainStepAndTheTaskLoop) {
    boot(1);
    W::state.set(c, TWORK, 2);
    W::phase.set(c, TWORK, 1);
    W::trigger.set(c, TWORK, 1);
    W::step.set(c, TWORK, 11);
    u32 frame_at = c->r[R_SP].w[0] - 0x100;
    c->r[R_SP].d[0] = sext32(frame_at);
    for (u32 r = 0; r < 3; r++) st<u64>(c, frame_at + 8 + 8 * r, 0x70u + r);
    swef_set_s(c, 0, TWORK);
    EXPECT_EQ(call<s32>(c, 0, 0x10219Cu), 1);
    EXPECT_EQ(W::state.get(c, TWORK), 1);
    EXPECT_EQ(W::step.get(c, TWORK), 0);
    EXPECT_EQ(swef_s(c, 0), 0x70u);
    swef_set_s(c, 0, TASK);
    call(c, 0, 0x101880u);  // state 1, step 0: the effect ends
    EXPECT_EQ(SWEF_SwitchHandle.get(c), 0u);
    EXPECT_EQ(count(addr_of::SWEF_DelEffectCamera), 1u);
}
