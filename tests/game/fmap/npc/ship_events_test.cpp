// The ship events: the Set routines' changes to the ship and party-Vrek
// records, the player work, the stored ship pose and the follow camera,
// and the Stat routines by the vehicle byte.
#include <gtest/gtest.h>

#include <map>

#include "game/fmap/npc/scene_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/npc/npc_fixture.h"

namespace {
using Rec = FMAP_NpcRec;
using PW = FMAP_PlayerWork;
using CW = FMAP_CameraWork;

constexpr u32 AREA = 0x1D00100, NPC_CHAIN = 0x1D00800;
// FIRST_REC is what the faked search gives for id -1; the others belong to fixed scene ids.
constexpr u32 FIRST_REC = 0x1D01000, SHIP1_REC = 0x1D01100, SHIP2_REC = 0x1D01200, VREK_REC = 0x1D01300;

// Fakes everything around the ship events, including the movement poll, so each test decides by
// itself which model is moving. The records sit in plain memory and are found by scene id: 741 and
// 740 are the two ships, 1100 is the party Vrek.
class ShipEventTest : public NpcFixture {
protected:
    std::map<s16, u32> records{{741, SHIP1_REC}, {740, SHIP2_REC}, {1100, VREK_REC}};
    std::map<s16, s32> moving;  // statMoveModel by scene id
    s32 all_loaded = 1;

    void SetUp() override {
        NpcFixture::SetUp();
        make_task();
        fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, AREA); });
        wr32(c, AREA + FMAP_AreaDir::npcList.off, NPC_CHAIN);
        fake(fn(N.FMAP_SerchChunkID), [this](EeCtx* c) {
            EXPECT_EQ(arg(c, 0), NPC_CHAIN);
            s16 scene = arg<s16>(c, 2);
            // A search for -1 does not fail but yields the first record, which is why an event
            // without a ship still flags something in the landing test.
            if (scene == -1) return ret(c, FIRST_REC);
            ret(c, records.count(scene) ? records[scene] : 0u);
        });
        // An id missing from the map reads as 0, which means it stands still.
        fake(fn(N.FMAP_statMoveModel), [this](EeCtx* c) { ret(c, moving[arg<s16>(c, 0)]); });
        fake(fn(R.FMAP_chkModelLoadAll), [this](EeCtx* c) { ret(c, all_loaded); });
        fake(fn(N.FMAP_setNpcMoveXZ));
        fake(fn(N.FMAP_CreateObj));
        fake(fn(N.FMAP_DeleteObj));
        fake(fn(N.FMAP_effect_woldVREKalphaStart));
    }
    u32 pw() const { return global(R.FMAP_PlayerWork_hi); }
    u32 cw() const { return global(R.FMAP_CameraWork_hi); }
    u16 flags(u32 rec) { return Rec::flags.get(c, rec); }
    // Fills the stored ship pose from the front: three position values, then three angles.
    void ship_place(std::initializer_list<float> pose) {
        u32 k = 0;
        for (float v : pose) GlbShipPlace.set(c, k++, v);
    }
    std::vector<float> ship_pose() {
        std::vector<float> v;
        for (u32 k = 0; k < 6; k++) v.push_back(GlbShipPlace.get(c, k));
        return v;
    }
};

