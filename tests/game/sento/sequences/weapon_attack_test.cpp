// The weapon attack sequence: its start-up bodies by kind, the hit frame,
// the release, the swing's end and the finish, as call logs of whole runs
// of the routine on the fixture's engine records.
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "game/main/core/glb_data.h"
#include "support/game/sento/sequences/sequence_fixture.h"

namespace {
using M = SesMotionRec;
using H = SesHandlerRec;
using Log = std::vector<std::string>;

// The item number shows up as 300 in the expected logs. A second weapon is logged as its number
// with bit 15 set, so 5 reads 32773 and 7 reads 32775.
constexpr u16 ITEM = 300, PART = 12;

// Runs the routine alone against recorded and faked engine calls. A test prepares a step with
// attack(), feeds one animation answer per frame with play(), and compares the text of log().
// Engine bytes written by one case stay for the next, so tests with several cases write them
// again.
class WeaponAttackTest : public SequenceFixture {
protected:
    void SetUp() override {
        SequenceFixture::SetUp();
        // A fatal assertion in the base class leaves only the base's SetUp, so this one has to
        // stop by itself before it touches records that may not be there.
        if (HasFatalFailure()) return;
        // The argument count is how many arguments log() prints for a call. The expected strings
        // must be changed with it.
        struct Logged {
            const Off* row;
            u32 args;
        } logged[] = {{&S.SES_RgstSound, 2},          {&S.SES_SetMotion, 2},           {&S.SES_PlayMotionAnim, 5},
                      {&S.SES_SetMotionActive, 2},    {&S.SES_RgstWeaponHitEffect, 3}, {&S.SEF_WeaponDispChange, 5},
                      {&S.SEF_WeaponEraseCustomVREK, 2}, {&S.SEF_WeaponLocasDispStart, 1},
                      {&S.SEF_WeaponLocasDispEnd, 1}, {&S.SES_ChangeHandModel, 2},     {&S.SEF_FuncRgst, 1},
                      {&S.SNTZENEIW_ChangeCharge, 2}, {&S.SEC_StartEnshutsuCamera, 5}};
        for (const Logged& l : logged) {
            names[fn(*l.row)] = {l.row->name, l.args};
            record(*l.row);
        }
        names[fn(S.INFOW_Open)] = {"INFOW_Open", 1};  // its parameter word in `params`
        // The second argument is the address of a parameter word. It is read at the time of the
        // call, and -1 stands for a message opened with a null address.
        fake(fn(S.INFOW_Open), [this](EeCtx* c) { params.push_back(arg(c, 1) ? (s32)rd32(c, arg(c, 1)) : -1); },
             "INFOW_Open");
        // The camera's answer of 5 is looked for again in SesWeaponCameraResult.
        fake(fn(S.SEC_StartEnshutsuCamera), [](EeCtx* c) { ret(c, 5); }, "SEC_StartEnshutsuCamera");
        // The answer depends on the function number, so two registrations can be told apart: 30
        // gives 70 and 31 gives 71.
        fake(fn(S.SEF_FuncRgst), [](EeCtx* c) { ret(c, 40 + arg<u32>(c, 0)); }, "SEF_FuncRgst");
        // Each call takes one answer from the front of the queue, and an empty queue answers 0. In
        // these tests 0 is a plain frame, 1 the hit frame or the next animation, and 2 the
        // motion's end.
        fake(fn(S.SES_NextMotionAnim), [this](EeCtx* c) {
            s32 r = 0;
            if (!anim.empty()) {
                r = anim.front();
                anim.pop_front();
            }
            ret(c, r);
        }, "SES_NextMotionAnim");
        // Read through the fixture at each call, so a test can change kakuto after SetUp.
        fake(fn(S.SES_KakutoFileLoadCheck), [this](EeCtx* c) { ret(c, kakuto); }, "SES_KakutoFileLoadCheck");

        // The start-up table: the swing start for kinds 5, 90, 111, 112, the
        // weapon swing for the swinging kinds, no body for the others.
        for (u32 k = 5; k <= 115; k++) {
            // A zero entry means no start-up body, as for kind 50. The table begins at kind 5, so
            // kind 6 is the word at byte 4.
            u32 to = 0;
            if (k == 5 || k == 90 || k == 111 || k == 112) to = at(S.SesWeaponStartSwing);
            if ((k >= 6 && k <= 8) || (k >= 83 && k <= 88) || (k >= 107 && k <= 109) || (k >= 113 && k <= 115))
                to = at(S.SesWeaponStartWeapon);
            wr32(c, at(S.SesWeaponStartTbl) + 4 * (k - 5), to);
        }
        // Each unit gets values of its own, so a wrong index shows: unit 2 has model slot 22,
        // second model 62, reference point (2, 0, 2) and position (0, 0, 7).
        for (u32 u = 0; u < 11; u++) {
            wr32(c, unit_rec(u), 20 + u);                       // model slot 20 + u
            wr32(c, at(S.SesUnitSubModelTbl) + 4 * u, 60 + u);  // second model 60 + u
            for (u32 k = 0; k < 3; k++) {
                wr32(c, at(S.SesFaceRefPos) + 12 * u + 4 * k, float_bits(k == 1 ? 0.0f : (float)u));
                wr32(c, motion_rec(u) + 40 + 4 * k, float_bits(k == 2 ? (float)u + 5.0f : 0.0f));
            }
            // The effect numbers start at 255, which differs from the 70 and 71 that the faked
            // registration hands out.
            M::effect0.set(c, motion_rec(u), 255);
            M::effect4.set(c, motion_rec(u), 255);
            M::effect2.set(c, motion_rec(u), 255);
        }
        party(0, 0, 1);
        // A second unit on the party's side, for the cases where the attack is aimed at its own
        // side.
        party(2, 1, 2);
        weapon(ITEM, PART, 1, 3, 0);
    }

