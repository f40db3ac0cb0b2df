// The generic tank pipe: the quad geometry, the instancer selection, the
// instance step with its set-up, kill and ending, and the render callback.
#include <cmath>

#include "support/game/main/rw/ptank/ptank_generic_fixture.h"

using D = RpPTankData;
using I = RpPTankInstancerSet;
using R = RpPTankGENInstanceSetup;

class PTankGenericPipeTest : public PTankGenericFixture {};

TEST_F(PTankGenericPipeTest, OneParticleGeometry) {
    u32 d, a = tank(1, 0x10000001, &d);
    // Creation takes the atomic, the particle count and the tank flags, and reports success as 1.
    ASSERT_EQ(call<s32>(c, 0, addr_of::_rpPTankGenCreate, a, 1, 0x10000001u), 1);
    // One particle needs 4 vertices and 2 triangles. The creator destroys its geometry and
    // material handles only after the atomic has been given the geometry, so that order matters.
    const std::vector<std::string> want = {"geometry create 4 2 e", "material create", "sphere", "unlock",
                                           "set geometry 0", "geometry destroy " + hx(geometry),
                                           "material destroy " + hx(material)};
    EXPECT_EQ(log, want);
    u32 tris = ld<u32>(c, geometry + 44);
    // The two triangles (2, 1, 0) and (0, 3, 2) share the diagonal from 0 to 2. Each takes four
    // halfwords, and the fourth is the material index, checked separately.
    const u16 idx[8] = {2, 1, 0, 0, 3, 2, 0, 0};
    for (u32 i = 0; i < 8; i++)
        if (i % 4 != 3) {
            EXPECT_EQ(ld<u16>(c, tris + 2 * i), idx[i]) << i;
        }
    EXPECT_EQ(ld<u16>(c, tris + 6), 0);   // the one material
    EXPECT_EQ(ld<u16>(c, tris + 14), 0);
    // The default texture coordinates for the four corners are (0, 0), (0, 1), (1, 1) and (1, 0).
    EXPECT_EQ(floats(ld<u32>(c, geometry + 52), 8), (std::vector<float>{0, 0, 0, 1, 1, 1, 1, 0}));
    for (u32 j = 0; j < 4; j++) EXPECT_EQ(ld<u32>(c, ld<u32>(c, geometry + 48) + 4 * j), 0xFF000000u);
    // The sphere keeps the computed centre with radius 1, and the atomic takes it.
    EXPECT_EQ(floats(a + 28, 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(floats(material + 12, 3), (std::vector<float>{0.75f, 1.0f, 1.0f}));
    // The instancer set is filled.
    EXPECT_EQ(I::insSetUpCallBack.get(c, d + D::instancers), addr_of::rpPTankGENInsSetup);
    EXPECT_EQ(I::insEndCallBack.get(c, d + D::instancers), addr_of::rpPTankGENInsEnding);
}

TEST_F(PTankGenericPipeTest, FormatFollowsNormalsAndColours) {
    // Without normals the format stays 0x0E. With them it becomes 0x76, and bit 0x8 for vertex
    // colours is added only for flags 0x2, 0x40 or 0x40000; the single constant colour 0x2000 does
    // not need an array.
    const std::pair<u32, u32> cases[] = {{0x1, 0x0E},      {0x1 | 0x2, 0x0E},      {0x10, 0x76},
                                         {0x10 | 0x2000, 0x76}, {0x10 | 0x2, 0x7E}, {0x10 | 0x40000, 0x7E},
                                         {0x10 | 0x40, 0x7E}};
    for (auto [flags, format] : cases) {
        u32 d, a = tank(3, flags, &d);
        log.clear();
        ASSERT_EQ(call<s32>(c, 0, addr_of::_rpPTankGenCreate, a, 3, flags), 1);
        EXPECT_EQ(log[0], "geometry create 12 6 " + hx(format)) << std::hex << flags;
        u32 normals = ld<u32>(c, ld<u32>(c, geometry + 92) + 24);
        if (format & 0x10) {
            // Three particles have 12 vertices, so index 11 is the last normal, which shows that
            // the fill reaches the end of the array.
            EXPECT_EQ(floats(normals + 12 * 11, 3), (std::vector<float>{1, 0, 0}));
        } else {
            EXPECT_EQ(normals, 0u);
        }
    }
}

TEST_F(PTankGenericPipeTest, CreationRefusesBadCountsAndReleasesWhatItMade) {
    u32 d, a = tank(1, 0x1, &d);
    // Zero, a negative count and one above the limit are turned down before anything is created,
    // hence the empty log.
    for (s32 n : {0, -1, 16384}) {
        log.clear();
        EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankGenCreate, a, n, 0x1u), 0) << n;
        EXPECT_TRUE(log.empty()) << n;
    }
    log.clear();
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankGenCreate, a, 16383, 0x1u), 1);
    // 16383 * 4 = 65532 vertices still fit a 16-bit count, while 16384 particles would need 65536.
    EXPECT_EQ(log[0], "geometry create 65532 32766 e");

    // Makes the next geometry creation fail. Nothing exists yet at that point, so there is nothing
    // to release.
    geometries_refused = 1;
    log.clear();
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankGenCreate, a, 2, 0x1u), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"geometry create 8 4 e"}));

    materials_refused = 1;
    log.clear();
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankGenCreate, a, 2, 0x1u), 0);
    // The geometry already exists when the material fails, so it must be destroyed before
    // returning 0.
    EXPECT_EQ(log, (std::vector<std::string>{"geometry create 8 4 e", "material create",
                                             "geometry destroy " + hx(geometry)}));
}

