/*
 * Runs the map menu's per-frame task, its first and last states, and the polls and window switches
 * that its states share. The task tests plant fake state routines in the image's state table and
 * enter a task record in the task cell. The wrapper tests hook the call words in the image, so a
 * test sets answers by callee name, runs one routine and compares the call log, the result fields
 * and the flag word. The value 99 is put into result fields beforehand to show which ones a poll
 * leaves untouched.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/dll_main_calls.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "menu_call_log.h"

namespace {
using W = MNMF_MapMenuWork;

class MenuFrameTest : public MenuCallFixture {
protected:
    // State routines sit 0x10 apart from ROUTINES, so state 8 is at 0x1EC9180 and state 9 at
    // 0x1EC9190, clear of the two-word record at REC.
    static constexpr u32 REC = 0x1EC9000, ROUTINES = 0x1EC9100;
    // The map-menu task's record, entered in the task cell, and state n's
    // routine `fn` in the state table's word n.
    u32 task(u32 work) {
        // The record's second word carries the work pointer that the task hands to the state
        // routine.
        put_words(REC, {0, work});
        wr32(c, MAP_MENU_CELL, REC);
        return REC;
    }
    // Calling this again for the same n replaces the routine, which the sound test uses to swap
    // state 9 midway.
    void state(u32 n, std::function<void(EeCtx*)> fn) {
        wr32(c, global(M, M.MNMF_StateTable_hi) + 4 * n, ROUTINES + 0x10 * n);
        fake(ROUTINES + 0x10 * n, std::move(fn));
    }
};

TEST_F(MenuFrameTest, AStateThatHandsOverRunsTheNewStateInTheSameFrame) {
    u32 w = menu_work();
    std::vector<int> ran;
    state(8, [&](EeCtx* c) {
        ran.push_back(8);
        W::state.set(c, arg(c, 0), 9);
        // Returning 0 asks the task to look up the state again and go on in this frame; returning
        // 1, as state 9 does, ends the frame.
        ret(c, 0u);
    });
    state(9, [&](EeCtx* c) { ran.push_back(9), ret(c, 1u); });
    W::state.set(c, w, 8);
    run(M.MNMF_MapMenuTask, {task(w)});
    EXPECT_EQ(ran, (std::vector<int>{8, 9}));
    // The work record keeps state 9, so the second frame adds a single 9.
    run(M.MNMF_MapMenuTask, {task(w)});
    EXPECT_EQ(ran, (std::vector<int>{8, 9, 9}));
}

TEST_F(MenuFrameTest, TheDelayedSoundStartsAtTheEndOfTheNextFrameAndNotAfterTheTaskIsGone) {
    fake(addr_of::SNDDRV_StartSound);
    u32 w = menu_work();
    state(9, [](EeCtx* c) {
        u32 w = arg(c, 0);
        // The step guards against setting the delay again in the second frame. The count goes from
        // 2 to 1 at the end of the first frame and to 0 at the end of the second, where sound 258
        // starts.
        if (W::step.get(c, w) == 0) W::soundDelay.set(c, w, 2), W::sound.set(c, w, 258), W::step.set(c, w, 1);
        ret(c, 1u);
    });
    W::state.set(c, w, 9);
    run(M.MNMF_MapMenuTask, {task(w)});  // sets the delay and counts the first frame
    EXPECT_TRUE(calls_to(addr_of::SNDDRV_StartSound).empty());
    run(M.MNMF_MapMenuTask, {task(w)});
    ASSERT_EQ(calls_to(addr_of::SNDDRV_StartSound).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::SNDDRV_StartSound)[0].a[0], 258u);

    // A delay of 1 would start the sound in this very frame. Because the state clears the task
    // cell, the task must neither play it nor touch the count, which stays 1.
    W::soundDelay.set(c, w, 1);
    state(9, [](EeCtx* c) { wr32(c, MAP_MENU_CELL, 0), ret(c, 1u); });  // the end state deleted the task
    run(M.MNMF_MapMenuTask, {task(w)});
    EXPECT_EQ(calls_to(addr_of::SNDDRV_StartSound).size(), 1u);
    EXPECT_EQ(W::soundDelay.get(c, w), 1);
}

// One body runs in all three images, each reaching the windows through its
// own call words.
TEST_F(MenuFrameTest, TheConfirmationPollRunsFromEveryImageThroughItsCallWords) {
    struct Case {
        s32 stat, button, cursor;
        s32 result, kind;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 0},   // not answered yet
        {2, 1, 0, 1, 1},   // yes
        {2, 1, 1, 1, 2},   // no
        {2, 0, 0, 1, 2},   // cancelled, whatever the cursor
        {2, 7, 0, 1, 2},   // another button
    };
    for (const MapStateLayout* L : {&M, &TM, &BM}) {
        for (const Case& k : cases) {
            // The hooks are set for each case, and the count of 1 below refers to the status fake
            // of that case alone.
            u32 stat = hook(*L, L->MNMF_KakuninPoll_GetStat_jal, [&](EeCtx* c) { ret(c, k.stat); });
            hook(*L, L->MNMF_KakuninPoll_GetPressButton_jal, [&](EeCtx* c) { ret(c, k.button); });
            hook(*L, L->MNMF_KakuninPoll_GetCursorPos_jal, [&](EeCtx* c) { ret(c, k.cursor); });
            u32 w = menu_work();
            EXPECT_EQ(run_in(*L, L->MNMF_KakuninPoll, {w}), k.result) << L->module << " " << k.stat << k.button;
            EXPECT_EQ(W::resultKind.get(c, w), k.kind) << L->module << " " << k.button << k.cursor;
            EXPECT_EQ(calls_to(stat).size(), 1u);
        }
    }
    // The routine lies at different offsets in the two images, so the loop above did not succeed
    // by reusing one address.
    EXPECT_NE(at_in(M, M.MNMF_KakuninPoll) - BASE, at_in(TM, TM.MNMF_KakuninPoll) - TMAP_BASE);
}

// Gives the wrapper tests one work record and hooks the call words of the menu-frame rows in image
// M only. Callees without an entry in answer return 0.
class MenuWrapperTest : public MenuFrameTest {
protected:
    u32 w = 0;
    void SetUp() override {
        MenuFrameTest::SetUp();
        hook_calls(M, static_cast<const MenuFrameRows&>(M));
        w = menu_work();
    }
};

TEST_F(MenuWrapperTest, StateZeroInitialisesAndHandsOverToTheFirstStateAtOnce) {
    // The table holds one halfword per menu kind: kind 3 reads offset 6 and gets 17, kind 4 reads
    // offset 8 and gets 8.
    u32 firsts = global(M, M.MNMF_FirstStateTable_hi);
    wr16(c, firsts + 2 * 3, 17);
    wr16(c, firsts + 2 * 4, 8);
    for (s16 kind : {3, 4}) {
        log.clear();
        u32 w = menu_work();
        W::menuKind.set(c, w, kind);
        // Set beforehand so that the reset to 0 can be seen.
        W::menuOpened.set(c, w, 1);
        // The return value 0 makes the task run the first state in the same frame.
        EXPECT_EQ(run(M.MNMF_MapMenuInit, {w}), 0);
        const std::vector<std::string> inits = {"first initialisation", "second initialisation",
                                                "third initialisation", "fourth initialisation",
                                                "fifth initialisation", "TMENU_StatusWinInit",
                                                "seventh initialisation"};
        std::vector<std::string> want = inits;
        // The guest hall's top (17) keeps the description line.
        if (kind == 4) want.push_back("description routine");
        EXPECT_EQ(callees(), want) << kind;
        if (kind == 4) {
            // Message -1 asks for no description.
            EXPECT_EQ(calls_of("description routine")[0], (Args{-1, 0, 0, 0}));
        }
        EXPECT_EQ(W::state.get(c, w), kind == 3 ? 17 : 8);
        EXPECT_EQ(W::step.get(c, w), 0);
        EXPECT_EQ(W::msgWindow.get(c, w), 1);
        EXPECT_EQ(W::countdown.get(c, w), 8);
        EXPECT_EQ(W::menuOpened.get(c, w), 0);
    }
}

TEST_F(MenuWrapperTest, TheEndStateClosesThenDeletesTheTask) {
    host_event_vars();
    fake(at(M.FMAP_DisebleKorijyon));
    fake(addr_of::SYS_DelTask);
    struct Case {
        u16 flags, mode;
        bool closing, var, korijyon;
    };
    // Flag 0x20 is what MNMF_TopMenuClose sets after calling the closing routine itself, so the
    // end state must not call it again. Flag 0x80 keeps variable 18 from being set to -1, and mode
    // 2 adds the FMAP_DisebleKorijyon call.
    const Case cases[] = {
        {0, 1, true, true, false},
        {0x20 | 0x80, 1, false, false, false},  // closed by the top menu, variable 18 left alone
        {0x20, 2, false, true, true},
    };
    for (const Case& k : cases) {
        log.clear();
        vars.clear();
        calls.clear();
        W::flags.set(c, w, k.flags);
        W::mode.set(c, w, k.mode);
        W::step.set(c, w, 0);
        EXPECT_EQ(run(M.MNMF_MapMenuEnd, {w}), 1);
        EXPECT_EQ(calls_of("closing routine").size(), k.closing ? 1u : 0u) << k.flags;
        // A variable that was not written counts as 0 here, so -1 proves the write.
        EXPECT_EQ(vars.count(18) ? vars[18] : 0, k.var ? -1 : 0) << k.flags;
        EXPECT_EQ(calls_to(at(M.FMAP_DisebleKorijyon)).size(), k.korijyon ? 1u : 0u) << k.mode;
        // Step 0 only closes and moves to step 1; the task is deleted on the next call.
        EXPECT_TRUE(calls_to(addr_of::SYS_DelTask).empty());
        EXPECT_EQ(W::step.get(c, w), 1);
    }
    u32 rec = task(w);
    // The pointer is read through one low half and cleared through the
    // store's own: give the store a cell of its own to show which it takes.
    const u32 store_cell = MAP_MENU_CELL + 4;
    // 0xAC200000 is a MIPS store of zero through register $at with an empty low half. Only that
    // half is replaced, so the new cell has to share its upper half with the old one.
    wr32(c, at(M.MNMF_MapMenuTaskRec_clr), 0xAC200000u | (store_cell & 0xFFFF));
    wr32(c, store_cell, rec);
    EXPECT_EQ(run(M.MNMF_MapMenuEnd, {w}), 1);
    ASSERT_EQ(calls_to(addr_of::SYS_DelTask).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask)[0].a[0], rec);
    EXPECT_EQ(rd32(c, store_cell), 0u);
    // The original cell keeps the record, which shows that the clear went through the store's own
    // low half.
    EXPECT_EQ(rd32(c, MAP_MENU_CELL), rec);
}

TEST_F(MenuWrapperTest, AnItemsDescriptionMessage) {
    struct Case {
        s32 item;
        u8 item_class;
        u16 index;
        u8 part_kind;
        s32 msg;
    };
    // Class 2 also depends on the part kind: index 10 gives 339 for kind 6 but 422 for kind 5, the
    // same message as class 3 with that index.
    const Case cases[] = {
        {-1, 0, 0, 0, -1},     {0xFFFF, 0, 0, 0, -1},  // no item, an empty row
        {5, 0, 3, 0, 116},     {6, 1, 7, 0, 212},       // a usable item, an equipment piece
        {7, 2, 10, 6, 339},    {8, 2, 10, 5, 422},      // unit parts of kinds 6 and 5
        {9, 3, 10, 0, 422},
    };
    for (const Case& k : cases) {
        // The two empty values have no item record, so nothing is written for them.
        if (k.item >= 0 && k.item < 0xFFFF) {
            GlbItemRec::itemClass.set(c, GlbItemRec::at((u32)k.item), k.item_class);
            GlbItemRec::index.set(c, GlbItemRec::at((u32)k.item), k.index);
            // The kind goes into the part record named by the index, not by the item number. Items
            // 7, 8 and 9 share part 10, so it has to be written again before each run.
            GlbPartsRec::kind.set(c, GlbPartsRec::at(k.index), k.part_kind);
        }
        EXPECT_EQ(run(M.MNMF_GetItemHelpMsg, {(u32)k.item}), k.msg) << k.item;
    }
}

// The help row of menu kind 1: the messages of its entries, and entry 3
// standing in for cursor 5. The replacement column's pair names the row's
// second word, as the image's does.
TEST_F(MenuWrapperTest, TheTopMenuPollDecidesTheReplacedEntry) {
    constexpr u32 MSGS = 0x1ECA000;
    u32 rows = global(M, M.MNMF_TopMenuHelpRow_hi);
    // 0x24420000 is a MIPS addiu on register $v0. Its low half now points the replacement column
    // at the second word of row 0.
    wr32(c, at(M.MNMF_TopMenuHelpRow_replace_lo), 0x24420000u | ((rows + 4) & 0xFFFF));
    // Rows are 8 bytes, so kind 1 starts at rows + 8: the message list first, then 3 as the
    // replacing entry.
    put_words(rows + 8, {MSGS, 3});
    for (u32 i = 0; i < 6; i++) wr16(c, MSGS + 2 * i, (u16)(100 + i));
    W::menuKind.set(c, w, 1);
    struct Case {
        s32 cursor, stat, button;
        s32 v0, kind, value, described;
    };
    // Cursor 5 with button 1 reports value 3 and describes 100 + 3 = 103. Button 0 gives kind 2,
    // button 4 gives -1, and both leave the value at 99.
    const Case cases[] = {
        {2, 1, 1, 0, 99, 99, 102},  // the menu is not choosing
        {2, 2, 1, 1, 1, 2, 102},    {5, 2, 1, 1, 1, 3, 103},  // cursor 5 decides the row's entry
        {5, 2, 0, 1, 2, 99, 103},   {1, 2, 4, 1, -1, 99, 101},
    };
    for (const Case& k : cases) {
        log.clear();
        W::resultKind.set(c, w, 99), W::resultValue.set(c, w, 99);
        answer["ShopMenu_GetCurosrPos"] = k.cursor;
        answer["ShopMenu_GetSata"] = k.stat;
        answer["ShopMenu_GetPressButton"] = k.button;
        EXPECT_EQ(run(M.MNMF_TopMenuPoll, {w}), k.v0) << k.cursor << k.button;
        EXPECT_EQ(W::resultKind.get(c, w), k.kind) << k.cursor << k.button;
        EXPECT_EQ(W::resultValue.get(c, w), k.value) << k.cursor << k.button;
        // The description is refreshed once per poll, even while the menu is not choosing.
        EXPECT_EQ(calls_of("description routine"), (std::vector<Args>{{k.described, 0, 0, 0}}));
    }
}

TEST_F(MenuWrapperTest, TheListPollsResults) {
    struct Case {
        s32 stat, button;
        s16 kind, state;
        u16 trg, rep;
        s32 v0, result, value;
        bool woken;
    };
    // The keys count only with status 1, menu kind 1 and state 9. Pressed 0x10 beats a repeating
    // 0x1000 and gives 3. Either a repeating 0x1000 or a pressed 0x0001 gives 1002, and a pressed
    // 0x4000 gives 1003. Such a key also wakes the list, while a choice or cancel does not.
    const Case cases[] = {
        {2, 9, 0, 9, 0, 0, 1, 1, 77, false},  // a choice without a button (the list decided itself)
        {3, 1, 0, 9, 0, 0, 1, 1, 77, false},
        {3, 0, 0, 9, 0, 0, 1, 2, 99, false},
        {3, 6, 0, 9, 0, 0, 1, -1, 99, false},
        {1, 0, 1, 9, 0x10, 0x1000, 1, 3, 99, true},  // browsing the buying list: triangle
        {1, 0, 1, 9, 0, 0x1000, 1, 1002, 99, true},
        {1, 0, 1, 9, 0x0001, 0, 1, 1002, 99, true},
        {1, 0, 1, 9, 0x4000, 0, 1, 1003, 99, true},
        {1, 0, 1, 9, 0x0002, 0x4000, 1, 1003, 99, true},
        {1, 0, 1, 9, 0x0020, 0x0800, 0, 99, 99, false},  // none of its keys
        {1, 0, 1, 10, 0x10, 0, 0, 99, 99, false},        // selling
        {-1, 0, 0, 9, 0x10, 0, 0, 99, 99, false},        // no list
    };
    u32 trg = global(M, M.SYS_PadTrg_ItemListPoll_hi), rep = global(M, M.SYS_PadRep_ItemListPoll_hi);
    answer["ItemList_GetItemNo"] = 77;
    for (const Case& k : cases) {
        log.clear();
        W::resultKind.set(c, w, 99), W::resultValue.set(c, w, 99);
        W::menuKind.set(c, w, k.kind), W::state.set(c, w, k.state);
        wr16(c, trg, k.trg), wr16(c, rep, k.rep);
        answer["ItemList_GetStat"] = k.stat;
        answer["ItemList_GetPressButton"] = k.button;
        EXPECT_EQ(run(M.MNMF_ItemListPoll, {w}), k.v0) << k.stat << " " << k.trg << " " << k.rep;
        EXPECT_EQ(W::resultKind.get(c, w), k.result) << k.stat << " " << k.trg << " " << k.rep;
        EXPECT_EQ(W::resultValue.get(c, w), k.value) << k.stat;
        EXPECT_EQ(calls_of("ItemList_SuspendOff").size(), k.woken ? 1u : 0u) << k.stat << " " << k.trg;
    }

    // The number poll reads the status differently from the list poll: 2 is no answer yet, 3 is
    // decided, and 1 means the list is being browsed again, reported as kind 2.
    struct Num {
        s32 stat, button;
        s32 v0, result, value;
    };
    const Num nums[] = {
        {1, 0, 1, 2, 99},  // back to browsing
        {3, 1, 1, 1, 4}, {3, 0, 1, 2, 99}, {3, 5, 1, -1, 99}, {2, 1, 0, 99, 99}, {0, 1, 0, 99, 99},
    };
    // Only button 1 at status 3 fetches this number into the result value.
    answer["ItemList_GetItemNum"] = 4;
    for (const Num& k : nums) {
        W::resultKind.set(c, w, 99), W::resultValue.set(c, w, 99);
        answer["ItemList_GetStat"] = k.stat;
        answer["ItemList_GetPressButton"] = k.button;
        EXPECT_EQ(run(M.MNMF_ItemNumPoll, {w}), k.v0) << k.stat << k.button;
        EXPECT_EQ(W::resultKind.get(c, w), k.result) << k.stat << k.button;
        EXPECT_EQ(W::resultValue.get(c, w), k.value) << k.stat << k.button;
    }
}

TEST_F(MenuWrapperTest, TheGameSystemMenusConfirmationAnswersIntoItsOwnWork) {
    for (s32 cursor : {0, 1}) {
        W::resultKind.set(c, w, 99);
        // The same address is read as two record types. The answer must land in this field, 1 for
        // cursor 0 and 2 for cursor 1, while resultKind keeps its 99.
        MNMF_GSysMenuWork::answer.set(c, w, 99);
        answer["Kakunin2_GetStat"] = 2;
        answer["Kakunin2_GetPressButton"] = 1;
        answer["Kakunin2_GetCursorPos"] = cursor;
        EXPECT_EQ(run(M.MNMF_GSysKakuninPoll, {w}), 1);
        EXPECT_EQ(MNMF_GSysMenuWork::answer.get(c, w), cursor == 0 ? 1 : 2);
        EXPECT_EQ(W::resultKind.get(c, w), 99);
    }
}

// The credit window exists only in mode 1 at a facility without flag 0x10;
// the shown flag follows every request.
TEST_F(MenuWrapperTest, TheCreditWindowAndTheTopMenusClose) {
    // The money routine is replaced by a logged fake, so its place in the call order and the
    // amount passed on can both be checked.
    log_row(M, M.MNMF_GetMoney);
    answer["MNMF_GetMoney"] = 5678;
    struct Case {
        u16 mode, flags;
        u32 show;
        std::vector<std::string> calls;
        u16 flags_after;
    };
    // Flag 0x4000 records the request, not the window: in mode 0 it is set though nothing opens,
    // and in mode 2 it is cleared though nothing closes.
    const std::vector<Case> cases = {
        {1, 0, 1, {"CreditWindow_Open", "MNMF_GetMoney", "CreditWindow_SetCredit"}, 0x4000},
        {0, 0, 1, {}, 0x4000},
        {1, 0x10, 1, {}, 0x4010},
        {1, 0x4000, 0, {"CreditWindow_Close"}, 0},
        {2, 0x4000, 0, {}, 0},
    };
    for (const Case& k : cases) {
        log.clear();
        W::mode.set(c, w, k.mode), W::flags.set(c, w, k.flags);
        run(M.MNMF_CreditWindowSwitch, {w, k.show});
        EXPECT_EQ(callees(), k.calls) << k.mode << " " << k.flags;
        EXPECT_EQ(W::flags.get(c, w), k.flags_after) << k.mode << " " << k.flags;
    }
    log.clear();
    W::mode.set(c, w, 1), W::flags.set(c, w, 0);
    run(M.MNMF_CreditWindowSwitch, {w, 1u});
    EXPECT_EQ(calls_of("CreditWindow_Open"), (std::vector<Args>{{0, 3, 0, 0}}));
    EXPECT_EQ(calls_of("CreditWindow_SetCredit"), (std::vector<Args>{{0, 5678, 0, 0}}));

    // Mode is still 1 here, so flag 0x10 alone decides whether the credit window is closed between
    // the menu and the closing routine.
    for (u16 flags : {0, 0x10}) {
        log.clear();
        W::flags.set(c, w, flags);
        run(M.MNMF_TopMenuClose, {w});
        std::vector<std::string> want = {"ShopMenu_Close", "CreditWindow_Close", "closing routine"};
        if (flags) want.erase(want.begin() + 1);
        EXPECT_EQ(callees(), want) << flags;
        // Flag 0x20 tells MNMF_MapMenuEnd that the closing routine has already run.
        EXPECT_EQ(W::flags.get(c, w), flags | 0x20);
    }
}

TEST_F(MenuWrapperTest, TheItemDetailWindowOpensOnceAndDimsTheList) {
    struct Case {
        u32 open;
        u16 flags;
        std::vector<std::string> calls;
        u16 flags_after;
    };
    // Flag 0x1000 says the detail window is open. A repeated request skips the opening or closing
    // but sets both brightness values again, list first when opening and credit window first when
    // closing.
    const std::vector<Case> cases = {
        {1, 0, {"item detail window opening", "ItemList_SetBright", "CreditWindow_SetBright"}, 0x1000},
        {1, 0x1000, {"ItemList_SetBright", "CreditWindow_SetBright"}, 0x1000},
        {0, 0x1000, {"item detail window closing", "CreditWindow_SetBright", "ItemList_SetBright"}, 0},
        {0, 0, {"CreditWindow_SetBright", "ItemList_SetBright"}, 0},
    };
    for (const Case& k : cases) {
        log.clear();
        W::flags.set(c, w, k.flags);
        run(M.MNMF_ItemDetailSwitch, {w, k.open, 0x10015u});
        EXPECT_EQ(callees(), k.calls) << k.open << " " << k.flags;
        EXPECT_EQ(W::flags.get(c, w), k.flags_after);
        EXPECT_EQ(calls_of("ItemList_SetBright")[0][0], k.open ? 50 : 100);
    }
    // The log still holds just the last case, a closing one, so the credit window is back at 100.
    // Its brightness is the second argument, whereas the list takes it as the first.
    EXPECT_EQ(calls_of("CreditWindow_SetBright")[0], (Args{0, 100, 0, 0}));
    log.clear();
    W::flags.set(c, w, 0);
    run(M.MNMF_ItemDetailSwitch, {w, 1u, 0x10015u});
    // Only the low half of the item word reaches the window: 0x10015 becomes 0x15.
    EXPECT_EQ(calls_of("item detail window opening"), (std::vector<Args>{{0x15, 256, 224, 250}}));
}

TEST_F(MenuWrapperTest, MoneyIsTheGameDatasFirstWord) {
    // This runs the image's own MNMF_GetMoney, which the credit window test replaces with a fake.
    GlbMoney.set(c, 999999);
    EXPECT_EQ(run(M.MNMF_GetMoney), 999999);
}

}  // namespace
