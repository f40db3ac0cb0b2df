// The sound test's screen: camera slot 3 and the text printed each frame.
#include <bit>
#include <cmath>

#include "game/main/b3d/b3d.h"
#include "sound_fixture.h"

namespace {
using namespace sound_test;

class SoundTestScreen : public SoundFixture {
protected:
    // Guide block b's lines: text 0x5000 + 0x100 b + n, argument 10 b + n,
    // at x 100 b + n, y 20 n; kind k shows block (k - 1) % 3.
    void SetUp() override {
        SoundFixture::SetUp();
        static constexpr u32 LINES[3] = {4, 3, 3};
        for (u32 b = 0; b < 3; b++)
            for (u32 n = 0; n < LINES[b]; n++) {
                u32 line = at(L.SndTestGuide[b]) + 16 * n;
                st<s32>(c, line, (s32)(100 * b + n)), st<s32>(c, line + 4, (s32)(20 * n));
                st<u32>(c, line + 8, 0x5000 + 0x100 * b + n), st<u32>(c, line + 12, 10 * b + n);
            }
        for (u32 k = 0; k < 7; k++) st<s32>(c, at(L.SndTestGuideTbl) + 4 * k, (s32)(k % 3));
        for (u32 i = 0; i < 6; i++) {
            st<s32>(c, at(L.SndTestCursorPos) + 8 * i, (s32)(30 + i));
            st<s32>(c, at(L.SndTestCursorPos) + 8 * i + 4, 400);
        }
        for (u32 i = 0; i < 3; i++) {
            st<s32>(c, at(L.SndTestVolumePos) + 8 * i, 300);
            st<s32>(c, at(L.SndTestVolumePos) + 8 * i + 4, (s32)(71 + 50 * i));
        }
        for (u32 n = 0; n < 318; n++) st<u32>(c, at(L.SndTestLabelTbl) + 4 * n, 0x900000 + n);
    }