TEST_F(ShipEventTest, LandingAndTakeOffByTheVehicleByte) {
    struct Case {
        const Off& set;
        u8 vehicle;
        s32 id;
        s16 state;   // the ship state after
        u32 rec;     // the record flagged, 0 none
        u16 bits;
    };
    // Bytes 1 and 129 mean ship 741, 2 and 130 ship 740. With the top bit set and no explicit id,
    // the event changes the ship state: 3 for landing, 1 for take-off. Otherwise it sets bits in
    // the ship's record, 0x0A80 or 0x0A40. An explicit id wins over the byte, as in the row with 2
    // and 741.
    const Case cases[] = {
        {N.FMAP_IventSetTyakuriku, 129, -1, 3, 0, 0},      {N.FMAP_IventSetTyakuriku, 1, -1, 0, SHIP1_REC, 0x0A80},
        {N.FMAP_IventSetTyakuriku, 0, -1, 0, FIRST_REC, 0x0A80},  // no ship: the first record of the chain
        {N.FMAP_IventSetTyakuriku, 200, 740, 0, SHIP2_REC, 0x0A80},
        {N.FMAP_IventSetRiriku, 130, -1, 1, 0, 0},         {N.FMAP_IventSetRiriku, 2, -1, 0, SHIP2_REC, 0x0A40},
        {N.FMAP_IventSetRiriku, 2, 741, 0, SHIP1_REC, 0x0A40},
        {N.FMAP_IventSetRiriku, 1, 742, 0, 0, 0},          // a ship with no record
    };
    for (const Case& k : cases) {
        // Each record starts with one unrelated bit, so the check below sees both a lost bit and a
        // change to the wrong record.
        for (u32 r : {FIRST_REC, SHIP1_REC, SHIP2_REC}) Rec::flags.set(c, r, 0x0001);
        PW::vehicleMode.set(c, pw(), 0);
        GlbVehicle.set(c, k.vehicle);
        run(k.set, {(u32)k.id});
        EXPECT_EQ(PW::vehicleMode.get(c, pw()), k.state) << k.set.name << " " << (int)k.vehicle;
        for (u32 r : {FIRST_REC, SHIP1_REC, SHIP2_REC})
            EXPECT_EQ(flags(r), r == k.rec ? 0x0001 | k.bits : 0x0001) << k.set.name << " " << (int)k.vehicle;
    }
}

TEST_F(ShipEventTest, TheStatRoutinesByTheVehicleByte) {
    struct Case {
        const Off& stat;
        u8 vehicle;
        s16 state;
        s32 loaded, ship_moving, vrek_moving;
        s32 result;
    };
    // Without the top bit the answer follows the ship record's movement; with it, the ship state:
    // landing is busy in state 3, take-off in 1, space travel in 5. The other inputs of a row
    // often say the opposite, to show that they do not count.
    const Case cases[] = {
        // Landing: in the map it waits for the loads and then the ship record.
        {N.FMAP_IventStatTyakuriku, 1, 0, 0, 0, 0, 0},   {N.FMAP_IventStatTyakuriku, 1, 0, 1, 1, 0, 0},
        {N.FMAP_IventStatTyakuriku, 1, 0, 1, 0, 0, 1},   {N.FMAP_IventStatTyakuriku, 129, 3, 0, 1, 0, 0},
        {N.FMAP_IventStatTyakuriku, 129, 2, 0, 1, 0, 1},  // ship control has left the landing
        {N.FMAP_IventStatTyakuriku, 3, 3, 0, 1, 1, 1},    {N.FMAP_IventStatTyakuriku, 131, 3, 0, 1, 1, 1},
        // Take-off and space travel: no load wait.
        {N.FMAP_IventStatRiriku, 2, 0, 0, 0, 0, 1},      {N.FMAP_IventStatRiriku, 2, 0, 1, 1, 0, 0},
        {N.FMAP_IventStatRiriku, 130, 1, 1, 0, 0, 0},    {N.FMAP_IventStatRiriku, 130, 4, 1, 1, 0, 1},
        {N.FMAP_IventStatRiriku, 128, 1, 0, 1, 1, 1},
        {N.FMAP_IventStatUtyuido, 1, 5, 1, 1, 0, 0},     {N.FMAP_IventStatUtyuido, 1, 5, 1, 0, 0, 1},
        {N.FMAP_IventStatUtyuido, 129, 5, 1, 0, 0, 0},   {N.FMAP_IventStatUtyuido, 129, 0, 1, 1, 0, 1},
        {N.FMAP_IventStatUtyuido, 3, 5, 1, 1, 1, 1},
        // Getting off and boarding watch the party Vrek.
        {N.FMAP_IventStatOriru, 0, 0, 1, 0, 1, 0},       {N.FMAP_IventStatOriru, 0, 0, 1, 1, 0, 1},
        {N.FMAP_IventStatOriru, 129, 0, 1, 1, 1, 1},
        {N.FMAP_IventStatToujyo, 1, 4, 1, 0, 1, 0},      {N.FMAP_IventStatToujyo, 130, 4, 1, 1, 1, 0},
        {N.FMAP_IventStatToujyo, 3, 4, 1, 1, 1, 1},
    };
    for (const Case& k : cases) {
        GlbVehicle.set(c, k.vehicle);
        PW::vehicleMode.set(c, pw(), k.state);
        all_loaded = k.loaded;
        // Bytes that name neither ship put the movement under id -1. Those rows mark it as moving
        // and still expect 1, so the poll must not be asked about -1.
        s16 ship = k.vehicle == 1 || k.vehicle == 129 ? 741 : k.vehicle == 2 || k.vehicle == 130 ? 740 : -1;
        moving = {{ship, k.ship_moving}, {1100, k.vrek_moving}};
        calls.clear();
        EXPECT_EQ(run(k.stat, {(u32)-1}), k.result) << k.stat.name << " " << (int)k.vehicle << " " << k.state;
        // In the boarding rows the Vrek is still moving or the byte is 3, and in neither case may
        // it be deleted. The next test has the deletion.
        EXPECT_TRUE(calls_to(fn(N.FMAP_DeleteObj)).empty()) << k.stat.name;
    }
}

