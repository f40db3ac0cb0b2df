// The battle windows driven together as the battle main flow drives them,
// frame by frame: the standing windows open, a front-line unit's command
// menu decides the attack, the weapon list a weapon, target selection a
// target, and everything closes again; or the player backs out level by
// level. Every window body is real; what one window leaves for another
// (prims, handles, suspension, the help message) is checked on the way.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/sento/windows/escort_records.h"
#include "game/sento/windows/front_line_work.h"
#include "window_road_fixture.h"

namespace {
constexpr u16 CROSS = bwin::PAD_CROSS, CIRCLE = bwin::PAD_CIRCLE;
constexpr u16 WEAPON_A = 300, WEAPON_B = 301;
constexpr size_t LIST_PRIMS = 29;  // frame slot 7 has no part

class WindowRoadTest : public WindowRoadFixture {
protected:
    // Where the main flow's command input stands for the unit in slot 0.
    enum Level { MENU, LIST, TARGET, ESCORTS, SWAP, DONE, BACK };
    Level level = MENU;
    static constexpr u32 SLOT = 0;
    u32 chosen_id = 0;  // the weapon or item the list decided
    u32 list_kind = 0;  // the list open: 0 weapon, 1 item
    static constexpr u32 COUNTS = PARTS + 0x2000;  // the main flow's item counts of the unit
    std::vector<u8> chosen_units;
    std::vector<Level> levels_seen;

    void SetUp() override {
        WindowRoadFixture::SetUp();
        if (HasFatalFailure()) return;
        // Two weapons mounted as kind 3, both usable; every unit a target.
        for (u16 id : {WEAPON_A, WEAPON_B}) {
            u32 it = GlbItemRec::at(id);
            put_text(it, "W" + std::to_string(id));
            GlbItemRec::index.set(c, it, (u16)(id - 290));
            GlbEquipRec::category.set(c, GlbEquipRec::at(id - 290), 30);
            GlbEquipRec::power.set(c, GlbEquipRec::at(id - 290), 100);
        }
        answer(W.sobi_buki_jal, [](EeCtx* c) {
            u32 ids = arg(c, 1), kinds = arg(c, 2);
            st<u16>(c, ids, WEAPON_A), st<u16>(c, ids + 2, WEAPON_B), st<u16>(c, ids + 4, 0xFFFF);
            st<u16>(c, kinds, 3), st<u16>(c, kinds + 2, 3);
            ret(c, 2);
        });
    }

    // One game frame: the pad as the system leaves it, the battle main
    // task (priority 255), then the windows' tasks.
    void tick(u16 trg = 0) {
        pad(trg, trg);
        main_flow();
        frame();
        pad(0, 0);
        // Every window that printed or drew gave the text camera and the
        // window camera word back as it found them.
        if ((fsf_camera != 0 || rd32(c, w(W.draw_layer)) != 9u) && !camera_fault++)
            ADD_FAILURE() << "frame " << frames << ": text camera " << fsf_camera << ", window camera word "
                          << rd32(c, w(W.draw_layer));
        frames++;
    }
    int frames = 0, camera_fault = 0;
    void ticks(int n) {
        for (int i = 0; i < n; i++) tick();
    }

    void battle_start() {
        run(W.SNTZENEIW_Init);
        run(W.SNTKOEIW_Init);
        run(iw(I(0).INFOW_Init));
        run(W.SNTALLW_Init);
        run(W.MakeTekiHenkanIdxTbl);
        run(W.SNTZENEIW_Open);
        run(W.SNTKOEIW_Open);
        run(W.SNTSTW_Open);
        info_open(5);
    }
    void info_open(s32 n) { call(c, 0, iw(I(0).INFOW_Open), (u32)n, 0u); }
    void info_change(s32 n) { call(c, 0, iw(I(0).INFOW_ChangeMessage), (u32)n, 0u); }
    std::string info_text() { return text(iw(I(0).INFOW_MsgBuff)); }
    template <class... A>
    s32 run(u32 addr, A... args) {
        return call<s32>(c, 0, addr, (u32)args...);
    }
    using WindowRoadFixture::run;

