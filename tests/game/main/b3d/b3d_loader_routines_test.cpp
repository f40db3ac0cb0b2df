// The enemy-camera and robot-part routines: the enemy scan, the last enemy
// deciding, the join and removal cases, the part index limit and the
// stock units, and cases entered from outside.
#include "support/game/main/b3d/b3d_fixture.h"

namespace {
// Checks which calls the enemy-camera and part routines make for data written straight into guest
// memory. The routines pick their cases from tables of code addresses, so a test first writes the
// address of the case it wants into the table entry that its kind, part or position selects. Eight
// B3D calls are replaced by recorders that write one text line each to a shared log, and tests
// compare the whole log, order included. Part joins read the requested numbers and removals the
// loaded ones.
constexpr u32 ENEMIES = 0x1FEFF54, ENEMY_RECORDS = 0x1FEFFB0, ENEMY_UNITS = 0x1FF8AE8;
constexpr u32 WORK = 0x00A10000;
}

class LoaderRoutinesTest : public B3DFixture {
protected:
    std::vector<std::string> log;
    // The recorders are lambdas without captures, kept as plain function pointers, so this static
    // pointer is their only way to the running test's log.
    static inline LoaderRoutinesTest* current = nullptr;
    void SetUp() override {
        B3DFixture::SetUp();
        current = this;
        // 0xFFFF marks an empty enemy entry; another value would be followed as an enemy number.
        for (u32 e = 0; e < 5; e++) st<u16>(c, ENEMIES + 2 * e, 0xFFFF);
#define PARTS_LOG(name, n)                                                           \
    main_calls.name = [](EeCtx* c) {                                            \
        std::string s = #name;                                                       \
        for (int i = 0; i < n; i++) s += " " + std::to_string(arg<s32>(c, i));      \
        LoaderRoutinesTest::current->log.push_back(s.substr(4));                        \
        ret(c, 1);                                                                   \
    };
        PARTS_LOG(B3D_AddGeometry, 4)
        PARTS_LOG(B3D_RemoveGeometry, 2)
        PARTS_LOG(B3D_DelModel, 1)
        PARTS_LOG(B3D_JointModel, 4)
        PARTS_LOG(B3D_RemoveChildModel, 1)
        PARTS_LOG(B3D_DelTextureDictionary, 1)
        PARTS_LOG(B3D_ModelSetNodeDisp, 3)
        PARTS_LOG(B3D_ModelSetNodeAlpha, 3)
#undef PARTS_LOG
    }
    // main_calls outlives the test, so leaving the recorders in place would let later tests write
    // through a dead fixture.
    void TearDown() override {
        main_calls = main_call_defaults;
        B3DFixture::TearDown();
    }
    // Enemy slot e is enemy number en, whose unit k has `kind`.
    void enemy(u32 e, u16 en, s16 k, u16 kind) {
        // Three hops: the entry gives the number, the 20-byte record gives the unit at +2, and the
        // 100-byte unit gives the kind at +58. For enemy(0, 3, 7, 300) the unit index is at record
        // offset 62 and the kind at unit offset 758.
        st<u16>(c, ENEMIES + 2 * e, en);
        st<s16>(c, ENEMY_RECORDS + 20 * en + 2, k);
        st<u16>(c, ENEMY_UNITS + 100 * (u32)k + 58, kind);
    }
    // Each slot has 290 bytes: loaded numbers from +2 and requested ones from +34. The 32 bytes
    // between them hold sixteen parts, 0 to 15.
    void requested(s32 s, s32 p, u16 v) { st<u16>(c, LDVREK_PARTS_INFO + 290 * s + 34 + 2 * p, v); }
    void loaded(s32 s, s32 p, u16 v) { st<u16>(c, LDVREK_PARTS_INFO + 290 * s + 2 + 2 * p, v); }
    // A log line: the name without its "B3D_" and the arguments.
    std::string entry(const std::string& name, std::initializer_list<s32> args) {
        // Must build the same text as PARTS_LOG, or no comparison can match.
        std::string s = name.substr(4);
        for (s32 a : args) s += " " + std::to_string(a);
        return s;
    }
};

TEST_F(LoaderRoutinesTest, NoEnemyNoCamera) {
    SLCState::camFileNo.set(c, 731);
    SLCState::opCamera.set(c, 1);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SLC_HasEnemyCamera), 0);
    call(c, 0, addr_of::SLC_PickEnemyCamera);
    EXPECT_EQ(SLCState::camFileNo.get(c), 731);
    EXPECT_EQ(SLCState::opCamera.get(c), 1);
}

