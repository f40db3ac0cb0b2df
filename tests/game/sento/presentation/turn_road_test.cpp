// A turn on its road from the results to the playback: the conversion's
// steps, the analysis of each action with the real motion analyses and the
// real camera registry, the camera files read against the disc by the
// loading task, and the scene control handing the animations to the
// playback slots.
#include "game/main/core/sys_task.h"
#include "support/game/sento/stage_road_fixture.h"

namespace {
using K = std::vector<u16>;

class TurnRoadTest : public TurnRoadFixture {
protected:
    using A = std::vector<Anim>;
    static constexpr u16 MELEE = 500, RANGED = 600;
    static constexpr u16 WEAPON_MOTION = 40, DAMAGE_MOTION = 18, GUARDED_MOTION = 10;
    static constexpr u16 SWING = 3001, SWING_END = 3002, HIT = 3003, GUARDED = 3004, KIND_FILE = 1500;
    static constexpr u16 GUN_FILE = 4000, GUN_FILE_2 = 4001;
    static constexpr s32 PARTY_VIEW = 120, ENEMY_VIEW = 140, PAIR_VIEW = 21 + 5, HEAVY_VIEW = 111 + 2;
    static constexpr u16 PARTY_FILE = CAMERA_FILE + PARTY_VIEW, ENEMY_FILE = CAMERA_FILE + ENEMY_VIEW,
                         PAIR_FILE = CAMERA_FILE + PAIR_VIEW, HEAVY_FILE = CAMERA_FILE + HEAVY_VIEW;

    void SetUp() override {
        TurnRoadFixture::SetUp();
        if (HasFatalFailure()) return;
        // Unit 0 swings a melee weapon at enemy 6, a heavy hit; unit 2
        // takes the kind-5 command; enemy 7 shoots unit 2.
        weapon(MELEE, 27, 0);
        weapon(RANGED, 10, 3);
        enemy(0, 20, 1000, 30, 40);
        enemy(1, 21, 1000, 31, 41);
        u32 q = action(0, 0, {6}, {1}, CMD_WEAPON, MELEE);
        code(q, 6, 0, 18);
        values(q, 6, 0, 10);
        action(1, 2, {}, {}, 5, 0);
        q = action(2, 7, {2}, {1}, CMD_WEAPON, RANGED);
        code(q, 2, 0, 0);
        values(q, 2, 0, 50);

        // The motions: weapon steps play the weapon's motion, reactions
        // the damage motion of the unit's state.
        for (u16 k : {4, 6}) kind_motion(k, 0xFFFC);
        for (u16 k : {23, 20}) kind_motion(k, 0xFFFB);
        motion_anims(WEAPON_MOTION, {1, 2});
        motion_anims(DAMAGE_MOTION, {3});
        motion_anims(GUARDED_MOTION, {4, 3});
        anim_file(1, SWING);
        anim_file(2, SWING_END);
        anim_file(3, HIT);
        anim_file(4, GUARDED);
        kind_files(4, {(s16)KIND_FILE});
        weapon_kind[RANGED] = 1;
        wr32(c, at(S.SesWeaponFilePair) + 4 * GlbItemRec::index.get(c, GlbItemRec::at(RANGED)),
             (u32)GUN_FILE_2 << 16 | GUN_FILE);

        // The cameras: attack steps take the command's view, the heavy
        // reaction the default view behind its gate, the kind-5 step a
        // released kind, the shot's reaction a fixed pair.
        camera_of(4, S.SES_EnshutsuDataAnalysis_A6C);
        camera_of(6, S.SES_EnshutsuDataAnalysis_A6C);
        camera_of(23, S.SES_EnshutsuDataAnalysis_B28);
        camera_of(9, S.SES_EnshutsuDataAnalysis_B48);
        camera_of(20, S.SES_EnshutsuDataAnalysis_B20);
        camera_handler(1, S.SecRgstKindCommand);
        camera_handler(4, S.SecRgstKindDefault);
        camera_handler(10, S.SecRgstKindRelease);
        camera_handler(21, S.SecRgstKindPair);
        wr8(c, at(S.SecIdCameraIdx) + MELEE, 3);
        wr16(c, at(S.SecIdCameraRow) + 8 * 3, (u16)PARTY_VIEW);
        // Enemy 7's record has class key 300: class 4, whose slot 2 is the
        // kind-1 view.
        GlbEnemyVrekRec::parts.set(c, GlbEnemyVrekRec::at(31), 0, 300);
        wr32(c, at(S.SecEnemyClassTable) + 4 * (300 - 293), fn(S.SecEnemyClass4));
        wr32(c, at(S.SecEnemyDefKindTable) + 4 * 1, fn(S.SecEnemyDefSlot2));
        wr32(c, at(S.SecEnemyDefKindTable) + 4 * 4, fn(S.SecEnemyDefNone));
        wr16(c, SecEnemyCameraRow::slot(at(S.SecEnemyCameraRow) + SecEnemyCameraRow::SIZE * 4, 2), (u16)ENEMY_VIEW);
        // No special enemy in the battle.
        wr32(c, at(S.SecSpecialMarks1) + 4 * (300 - 297), fn(S.SecSpecialNext1));

        disc_pending = 1;
        for (u16 f : {SWING, SWING_END, HIT, GUARDED}) anim_data[f] = put_file(f, {(u8)f, 0, 0, 0});
    }
    std::map<u16, u32> anim_data;

