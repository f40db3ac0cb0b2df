// The encyclopedia's page window as built: the fade over eight frame
// intervals (missed intervals carried), the data column's lists and their
// order, the header, the drop items' merge, the stops and the release.
#include <algorithm>
#include <array>

#include "zukan_fixture.h"

namespace {
constexpr u16 NONE = 0xFFFF;
}

class ZukanPageTest : public ZukanFixture {
protected:
    // Enemy 40 of entry 40 on unit record 5 and pilot record 6.
    static constexpr u32 E = 40, VREK = 5, PILOT = 6;
    u32 vrek() const { return GlbEnemyVrekRec::at(VREK); }
    u32 pilot() const { return GlbEnemyPilotRec::at(PILOT); }
    void SetUp() override {
        ZukanFixture::SetUp();
        if (HasFatalFailure()) return;
        u32 k = GlbEnemyKindRec::at(E);
        GlbEnemyKindRec::vrekNo.set(c, k, VREK);
        GlbEnemyKindRec::pilotNo.set(c, k, PILOT);
        GlbEnemyKindRec::dropA.set(c, k, NONE);
        GlbEnemyKindRec::exp.set(c, k, 123);
        GlbEnemyKindRec::money.set(c, k, 456);
        GlbEnemyVrekRec::maxHp.set(c, vrek(), 3000);
        for (u32 s = 0; s < 6; s++) GlbEquipEntry::pos.set(c, GlbEquipEntry::at(vrek() + GlbEnemyVrekRec::equip, s), NONE);
        GlbEnemyPilotRec::charges.set(c, pilot(), 0, NONE);
        GlbEnemyPilotRec::techs.set(c, pilot(), 0, NONE);
    }
    // Item `item` as a piece of kind `kind` and value `value` in slot s.
    void piece(u32 s, u16 item, u8 kind, u8 value) {
        u32 slot = GlbEquipEntry::at(vrek() + GlbEnemyVrekRec::equip, s);
        GlbEquipEntry::pos.set(c, slot, 1);
        GlbEquipEntry::item.set(c, slot, item);
        put_text(GlbItemRec::at(item), "I" + std::to_string(item));
        GlbItemRec::index.set(c, GlbItemRec::at(item), item);
        GlbEquipRec::category.set(c, GlbEquipRec::at(item), kind);
        GlbEquipRec::chargeNeed.set(c, GlbEquipRec::at(item), value);
    }
    void open() {
        run(S.ZUKAN_OpenPage, E);
        fsf.clear();
    }
    s32 alpha() {
        std::vector<FsfCall> k = fsf_calls("FSF_SetFontColor");
        return k.empty() ? -1 : k[0].a[3];
    }
    // One task pass with the vsync count `advance` on.
    void pass(u32 advance) {
        fsf.clear();
        SYS_VsyncCnt.set(c, SYS_VsyncCnt.get(c) + advance);
        call(c, 0, SYS_TaskExec);
    }
};

TEST_F(ZukanPageTest, FadesInOverEightIntervalsAndCarriesTheMissedOnes) {
    open();
    EXPECT_EQ(ZukanPageWork::slide.get(c, page_work()), 0);
    frame();  // the build
    EXPECT_EQ(alpha(), 0);
    EXPECT_EQ(calls_to(dll_main_calls.B3D_CreateCamera.addr).size(), 1u);
    EXPECT_EQ(ld<u16>(c, cam(18) + 32) & 3, 3);
    const s32 want[8] = {31, 63, 95, 127, 159, 191, 223, 255};
    for (s32 i = 0; i < 8; i++) {
        pass(1);
        EXPECT_EQ(alpha(), want[i]) << i;
        EXPECT_EQ(ZukanPageWork::state.get(c, page_work()), ZP_FADING) << i;
        // The data window stays at x 8.
        EXPECT_EQ(fsf_calls("FSF_SetDispArea")[1].a[0], 8);
    }
    pass(1);
    EXPECT_EQ(ZukanPageWork::state.get(c, page_work()), ZP_SHOWN);
    EXPECT_EQ(run(S.ZUKAN_PageWinGetState), 2);

    // A page a frame interval of 2 vsyncs: 3 vsyncs are one step with one
    // carried, the next 3 two steps; 20 at once stop at 8.
    run(S.ZUKAN_PageWinClose);
    frame();
    EXPECT_EQ(run(S.ZUKAN_PageWinGetState), 0);
    open();
    frame();
    SYS_VsyncVal.set(c, 2);
    pass(3);
    EXPECT_EQ(ZukanPageWork::fade.get(c, page_work()), 1);
    pass(3);
    EXPECT_EQ(ZukanPageWork::fade.get(c, page_work()), 3);
    pass(20);
    EXPECT_EQ(ZukanPageWork::fade.get(c, page_work()), 8);
}

