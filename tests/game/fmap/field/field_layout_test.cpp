// The field engine's rows in the field-map image, the fixture that lays the
// image out, and the other map images whose offsets are not known.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/game/fmap/field/field_fixture.h"

namespace {

TEST(FieldLayout, EveryRowLiesInsideTheImageAndNoFunctionsOverlap) {
    auto rows = dll_layout_rows(fmap_field);
    for (const Off& o : rows) {
        ASSERT_TRUE(o.known()) << o.name;
        EXPECT_LT(o.off, 0x161678u) << o.name;
    }
    // The entered functions of the image, by offset.
    std::vector<FuncTabEntry> fns;
    // Records of size 0 are left out, since they cover no bytes and cannot overlap anything.
    for (const FuncRecord* r = fmap_registry.head; r; r = r->next)
        if (r->e.size) fns.push_back(r->e);
    std::sort(fns.begin(), fns.end(), [](auto& a, auto& b) { return a.addr < b.addr; });
    // With the starts sorted, checking neighbours is enough: if no function reaches past the start
    // of the next, none reaches a later one either. An end equal to the next start passes, because
    // the end is exclusive.
    for (size_t i = 1; i < fns.size(); i++)
        EXPECT_LE(fns[i - 1].addr + fns[i - 1].size, fns[i].addr) << fns[i - 1].name << " runs into " << fns[i].name;
    for (const FuncTabEntry& e : fns) EXPECT_LE(e.addr + e.size, 0x161678u) << e.name;
    // The message is streamed only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(dll_layout_refusals().empty()) << dll_layout_refusals().front();
}

TEST(FieldLayout, TheOtherMapImagesKnowNoFieldRow) {
    for (const FieldLayout* L : {(const FieldLayout*)&tmap_field, &bmap_field})
        for (const Off& o : dll_layout_rows(*L)) EXPECT_FALSE(o.known()) << L->module << " " << o.name;
}

using FieldLayoutDeathTest = FieldFixture;
TEST_F(FieldLayoutDeathTest, AReadOfTheTownImageNamesItsMissingRow) {
    dll_tmap_base = 0x900000;
    EXPECT_DEATH(tmap_field.at(c, tmap_field.FMAP_TaskOpen), "the tmap layout lacks the offset of FMAP_TaskOpen");
}

class FieldFixtureTest : public FieldFixture {};
TEST_F(FieldFixtureTest, PairsCarryTheGlobalsAndNeighboursAreFakes) {
    EXPECT_EQ(R.pair(c, R.FMAP_taskRecPtr_hi, R.FMAP_taskRecPtr_lo), global(R.FMAP_taskRecPtr_hi));
    EXPECT_EQ(R.pair(c, R.FMAP_mapDataArea_hi, R.FMAP_mapDataArea_lo), (u32)MAP_DATA);
    EXPECT_NE(global(R.FMAP_PlayerWork_hi), global(R.FMAP_CameraWork_hi));
    // Before make_task the task pointer is null. Afterwards it leads to a record whose word at +4
    // is the address of the work.
    EXPECT_EQ(rd32(c, global(R.FMAP_taskRecPtr_hi)), 0u);
    make_task();
    EXPECT_EQ(rd32(c, rd32(c, global(R.FMAP_taskRecPtr_hi)) + 4), work());
    const FieldCallees& K = field_callees(c, R);
    // The call goes out through the callee table and is looked up through npc(), so both have to
    // resolve the row to the same address.
    run_at(K.npc->at(c, K.npc->FMAP_NpcStepAll), {1});
    EXPECT_EQ(calls_to(fn(npc().FMAP_NpcStepAll)).size(), 1u);
}

}  // namespace
