// The presentation camera choice: the handlers of the camera kinds, the
// fallback's idle cameras, the kept follow cameras, the weapon view and the
// registry's gap closing; the camera move and the registry and enemy
// camera look-ups are faked.
#include <map>
#include <set>
#include <tuple>

#include "support/game/sento/stage/stage_fixture.h"

namespace {
class CameraChoiceTest : public StageFixture {
protected:
    // The handler of kind k is SHOTS[k]; kinds past them have none.
    static inline const std::vector<const Off*> SHOTS = {
        &S.SecShotRgstActor,   &S.SecShotRgstNeutralA, &S.SecShotRgstNeutralB, &S.SecShotRgstNeutralC,
        &S.SecShotRgstPlain,   &S.SecShotOverview,     &S.SecShotEnemyAction,  &S.SecShotApproach,
        &S.SecShotApproachDrawn, &S.SecShotSelf,       &S.SecShotSelfDrawn,    &S.SecShotActorTarget,
        &S.SecShotFollowUp,    &S.SecShotFollowUpDrawn, &S.SecShotFallback,    &S.SecShotEnemy15,
        &S.SecShotEnemy14,     &S.SecShotVariant,      &S.SecShotFixed16,      &S.SecShotFixed266,
        &S.SecShotFixed12,     &S.SecShotFixed3,       &S.SecShotSide154,      &S.SecShotSide15,
        &S.SecShotSide13,      &S.SecShotRotation,     &S.SecShotNearFar,      &S.SecShotWeapon,
        &S.SecShotAt16A,       &S.SecShotAt16B,        &S.SecShotAt17,         &S.SecShotAt18,
        &S.SecShotAt19,        &S.SecShotAt20,         &S.SecShotClose,        &S.SecShotNothing,
    };
    static constexpr u32 R3[3] = {0x00000000, 0x60000000, 0xC0000000};  // draws giving 0, 1, 2 of 3
    static constexpr u32 R2[2] = {0x00000000, 0x80000000};
    static constexpr u32 c10(u32 v) { return v * 0x1A000000u; }
    static constexpr u32 idle(u32 top) { return top << 30; }

    struct Start {
        s32 def, file;
        u32 unit;
        bool operator==(const Start&) const = default;
    };

    std::map<std::pair<s32, u32>, s32> enemy_cam;  // (kind, unit) -> definition
    std::map<u32, s32> camera_class;               // enemy unit record -> class
    std::set<u32> special;
    s32 dead = 0;

