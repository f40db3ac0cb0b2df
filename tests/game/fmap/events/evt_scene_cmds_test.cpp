/*
 * Checks the event commands that start scenes, change the party, set flags and give a unit from a
 * template. Call sites of the unit-data routines are pointed at fake addresses, then table rows
 * compare the calls and waits, while the flag commands are checked by reading global data back.
 * The gift tests build on the same fixture: they fill one template and one stock record, and fakes
 * that take snapshots show in which order the record is written.
 */
#include <gtest/gtest.h>

#include "game/main/core/glb_data.h"
#include "support/game/fmap/events/event_cmd_fixture.h"

namespace {
using EL = EventLayout;
using S = GlbStockVrekRec;

class SceneCmdTest : public EventCmdFixture {
protected:
    // The unit-data module's routines, bound at load.
    static constexpr u32 UNIT_DATA = TEST_DATA + 0x3000;
    // The addresses only have to differ from one another, since calls are recognised by them.
    static constexpr u32 PARTY_ADD = UNIT_DATA, PARTY_DEL = UNIT_DATA + 0x10, PARTS = UNIT_DATA + 0x20,
                         ITEM = UNIT_DATA + 0x30, PARAM = UNIT_DATA + 0x40;
    void SetUp() override {
        EventCmdFixture::SetUp();
        if (HasFatalFailure()) return;
        // This must come before a command runs, so that the handlers' calls land on the fakes.
        put_jal(at(E.EVENT_PartyAdd_jal), PARTY_ADD);
        put_jal(at(E.EVENT_PartyDel_jal), PARTY_DEL);
        put_jal(at(E.EVENT_GiftParts_jal), PARTS);
        put_jal(at(E.EVENT_GiftItem_jal), ITEM);
        put_jal(at(E.EVENT_GiftParam_jal), PARAM);
        watch({on(&EL::EVPF_PachiStop), on(&EL::EvtScene_Init), on_addr(PARTY_ADD), on_addr(PARTY_DEL),
               on(&EL::CHARFACE_LoadStart), on(&EL::CHARFACE_DelTexture), on_addr(PARTS), on_addr(ITEM), on_addr(PARAM),
               on(&EL::GLB_CheckItemAdd), on_addr(addr_of::strcpy), on_addr(dll_main_calls.EvtSetHensu.addr)});
    }
};

TEST_F(SceneCmdTest, ScenesPartyAndFlagsAsTheirTableSays) {
    // The byte 0xFF must reach the script as -1, while the same row cuts variable 0x10007 to 7.
    GlbInventoryNum.set(c, 17, 0xFF);
    // Widths differ within one command: for joining, 0x10002 is cut to 16 bits and gives 2, while
    // 0x1FF and 0x180 are cut to signed bytes and give -1 and -128. Joining waits for the faces to
    // load; leaving frees their textures and does not wait.
    const Case cases[] = {
        {"command 38: the blinking stops before the scene starts",
         &EL::EVENT_funcM_fa4,
         {0x10003},
         {{on(&EL::EVPF_PachiStop), {}}, {on(&EL::EvtScene_Init), {3}}},
         {{&EL::EVENT_WaitSceneTask, true, {38, 0}}}},
        {"a member joins and the faces load",
         &EL::EVENT_funcM_1700,
         {0x10002, 0x1FF, 1, 2, 0x180},
         {{on_addr(PARTY_ADD), {2, -1, 1, 2, -128}}, {on(&EL::CHARFACE_LoadStart), {}}},
         {{&EL::EVENT_WaitCharFaceTask, true, {40, 0}}}},
        {"a member leaves",
         &EL::EVENT_funcM_1758,
         {0x10002, 1, 2, 0x180},
         {{on_addr(PARTY_DEL), {2, 1, 2, -128}}, {on(&EL::CHARFACE_DelTexture), {}}}},
        {"an item count, read as s8",
         &EL::EVENT_funcM_1610,
         {17, 0x10007},
         {{on_addr(dll_main_calls.EvtSetHensu.addr), {7, -1}}}},
    };
    for (const Case& k : cases) run_case(k);

    u32 pilot = GlbPilotRec::at(3);
    GlbPilotRec::flags.set(c, pilot, 0x8000);
    struct Flag {
        const Off EventLayout::* label;
        u16 after;
    };
    // Each command runs twice to show that it sets or clears bit 0 and does not toggle it; bit 15
    // must survive throughout.
    for (Flag f : {Flag{&EL::EVENT_funcM_1798, 0x8001}, Flag{&EL::EVENT_funcM_1798, 0x8001},
                   Flag{&EL::EVENT_funcM_17d0, 0x8000}, Flag{&EL::EVENT_funcM_17d0, 0x8000}}) {
        table(40, E.*f.label);
        command(40, {3});
        EXPECT_EQ(GlbPilotRec::flags.get(c, pilot), f.after);
    }

    // Bit n & 31 of a 16-bit word: 20 falls outside, 33 is bit 1.
    table(40, E.EVENT_funcM_1808);
    // Bits add up from one round to the next: 0x8000 stays for 20, becomes 0x8002 for 33 and
    // 0x800A for 3.
    GlbEventFlagBits.set(c, 0x8000);
    for (auto [bit, after] : {std::pair{20, 0x8000u}, std::pair{33, 0x8002u}, std::pair{3, 0x800Au}}) {
        command(40, {bit});
        EXPECT_EQ(GlbEventFlagBits.get(c), after) << bit;
    }
    // A 32-bit store of bit 20 would put 0x0010 into this upper half.
    EXPECT_EQ(rd16(c, GlbEventFlagBits.addr + 2), 0u);

    GlbSoundKeep.set(c, 0);
    table(40, E.EVENT_funcM_a78);
    command(40, {});
    EXPECT_EQ(GlbSoundKeep.get(c), 1u);
}

class UnitGiftTest : public SceneCmdTest {
protected:
    u32 tmpl = 0;
    // The record number the parts fake gives for a new unit; a test sets it to -1 for a full
    // stock.
    s32 stock = 4;
    // Both start at 0xEE, a value the handler does not write here, so a parameter routine that was
    // not called would show.
    u8 colour_at_param = 0xEE, level_at_param = 0xEE;
    void SetUp() override {
        SceneCmdTest::SetUp();
        if (HasFatalFailure()) return;
        tmpl = at(E.EVENT_VrekTemplate) + 76;  // template 1
        put_text(tmpl, "HAWK");
        put(tmpl + 18, {1, 2, 3});
        // Gaps of 0xFFFF lie between the entries, so the handler must skip an empty place and go
        // on instead of stopping there.
        const u16 items[6] = {0x500, 0xFFFF, 0x501, 0xFFFF, 0xFFFF, 0x502};
        const u16 parts[5] = {0x300, 0xFFFF, 0x302, 0xFFFF, 0xFFFF};
        const u16 equip[4] = {0xFFFF, 0x401, 0xFFFF, 0xFFFF};
        for (u32 i = 0; i < 6; i++) wr16(c, tmpl + 22 + 2 * i, items[i]);
        wr16(c, tmpl + 34, 0x200);
        for (u32 i = 0; i < 5; i++) wr16(c, tmpl + 36 + 2 * i, parts[i]);
        for (u32 i = 0; i < 4; i++) wr16(c, tmpl + 46 + 2 * i, equip[i]);
        for (u32 i = 0; i < 11; i++) wr8(c, tmpl + 54 + i, (u8)(10 + i));
        // These words have no bit in common with the record's 0x001 and 0x002 below, so the
        // results 0x0F1 and 0xF02 show that they are merged by OR and not stored over.
        wr32(c, tmpl + 68, 0x0F0);
        wr32(c, tmpl + 72, 0xF00);
        u32 rec = S::at(4);
        for (u32 i = 0; i < S::SIZE; i++) wr8(c, rec + i, 0);
        S::abilities.set(c, rec, 0x001);
        S::unitWord.set(c, rec, 0x002);

        fake(PARTS, [this](EeCtx* c) { ret(c, arg<s32>(c, 0) == -1 ? stock : 0); });
        // Item 0x501 is refused, so it must be checked but not added.
        fake(at(E.GLB_CheckItemAdd), [](EeCtx* c) { ret(c, arg<u16>(c, 0) != 0x501); });
        fake(addr_of::strcpy, [this](EeCtx* c) {
            u32 to = arg(c, 0), from = arg(c, 1);
            // The test on the previous byte ends the loop only after the closing zero has been
            // copied too.
            for (u32 i = 0; i == 0 || rd8(c, from + i - 1); i++) wr8(c, to + i, rd8(c, from + i));
        });
        // Looks at the record at the moment of the call, which reveals an order that the finished
        // record could not show.
        fake(PARAM, [this](EeCtx* c) {
            colour_at_param = S::colours.get(c, S::at(4));
            level_at_param = S::levels.get(c, S::at(4));
        });
    }
};

// The parts and equipment in slot order, each item added first; the
// template's own items only where the inventory takes them.
TEST_F(UnitGiftTest, AUnitIsBuiltInOrderAndItsParametersComeBeforeItsColours) {
    // Places follow the slot in the template: part 0 goes to 4, part 2 to 6 and equipment 1 to 1.
    // The body is the exception, as the unit is made first and its item added after that, because
    // without a record nothing may be added.
    std::vector<Call> want = {
        {on_addr(PARTS), {-1, 9, 0x200}},
        {on_addr(ITEM), {0x200, 1}},
        {on_addr(ITEM), {0x300, 1}},
        {on_addr(PARTS), {4, 4, 0x300}},
        {on_addr(ITEM), {0x302, 1}},
        {on_addr(PARTS), {4, 6, 0x302}},
        {on_addr(ITEM), {0x401, 1}},
        {on_addr(PARTS), {4, 1, 0x401}},
        {on(&EL::GLB_CheckItemAdd), {0x500}},
        {on_addr(ITEM), {0x500, 1}},
        {on(&EL::GLB_CheckItemAdd), {0x501}},
        {on(&EL::GLB_CheckItemAdd), {0x502}},
        {on_addr(ITEM), {0x502, 1}},
        {on_addr(addr_of::strcpy), {(s32)S::at(4), (s32)tmpl}},
        {on_addr(PARAM), {4}},
        {on_addr(dll_main_calls.EvtSetHensu.addr), {7, 4}},
    };
    run_case({"template 1", &EL::EVENT_funcM_183c, {1, 0x10007}, want});
    u32 rec = S::at(4);
    EXPECT_EQ(text(rec), "HAWK");
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(S::levels.get(c, rec, i), 1 + i);
    // The template has three levels, so the fourth keeps the zero set up before.
    EXPECT_EQ(S::levels.get(c, rec, 3), 0u);
    for (u32 i = 0; i < 11; i++) EXPECT_EQ(S::colours.get(c, rec, i), 10 + i);
    EXPECT_EQ(S::abilities.get(c, rec), 0x0F1u);
    EXPECT_EQ(S::unitWord.get(c, rec), 0xF02u);
    EXPECT_EQ(level_at_param, 1u);   // the levels are in when the parameters are computed
    EXPECT_EQ(colour_at_param, 0u);  // the colours come after
}

TEST_F(UnitGiftTest, NoFreeStockRecordChangesNothing) {
    stock = -1;
    // With -1 returned the command ends after its first call: no item is added and variable 7 is
    // not written.
    run_case({"no record free", &EL::EVENT_funcM_183c, {1, 7}, {{on_addr(PARTS), {-1, 9, 0x200}}}});
    EXPECT_EQ(S::abilities.get(c, S::at(4)), 0x001u);
}

}  // namespace