    // The item's part row: swing class, weapon class and number of hits;
    // unit 0's Vrek holds it in the hands.
    void weapon(u16 item, u16 part, u8 swing_class, u8 hits, u8 weapon_class) {
        // The routine reaches the weapon's data in two steps: the item record gives the part
        // number, and the part number indexes both the swing class table and the equip record.
        GlbItemRec::index.set(c, GlbItemRec::at(item), part);
        wr8(c, at(S.SesWeaponClassTbl) + part, swing_class);
        GlbEquipRec::hits.set(c, GlbEquipRec::at(part), hits);
        GlbEquipRec::weaponDisplay.set(c, GlbEquipRec::at(part), weapon_class);
        u32 list = GlbVrekRec::at(1) + GlbVrekRec::equip;
        // An equip entry is two halfwords, the place and then the item. Place 0 is the hands.
        wr16(c, list, 0);
        wr16(c, list + 2, item);
    }
    // The step (number 1, after step 0 by unit 3 with item 0) and its
    // record.
    u8 attack(u16 kind, u8 unit, u8 second, u16 a = ITEM, u16 b = 0, float delay = 0.0f) {
        // The step before belongs to another unit with another item, so by default the attack does
        // not count as the same weapon used again.
        step(0, 3, 0, 4);
        step(1, unit, second, kind, a, b);
        // With the view bit clear the start-up has to bring the unit back, which is why
        // SES_ChangeHandModel appears in the weapon swing logs. A test that wants the unit in view
        // sets the bit after this call.
        B3DModel::flags.set(c, model(20 + unit), 0);  // out of view
        return seq_start(S.SES_PlayWeaponAttackSeq,
                         {.unit = unit, .second = second, .kind = kind, .a = a, .b = b, .step = 1, .delay = delay});
    }
    u32 step_rec(u32 n) const { return SesStepRec::at(at(S.SesStepTbl), n); }
    // Runs the routine once per answer of SES_NextMotionAnim.
    void play(u8 i, std::initializer_list<s32> answers) {
        for (s32 a : answers) {
            anim.push_back(a);
            run(S.SES_PlayWeaponAttackSeq, {i});
        }
        // A run that does not ask for the next animation leaves its answer behind, and this
        // catches it.
        EXPECT_TRUE(anim.empty());
    }
    // The calls to the logged functions, as "Name(a, b, ...)".
    Log log() const {
        // Calls stay in the order they were made, so comparing whole logs also checks the order.
        // Arguments print as signed words: a charge of -2 reads -2, while the halfword 0xFFFF
        // reads 65535.
        Log v;
        for (const FakeCall& f : calls) {
            auto it = names.find(f.addr);
            if (it == names.end()) continue;
            std::string s = it->second.first + "(";
            for (u32 k = 0; k < it->second.second; k++) s += (k ? ", " : "") + std::to_string((s32)f.a[k]);
            v.push_back(s + ")");
        }
        return v;
    }
    // The logged calls to the functions of `wanted` only.
    Log log_of(std::initializer_list<const char*> wanted) const {
        Log v;
        for (const std::string& s : log())
            for (const char* w : wanted)
                if (s.rfind(std::string(w) + "(", 0) == 0) v.push_back(s);
        return v;
    }
    // Function address to its name and the number of arguments to print.
    std::map<u32, std::pair<std::string, u32>> names;
    std::deque<s32> anim;
    std::vector<s32> params;
    s32 kakuto = 0;
};

TEST_F(WeaponAttackTest, KindNinetyPlaysItsSwingWithoutCameraOrMessage) {
    kakuto = 1;
    u8 i = attack(90, 0, 6);
    // One call each for the start-up, a next animation and the motion's end. The log holds all
    // three together, and the trail that was started is ended before the standard motion returns.
    play(i, {0, 1, 2});
    EXPECT_EQ(log(), (Log{"SES_RgstSound(277, 5)", "SES_SetMotion(0, 33)", "SEF_WeaponLocasDispStart(0)",
                          "SEF_WeaponLocasDispEnd(0)", "SES_SetMotion(0, 0)"}));
    EXPECT_EQ(seq_count(), 0);

    // An enemy with motions of its own swings motion 11.
    calls.clear();
    seq_reset();
    kakuto = 0;
    enemy_model_kind[6] = 2;
    i = attack(90, 6, 0);
    // One answer of 2 takes the record through start-up and finish in the same call, because kind
    // 90 has no hit frame to wait for. With kakuto at 0 there is no trail to start or end.
    play(i, {2});
    EXPECT_EQ(log(), (Log{"SES_RgstSound(277, 5)", "SES_SetMotion(6, 11)", "SES_SetMotion(6, 0)"}));
}

TEST_F(WeaponAttackTest, TheSwingSoundAndTheMeleeTrailFollowTheSwingClass) {
    // The trail of a loaded melee weapon comes for classes 0-9 and those
    // that read negative as a signed byte less one (129 and above).
    struct Case {
        // Worked through for the trail: 129 less one is 0x80, which reads -128 and passes, but 128
        // less one is 127 and fails. Class 9 gives 8 and passes, class 10 gives 9 and fails.
        u8 cls;
        s32 sound;  // -1 none
        bool trail;
    } cases[] = {{0, 293, true},  {200, 293, true}, {129, 293, true}, {128, 277, false}, {1, 277, true},
                 {9, 278, true},  {10, -1, false},  {11, -1, false},  {12, 277, false},  {13, 277, false}};
    kakuto = 1;
    for (const Case& k : cases) {
        calls.clear();
        seq_reset();
        wr8(c, at(S.SesWeaponClassTbl) + PART, k.cls);
        play(attack(5, 0, 6), {0});
        auto s = calls_to(fn(S.SES_RgstSound));
        // Fatal on purpose, since s[0] is read next and the list may be empty.
        ASSERT_EQ(s.size(), k.sound < 0 ? 0u : 1u) << (int)k.cls;
        if (k.sound >= 0) {
            EXPECT_EQ(s[0].a[0], (u32)k.sound) << (int)k.cls;
        }
        EXPECT_EQ(calls_to(fn(S.SEF_WeaponLocasDispStart)).size(), k.trail ? 1u : 0u) << (int)k.cls;
    }
}

TEST_F(WeaponAttackTest, TheSwingStartsCameraOrMessageByTheStepsBits) {
    // Bit 0x10 alone changes the message from 97 to 112. With bit 0x02 added the camera starts
    // first and the message becomes 103.
    struct Case {
        u8 bits;
        Log calls;
        std::vector<s32> params;
    } cases[] = {
        {0x00, {"INFOW_Open(97)"}, {-1}},
        {0x10, {"INFOW_Open(112)"}, {-1}},
        {0x12, {"SEC_StartEnshutsuCamera(42, 0, 6, 300, 0)", "INFOW_Open(103)"}, {-1}},
    };
    for (const Case& k : cases) {
        calls.clear();
        params.clear();
        seq_reset();
        u8 i = attack(5, 0, 6);
        // Written after attack(), which fills in step 1 itself.
        SesStepRec::action.set(c, step_rec(1), k.bits);
        play(i, {0});
        Log l = log();
        // The first two entries are the swing's sound and motion, the same in each case. What
        // follows depends on the bits.
        EXPECT_EQ(Log(l.begin() + 2, l.end()), k.calls) << (int)k.bits;
        EXPECT_EQ(params, k.params);
    }
    // Left by the last case, the one that starts a camera: the fake's answer is kept.
    EXPECT_EQ(rd8(c, at(S.SesWeaponCameraResult)), 5);
}

TEST_F(WeaponAttackTest, KindsEightyThreeToEightyFiveEndAtTheAnimationAfterTheirHit) {
    u8 i = attack(84, 0, 6, ITEM, 5);
    // The first call is the start-up and the second the hit frame. Both weapons hit there, the
    // second logged as 0x8000 + 5 = 32773, and the record stays in use until the next animation.
    play(i, {0, 1});
    EXPECT_EQ(log(), (Log{"SEC_StartEnshutsuCamera(21, 0, 0, 300, 0)", "SES_SetMotion(0, 40)",
                          "SEF_WeaponEraseCustomVREK(0, 0)", "SES_ChangeHandModel(0, 1)",
                          "SES_RgstWeaponHitEffect(6, 0, 300)", "SES_RgstWeaponHitEffect(6, 0, 32773)",
                          "SES_PlayMotionAnim(0, 1, 0, 3, 255)"}));
    EXPECT_EQ(seq_count(), 1);
    calls.clear();
    play(i, {1});
    EXPECT_EQ(log(), (Log{"SES_SetMotionActive(0, 1)"}));
    EXPECT_EQ(seq_count(), 0);
}

TEST_F(WeaponAttackTest, TheReleaseComesAtTheHitButNeverForKinds113To115) {
    // The expected next is 254 once the record has let the engine go on, 255 while it has not, and
    // 1 when a follower was started behind it. The follow byte becomes 46 only in released cases
    // of class 15 or 17.
    struct Case {
        u16 kind;
        u8 release, weapon_class;
        bool follower;
        u8 next, follow;
    } cases[] = {{6, 1, 15, false, 254, 46}, {6, 1, 3, false, 254, 0},  {6, 0, 15, false, 255, 0},
                 {114, 1, 17, false, 255, 0}, {6, 1, 17, true, 1, 46}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " class " << (int)k.weapon_class);
        calls.clear();
        seq_reset();
        wr8(c, at(S.SesWeaponRelease), k.release);
        wr8(c, at(S.SesWeaponSwingFollow), 0);
        // Bit 0x20 is set beside the class and must not change the result: class 17 is stored as
        // 0x31 and still gives 46, and class 3 as 0x23 still gives 255.
        GlbEquipRec::weaponDisplay.set(c, GlbEquipRec::at(PART), (u8)(0x20 | k.weapon_class));
        u8 i = attack(k.kind, 0, 6);
        // The follower is there only to be linked. play() runs the weapon routine alone, so its
        // delay never counts down here.
        if (k.follower) seq_start(S.SES_PlayActionEndSeq, {.delay = 5.0f});
        play(i, {1});
        EXPECT_EQ(seq_next(i), k.next);
        EXPECT_EQ(rd8(c, at(S.SesWeaponSwingFollow)), k.follow);
        auto m = calls_to(fn(S.SES_PlayMotionAnim));
        ASSERT_EQ(m.size(), 1u);
        // The last argument follows the weapon class in each case, including those where nothing
        // is released.
        EXPECT_EQ(m[0].a[4], k.weapon_class == 3 ? 255u : 46u);
    }
}

