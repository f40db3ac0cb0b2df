// The pending-event check, the door and box events, the looping field
// sound and the elevator.
#include <gtest/gtest.h>

#include <optional>

#include "game/fmap/field/field_records.h"
#include "support/game/fmap/npc/npc_fixture.h"

namespace {
using W = FMAP_TaskWork;
using AD = FMAP_AreaDir;

// Guest addresses, spaced 0x1000 apart so that no faked record runs into the next; the tests
// compare against them to tell which record a routine passed on.
constexpr u32 AREA = 0x1A00000, MODELS = 0x1A01000, NPCS = 0x1A02000, DOOR_MODEL = 0x1A03000,
              BOX_REC = 0x1A04000, DEST = 0x1A05000, RIDER_REC = 0x1A06000;

// Runs the event routines against a faked area: SetUp links the map data, the searches answer with
// whatever the test put in door_model and box, and the animation and sound calls are recorded in
// `calls` instead of being carried out. A test runs a routine, then reads back what it asked for
// through sound(), blend() or calls_to().
class FieldEventTest : public NpcFixture {
protected:
    u32 w = 0;
    u32 door_model = 0, box = 0;  // what the searches find (0 none)

    void SetUp() override {
        NpcFixture::SetUp();
        w = make_task();
        // Clears the area header, so a field that the test doesn't set reads as zero and not as
        // left-over memory.
        for (u32 k = 0; k < 0x100; k += 4) wr32(c, AREA + k, 0);
        AD::modelList.set(c, AREA, MODELS);
        AD::npcList.set(c, AREA, NPCS);
        W::areaHandle.set(c, w, 7);
        // Handle 7, set just above, is the one that leads to AREA; another handle gets 0xFFFFFFFF,
        // so a routine that looked up the wrong one would not reach the lists.
        fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, arg<s16>(c, 0) == 7 ? AREA : 0xFFFFFFFFu); });
        // The lambdas hold `this` and read the member when called, so a test can change door_model
        // or box between two runs without faking again.
        fake(fn(R.FMAP_MdlSerch), [this](EeCtx* c) { ret(c, door_model); });
        fake(fn(N.FMAP_SerchChunkID), [this](EeCtx* c) { ret(c, box); });
        fake(fn(R.FMAP_setAnimeBlend));
        fake(fn(R.FMAP_getDoorChunk));
        fake(addr_of::SNDDRV_StartSound);
        fake(addr_of::SNDDRV_StopSound);
        // Both sound tables: the image's entries, then the end entry.
        put_table(at(N.FMAP_DoorOpenSeTbl), {{2900, 300}, {2893, 301}});
        // Door 2893 is listed for opening but not here, which lets the closing cases show that the
        // two tables are read apart.
        put_table(at(N.FMAP_DoorCloseSeTbl), {{2900, 310}});
    }
    // An entry is 4 bytes, the door id and then the sound number. Id -1 ends the table, so `t`
    // needs room for one entry more than the list holds.
    void put_table(u32 t, std::initializer_list<std::pair<s16, u16>> entries) {
        for (auto [door, se] : entries) st<s16>(c, t, door), st<u16>(c, t + 2, se), t += 4;
        st<s16>(c, t, -1), st<u16>(c, t + 2, 0);
    }
    void map_kind(s8 k) { AD::areaKind.set(c, AREA, k); }
    // The calls past the area look-up.
    std::vector<FakeCall> effects() const {
        // Drops the area look-ups, which a routine may make before it decides to do nothing; what
        // is left is what it did to the field.
        std::vector<FakeCall> v;
        for (const FakeCall& k : calls)
            if (k.addr != fn(R.FMAP_maddress)) v.push_back(k);
        return v;
    }
    // The one sound started, if any.
    std::optional<u32> sound() {
        // EXPECT_LE doesn't stop the test: with two sounds it records a failure and the first one
        // is still returned.
        auto v = calls_to(addr_of::SNDDRV_StartSound);
        EXPECT_LE(v.size(), 1u);
        if (v.empty()) return std::nullopt;
        return (u32)v[0].a[0];
    }
    // The animation the one setAnimeBlend call started: record, number, speed.
    struct Blend {
        u32 rec;
        s16 no;
        float speed;
    };
    // The 1 in a[2] and the 0.0 in f[1] are checked here for every caller, so the tests compare
    // just the record, the number and the speed.
    std::optional<Blend> blend() {
        auto v = calls_to(fn(R.FMAP_setAnimeBlend));
        EXPECT_LE(v.size(), 1u);
        if (v.empty()) return std::nullopt;
        EXPECT_EQ(v[0].a[2], 1u) << "started afresh";
        EXPECT_EQ(v[0].f[1], 0.0f) << "no blend";
        return Blend{(u32)v[0].a[0], (s16)v[0].a[1], v[0].f[0]};
    }
};