TEST_F(PTankGenericPipeTest, SelectionTable) {
    struct Case { u32 flags, pos, uv, col, normal; };
    // Rows with several flags fix the precedence. A particle matrix (0x8) beats the constant one
    // (0x8000), which in turn beats particle size and rotation (0x24). For texture coordinates
    // 0x80 beats 0x100, then 0x80000, then 0x100000; for colours 0x2 beats 0x40, then 0x40000, and
    // the constant colour is the fallback. Bit 0x1000000 switches to the centred position member.
    const Case cases[] = {
        {0x1, addr_of::rpPTankGENInsPosNCCSNR, 0, addr_of::rpPTankGENInsColorPPC, 0},
        {0x1000001, addr_of::rpPTankGENInsPosCCCSNR, 0, addr_of::rpPTankGENInsColorPPC, 0},
        {0x8 | 0x8000, addr_of::rpPTankGENInsPosNCPM, 0, addr_of::rpPTankGENInsColorPPC, 0},
        {0x1000008, addr_of::rpPTankGENInsPosCCPM, 0, addr_of::rpPTankGENInsColorPPC, 0},
        {0x8000 | 0x24, addr_of::rpPTankGENInsPosNCCSNR, 0, addr_of::rpPTankGENInsColorPPC, 0},
        {0x1008000, addr_of::rpPTankGENInsPosCCCSNR, 0, addr_of::rpPTankGENInsColorPPC, 0},
        {0x24, addr_of::rpPTankGENInsPosNCPSPR, 0, addr_of::rpPTankGENInsColorPPC, 0},
        {0x1000024, addr_of::rpPTankGENInsPosCCPSPR, 0, addr_of::rpPTankGENInsColorPPC, 0},
        {0x20, addr_of::rpPTankGENInsPosNCCSPR, 0, addr_of::rpPTankGENInsColorPPC, 0},
        {0x1000020, addr_of::rpPTankGENInsPosCCCSPR, 0, addr_of::rpPTankGENInsColorPPC, 0},
        {0x4, addr_of::rpPTankGENInsPosNCPSNR, 0, addr_of::rpPTankGENInsColorPPC, 0},
        {0x1000004, addr_of::rpPTankGENInsPosCCPSNR, 0, addr_of::rpPTankGENInsColorPPC, 0},
        {0x20000, addr_of::rpPTankGENInsPosNCCSNR, 0, addr_of::rpPTankGENInsColorPPC,
         0},  // constant rotation turns axes
        {0x80 | 0x100, addr_of::rpPTankGENInsPosNCCSNR, addr_of::rpPTankGENInsUV2, addr_of::rpPTankGENInsColorPPC, 0},
        {0x100 | 0x80000, addr_of::rpPTankGENInsPosNCCSNR, addr_of::rpPTankGENInsUV4, addr_of::rpPTankGENInsColorPPC,
         0},
        {0x80000 | 0x100000, addr_of::rpPTankGENInsPosNCCSNR, addr_of::rpPTankGENInsUV2C,
         addr_of::rpPTankGENInsColorPPC, 0},
        {0x100000, addr_of::rpPTankGENInsPosNCCSNR, addr_of::rpPTankGENInsUV4C, addr_of::rpPTankGENInsColorPPC, 0},
        {0x2 | 0x40, addr_of::rpPTankGENInsPosNCCSNR, 0, addr_of::rpPTankGENInsColorPP, 0},
        {0x40 | 0x40000, addr_of::rpPTankGENInsPosNCCSNR, 0, addr_of::rpPTankGENInsColorPV, 0},
        {0x40000 | 0x10, addr_of::rpPTankGENInsPosNCCSNR, 0, addr_of::rpPTankGENInsColorPVC,
         addr_of::rpPTankGENInsNormals},
    };
    for (const Case& k : cases) {
        u32 d, a = tank(1, k.flags, &d), set = d + D::instancers;
        // The junk value proves that selection writes a 0 into the normal slot instead of leaving
        // an old pointer there.
        I::insSizeNormalCallBack.set(c, set, 0xDEAD);  // cleared without normals
        call(c, 0, addr_of::_rpPTankGENInstanceSelectCB, a);
        SCOPED_TRACE(testing::Message() << std::hex << k.flags);
        EXPECT_EQ(I::insSetUpCallBack.get(c, set), addr_of::rpPTankGENInsSetup);
        EXPECT_EQ(I::insPositionCallBack.get(c, set), k.pos);
        EXPECT_EQ(I::insUVCallBack.get(c, set), k.uv);
        EXPECT_EQ(I::insColorCallBack.get(c, set), k.col);
        EXPECT_EQ(I::insSizeNormalCallBack.get(c, set), k.normal);
        EXPECT_EQ(I::insEndCallBack.get(c, set), addr_of::rpPTankGENInsEnding);
    }
}