    void command_input_begins() {
        run(W.SNTTEKIW_Open);
        run(W.SNTCMD_Open, SLOT);
        run(W.SNTZENEIW_SetActive, SLOT);
        level = MENU;
    }

    // The main flow's command input for the unit, one frame: it polls the
    // window of the level it is on and moves between the levels.
    void main_flow() {
        if (levels_seen.empty() || levels_seen.back() != level) levels_seen.push_back(level);
        switch (level) {
        case MENU: {
            auto [state, value] = info_of(W.SNTCMD_GetInfo, {SLOT});
            if (state == -1) info_change(27 + (s32)value);
            else if (state == 1 && value == 0) {
                run(W.SELLIST_BukiOpen, SLOT, 0u, 0xFFFFu);
                run(W.SNTCMD_SuspendON, SLOT);
                list_kind = 0;
                level = LIST;
            } else if (state == 1 && value == 3) {
                run(W.SELLIST_ItemOpen, SLOT, COUNTS);
                run(W.SNTCMD_SuspendON, SLOT);
                list_kind = 1;
                level = LIST;
            } else if (state == 1 && value == 6) {
                run(W.SNTCMD_DispOFF, SLOT);
                run(W.SNTKOEISELW_Open);
                level = ESCORTS;
            } else if (state == 2) {
                run(W.SNTCMD_Close, SLOT);
                run(W.SNTZENEIW_SetActive, 0xFFu);
                level = BACK;
            }
            break;
        }
        case LIST: {
            auto [state, value] = info_of(list_kind ? W.SELLIST_ItemGetInfo : W.SELLIST_BukiGetInfo);
            if (state == 1) {
                chosen_id = list_kind ? value : value & 0x7FFF;
                run(list_kind ? W.SELLIST_ItemDispOFF : W.SELLIST_BukiDispOFF);
                run(W.SNTTGTSEL_Start, SLOT, list_kind, chosen_id);
                level = TARGET;
            } else if (state == 2) {
                run(list_kind ? W.SELLIST_ItemClose : W.SELLIST_BukiClose);
                run(W.SNTCMD_SuspendOFF, SLOT);
                level = MENU;
            }
            break;
        }
        case TARGET: {
            auto [state, units] = target_data();
            if (state == 1) {
                chosen_units = units;
                run(W.SNTTGTSEL_End);
                run(list_kind ? W.SELLIST_ItemClose : W.SELLIST_BukiClose);
                run(W.SNTCMD_Close, SLOT);
                run(W.SNTZENEIW_SetActive, 0xFFu);
                level = DONE;
            } else if (state == 2) {
                // The menu stays suspended under the list: it takes no
                // input until the list is cancelled.
                run(W.SNTTGTSEL_End);
                run(list_kind ? W.SELLIST_ItemDispON : W.SELLIST_BukiDispON);
                level = LIST;
            }
            break;
        }
        case ESCORTS: {
            auto [state, unit] = info_of(W.SNTKOEISELW_GetInfo);
            if (state == 1) {
                run(W.SNTKOEISELW_Close);
                run(W.SNTTEKIW_Close);
                run(W.SNTCMD_Close, SLOT);
                run(W.SNTZENEIW_SetActive, 0xFFu);
                run(W.SNTZENEIW_Kotai, SLOT, unit);
                // The battle data exchanges the two units.
                u8 a = GlbBattleSlot.get(c, SLOT), b = GlbBattleSlot.get(c, unit);
                GlbBattleSlot.set(c, SLOT, b), GlbBattleSlot.set(c, unit, a);
                level = SWAP;
            }
            break;
        }
        case SWAP:
            if (run(W.SNTZENEIW_IsEndKotai) == 1) level = DONE;
            break;
        case DONE:
        case BACK:
            break;
        }
    }