TEST_F(ZukanPageTest, TheDataColumnListsWeaponsThenOthersChargesAndTechniquesByValue) {
    piece(0, 10, 3, 7);   // weapon
    piece(1, 11, 10, 9);  // other, sorted
    piece(2, 12, 35, 4);  // kind 35: a weapon
    piece(3, 13, 28, 1);  // kinds 27-30 and above 36: not listed
    piece(4, 14, 5, 2);
    piece(5, 15, 40, 1);
    // Charges 2 and 1 of equal cost keep their order; a number past the
    // table is left out.
    const u16 charges[] = {2, 1, 200, 3, NONE};
    const u8 cost[] = {5, 5, 0, 1};
    for (u32 i = 0; i < 5; i++) GlbEnemyPilotRec::charges.set(c, pilot(), i, charges[i]);
    for (u32 n = 1; n <= 3; n++) {
        put_text(GlbChargeRec::at(n), "C" + std::to_string(n));
        GlbChargeRec::cost.set(c, GlbChargeRec::at(n), n == 3 ? 1 : cost[0]);
    }
    const u16 techs[] = {4, 70, 5, NONE};
    for (u32 i = 0; i < 4; i++) GlbEnemyPilotRec::techs.set(c, pilot(), i, techs[i]);
    put_text(GlbTechRec::at(4), "T4");
    put_text(GlbTechRec::at(5), "T5");
    GlbTechRec::tpCost.set(c, GlbTechRec::at(4), 9);
    GlbTechRec::tpCost.set(c, GlbTechRec::at(5), 3);
    open();
    frame();
    std::vector<std::string> p = printed();
    // The header: name, HP after labels 1 and 2, the charge byte.
    std::vector<std::string> header(p.begin(), p.begin() + 8);
    EXPECT_EQ(header, (std::vector<std::string>{"N40", "L1", "3000", "L2", "3000", "L3", "0", "L4"}));
    std::vector<std::string> column(p.begin() + 8, p.end() - 7);
    EXPECT_EQ(column, (std::vector<std::string>{"[W]", "I10", "7",  "[W]", "I12", "4",  "[E]", "I14", "2",
                                                "[E]", "I11", "9",  "[C]", "C3",  "1",  "[C]", "C2",  "5",
                                                "[C]", "C1",  "5",  "[T]", "T5",  "3",  "[T]", "T4",  "9"}));
    std::vector<std::string> bottom(p.end() - 7, p.end());
    EXPECT_EQ(bottom, (std::vector<std::string>{"B1", "123", "B2", "B3", "456", "B4", "D"}));
    // The two bottom values share one region, set for each and not cleared.
    std::vector<FsfCall> regions = fsf_calls("FSF_SetRegion");
    ASSERT_GE(regions.size(), 2u);
    EXPECT_EQ(regions[regions.size() - 2].a, (std::vector<s32>{92, 48, 1}));
    EXPECT_EQ(regions.back().a, (std::vector<s32>{92, 48, 1}));

    // Slot 0 empty: no weapons and no other pieces, whatever follows.
    GlbEquipEntry::pos.set(c, GlbEquipEntry::at(vrek() + GlbEnemyVrekRec::equip, 0), NONE);
    fsf.clear();
    frame();
    p = printed();
    EXPECT_EQ(std::count(p.begin(), p.end(), "[W]") + std::count(p.begin(), p.end(), "[E]"), 0);
}