TEST_F(ShipEventTest, BoardingsStatDeletesThePartyVrekOnceItStands) {
    // No ship, a ship in the map and a ship under control: the deletion does not depend on which
    // of these it is.
    for (u8 v : {0, 2, 129}) {
        calls.clear();
        GlbVehicle.set(c, v);
        moving = {{1100, 0}};
        EXPECT_EQ(run(N.FMAP_IventStatToujyo, {(u32)-1}), 1);
        auto d = calls_to(fn(N.FMAP_DeleteObj));
        ASSERT_EQ(d.size(), 1u) << (int)v;
        EXPECT_EQ((s32)d[0].a[0], 1100);
    }
}

// An area with a 2 x 3 grid (12 bytes: the entrances from +180) and its
// entrances.
struct Entrance {
    s16 id;
    u16 flags;
    // Position first, then angles, the same order as the stored ship pose.
    float pose[6];
};
// Writes the entrances one after another. Count and chunk length are passed separately from the
// list, so a test can announce more entries than the chunk has room for.
void put_area(EeCtx* c, std::initializer_list<Entrance> list, s32 count, u32 length) {
    FMAP_AreaDir::cellsX.set(c, AREA, 2), FMAP_AreaDir::cellsZ.set(c, AREA, 3);
    FMAP_AreaDir::iriguchiCount.set(c, AREA, (s8)count);
    FMAP_AreaDir::length.set(c, AREA, length);
    u32 e = AREA + 180;
    for (const Entrance& n : list) {
        FMAP_IriguchiRec::no.set(c, e, n.id), FMAP_IriguchiRec::flags.set(c, e, n.flags);
        // The pose starts 4 bytes into the entry, behind the id and the flags.
        for (u32 k = 0; k < 6; k++) st<float>(c, e + 4 + 4 * k, n.pose[k]);
        e += FMAP_IriguchiRec::SIZE;
    }
}

TEST_F(ShipEventTest, SpaceTravelTakesTheFirstPoint4797ByItsFlags) {
    struct Case {
        u16 flags;
        s16 gate;
        std::vector<float> pose;
    };
    // Bit 0 keeps the old angles, bit 1 the old position. With flags 1 the new 1, 2, 3 is followed
    // by the old -1, -2, -3; with 3 nothing is copied. A gate value of 1 still lets the pose
    // through, 2 does not.
    const Case cases[] = {
        {0, 0, {1, 2, 3, 4, 5, 6}},     {1, 1, {1, 2, 3, -1, -2, -3}},  // bit 0 keeps the angles
        {2, 0, {-4, -5, -6, 4, 5, 6}},  {3, 0, {-4, -5, -6, -1, -2, -3}},
        {0, 2, {-4, -5, -6, -1, -2, -3}},  // the gate closed
    };
    GlbVehicle.set(c, 1);
    put_area(c, {{100, 0, {9, 9, 9, 9, 9, 9}}, {4797, 0, {1, 2, 3, 4, 5, 6}}, {4797, 0, {7, 7, 7, 7, 7, 7}}}, 3, 0x200);
    for (const Case& k : cases) {
        // The old pose is negative throughout, so each half of the result shows where it came
        // from.
        ship_place({-4, -5, -6, -1, -2, -3});
        // The first 4797 is the second entry, 32 bytes after the start. The later one with the
        // sevens must not be used.
        FMAP_IriguchiRec::flags.set(c, AREA + 180 + 32, k.flags);
        wr16(c, at(N.FMAP_utyuidoGateRec) + 4, (u16)k.gate);
        PW::vehicleMode.set(c, pw(), 0);
        run(N.FMAP_IventSetUtyuido, {(u32)-1});
        EXPECT_EQ(ship_pose(), k.pose) << k.flags << " " << k.gate;
        // State 5 is set whether or not a pose was copied, the closed gate included.
        EXPECT_EQ(PW::vehicleMode.get(c, pw()), 5);
    }
}