    void SetUp() override {
        StageFixture::SetUp();
        if (HasFatalFailure()) return;
        run(S.SEC_InitCamera);
        for (size_t k = 0; k < 43; k++)
            wr32(c, at(S.SecShotHandlerTbl) + 4 * (u32)k, fn(*SHOTS[k < SHOTS.size() ? k : SHOTS.size() - 1]));
        fake(fn(S.SEC_StartCameraMove), {}, "SEC_StartCameraMove");
        fake(fn(S.SES_SetModelStatusPosition), {}, "SES_SetModelStatusPosition");
        fake(fn(S.SEC_GetRgstCameraIdx), [this](EeCtx* c) {
            s8 key = arg<s8>(c, 0);
            for (u32 i = 0; i < SecWork::REGISTRY_ENTRIES; i++)
                if (SecRgstEntry::kind.get(c, SecWork::entry(w(), i)) == key) return ret(c, (s32)i);
            throw GameStop{};
        }, "SEC_GetRgstCameraIdx");
        fake(fn(S.SEC_GetEnemyCameraDef), [this](EeCtx* c) {
            auto it = enemy_cam.find({arg<s16>(c, 0), arg<u16>(c, 1)});
            ret(c, it == enemy_cam.end() ? -1 : it->second);
        }, "SEC_GetEnemyCameraDef");
        fake(fn(S.SEC_GetEnemyCameraClass), [this](EeCtx* c) {
            auto it = camera_class.find(arg<u16>(c, 0));
            ret(c, it == camera_class.end() ? -1 : it->second);
        }, "SEC_GetEnemyCameraClass");
        fake(fn(S.SEC_CheckSpecialEnemy), [this](EeCtx* c) { ret(c, special.count(arg<u8>(c, 1)) ? 1 : 0); },
             "SEC_CheckSpecialEnemy");
        fake(fn(S.SEC_CheckFirstLastEnemyDead), [this](EeCtx* c) { ret(c, dead); }, "SEC_CheckFirstLastEnemyDead");
        script_draws({});  // every draw is scripted
        calls.clear();
    }
    u32 w() const { return at(S.SecWork); }
    s32 choice(u32 k) { return SecWork::choice.get(c, w(), k); }
    void set_choice(u32 k, s32 v) { SecWork::choice.set(c, w(), k, v); }
    static u32 kind(const Off& shot) {
        for (size_t k = 0; k < SHOTS.size(); k++)
            if (SHOTS[k] == &shot) return (u32)k;
        ADD_FAILURE() << shot.name << " has no kind";
        return 0;
    }
    s32 shot(const Off& h, u32 actor, u32 target, s32 command = 0) {
        return run(S.SEC_StartEnshutsuCamera, {kind(h), actor, target, (u32)command});
    }
    std::vector<Start> starts() {
        std::vector<Start> v;
        for (const FakeCall& k : calls_to(fn(S.SEC_StartCameraMove)))
            v.push_back({(s32)(u16)k.a[0], (s32)(u32)k.a[1], (u32)(u16)k.a[2]});
        return v;
    }
    // The one move started since the last clear, and a clear.
    Start last() {
        auto v = starts();
        calls.clear();
        if (v.size() != 1) {
            ADD_FAILURE() << v.size() << " moves started";
            return {-2, -2, 99};
        }
        return v[0];
    }
    void rgst(u32 i, s8 kind, s32 file, s16 def) {
        u32 e = SecWork::entry(w(), i);
        SecRgstEntry::file.set(c, e, file);
        SecRgstEntry::def.set(c, e, def);
        SecRgstEntry::kind.set(c, e, kind);
        for (u32 k = 7; k < 10; k++) wr8(c, e + k, (u8)(10 * i + k));
    }
    // Enemy slot e (unit 6 + e) holding an enemy whose unit record is `rec`.
    void enemy_unit(u32 e, u16 rec, u16 size = 5, u16 class_key = 0) {
        enemy(e, (u16)(100 + e), 1000, rec);
        GlbEnemyVrekRec::size.set(c, GlbEnemyVrekRec::at(rec), size);
        GlbEnemyVrekRec::parts.set(c, GlbEnemyVrekRec::at(rec), 0, class_key);
    }
    void class_row(s32 cls, u32 slot, s16 def) {
        wr16(c, at(S.SecEnemyCameraRow) + SecEnemyCameraRow::SIZE * (u32)cls + 4 * slot, (u16)def);
    }
};
constexpr s32 NO = -1;

TEST_F(CameraChoiceTest, StatusFlagPutsTheModelsBackFirstForEveryKind) {
    struct Case {
        u32 kind;
        size_t moves;
    };
    for (const Case& k : {Case{43, 0}, Case{0xFFFF, 0}, Case{kind(S.SecShotFixed3), 1}}) {
        SecWork::statusFlag.set(c, w(), 1);
        calls.clear();
        EXPECT_EQ(run(S.SEC_StartEnshutsuCamera, {k.kind, 0, 0, 0}), 0);
        auto puts = calls_to(fn(S.SES_SetModelStatusPosition));
        ASSERT_EQ(puts.size(), 1u) << k.kind;
        EXPECT_EQ(puts[0].a[0], 255u);
        EXPECT_EQ(SecWork::statusFlag.get(c, w()), 0);
        EXPECT_EQ(starts().size(), k.moves) << k.kind;
    }
}

TEST_F(CameraChoiceTest, FixedAndTargetDependentCameras) {
    struct Case {
        const Off* shot;
        u32 actor, target;
        Start want;
    };
    const Case cases[] = {
        {&S.SecShotFixed16, 2, 7, {16, NO, 2}},     {&S.SecShotFixed266, 8, 1, {266, NO, 8}},
        {&S.SecShotFixed12, 2, 7, {12, NO, 11}},    {&S.SecShotFixed3, 2, 7, {3, NO, 13}},
        {&S.SecShotSide154, 0, 11, {154, NO, 11}},  {&S.SecShotSide154, 0, 7, {153, NO, 12}},
        {&S.SecShotSide15, 0, 6, {15, NO, 13}},     {&S.SecShotSide15, 0, 11, {3, NO, 13}},
        {&S.SecShotSide15, 0, 5, {3, NO, 13}},      {&S.SecShotSide13, 0, 10, {13, NO, 13}},
        {&S.SecShotSide13, 0, 11, {11, NO, 13}},    {&S.SecShotNearFar, 0, 2, {17, NO, 2}},
        {&S.SecShotNearFar, 0, 3, {358, NO, 3}},    {&S.SecShotAt16A, 0, 4, {16, NO, 4}},
        {&S.SecShotAt16B, 0, 4, {16, NO, 4}},       {&S.SecShotAt17, 0, 4, {17, NO, 4}},
        {&S.SecShotAt18, 0, 4, {18, NO, 4}},        {&S.SecShotAt19, 0, 4, {19, NO, 4}},
        {&S.SecShotAt20, 0, 9, {20, NO, 9}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(shot(*k.shot, k.actor, k.target), 0) << k.shot->name;
        EXPECT_EQ(last(), k.want) << k.shot->name << " target " << k.target;
    }
    EXPECT_EQ(shot(S.SecShotNothing, 0, 1), 0);
    EXPECT_TRUE(starts().empty());
    // The overview: 158, or 2 once the first or last enemy is dead.
    set_choice(3, 40);
    shot(S.SecShotOverview, 0, 0);
    EXPECT_EQ(last(), (Start{158, NO, 13}));
    EXPECT_EQ(choice(3), -1);
    dead = 1;
    shot(S.SecShotOverview, 0, 0);
    EXPECT_EQ(last(), (Start{2, NO, 13}));
}

TEST_F(CameraChoiceTest, RegisteredCamerasTakeTheirEntryAndTheRegistryClosesTheGap) {
    rgst(0, 8, 900, 85);  // the end camera's entry stays where it is
    rgst(1, 0, 501, 82);  // kind 0: the registered camera from the actor
    rgst(2, 0, 502, 83);
    rgst(3, 2, 503, 84);  // kind 2: from the neutral place
    set_choice(3, 44);
    EXPECT_EQ(shot(S.SecShotRgstActor, 2, 7), 0);
    EXPECT_EQ(last(), (Start{82, 501, 2}));
    EXPECT_EQ(choice(4), 82);
    EXPECT_EQ(choice(3), -1);
    // Entry 2 moved down into 1 with all its bytes; the last entry is free.
    u32 e1 = SecWork::entry(w(), 1);
    EXPECT_EQ(SecRgstEntry::def.get(c, e1), 83);
    EXPECT_EQ(rd8(c, e1 + 7), 27);
    EXPECT_EQ(SecRgstEntry::def.get(c, SecWork::entry(w(), 0)), 85);
    u32 e19 = SecWork::entry(w(), 19);
    EXPECT_EQ(SecRgstEntry::file.get(c, e19), -1);
    EXPECT_EQ(SecRgstEntry::def.get(c, e19), -1);
    for (u32 k = 6; k < 10; k++) EXPECT_EQ(rd8(c, e19 + k), 0xFF);
    // The second step of the kind finds the next entry.
    shot(S.SecShotRgstActor, 3, 7);
    EXPECT_EQ(last(), (Start{83, 502, 3}));
    EXPECT_EQ(choice(4), 83);
    // From the neutral place: the registered word stays.
    set_choice(3, 44);
    EXPECT_EQ(shot(S.SecShotRgstNeutralB, 2, 7), 0);
    EXPECT_EQ(last(), (Start{84, 503, 13}));
    EXPECT_EQ(choice(4), 83);
    EXPECT_EQ(choice(3), -1);
    // Without a check the pending camera stays.
    rgst(1, (s8)kind(S.SecShotRgstPlain), 600, 90);
    set_choice(3, 44);
    shot(S.SecShotRgstPlain, 2, 7);
    EXPECT_EQ(last(), (Start{90, 600, 13}));
    EXPECT_EQ(choice(3), 44);
    // An unregistered kind stops the game.
    EXPECT_THROW(shot(S.SecShotRgstNeutralC, 2, 7), GameStop);
}

TEST_F(CameraChoiceTest, AnEntryWithoutACameraTakesTheFallbackEvenUnchecked) {
    for (const Off* h : {&S.SecShotRgstActor, &S.SecShotRgstPlain}) {
        rgst(1, (s8)kind(*h), 700, -1);
        set_choice(3, 45);
        calls.clear();
        EXPECT_EQ(shot(*h, 2, 7), 1) << h->name;
        EXPECT_EQ(last(), (Start{45, NO, 13})) << h->name;  // the pending camera
        EXPECT_EQ(SecRgstEntry::kind.get(c, SecWork::entry(w(), 1)), -1) << "entry taken out";
    }
}

TEST_F(CameraChoiceTest, VariantViewFromTheLastRegisteredCamera) {
    struct Case {
        u32 actor;
        s16 registered;
        s32 want;
    };
    for (const Case& k : {Case{2, 82, 17}, Case{0, 81, 16}, Case{5, 84, 19}, Case{7, 111, 16}, Case{9, 114, 19}}) {
        rgst(1, 0, 800, k.registered);
        shot(S.SecShotRgstActor, k.actor, 3);
        calls.clear();
        set_choice(2, 5);
        shot(S.SecShotVariant, k.actor, 3);
        EXPECT_EQ(last(), (Start{k.want, NO, k.actor})) << k.registered;
        EXPECT_EQ(choice(2), -1);
    }
    // Before any registered camera: the fallback (the pending camera here),
    // never a definition before the table.
    set_choice(4, -1);
    set_choice(3, 46);
    calls.clear();
    EXPECT_EQ(shot(S.SecShotVariant, 2, 3), 1);
    EXPECT_EQ(last(), (Start{46, NO, 13}));
    // A registered camera far below the run gives a negative definition
    // (-1 for 64 or 94, -65 for 0): the fallback as well; 65 still gives 0.
    struct Low {
        u32 actor;
        s32 registered;
        s32 want;
        s32 result;
    };
    for (const Low& k : {Low{2, 64, 47, 1}, Low{8, 94, 47, 1}, Low{2, 0, 47, 1}, Low{2, 65, 0, 0}}) {
        set_choice(4, k.registered);
        set_choice(3, 47);
        calls.clear();
        EXPECT_EQ(shot(S.SecShotVariant, k.actor, 3), k.result) << k.registered;
        EXPECT_EQ(last(), (Start{k.want, NO, k.want == 47 ? 13u : k.actor})) << k.registered;
    }
}

TEST_F(CameraChoiceTest, FallbackIdleCamerasNeverRepeatAndSkip158) {
    struct Case {
        s32 dead, previous;
        u32 top;  // the draw's top two bits
        s32 want;
    };
    const Case cases[] = {
        {0, -1, 0, 156}, {0, 156, 0, 157}, {0, 157, 1, 159}, {0, -1, 2, 159}, {0, 159, 2, 160},
        {0, -1, 3, 160}, {0, 160, 3, 156}, {1, -1, 2, 3},    {1, 1, 1, 3},    {1, 4, 3, 0},
    };
    for (const Case& k : cases) {
        dead = k.dead;
        SecWork::idleCamera.set(c, w(), k.previous);
        script_draws({idle(k.top)});
        EXPECT_EQ(shot(S.SecShotFallback, 0, 0), 1);
        EXPECT_EQ(last(), (Start{k.want, NO, 13})) << k.previous << " " << k.top;
        EXPECT_EQ(SecWork::idleCamera.get(c, w()), k.want);
    }
    // Calls in a row: each differs from the one before, none is 158.
    dead = 0;
    for (u32 top : {2u, 2u, 3u, 3u, 0u, 0u, 1u, 1u}) {
        s32 before = SecWork::idleCamera.get(c, w());
        script_draws({idle(top)});
        shot(S.SecShotFallback, 0, 0);
        s32 d = last().def;
        EXPECT_NE(d, before);
        EXPECT_NE(d, 158);
    }
}

TEST_F(CameraChoiceTest, FallbackPlaysThePendingCameraThenTheEnemiesIdleCamera) {
    set_choice(0, 1), set_choice(1, 2), set_choice(2, 3), set_choice(3, 61);
    EXPECT_EQ(shot(S.SecShotFallback, 0, 0), 1);
    EXPECT_EQ(last(), (Start{61, NO, 13}));
    for (u32 k = 0; k < 4; k++) EXPECT_EQ(choice(k), -1);
    // Slot 6 empty, slot 7 without a class, slot 8 of class 4.
    enemy_unit(1, 20);
    enemy_unit(2, 21);
    camera_class[21] = 4;
    class_row(4, 0, 140);
    EXPECT_EQ(shot(S.SecShotFallback, 0, 0), 1);
    EXPECT_EQ(last(), (Start{140, NO, 13}));
    EXPECT_EQ(choice(5), 140);
}

TEST_F(CameraChoiceTest, TargetViewKeepsTheSideCameraForTheNextView) {
    // Player side: chosen from the neutral place and kept, then played at
    // the target and dropped; then chosen anew.
    script_draws({R3[1]});
    shot(S.SecShotActorTarget, 2, 2);
    EXPECT_EQ(last(), (Start{11, NO, 13}));
    EXPECT_EQ(choice(2), 11);
    shot(S.SecShotActorTarget, 1, 1);
    EXPECT_EQ(last(), (Start{11, NO, 1}));
    EXPECT_EQ(choice(2), -1);
    script_draws({R3[2]});
    shot(S.SecShotActorTarget, 1, 1);
    EXPECT_EQ(last(), (Start{12, NO, 13}));
    // Enemy side: the enemy's close camera is played at it and nothing kept;
    // without one, base 13 and the pending word.
    set_choice(2, -1);
    enemy_cam[{18, 7}] = 210;
    shot(S.SecShotActorTarget, 7, 7);
    EXPECT_EQ(last(), (Start{210, NO, 7}));
    EXPECT_EQ(choice(3), -1);
    script_draws({R3[0]});
    shot(S.SecShotActorTarget, 8, 8);
    EXPECT_EQ(last(), (Start{13, NO, 13}));
    EXPECT_EQ(choice(3), 13);
    // An enemy action camera for an enemy actor, or the fallback without one.
    enemy_unit(0, 30, 5, 300);
    wr32(c, at(S.SecActionClassTbl) + 4 * 7, fn(S.SecActionClass9));
    class_row(9, 2, 77);
    EXPECT_EQ(shot(S.SecShotEnemyAction, 7, 1), 1);
    EXPECT_EQ(last(), (Start{77, NO, 7}));
    script_draws({R3[1]});
    EXPECT_EQ(shot(S.SecShotEnemyAction, 3, 1), 0);  // a player actor: the target view on the actor
    EXPECT_EQ(last(), (Start{11, NO, 13}));
    EXPECT_EQ(choice(2), 11);
    camera_class[30] = 2;  // the idle camera's class has no say in the action camera's
    enemy_unit(0, 30, 5, 301);
    wr32(c, at(S.SecActionClassTbl) + 4 * 8, fn(S.SecActionClassNone));
    set_choice(3, 54);
    EXPECT_EQ(shot(S.SecShotEnemyAction, 7, 1), 1);
    EXPECT_EQ(last(), (Start{54, NO, 13}));
}

TEST_F(CameraChoiceTest, SelfAndCloseViews) {
    // Actor on itself: an enemy's close camera, else by its size; a player by r2.
    enemy_unit(0, 40, 12);
    enemy_unit(1, 41, 9);
    enemy_cam[{18, 8}] = 222;
    struct Case {
        const Off* shot;
        u32 unit;
        std::vector<u32> draws;
        s32 want;
    };
    const Case cases[] = {
        {&S.SecShotSelf, 6, {}, 16},       {&S.SecShotSelf, 7, {}, 18},        {&S.SecShotSelf, 8, {}, 222},
        {&S.SecShotSelf, 1, {R2[1]}, 18},  {&S.SecShotSelfDrawn, 1, {5, R2[0]}, 16},
        {&S.SecShotClose, 6, {}, 16},      {&S.SecShotClose, 7, {}, 18},       {&S.SecShotClose, 8, {}, 222},
        {&S.SecShotClose, 2, {R2[1]}, 18},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.shot->name);
        scripted.assign(k.draws.begin(), k.draws.end());
        set_choice(3, 50);
        shot(*k.shot, k.unit, k.unit);
        EXPECT_EQ(last(), (Start{k.want, NO, k.unit})) << k.unit;
        if (k.shot != &S.SecShotClose) {
            EXPECT_EQ(choice(3), k.want);
        }
    }
    // On another target: a draw below 2 of 10 gives the fallback, else the
    // target view on the actor.
    set_choice(3, 51);
    script_draws({c10(1)});
    EXPECT_EQ(shot(S.SecShotSelf, 2, 7), 1);
    EXPECT_EQ(last(), (Start{51, NO, 13}));
    script_draws({c10(2), R3[0]});
    EXPECT_EQ(shot(S.SecShotSelf, 2, 7), 0);
    EXPECT_EQ(last(), (Start{10, NO, 13}));
}

TEST_F(CameraChoiceTest, ApproachAndFollowUp) {
    script_draws({R2[0]});
    set_choice(3, 52);
    EXPECT_EQ(shot(S.SecShotApproachDrawn, 2, 7), 1);  // x = 0: the fallback plays the pending camera
    EXPECT_EQ(last(), (Start{52, NO, 13}));
    script_draws({R3[2]});
    shot(S.SecShotApproach, 2, 7);
    EXPECT_EQ(last(), (Start{12, NO, 13}));
    script_draws({R3[1]});
    shot(S.SecShotApproach, 6, 2);
    EXPECT_EQ(last(), (Start{14, NO, 13}));
    enemy_cam[{17, 6}] = 230;
    shot(S.SecShotApproach, 6, 2);
    EXPECT_EQ(last(), (Start{230, NO, 13}));

    // The follow-up plays the kept enemy camera at a unit target once.
    set_choice(5, 140);
    shot(S.SecShotFollowUp, 6, 3);
    EXPECT_EQ(last(), (Start{140, NO, 3}));
    EXPECT_EQ(choice(5), -1);
    // Drawn below 2: the kept camera becomes the pending one and the fallback plays it.
    set_choice(5, 141);
    script_draws({c10(0)});
    EXPECT_EQ(shot(S.SecShotFollowUpDrawn, 6, 11), 1);
    EXPECT_EQ(last(), (Start{141, NO, 13}));
    // Otherwise the target view.
    script_draws({R3[0]});
    EXPECT_EQ(shot(S.SecShotFollowUp, 6, 11), 0);
    EXPECT_EQ(last(), (Start{10, NO, 13}));
}

TEST_F(CameraChoiceTest, EnemyViewsFallBackToTheirDefaults) {
    set_choice(2, 9);
    shot(S.SecShotEnemy15, 0, 7);
    EXPECT_EQ(last(), (Start{152, NO, 13}));
    EXPECT_EQ(SecWork::statusFlag.get(c, w()), 1);
    EXPECT_EQ(choice(2), -1);
    enemy_cam[{15, 7}] = 240;
    shot(S.SecShotEnemy15, 0, 7);  // the flag set before puts the models back first
    EXPECT_EQ(calls_to(fn(S.SES_SetModelStatusPosition)).size(), 1u);
    calls.clear();
    shot(S.SecShotEnemy14, 0, 7);
    EXPECT_EQ(last(), (Start{115, NO, 7}));
    enemy_cam[{14, 7}] = 241;
    shot(S.SecShotEnemy14, 0, 7);
    EXPECT_EQ(last(), (Start{241, NO, 7}));
}

TEST_F(CameraChoiceTest, RotationAvoidsTheLastDefinition) {
    struct Case {
        s32 previous;
        u32 r;
        s32 want;
    };
    for (const Case& k : {Case{-1, 0, 161}, Case{161, 0, 162}, Case{162, 1, 163}, Case{163, 2, 161},
                          Case{161, 2, 163}}) {
        SecWork::sequenceCamera.set(c, w(), k.previous);
        script_draws({R3[k.r]});
        shot(S.SecShotRotation, 0, 0);
        EXPECT_EQ(last(), (Start{k.want, NO, 13})) << k.previous << " " << k.r;
        EXPECT_EQ(SecWork::sequenceCamera.get(c, w()), k.want);
    }
}

TEST_F(CameraChoiceTest, WeaponViewAgainstASpecialEnemyAlternates) {
    special.insert(7);
    enemy_cam[{18, 7}] = 250;
    const Start want[] = {{15, NO, 12}, {250, NO, 7}, {15, NO, 12}};
    for (const Start& s : want) {
        EXPECT_EQ(shot(S.SecShotWeapon, 2, 7), 0);
        EXPECT_EQ(last(), s);
    }
    EXPECT_EQ(SecWork::specialCamera.get(c, w()), 15);
    // An enemy without a close camera: the fallback, never definition -1.
    enemy_cam.erase({18, 7});
    set_choice(3, 53);
    EXPECT_EQ(shot(S.SecShotWeapon, 2, 7), 1);
    EXPECT_EQ(last(), (Start{53, NO, 13}));
    EXPECT_EQ(shot(S.SecShotWeapon, 2, 7), 0);
    EXPECT_EQ(last(), (Start{15, NO, 12}));
}

TEST_F(CameraChoiceTest, WeaponViewByThePairKindOfTheCommandsWeapon) {
    party(1, 3, 4);
    u32 list = GlbVrekRec::at(4) + GlbVrekRec::equip;
    for (u32 e = 0; e < 6; e++) {
        GlbEquipEntry::pos.set(c, GlbEquipEntry::at(list, e), (u16)(e == 2 ? 3 : e == 4 ? 0 : 1));
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(list, e), (u16)(50 + e));
    }
    put_words(at(S.SecWeaponShotTbl),
              {fn(S.SecShotAt16A), fn(S.SecShotAt20), fn(S.SecShotAt17), fn(S.SecShotWeapon), fn(S.SecShotNearFar)});
    EXPECT_EQ(shot(S.SecShotWeapon, 7, 1, 52), 0);  // pair kind 3
    EXPECT_EQ(last(), (Start{17, NO, 1}));
    EXPECT_EQ(shot(S.SecShotWeapon, 7, 1, 99), 0);  // not found: kind 5
    EXPECT_EQ(last(), (Start{17, NO, 1}));
    EXPECT_EQ(shot(S.SecShotWeapon, 7, 1, 54), 0);  // pair kind 0: nothing
    EXPECT_TRUE(starts().empty());
    // A table naming the weapon view itself does not re-enter it: one
    // special-enemy check, no camera.
    GlbEquipEntry::pos.set(c, GlbEquipEntry::at(list, 0), 4);
    calls.clear();
    EXPECT_EQ(shot(S.SecShotWeapon, 7, 1, 50), 0);
    EXPECT_EQ(calls_to(fn(S.SEC_CheckSpecialEnemy)).size(), 1u);
    EXPECT_TRUE(starts().empty());
}