TEST_F(WeaponAttackTest, Kinds107To109ShowTheirMessageFirstAndClearTheSelector) {
    // For these kinds the step's second value picks the message and is not a second weapon: the
    // log has one hit effect, for item 300, even when b is 29. A value such as 30 opens no
    // message.
    struct Case {
        u16 b;
        Log first;
    } cases[] = {{29, {"INFOW_Open(111)"}}, {31, {"INFOW_Open(110)"}}, {33, {"INFOW_Open(109)"}}, {30, {}}};
    for (const Case& k : cases) {
        calls.clear();
        seq_reset();
        u8 i = attack(108, 0, 6, ITEM, k.b);
        // Set before the run so that the 0 expected afterwards shows the start-up cleared it.
        wr8(c, at(S.SesWeaponSpecialSwing), 1);
        play(i, {0});
        Log want = k.first;
        for (const char* s : {"SEC_StartEnshutsuCamera(41, 0, 0, 300, 0)", "SES_RgstWeaponHitEffect(14, 0, 300)",
                              "SES_SetMotion(0, 69)", "SES_PlayMotionAnim(0, 1, 0, 1, 10)",
                              "SEF_WeaponEraseCustomVREK(0, 0)", "SES_ChangeHandModel(0, 1)"})
            want.push_back(s);
        EXPECT_EQ(log(), want) << k.b;
        EXPECT_EQ(H::id2.get(c, seq_rec(i)), 0);
        EXPECT_EQ(rd8(c, at(S.SesWeaponSpecialSwing)), 0);
    }
}