TEST_F(LoaderRoutinesTest, TheLastEnemyWins) {
    enemy(0, 3, 7, 300);
    enemy(1, 4, 8, 296);  // outside the kinds
    enemy(3, 5, 9, 310);
    // Both tables are indexed by kind minus 297: 300 is entry 3, 310 is entry 13, and 296 falls
    // before the first entry and is passed over. The first table serves the pick, the second the
    // question whether there is a camera.
    wr32(c, 0x3B8A90 + 4 * 3, 0x12ECB4);   // kind 300: camera 10
    wr32(c, 0x3B8A90 + 4 * 13, 0x12EDE0);  // kind 310: camera 25
    wr32(c, 0x3B8B70 + 4 * 3, 0x12EE9C);
    wr32(c, 0x3B8B70 + 4 * 13, 0x12EE94);
    call(c, 0, addr_of::SLC_PickEnemyCamera);
    EXPECT_EQ(SLCState::camFileNo.get(c), 892);
    EXPECT_EQ(SLCState::opCamera.get(c), 25);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SLC_HasEnemyCamera), 1);
    wr32(c, 0x3B8B70 + 4 * 13, 0x12EE9C);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SLC_HasEnemyCamera), 0);
    // The keep case changes nothing.
    wr32(c, 0x3B8A90 + 4 * 13, 0x12EDF8);
    // The scan runs afresh: kind 300 stores camera 10, then kind 310 keeps it, so the 25 from the
    // earlier call is gone.
    call(c, 0, addr_of::SLC_PickEnemyCamera);
    EXPECT_EQ(SLCState::opCamera.get(c), 10);
    // A word that names no case is jumped to.
    fake(0x00A70000, [](EeCtx* c) { ret(c, 77); });
    wr32(c, 0x3B8B70 + 4 * 3, 0x00A70000);
    // Kind 310 comes later and would answer 0, so 77 shows that the jumped-to code's result ends
    // the scan.
    EXPECT_EQ(call<s32>(c, 0, addr_of::SLC_HasEnemyCamera), 77);
}

TEST_F(LoaderRoutinesTest, CasesEnteredFromOutsideStop) {
    // This style starts the test program anew for the child instead of only forking the current
    // process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(call(c, 0, 0x12ED04u), "SLC_PickEnemyCamera\\+0x d4|entered from outside");
    EXPECT_DEATH(call(c, 0, 0x12E198u), "entered from outside");
}

TEST_F(LoaderRoutinesTest, IndexPastFifteen) {
    // Index 16 has no case, so only the closing step is left: the join deletes model 25, and the
    // removal deletes dictionary 22 * slot + part, here 22 + 16 = 38.
    call(c, 0, addr_of::LDVREK_JoinPart, WORK, 1, 16);
    EXPECT_EQ(log, (std::vector<std::string>{entry("B3D_DelModel", {25})}));
    log.clear();
    call(c, 0, addr_of::LDVREK_RemovePart, WORK, 1, 16);
    EXPECT_EQ(log, (std::vector<std::string>{entry("B3D_DelTextureDictionary", {38})}));
}

TEST_F(LoaderRoutinesTest, JoinRowsAndNodeFour) {
    wr32(c, 0x3B89D0 + 4 * 0, 0x12D550);  // part 0: case A
    requested(0, 0, 2);
    // Row 2 has nine bytes, and those at 0, 2 and 8 are set. The map below turns them into nodes
    // 11, 13 and 19, each added from model 25 to model 1.
    put(0x286FD8 + 9 * 2, {1, 0, 1, 0, 0, 0, 0, 0, 1});
    put(0x286FB0, {11, 12, 13, 14, 15, 16, 17, 18, 19});
    call(c, 0, addr_of::LDVREK_JoinPart, WORK, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{entry("B3D_AddGeometry", {1, 11, 25, 11}),
                                             entry("B3D_AddGeometry", {1, 13, 25, 13}),
                                             entry("B3D_AddGeometry", {1, 19, 25, 19}),
                                             entry("B3D_ModelSetNodeDisp", {1, 4, 1}),
                                             entry("B3D_DelModel", {25})}));
    LDVREK_JointFlag.set(c, 0, 1);
    log.clear();
    call(c, 0, addr_of::LDVREK_JoinPart, WORK, 0, 0);
    EXPECT_EQ(log.size(), 4u);  // node 4 left while the byte is set
}