TEST_F(CameraChoiceTest, WeaponPairKindOfPartyAndEnemyUnits) {
    party(2, 1, 5);
    enemy_unit(3, 60);
    u32 lists[2] = {GlbVrekRec::at(5) + GlbVrekRec::equip, GlbEnemyVrekRec::at(60) + GlbEnemyVrekRec::equip};
    for (u32 s = 0; s < 2; s++)
        for (u32 e = 0; e < 6; e++) {
            GlbEquipEntry::pos.set(c, GlbEquipEntry::at(lists[s], e), (u16)(10 * s + e));
            GlbEquipEntry::item.set(c, GlbEquipEntry::at(lists[s], e), (u16)(e == 5 ? 70 : 70 + e + s));
        }
    EXPECT_EQ(run(S.SEC_GetWeaponPairKind, {0, 2, 73}), 3);
    EXPECT_EQ(run(S.SEC_GetWeaponPairKind, {0, 2, 70}), 0);  // the first of two matches
    EXPECT_EQ(run(S.SEC_GetWeaponPairKind, {1, 9, 73}), 12);
    EXPECT_EQ(run(S.SEC_GetWeaponPairKind, {0xFF, 9, 0x10000 + 70}), 15);  // the low halfword of the item
    EXPECT_EQ(run(S.SEC_GetWeaponPairKind, {0, 2, 99}), 5);
}