    u32 scene() { return SYS_TaskRec::work.get(c, rd32(c, at(S.SesSceneTaskRec))); }
    // The animations handed to the playback: slot entries 33.. as far as
    // they hold a file, and the B3D_SetAnimation calls (data, slot).
    A playback_slots() {
        A v;
        for (u32 k = 33; k < SesAnimEntry::SLOTS; k++) {
            Anim a = anim_at(at(S.SesAnimSlotTbl), k);
            if (a.file == 0xFFFF) break;
            v.push_back(a);
        }
        return v;
    }
    std::vector<std::pair<u32, u32>> set_animations() {
        std::vector<std::pair<u32, u32>> v;
        for (const FakeCall& k : main_calls_to(&DllMainCalls::B3D_SetAnimation)) v.push_back({(u32)k.a[0], (u32)k.a[1]});
        return v;
    }
    std::vector<u16> read_files() {
        std::vector<u16> v;
        for (const Read& r : reads) {
            EXPECT_EQ(r.kind, 4u);
            EXPECT_EQ(r.dest, 0xFFFFFFFFu);
            v.push_back(r.file);
        }
        return v;
    }
};

TEST_F(TurnRoadTest, ATurnGoesFromItsResultsToThePlayback) {
    run(S.SEC_ClearRgstCamera);
    ASSERT_EQ(convert(), 3);
    // The steps and where each action's begin.
    ASSERT_EQ(kinds_of_turn(3), (K{4, 23, 9, 6, 20, 1}));
    EXPECT_EQ(flags(1), 2);  // heavy
    EXPECT_EQ((K{start(0), start(1), start(2), start(3)}), (K{0, 2, 3, 6}));
    EXPECT_EQ(who(3), (std::vector<u8>{7, 2}));
    EXPECT_EQ(who(4), (std::vector<u8>{2, 2}));

    // Action 0: the swing's two files and the kind's file, the enemy's
    // hit; the command's view registered for camera kind 1, and the heavy
    // hit's flags open gate 2 of the default view (a chance of 7 in 10
    // passes it, then the variant).
    script_draws({(7 * 1677722u) << 8, 2u << 30});
    ASSERT_EQ(run(S.SES_EnshutsuDataAnalysis, {0}), 1);
    EXPECT_EQ(load_list(), (K{SWING, SWING_END, KIND_FILE, HIT}));
    EXPECT_EQ(registered_anims(), (A{{0, SWING}, {0, SWING_END}, {6, HIT}}));
    EXPECT_EQ(camera_entry(0), registered_camera(1, PARTY_VIEW));
    EXPECT_EQ(camera_entry(1), registered_camera(4, HEAVY_VIEW));
    EXPECT_EQ(camera_entry(2), FREE_CAMERA);

    u32 frames = load_cameras();
    EXPECT_GT(frames, 1u);  // the read is pending for one poll
    EXPECT_EQ(read_files(), (K{PARTY_FILE, HEAVY_FILE}));
    EXPECT_EQ(camera_entry(0).loaded, 1);
    EXPECT_EQ(camera_entry(1).loaded, 1);
    EXPECT_EQ(SecWork::loadTask.get(c, at(S.SecWork)), 0u);

    run(S.SES_MainTaskStart);
    EXPECT_EQ(run(S.SES_TaskStatGet), 0);
    run(S.SES_PlayStartBattle, {0});
    EXPECT_EQ(run(S.SES_TaskStatGet), 1);
    EXPECT_EQ(SesSceneWork::action.get(c, scene()), 0);
    EXPECT_EQ(playback_slots(), (A{{0, SWING}, {0, SWING_END}, {6, HIT}}));
    EXPECT_EQ(set_animations(),
              (std::vector<std::pair<u32, u32>>{{anim_data[SWING], 36}, {anim_data[SWING_END], 37}, {anim_data[HIT], 38}}));
    for (u32 k = 0; k < 3; k++) EXPECT_EQ(anim_at(at(S.SesAnimRgst), k).file, 0xFFFF) << "consumed entry " << k;

    // The playback engine plays the action to its end.
    SesSceneWork::request.set(c, scene(), 2);
    EXPECT_EQ(run(S.SES_TaskStatGet), 2);
    SesSceneWork::finished.set(c, scene(), 1);
    EXPECT_EQ(run(S.SES_TaskStatGet), 3);
    run(S.SES_PlayStop);

    // Action 1: no file; its camera kind is released, so the entry it took
    // is free again.
    EXPECT_EQ(run(S.SES_EnshutsuDataAnalysis, {1}), 0);
    EXPECT_EQ(camera_entry(2), FREE_CAMERA);
    calls.clear();
    run(S.SES_PlayStartBattle, {1});
    EXPECT_EQ(playback_slots(), A{});
    EXPECT_TRUE(set_animations().empty());

    // Action 2: unit 2 took the kind-5 command in action 1, so it reacts
    // with the guarded motion; the shot's weapon files. The enemy's view
    // comes from its camera class; the pair's variant from the draw.
    script_draws({1u << 31});
    ASSERT_EQ(run(S.SES_EnshutsuDataAnalysis, {2}), 1);
    EXPECT_EQ(load_list(), (K{SWING, SWING_END, GUN_FILE, GUN_FILE_2, GUARDED, HIT}));
    EXPECT_EQ(registered_anims(), (A{{7, SWING}, {7, SWING_END}, {2, GUARDED}, {2, HIT}}));
    EXPECT_EQ(camera_entry(2), registered_camera(1, ENEMY_VIEW));
    EXPECT_EQ(camera_entry(3), registered_camera(21, PAIR_VIEW));
    EXPECT_EQ(camera_entry(4), FREE_CAMERA);

    // Only the new entries are read.
    EXPECT_GT(load_cameras(), 0u);
    EXPECT_EQ(read_files(), (K{PARTY_FILE, HEAVY_FILE, ENEMY_FILE, PAIR_FILE}));
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(camera_entry(i).loaded, 1) << "entry " << i;
    // The step finds its entry by its camera kind: the first one of kind 1.
    EXPECT_EQ(run(S.SEC_GetRgstCameraIdx, {1}), 0);
    EXPECT_EQ(run(S.SEC_GetRgstCameraIdx, {21}), 3);

    calls.clear();
    run(S.SES_PlayStartBattle, {2});
    EXPECT_EQ(SesSceneWork::action.get(c, scene()), 2);
    EXPECT_EQ(run(S.SES_TaskStatGet), 1);
    EXPECT_EQ(playback_slots(), (A{{7, SWING}, {7, SWING_END}, {2, GUARDED}, {2, HIT}}));
    EXPECT_EQ(set_animations().size(), 4u);
    EXPECT_EQ(set_animations()[2], (std::pair<u32, u32>{anim_data[GUARDED], 38}));
}
}  // namespace