// The instance step over a generic tank of 16 particles whose instancer
// slots are logging fakes (the set-up and ending are the real ones).
class PTankGenericInstanceTest : public PTankGenericFixture {
protected:
    // Addresses for the four fakes. Each slot gets its own, so the log tells which member the
    // instance step called.
    static constexpr u32 POS = 0x000F5300, UV = 0x000F5310, COL = 0x000F5320, NRM = 0x000F5330;
    u32 d = 0, a = 0, verts = 0;
    std::vector<std::string> ins;
    void SetUp() override {
        PTankGenericFixture::SetUp();
        // The tank has normals but no colour array, so its geometry is lit and has no prelit
        // colours.
        a = tank(16, 0x10000001 | ptankNormal, &d);
        ASSERT_EQ(call<s32>(c, 0, addr_of::_rpPTankGenCreate, a, 16, D::dataFlags.get(c, d)), 1);
        verts = ld<u32>(c, ld<u32>(c, geometry + 92) + 20);
        u32 set = d + D::instancers;
        // Creation fills the instancer set, so the fakes can go in only after it; set earlier,
        // they would be overwritten.
        I::insPositionCallBack.set(c, set, POS);
        I::insUVCallBack.set(c, set, UV);
        I::insColorCallBack.set(c, set, COL);
        I::insSizeNormalCallBack.set(c, set, NRM);
        // Builds a fake that logs the output pair and the count. Position members have the count
        // in argument 3 and the block in 4, the others in 1 and 2, so the name decides where to
        // look.
        auto logger = [this](const char* name) {
            return [this, name](EeCtx* c) {
                u32 pair = arg(c, 0);
                bool pos = std::string(name) == "pos";
                s32 n = arg<s32>(c, pos ? 3 : 1);
                u32 blk = arg(c, pos ? 4 : 2);
                ins.push_back(std::string(name) + " " + hx(ld<u32>(c, pair)) + "/" + std::to_string(ld<s32>(c, pair + 4)) +
                              " n=" + std::to_string(n) + (blk == d + 80 ? "" : " wrong block"));
                if (pos) {
                    // The position pair lies 16 bytes into the set-up record, so pair - 16 is its
                    // start; the axes follow at +48 and +60.
                    EXPECT_EQ(arg(c, 1), pair - 16 + 48);
                    EXPECT_EQ(arg(c, 2), pair - 16 + 60);
                }
            };
        };
        fake(POS, logger("pos"));
        fake(UV, logger("uv"));
        fake(COL, logger("col"));
        fake(NRM, logger("nrm"));
        // Drops the calls made by creation, so that the tests see only those of the instance step.
        log.clear();
    }
    void instance(s32 count, u32 iflags) {
        EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankGENInstance, a, d + 80, count, iflags), 1);
    }
    // A quad is moved away when its four corners all sit at one far point. Vertices are 12 bytes
    // apart, so a quad covers 48 bytes, and j steps through its floats three at a time.
    bool killed(u32 k) {
        for (u32 j = 0; j < 12; j += 3)
            if (floats(verts + 48 * k + 4 * j, 3) != std::vector<float>{1e5f, -2e5f, 3e5f}) return false;
        return true;
    }
};