// The check returns 1 when the record's first byte is not 0, but it copies the record either way:
// with first = 0 the result is 0 and bytes 1 to 59 still reach DEST.
TEST_F(FieldEventTest, PendingEventCheckCopiesTheWholeRecordAndKeepsIt) {
    for (u8 first : {0, 4}) {
        // Byte i holds i + 1, so a skipped or shifted byte shows up as a wrong value; byte 0 is
        // then replaced with the value under test.
        for (u32 i = 0; i < 60; i++) wr8(c, w + 24 + i, (u8)(i + 1));
        wr8(c, w + 24, first);
        // Fills four bytes more than the record holds, so a copy that ran past 60 bytes would
        // overwrite the 0xEE at +60.
        for (u32 i = 0; i < 64; i++) wr8(c, DEST + i, 0xEE);
        EXPECT_EQ(run(N.FMAP_IventChk, {DEST}), first ? 1 : 0);
        EXPECT_EQ(rd8(c, DEST), first);
        for (u32 i = 1; i < 60; i++) EXPECT_EQ(rd8(c, DEST + i), i + 1) << i;
        EXPECT_EQ(rd8(c, DEST + 60), 0xEE) << "60 bytes only";
        EXPECT_EQ(rd8(c, w + 24), first) << "the work keeps its record";
    }
}

// The table is searched first; a door it doesn't list gets its sound by map kind. In these cases
// kinds 0 and 2 give 264, kind 1 depends on the door (2889 gives 264, 2894 and 2897 give 265, 2898
// gives 263), and kinds 3 and -1 give none.
TEST_F(FieldEventTest, DoorSoundsComeFromTheTableElseTheMapKind) {
    struct Case {
        s8 kind;
        s16 door;
        std::optional<u32> se;
    } cases[] = {
        {1, 2889, 264}, {1, 2894, 265}, {1, 2897, 265}, {1, 2898, 263},     {1, 2800, 263},
        {0, 2894, 264}, {2, 2898, 264}, {3, 2898, std::nullopt},           {-1, 2889, std::nullopt},
        {3, 2900, 300},  // listed: whatever the map kind
        {1, 2893, 301},  // a listed door comes before the fallback of 2893
    };
    for (const Case& k : cases) {
        // sound() expects at most one start in the log, so the calls of the case before must go
        // first.
        calls.clear();
        map_kind(k.kind);
        EXPECT_EQ(run(N.FMAP_IventOpenDoor, {(u32)k.door, 0}), 1);
        EXPECT_EQ(sound(), k.se) << (int)k.kind << " " << k.door;
    }
    // Closing reads its own table, with the same fallbacks.
    const Case closing[] = {{3, 2900, 310}, {1, 2893, 264}, {1, 2895, 265}, {0, 3345, 264}};
    // Door 2893 gives 264 here but 301 on opening, since the closing table doesn't list it. Door
    // 3345 is the last id taken as a door.
    for (const Case& k : closing) {
        calls.clear();
        map_kind(k.kind);
        EXPECT_EQ(run(N.FMAP_IventCloseDoor, {(u32)k.door}), 1);
        EXPECT_EQ(sound(), k.se) << (int)k.kind << " " << k.door;
    }
}