TEST_F(CameraChoiceTest, EnemyIdleAndActionCamerasFromTheFirstClassedEnemy) {
    EXPECT_EQ(run(S.SEC_GetEnemyIdleCamera), -1);
    EXPECT_EQ(run(S.SEC_GetEnemyActionCamera), -1);
    // Slot 6 empty; 7 unclassed (key 292, below the table); 8 class 3 by
    // key 350, the table's last; 9 class 5.
    enemy_unit(1, 71, 5, 292);
    enemy_unit(2, 72, 5, 350);
    enemy_unit(3, 73, 5, 293);
    camera_class[72] = 3;
    camera_class[73] = 5;
    u32 tbl = at(S.SecActionClassTbl);
    wr32(c, tbl + 4 * 57, fn(S.SecActionClassNone));
    wr32(c, tbl, fn(S.SecActionClass5));
    class_row(3, 0, 120), class_row(3, 2, 121);
    class_row(5, 0, -1), class_row(5, 2, 131);
    EXPECT_EQ(run(S.SEC_GetEnemyIdleCamera), 120);
    EXPECT_EQ(run(S.SEC_GetEnemyActionCamera), 131);  // its own table: key 350 has no class
    wr32(c, tbl + 4 * 57, fn(S.SecActionClass16));
    class_row(16, 2, 161);
    EXPECT_EQ(run(S.SEC_GetEnemyActionCamera), 161);
    camera_class[72] = 5;
    EXPECT_EQ(run(S.SEC_GetEnemyIdleCamera), -1);  // a class's slot of -1 is the answer
}

TEST_F(CameraChoiceTest, DelRgstCameraAtTheLastEntryOnlyClearsIt) {
    for (u32 i = 0; i < 20; i++) rgst(i, (s8)i, (s32)i, (s16)(100 + i));
    run(S.SEC_DelRgstCamera, {19});
    EXPECT_EQ(SecRgstEntry::def.get(c, SecWork::entry(w(), 18)), 118);
    EXPECT_EQ(SecRgstEntry::def.get(c, SecWork::entry(w(), 19)), -1);
    run(S.SEC_DelRgstCamera, {0x105});  // the low byte: entry 5
    EXPECT_EQ(SecRgstEntry::def.get(c, SecWork::entry(w(), 4)), 104);
    EXPECT_EQ(SecRgstEntry::def.get(c, SecWork::entry(w(), 5)), 106);
    EXPECT_EQ(SecRgstEntry::def.get(c, SecWork::entry(w(), 17)), 118);
    EXPECT_EQ(SecRgstEntry::kind.get(c, SecWork::entry(w(), 18)), -1);
}
}  // namespace