TEST_F(ShipEventTest, SpaceTravelReadsOnlyTheEntrancesInsideTheArea) {
    GlbVehicle.set(c, 129);
    // The point lies in the third entry, but the chunk ends after the second.
    put_area(c, {{100, 0, {}}, {101, 0, {}}, {4797, 0, {1, 2, 3, 4, 5, 6}}}, 3, 180 + 2 * 32);
    // The area ends at 180 + 64 = 244, exactly where the third entry begins. Any part of its pose
    // that was copied would break the zeros.
    ship_place({0, 0, 0, 0, 0, 0});
    run(N.FMAP_IventSetUtyuido, {741});
    EXPECT_EQ(ship_pose(), std::vector<float>(6, 0.0f));
    EXPECT_EQ(PW::vehicleMode.get(c, pw()), 5);
    // Another ship than the current one: nothing at all.
    PW::vehicleMode.set(c, pw(), 0);
    // The length now covers the third entry, so the unchanged pose is owed to the ship id alone:
    // byte 129 means 741, not 740.
    FMAP_AreaDir::length.set(c, AREA, 0x200);
    run(N.FMAP_IventSetUtyuido, {740});
    EXPECT_EQ(ship_pose(), std::vector<float>(6, 0.0f));
    EXPECT_EQ(PW::vehicleMode.get(c, pw()), 0);
}

TEST_F(ShipEventTest, GettingOffPlacesThePartyVrekAndSendsItAlongZ) {
    GlbVehicle.set(c, 129);
    u32 p = pw();
    // Position 10, 20, 30 and angles 0.5, 1.5, 2.5, so each component can be recognised where it
    // is copied to.
    for (u32 k = 0; k < 3; k++) PW::pos.set(c, p, k, 10.0f * (float)(k + 1)), PW::rot.set(c, p, k, 0.5f + (float)k);
    PW::place.set(c, p, 2);
    u32 w = cw();
    CW::blend.set(c, w, 0.25f);
    for (u32 k = 0; k < 3; k++) {
        // The eye and the target of the camera get values a hundred apart, so a mix-up of the two
        // snapshots would show.
        st<float>(c, w + CW::eye + 4 * k, 100.0f + (float)k);
        st<float>(c, w + CW::at + 4 * k, 200.0f + (float)k);
    }
    Rec::flags.set(c, VREK_REC, 0x0004);
    run(N.FMAP_IventSetOriru, {(u32)-1});

    auto made = calls_to(fn(N.FMAP_CreateObj));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ((s32)made[0].a[0], 1100);
    EXPECT_EQ(Rec::x.get(c, VREK_REC), 10.0f);
    EXPECT_EQ(Rec::y.get(c, VREK_REC), 20.0f);
    // The Vrek is set down 4.75 beyond the ship's z of 30 and sent on to 30 + 19 = 49, while x
    // stays at 10.
    EXPECT_EQ(Rec::z.get(c, VREK_REC), 34.75f);
    for (u32 k = 0; k < 3; k++) EXPECT_EQ(Rec::rot.get(c, VREK_REC, k), 0.5f + (float)k);
    auto walk = calls_to(fn(N.FMAP_setNpcMoveXZ));
    ASSERT_EQ(walk.size(), 1u);
    EXPECT_EQ(walk[0].a[0], VREK_REC);
    EXPECT_EQ(walk[0].f[0], 10.0f);
    EXPECT_EQ(walk[0].f[1], 49.0f);
    EXPECT_EQ(float_bits(walk[0].f[2]), 0x3FBD9616u);
    auto fade = calls_to(fn(N.FMAP_effect_woldVREKalphaStart));
    ASSERT_EQ(fade.size(), 1u);
    // The fade is started with 1 for getting off and with 2 for boarding.
    EXPECT_EQ(fade[0].a[0], 1u);
    EXPECT_EQ(flags(VREK_REC), 0x0004 | FMAP_NpcFlag::MOVE_MOD);

    EXPECT_EQ(PW::place.get(c, p), -1);
    // From here on the player is the Vrek, and its ship place is cleared to -1.
    EXPECT_EQ(PW::objId.get(c, p), 1100);
    EXPECT_EQ(PW::pos.get(c, p, 0), 10.0f);
    EXPECT_EQ(PW::pos.get(c, p, 1), 20.0f);
    // The player work already holds the end of the walk, not the point where the Vrek was set
    // down.
    EXPECT_EQ(PW::pos.get(c, p, 2), 49.0f);
    // Just this angle is reset; the Vrek's record above kept 1.5 for it.
    EXPECT_EQ(PW::rot.get(c, p, 1), 0.0f);
    EXPECT_EQ(PW::rot.get(c, p, 0), 0.5f);
    // The follow camera blends from where it stands.
    EXPECT_EQ(CW::blend.get(c, w), 1.0f);
    for (u32 k = 0; k < 3; k++) {
        EXPECT_EQ(ld<float>(c, w + CW::eyeSnap + 4 * k), 100.0f + (float)k);
        EXPECT_EQ(ld<float>(c, w + CW::atSnap + 4 * k), 200.0f + (float)k);
    }

    // Another ship than the current one: nothing.
    calls.clear();
    // A value to recognise: if the refused call got as far as the player work, this would become
    // 1100.
    PW::objId.set(c, p, 741);
    run(N.FMAP_IventSetOriru, {740});
    // Not one faked routine may have been called, so the ship is compared before anything is
    // looked up or created.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(PW::objId.get(c, p), 741);
}