// The animation number is the door id itself, and the routines differ in speed: 4 opens, -4 runs
// the same animation backward to close, and 1000 is the silent opening at once.
TEST_F(FieldEventTest, DoorsPlayTheirOwnAnimationForwardBackwardOrAtOnce) {
    map_kind(1);
    door_model = DOOR_MODEL;
    struct Case {
        const Off& row;
        float speed;
        bool sounds;
    } cases[] = {{N.FMAP_IventOpenDoor, 4.0f, true},
                 {N.FMAP_IventCloseDoor, -4.0f, true},
                 {N.FMAP_IventOpenDoor2, 1000.0f, false}};
    for (const Case& k : cases) {
        calls.clear();
        // 0x10000 + 3001 must act as door 3001; taken as a whole word it would be far above the
        // last door id and the result would be 0.
        EXPECT_EQ(run(k.row, {(u32)(0x10000 + 3001), 0}), 1) << k.row.name << ": the id's low 16 bits";
        auto serch = calls_to(fn(R.FMAP_MdlSerch));
        ASSERT_EQ(serch.size(), 1u);
        EXPECT_EQ((u32)serch[0].a[0], MODELS);
        EXPECT_EQ((s32)serch[0].a[1], -1);
        EXPECT_EQ((s32)serch[0].a[2], 3001);
        EXPECT_EQ((s32)serch[0].a[3], -1);
        auto b = blend();
        ASSERT_TRUE(b) << k.row.name;
        // The animation call gets an address 76 bytes into the model record found, not the record
        // itself; for boxes the offset is 84.
        EXPECT_EQ(b->rec, DOOR_MODEL + 76);
        EXPECT_EQ(b->no, 3001);
        EXPECT_EQ(b->speed, k.speed) << k.row.name;
        EXPECT_EQ(sound().has_value(), k.sounds) << k.row.name;
        EXPECT_TRUE(calls_to(fn(R.FMAP_getDoorChunk)).empty()) << "no destination asked for";
    }
}

// door_model stays 0, so no animation starts, yet the result is 1, the sound follows map kind 0,
// and the door id and DEST go on to FMAP_getDoorChunk. With 0 as the second argument, as in the
// test above, that last call is left out.
TEST_F(FieldEventTest, OpeningADoorWithoutModelStillSoundsAndGivesTheDestination) {
    map_kind(0);
    EXPECT_EQ(run(N.FMAP_IventOpenDoor, {2801, DEST}), 1);
    EXPECT_FALSE(blend());
    EXPECT_EQ(sound(), 264u);
    auto dest = calls_to(fn(R.FMAP_getDoorChunk));
    ASSERT_EQ(dest.size(), 1u);
    EXPECT_EQ((s32)dest[0].a[0], 2801);
    EXPECT_EQ((u32)dest[0].a[1], DEST);
}

// Doors run from 2800 to 3345 and boxes from 2000 to 2689. The cases sit one step outside both
// ends, and the last two give the box routine a door id and the door routine a box id.
TEST_F(FieldEventTest, IdsOutsideTheirRangesChangeNothing) {
    map_kind(1);
    // Both searches would find a record, so when nothing happens it is the id check that stopped
    // the routine.
    door_model = DOOR_MODEL, box = BOX_REC;
    st<s16>(c, DEST, 0x1234);
    struct Case {
        const Off& row;
        s16 id;
    } cases[] = {{N.FMAP_IventOpenDoor, 2799},  {N.FMAP_IventOpenDoor, 3346}, {N.FMAP_IventCloseDoor, 2799},
                 {N.FMAP_IventCloseDoor, 3346}, {N.FMAP_IventOpenDoor2, 2799}, {N.FMAP_IventOpenDoor2, 3346},
                 {N.FMAP_IventOpenBox, 1999},   {N.FMAP_IventOpenBox, 2690},   {N.FMAP_IventCloseBox, 1999},
                 {N.FMAP_IventCloseBox, 2690},  {N.FMAP_IventOpenBox, 2800},   {N.FMAP_IventOpenDoor, 2689}};
    for (const Case& k : cases) {
        calls.clear();
        EXPECT_EQ(run(k.row, {(u32)(s32)k.id, DEST}), 0) << k.row.name << " " << k.id;
        // `calls` itself must be empty, not just effects(): the range check comes before the area
        // look-up.
        EXPECT_TRUE(calls.empty()) << k.row.name << " " << k.id;
        EXPECT_EQ(ld<s16>(c, DEST), 0x1234);
    }
}

