// The playback engine's copies: the battle and battle-test images carry the
// same bodies, each over its own layout, so one body run in two images at
// two bases reads and writes two sets of statics and never the other's; in
// the real battle-test image, whose rows have no offsets, a body stops
// naming its layout.
#include <bit>
#include <utility>
#include <vector>

#include "game/sento/playback/cues_rows.h"
#include "support/game/sento/playback/playback_fixture.h"

namespace {
// The battle-test image's copy of the fixture layout: its rows numbered as
// the fixture numbers the battle image's, less the stretch of the unit data,
// the calculation, the AI and the stage's first rows that come first there
// (those rows are left unknown: the cues read none of them), so that the
// copy's presentation and playback rows fit in the room a second image has
// here, between the battle image and the sub-menu image.
SentoLayout fixture_stest{{"stest", nullptr}, {}, {}, {}, {}, {}, {}};
constexpr u32 STEST_SHIFT = 0x500000;

SentoLayout stest_copy(const SentoLayout& from) {
    constexpr size_t ROWS = (sizeof(SentoLayout) - sizeof(DllLayout)) / sizeof(Off);
    struct Image {
        DllLayout head;
        Off rows[ROWS];
    };
    Image img = std::bit_cast<Image>(from);
    img.head.module = "stest";
    for (Off& r : img.rows) r.off = r.known() && r.off >= STEST_SHIFT ? shifted(r.off, -(s32)STEST_SHIFT) : OFF_UNKNOWN;
    return std::bit_cast<SentoLayout>(img);
}

class PlaybackLayoutTest : public PlaybackFixture {
protected:
    // In the heap region, which these tests leave alone; the stretches of
    // the rows used here lie below the sub-menu image.
    static constexpr u32 STEST_BASE = 0x1200000, STEST_BYTES = 0x600000;

    void SetUp() override {
        PlaybackFixture::SetUp();
        if (HasFatalFailure()) return;
        fixture_stest = stest_copy(S);
        FakeModule& m = fake_module("stest", STEST_BYTES, dll_layout_entries(cues_funcs<fixture_stest>));
        fixture_stest.base = &m.base;
        load_module(m, STEST_BASE);
        for (const Off* r : {&fixture_stest.SesSoundReq, &fixture_stest.SesFrameStep, &fixture_stest.SES_RgstSound,
                             &fixture_stest.SES_SoundReqMain})
            ASSERT_LT(r->off + 0x2000, STEST_BYTES) << r->name << " lies past the battle-test image";
    }
    // A row's address in the battle-test image, named by the battle image's row.
    static u32 st_at(const Off& row) { return STEST_BASE + shifted(row.off, -(s32)STEST_SHIFT); }
    u32 sound_req(int image, u32 i) { return (image ? st_at(S.SesSoundReq) : at(S.SesSoundReq)) + SesSoundReqRec::SIZE * i; }
    // The sounds started so far: (the calling body's address, sound); a
    // call returns 8 bytes past its caller.
    std::vector<std::pair<u32, u32>> sounds() const {
        std::vector<std::pair<u32, u32>> v;
        for (const FakeCall& k : main_calls_to(&DllMainCalls::SNDDRV_StartSound)) v.push_back({k.ra - 8, (u32)(u16)k.a[0]});
        return v;
    }
};

TEST_F(PlaybackLayoutTest, TheSoundCuesOfTwoImagesKeepTheirOwnTablesAndFrameSteps) {
    ASSERT_NE(st_at(S.SES_RgstSound), fn(S.SES_RgstSound));
    st<float>(c, at(S.SesFrameStep), 1.0f);
    st<float>(c, st_at(S.SesFrameStep), 2.0f);

    // The battle image's table filled: its eleventh request is dropped, the
    // battle-test image's first one still finds a free entry.
    for (u32 i = 0; i < SesSoundReqRec::COUNT + 1; i++) run(S.SES_RgstSound, {300 + i, 2});
    run_at(st_at(S.SES_RgstSound), {900, 2});
    EXPECT_EQ(rd16(c, sound_req(0, 0) + 2), 300);
    EXPECT_EQ(rd8(c, sound_req(1, 0)), 0x01);
    EXPECT_EQ(rd16(c, sound_req(1, 0) + 2), 900);
    EXPECT_EQ(rd8(c, sound_req(1, 1)), 0);

    // The battle-test image counts its own request by its own step of 2.0
    // and starts it at once; the battle image's ten wait on.
    run_at(st_at(S.SES_SoundReqMain));
    EXPECT_EQ(sounds(), (std::vector<std::pair<u32, u32>>{{st_at(S.SES_SoundReqMain), 900}}));
    EXPECT_EQ(ld<float>(c, sound_req(0, 9) + 4), 2.0f);
    EXPECT_EQ(rd8(c, sound_req(1, 0)), 0);

    // The battle image's step of 1.0 takes two frames for its ten, and a
    // third frame in the emptied battle-test image starts nothing.
    run(S.SES_SoundReqMain);
    EXPECT_EQ(sounds().size(), 1u);
    run(S.SES_SoundReqMain);
    run_at(st_at(S.SES_SoundReqMain));
    std::vector<std::pair<u32, u32>> want{{st_at(S.SES_SoundReqMain), 900}};
    for (u32 i = 0; i < SesSoundReqRec::COUNT; i++) want.push_back({fn(S.SES_SoundReqMain), 300 + i});
    EXPECT_EQ(sounds(), want);
}

using PlaybackLayoutDeathTest = PlaybackLayoutTest;
TEST_F(PlaybackLayoutDeathTest, ABattleTestRowWithoutAnOffsetStopsNamingItsLayout) {
    EXPECT_DEATH(SES_RgstSound_body(c, stest_units), "the stest layout lacks the offset of SesSoundReq");
}
}  // namespace