TEST_F(WeaponAttackTest, ASecondWeaponHitsWithBit15) {
    u8 i = attack(87, 0, 6, ITEM, 7);
    GlbEquipRec::weaponDisplay.set(c, GlbEquipRec::at(PART), 17);
    // With weapon kind 1 the start-up shows part 12. With kind 0 the same attack would erase the
    // weapon.
    weapon_kind[ITEM] = 1;
    // A single frame is enough, because kind 87 registers its hits during the start-up. Kind 6
    // below needs the answer 1 for its hit frame.
    play(i, {0});
    EXPECT_EQ(log(), (Log{"SEC_StartEnshutsuCamera(39, 0, 0, 300, 0)", "SES_RgstWeaponHitEffect(6, 0, 300)",
                          "SES_RgstWeaponHitEffect(6, 0, 32775)", "SES_SetMotion(0, 40)",
                          "SES_PlayMotionAnim(0, 1, 0, 3, 46)", "SEF_WeaponDispChange(0, 12, 1, 1, 1)",
                          "SES_ChangeHandModel(0, 1)"}));
    // At the hit frame of kind 6 both weapons hit with mode 2.
    calls.clear();
    seq_reset();
    i = attack(6, 0, 6, ITEM, 7);
    play(i, {1});
    auto h = calls_to(fn(S.SES_RgstWeaponHitEffect));
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].a[0], 2u);
    EXPECT_EQ(h[1].a[2], 0x8007u);
}

