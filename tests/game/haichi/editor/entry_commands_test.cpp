// The entry command menu: each command at the first and the last entry,
// the clipboard and the blank entry, Circle before Cross, and rows outside
// 1 to 7.
#include "placement_steps_fixture.h"

namespace {
using E = HaichiEntry;

class EntryCommands : public PlacementSteps {
protected:
    void SetUp() override {
        PlacementSteps::SetUp();
        for (u32 i = 0; i < 256; i++) fill(entry(i), (u8)i);
        fill(at(L.clipboard), 0xC1);
        fill(at(L.blankentry), 0);
        E::status.set(c, at(L.blankentry), 0x0000);
    }
    void fill(u32 a, u8 v) {
        for (u32 i = 0; i < E::SIZE; i++) st<u8>(c, a + i, v);
    }
    bool holds(u32 a, u8 v) {
        for (u32 i = 0; i < E::SIZE; i++)
            if (ld<u8>(c, a + i) != v) return false;
        return true;
    }
    HaichiStep command(s32 cmd, u32 in = 0x20) {
        EditPanel::padtrg.set(c, at(L.cmdpanel), in);
        EditPanel::value.set(c, at(L.cmdpanel), cmd);
        set_mode(18);
        return haichi_mode_18(c, L, self(), WORK);
    }
    std::vector<std::pair<u32, s32>> table_calls(const Off& row) {
        std::vector<std::pair<u32, s32>> out;
        for (const FakeCall& k : row_calls(row)) out.push_back({(u32)k.a[0], (s32)(s16)k.a[1]});
        return out;
    }
};

TEST_F(EntryCommands, OpensTheMenu) {
    set_mode(17);
    haichi_mode_17(c, L, self(), WORK);
    EXPECT_EQ(args0(L.openpanel), std::vector<u32>{at(L.cmdpanel)});
    EXPECT_EQ(mode(), 18);
}

TEST_F(EntryCommands, CommandsAtTheFirstAndLastEntry) {
    for (u32 i : {0u, 255u}) {
        select(i);
        u8 own = (u8)i;
        using Calls = std::vector<std::pair<u32, s32>>;

        calls.clear();
        EXPECT_EQ(command(2), HaichiStep::return_now);  // copy
        EXPECT_TRUE(holds(at(L.clipboard), own)) << i;
        EXPECT_TRUE(holds(entry(i), own));
        EXPECT_EQ(mode(), 6);
        EXPECT_EQ(args0(L.closepanel), std::vector<u32>{at(L.cmdpanel)});

        fill(at(L.clipboard), 0xC1);
        calls.clear();
        command(3);  // cut
        EXPECT_TRUE(holds(at(L.clipboard), own)) << i;
        EXPECT_EQ(table_calls(L.delhaichientry), (Calls{{TABLE, (s32)i}}));
        EXPECT_EQ(E::status.get(c, at(L.blankentry)), 0x8000);

        fill(entry(i), own);
        fill(at(L.blankentry), 0), E::status.set(c, at(L.blankentry), 0);
        calls.clear();
        command(4);  // replace
        EXPECT_TRUE(holds(at(L.clipboard), own)) << i;
        EXPECT_EQ(E::status.get(c, entry(i)), 0x8000);
        EXPECT_EQ(E::labelno.get(c, entry(i)), 0);
        EXPECT_TRUE(row_calls(L.delhaichientry).empty());

        fill(at(L.clipboard), 0xC1);
        calls.clear();
        command(5);  // paste
        EXPECT_EQ(table_calls(L.inshaichientry), (Calls{{TABLE, (s32)i}}));
        EXPECT_TRUE(holds(entry(i), 0xC1)) << i;

        fill(entry(i), own);
        E::status.set(c, at(L.blankentry), 0);
        calls.clear();
        command(6);  // remove
        EXPECT_TRUE(holds(at(L.clipboard), own)) << i;
        EXPECT_EQ(table_calls(L.delhaichientry), (Calls{{TABLE, (s32)i}}));
        EXPECT_EQ(E::status.get(c, at(L.blankentry)), 0x8000);

        calls.clear();
        command(7);  // insert
        EXPECT_EQ(table_calls(L.inshaichientry), (Calls{{TABLE, (s32)i}}));
        EXPECT_TRUE(holds(entry(i), own));
        EXPECT_EQ(mode(), 6);
        EXPECT_EQ(ld<u32>(c, at(L.haichisel)), i);  // no command moves the index
    }
}

TEST_F(EntryCommands, ViewClosesBothPanels) {
    EXPECT_EQ(command(1), HaichiStep::return_now);
    EXPECT_EQ(args0(L.closepanel), (std::vector<u32>{at(L.cmdpanel), at(L.menupanel)}));
    EXPECT_EQ(mode(), 8);
}

TEST_F(EntryCommands, CircleBeforeCrossAndRowsOutside) {
    select(10);
    EXPECT_EQ(command(2, 0x60), HaichiStep::return_now);
    EXPECT_TRUE(holds(at(L.clipboard), 10));
    EXPECT_EQ(row_calls(L.closepanel).size(), 1u);
    for (s32 cmd : {0, 8, -1}) {
        calls.clear();
        fill(at(L.clipboard), 0xC1);
        EXPECT_EQ(command(cmd), HaichiStep::finish);
        EXPECT_EQ(mode(), 18);
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(command(cmd, 0x60), HaichiStep::finish);
        EXPECT_EQ(mode(), 6);
        EXPECT_TRUE(holds(at(L.clipboard), 0xC1));
    }
    calls.clear();
    EXPECT_EQ(command(3, 0), HaichiStep::finish);
    EXPECT_EQ(mode(), 18);
    EXPECT_TRUE(calls.empty());
}
}  // namespace
