// The delayed sound and blur cues: registration into the first free entry,
// full tables dropping requests, and the per-frame countdowns firing the
// sounds and the blur starts and stops.
#include <utility>
#include <vector>

#include "game/sento/playback/cues_rows.h"
#include "support/game/sento/playback/playback_fixture.h"

namespace {

class CuesTest : public PlaybackFixture {
protected:
    void SetUp() override {
        PlaybackFixture::SetUp();
        if (HasFatalFailure()) return;
        step(1.0f);
        // The blur calls answer 0, as with no blur work or a refused preset
        // or end kind: the entries must run their course all the same.
        fake(addr_of::SWEF_BlurStart, [this](EeCtx* c) {
            starts.push_back({frame_no, arg(c, 0)});
            ret(c, 0);
        });
        fake(addr_of::SWEF_BlurStop, [this](EeCtx* c) {
            stops.push_back({frame_no, arg(c, 0)});
            ret(c, 0);
        });
        fake(main_call(&DllMainCalls::SNDDRV_StartSound),
             [this](EeCtx* c) { sounds.push_back({frame_no, arg<u16>(c, 0)}); });
    }
    void step(float s) { st<float>(c, at(S.SesFrameStep), s); }
    // One frame of the cue processors, sounds first.
    void cue_frame() {
        frame_no++;
        run(S.SES_SoundReqMain);
        run(S.SES_BlurReqMain);
    }
    u32 sound_req(u32 i) { return at(S.SesSoundReq) + SesSoundReqRec::SIZE * i; }
    u32 blur_req(u32 i) { return at(S.SesBlurReq) + SesBlurReqRec::SIZE * i; }

    u32 frame_no = 0;
    std::vector<std::pair<u32, u32>> sounds, starts, stops;  // (frame, argument)
};

TEST_F(CuesTest, AnEleventhSoundIsDroppedAndTheTenPlayByTheirDelays) {
    for (u32 i = 0; i < 10; i++) run(S.SES_RgstSound, {300 + i, 10 - i});
    run(S.SES_RgstSound, {399, 1});
    for (int f = 0; f < 12; f++) cue_frame();
    std::vector<std::pair<u32, u32>> want;
    for (u32 i = 0; i < 10; i++) want.push_back({i + 1, 309 - i});
    EXPECT_EQ(sounds, want);
}

TEST_F(CuesTest, DelaysZeroAndOnePlayInTheFirstFrameAndFreeTheirEntriesForTheNext) {
    wr8(c, sound_req(0), 0x80);  // a bit the cues neither set nor clear
    run(S.SES_RgstSound, {280, 0});
    run(S.SES_RgstSound, {281, 1});
    run(S.SES_RgstSound, {282, 2});
    EXPECT_EQ(rd8(c, sound_req(0)), 0x81);
    EXPECT_EQ(ld<float>(c, sound_req(2) + 4), 2.0f);
    cue_frame();
    EXPECT_EQ(sounds, (std::vector<std::pair<u32, u32>>{{1, 280}, {1, 281}}));
    EXPECT_EQ(rd8(c, sound_req(0)), 0x80);
    run(S.SES_RgstSound, {283, 3});  // the lowest free entry
    EXPECT_EQ(rd16(c, sound_req(0) + 2), 283);
    cue_frame();
    EXPECT_EQ(sounds.back(), (std::pair<u32, u32>{2, 282}));
}

TEST_F(CuesTest, BlurStartsAfterItsDelayAndStopsAfterItsDuration) {
    struct Case {
        float step;
        u32 duration, delay;
        u32 start, stop;  // frames of SWEF_BlurStart and SWEF_BlurStop
    } cases[] = {
        {1.0f, 0, 0, 1, 1},  // start and stop in the same frame
        {1.0f, 0, 1, 2, 2},
        {1.0f, 2, 1, 2, 4},
        {1.0f, 3, 5, 6, 9},
        // A step larger than what is left ends the count at 0, not at 65535.
        {2.0f, 0, 1, 2, 2},
        {2.0f, 0, 3, 3, 3},
        {2.0f, 1, 0, 1, 2},
        {2.0f, 3, 0, 1, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "step " << k.step << " duration " << k.duration << " delay " << k.delay);
        starts.clear(), stops.clear(), frame_no = 0;
        step(k.step);
        run(S.SES_RgstBlur, {7, 2, k.duration, k.delay});
        for (int f = 0; f < 12; f++) cue_frame();
        EXPECT_EQ(starts, (std::vector<std::pair<u32, u32>>{{k.start, 7}}));
        EXPECT_EQ(stops, (std::vector<std::pair<u32, u32>>{{k.stop, 2}}));
        EXPECT_EQ(rd8(c, blur_req(0)), 0);
    }
}

TEST_F(CuesTest, AnEleventhBlurIsDroppedAndAFreedEntryIsTakenFirst) {
    for (u32 i = 0; i < 10; i++) run(S.SES_RgstBlur, {i, 0, 0, i == 3 ? 0u : 50u});
    run(S.SES_RgstBlur, {16, 0, 0, 0});
    EXPECT_EQ(ld<u32>(c, blur_req(9) + 4), 9u);
    cue_frame();
    EXPECT_EQ(starts, (std::vector<std::pair<u32, u32>>{{1, 3}}));
    run(S.SES_RgstBlur, {12, 1, 4, 6});
    u32 r = blur_req(3);
    EXPECT_EQ(rd8(c, r), 1);
    EXPECT_EQ(ld<u32>(c, r + 4), 12u);
    EXPECT_EQ(ld<u32>(c, r + 8), 1u);
    EXPECT_EQ(rd16(c, r + 12), 4);
    EXPECT_EQ(rd16(c, r + 14), 6);
}
}  // namespace