TEST_F(WeaponAttackTest, TheSameWeaponAgainIsErasedBeforeItIsShown) {
    weapon_kind[ITEM] = 1;
    u8 i = attack(86, 0, 6);
    // Replaces the step that attack() placed before this one. Unit, kind and item now match, which
    // adds the erase call to the usual display call.
    step(0, 0, 6, 86, ITEM);  // the step before: the same unit and weapon
    play(i, {0});
    Log l = log();
    EXPECT_EQ(std::count(l.begin(), l.end(), "SEF_WeaponEraseCustomVREK(0, 1)"), 1);
    EXPECT_EQ(std::count(l.begin(), l.end(), "SEF_WeaponDispChange(0, 12, 1, 1, 1)"), 1);
}

TEST_F(WeaponAttackTest, TheWeaponSwingTakesItsCameraMessageAndMotion) {
    // Kind 6 against an enemy: camera 0 with the step's variant, message 89
    // with the item number; the weapon stays shown with the continue byte.
    wr8(c, at(S.SesWeaponContinue), 1);
    weapon_kind[ITEM] = 1;
    // Bit 15 of the item number must be dropped: the camera and the message parameter both receive
    // 300.
    u8 i = attack(6, 0, 6, 0x8000 | ITEM);
    SesStepRec::flags.set(c, step_rec(1), 0x03);
    play(i, {0});
    EXPECT_EQ(log(), (Log{"SEC_StartEnshutsuCamera(0, 0, 0, 300, 3)", "INFOW_Open(89)", "SES_SetMotion(0, 40)",
                          "SEF_WeaponDispChange(0, 12, 1, 1, 0)", "SES_ChangeHandModel(0, 1)"}));
    EXPECT_EQ(params, (std::vector<s32>{ITEM}));

    // With the continue byte the swing plays on past its next animation and
    // ends with the motion's end, the held weapon shown again.
    calls.clear();
    // The first 1 is the hit frame and the second the next animation, which a swing without the
    // continue byte would stop at.
    play(i, {1, 1});
    EXPECT_EQ(seq_count(), 1);
    EXPECT_TRUE(calls_to(fn(S.SES_SetMotionActive)).empty());
    calls.clear();
    play(i, {2});
    EXPECT_EQ(log(), (Log{"SEF_WeaponDispChange(0, 12, 1, 0, 0)"}));
    EXPECT_EQ(seq_count(), 0);

    // Without it the swing stops at the next animation after the hit.
    calls.clear();
    seq_reset();
    wr8(c, at(S.SesWeaponContinue), 0);
    // Unit 2 is on the attacker's own side, so the camera is 42 where an enemy target gave 0.
    i = attack(7, 0, 2);
    SesStepRec::action.set(c, step_rec(1), 0x02);
    play(i, {1, 1});
    Log l = log();
    EXPECT_EQ(l.front(), "SEC_StartEnshutsuCamera(42, 0, 0, 300, 0)");
    EXPECT_EQ(std::count(l.begin(), l.end(), "INFOW_Open(103)"), 1);
    EXPECT_EQ(l.back(), "SES_SetMotionActive(0, 1)");
    EXPECT_EQ(seq_count(), 0);
}

// The second unit's side is read off its number: 255 (no unit) stands with
// the enemies, so an enemy's swing at it takes the own-side camera 42 and a
// party unit's the camera 0.
TEST_F(WeaponAttackTest, ASecondUnitOf255StandsOnTheEnemySide) {
    enemy(0, 40, 1000, 3);
    // The same target number is used from both sides, so only the attacker's side can change the
    // camera.
    for (u8 unit : {6, 0}) {
        calls.clear();
        seq_reset();
        play(attack(7, unit, 255), {0});
        std::string cam = unit == 6 ? "42" : "0", u = std::to_string(unit);
        EXPECT_EQ(log_of({"SEC_StartEnshutsuCamera"}),
                  (Log{"SEC_StartEnshutsuCamera(" + cam + ", " + u + ", " + u + ", 300, 0)"}));
    }
}