    // One print of the frame: its colour, focus and text with argument.
    struct Print {
        bool yellow;
        float x, y;
        u32 text;
        s64 value;
        bool operator==(const Print&) const = default;
    };
    std::vector<Print> frame(u8 state, u8 back = 1, u8 cursor = 0) {
        W::state.set(c, WORK, state);
        W::back.set(c, WORK, back);
        W::cursor.set(c, WORK, cursor);
        calls.clear();
        run(L.SndTest_Draw);
        std::vector<Print> out;
        bool yellow = false;
        float x = 0, y = 0;
        for (const FakeCall& k : calls) {
            if (k.addr == addr_of::FSF_SetFontColor) {
                EXPECT_EQ(k.a[0], 255u);
                EXPECT_EQ(k.a[1], 255u);
                yellow = k.a[2] == 0;
            } else if (k.addr == addr_of::FSF_MoveFocus) {
                EXPECT_EQ(k.a[0], 1u);
                x = k.f[0], y = k.f[1];
            } else if (k.addr == addr_of::FSF_Print) {
                out.push_back({yellow, x, y, (u32)k.a[0], (s64)k.a[1]});
            }
        }
        return out;
    }
    // The frame's cursor mark and value lines (after the guide).
    std::vector<Print> values(u8 state, u8 back = 1, u8 cursor = 0) {
        std::vector<Print> p = frame(state, back, cursor);
        std::erase_if(p, [](const Print& q) { return q.text >= 0x5000 && q.text < 0x5400; });
        return p;
    }
    u32 format(u32 n) const { return at(L.SndTestFormat[n]); }
};

TEST_F(SoundTestScreen, CameraIsSetForTextAlone) {
    for (u32 k = 0; k < 100; k++) st<u8>(c, CAMERA + k, 0x5A);
    st<u32>(c, CAMERA + 20, MATRIX);
    on_value(CreateCamera, 3);
    work_at(ST_CAMERA);
    EXPECT_EQ(run(L.SndTest_InitCamera), 0);
    EXPECT_EQ(W::camera.get(c, WORK), 3);
    EXPECT_EQ(to(CreateCamera)[0].a[0], 3u);
    EXPECT_EQ(to(addr_of::B3D_GetCamera)[0].a[0], 3u);
    using C = B3DCamera;
    EXPECT_EQ(C::scene.get(c, CAMERA), -1);
    EXPECT_EQ(C::targetTexture.get(c, CAMERA), -1);
    EXPECT_EQ(C::flags.get(c, CAMERA), 7);
    // Half a turn about the vertical axis, then the matrix committed.
    auto quat = to(QuatToMatrix);
    ASSERT_EQ(quat.size(), 1u);
    EXPECT_EQ((u32)quat[0].a[0], MATRIX);
    EXPECT_EQ((std::vector<float>{quat[0].f[0], quat[0].f[1], quat[0].f[2], quat[0].f[3]}),
              (std::vector<float>{0.0f, 1.0f, 0.0f, 0.0f}));
    ASSERT_EQ(to(addr_of::B3D_MatrixUpdate).size(), 1u);
    EXPECT_EQ((u32)to(addr_of::B3D_MatrixUpdate)[0].a[0], MATRIX);
    auto pos = [&](u32 addr) {
        return std::find_if(calls.begin(), calls.end(), [&](const FakeCall& k) { return k.addr == addr; });
    };
    EXPECT_LT(pos(main_at(QuatToMatrix)), pos(addr_of::B3D_MatrixUpdate));
    EXPECT_EQ(C::nearClip.get(c, CAMERA), 1.0f);
    EXPECT_EQ(C::farClip.get(c, CAMERA), 1000.0f);
    // The view window from the game's tan in double precision, rounded once.
    float vx = (float)std::tan(0.4750088224411011);
    EXPECT_EQ(std::bit_cast<u32>(C::viewWindowX.get(c, CAMERA)), std::bit_cast<u32>(vx));
    EXPECT_EQ(C::viewWindowX.get(c, CAMERA), 0.51428324f);
    EXPECT_EQ(std::bit_cast<u32>(C::viewWindowY.get(c, CAMERA)), std::bit_cast<u32>(fpu_div(vx, 1.3333334f)));
    EXPECT_EQ(C::viewWindowY.get(c, CAMERA), 0.38571241f);
    EXPECT_EQ(C::viewOffsetX.get(c, CAMERA), 0.0f);
    EXPECT_EQ(C::viewOffsetY.get(c, CAMERA), 0.03699f);
}

TEST_F(SoundTestScreen, NoCameraYetIsAskedAgain) {
    on_value(CreateCamera, -1);
    work_at(ST_CAMERA);
    EXPECT_EQ(run(L.SndTest_InitCamera), -1);
    EXPECT_EQ(W::camera.get(c, WORK), -1);
    EXPECT_TRUE(to(addr_of::B3D_GetCamera).empty());
    EXPECT_TRUE(to(QuatToMatrix).empty());
}

// The menu: all white, the cursor mark at its item, the six values at
// their lines with their labels and signed volumes.
TEST_F(SoundTestScreen, MenuPrintsTheValuesInWhite) {
    work_at(ST_MENU);
    W::bgm.set(c, WORK, 12), W::adx.set(c, WORK, 4), W::se.set(c, WORK, 65);
    W::bgmVol.set(c, WORK, -999), W::adxVol.set(c, WORK, -1), W::seVol.set(c, WORK, 127);
    std::vector<Print> want = {
        {false, 35.0f, 400.0f, at(L.SndTestCursorText), 0},
        {false, 50.0f, 70.0f, format(0), 0x900000 + 12},
        {false, 300.0f, 71.0f, format(1), -999},
        {false, 50.0f, 120.0f, format(2), 0x900000 + 143},
        {false, 300.0f, 121.0f, format(3), -1},
        {false, 50.0f, 170.0f, format(4), 0x900000 + 317},
        {false, 300.0f, 171.0f, format(5), 127},
    };
    std::vector<Print> got = values(ST_MENU, 1, 5);
    got[0].value = 0;  // the mark has no argument
    EXPECT_EQ(got, want);
    // The text state of every frame.
    EXPECT_EQ(to(addr_of::FSF_SetFont)[0].a[0], 0u);
    auto area = to(addr_of::FSF_SetDispArea);
    ASSERT_EQ(area.size(), 1u);
    EXPECT_EQ((std::vector<u64>{area[0].a[0], area[0].a[1], area[0].a[2], area[0].a[3], area[0].a[4]}),
              (std::vector<u64>{0, 0, 512, 448, 0}));
    EXPECT_EQ(to(addr_of::FSF_SetPriority)[0].a[0], 1u);
}

// A value screen: its line and the cursor mark in yellow; during an action
// nothing is, and the guide of the screen it came from stays.
TEST_F(SoundTestScreen, TheEditedValueIsYellow) {
    for (u8 state = 1; state <= 8; state++) {
        std::vector<Print> p = values(state, 3);
        ASSERT_EQ(p.size(), 7u);
        bool editing = state >= 2 && state <= 7;
        EXPECT_EQ(p[0].yellow, editing) << (int)state;
        for (u32 n = 0; n < 6; n++) EXPECT_EQ(p[1 + n].yellow, state == 2 + n) << (int)state << " " << n;
    }
}

TEST_F(SoundTestScreen, GuideFollowsTheScreenKind) {
    auto guide = [&](u8 state, u8 back) {
        std::vector<u32> texts;
        for (const Print& p : frame(state, back))
            if (p.text >= 0x5000 && p.text < 0x5400) texts.push_back(p.text);
        return texts;
    };
    EXPECT_EQ(guide(1, 1), (std::vector<u32>{0x5000, 0x5001, 0x5002, 0x5003}));
    EXPECT_EQ(guide(2, 2), (std::vector<u32>{0x5100, 0x5101, 0x5102}));
    EXPECT_EQ(guide(6, 6), (std::vector<u32>{0x5200, 0x5201, 0x5202}));
    EXPECT_EQ(guide(8, 6), guide(6, 6));  // the screen the action came from
    EXPECT_EQ(guide(8, 4), (std::vector<u32>{0x5000, 0x5001, 0x5002, 0x5003}));
    EXPECT_TRUE(guide(0, 1).empty());
    // Each line at its position with its argument.
    std::vector<Print> p = frame(3, 3);
    EXPECT_EQ(p[1], (Print{false, 201.0f, 20.0f, 0x5201, 21}));
    // A block number outside the three shows no guide.
    st<s32>(c, at(L.SndTestGuideTbl) + 4 * 2, 3);
    EXPECT_TRUE(guide(3, 3).empty());
}

TEST_F(SoundTestScreen, LeavingTheTestPrintsNothing) {
    EXPECT_TRUE(frame(ST_ACTION, ST_END).empty());
    EXPECT_EQ(to(addr_of::FSF_SetDispArea).size(), 1u);
    EXPECT_EQ(to(addr_of::FSF_SetFontColor).size(), 1u);
}

}  // namespace