TEST_F(LoaderRoutinesTest, WeaponJoinOfACharacterAndAStockUnit) {
    wr32(c, 0x3B89D0 + 4 * 7, 0x12D7AC);        // part 7: case G
    wr32(c, 0x3B8A10 + 4 * 2, 0x12D9A4);        // position 2: case I
    // Values from 6 up to the stock units stand for characters, so 9 is character 3, whose record
    // is 124 * 3 bytes into the array.
    st<u16>(c, WORK + 6 + 2 * 1, 6 + 3);        // slot 1: character 3
    u32 unit = 0x1FDEDA8 + 124 * 3 + 34 + 4 * 1;  // j = 1
    st<u16>(c, unit, 2);
    // The item number less 412 indexes the byte table: entry 5 gives 33, which is used for both
    // node arguments of the join.
    st<u16>(c, unit + 2, 412 + 5);
    wr8(c, 0x287970 + 5, 33);
    call(c, 0, addr_of::LDVREK_JoinPart, WORK, 1, 7);
    EXPECT_EQ(log, (std::vector<std::string>{entry("B3D_JointModel", {2, 23, 33, 33})}));  // model 25 stays
    // A stock unit: nothing at all.
    st<u16>(c, WORK + 6 + 2 * 1, 30);
    log.clear();
    call(c, 0, addr_of::LDVREK_JoinPart, WORK, 1, 7);
    EXPECT_TRUE(log.empty());
    wr32(c, 0x3B8A30 + 4 * 7, 0x12E0CC);  // removal case g
    call(c, 0, addr_of::LDVREK_RemovePart, WORK, 1, 7);
    EXPECT_TRUE(log.empty());  // and the dictionary stays
    // Position 6 or more: only model 25 goes.
    st<u16>(c, WORK + 6 + 2 * 1, 6 + 3);
    // Position 6 lies past the position cases, so nothing is joined and the loaded model is not
    // needed.
    st<u16>(c, unit, 6);
    call(c, 0, addr_of::LDVREK_JoinPart, WORK, 1, 7);
    EXPECT_EQ(log, (std::vector<std::string>{entry("B3D_DelModel", {25})}));
}

TEST_F(LoaderRoutinesTest, Body366AddsAndRemovesNodes40To43) {
    wr32(c, 0x3B89D0 + 4 * 6, 0x12DA08);  // part 6: case L
    wr32(c, 0x3B8A30 + 4 * 6, 0x12E198);  // removal case h
    st<u16>(c, WORK + 6, 6 + 1);          // slot 0: character 1
    u32 list = 0x1FDEDA8 + 124 * 1 + 82;
    st<u16>(c, list, 366);  // j = 0: the first entry is the item itself
    // Items are looked up from 351 on: 366 is entry 15 and gives node 6, the first geometry in
    // both logs.
    st<s16>(c, 0x287B40 + 2 * (366 - 351), 6);
    loaded(0, 0, 0xFFFF);
    LDVREK_JointFlag.set(c, 0, 1);
    call(c, 0, addr_of::LDVREK_JoinPart, WORK, 0, 6);
    EXPECT_EQ(log, (std::vector<std::string>{
                       entry("B3D_AddGeometry", {1, 6, 25, 6}), entry("B3D_AddGeometry", {1, 40, 25, 40}),
                       entry("B3D_AddGeometry", {1, 41, 25, 41}), entry("B3D_AddGeometry", {1, 42, 25, 42}),
                       entry("B3D_AddGeometry", {1, 43, 25, 43}), entry("B3D_DelModel", {25})}));
    EXPECT_EQ(LDVREK_JointFlag.get(c, 0), 0);
    log.clear();
    // The removal goes by the loaded number, so it is set here as a finished load would leave it.
    loaded(0, 6, 366);
    call(c, 0, addr_of::LDVREK_RemovePart, WORK, 0, 6);
    EXPECT_EQ(log, (std::vector<std::string>{
                       entry("B3D_RemoveGeometry", {1, 6}), entry("B3D_RemoveGeometry", {1, 40}),
                       entry("B3D_RemoveGeometry", {1, 41}), entry("B3D_RemoveGeometry", {1, 42}),
                       entry("B3D_RemoveGeometry", {1, 43}), entry("B3D_DelTextureDictionary", {6})}));
    EXPECT_EQ(LDVREK_JointFlag.get(c, 0), 1);
}

TEST_F(LoaderRoutinesTest, RemovalOfSubModels) {
    wr32(c, 0x3B8A30, 0x12DDF8);  // part 0: removal case a
    loaded(1, 0, 5);
    // Two bytes of row 5 are set, giving children 10 and 11: the unset middle byte leaves no gap.
    // The offset of 3 adds models 13 and 14, and each dictionary is the model number plus 28, such
    // as 38 for 10. The part's own dictionary, 22, goes last.
    put(LDVREK_LIGHT_ROWS + 3 * 5, {1, 0, 1});
    put(LDVREK_LightMode.addr, {0, 0, 2, 3});  // slot 1: state 2, offset 3
    call(c, 0, addr_of::LDVREK_RemovePart, WORK, 1, 0);
    EXPECT_EQ(log, (std::vector<std::string>{
                       entry("B3D_RemoveChildModel", {10}), entry("B3D_DelModel", {10}),
                       entry("B3D_DelTextureDictionary", {38}), entry("B3D_DelModel", {13}),
                       entry("B3D_DelTextureDictionary", {41}), entry("B3D_RemoveChildModel", {11}),
                       entry("B3D_DelModel", {11}), entry("B3D_DelTextureDictionary", {39}),
                       entry("B3D_DelModel", {14}), entry("B3D_DelTextureDictionary", {42}),
                       entry("B3D_DelTextureDictionary", {22})}));
    // The slot's state and offset are both cleared, so a second removal would not find the
    // sub-models again.
    EXPECT_EQ(LDVREK_LightMode.get(c, 2), 0);
    EXPECT_EQ(LDVREK_LightMode.get(c, 3), 0);
}