// Ids 2000 and 2154 open with sound 308, 2155 and 2689 with 266, which puts the change between
// 2154 and 2155. Without a record there is neither sound nor animation, though the result is still
// 1.
TEST_F(FieldEventTest, BoxesOpenWithTheirLidSoundAndCloseSilently) {
    struct Case {
        s16 id;
        u32 rec;
        std::optional<u32> se;
    } cases[] = {{2000, BOX_REC, 308}, {2154, BOX_REC, 308}, {2155, BOX_REC, 266},
                 {2689, BOX_REC, 266}, {2154, 0, std::nullopt}, {2155, 0, std::nullopt}};
    for (const Case& k : cases) {
        calls.clear();
        box = k.rec;
        // Puts a known value back, so that the -1 checked below must come from this run.
        st<s16>(c, DEST, 0x1234);
        EXPECT_EQ(run(N.FMAP_IventOpenBox, {(u32)k.id, DEST}), 1);
        EXPECT_EQ(ld<s16>(c, DEST), -1) << k.id << ": written also without a record";
        auto serch = calls_to(fn(N.FMAP_SerchChunkID));
        ASSERT_EQ(serch.size(), 1u);
        EXPECT_EQ((u32)serch[0].a[0], NPCS);
        EXPECT_EQ((s32)serch[0].a[1], -1);
        EXPECT_EQ((s32)serch[0].a[2], k.id) << "the scene id";
        EXPECT_EQ((s32)serch[0].a[3], -1);
        EXPECT_EQ((s32)serch[0].a[4], -1);
        EXPECT_EQ(sound(), k.se) << k.id;
        auto b = blend();
        EXPECT_EQ(b.has_value(), k.rec != 0);
        if (b) {
            EXPECT_EQ(b->rec, BOX_REC + 84);
            EXPECT_EQ(b->no, k.id);
            EXPECT_EQ(b->speed, 1.0f);
        }

        // `box` is unchanged, so closing meets the same search result as opening did.
        calls.clear();
        EXPECT_EQ(run(N.FMAP_IventCloseBox, {(u32)k.id}), 1);
        EXPECT_FALSE(sound());
        b = blend();
        EXPECT_EQ(b.has_value(), k.rec != 0);
        if (b) {
            EXPECT_EQ(b->rec, BOX_REC + 84);
            EXPECT_EQ(b->no, k.id);
            EXPECT_EQ(b->speed, -1.0f);
        }
    }
}

TEST_F(FieldEventTest, TheLoopingSoundStartsOnlyWhenSilentAndStopsOnlyWhenSounding) {
    s32 state = 0;
    // Captured by reference: the loop variable itself is what the driver reports.
    fake(addr_of::SNDDRV_GetStat, [&](EeCtx* c) { ret(c, state); });
    for (state = -1; state <= 7; state++) {
        bool silent = state == 0 || state == 3 || state == 4 || state == 5;
        calls.clear();
        // Both routines see the same state, because the faked driver doesn't react to a start or a
        // stop; so exactly one of the two must act.
        run(N.FMAP_playLoopSound);
        run(N.FMAP_stopLoopSound);
        for (const FakeCall& k : calls) EXPECT_EQ(k.a[0], 269u);
        EXPECT_EQ(calls_to(addr_of::SNDDRV_StartSound).size(), silent ? 1u : 0u) << state;
        EXPECT_EQ(calls_to(addr_of::SNDDRV_StopSound).size(), silent ? 0u : 1u) << state;
    }
}

// Adds the calls that the elevator makes on the rider and its script: the look-up finds RIDER_REC
// and the next two report 1. The area look-up still comes from the base class.
class ElevatorTest : public FieldEventTest {
protected:
    void SetUp() override {
        FieldEventTest::SetUp();
        fake(fn(N.FMAP_getNpcData), [](EeCtx* c) { ret(c, RIDER_REC); });
        fake(fn(N.FMAP_setNpcMoveAUTO), [](EeCtx* c) { ret(c, 1); });
        fake(fn(N.FMAP_setIdoScript), [](EeCtx* c) { ret(c, 1); });
        fake(fn(R.FMAP_sakiyomiAreaObj));
        // 0x41 has bit 0x10 clear and others set, and 555 is no elevator script, so a write to
        // either field can be seen.
        W::mode.set(c, w, 0x41);
        W::scriptDoorId.set(c, w, 555);
    }
};