TEST_F(ShipEventTest, BoardingWalksAVrekNearerThan100HalfwayToTheShip) {
    struct Case {
        float vrek_x;
        bool walks;
    };
    // The ship stands at x 100 with the same z, so the distances are 60, 100 and 99.99. The limit
    // of 100 is itself excluded.
    const Case cases[] = {{40.0f, true}, {0.0f, false}, {0.01f, true}};  // 100 away is not nearer
    GlbVehicle.set(c, 1);
    for (const Case& k : cases) {
        calls.clear();
        ship_place({100.0f, 7.0f, 50.0f, 0.1f, 0.2f, 0.3f});
        Rec::x.set(c, VREK_REC, k.vrek_x), Rec::z.set(c, VREK_REC, 50.0f);
        Rec::flags.set(c, VREK_REC, 0);
        PW::vehicleMode.set(c, pw(), 0);
        run(N.FMAP_IventSetToujyo, {(u32)-1});
        auto walk = calls_to(fn(N.FMAP_setNpcMoveXZ));
        auto fade = calls_to(fn(N.FMAP_effect_woldVREKalphaStart));
        if (k.walks) {
            ASSERT_EQ(walk.size(), 1u) << k.vrek_x;
            // Halfway in x: from 40 the target is (40 + 100) / 2 = 70. Both have z 50, so the
            // target's z is 50 too.
            EXPECT_EQ(walk[0].f[0], (k.vrek_x + 100.0f) * 0.5f);
            EXPECT_EQ(walk[0].f[1], 50.0f);
            EXPECT_EQ(float_bits(walk[0].f[2]), 0x3F505167u);
            ASSERT_EQ(fade.size(), 1u);
            EXPECT_EQ(fade[0].a[0], 2u);
            EXPECT_EQ(flags(VREK_REC), FMAP_NpcFlag::MOVE_MOD);
        } else {
            EXPECT_TRUE(walk.empty()) << k.vrek_x;
            EXPECT_TRUE(fade.empty()) << k.vrek_x;
            EXPECT_EQ(flags(VREK_REC), 0);
        }
        // The player becomes the ship all the same.
        u32 p = pw();
        // Byte 1 with id -1 gives ship 741. The player takes its id, state 4 and the stored ship
        // pose, also in the row where the Vrek is too far away to walk.
        EXPECT_EQ(PW::objId.get(c, p), 741);
        EXPECT_EQ(PW::vehicleMode.get(c, p), 4);
        EXPECT_EQ(PW::pos.get(c, p, 0), 100.0f);
        EXPECT_EQ(PW::pos.get(c, p, 1), 7.0f);
        EXPECT_EQ(PW::rot.get(c, p, 2), 0.3f);
    }
    // An explicit id is taken as it stands.
    run(N.FMAP_IventSetToujyo, {740});
    EXPECT_EQ(PW::objId.get(c, pw()), 740);
}
}  // namespace