    // The battle's end: the standing windows close and the main flow waits
    // for every one of them.
    void battle_end() {
        run(W.SNTZENEIW_Close);
        run(W.SNTKOEIW_Close);
        run(W.SNTSTW_Close);
        run(W.SNTTEKIW_Close);
        run(iw(I(0).INFOW_Close));
        auto ended = [this] {
            return run(W.SNTZENEIW_IsEnd) == 1 && run(W.SNTKOEIW_IsEnd) == 1 && run(W.SNTSTW_IsEnd) == 1 &&
                   run(W.SNTTEKIW_IsEnd) == 1 && run(iw(I(0).INFOW_IsEnd)) == 1;
        };
        for (int f = 0; f < 60 && !ended(); f++) tick();
        EXPECT_TRUE(ended());
    }

    // Prims linked in [first, last].
    size_t linked_in(s32 first, s32 last) {
        size_t n = 0;
        for (s32 p : linked_prims()) n += p >= first && p <= last;
        return n;
    }
    bool displayed(s32 n) { return (ld<u16>(c, prim(n) + 8) & 1) != 0; }
    u32 menu_work() { return bwin::task_work(c, rd32(c, w(W.SNTCMD_TaskHandle) + 4 * SLOT)); }
    s8 menu_light() { return (s8)rd8(c, menu_work() + 7); }
    u32 list_task() { return rd32(c, w(W.SELLIST_TaskTbl)); }