TEST_F(PTankGenericInstanceTest, InstanceFlagsChooseCountAndOutputs) {
    struct Case { s32 count; u32 iflags; std::vector<std::string> ins; std::vector<std::string> locks; };
    // No prelit array exists, which is why the 0x2000 case locks the colours but calls no colour
    // member.
    ASSERT_EQ(ld<u32>(c, geometry + 48), 0u);
    u32 uv = ld<u32>(c, geometry + 52), nrm = ld<u32>(c, ld<u32>(c, geometry + 92) + 24);
    const std::string v = hx(verts) + "/12";
    // The active count 10 is kept unless a shared constant changed: 0x8000 raises it to the full
    // 16, and a count of 3 with 0x10 and 0x100000 also becomes 16. Out of range counts are
    // clamped, 40 to 16 and -3 to 0, and the position member still runs with n=0.
    const Case cases[] = {
        {10, 0, {"pos " + v + " n=10"}, {"lock 2", "unlock"}},
        {10, 0x8000, {"pos " + v + " n=16"}, {"lock 2", "unlock"}},   // a constant matrix: every particle
        // A lit tank with only a constant colour has no prelit colours to write.
        {10, 0x2000, {"pos " + v + " n=10"}, {"lock 2", "lock 8", "unlock"}},
        {10, 0x180180 & 0x80, {"pos " + v + " n=10", "uv " + hx(uv) + "/8 n=10"}, {"lock 2", "lock 10", "unlock"}},
        {3, 0x10 | 0x100000,
         {"pos " + v + " n=16", "uv " + hx(uv) + "/8 n=16", "nrm " + hx(nrm) + "/12 n=16"},
         {"lock 2", "lock 10", "lock 4", "unlock"}},
        {40, 0, {"pos " + v + " n=16"}, {"lock 2", "unlock"}},   // clamped to the tank
        {-3, 0, {"pos " + v + " n=0"}, {"lock 2", "unlock"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.count << " " << std::hex << k.iflags);
        ins.clear();
        log.clear();
        instance(k.count, k.iflags);
        EXPECT_EQ(ins, k.ins);
        EXPECT_EQ(log, k.locks);
    }
}

TEST_F(PTankGenericInstanceTest, SetUpRecordIsClearedAndFilled) {
    // The set-up slot is a fake that checks the record is cleared and fills
    // nothing: no instancer runs, only the ending.
    constexpr u32 SETUP = 0x000F5340;
    I::insSetUpCallBack.set(c, d + D::instancers, SETUP);
    fake(SETUP, [this](EeCtx* c) {
        for (u32 i = 0; i < R::SIZE; i += 4) EXPECT_EQ(ld<u32>(c, arg(c, 0) + i), 0u) << i;
        // The caller asks for 5, but the constant bits in the flags raise the count to 16 before
        // the set-up is called.
        EXPECT_EQ(arg<s32>(c, 3), 16);
        EXPECT_EQ(arg(c, 4), 0x800000u | 0x40000u);
        for (u32 i = 0; i < R::SIZE; i += 4) st<u32>(c, arg(c, 0) + i, 0);
    });
    instance(5, 0x800000 | 0x40000);
    // The instance step decides by the record's contents, not by its own flags, so a record left
    // at zero runs no member while the ending still unlocks.
    EXPECT_TRUE(ins.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"unlock"}));
}