TEST_F(WeaponAttackTest, AnEnemyWithMotionsOfItsOwnSwingsByItsWeaponsPlace) {
    enemy(0, 40, 1000, 3);
    u32 list = GlbEnemyVrekRec::at(3) + GlbEnemyVrekRec::equip;
    // place0 is the place in the first equip entry, and held_at the entry that holds the weapon.
    // There are six entries, so 9 means that none of them holds it, and the motion is then 19.
    struct Case {
        u16 place0;
        u32 held_at;
        u32 motion;
    } cases[] = {{0, 2, 15}, {4, 2, 16}, {0, 9, 19}};
    for (const Case& k : cases) {
        calls.clear();
        seq_reset();
        enemy_model_kind[6] = 2;
        for (u32 e = 0; e < 6; e++) {
            wr16(c, list + 4 * e, e == 0 ? k.place0 : 3);
            wr16(c, list + 4 * e + 2, e == k.held_at ? ITEM : 1);
        }
        play(attack(6, 6, 0), {0});
        EXPECT_EQ(calls_to(fn(S.SES_SetMotion)).at(0).a[1], k.motion);
        EXPECT_TRUE(calls_to(fn(S.SEF_WeaponDispChange)).empty());
        EXPECT_TRUE(calls_to(fn(S.SEF_WeaponEraseCustomVREK)).empty());
    }
}

TEST_F(WeaponAttackTest, TheUnitComesBackIntoViewWithItsLastingEffects) {
    // The shown bits ask for the lasting effects, which are registered again as functions 30 and
    // 31. Their answers, 70 and 71, must end up in effect0 and effect4.
    M::shown.set(c, motion_rec(0), 0x07);
    play(attack(6, 0, 6), {0});
    EXPECT_EQ(B3DModel::flags.get(c, model(20)) & 1, 1);
    EXPECT_EQ(B3DModel::flags.get(c, model(60)) & 1, 1);
    auto r = calls_to(fn(S.SEF_FuncRgst));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].a[0], 30u);
    EXPECT_EQ(r[1].a[0], 31u);
    EXPECT_EQ((s32)r[1].a[6], -1);
    EXPECT_EQ(M::effect0.get(c, motion_rec(0)), 70);
    EXPECT_EQ(M::effect4.get(c, motion_rec(0)), 71);

    // A unit already in view is left as it is.
    calls.clear();
    seq_reset();
    u8 i = attack(6, 0, 6);
    // attack() clears the view bit, so it has to be set again before the run.
    B3DModel::flags.set(c, model(20), 1);
    play(i, {0});
    EXPECT_TRUE(calls_to(fn(S.SES_ChangeHandModel)).empty());
}

TEST_F(WeaponAttackTest, TheWeaponWithASecondModelSwingsItAndStopsItAtTheFinish) {
    weapon(608, PART, 12, 1, 0);
    // The duration is filed under animation 34 and must come back out of the model record as 42.0.
    anim_duration[34] = 42.0f;
    u8 i = attack(5, 0, 6, 608);
    play(i, {0});
    u32 m = model(34);
    EXPECT_EQ(B3DModel::flags.get(c, m) & 2, 2);
    EXPECT_EQ(B3DModel::currentAnim.get(c, m), 34);
    EXPECT_EQ(B3DModel::t1.get(c, m), 42.0f);
    EXPECT_EQ(B3DModel::t2.get(c, m), 0.0f);
    EXPECT_EQ(B3DModel::t3.get(c, m), 1.0f);
    EXPECT_EQ(M::flags.get(c, motion_rec(0)) & 0x40, 0x40);
    EXPECT_EQ(calls_to(fn(S.SES_RgstSound)).at(0).a[0], 277u);
    // The motion's end stops the second model too: its run bit and the motion's 0x40 bit were both
    // set at the start and must both be clear.
    play(i, {2});
    EXPECT_EQ(B3DModel::flags.get(c, m) & 2, 0);
    EXPECT_EQ(M::flags.get(c, motion_rec(0)) & 0x40, 0);
    EXPECT_EQ(seq_count(), 0);
}

TEST_F(WeaponAttackTest, KindFiveEndsInTheDownMotionAfterADefeat) {
    // With this byte set, the finish picks motion 9 in place of the standard motion 0.
    wr8(c, at(S.SesUnitPosture), 1);
    play(attack(5, 0, 6), {0, 2});
    EXPECT_EQ(calls_to(fn(S.SES_SetMotion)).back().a[1], 9u);
}