    // Every linked prim lies in the range of a window that is open.
    void prims_belong_to_open_windows() {
        struct Range {
            const char* name;
            s32 first, last;
            bool open;
        };
        std::vector<Range> r = {
            {"front line", 1047, 1258, rd32(c, w(W.SNTZENEIW_TaskHandle)) != 0},
            {"escort", 708, 720, rd32(c, w(W.SNTKOEIW_handle)) != 0},
            {"status", 1019, 1036, rd32(c, w(W.SNTSTW_TaskHandle)) != 0},
            {"enemy", 1037, 1046, rd32(c, w(W.SNTTEKIW_TaskHandle)) != 0},
            {"information", 610, 614, rd32(c, iw(I(0).INFOW_TaskHandle)) != 0},
            {"menu", 866 + 25 * (s32)SLOT, 890 + 25 * (s32)SLOT, rd32(c, w(W.SNTCMD_TaskHandle) + 4 * SLOT) != 0},
            {"weapon list", LIST_PRIM[0], LIST_PRIM[0] + 29, list_task() != 0},
        };
        for (s32 p : linked_prims()) {
            bool owned = false;
            for (const Range& k : r) owned |= k.open && p >= k.first && p <= k.last;
            EXPECT_TRUE(owned) << "prim " << p << " is linked outside every open window";
        }
    }
};

TEST_F(WindowRoadTest, AnAttackIsDecidedThroughMenuListAndTargetAndEveryWindowCloses) {
    ASSERT_TRUE(open_handles().empty());
    battle_start();
    ticks(2);
    // The standing windows are up, each on its own prims.
    EXPECT_GT(linked_in(1047, 1258), 0u);
    EXPECT_EQ(linked_in(708, 720), 13u);
    EXPECT_EQ(linked_in(1019, 1036), 18u);
    EXPECT_GT(linked_in(610, 614), 0u);
    EXPECT_EQ(info_text(), "msg 5");
    prims_belong_to_open_windows();

    command_input_begins();
    ticks(10);
    EXPECT_EQ(linked_in(1037, 1046), 10u);
    EXPECT_EQ(linked_in(866, 890), 25u);
    // The help line of the command under the cursor (help index 10).
    EXPECT_EQ(info_text(), "msg 37");
    EXPECT_EQ(menu_light(), 4);
    prims_belong_to_open_windows();
    // One frame prints every open window's text.
    fsf.clear();
    tick();
    std::vector<std::string> texts = printed();
    for (const char* t : {"Attack", "Flee", "Pilot0", "Pilot2", "Pilot3", "CHG", "N:E0", "N:E2", "msg 37"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    EXPECT_FALSE(fsf_calls("FSF_ChangeCamera").empty());

    sounds.clear();
    tick(CROSS);  // ✕ on the attack
    ticks(1);     // the main flow sees it: the weapon list opens, the menu dims
    ASSERT_EQ(level, LIST);
    EXPECT_NE(list_task(), 0u);
    ticks(9);
    EXPECT_EQ(menu_light(), 0);
    EXPECT_EQ(linked_in(LIST_PRIM[0], LIST_PRIM[0] + 29), LIST_PRIMS);
    EXPECT_TRUE(displayed(LIST_PRIM[0]));
    EXPECT_EQ(info_of(W.SELLIST_BukiGetInfo), (std::pair<s32, u32>{-1, WEAPON_A}));
    prims_belong_to_open_windows();

    // Down moves the list's cursor only: the suspended menu takes no input.
    tick(bwin::PAD_DOWN);
    EXPECT_EQ(info_of(W.SELLIST_BukiGetInfo), (std::pair<s32, u32>{-1, WEAPON_B}));
    EXPECT_EQ(info_of(W.SNTCMD_GetInfo, {SLOT}), (std::pair<s32, u32>{1, 0}));
    ticks(1);
    tick(CROSS);  // ✕ on the second weapon
    ticks(1);     // the list is hidden and target selection starts
    ASSERT_EQ(level, TARGET);
    EXPECT_EQ(chosen_id, WEAPON_B);
    ticks(3);
    EXPECT_NE(rd32(c, w(W.SNTTGTSEL_TaskHandle)), 0u);
    EXPECT_FALSE(displayed(LIST_PRIM[0]));
    EXPECT_FALSE(calls_of(W.cursor_disp_jal).empty());
    // The weapon list and the menu stay linked under target selection.
    EXPECT_EQ(linked_in(LIST_PRIM[0], LIST_PRIM[0] + 29), LIST_PRIMS);
    EXPECT_EQ(linked_in(866, 890), 25u);

    // Right moves the target cursor only: the hidden list takes no input.
    tick(bwin::PAD_RIGHT);
    EXPECT_EQ(info_of(W.SELLIST_BukiGetInfo).second, WEAPON_B);
    ticks(1);
    tick(CROSS);  // ✕ on the second enemy
    ticks(1);     // the main flow ends the selection, closes the list and the menu
    ASSERT_EQ(level, DONE);
    EXPECT_EQ(chosen_units, (std::vector<u8>{7}));
    EXPECT_EQ(rd32(c, w(W.SNTTGTSEL_TaskHandle)), 0u);
    EXPECT_FALSE(calls_of(W.cursor_erase_jal).empty());
    EXPECT_EQ(sounds, (std::vector<u32>{253, 252, 253, 252, 253}));
    for (int f = 0; f < 12 && (run(W.SELLIST_BukiIsEnd) == 0 || run(W.SNTCMD_IsEnd, SLOT) == 0); f++) tick();
    EXPECT_EQ(run(W.SELLIST_BukiIsEnd), 1);
    EXPECT_EQ(run(W.SNTCMD_IsEnd, SLOT), 1);
    EXPECT_EQ(linked_in(LIST_PRIM[0], LIST_PRIM[0] + 29), 0u);
    EXPECT_EQ(linked_in(866, 940), 0u);
    prims_belong_to_open_windows();

    battle_end();
    EXPECT_TRUE(linked_prims().empty());
    EXPECT_TRUE(open_handles().empty()) << ::testing::PrintToString(open_handles());
    EXPECT_EQ(levels_seen, (std::vector<Level>{MENU, LIST, TARGET, DONE}));
}

// The swap command: the escort selection picks escort unit 3, the front
// line slides it in, and at the swap's end the escort window's panel and
// the status window's marks of the slot follow the exchanged units.
TEST_F(WindowRoadTest, ASwapRefreshesTheEscortAndStatusWindows) {
    vrek_codes[3] = {2};  // member 3, escort unit 3, carries code 2
    battle_start();
    ticks(2);
    auto status_mark_shown = [this] { return displayed(1019); };
    EXPECT_FALSE(status_mark_shown());
    command_input_begins();
    ticks(10);
    tick(bwin::PAD_RIGHT);  // page 1
    ticks(8);
    tick(bwin::PAD_DOWN);
    tick(bwin::PAD_DOWN);  // row 2: the swap
    ticks(1);
    EXPECT_EQ(info_text(), "msg 43");
    tick(CROSS);
    ticks(1);
    ASSERT_EQ(level, ESCORTS);
    EXPECT_FALSE(displayed(866));  // the menu is hidden under the selection
    ticks(9);
    EXPECT_EQ(linked_in(721, 745), 25u);
    EXPECT_EQ(info_of(W.SNTKOEISELW_GetInfo), (std::pair<s32, u32>{-1, 3}));
    fsf.clear();
    tick(CROSS);  // ✕ on escort unit 3
    std::vector<std::string> texts = printed();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "v2"), texts.end());  // its row shows its mark
    ticks(1);
    ASSERT_EQ(level, SWAP);
    for (int f = 0; f < 30 && level == SWAP; f++) tick();
    ASSERT_EQ(level, DONE);

    u32 front = zenei::slot_at(bwin::task_work(c, rd32(c, w(W.SNTZENEIW_TaskHandle))), 0);
    EXPECT_EQ(text(front + SntZeneiSlot::name), "Pilot3");
    u32 escorts = bwin::task_work(c, rd32(c, w(W.SNTKOEIW_handle)));
    EXPECT_EQ(text(SntKoeiWork::slot(escorts, 0) + SntKoeiSlot::name), "Pilot0");
    EXPECT_TRUE(status_mark_shown());
    EXPECT_EQ(rd16(c, prim(1019) + 42), 20);  // mark code 2
    EXPECT_EQ(run(W.SNTCMD_IsEnd, SLOT), 1);
    EXPECT_EQ(run(W.SNTKOEISELW_IsEnd), 1);
    EXPECT_EQ(linked_in(721, 745), 0u);

    battle_end();
    EXPECT_TRUE(linked_prims().empty());
    EXPECT_TRUE(open_handles().empty()) << ::testing::PrintToString(open_handles());
}

// The item command on a friend: target selection marks the friend under its
// cursor in the front-line window, and End clears the marks.
TEST_F(WindowRoadTest, AnItemOnAFriendIsMarkedInTheFrontLine) {
    constexpr u16 ITEM = 40, USE = 7;
    for (u32 i = 0; i < 983; i++) GlbInventoryItem.set(c, i, 0xFFFF);
    GlbInventoryItem.set(c, 0, ITEM);
    put_text(GlbItemRec::at(ITEM), "Repair");
    GlbItemRec::index.set(c, GlbItemRec::at(ITEM), USE);
    wr8(c, GlbUseItemRec::at(USE) + 2, 3);  // one front-line friend
    wr8(c, COUNTS + ITEM, 2);
    battle_start();
    ticks(2);
    command_input_begins();
    ticks(10);
    tick(bwin::PAD_UP);  // a fresh Up wraps to row 3: the item
    ticks(1);
    tick(CROSS);
    ticks(10);
    ASSERT_EQ(level, LIST);
    EXPECT_EQ(info_of(W.SELLIST_ItemGetInfo), (std::pair<s32, u32>{-1, ITEM}));
    tick(CROSS);
    ticks(3);
    ASSERT_EQ(level, TARGET);
    EXPECT_EQ(chosen_id, ITEM);

    u32 work = bwin::task_work(c, rd32(c, w(W.SNTZENEIW_TaskHandle)));
    auto marked = [&](s32 s) { return SntZeneiSlot::selectMark.get(c, zenei::slot_at(work, s)); };
    auto mark_shown = [&](s32 s) { return displayed(SntZeneiSlot::firstPrim.get(c, zenei::slot_at(work, s)) + 45); };
    EXPECT_EQ(marked(0), 1);
    EXPECT_EQ(marked(1), 0);
    EXPECT_TRUE(mark_shown(0));
    EXPECT_FALSE(mark_shown(1));
    tick(bwin::PAD_RIGHT);
    ticks(1);
    EXPECT_EQ(marked(0), 0);
    EXPECT_EQ(marked(1), 1);
    EXPECT_FALSE(mark_shown(0));
    EXPECT_TRUE(mark_shown(1));
    EXPECT_FALSE(displayed(LIST_PRIM[1] + 14));  // the hidden list's first icon

    tick(CROSS);
    ticks(1);
    ASSERT_EQ(level, DONE);
    EXPECT_EQ(chosen_units, (std::vector<u8>{1}));
    EXPECT_EQ(marked(1), 0);
    EXPECT_FALSE(mark_shown(1));
    for (int f = 0; f < 12 && (run(W.SELLIST_ItemIsEnd) == 0 || run(W.SNTCMD_IsEnd, SLOT) == 0); f++) tick();
    EXPECT_EQ(run(W.SELLIST_ItemIsEnd), 1);
    battle_end();
    EXPECT_TRUE(linked_prims().empty());
    EXPECT_TRUE(open_handles().empty()) << ::testing::PrintToString(open_handles());
}

TEST_F(WindowRoadTest, ThePlayerBacksOutLevelByLevel) {
    battle_start();
    ticks(2);
    command_input_begins();
    ticks(10);
    tick(CROSS);
    ticks(10);
    ASSERT_EQ(level, LIST);
    tick(CROSS);
    ticks(4);
    ASSERT_EQ(level, TARGET);

    sounds.clear();
    tick(CIRCLE);  // ○ in target selection: the list is shown again
    ticks(1);
    ASSERT_EQ(level, LIST);
    EXPECT_EQ(rd32(c, w(W.SNTTGTSEL_TaskHandle)), 0u);
    EXPECT_TRUE(displayed(LIST_PRIM[0]));
    EXPECT_EQ(info_of(W.SELLIST_BukiGetInfo).first, -1);
    ticks(3);

    tick(CIRCLE);  // ○ in the list: it closes, the menu lights up again
    ticks(1);
    ASSERT_EQ(level, MENU);
    EXPECT_EQ(info_of(W.SNTCMD_GetInfo, {SLOT}).first, -1);
    for (int f = 0; f < 12 && run(W.SELLIST_BukiIsEnd) == 0; f++) tick();
    EXPECT_EQ(run(W.SELLIST_BukiIsEnd), 1);
    EXPECT_EQ(linked_in(LIST_PRIM[0], LIST_PRIM[0] + 29), 0u);
    EXPECT_EQ(menu_light(), 4);
    EXPECT_EQ(linked_in(866, 890), 25u);
    EXPECT_TRUE(displayed(866));
    EXPECT_EQ(info_text(), "msg 37");
    // The menu takes input again: its help line follows the cursor.
    tick(bwin::PAD_DOWN);
    tick();
    EXPECT_EQ(info_text(), "msg 38");
    tick(bwin::PAD_UP);
    tick();
    EXPECT_EQ(info_text(), "msg 37");

    tick(CIRCLE);  // ○ in the menu: back past the unit
    ticks(1);
    ASSERT_EQ(level, BACK);
    for (int f = 0; f < 12 && run(W.SNTCMD_IsEnd, SLOT) == 0; f++) tick();
    EXPECT_EQ(run(W.SNTCMD_IsEnd, SLOT), 1);
    EXPECT_EQ(sounds, (std::vector<u32>{254, 254, 252, 252, 254}));
    prims_belong_to_open_windows();

    battle_end();
    EXPECT_TRUE(linked_prims().empty());
    EXPECT_TRUE(open_handles().empty()) << ::testing::PrintToString(open_handles());
}
}  // namespace