TEST_F(ZukanPageTest, DropItemsMerge) {
    struct Case {
        std::array<u16, 3> items, want_items, want_counts;
    };
    const Case cases[] = {
        {{950, NONE, NONE}, {899, NONE, NONE}, {5, 1, 0}},  // 944-982: five of item - 51
        {{950, 899, NONE}, {899, NONE, NONE}, {6, 0, 0}},
        {{10, 10, NONE}, {10, NONE, NONE}, {2, 0, 0}},
        {{NONE, 10, NONE}, {NONE, 10, NONE}, {1, 1, 0}},  // nothing before the first none
        {{5, 5, 5}, {5, NONE, NONE}, {3, 0, 0}},
        {{5, 6, 6}, {5, 6, NONE}, {1, 2, 0}},
        {{5, 6, 5}, {5, 6, NONE}, {2, 1, 0}},
        {{5, 5, 6}, {5, 6, NONE}, {2, 1, 0}},  // the third moves up
    };
    for (const Case& k : cases) {
        GuestFrame f(c, 12);
        u32 items = f.addr(), counts = items + 6;
        const u16 start[3] = {1, 1, 0};
        for (u32 j = 0; j < 3; j++) {
            wr16(c, items + 2 * j, k.items[j]);
            wr16(c, counts + 2 * j, start[j]);
        }
        call(c, 0, s(S.ZUKAN_MergeDropItems), items, counts);
        for (u32 j = 0; j < 3; j++) {
            EXPECT_EQ(rd16(c, items + 2 * j), k.want_items[j]) << k.items[0] << "," << k.items[1] << " item " << j;
            EXPECT_EQ(rd16(c, counts + 2 * j), k.want_counts[j]) << k.items[0] << "," << k.items[1] << " count " << j;
        }
    }
    // On the page: one line for {950, 899}, named for item 899.
    GlbEnemyKindRec::dropA.set(c, GlbEnemyKindRec::at(E), 950);
    GlbEnemyKindRec::dropB.set(c, GlbEnemyKindRec::at(E), 899);
    put_text(GlbItemRec::at(899), "I899");
    open();
    frame();
    EXPECT_EQ(printed().back(), "I899");
    EXPECT_EQ(printed()[printed().size() - 2], "D");

    // An item number past the item table names nothing: no line for it.
    GlbEnemyKindRec::dropA.set(c, GlbEnemyKindRec::at(E), 10);
    GlbEnemyKindRec::dropB.set(c, GlbEnemyKindRec::at(E), 983);
    put_text(GlbItemRec::at(10), "I10");
    fsf.clear();
    frame();
    std::vector<std::string> p = printed();
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(p.end() - 2, p.end()), (std::vector<std::string>{"D", "I10"}));
}

TEST_F(ZukanPageTest, AnEntryPastTheTableStopsAndCloseReleasesEverything) {
    for (const Off* fn : {&S.ZUKAN_OpenPage, &S.ZUKAN_PageWinPrintHeader}) {
        try {
            run(*fn, 270);
            ADD_FAILURE() << fn->name;
        } catch (const GameStop& stop) {
            EXPECT_EQ(stop.text, "entry %d");
            EXPECT_EQ(stop.values, std::vector<u32>{270});
        }
    }
    open();
    frame(2);
    run(S.ZUKAN_PageWinClose);
    unlinked.clear();
    frame();
    std::vector<s32> want;
    for (s32 n = 663; n <= 676; n++) want.push_back(n);
    EXPECT_EQ(unlinked, want);
    EXPECT_EQ(ld<u32>(c, s(S.zukan_page_task)), 0u);
    ASSERT_EQ(calls_to(dll_main_calls.B3D_DelCamera.addr).size(), 1u);
    EXPECT_EQ(calls_to(dll_main_calls.B3D_DelCamera.addr)[0].a[0], 18u);
}

TEST_F(ZukanPageTest, APieceKindListsItAsAWeaponAsAnotherPieceOrNotAtAll) {
    const std::pair<u8, const char*> cases[] = {
        {0, "[W]"},  {4, "[W]"},  {35, "[W]"}, {5, "[E]"}, {26, "[E]"}, {31, "[E]"}, {34, "[E]"},
        {36, "[E]"}, {27, ""},    {28, ""},    {29, ""},   {30, ""},    {37, ""},
    };
    open();
    frame();
    for (auto [kind, mark] : cases) {
        piece(0, 10, kind, 1);
        fsf.clear();
        frame();
        std::vector<std::string> p = printed();
        bool weapon = std::count(p.begin(), p.end(), "[W]") == 1, other = std::count(p.begin(), p.end(), "[E]") == 1;
        EXPECT_EQ(weapon, std::string(mark) == "[W]") << (int)kind;
        EXPECT_EQ(other, std::string(mark) == "[E]") << (int)kind;
        EXPECT_EQ(std::count(p.begin(), p.end(), "I10"), *mark ? 1 : 0) << (int)kind;
    }
}

TEST_F(ZukanPageTest, ASlidingDataWindowTakesTheTablesFirstValueAtCounterZero) {
    // The page opened without the controller keeps its slide.
    run(S.ZUKAN_PageWinOpen, E, 96);
    EXPECT_EQ(ZukanPageWork::slide.get(c, page_work()), 1);
    EXPECT_EQ(ZukanPageWork::value.get(c, page_work()), 96);
    std::vector<s32> xs;
    for (s32 i = 0; i < 3; i++) {
        fsf.clear();
        frame();
        xs.push_back(fsf_calls("FSF_SetDispArea")[1].a[0]);
    }
    // Slide values 0, 40, 80: counters 0, 1, 2.
    EXPECT_EQ(xs, (std::vector<s32>{-240, -240, -200}));
    // Opened again: shown at once, the entry kept.
    ZukanPageWork::state.set(c, page_work(), ZP_FADING);
    run(S.ZUKAN_PageWinOpen, E + 1, 0);
    EXPECT_EQ(ZukanPageWork::state.get(c, page_work()), ZP_SHOWN);
    EXPECT_EQ(ZukanPageWork::entry.get(c, page_work()), E);
}