TEST_F(WeaponAttackTest, AKindWithoutABodyWaitsForItsHitFrameWhateverItsWorkByteHeld) {
    // The record's work byte comes from the pool as a former routine left it.
    u8 i = attack(50, 0, 6);
    H::work.set(c, seq_rec(i), 0x01);
    // The motion's end alone does not finish the record while its hit is still pending. Taking the
    // stale 0x01 at its word would free it here.
    play(i, {2});
    EXPECT_EQ(seq_count(), 1);
    play(i, {1, 2});
    EXPECT_EQ(seq_count(), 0);
    EXPECT_EQ(calls_to(fn(S.SES_SetMotion)).back().a[1], 0u);
}

TEST_F(WeaponAttackTest, APartyUnitTurnsTowardAUnitOfItsOwnSide) {
    // Unit 0 at (0, 0, 5) with its reference point (0, 0, 0): A = (0, 0, -1);
    // unit 2's point (2, 0, 2): B = (2, 0.3, -3) normalised.
    struct Case {
        u16 kind;
        u8 unit, second, request;
        float frames;
    } cases[] = {{5, 0, 2, 0, 20.0f}, {6, 0, 2, 1, 16.0f}, {6, 0, 2, 0, 0.0f}, {5, 0, 0, 0, 0.0f},
                 {6, 0, 0, 1, 0.0f},  {5, 0, 6, 0, 0.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " toward " << (int)k.second);
        seq_reset();
        u32 m = motion_rec(k.unit);
        // The motion record is used again by each case, so a turn left by the one before is
        // removed first.
        M::flags.set(c, m, 0);
        M::turnTime.set(c, m, 0.0f);
        wr8(c, at(S.SesWeaponTurnReq), k.request);
        play(attack(k.kind, k.unit, k.second), {0});
        EXPECT_EQ(M::turnTime.get(c, m), k.frames);
        if (k.frames == 0.0f) continue;
        float bx = 2.0f, by = 0.3f, bz = -3.0f;
        float len = std::sqrt(bx * bx + by * by + bz * bz);
        // A and B meet at the arc cosine of 3 / 3.618, about 34 degrees or 0.0944 of a full turn.
        // Over 20 frames that is a rate of about -0.0047 per frame, and over 16 about -0.0059.
        float t = std::acos(-bz / len) / 6.2831855f;  // B.x > 0 for a party unit: negative
        EXPECT_NEAR(M::turnRate.get(c, m), -t / k.frames, 1e-6f);
    }
}

TEST_F(WeaponAttackTest, AUnitOnItsOwnTurnPointMakesNoTurn) {
    // Unit 0 stands on its reference point: the vector to it has no length.
    for (u32 k = 0; k < 3; k++) wr32(c, motion_rec(0) + 40 + 4 * k, 0);
    M::flags.set(c, motion_rec(0), 0);
    play(attack(5, 0, 2), {0});
    EXPECT_EQ(M::flags.get(c, motion_rec(0)) & 0x4, 0);
    EXPECT_EQ(M::turnTime.get(c, motion_rec(0)), 0.0f);
}

TEST_F(WeaponAttackTest, APartyUnitsChargeGaugeTakesTheStepsCharge) {
    // Three conditions in turn: the step says the charge changed, it says it did not, and the unit
    // is an enemy. Only the first may reach the gauge.
    struct Case {
        u8 unit, changed;
        s8 charge;
        Log calls;
    } cases[] = {{0, 1, -2, {"SNTZENEIW_ChangeCharge(0, -2)"}}, {0, 0, 4, {}}, {6, 1, 4, {}}};
    for (const Case& k : cases) {
        calls.clear();
        seq_reset();
        u8 i = attack(50, k.unit, 1);
        SesStepRec::byte1.set(c, step_rec(1), k.changed);
        // The charge is kept in one byte, so -2 is stored as 0xFE and has to be extended with its
        // sign to be passed on as -2.
        SesStepRec::byte2.set(c, step_rec(1), (u8)k.charge);
        play(i, {0});
        Log l = log(), charge;
        for (const std::string& s : l)
            if (s.rfind("SNTZENEIW", 0) == 0) charge.push_back(s);
        EXPECT_EQ(charge, k.calls);
        EXPECT_EQ(seq_phase(i), 1);
    }
}

