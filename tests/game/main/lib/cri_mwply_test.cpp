// The movie player library over the runtime's movie player, on a disc whose
// movie archive holds a short clip made with ffmpeg: creation and its
// refusals, a playback's pictures through the frame descriptor into the
// caller's buffer (never past the creation size), the end, and the setters
// and pause as the runtime's player and its sound output take them.
#include "game/main/lib/cri_mwply.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "runtime/ee/platform.h"
#include "runtime/iop/cdvd.h"
#include "runtime/iop/movie.h"
#include "support/game/main/lib/disc_fixture.h"
#include "support/game/game_fixture.h"
#include "support/tools/iso_image.h"
#include "support/tools/tools.h"

namespace {

struct Clip {
    TempDir dir;
    std::string iso, why;
};
Clip* clip = nullptr;

constexpr u32 COND = 0x300000, CPRM = 0x300100, WORK = 0x310000, DESC = 0x300200, DST = 0x320000;
constexpr u32 W = 32, H = 16;

class MwPly : public GameFixture {
protected:
    static void SetUpTestSuite() {
        if (clip || !have_tool("xorriso") || !have_tool("ffmpeg")) return;
        clip = new Clip;
        std::string tree = clip->dir / "tree", mpg = clip->dir / "clip.mpg";
        mkdir(tree.c_str(), 0755);
        if (run_tool({"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                      "testsrc=size=32x16:rate=30", "-f", "lavfi", "-i", "sine=sample_rate=48000", "-t", "1",
                      "-ac", "2", "-c:v", "mpeg2video", "-c:a", "mp2", "-f", "mpeg", mpg},
                     &clip->why) != 0)
            return;
        write_file(tree + "/AFSLIST0.AFS", afs_build({read_file(mpg)}));
        if (!make_iso(tree, clip->dir / "disc.iso", &clip->why)) return;
        clip->iso = clip->dir / "disc.iso";
    }
    void SetUp() override {
        GameFixture::SetUp();
        setenv("QORVEL_AUDIO", "0", 1);
        if (!clip || clip->iso.empty()) GTEST_SKIP() << "ffmpeg or xorriso is missing";
        ASSERT_EQ(cdvd_open(clip->iso.c_str()), 0);
        st<u32>(c, COND, 0x426FC28F);
        st<u32>(c, COND + 4, 1);
        st<u32>(c, COND + 8, 1);
    }
    void TearDown() override {
        movie_stop_entry();
        movie_controls_reset();
        GameFixture::TearDown();
    }
    u32 create(u32 work_size = MWPLY_WORK_SIZE) {
        for (u32 i = 0; i < 48; i += 4) st<u32>(c, CPRM + i, 0);
        st<u32>(c, CPRM + 8, W);
        st<u32>(c, CPRM + 12, H);
        st<u32>(c, CPRM + 24, WORK);
        st<u32>(c, CPRM + 28, work_size);
        st<u32>(c, CPRM + 32, 0x11);
        return call<u32>(c, 0, mwPlyCreateSofdec, CPRM);
    }
};

TEST_F(MwPly, CreationNeedsTheLibraryAndRoomForThePlayer) {
    EXPECT_EQ(create(), 0u);  // the library is not started
    call(c, 0, mwPlyInitSfdFx, COND);
    EXPECT_EQ(ld<u32>(c, MWPLY_STATE + 4), 0x426FC28Fu);
    EXPECT_EQ(call<u32>(c, 0, mwPlyCalcWorkCprmSfd, CPRM), MWPLY_WORK_SIZE);
    EXPECT_EQ(create(MWPLY_WORK_SIZE - 4), 0u);
    u32 ply = create();
    EXPECT_EQ(ply, WORK);
    // The setters keep their values; a handle that is no player is ignored.
    call(c, 0, mwPlySetOutVol, ply, (u32)-60);
    call(c, 0, mwPlySetSpeed, ply, 500u);
    call(c, 0, mwPlySetOutVol, WORK + 4, 7u);
    EXPECT_EQ(MwPlyRec::volume.get(c, ply), -60);
    EXPECT_EQ(MwPlyRec::speed.get(c, ply), 500u);
    // A missing entry ends the player at its start.
    call(c, 0, mwPlyEntryAfs, ply, 0u, 5u);
    call(c, 0, mwPlyStartSeamless, ply);
    EXPECT_EQ(call<u32>(c, 0, mwPlyGetStat, ply), (u32)MWPLY_PLAYEND);
    call(c, 0, mwPlyDestroy, ply);
    EXPECT_EQ(call<u32>(c, 0, mwPlyGetStat, ply), (u32)MWPLY_PLAYEND);
    call(c, 0, mwPlyFinishSfdFx);
    EXPECT_EQ(ld<u32>(c, MWPLY_STATE), 0u);
}

TEST_F(MwPly, PicturesReachTheDescriptorAndTheBufferUntilTheEnd) {
    call(c, 0, mwPlyInitSfdFx, COND);
    u32 ply = create();
    call(c, 0, mwPlyEntryAfs, ply, 0u, 0u);
    call(c, 0, mwPlyStartSeamless, ply);
    EXPECT_EQ(call<u32>(c, 0, mwPlyGetStat, ply), (u32)MWPLY_PLAYING);
    for (u32 i = 0; i < W * H * 4 + 64; i++) wr8(c, DST + i, 0xEE);
    int pictures = 0;
    for (int tries = 0; tries < 2000 && call<u32>(c, 0, mwPlyGetStat, ply) == MWPLY_PLAYING; tries++) {
        call(c, 0, mwPlyGetCurFrm, ply, DESC);
        if (ld<u32>(c, DESC) == 0) {
            platform_sleep_ns(5000000);
            continue;
        }
        EXPECT_EQ(ld<u32>(c, DESC + 8), 1u);
        EXPECT_GT(ld<u32>(c, DESC + 12), 0u);
        // Held until released: the next fetch gives nothing.
        call(c, 0, mwPlyGetCurFrm, ply, DESC + 64);
        EXPECT_EQ(ld<u32>(c, DESC + 64), 0u);
        call(c, 0, mwPlyFxCnvFrmMbARGB8888, ply, DESC, DST);
        call(c, 0, mwPlyRelCurFrm, ply);
        pictures++;
    }
    EXPECT_EQ(call<u32>(c, 0, mwPlyGetStat, ply), (u32)MWPLY_PLAYEND);
    EXPECT_GT(pictures, 0);
    bool drawn = false;
    for (u32 i = 0; i < W * H * 4; i++) drawn = drawn || rd8(c, DST + i) != 0xEE;
    EXPECT_TRUE(drawn);
    for (u32 i = W * H * 4; i < W * H * 4 + 64; i++) EXPECT_EQ(rd8(c, DST + i), 0xEEu) << i;
    call(c, 0, mwPlyDestroy, ply);
}

// Sound the runtime's player gives the audio output: at most `tries`
// pulls until some came.
std::vector<float> pull_sound(int tries = 3000) {
    std::vector<float> got;
    for (int i = 0; i < tries && got.empty(); i++) {
        float mix[2048] = {};
        int n = movie_audio(mix, 1024);
        got.assign(mix, mix + 2 * n);
        if (got.empty()) platform_sleep_ns(1000000);
    }
    return got;
}

float loudest(const std::vector<float>& s, int ch) {
    float m = 0;
    for (size_t i = (size_t)ch; i < s.size(); i += 2) m = std::max(m, std::fabs(s[i]));
    return m;
}

// The player's volume, pan, pause and speed reach the runtime's player: set
// before the start they apply from its first sound; while it plays, at once.
// A player that is not playing keeps its settings to itself.
TEST_F(MwPly, VolumePanPauseAndSpeedReachThePlayingMovie) {
    call(c, 0, mwPlyInitSfdFx, COND);
    u32 ply = create();
    call(c, 0, mwPlyEntryAfs, ply, 0u, 0u);
    call(c, 0, mwPlySetOutVol, ply, (u32)-960);
    call(c, 0, mwPlySetOutPan, ply, 0u, 15u);
    call(c, 0, mwPlySetOutPan, ply, 1u, 15u);
    call(c, 0, mwPlyStartSeamless, ply);
    ASSERT_EQ(call<u32>(c, 0, mwPlyGetStat, ply), (u32)MWPLY_PLAYING);
    std::vector<float> s = pull_sound();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(loudest(s, 0), 0.0f);
    EXPECT_EQ(loudest(s, 1), 0.0f);
    call(c, 0, mwPlySetOutVol, ply, 0u);
    s = pull_sound();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(loudest(s, 0), 0.0f);  // both channels panned to the right
    EXPECT_GT(loudest(s, 1), 0.01f);

    call(c, 0, mwPlyPause, ply, 1u);
    platform_sleep_ns(50000000);
    int w, h;
    u32 held = movie_picture(&w, &h);
    EXPECT_TRUE(pull_sound(50).empty());
    EXPECT_EQ(movie_picture(&w, &h), held);
    call(c, 0, mwPlyGetCurFrm, ply, DESC);
    EXPECT_EQ(ld<u32>(c, DESC), 0u);
    EXPECT_EQ(call<u32>(c, 0, mwPlyGetStat, ply), (u32)MWPLY_PLAYING);
    u64 t = platform_now_ns();
    EXPECT_EQ(movie_clock(t + 1000000000), movie_clock(t));

    call(c, 0, mwPlyPause, ply, 0u);
    call(c, 0, mwPlySetSpeed, ply, 2000u);
    t = platform_now_ns();
    EXPECT_NEAR(movie_clock(t + 1000000000) - movie_clock(t), 2.0, 1e-6);
    EXPECT_FALSE(pull_sound().empty());
    // Another player's settings stay in its record.
    u32 other = 0x318000;
    st<u32>(c, CPRM + 24, other);
    ASSERT_EQ(call<u32>(c, 0, mwPlyCreateSofdec, CPRM), other);
    call(c, 0, mwPlySetSpeed, other, 500u);
    call(c, 0, mwPlyPause, other, 1u);
    t = platform_now_ns();
    EXPECT_NEAR(movie_clock(t + 1000000000) - movie_clock(t), 2.0, 1e-6);
    call(c, 0, mwPlyDestroy, ply);
    EXPECT_FALSE(movie_active());
}

}  // namespace