TEST_F(PTankGenericInstanceTest, DirtyParticleSetMovesTheRestAway) {
    instance(10, ptankDirtyParticleSet);
    // Quads 0 to 9 belong to live particles; 10 to 15 are moved out of sight so that old particles
    // do not stay on screen.
    for (u32 k = 0; k < 16; k++) EXPECT_EQ(killed(k), k >= 10) << k;
    // The positions are locked twice, once by the set-up and once by the kill, but unlocked a
    // single time by the ending.
    EXPECT_EQ(log, (std::vector<std::string>{"lock 2", "lock 2", "unlock"}));
    // With a constant bit every particle is instanced: nothing to move.
    a = tank(16, 0x1, &d);
    // This new tank keeps the real instancers chosen at creation, so it needs a position array for
    // them to read.
    attribute(d, D::positionLock, 16, 12);
    ASSERT_EQ(call<s32>(c, 0, addr_of::_rpPTankGenCreate, a, 16, 0x1u), 1);
    verts = ld<u32>(c, ld<u32>(c, geometry + 92) + 20);
    instance(10, ptankDirtyParticleSet | ptankConstUV);
    for (u32 k = 0; k < 16; k++) EXPECT_FALSE(killed(k)) << k;
}

TEST_F(PTankGenericInstanceTest, AxesFromCameraRotationOrConstantMatrix) {
    constexpr u32 SETUP_OUT = 0x00A50000;
    // Calls the set-up alone on a cleared record and returns the six floats at +48, axis A
    // followed directly by axis B.
    auto axes = [&](u32 flags, float theta) {
        D::dataFlags.set(c, d, flags);
        D::const2DRotate.set(c, d, theta);
        for (u32 i = 0; i < R::SIZE; i += 4) st<u32>(c, SETUP_OUT + i, 0);
        call(c, 0, addr_of::rpPTankGENInsSetup, SETUP_OUT, a, d + 80, 4, 0u);
        return floats(SETUP_OUT + 48, 6);
    };
    // A is the camera's first axis negated and B its second axis as it is.
    const std::vector<float> camera = {-1, -2, -3, 4, 5, 6};
    EXPECT_EQ(axes(0x1, 0), camera);
    EXPECT_EQ(axes(0x1 | ptankConst2DRotate, 0), camera);
    std::vector<float> turned = axes(0x1 | ptankConst2DRotate, (float)M_PI_2);
    // The rotation follows the same rule as the particle angle: A becomes cos * A - sin * B and B
    // becomes sin * A + cos * B. At a quarter turn that gives -B and the old A.
    const float want[6] = {-4, -5, -6, -1, -2, -3};  // A = -Y, B = X
    for (u32 i = 0; i < 6; i++) EXPECT_NEAR(turned[i], want[i], 1e-5f) << i;
    // The constant matrix wins over the rotation and the camera.
    const float m[8] = {7, 8, 9, 0, 10, 11, 12, 0};
    for (u32 i = 0; i < 8; i++) st<float>(c, d + D::constMatrix + 4 * i, m[i]);
    EXPECT_EQ(axes(0x1 | ptankConst2DRotate | ptankConstMatrix, 1.0f), (std::vector<float>{7, 8, 9, 10, 11, 12}));
    // The record's flags and strides.
    EXPECT_EQ(R::instancePositions.get(c, SETUP_OUT), 1u);
    EXPECT_EQ(R::vertexPositions.get(c, SETUP_OUT), verts);
    EXPECT_EQ(R::vertexStride.get(c, SETUP_OUT), 12);
    EXPECT_EQ(R::vertexColors.get(c, SETUP_OUT), 0u);
}

