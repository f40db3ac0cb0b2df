/*
 * Runs the map-common menu states in the emulated context and checks the step they reach, the
 * memory they write and the calls they make. A fixture replaces the surrounding game calls with
 * logging fakes whose answers come from its own fields, so a test sets those fields, builds a work
 * record at a chosen state and step, and runs one routine per frame. Step tables must be written
 * to memory before a state is run directly, and the call log has to be cleared between cases that
 * count calls. The tests follow the start and end states, the exchange and build modes, the window
 * switch and the two routines that create stock units.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/dll_main_calls.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/tmap/town/town_fixture.h"

namespace {
using W = MNMF_GSysMenuWork;

// The first three argument registers, cut to 32 bits and sign-extended again, so an argument of
// minus one compares as -1 whatever the upper half of the register holds.
std::vector<s64> args3(const FakeCall& k) { return {(s64)(s32)k.a[0], (s64)(s32)k.a[1], (s64)(s32)k.a[2]}; }
using Args = std::vector<s64>;

// Fixture shared by the tests below: it owns the name table for the call log, the values the fakes
// answer with, and the builders for the work record and the game tables. The work record sits at
// one fixed address, so a test has one live record at a time.
class GSysMenuTest : public TownFixture {
protected:
    // WORK and TASK are addresses in emulated memory, not host pointers. MSG_BASE is stored in the
    // work record and subtracted again by the message fake, so expectations can use small message
    // numbers: a call with 1003 is logged as 3.
    static constexpr u32 WORK = 0x1EC9200, TASK = 0x1EC9300, MSG_BASE = 1000;
    static constexpr u16 MATERIAL = 500;

    void SetUp() override {
        TownFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be tested
        // here before anything is installed on top of a half-built fixture.
        if (HasFatalFailure()) return;
        fake_screen_calls();
        imports(M);
    }

    // Every call the states make, logged by name; the list window's info,
    // the yes/no answer, the message status and the blur blend from the
    // fixture.
    std::map<u32, std::string> names;
    std::vector<u32> said;  // messages shown, from the base
    // What the fakes answer until a test changes it: no decision in the list yet, a yes at the
    // confirmation, a cost of zero and no effect running.
    s32 answer = -1, avail = 0, yes_no = 1, status = 0, cost = 0, effect_busy = 0;
    u32 cursor = 0;
    float blend = 0;
    bool adx = false;

    // Installs the fake and labels its address. Several addresses may share one label, as the
    // three sound data calls do under "adx", and calls_named then counts them together.
    void named(u32 addr, const std::string& n, std::function<void(EeCtx*)> fn = {}) {
        fake(addr, std::move(fn));
        names[addr] = n;
    }
    // The same for a row of an image (the copies lack the other map
    // modules' rows: those are left alone).
    void named(const MapStateLayout& L, const Off& row, const std::string& n, std::function<void(EeCtx*)> fn = {}) {
        if (row.known()) named(at_in(L, row), n, std::move(fn));
    }
    // Run for M by SetUp and again for each image by the first test. The labels add up across
    // images, while the three hook addresses below keep only the values of the latest call.
    void imports(const MapStateLayout& L) {
        named(L, L.msg_on, "msg", [this](EeCtx* c) { said.push_back(arg(c, 1) - MSG_BASE); });
        named(L, L.msg_off, "msg_off");
        named(L, L.set_flag, "set_flag");
        named(L, L.get_status, "status", [this](EeCtx* c) { ret(c, status); });
        // These are call words inside the states, so they are hooked per image. Each is labelled
        // with the layout entry's own name, which is how the tests look them up later through the
        // same entry.
        const Off* words[] = {&L.MNMF_GSysStart_Import_jal,      &L.MNMF_GSysStart_Description_jal,
                              &L.MNMF_GSysEnd_Import_jal,        &L.MNMF_GSysBuild_Import_jal,
                              &L.MNMF_GSysBuild_Description_jal, &L.MNMF_GSysBuild_Description_2_jal,
                              &L.MNMF_GSysBuild_Import_2_jal,    &L.MNMF_GSysBuild_Description_3_jal,
                              &L.MNMF_GSysBuild_Description_4_jal, &L.MNMF_GSysExchange_Import_jal,
                              &L.MNMF_GSysExchange_Description_jal, &L.MNMF_GSysExchange_Description_2_jal,
                              &L.MNMF_GSysBuild_Kakunin2_Open_jal, &L.MNMF_GSysBuild_Kakunin2_Close_jal,
                              &L.MNMF_GSysExchange_Kakunin2_Open_jal, &L.MNMF_GSysExchange_Kakunin2_Close_jal};
        for (const Off* o : words) names[hook(L, *o)] = o->name;
        // Returns the number of the record that was filled. The builder is expected to pass it on:
        // its first call carries -1 and gets 7 back, and the later calls carry 7.
        parts = hook(L, L.MNMF_GSysBuildStockUnit_SetStockUnitParts_jal, [this](EeCtx* c) { ret(c, next_stock); });
        create_parts = hook(L, L.MNMF_GSysCreateStockVREK_SetStockUnitParts_jal, [this](EeCtx* c) { ret(c, next_stock); });
        // Counts are stored as bytes but read as signed ones, so a stored 0xFF would come back as
        // -1.
        kosu = hook(L, L.MNMF_GSysCreateStockVREK_GetItemKosu_jal,
                    [](EeCtx* c) { ret(c, (s32)(s8)GlbInventoryNum.get(c, arg<u16>(c, 0))); });
        for (const Off* o : {&L.GMENU_WinOpen, &L.GMENU_WinClose, &L.GMENU_WinSuspendON, &L.GMENU_WinSuspendOFF,
                             &L.GMENU_WinUpdate, &L.GMENU_WinDispON_OFF, &L.ECAPW_WinOpen, &L.ECAPW_WinClose,
                             &L.ECAPW_WinSuspendON, &L.ECAPW_WinSuspendOFF, &L.ECAPW_WinUpdate, &L.ITEMNUMW_WinOpen,
                             &L.ITEMNUMW_WinClose, &L.ITEMNUMW_WinSuspendON, &L.ITEMNUMW_WinSuspendOFF,
                             &L.ITEMNUMW_WinUpdate, &L.TownNaibu_HpKaizo, &L.TownNaibu_KogekiKaizo,
                             &L.TownNaibu_UndoKaizo, &L.MNMF_GetItemHelpMsg})
            named(L, *o, o->name);
        named(L, L.GMENU_GetNeedECAP, "cost", [this](EeCtx* c) { ret(c, cost); });
        // Fills the caller's three words: the decision at +0, the row's item at +4 and its
        // availability at +8. The states read their input from here, so a test steers them by
        // setting answer, cursor and avail before the run.
        named(L, L.GMENU_WinGetInfo, "info", [this](EeCtx* c) {
            u32 out = arg(c, 0);
            st<s32>(c, out, answer), wr32(c, out + 4, cursor), st<s32>(c, out + 8, avail);
        });
        // Puts the answer straight into the work record and reports the poll as finished, so a
        // confirmation step is decided in the first frame it runs.
        named(L, L.MNMF_GSysKakuninPoll, "poll", [this](EeCtx* c) {
            st<s32>(c, arg(c, 0) + W::answer.off, yes_no);
            ret(c, 1);
        });
        // Adds a signed amount to the stored count and returns the size of that amount. With 73 in
        // stock and -70 asked it stores 3 and returns 70. There is no clamping here, so the
        // routine under test has to check the stock beforehand.
        named(L, L.MMSF_ApplyItemCount, "apply", [](EeCtx* c) {
            u16 item = arg<u16>(c, 0);
            s32 n = (s32)(s8)GlbInventoryNum.get(c, item) + arg<s32>(c, 1);
            GlbInventoryNum.set(c, item, (u8)n);
            ret(c, arg<s32>(c, 1) < 0 ? -arg<s32>(c, 1) : arg<s32>(c, 1));
        });
        named(L, L.screen_effect_start, "effect");
        named(L, L.SeffRows::query, "effect_query", [this](EeCtx* c) { ret(c, effect_busy); });
        // A float result goes back in f0, not in the integer return register that ret fills.
        named(addr_of::SWEF_BlurParam_GetBlend, "blend", [this](EeCtx* c) { c->f[0] = blend; });
        named(dll_main_calls.SNDDRVN_GetPlayFml.addr, "fml", [this](EeCtx* c) { ret(c, adx ? 1 : 0); });
        for (auto f : {&dll_main_calls.SNDDRV_ReadAdxData, &dll_main_calls.SNDDRV_DelAdxData,
                       &dll_main_calls.SNDDRV_RegistSndData_USR})
            named(f->addr, "adx");
        named(dll_main_calls.SNDDRV_ReadAdxDataEndChk.addr, "adx_end", [](EeCtx* c) { ret(c, 1); });
        // Only labels are entered for these three addresses; no fake is installed for them here.
        names[addr_of::SNDDRV_StartSound] = "sound", names[addr_of::SNDDRV_StopSound] = "stop",
        names[addr_of::SWEF_BlurStart] = "blur";
    }
    // Addresses of the hooked call words. The builder and the direct creation reach the part
    // setter through separate words, so their calls are told apart by address with calls_to.
    u32 parts = 0, create_parts = 0, kosu = 0;
    u32 next_stock = 7;

    // The calls made, by name (the logging-only ones left out).
    std::vector<std::string> log(const std::vector<std::string>& keep) const {
        // Keeps the order in which the calls were made, so comparing the result with a list checks
        // the sequence as well as the set. Calls outside the keep list are dropped.
        std::vector<std::string> out;
        for (const FakeCall& k : calls) {
            auto it = names.find(k.addr);
            if (it == names.end()) continue;
            for (const std::string& n : keep)
                if (it->second == n) out.push_back(n);
        }
        return out;
    }
    std::vector<FakeCall> calls_named(const std::string& n) const {
        std::vector<FakeCall> out;
        for (const FakeCall& k : calls) {
            auto it = names.find(k.addr);
            if (it != names.end() && it->second == n) out.push_back(k);
        }
        return out;
    }

    // Clears the whole record before setting the fields, so nothing from an earlier case leaks in.
    // A second call reuses the same address and wipes the previous record; fields an earlier step
    // would have filled, such as chosenItem, must be set by the test afterwards.
    u32 work(s16 menu, s16 state, s16 step) {
        for (u32 k = 0; k < W::SIZE; k += 4) wr32(c, WORK + k, 0);
        W::menuNo.set(c, WORK, menu);
        W::msgBase.set(c, WORK, MSG_BASE);
        W::msgWindow.set(c, WORK, 1);
        W::state.set(c, WORK, state);
        W::step.set(c, WORK, step);
        return WORK;
    }
    // Writes the jump tables that the build and exchange states dispatch through. The position in
    // each array is the step number, not the order in the code: MNMF_GSysExchange_33c comes last
    // because it is step 8, reached from step 5. With 7 and 9 entries, steps 7 and 9 are the first
    // ones outside.
    void steps(const MapStateLayout& L) {
        const Off* build[] = {&L.MNMF_GSysBuild_38,  &L.MNMF_GSysBuild_68,  &L.MNMF_GSysBuild_bc, &L.MNMF_GSysBuild_17c,
                              &L.MNMF_GSysBuild_240, &L.MNMF_GSysBuild_288, &L.MNMF_GSysBuild_304};
        for (u32 i = 0; i < 7; i++) wr32(c, at_in(L, L.MNMF_GSysBuildSteps) + 4 * i, at_in(L, *build[i]));
        const Off* exchange[] = {&L.MNMF_GSysExchange_40,  &L.MNMF_GSysExchange_94,  &L.MNMF_GSysExchange_e8,
                                 &L.MNMF_GSysExchange_1c4, &L.MNMF_GSysExchange_2b8, &L.MNMF_GSysExchange_300,
                                 &L.MNMF_GSysExchange_38c, &L.MNMF_GSysExchange_3b4, &L.MNMF_GSysExchange_33c};
        for (u32 i = 0; i < 9; i++) wr32(c, at_in(L, L.MNMF_GSysExchangeSteps) + 4 * i, at_in(L, *exchange[i]));
    }
    s32 step() const { return W::step.get(c, WORK); }

    // A recipe row for MATERIAL: slot 9 part 600, slots 4 and 0 parts 604
    // and 610, the others empty; and the bonus rows 50..90 (the pair gives
    // the last) with HP, attack and speed steps of their own.
    void recipes(const MapStateLayout& L, bool with_material = true) {
        // The table has 39 rows of 22 bytes: a halfword for the material, then the parts. 0xFFFF
        // marks an empty entry, so the table is blanked first and only the rows written below can
        // match.
        u32 t = global(L, L.MNMF_GSysStockRecipe_BuildStockUnit_hi);
        for (u32 i = 0; i < 39 * 22; i += 2) wr16(c, t + i, 0xFFFF);
        wr16(c, t + 22, 320);  // another material first: its row is passed over
        wr16(c, t + 22 + 2, 590);
        // The third row, at 2 * 22 = 44. Offsets +2, +4 and +14 hold the parts for slots 9, 4 and
        // 0. Without the material, 321 takes its place and a search for 500 finds nothing.
        u32 row = t + 44;
        wr16(c, row, with_material ? MATERIAL : 321);
        wr16(c, row + 2, 600);
        wr16(c, row + 4, 604);
        wr16(c, row + 14, 610);
        // The address taken from the code is that of the last row, so the five four-byte rows
        // start 16 bytes before it and the row for 90 lands exactly on b. Each row holds the
        // threshold, then the HP, attack and speed steps.
        u32 b = global(L, L.MNMF_GSysBuildBonus_hi);
        const u8 bonus[5][4] = {{50, 1, 0, 0}, {60, 0, 1, 0}, {70, 2, 1, 3}, {80, 3, 3, 3}, {90, 4, 4, 4}};
        for (u32 r = 0; r < 5; r++)
            for (u32 k = 0; k < 4; k++) wr8(c, b - 16 + 4 * r + k, bonus[r][k]);
    }
    // A record counts as free when its parts field is 0xFFFF. An index past the last record, such
    // as the 99 used below, leaves none free and so gives a full table.
    void stock_table(u32 free_at) {
        for (u32 i = 0; i < GlbStockVrekRec::COUNT; i++)
            GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(i), i == free_at ? 0xFFFF : 100);
    }
};

// The map-common code runs from every image: the task's first frame runs
// the start state and, in the same frame, the mode's first step, each
// image reaching its own call words.
TEST_F(GSysMenuTest, TheTaskStartsTheModeTheMenuNumberPicksInOneFrameFromEveryImage) {
    struct Case {
        s16 menu, state;
    };
    // Each image has its own state table and call words, so the fakes and the table are set up
    // anew for each. Start and end are the real routines, while build and exchange are stubs that
    // note their state number.
    for (const MapStateLayout* L : {&M, &TM, &BM}) {
        imports(*L);
        u32 table = global(*L, L->MNMF_GSysStateTable_hi);
        std::vector<s16> ran;
        u32 build = stub([&](EeCtx* c) { ran.push_back(2), ret(c, 1); });
        u32 exchange = stub([&](EeCtx* c) { ran.push_back(3), ret(c, 1); });
        put_words(table, {at_in(*L, L->MNMF_GSysStart), at_in(*L, L->MNMF_GSysEnd), build, exchange});
        // Menu 4 leads to the exchange, state 3, and the negative menu number to the build, state
        // 2. The stubs return 1, which ends the frame, so exactly one entry in ran shows that
        // start passed straight on to the mode and that the mode ran once.
        for (Case k : {Case{4, 3}, Case{-1, 2}}) {
            calls.clear(), ran.clear();
            u32 w = work(k.menu, 0, 0);
            // The task finds its work record through the second word of the task record.
            put_words(TASK, {0, w});
            run_in(*L, L->MNMF_GSysMenuTask, {TASK});
            EXPECT_EQ(W::state.get(c, w), k.state) << L->module;
            EXPECT_EQ(step(), 0) << L->module;
            EXPECT_EQ(W::msgWindow.get(c, w), 1);
            EXPECT_EQ(ran, std::vector<s16>{k.state}) << L->module;
            EXPECT_EQ(calls_named(L->MNMF_GSysStart_Import_jal.name).size(), 1u) << L->module;
            ASSERT_EQ(calls_named(L->MNMF_GSysStart_Description_jal.name).size(), 1u) << L->module;
            EXPECT_EQ(calls_named(L->MNMF_GSysStart_Description_jal.name)[0].a[0], 0xFFFFFFFFFFFFFFFFull);
        }
    }
}

TEST_F(GSysMenuTest, TheEndStateDeletesTheTaskAndAStepOutsideTheTableDoesNothing) {
    steps(M);
    fake(addr_of::SYS_DelTask);
    // The end state takes the task to delete from this global and must zero it afterwards, so that
    // no reference to the deleted task remains.
    wr32(c, at(M.MNMF_GSysMenuTaskRec), TASK);
    EXPECT_EQ(run(M.MNMF_GSysEnd, {work(0, 1, 0)}), 1);
    ASSERT_EQ(calls_to(addr_of::SYS_DelTask).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask)[0].a[0], TASK);
    EXPECT_EQ(rd32(c, at(M.MNMF_GSysMenuTaskRec)), 0u);

    calls.clear();
    // One past the last entry of each table. The state has to return 1 and call nothing instead of
    // jumping through whatever word follows the table.
    EXPECT_EQ(run(M.MNMF_GSysBuild, {work(-1, 2, 7)}), 1);
    EXPECT_EQ(run(M.MNMF_GSysExchange, {work(0, 3, 9)}), 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(GSysMenuTest, TheWindowSwitchDrivesTheItemCountWindowOnlyForTheExchange) {
    const std::vector<std::string> keep = {"GMENU_WinOpen", "ECAPW_WinOpen", "ITEMNUMW_WinOpen", "GMENU_WinClose",
                                           "ECAPW_WinClose", "ITEMNUMW_WinClose", "GMENU_WinSuspendON",
                                           "ECAPW_WinSuspendON", "ITEMNUMW_WinSuspendON", "GMENU_WinSuspendOFF",
                                           "ECAPW_WinSuspendOFF", "ITEMNUMW_WinSuspendOFF"};
    // The exchange opens the points window on item 891 and the count window on 0xFFFF, as no row
    // is chosen yet. The build below uses item 892 and has no count window.
    run(M.MNMF_GSysWindows, {work(2, 3, 0), 1});
    EXPECT_EQ(log(keep), (std::vector<std::string>{"GMENU_WinOpen", "ECAPW_WinOpen", "ITEMNUMW_WinOpen"}));
    EXPECT_EQ(calls_named("GMENU_WinOpen")[0].a[0], 2u);
    EXPECT_EQ(calls_named("ECAPW_WinOpen")[0].a[0], 891u);
    EXPECT_EQ(calls_named("ITEMNUMW_WinOpen")[0].a[0], 0xFFFFu);
    calls.clear();
    run(M.MNMF_GSysWindows, {work(-3, 2, 0), 1});
    EXPECT_EQ(log(keep), (std::vector<std::string>{"GMENU_WinOpen", "ECAPW_WinOpen"}));
    EXPECT_EQ(calls_named("ECAPW_WinOpen")[0].a[0], 892u);
    // The menu number is a signed halfword, so -3 has to arrive sign-extended through the full
    // register.
    EXPECT_EQ(calls_named("GMENU_WinOpen")[0].a[0], 0xFFFFFFFFFFFFFFFDull);
    // Modes 0, 2 and 3 reach two windows in the build and three in the exchange. Mode 4 makes none
    // of the open, close or suspend calls in the list.
    for (u32 mode : {0u, 2u, 3u, 4u}) {
        calls.clear();
        run(M.MNMF_GSysWindows, {work(-3, 2, 0), mode});
        EXPECT_EQ(log(keep).size(), mode == 4 ? 0u : 2u) << mode;
        calls.clear();
        run(M.MNMF_GSysWindows, {work(0, 3, 0), mode});
        EXPECT_EQ(log(keep).size(), mode == 4 ? 0u : 3u) << mode;
    }
}

// The cost is paid when the points reach it exactly; one short shows
// message 4 and pays nothing.
TEST_F(GSysMenuTest, AnExchangePaysTheExactCostAndRefusesOnePointShort) {
    steps(M);
    struct Case {
        u8 points;
        s32 step;
        u8 left;
    };
    // The cost is 30. With 30 points, 0 are left and the step moves to 4; with 29, nothing is
    // taken and the step goes to 6; with 99, 69 are left. The item obtained goes from 5 to 6 only
    // in the paid cases.
    for (Case k : {Case{30, 4, 0}, Case{29, 6, 29}, Case{99, 4, 69}}) {
        calls.clear(), said.clear();
        cost = 30;
        GlbInventoryNum.set(c, 891, k.points);
        GlbInventoryNum.set(c, 120, 5);
        u32 w = work(0, 3, 3);
        // Step 2 normally stores the choice. The test enters at step 3, so it has to supply the
        // item itself.
        W::chosenItem.set(c, w, 120);
        yes_no = 1;
        EXPECT_EQ(run(M.MNMF_GSysExchange, {w}), 1);
        EXPECT_EQ(step(), k.step) << (int)k.points;
        EXPECT_EQ(GlbInventoryNum.get(c, 891), k.left) << (int)k.points;
        EXPECT_EQ(GlbInventoryNum.get(c, 120), k.step == 4 ? 6 : 5);
        EXPECT_EQ(calls_named("cost")[0].a[1], 120u);
        // The confirmation window closes on both outcomes, before the player sees either the
        // effect or the refusal.
        EXPECT_EQ(calls_named(M.MNMF_GSysExchange_Kakunin2_Close_jal.name).size(), 1u);
        if (k.step == 4) {
            ASSERT_EQ(calls_to(addr_of::SNDDRV_StartSound).size(), 1u);
            EXPECT_EQ(calls_to(addr_of::SNDDRV_StartSound)[0].a[0], 237u);
            EXPECT_EQ(calls_to(addr_of::SWEF_BlurStart)[0].a[0], 15u);
        } else {
            EXPECT_EQ(said, std::vector<u32>{4});
            EXPECT_TRUE(calls_to(addr_of::SWEF_BlurStart).empty());
        }
    }
}

TEST_F(GSysMenuTest, ADecidedRowConfirmsWithItsCostAndCancellingReleasesTheLoadedSound) {
    steps(M);
    // An answer of 1 means the row under the cursor was decided. The step stores that item, puts
    // its cost where message 2 reads its value, and opens the confirmation.
    answer = 1, cursor = 120, cost = 45;
    u32 w = work(0, 3, 2);
    EXPECT_EQ(run(M.MNMF_GSysExchange, {w}), 1);
    EXPECT_EQ(step(), 3);
    EXPECT_EQ(W::chosenItem.get(c, w), 120);
    EXPECT_EQ(rd32(c, global(M, M.MNMF_MsgInsertValue_GSysExchange_hi)), 45u);
    EXPECT_EQ(said, std::vector<u32>{2});
    auto open = calls_named(M.MNMF_GSysExchange_Kakunin2_Open_jal.name);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].a[1], 390u);
    EXPECT_EQ(open[0].a[2], 272u);
    EXPECT_EQ(calls_named("ITEMNUMW_WinUpdate")[0].a[0], 120u);

    // Cancelled, or decided on the exit row: the windows close and the
    // sound data loaded at the start is released; the end state runs now.
    for (bool loaded : {true, false}) {
        // An answer of 2 cancels, and a decision on 0xFFFF is the exit row; both must leave the
        // same way. The return value of 0, unlike the usual 1, asks for the next state to run in
        // the same frame.
        for (auto [a, cur] : {std::pair{2, 120u}, std::pair{1, 0xFFFFu}}) {
            calls.clear();
            adx = loaded, answer = a, cursor = cur;
            w = work(0, 3, 2);
            EXPECT_EQ(run(M.MNMF_GSysExchange, {w}), 0);
            EXPECT_EQ(W::state.get(c, w), 1);
            EXPECT_EQ(step(), 0);
            EXPECT_EQ(calls_named("GMENU_WinClose").size(), 1u);
            EXPECT_EQ(calls_named("adx").size(), loaded ? 1u : 0u);
        }
    }
}

// The list and the windows are refreshed once the blur reaches 1.2; the
// obtained message waits for the blend back at 0.05 and the sound's end.
TEST_F(GSysMenuTest, TheExchangeWaitsForTheBlurAndTheSoundBeforeItsMessage) {
    steps(M);
    // One work record is kept through the whole test, so each run continues from the step the
    // previous one left: 4, 5, 8, then 6.
    u32 w = work(0, 3, 4);
    W::chosenItem.set(c, w, 120);
    blend = 1.1f;
    run(M.MNMF_GSysExchange, {w});
    EXPECT_EQ(step(), 4);
    EXPECT_TRUE(calls_named("GMENU_WinUpdate").empty());
    blend = 1.2f;
    run(M.MNMF_GSysExchange, {w});
    EXPECT_EQ(step(), 5);
    EXPECT_EQ(log({"GMENU_WinUpdate", "ECAPW_WinUpdate", "ITEMNUMW_WinUpdate"}),
              (std::vector<std::string>{"GMENU_WinUpdate", "ECAPW_WinUpdate", "ITEMNUMW_WinUpdate"}));
    EXPECT_EQ(calls_named("ITEMNUMW_WinUpdate")[0].a[0], 120u);
    blend = 0.06f;
    run(M.MNMF_GSysExchange, {w});
    EXPECT_EQ(step(), 5);
    blend = 0.05f;
    run(M.MNMF_GSysExchange, {w});
    EXPECT_EQ(step(), 8);
    // The sound stopped here is the one step 3 started, number 237.
    EXPECT_EQ(calls_to(addr_of::SNDDRV_StopSound)[0].a[0], 237u);
    // While the sound still reports a nonzero status, step 8 stays silent. The message comes in
    // the first frame that reads 0.
    sound_stat = 2;
    run(M.MNMF_GSysExchange, {w});
    EXPECT_TRUE(said.empty());
    sound_stat = 0;
    run(M.MNMF_GSysExchange, {w});
    EXPECT_EQ(said, std::vector<u32>{3});
    EXPECT_EQ(rd32(c, global(M, M.MNMF_MsgInsertItem_GSysExchange_hi)), 120u);
    EXPECT_EQ(step(), 6);
}

// Thresholds visited 90, 80, 70, 60, 50: 73 pieces apply the 70 row and
// remove 70, leaving 3; the parts go in slot 9 first, into the record it
// creates.
TEST_F(GSysMenuTest, BuildingAUnitAppliesTheBonusRowOfTheHighestThresholdReached) {
    recipes(M);
    stock_table(12);
    struct Case {
        u8 count;
        u32 removed, hp, attack, speed;
    };
    // 99 reaches the 90 row and 50 is just enough for the lowest one. With 49 no row is reached,
    // so no bonus call is made, while the result is still 50. The repeated bonus calls are the
    // steps: an HP value of 4 means four calls.
    for (Case k : {Case{73, 70, 2, 1, 3}, Case{99, 90, 4, 4, 4}, Case{50, 50, 1, 0, 0}, Case{49, 50, 0, 0, 0}}) {
        calls.clear();
        GlbInventoryNum.set(c, MATERIAL, k.count);
        u32 w = work(-1, 2, 3);
        W::chosenItem.set(c, w, MATERIAL);
        EXPECT_EQ(run(M.MNMF_GSysBuildStockUnit, {w}), (s32)k.removed) << (int)k.count;
        EXPECT_EQ(calls_named("TownNaibu_HpKaizo").size(), k.hp) << (int)k.count;
        EXPECT_EQ(calls_named("TownNaibu_KogekiKaizo").size(), k.attack) << (int)k.count;
        EXPECT_EQ(calls_named("TownNaibu_UndoKaizo").size(), k.speed) << (int)k.count;
        // The first two arguments are pinned down: the number returned by the part setter, and 1.
        for (const FakeCall& h : calls_named("TownNaibu_HpKaizo")) EXPECT_EQ(args3(h), (Args{7, 1, (s32)h.a[2]}));
        EXPECT_EQ(W::builtStock.get(c, w), 7);
    }
    // The log was cleared at the start of each case, so these are the calls of the last one, with
    // 49 pieces: the parts are set even when no bonus applies. Three calls also show that empty
    // recipe slots are skipped.
    auto set = calls_to(parts);
    ASSERT_EQ(set.size(), 3u);
    EXPECT_EQ(args3(set[0]), (Args{-1, 9, 600}));
    EXPECT_EQ(args3(set[1]), (Args{7, 4, 604}));
    EXPECT_EQ(args3(set[2]), (Args{7, 0, 610}));

    // The state takes the pieces the build used and one item 892.
    calls.clear();
    // 73 pieces reach the 70 row, so the state takes 70 and leaves 3, and item 892 drops from 2 to
    // 1. The builder's return value is the amount to pay.
    GlbInventoryNum.set(c, MATERIAL, 73);
    GlbInventoryNum.set(c, 892, 2);
    u32 w = work(-1, 2, 3);
    W::chosenItem.set(c, w, MATERIAL);
    steps(M);
    run(M.MNMF_GSysBuild, {w});
    EXPECT_EQ(GlbInventoryNum.get(c, MATERIAL), 3);
    EXPECT_EQ(GlbInventoryNum.get(c, 892), 1);
    EXPECT_EQ(calls_named("effect")[0].a[0], 11u);
    EXPECT_EQ(step(), 4);
}

// Without item 892, with a full stock table or without a recipe for the
// material nothing is paid: message 4 or 5, back to the list.
TEST_F(GSysMenuTest, ABuildThatCannotBeCarriedOutPaysNothing) {
    steps(M);
    struct Case {
        u8 core;
        bool free_record, recipe;
        u32 msg;
    };
    // A missing item 892 gives message 4; a full table and a missing recipe share message 5.
    // Material is plentiful at 80, so the refusal can only come from the condition each case
    // names.
    for (Case k : {Case{0, true, true, 4}, Case{1, false, true, 5}, Case{1, true, false, 5}}) {
        calls.clear(), said.clear();
        recipes(M, k.recipe);
        stock_table(k.free_record ? 44 : 99);
        GlbInventoryNum.set(c, MATERIAL, 80);
        GlbInventoryNum.set(c, 892, k.core);
        u32 w = work(-1, 2, 3);
        W::chosenItem.set(c, w, MATERIAL);
        run(M.MNMF_GSysBuild, {w});
        EXPECT_EQ(said, std::vector<u32>{k.msg}) << (int)k.core << k.free_record << k.recipe;
        EXPECT_EQ(step(), 6);
        // Both the payment and the part setter must stay untouched: a refusal found after either
        // of them would leave a half-made unit or lost items.
        EXPECT_TRUE(calls_named("apply").empty()) << k.free_record << k.recipe;
        EXPECT_TRUE(calls_to(parts).empty());
        EXPECT_EQ(GlbInventoryNum.get(c, MATERIAL), 80);
        EXPECT_EQ(GlbInventoryNum.get(c, 892), k.core);
        EXPECT_EQ(calls_named(M.MNMF_GSysBuild_Kakunin2_Close_jal.name).size(), 1u);
    }
    // The builder itself refuses a full table too.
    recipes(M);
    stock_table(99);
    u32 w = work(-1, 2, 3);
    W::chosenItem.set(c, w, MATERIAL);
    // Zero is the builder's sign that nothing was built, so its caller must not take any pieces.
    EXPECT_EQ(run(M.MNMF_GSysBuildStockUnit, {w}), 0);
    EXPECT_TRUE(calls_to(parts).empty());
}

TEST_F(GSysMenuTest, AfterTheBuildTheMenuWaitsForTheMapMainThenShowsTheNewRecord) {
    steps(M);
    u32 w = work(-1, 2, 4);
    W::builtStock.set(c, w, 12);
    // Step 4 holds as long as the effect query answers nonzero. Once it answers 0, the step hides
    // the list, closes the points window and raises 0x8000 in flags.
    effect_busy = 1;
    run(M.MNMF_GSysBuild, {w});
    EXPECT_EQ(step(), 4);
    effect_busy = 0;
    run(M.MNMF_GSysBuild, {w});
    EXPECT_EQ(step(), 5);
    EXPECT_EQ(W::flags.get(c, w), 0x8000);
    EXPECT_EQ(calls_named("GMENU_WinDispON_OFF")[0].a[0], 0u);
    EXPECT_EQ(calls_named("ECAPW_WinClose").size(), 1u);
    run(M.MNMF_GSysBuild, {w});
    EXPECT_TRUE(said.empty());
    // Step 5 waits for the flag to drop. Nothing run here clears it, so the test does so in place
    // of the map main, and only then do the message and the reopened window follow.
    W::flags.set(c, w, 0);
    run(M.MNMF_GSysBuild, {w});
    EXPECT_EQ(said, std::vector<u32>{3});
    EXPECT_EQ(rd32(c, global(M, M.MNMF_MsgInsertStock_GSysBuild_hi)), 12u);
    EXPECT_EQ(calls_named("ECAPW_WinOpen")[0].a[0], 892u);
    EXPECT_EQ(step(), 6);

    // A material unavailable now is refused before the confirmation.
    said.clear();
    // An availability of -1 refuses a row even though it was decided. The state shows message 5
    // and goes to step 6 without opening the confirmation.
    answer = 1, avail = -1, cursor = MATERIAL;
    w = work(-1, 2, 2);
    run(M.MNMF_GSysBuild, {w});
    EXPECT_EQ(said, std::vector<u32>{5});
    EXPECT_EQ(step(), 6);
    EXPECT_TRUE(calls_named(M.MNMF_GSysBuild_Kakunin2_Open_jal.name).empty());
}

// counted = 1 leaves the slot-9 part's count alone and raises the others;
// a part at 99, no recipe or a full table change nothing.
TEST_F(GSysMenuTest, CreatingAStockUnitDirectly) {
    recipes(M);
    struct Case {
        u32 part, counted;
        u32 at_99;  // a part whose count is 99 beforehand, 0 none
        bool free_record;
        s32 result;
        u8 slot9, slot4;
    };
    // Here the recipe is found by its slot-9 part, not by the material: 600 matches the row and
    // 601 matches none. In the fourth case 604 is at 99 and 600 still stays at 10, so every limit
    // has to be checked before the first count is raised.
    const Case cases[] = {
        {600, 1, 0, true, 1, 10, 11},    // counted already
        {600, 0, 0, true, 1, 11, 11},
        {601, 0, 0, true, 0, 10, 10},    // no recipe
        {600, 0, 604, true, 0, 10, 99},  // a part at 99
        {600, 0, 0, false, 0, 10, 10},   // the stock table full
    };
    for (const Case& k : cases) {
        calls.clear();
        stock_table(k.free_record ? 3 : 99);
        GlbInventoryNum.set(c, 600, 10);
        GlbInventoryNum.set(c, 604, k.at_99 == 604 ? 99 : 10);
        EXPECT_EQ(run(M.MNMF_GSysCreateStockVREK, {k.part, k.counted}), k.result) << k.part << k.counted;
        EXPECT_EQ(GlbInventoryNum.get(c, 600), k.slot9) << k.part << k.counted;
        EXPECT_EQ(GlbInventoryNum.get(c, 604), k.slot4) << k.part << k.counted;
        auto set = calls_to(create_parts);
        // A refusal makes no part calls at all, while a success makes three, one for each filled
        // slot, beginning with slot 9 and -1 for a new record.
        ASSERT_EQ(set.size(), k.result == 1 ? 3u : 0u) << k.part << k.counted;
        if (k.result == 1) EXPECT_EQ(args3(set[0]), (Args{-1, 9, 600}));
    }
}

}  // namespace
