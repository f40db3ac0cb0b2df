/*
 * Runs the inn's stay, rest and save states and the guest hall's save, along with the window,
 * price and payment helpers they use. Each run is one frame: a state reads its step from the work
 * area, may call faked services, and moves the step or the state on. The tests steer it through
 * yes_no, save_answer, save_done, fade_busy and sound_stat, which the fakes read when called. A
 * stay goes from question to fade, jingle and save question, then either to the save state or back
 * to the inn. Flags in the work area carry the screen's condition from one state to the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/main/core/glb_data.h"
#include "menu_facility_fixture.h"

namespace {

// Starts with no music, event variable 18 at -1 and no answers given. With these defaults a stay
// waits at its question and later continues past the jingle to the save question.
class MenuInnTest : public MenuFacilityFixture {
protected:
    void SetUp() override {
        MenuFacilityFixture::SetUp();
        if (HasFatalFailure()) return;
        // The position in the list is the step, so the valid steps are 0 to 5 for both flows.
        table_of(M.MNMF_InnStayTable, {&M.MNMF_InnStayState_3c, &M.MNMF_InnStayState_cc, &M.MNMF_InnStayState_10c,
                                    &M.MNMF_InnStayState_1c0, &M.MNMF_InnStayState_20c, &M.MNMF_InnStayState_25c});
        table_of(M.MNMF_InnRestTable, {&M.MNMF_InnRestState_3c, &M.MNMF_InnRestState_cc, &M.MNMF_InnRestState_10c,
                                    &M.MNMF_InnRestState_1c0, &M.MNMF_InnRestState_20c, &M.MNMF_InnRestState_25c});
        // The music's sound number lies beside its word.
        bgm = global(M, M.MNMF_MapBgm_StayStop_hi);
        // The low half of each word carries the low 16 bits of bgm + 4, so the stop and start
        // places of both flows find the number in the halfword that music() writes there.
        for (const Off* r : {&M.MNMF_MapBgm_StayStop_no, &M.MNMF_MapBgm_StayStart_no, &M.MNMF_MapBgm_RestStop_no,
                             &M.MNMF_MapBgm_RestStart_no})
            wr32(c, at(*r), 0x24420000u | ((bgm + 4) & 0xFFFF));
        music(-1, 0);
        kakunin_close = callee("Kakunin2_Close");
        fake(at(M.MNMF_KakuninPoll), [this](EeCtx* c) {
            if (yes_no) W::resultKind.set(c, arg(c, 0), yes_no);
            ret(c, yes_no ? 1 : 0);
        });
        for (const Off* r : {&M.SL_StartSaveKakunin, &M.SL_SaveKakuninPadOn, &M.SL_EndSaveKakunin,
                             &M.SL_StartGameDataSave, &M.SL_GameDataSavePadOn, &M.SL_EndGameDataSave})
            fake(at(*r));
        // 0 means the player has not answered or the save has not ended, which keeps the flow
        // waiting. The answers used are 1 to save and 2 to decline.
        fake(at(M.SL_GetSaveKakuninStat), [this](EeCtx* c) { ret(c, save_answer); });
        fake(at(M.SL_GetGameDataSaveStat), [this](EeCtx* c) { ret(c, save_done); });
        fake(at(M.FMAP_PlayerWorkGet), [](EeCtx* c) { ret(c, PLAYER); });
        // Three different results, so that a test can tell which of them reaches the save call and
        // in which order.
        map_area(3, 7, 2);
        // -1 lets the flow go on after the jingle; another value ends the menu there.
        vars[18] = -1;
    }
    // The flows' window helpers as fakes (their own test runs them).
    void fake_window_helpers() {
        fake(at(M.MNMF_MenuWindowsHide));
        fake(at(M.MNMF_MenuWindowsShow));
    }
    // Sets the music word and the sound number next to it. A word of -1 means no music is set,
    // whatever the number is.
    void music(s32 word, u16 no) {
        wr32(c, bgm, (u32)word);
        wr16(c, bgm + 4, no);
    }
    // Guest address that the faked FMAP_PlayerWorkGet returns. Tests put the player's data there
    // before a save starts.
    static constexpr u32 PLAYER = 0x1ECA000;
    u32 bgm = 0, kakunin_close = 0;
    s32 yes_no = 0, save_answer = 0, save_done = 0;
};

// The whole road of a stay followed by a save: the yes, the fade with the
// music stopped, the jingle with the payment, the save confirmation on a
// black screen, the save screen, and back to the inn with the visit over.
TEST_F(MenuInnTest, AStayThenASaveLeavesTheVisitOver) {
    fake(at(M.MNMF_InnStayPay));
    fake_window_helpers();
    // The word 5 only has to differ from -1; the number 33 is what must be stopped now and started
    // again after the jingle.
    music(5, 33);
    u32 w = work(12, 0);
    W::facility.set(c, w, 3);
    EXPECT_EQ(run(M.MNMF_InnStayState, {w}), 1);  // no answer yet
    EXPECT_TRUE(calls_to(kakunin_close).empty());
    yes_no = 1;
    EXPECT_EQ(run(M.MNMF_InnStayState, {w}), 1);
    EXPECT_EQ(calls_to(kakunin_close).size(), 1u);
    // The yes sound is not played here but left in the work with a delay of 2, while the fade and
    // the music stop happen at once.
    EXPECT_EQ(W::soundDelay.get(c, w), 2);
    EXPECT_EQ(W::sound.get(c, w), 258);
    EXPECT_EQ(firsts(addr_of::SWEF_FadeOut), (std::vector<s64>{28}));
    EXPECT_EQ(firsts(addr_of::SNDDRV_StopSound), (std::vector<s64>{33}));
    EXPECT_EQ(W::step.get(c, w), 1);

    // Payment and jingle wait for the fade, so neither happens while the screen is still going
    // dark.
    fade_busy = true;
    run(M.MNMF_InnStayState, {w});
    EXPECT_TRUE(calls_to(addr_of::SNDDRV_StartSound).empty());
    fade_busy = false;
    run(M.MNMF_InnStayState, {w});
    EXPECT_EQ(firsts(addr_of::SNDDRV_StartSound), (std::vector<s64>{69}));
    // The stay is entry 0, so its bit is 1 << 0 = 1. The payment gets the facility number 3 set
    // above.
    EXPECT_EQ(W::usedEntries.get(c, w), 1);
    ASSERT_EQ(calls_to(at(M.MNMF_InnStayPay)).size(), 1u);
    EXPECT_EQ(calls_to(at(M.MNMF_InnStayPay))[0].a[0], 3u);

    run(M.MNMF_InnStayState, {w});  // the jingle still plays
    EXPECT_EQ(W::step.get(c, w), 2);
    // Status 4 is what ends the wait for the jingle. In that one frame the music restarts, the
    // windows and the map display go off and the save question opens.
    sound_stat = 4;
    run(M.MNMF_InnStayState, {w});
    EXPECT_EQ(firsts(addr_of::SNDDRV_StartSound), (std::vector<s64>{69, 33}));
    EXPECT_EQ(firsts(addr_of::SWEF_FadeIn), (std::vector<s64>{255}));
    EXPECT_EQ(calls_to(at(M.MNMF_MenuWindowsHide))[0].a[1], 1u);
    EXPECT_EQ(firsts(at(M.lf_set_disp_chunk)), (std::vector<s64>{0}));
    EXPECT_EQ(calls_to(at(M.FMAP_TaskDispOff)).size(), 1u);
    EXPECT_EQ(calls_to(at(M.SL_SaveKakuninPadOn)).size(), 1u);
    EXPECT_EQ(W::step.get(c, w), 3);

    run(M.MNMF_InnStayState, {w});
    EXPECT_EQ(W::step.get(c, w), 3);
    save_answer = 1;
    run(M.MNMF_InnStayState, {w});
    // Flag 0x40 remembers the accepted save through the fade-out, and the next frame turns it into
    // state 14.
    EXPECT_EQ(W::flags.get(c, w), 0x40);
    EXPECT_EQ(calls_to(at(M.SL_EndSaveKakunin)).size(), 1u);
    EXPECT_EQ(firsts(addr_of::SWEF_FadeOut), (std::vector<s64>{28, 255}));
    run(M.MNMF_InnStayState, {w});
    EXPECT_EQ(W::state.get(c, w), 14);
    EXPECT_EQ(W::step.get(c, w), 0);

    // The inn's save after the stay: the screen is black, the windows
    // hidden, and they stay hidden.
    calls.clear();
    // Numbered words make the copy traceable: the word at index k holds 0x100 + k.
    for (u32 k = 0; k < 7; k++) wr32(c, PLAYER + 32 + 4 * k, 0x100 + k);
    GlbMapNo.set(c, 12);
    run(M.MNMF_InnSaveState, {w});
    EXPECT_TRUE(calls_to(at(M.MNMF_MenuWindowsHide)).empty());
    EXPECT_EQ(W::flags.get(c, w), 0x08);
    // The word at index 3, 0x103, is missing from the copy, so seven words in the player's data
    // become six in the destination.
    const u32 words[] = {0x100, 0x101, 0x102, 0x104, 0x105, 0x106};
    for (u32 k = 0; k < 6; k++) EXPECT_EQ(rd32(c, 0x1FFF57C + 4 * k), words[k]) << k;
    ASSERT_EQ(calls_to(at(M.FMAP_getMapAreaNo)).size(), 1u);
    EXPECT_EQ(calls_to(at(M.FMAP_getMapAreaNo))[0].a[0], 12u);
    ASSERT_EQ(calls_to(at(M.SL_StartGameDataSave)).size(), 1u);
    // With map_area(3, 7, 2) the arguments are 2 and 3; the middle result 7 is not among these
    // two.
    EXPECT_EQ(calls_to(at(M.SL_StartGameDataSave))[0].a[0], 2u);  // the third result, then the first
    EXPECT_EQ(calls_to(at(M.SL_StartGameDataSave))[0].a[1], 3u);
    EXPECT_EQ(firsts(addr_of::SWEF_FadeIn), (std::vector<s64>{255}));
    run(M.MNMF_InnSaveState, {w});
    EXPECT_EQ(W::step.get(c, w), 1);
    save_done = 1;
    run(M.MNMF_InnSaveState, {w});
    // Because the stay left the windows hidden, the save must not show them again. The screen is
    // faded in with 48 and the state waits for that fade in step 2.
    EXPECT_TRUE(calls_to(at(M.MNMF_MenuWindowsShow)).empty());
    EXPECT_EQ(firsts(addr_of::SWEF_FadeIn), (std::vector<s64>{255, 48}));
    EXPECT_EQ(firsts(at(M.lf_set_disp_chunk)), (std::vector<s64>{1}));
    fade_busy = true;
    run(M.MNMF_InnSaveState, {w});
    EXPECT_EQ(W::step.get(c, w), 2);
    fade_busy = false;
    run(M.MNMF_InnSaveState, {w});
    EXPECT_EQ(W::state.get(c, w), 11);
}

// Event variable 18 other than -1 after the jingle ends the menu at once,
// with the screen black and the music stopped.
TEST_F(MenuInnTest, VariableEighteenSetEndsTheMenuRightAfterTheJingle) {
    // Music is set on purpose: an empty list of started sounds then proves that it was held back,
    // not that there was none to start.
    music(5, 33);
    vars[18] = 4;
    sound_stat = 4;
    // Begins in step 2 of the rest, where the flow waits for the jingle that sound_stat already
    // reports as finished.
    u32 w = work(13, 2);
    EXPECT_EQ(run(M.MNMF_InnRestState, {w}), 0);
    EXPECT_EQ(W::flags.get(c, w), 0x80);
    EXPECT_EQ(calls_to(at(M.MNMF_TopMenuClose)).size(), 1u);
    EXPECT_EQ(calls_to(at(M.msg_off)).size(), 1u);
    // The menu goes to state 1 with result 0 instead of to the inn's top state 11, and flag 0x80
    // stays in the work.
    EXPECT_EQ(W::state.get(c, w), 1);
    EXPECT_TRUE(calls_to(at(M.SL_StartSaveKakunin)).empty());
    EXPECT_TRUE(calls_to(addr_of::SNDDRV_StartSound).empty());
    EXPECT_TRUE(calls_to(addr_of::SWEF_FadeIn).empty());
}

// Each row gets its own work area in step 0, so one frame shows the whole effect of an answer.
TEST_F(MenuInnTest, TheAnswerDecidesTheSoundTheMusicAndTheWayBack) {
    struct Case {
        s32 answer;
        u16 flags;
        s32 music;
        s32 result;
        s16 delay;
        size_t stops;
        s16 state;
    };
    const Case cases[] = {
        {1, 0, 5, 1, 2, 1, 12},     // a paid stay: sound 258 a frame late, music stopped
        {1, 0x10, 5, 1, 0, 1, 12},  // a free inn plays no 258
        {1, 0, -1, 1, 2, 0, 12},    // no music set: nothing to stop
        {2, 0, 5, 0, 0, 0, 11},     // no: back to the top in the same frame
        {-1, 0, 5, 1, 0, 0, 12},    // another answer waits
    };
    // In row two flag 0x10 leaves the delay at 0, yet the music is still stopped once: the flag
    // affects the sound and not the rest of the yes.
    for (const Case& k : cases) {
        calls.clear();
        music(k.music, 33);
        yes_no = k.answer;
        u32 w = work(12, 0);
        W::flags.set(c, w, k.flags);
        EXPECT_EQ(run(M.MNMF_InnStayState, {w}), k.result) << k.answer << " " << k.flags;
        EXPECT_EQ(W::soundDelay.get(c, w), k.delay) << k.answer << " " << k.flags;
        EXPECT_EQ(calls_to(addr_of::SNDDRV_StopSound).size(), k.stops);
        EXPECT_EQ(W::state.get(c, w), k.state);
    }
    // The rest marks its own entry and pays its own price.
    fake(at(M.MNMF_InnRestPay));
    // Starts in step 1, after the fade. The rest is entry 1, so the used bit is 1 << 1 = 2.
    u32 w = work(13, 1);
    run(M.MNMF_InnRestState, {w});
    EXPECT_EQ(W::usedEntries.get(c, w), 2);
    EXPECT_EQ(calls_to(at(M.MNMF_InnRestPay)).size(), 1u);
    // A step beyond the table does nothing.
    calls.clear();
    // The table has six entries, so 6 is the first step past its end. The state must return 1
    // without calling anything.
    W::step.set(c, w, 6);
    EXPECT_EQ(run(M.MNMF_InnRestState, {w}), 1);
    EXPECT_TRUE(calls.empty());
}

// Declining the save after a stay: back to the map with the visit over.
TEST_F(MenuInnTest, ADeclinedSaveReturnsToTheInnWithTheVisitOver) {
    // The first frame takes the refusal and leaves the flags at 0, where an accepted save would
    // have set 0x40. The next frame therefore brings the map back instead of going to state 14.
    save_answer = 2;
    u32 w = work(12, 3);
    run(M.MNMF_InnStayState, {w});
    EXPECT_EQ(W::flags.get(c, w), 0);
    run(M.MNMF_InnStayState, {w});
    EXPECT_EQ(W::flags.get(c, w), 0x08);
    EXPECT_EQ(calls_to(at(M.FMAP_TaskDispOn)).size(), 1u);
    EXPECT_EQ(firsts(at(M.lf_set_disp_chunk)), (std::vector<s64>{1}));
    EXPECT_EQ(firsts(addr_of::SWEF_FadeIn), (std::vector<s64>{48}));
    // Step 5 waits for the fade-in, and the inn's state 11 follows in the next frame.
    EXPECT_EQ(W::step.get(c, w), 5);
    run(M.MNMF_InnStayState, {w});
    EXPECT_EQ(W::state.get(c, w), 11);
}

// A save chosen from a menu shows the windows again with the description
// of the chosen entry; the guest hall's always does, and goes back to 17.
TEST_F(MenuInnTest, ASaveFromTheMenuShowsTheWindowsAgainWithTheEntrysDescription) {
    fake_window_helpers();
    u32 bright = callee("ShopMenu_Bright"), describe = callee("description routine");
    u32 rows = global(M, M.MNMF_TopMenuHelpRow_InnSaveState_hi);
    constexpr u32 MSGS = 0x1ECB000;
    // Rows are 8 bytes apart and start with a pointer to the messages, so menu kind 5 finds its
    // pointer at rows + 40.
    wr32(c, rows + 8 * 5, MSGS);
    // Messages are halfwords in little-endian order. The second word covers entries 2 and 3, so
    // its upper half 0x00D3 = 211 belongs to entry 3.
    put_words(MSGS, {0, 0x00D30000});  // entry 3: message 211
    // The hall starts with 0x08 set, the flag the inn's save carries after a stay. The hall must
    // show its windows all the same.
    for (auto [fn, top, flags] : {std::tuple{&M.MNMF_InnSaveState, 11, 0}, std::tuple{&M.MNMF_GuestHallSaveState, 17, 0x08}}) {
        calls.clear();
        u32 w = work(14, 0);
        W::menuKind.set(c, w, 5);
        W::entry.set(c, w, 3);
        W::flags.set(c, w, (u16)flags);
        // The save is already finished, so three frames are enough: start and hide, finish and
        // show, then return to the top state.
        save_done = 1;
        run(*fn, {w});
        EXPECT_EQ(calls_to(at(M.MNMF_MenuWindowsHide)).size(), 1u);
        EXPECT_EQ(firsts(at(M.lf_set_disp_chunk)), (std::vector<s64>{0}));
        run(*fn, {w});
        ASSERT_EQ(calls_to(at(M.MNMF_MenuWindowsShow)).size(), 1u) << top;
        EXPECT_EQ(calls_to(at(M.MNMF_MenuWindowsShow))[0].a[1], 1u);
        EXPECT_EQ(firsts(bright), (std::vector<s64>{100}));
        EXPECT_EQ(firsts(describe), (std::vector<s64>{211}));
        run(*fn, {w});
        EXPECT_EQ(W::state.get(c, w), top);
    }
}

// The real helpers run here, which is why this test does not call fake_window_helpers.
TEST_F(MenuInnTest, TheWindowHelpersShowTheCreditWindowOnlyWhereTheMenuHasOne) {
    u32 disp = callee("ShopMenu_Disp"), refresh = callee("ShopMenu_Refresh");
    u32 describe = callee("description routine"), closing = callee("closing routine");
    struct Case {
        s16 kind;
        u16 mode;
        size_t shown_credit, hidden_credit;
    };
    // Mode 0 never switches the credit window. With mode 1 hiding switches it for both kinds, but
    // showing does so for kind 5 and not for kind 2.
    for (Case k : {Case{5, 1, 1, 1}, Case{2, 1, 0, 1}, Case{5, 0, 0, 0}}) {
        calls.clear();
        u32 w = work(11, 0);
        W::menuKind.set(c, w, k.kind);
        W::mode.set(c, w, k.mode);
        run(M.MNMF_MenuWindowsHide, {w, 1u});
        EXPECT_EQ(calls_to(at(M.msg_off)).size(), 1u);
        EXPECT_EQ(firsts(disp), (std::vector<s64>{0}));
        EXPECT_EQ(calls_to(at(M.MNMF_CreditWindowSwitch)).size(), k.hidden_credit) << k.kind << " " << k.mode;
        EXPECT_EQ(calls_to(closing).size(), 1u);
        // Hiding sets flag 0x20 and showing clears it again, so the work records that the windows
        // are away.
        EXPECT_EQ(W::flags.get(c, w), 0x20);
        calls.clear();
        run(M.MNMF_MenuWindowsShow, {w, 1u});
        EXPECT_EQ(firsts(disp), (std::vector<s64>{1}));
        EXPECT_EQ(calls_to(refresh).size(), 1u);
        EXPECT_EQ(calls_to(at(M.MNMF_CreditWindowSwitch)).size(), k.shown_credit) << k.kind << " " << k.mode;
        // Showing passes -1 to the description routine, not a message number; the save state asks
        // for its entry's message separately.
        EXPECT_EQ(firsts(describe), (std::vector<s64>{-1}));
        EXPECT_EQ(W::flags.get(c, w), 0);
    }
    // Without the flag neither the closing routine nor the description.
    calls.clear();
    u32 w = work(11, 0);
    // Flag 0x20 is set beforehand. With a second argument of 0 the show must leave it standing as
    // well as skip the description.
    W::flags.set(c, w, 0x20);
    run(M.MNMF_MenuWindowsHide, {w, 0u});
    run(M.MNMF_MenuWindowsShow, {w, 0u});
    EXPECT_TRUE(calls_to(closing).empty());
    EXPECT_TRUE(calls_to(describe).empty());
    EXPECT_EQ(W::flags.get(c, w), 0x20);
}

// The price tests: money at least the price (signed) passes and puts the
// price into the next message's value word.
TEST_F(MenuInnTest, ThePriceTestsCompareTheMoneyWithTheirOwnPrice) {
    s32 stay = 0, rest = 0;
    // The price routine fills two words: the stay's price first and the rest's 4 bytes behind it.
    // Each check has to read its own.
    fake(at(M.TownNaibu_GetYadoyaCredit), [&](EeCtx* c) {
        wr32(c, arg(c, 1), (u32)stay);
        wr32(c, arg(c, 1) + 4, (u32)rest);
    });
    u32 value = global(M, M.MNMF_MsgInsertValue_InnStayPriceChk_hi);
    struct Case {
        s32 money, stay, rest;
        s32 stay_ok, rest_ok;
    };
    // Equal money is enough, as in 100 against 100. The negative rows need a signed compare: 0
    // covers -1, but -5 does not cover 0; read as unsigned, both would come out the other way.
    const Case cases[] = {{100, 100, 101, 1, 0}, {99, 100, 20, 0, 1}, {0, -1, 0, 1, 1}, {-5, 0, -6, 0, 1}};
    for (const Case& k : cases) {
        GlbMoney.set(c, k.money);
        stay = k.stay, rest = k.rest;
        // 0xDEAD shows whether the word was written: a failed check must leave it there, so no
        // price reaches the message.
        wr32(c, value, 0xDEAD);
        EXPECT_EQ(run(M.MNMF_InnStayPriceChk, {0x102u}), k.stay_ok) << k.money << " " << k.stay;
        EXPECT_EQ((s32)rd32(c, value), k.stay_ok ? k.stay : 0xDEAD);
        wr32(c, value, 0xDEAD);
        EXPECT_EQ(run(M.MNMF_InnRestPriceChk, {2u}), k.rest_ok) << k.money << " " << k.rest;
        EXPECT_EQ((s32)rd32(c, value), k.rest_ok ? k.rest : 0xDEAD);
    }
    // The first call came from the argument 0x102, of which just the low byte 2 may arrive as the
    // facility.
    EXPECT_EQ(calls_to(at(M.TownNaibu_GetYadoyaCredit))[0].a[0], 2u);
}

// The real payment routines run with their services replaced, so the test sees which price goes to
// which rule.
TEST_F(MenuInnTest, PayingRestoresPaysMovesTheFirstUseOnAndShowsTheMoney) {
    fake(at(M.TownNaibu_GetYadoyaCredit), [](EeCtx* c) {
        wr32(c, arg(c, 1), 40);
        wr32(c, arg(c, 1) + 4, 15);
    });
    fake(at(M.TownNaibu_ShukuhakuShuri));
    fake(at(M.TownNaibu_Kyukei));
    // A fixed amount that is not worked out from the price. The credit window must show what this
    // call returns, 960, for a price of 40 as well as 15.
    fake(at(M.MNMF_GetMoney), [](EeCtx* c) { ret(c, 960); });
    u32 credit = callee("CreditWindow_SetCredit");
    struct Case {
        const Off* pay;
        const Off* rule;
        s32 var32, after;
        u32 price;
    };
    // Variable 32 moves on from 1 to 2, while 3 and 0 stay as they are. The payment itself goes
    // through in each of the three rows.
    const Case cases[] = {{&M.MNMF_InnStayPay, &M.TownNaibu_ShukuhakuShuri, 1, 2, 40},
                          {&M.MNMF_InnRestPay, &M.TownNaibu_Kyukei, 3, 3, 15},
                          {&M.MNMF_InnStayPay, &M.TownNaibu_ShukuhakuShuri, 0, 0, 40}};
    for (const Case& k : cases) {
        calls.clear();
        vars[32] = k.var32;
        run(*k.pay, {4u});
        EXPECT_EQ(firsts(at(*k.rule)), (std::vector<s64>{(s64)k.price}));
        EXPECT_EQ(vars[32], k.after);
        ASSERT_EQ(calls_to(credit).size(), 1u);
        EXPECT_EQ(calls_to(credit)[0].a[0], 0u);
        EXPECT_EQ(calls_to(credit)[0].a[1], 960u);
    }
}

}  // namespace