TEST_F(WeaponAttackTest, TheStartDelayIsTestedBeforeItIsLowered) {
    // 2.0 frames at a frame step of 1.0: the start-up runs in the third call.
    u8 i = attack(5, 0, 6, ITEM, 0, 2.0f);
    // The first call finds 2.0 and lowers it to 1.0, the second finds 1.0 and lowers it to 0.
    // run() is used directly because no animation answer is due while the delay lasts.
    run(S.SES_PlayWeaponAttackSeq, {i});
    run(S.SES_PlayWeaponAttackSeq, {i});
    EXPECT_TRUE(calls_to(fn(S.SES_SetMotion)).empty());
    EXPECT_EQ(seq_phase(i), 0);
    play(i, {0});
    EXPECT_EQ(calls_to(fn(S.SES_SetMotion)).size(), 1u);
    EXPECT_EQ(seq_phase(i), 1);
}

TEST_F(WeaponAttackTest, TheWeaponShownDuringTheSwingFollowsKindContinueByteAndWeaponKind) {
    // The last argument of the display call is 0 only for kinds 6 and 7 with the continue byte
    // set. Kind 113 ignores that byte. Part 65535 stands for no part, when weapon kind 0 leaves
    // nothing to show.
    struct Case {
        u16 kind;
        u8 cont;
        s32 weapon_kind;
        Log shown;
    } cases[] = {
        {6, 1, 0, {"SEF_WeaponDispChange(0, 65535, 1, 1, 0)"}},
        {6, 0, 0, {"SEF_WeaponEraseCustomVREK(0, 0)"}},
        {87, 1, 0, {"SEF_WeaponEraseCustomVREK(0, 1)"}},
        {113, 1, 0, {"SEF_WeaponEraseCustomVREK(0, 0)"}},
        {113, 1, 1, {"SEF_WeaponDispChange(0, 12, 1, 1, 1)"}},
        {7, 1, 1, {"SEF_WeaponDispChange(0, 12, 1, 1, 0)"}},
        {7, 0, 1, {"SEF_WeaponDispChange(0, 12, 1, 1, 1)"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " continue " << (int)k.cont << " weapon kind "
                                        << k.weapon_kind);
        calls.clear();
        seq_reset();
        wr8(c, at(S.SesWeaponContinue), k.cont);
        weapon_kind[ITEM] = k.weapon_kind;
        play(attack(k.kind, 0, 6), {0});
        EXPECT_EQ(log_of({"SEF_WeaponDispChange", "SEF_WeaponEraseCustomVREK"}), k.shown);
    }
}

TEST_F(WeaponAttackTest, TheFinishRestoresTheHeldWeaponAndTheStandardMotionByKind) {
    // Each run: the start-up, the hit frame where one is pending (1), then
    // the frames up to the finish: the motion's end (2), or a stop at the
    // next animation (1) for the kinds that stop there.
    struct Case {
        u16 kind;
        u8 cont;
        bool holds;  // unit 0 holds a weapon in its hands
        bool hit;
        std::vector<s32> after_hit;
        Log finish;
    } cases[] = {
        {114, 1, true, true, {2}, {"SEF_WeaponDispChange(0, 12, 1, 0, 0)", "SES_SetMotion(0, 0)"}},
        {114, 1, false, true, {2}, {"SEF_WeaponDispChange(0, 65535, 1, 0, 0)", "SES_SetMotion(0, 0)"}},
        {114, 0, true, true, {1, 2}, {"SES_SetMotion(0, 0)"}},
        {6, 1, true, true, {1, 2}, {"SEF_WeaponDispChange(0, 12, 1, 0, 0)"}},
        {86, 0, true, false, {1}, {"SES_SetMotionActive(0, 1)"}},
        {112, 0, true, false, {2}, {"SES_SetMotion(0, 0)"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " continue " << (int)k.cont << " holds " << k.holds);
        calls.clear();
        seq_reset();
        wr8(c, at(S.SesWeaponContinue), k.cont);
        u8 i = attack(k.kind, 0, 6);
        // Changes the places and leaves the items alone. Place 2 in all six entries means nothing
        // is held in the hands, and the finish then shows part 65535.
        for (u32 e = 0; e < 6; e++) wr16(c, GlbVrekRec::at(1) + GlbVrekRec::equip + 4 * e, k.holds && e == 0 ? 0 : 2);
        play(i, {0});
        if (k.hit) play(i, {1});
        // Drops the calls of the start-up and the hit frame, so the comparison covers the finish
        // alone.
        calls.clear();
        for (s32 r : k.after_hit) play(i, {r});
        EXPECT_EQ(log_of({"SEF_WeaponDispChange", "SES_SetMotion", "SES_SetMotionActive"}), k.finish);
        EXPECT_EQ(seq_count(), 0);
    }
}

}  // namespace