// In these cases code 0 gives 3800, codes 1 and 7 give 3801 + code, and -999, -995 and -992 give
// 4800 + code, so -995 becomes 3805. Codes -1 and 127 stand apart with 3801 and 3811. The rider is
// 1 on map kind 1 and 1100 on kinds 0 and 2.
TEST_F(ElevatorTest, ACodeBindsItsScriptToThePlayersFigure) {
    struct Case {
        s16 code, script;
        s8 kind;
        s16 rider;
    } cases[] = {{0, 3800, 1, 1},      {-1, 3801, 1, 1},     {-999, 3801, 0, 1100}, {1, 3802, 2, 1100},
                 {7, 3808, 1, 1},      {-992, 3808, 1, 1},   {-995, 3805, 0, 1100}, {127, 3811, 2, 1100}};
    for (const Case& k : cases) {
        calls.clear();
        map_kind(k.kind);
        // The case before left 0x51, with which the state test would report 1 before the move.
        W::mode.set(c, w, 0x41);
        EXPECT_EQ(run(N.FMAP_IventStatElevator), 0);
        EXPECT_EQ(run(N.FMAP_IventMoveElevator, {(u32)(s32)k.code}), 1) << k.code;
        EXPECT_EQ(W::scriptDoorId.get(c, w), k.script) << k.code;
        EXPECT_EQ(W::mode.get(c, w), 0x51);
        EXPECT_EQ(run(N.FMAP_IventStatElevator), 1);
        // The rider by model id, handed back to automatic movement, then the script.
        auto calls = effects();
        // Has to stop the test on a mismatch, since calls[0] to calls[3] are read below.
        ASSERT_EQ(calls.size(), 4u) << k.code;
        EXPECT_EQ(calls[0].addr, fn(N.FMAP_getNpcData));
        EXPECT_EQ((s32)calls[0].a[0], -1);
        EXPECT_EQ((s32)calls[0].a[1], -1);
        EXPECT_EQ((s32)calls[0].a[2], k.rider);
        EXPECT_EQ(calls[1].addr, fn(N.FMAP_setNpcMoveAUTO));
        EXPECT_EQ((u32)calls[1].a[0], RIDER_REC);
        EXPECT_EQ(calls[2].addr, fn(N.FMAP_setIdoScript));
        EXPECT_EQ((s32)calls[2].a[0], k.script);
        EXPECT_EQ((s32)calls[2].a[1], k.rider);
        EXPECT_EQ(calls[3].addr, fn(R.FMAP_sakiyomiAreaObj));
        EXPECT_EQ((s32)calls[3].a[0], k.script);
    }
}

// The codes are neighbours of accepted ones, such as 8 after 7 or -991 after -992, and the odd
// kinds lie outside 0 to 2. One bad value is enough: code 0 is refused on kind 3.
TEST_F(ElevatorTest, ACodeOffTheTableOrAnUnknownMapKindChangesNothing) {
    struct Case {
        s16 code;
        s8 kind;
    } cases[] = {{8, 1}, {126, 1}, {128, 0}, {-2, 1}, {-1000, 2}, {-991, 1}, {0, 3}, {0, -1}, {127, 5}};
    for (const Case& k : cases) {
        calls.clear();
        map_kind(k.kind);
        EXPECT_EQ(run(N.FMAP_IventMoveElevator, {(u32)(s32)k.code}), 0) << k.code << " " << (int)k.kind;
        EXPECT_TRUE(effects().empty());
        EXPECT_EQ(W::scriptDoorId.get(c, w), 555);
        EXPECT_EQ(W::mode.get(c, w), 0x41);
        EXPECT_EQ(run(N.FMAP_IventStatElevator), 0);
    }
}

TEST_F(ElevatorTest, TheStateTestReadsOnlyTheMovingBit) {
    // 0xEF has every bit but 0x10 and must give 0; 0x10 alone must give 1.
    for (u8 mode : {0x00, 0x10, 0xEF, 0xFF}) {
        W::mode.set(c, w, mode);
        EXPECT_EQ(run(N.FMAP_IventStatElevator), (mode & 0x10) ? 1 : 0) << (int)mode;
    }
}
}  // namespace

namespace {
// With handle 0 not even FMAP_maddress is called. The door and box routines still return 1 for an
// id in range, and the box routine still writes its -1, but the elevator returns 0.
TEST_F(ElevatorTest, WithoutAnAreaNothingReadsTheMapData) {
    W::areaHandle.set(c, w, 0);
    EXPECT_EQ(run(N.FMAP_IventOpenDoor, {2801, 0}), 1);
    EXPECT_EQ(run(N.FMAP_IventOpenBox, {2001, DEST}), 1);
    EXPECT_EQ(ld<s16>(c, DEST), -1);
    EXPECT_EQ(run(N.FMAP_IventMoveElevator, {0}), 0);
    EXPECT_TRUE(calls.empty()) << "no search, no sound, no script";
}
}  // namespace