TEST_F(PTankGenericInstanceTest, KillRangeStaysInsideTheTank) {
    log.clear();
    // The end of the range is exclusive, so 5 to 5 is empty, and so is the reversed 9 to 2. Both
    // still lock the positions, but no vertex may move.
    call(c, 0, addr_of::_rpPTankGENKill, a, 5, 5);
    call(c, 0, addr_of::_rpPTankGENKill, a, 9, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"lock 2", "lock 2"}));
    for (u32 k = 0; k < 16; k++) EXPECT_FALSE(killed(k));
    // Beyond the tank on both sides: the range is clamped to its 16 quads.
    u32 after = verts + 48 * 16;
    // The word just past the sixteenth quad guards against a range that is not clamped at the
    // upper end.
    st<u32>(c, after, 0x12345678);
    call(c, 0, addr_of::_rpPTankGENKill, a, -4, 100);
    for (u32 k = 0; k < 16; k++) EXPECT_TRUE(killed(k)) << k;
    EXPECT_EQ(ld<u32>(c, after), 0x12345678u);
}

TEST_F(PTankGenericInstanceTest, EndingGivesTheUnlockResult) {
    // The ending passes on what the unlock returns, 0 on failure and the geometry on success. It
    // works without a set-up record, which is 0 here.
    fake(addr_of::RpGeometryUnlock, [](EeCtx* c) { ret(c, 0u); });
    EXPECT_EQ(call<u32>(c, 0, addr_of::rpPTankGENInsEnding, 0u, a, d + 80, 0, 0u), 0u);
    fake(addr_of::RpGeometryUnlock, [](EeCtx* c) { ret(c, arg(c, 0)); });
    EXPECT_EQ(call<u32>(c, 0, addr_of::rpPTankGENInsEnding, 0u, a, d + 80, 0, 0u), geometry);
}

TEST_F(PTankGenericPipeTest, RenderCallBackWrapsTheBlendStates) {
    u32 d, a = tank(1, 0x1, &d);
    D::defaultRenderCallBack.set(c, d, OLD_RENDER);
    D::srcBlendMode.set(c, d, 5);
    D::destBlendMode.set(c, d, 6);
    // The saved states 2 and 3 differ from the tank's 5 and 6, so a missing restore would be
    // noticed.
    render_state[10] = 2;
    render_state[11] = 3;
    D::vertexAlphaEnable.set(c, d, 0);
    log.clear();
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankGENRenderCallBack, a, d + 80, 7), 1);
    // With vertex alpha off the callback only reads the two states and returns 1; it changes
    // nothing and does not call the default render.
    EXPECT_EQ(log, (std::vector<std::string>{"get 11", "get 10"}));
    D::vertexAlphaEnable.set(c, d, 2);
    log.clear();
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankGENRenderCallBack, a, d + 80, 7), 0);
    // Both old values are read before either is changed. The destination mode is set before the
    // source mode, the default render runs in between, and the restore follows the same order.
    EXPECT_EQ(log, (std::vector<std::string>{"get 11", "get 10", "set 11 6", "set 10 5", "default render " + hx(a),
                                             "set 11 3", "set 10 2"}));
    EXPECT_EQ(render_state[10], 2u);
    EXPECT_EQ(render_state[11], 3u);
}
