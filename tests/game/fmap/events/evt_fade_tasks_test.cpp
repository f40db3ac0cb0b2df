/*
 * Drives the sound fades and the effect-end task frame by frame and checks what they do up to
 * their last frame and after it. The fade test turns the recorded sound calls into one list of
 * volumes, with -1 for a stop, and compares that list. The effect test changes a state byte
 * between frames and follows the handle table and a wait on the same slot.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/fmap/events/event_dispatch.h"
#include "support/game/fmap/events/event_fixture.h"

namespace {

class FadeTaskTest : public EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        init_tasks();
        fake(dll_main_calls.SNDDRV_SetVolume.addr);
        fake(addr_of::SNDDRV_StopSound);
    }
};

// The volumes set frame by frame (-1 a frame that stopped the sound); a
// task that is gone adds nothing in the passes after its end.
TEST_F(FadeTaskTest, FadesStepTheVolumeAndEndOnTheirLastFrame) {
    struct Case {
        bool in;
        s32 volume, frames;
        std::vector<s32> seen;
    };
    // With N frames a fade takes N + 1 passes, and with 0 it goes straight to its last step.
    // Fading in to 10 over 3 gives 0, 10/3 = 3, 20/3 = 6 and then 10 itself; fading out ends in a
    // stop instead of a volume of 0.
    const Case cases[] = {
        {true, 100, 4, {0, 25, 50, 75, 100}},
        {false, 100, 4, {100, 75, 50, 25, -1}},
        {true, 90, 0, {90}},
        {false, 90, 0, {-1}},
        {true, 10, 3, {0, 3, 6, 10}},  // quotients truncated
        {false, -9, 2, {-9, -5, -1}},  // towards zero: -9 - (-4)
    };
    for (const Case& k : cases) {
        init_tasks();
        // The two tasks take their last operands in opposite order: volume then frames when fading
        // in, frames then volume when fading out.
        if (k.in) event_task(c, E, 0, E.EVENT_SoundFadeInTask, {23, 0, 0x18005, (u32)k.volume, (u32)k.frames, 0});
        else event_task(c, E, 0, E.EVENT_SoundFadeOutTask, {24, 0, 0x18005, (u32)k.frames, (u32)k.volume});
        std::vector<s32> seen;
        // Two passes more than the fade needs, so a task that lived on would add entries to the
        // list.
        for (s32 i = 0; i < k.frames + 3; i++) {
            calls.clear();
            frame();
            for (const FakeCall& f : calls) {
                if (f.addr == dll_main_calls.SNDDRV_SetVolume.addr) {
                    EXPECT_EQ(f.a[0], 0x8005u);  // the sound as a halfword
                    seen.push_back((s32)f.a[1]);
                }
                if (f.addr == addr_of::SNDDRV_StopSound) {
                    EXPECT_EQ(f.a[0], 0x8005u);
                    seen.push_back(-1);
                }
            }
        }
        EXPECT_EQ(seen, k.seen) << (k.in ? "in" : "out") << " over " << k.frames;
    }
}

// The effect-end task deletes a finished effect and frees its slot, which
// also ends a wait on that slot.
TEST_F(FadeTaskTest, AnEndedEffectIsDeletedAndItsSlotFreed) {
    constexpr u32 SLOT = 2, EFFECT = 7, EFFECT_WORK = TEST_DATA;
    u32 entry = at(E.EVENT_EffectTbl) + 4 * SLOT;
    wr32(c, entry, EFFECT);
    wr8(c, EFFECT_WORK, 254);
    fake(at(E.get_work), [](EeCtx* c) { ret(c, arg(c, 0) == EFFECT ? EFFECT_WORK : 0u); });
    fake(at(E.effect_del), [](EeCtx* c) { ret(c, 1); });
    event_wait(c, E, 0, E.EVENT_WaitEffectTask, 55, {SLOT});
    event_task(c, E, 0, E.EVENT_EffectEndTask, {56, 0, SLOT});

    // The state byte is still 254, so both passes must leave effect, slot and wait as they were.
    frame();
    frame();
    EXPECT_TRUE(calls_to(at(E.effect_del)).empty());
    EXPECT_EQ(rd32(c, entry), EFFECT);
    EXPECT_EQ(wait_state(0), 1u);

    wr8(c, EFFECT_WORK, 255);
    frame();
    auto dels = calls_to(at(E.effect_del));
    ASSERT_EQ(dels.size(), 1u);
    EXPECT_EQ(dels[0].a[0], EFFECT);
    EXPECT_EQ(rd32(c, entry), 0xFFFFFFFFu);
    // The slot was freed in the previous frame; this one gives the wait a pass in which to find it
    // empty.
    frame();
    EXPECT_EQ(wait_state(0), 2u);
    // The end task asks for the work on each pass, so an unchanged count shows that it no longer
    // runs.
    size_t asked = calls_to(at(E.get_work)).size();
    frame();
    EXPECT_EQ(calls_to(at(E.get_work)).size(), asked) << "the end task is gone";
}

}  // namespace
