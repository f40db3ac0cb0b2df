// The release of the area's map effects over the field task's ten release
// entries, with the map effects faked.
#include <gtest/gtest.h>

#include "game/fmap/field/field_records.h"
#include "support/game/fmap/field/field_fixture.h"

namespace {

using TW = FMAP_TaskWork;

class EffectReleaseTest : public FieldFixture {
protected:
    static constexpr u32 EFFECTS = 0x1D60000;
    u32 tw = 0;
    s32 loaded = 1;

    void SetUp() override {
        FieldFixture::SetUp();
        tw = make_task();
        for (u32 i = 0; i < 10; i++) TW::effSlotNo.set(c, tw, i, -2), TW::effSlotKind.set(c, tw, i, -1);
        fake(fn(meffect().get_work), [](EeCtx* c) { ret(c, EFFECTS + 0x100 * arg(c, 0)); });
        fake(fn(meffect().sozai_get_stat), [this](EeCtx* c) { ret(c, loaded); });
    }
    void hand_over(u32 i, s16 no, s16 kind) {
        TW::effSlotNo.set(c, tw, i, no);
        TW::effSlotKind.set(c, tw, i, kind);
    }
    void finish(u32 no) { st<u8>(c, EFFECTS + 0x100 * no, 0xFF); }
    s32 pass() { return run(R.FMAP_updateAreaEffect); }
    s16 entry(u32 i) { return TW::effSlotNo.get(c, tw, i); }
    size_t calls_of(const Off& row) { return calls_to(fn(row)).size(); }
};

// Two finished effects of one material in entries 0 and 1: entry 0 deletes
// its effect and waits for the other user, entry 1 deletes its effect and
// releases the material; the next pass frees entry 0 and still counts it.
TEST_F(EffectReleaseTest, TheLastUserReleasesTheMaterialAndTheWaitingEntryFollows) {
    TW::effRefCnt.set(c, tw, 3, 2);
    TW::effState.set(c, tw, 3, 2);
    hand_over(0, 4, 3), hand_over(1, 5, 3);
    finish(4), finish(5);
    EXPECT_EQ(pass(), 1);
    EXPECT_EQ(entry(0), -1);
    EXPECT_EQ(entry(1), -2);
    EXPECT_EQ(TW::effRefCnt.get(c, tw, 3), 0);
    EXPECT_EQ(TW::effState.get(c, tw, 3), 0);
    auto del = calls_to(fn(meffect().effect_del));
    ASSERT_EQ(del.size(), 2u);
    EXPECT_EQ(del[0].a[0], 4u);
    EXPECT_EQ(del[1].a[0], 5u);
    ASSERT_EQ(calls_of(meffect().sozai_del), 1u);
    EXPECT_EQ(calls_to(fn(meffect().sozai_del))[0].a[0], 3u);

    calls.clear();
    EXPECT_EQ(pass(), 1);
    EXPECT_EQ(entry(0), -2);
    EXPECT_TRUE(calls.empty()) << "state 0: nothing more to release";
    EXPECT_EQ(pass(), 0);
}

// An effect that has not finished keeps its entry and its material's user;
// another user's material waits at -1 while the count is above 0.
TEST_F(EffectReleaseTest, EntriesWaitForTheirEffectAndForOtherUsers) {
    TW::effRefCnt.set(c, tw, 2, 2);
    TW::effState.set(c, tw, 2, 2);
    hand_over(0, 4, 2), hand_over(3, -1, 2);
    st<u8>(c, EFFECTS + 0x400, 0xFE);
    EXPECT_EQ(pass(), 1);
    EXPECT_EQ(entry(0), 4);
    EXPECT_EQ(entry(3), -1);
    EXPECT_EQ(TW::effRefCnt.get(c, tw, 2), 2);
    EXPECT_EQ(calls_of(meffect().effect_del), 0u);
    EXPECT_EQ(calls_of(meffect().sozai_del), 0u);
}

// A material-only entry releases by the material's state: loaded or
// registered materials are deleted, a registration still loading is
// cancelled at once, a material never requested is left alone; a count
// below 0 counts as no user.
TEST_F(EffectReleaseTest, AMaterialIsReleasedByItsState) {
    struct Case {
        const char* what;
        s16 state, count;
        s32 loaded;
        size_t deletes, cancels;
    } cases[] = {
        {"registered", 2, 0, 1, 1, 0},       {"registering, loaded", 1, 0, 1, 1, 0},
        {"registering, loading", 1, 0, 0, 0, 1}, {"not requested", 0, 0, 1, 0, 0},
        {"a count below 0", 2, -1, 1, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        calls.clear();
        TW::effState.set(c, tw, 4, k.state);
        TW::effRefCnt.set(c, tw, 4, k.count);
        loaded = k.loaded;
        hand_over(2, -1, 4);
        EXPECT_EQ(pass(), 1);
        EXPECT_EQ(entry(2), -2);
        EXPECT_EQ(TW::effState.get(c, tw, 4), 0);
        EXPECT_EQ(calls_of(meffect().sozai_del), k.deletes);
        EXPECT_EQ(calls_of(meffect().cancel), k.cancels);
    }
}

// With every entry free the pass asks nothing and reports 0.
TEST_F(EffectReleaseTest, AnEmptyListReportsNothingPending) {
    EXPECT_EQ(pass(), 0);
    EXPECT_TRUE(calls.empty());
}

// A material kind outside 0-9 has no place in the material arrays: its
// entry waits for its effect and is then freed, and the words beside the
// arrays (the other arrays and entries) stay as they were.
TEST_F(EffectReleaseTest, AKindOutsideTheMaterialArraysFreesItsEntryAlone) {
    for (s16 kind : {(s16)10, (s16)-1, (s16)300}) {
        SCOPED_TRACE(kind);
        calls.clear();
        TW::effState.set(c, tw, 0, 2);  // the word past the user counts
        TW::effRefCnt.set(c, tw, 9, 0);
        TW::effState.set(c, tw, 9, 2);
        hand_over(1, 6, kind);
        st<u8>(c, EFFECTS + 0x600, 1);
        EXPECT_EQ(pass(), 1);
        EXPECT_EQ(entry(1), 6);
        finish(6);
        EXPECT_EQ(pass(), 1);
        EXPECT_EQ(entry(0), -2);
        EXPECT_EQ(entry(1), -2);
        EXPECT_EQ(TW::effState.get(c, tw, 0), 2);
        EXPECT_EQ(TW::effState.get(c, tw, 9), 2);
        EXPECT_EQ(ld<s16>(c, tw + 160), 0);
        EXPECT_EQ(calls_of(meffect().effect_del), 1u);
        EXPECT_EQ(calls_of(meffect().sozai_del) + calls_of(meffect().cancel), 0u);
    }
}

}  // namespace
