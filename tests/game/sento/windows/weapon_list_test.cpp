// The weapon list and what the four battle lists share: the Open that
// revives or replaces a kind's list, the weapons collected and judged by
// mode, the per-frame task of every kind, and the weapon rows' icons, attack
// values and text frame.
#include <gtest/gtest.h>

#include "battle_list_fixture.h"
#include "game/main/core/sys_task.h"

namespace {
struct Weapon {
    u16 id, kind;  // item number, mount kind as the unit data reports it
};

class WeaponListTest : public BattleListFixture {
protected:
    static constexpr u8 UNIT = 0, CHARA = 2;

    // An item record with its equipment record (weapon kind, power, charge
    // need) and icon number.
    void weapon(u16 id, u8 kind, s16 power = 100, u8 need = 3, u8 icon = 0) {
        u16 equip = (u16)(id % 400);
        u32 it = GlbItemRec::at(id), e = GlbEquipRec::at(equip);
        put_text(it, "W" + std::to_string(id));
        GlbItemRec::index.set(c, it, equip);
        GlbItemRec::iconKind.set(c, it, icon);
        GlbEquipRec::category.set(c, e, kind);
        GlbEquipRec::power.set(c, e, power);
        GlbEquipRec::chargeNeed.set(c, e, need);
    }
    // What SentoNaibu_GetSobiBuki reports.
    void sobi(std::vector<Weapon> list) {
        answer(W.sobi_buki_jal, [list](EeCtx* c) {
            u32 ids = arg(c, 1), kinds = arg(c, 2);
            for (u32 i = 0; i < list.size(); i++) {
                st<u16>(c, ids + 2 * i, list[i].id);
                st<u16>(c, kinds + 2 * i, list[i].kind);
            }
            if (list.size() < 7) st<u16>(c, ids + 2 * (u32)list.size(), 0xFFFF);
            ret(c, (s32)list.size());
        });
    }
    void open(u8 unit, u8 mode, u16 charge = 0xFFFF) { call(c, 0, at(W.SELLIST_BukiOpen), (u32)unit, (u32)mode, (u32)charge); }
    // The unit's Vrek stats and its pilot's.
    void stats(s16 vrek_melee, s16 vrek_shoot, s16 pilot_melee, s16 pilot_shoot) {
        GlbVrekRec::melee.set(c, GlbVrekRec::at(CHARA), vrek_melee);
        GlbVrekRec::shooting.set(c, GlbVrekRec::at(CHARA), vrek_shoot);
        GlbPilotRec::melee.set(c, GlbPilotRec::at(CHARA), pilot_melee);
        GlbPilotRec::shooting.set(c, GlbPilotRec::at(CHARA), pilot_shoot);
    }
    s32 shown_attack() {
        draw(W.SELLIST_BukiDraw, 0);
        return fsf_calls("FSF_PrintNum").at(0).a[0];
    }
};

// Mode 0 asks the attack check of every weapon; mode 1 lists weapons of kinds
// 0-4 dimmed without asking and asks the charge-carry check of the others
// with the charge attack's number.
TEST_F(WeaponListTest, WeaponsAreJudgedByMode) {
    const u8 kinds[] = {0, 4, 5, 28, 36};
    for (u16 i = 0; i < 5; i++) weapon((u16)(10 + i), kinds[i]);
    struct Case {
        u8 mode;
        std::vector<u32> use;
        size_t buki_checks, charge_checks;
    } cases[] = {{0, {1, 1, 0, 1, 1}, 5, 0}, {1, {0, 0, 1, 0, 1}, 0, 3}};
    u8 unit = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        sobi({{10, 3}, {11, 4}, {12, 5}, {13, 3}, {14, 4}});
        answer(W.buki_shiyo_jal, [](EeCtx* c) { ret(c, arg(c, 1) == 12 ? -1 : 0); });
        answer(W.charge_buki_jal, [](EeCtx* c) { ret(c, arg(c, 1) == 13 ? -1 : 0); });
        set_id(0, 5, 0xFFFF, 1);
        set_id(0, 6, 0xFFFF, 1);
        size_t buki0 = calls_of(W.buki_shiyo_jal).size(), charge0 = calls_of(W.charge_buki_jal).size();
        open(unit, k.mode, 29);
        for (u32 e = 0; e < 7; e++) EXPECT_EQ(use_at(0, e), e < 5 ? k.use[e] : 0u) << e;
        EXPECT_EQ(calls_of(W.buki_shiyo_jal).size() - buki0, k.buki_checks);
        auto carries = calls_of(W.charge_buki_jal);
        ASSERT_EQ(carries.size() - charge0, k.charge_checks);
        for (size_t i = charge0; i < carries.size(); i++) {
            EXPECT_EQ(carries[i].a[0], unit);
            EXPECT_EQ(carries[i].a[1], 12u + (i - charge0));
            EXPECT_EQ(carries[i].a[2], 29u);
        }
        // The mount kinds stay as reported: kind 4 is what the weapon
        // GetInfo marks with bit 0x8000.
        const u16 mounts[] = {3, 4, 5, 3, 4};
        for (u32 e = 0; e < 5; e++) EXPECT_EQ(ld<u16>(c, w(W.SELLIST_BukiKindTbl) + 2 * e), mounts[e]);
        u32 wk = work_of(0);
        EXPECT_EQ(Work::entries.get(c, wk), 5);
        EXPECT_EQ(Work::rowCount.get(c, wk), 5);
        EXPECT_EQ(Work::visRows.get(c, wk), 5);
        EXPECT_EQ(Work::unit.get(c, wk), unit);
        ASSERT_EQ(calls_to(at(W.SELLIST_InitCursor)).back().a[0], wk);
        EXPECT_EQ(calls_to(at(W.SELLIST_InitCursor)).back().a[1], 0u);
        EXPECT_EQ(calls_to(at(W.SELLIST_InitCursor)).back().a[2], unit);
        EXPECT_EQ(calls_to(at(W.SELLIST_LinkWindow)).back().a[0], 0u);
        answer_value(W.buki_shiyo_jal, 0);
        answer_value(W.charge_buki_jal, 0);
        unit++;  // a new unit: a new list
    }
}

// An Open for the unit whose list exists revives it unchanged, whatever the
// mode; one for another unit releases it and collects anew.
TEST_F(WeaponListTest, OpenRevivesTheSameUnitsListAndReplacesAnothers) {
    weapon(10, 5);
    weapon(11, 6);
    sobi({{10, 3}});
    open(0, 0);
    u32 first = task_of(0), wk = work_of(0);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, first), at(W.SELLIST_BukiTask));
    EXPECT_EQ(SYS_TaskRec::prio.get(c, first), 253);
    Work::state.set(c, wk, 3);
    Work::result.set(c, wk, 1);
    Work::top.set(c, wk, 0);
    Work::cursor.set(c, wk, 0);
    sobi({{11, 3}, {10, 3}});
    open(0, 1, 29);
    EXPECT_EQ(task_of(0), first);
    EXPECT_EQ(Work::state.get(c, wk), 1);
    EXPECT_EQ(Work::result.get(c, wk), -1);
    EXPECT_EQ(id_at(0, 0), 10);
    EXPECT_EQ(Work::entries.get(c, wk), 1);
    EXPECT_EQ(calls_of(W.sobi_buki_jal).size(), 1u);
    EXPECT_EQ(calls_to(at(W.SELLIST_InitCursor)).size(), 1u);
    EXPECT_TRUE(calls_to(at(W.SELLIST_Release)).empty());

    open(1, 0);
    ASSERT_EQ(calls_to(at(W.SELLIST_Release)).size(), 1u);
    EXPECT_EQ(calls_to(at(W.SELLIST_Release))[0].a[0], 0u);
    ASSERT_NE(task_of(0), 0u);
    EXPECT_EQ(Work::unit.get(c, work_of(0)), 1);
    EXPECT_EQ(Work::entries.get(c, work_of(0)), 2);
    EXPECT_EQ(id_at(0, 0), 11);
    EXPECT_EQ(calls_to(at(W.SELLIST_LinkWindow)).size(), 2u);
}

// A unit without weapons gets one empty row: headings only, no icon.
TEST_F(WeaponListTest, NoWeaponIsOneEmptyRow) {
    sobi({});
    open(UNIT, 0);
    u32 wk = work_of(0);
    EXPECT_EQ(Work::rowCount.get(c, wk), 1);
    EXPECT_EQ(Work::visRows.get(c, wk), 1);
    EXPECT_EQ(Work::entries.get(c, wk), 0);
    st<u16>(c, icon_prim(0, 0) + 8, 1);
    draw(W.SELLIST_BukiDraw, 0);
    EXPECT_EQ(printed(), (std::vector<std::string>{"WEAPON", "ATK", "CHG"}));
    EXPECT_FALSE(prim_shown(0, 0));
}

// Power plus the shooting stats for kinds 5-26, 31-34 and 36, the melee
// stats for every other kind (28 among them).
TEST_F(WeaponListTest, AttackValueTakesTheStatsOfTheWeaponKind) {
    weapon(10, 0, 100);
    stats(30, 50, 5, 20);
    sobi({{10, 3}});
    open(UNIT, 0);
    const u8 melee[] = {0, 4, 27, 28, 29, 30, 35, 37, 60}, shooting[] = {5, 12, 26, 31, 34, 36};
    for (u8 k : melee) {
        GlbEquipRec::category.set(c, GlbEquipRec::at(10), k);
        EXPECT_EQ(shown_attack(), 135) << (int)k;
    }
    for (u8 k : shooting) {
        GlbEquipRec::category.set(c, GlbEquipRec::at(10), k);
        EXPECT_EQ(shown_attack(), 170) << (int)k;
    }
}

// A negative Vrek stat counts as 0, a negative pilot stat lowers the value;
// the sum shows within 0-9999.
TEST_F(WeaponListTest, AttackValueSignsAndBounds) {
    weapon(10, 28);
    sobi({{10, 3}});
    open(UNIT, 0);
    struct Case {
        s16 power, vrek, pilot;
        s32 shown;
    } cases[] = {{100, -50, 10, 110}, {100, 0, -30, 70}, {10, 5, -50, 0}, {9990, 20, 0, 9999}, {-5, 0, 0, 0}};
    for (const Case& k : cases) {
        GlbEquipRec::power.set(c, GlbEquipRec::at(10), k.power);
        stats(k.vrek, 0, k.pilot, 0);
        EXPECT_EQ(shown_attack(), k.shown) << k.power << " " << k.vrek << " " << k.pilot;
    }
}

// Built-in weapons take their icons from the part slots in slot order, a
// slot once used is passed over; no slot left keeps the prim's texture;
// other mount kinds show icon 12 + the item's icon number.
TEST_F(WeaponListTest, PartWeaponIconsTakeTheirSlotsInOrder) {
    const u16 part_items[3] = {600, 601, 602}, part_recs[3] = {10, 11, 12}, built[3] = {20, 30, 30};
    const u32 entry_of_slot[3] = {0, 3, 4};
    for (u32 q = 0; q < 3; q++) {
        GlbVrekRec::parts.set(c, GlbVrekRec::at(CHARA), entry_of_slot[q], part_items[q]);
        GlbItemRec::index.set(c, GlbItemRec::at(part_items[q]), part_recs[q]);
        GlbPartsRec::equipItem.set(c, GlbPartsRec::at(part_recs[q]), built[q]);
        st<u16>(c, w(W.SELLIST_PartIconNoTbl) + 2 * q, (u16)(1 + q));
    }
    for (u32 n = 0; n < 4; n++) st<u32>(c, w(W.SELLIST_PartIconIdxTbl) + 4 * n, 40 + n);
    weapon(20, 5);
    weapon(30, 5);
    weapon(21, 5, 100, 3, 4);
    sobi({{30, 5}, {30, 5}, {30, 5}, {20, 5}, {21, 3}});
    open(UNIT, 0);
    st<s16>(c, icon_prim(0, 2) + 40, 777);
    draw(W.SELLIST_BukiDraw, 0);
    EXPECT_EQ(prim_texture(0, 0), TEX0 + 42);  // slot 1: part icon 2
    EXPECT_EQ(prim_texture(0, 1), TEX0 + 43);  // slot 2: part icon 3
    EXPECT_EQ(prim_texture(0, 2), 777);
    EXPECT_EQ(prim_texture(0, 3), TEX0 + 41);  // slot 0: part icon 1
    EXPECT_EQ(prim_texture(0, 4), TEX0 + 16);
    for (s32 s = 0; s < 5; s++) EXPECT_TRUE(prim_shown(0, s)) << s;
}

// An empty part slot (no part item) carries no weapon: the list reads no
// record for it, and a built-in weapon takes the icon of the slot that
// holds its part.
TEST_F(WeaponListTest, EmptyPartSlotsCarryNoWeapon) {
    const u32 entry_of_slot[3] = {0, 3, 4};
    for (u32 q = 0; q < 3; q++) GlbVrekRec::parts.set(c, GlbVrekRec::at(CHARA), entry_of_slot[q], 0xFFFF);
    GlbVrekRec::parts.set(c, GlbVrekRec::at(CHARA), 3, 601);
    GlbItemRec::index.set(c, GlbItemRec::at(601), 11);
    GlbPartsRec::equipItem.set(c, GlbPartsRec::at(11), 20);
    for (u32 q = 0; q < 3; q++) st<u16>(c, w(W.SELLIST_PartIconNoTbl) + 2 * q, (u16)(1 + q));
    for (u32 n = 0; n < 4; n++) st<u32>(c, w(W.SELLIST_PartIconIdxTbl) + 4 * n, 40 + n);
    weapon(20, 5);
    sobi({{20, 5}});
    open(UNIT, 0);
    draw(W.SELLIST_BukiDraw, 0);
    EXPECT_EQ(prim_texture(0, 0), TEX0 + 42);  // slot 1: part icon 2
    EXPECT_TRUE(prim_shown(0, 0));
}

// The text frame: display area, font, spacing, priority, scale about the
// halves, the window camera given back; headings at full brightness, rows
// 24 apart grey by usability; icons by the same brightness and the alpha.
TEST_F(WeaponListTest, RowsAreDrawnInTheTextFrame) {
    weapon(10, 5, 100, 3, 1);
    weapon(11, 28, 200, 7, 2);
    stats(0, 0, 0, 0);
    sobi({{10, 3}, {11, 3}});
    answer(W.buki_shiyo_jal, [](EeCtx* c) { ret(c, arg(c, 1) == 11 ? -1 : 0); });
    open(UNIT, 0);
    u32 wk = work_of(0);
    Work::bright.set(c, wk, 0);  // 128, half 64
    Work::fade.set(c, wk, 4);    // alpha 127
    draw(W.SELLIST_BukiDraw, 0);
    ASSERT_EQ(fsf_calls("FSF_SetDispArea").size(), 1u);
    EXPECT_EQ(fsf_calls("FSF_SetDispArea")[0].a, (std::vector<s32>{40, 30, 321, 201, 0}));
    EXPECT_EQ(fsf_calls("FSF_SetFont")[0].a[0], 1);
    EXPECT_EQ(fsf_calls("FSF_SetCanning")[0].a[0], -1);
    EXPECT_EQ(fsf_calls("FSF_SetPriority")[0].a[0], 103);
    EXPECT_EQ(fsf_calls("FSF_SetScale")[0].a, (std::vector<s32>{160, 100}));
    EXPECT_EQ(fsf_calls("FSF_SetScale")[0].f[0], 1.0f);
    ASSERT_EQ(fsf_calls("FSF_ChangeCamera").size(), 2u);
    EXPECT_EQ(fsf_calls("FSF_ChangeCamera")[0].a[0], 3);
    EXPECT_EQ(fsf_calls("FSF_ChangeCamera")[1].a[0], 0);
    EXPECT_EQ(colours(), (std::vector<std::vector<s32>>{{128, 128, 128, 127}, {128, 128, 128, 127}, {64, 64, 64, 127}}));
    using P = std::pair<float, float>;
    EXPECT_EQ(focuses(), (std::vector<P>{{31, 9}, {229, 9}, {286, 9}, {37, 42}, {224, 42}, {276, 42}, {37, 66},
                                         {224, 66}, {276, 66}}));
    EXPECT_EQ(printed(), (std::vector<std::string>{"WEAPON", "ATK", "CHG", "W10", "100", "3", "W11", "200", "7"}));
    auto regions = fsf_calls("FSF_SetRegion");
    ASSERT_EQ(regions.size(), 8u);
    EXPECT_EQ(regions[0].a, (std::vector<s32>{224, 48, 1}));
    EXPECT_EQ(regions[1].a, (std::vector<s32>{0, 0, 0}));
    EXPECT_EQ(regions[2].a, (std::vector<s32>{276, 32, 1}));
    EXPECT_EQ(fsf_calls("FSF_PrintNum")[0].a[1], 0x4000);
    // Icons: texture 12 + icon, colour 200 x 128 / 255 or x 64 / 255, alpha
    // 255 x 127 / 255, at the window centre, the base priority.
    EXPECT_EQ(prim_texture(0, 0), TEX0 + 13);
    EXPECT_EQ(prim_texture(0, 1), TEX0 + 14);
    EXPECT_EQ(rgba(FIRST_PRIM[0] + 14, 0, 0), 100);
    EXPECT_EQ(rgba(FIRST_PRIM[0] + 15, 0, 0), 50);
    EXPECT_EQ(rgba(FIRST_PRIM[0] + 14, 0, 3), 127);
    EXPECT_EQ(ld<float>(c, icon_prim(0, 0) + 64), 200.0f);
    EXPECT_EQ(ld<float>(c, icon_prim(0, 0) + 68), 130.0f);
    EXPECT_EQ(ld<u8>(c, icon_prim(0, 0) + 14), WIN_PRIORITY);
    EXPECT_EQ(calls_to(at(W.SELLIST_DrawWindow)).back().a[0], wk);
}

// A hidden list prints nothing and hides its icons; the frame still draws.
TEST_F(WeaponListTest, HiddenListHidesItsIconsAndPrintsNothing) {
    weapon(10, 5);
    weapon(11, 5);
    sobi({{10, 3}, {11, 3}});
    open(UNIT, 0);
    draw(W.SELLIST_BukiDraw, 0);
    ASSERT_TRUE(prim_shown(0, 0) && prim_shown(0, 1));
    Work::shown.set(c, work_of(0), 0);
    size_t frames = calls_to(at(W.SELLIST_DrawWindow)).size();
    draw(W.SELLIST_BukiDraw, 0);
    EXPECT_TRUE(fsf.empty());
    EXPECT_FALSE(prim_shown(0, 0));
    EXPECT_FALSE(prim_shown(0, 1));
    EXPECT_EQ(calls_to(at(W.SELLIST_DrawWindow)).size(), frames + 1);
}

// Every kind's task: the first frame starts choosing and stamps the vsync
// count, later frames run the kind's input step, every frame the animation
// then the drawing; an ended list is released and not drawn.
TEST_F(WeaponListTest, TheTaskOfEachKind) {
    weapon(10, 5);
    sobi({{10, 3}});
    struct Kind {
        u8 kind;
        const Off* input;
        const Off* other_input;
    } kinds[] = {{0, &W.SELLIST_ListInput2, &W.SELLIST_ListInput1},
                 {1, &W.SELLIST_ListInput1, &W.SELLIST_ListInput2},
                 {2, &W.SELLIST_ListInput1, &W.SELLIST_ListInput2},
                 {3, &W.SELLIST_ListInput2, &W.SELLIST_ListInput1}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE((int)k.kind);
        switch (k.kind) {
        case 0: call(c, 0, at(W.SELLIST_BukiOpen), 0u, 0u, 0xFFFFu); break;
        case 1: call(c, 0, at(W.SELLIST_ItemOpen), 0u, PARTS); break;
        case 2: call(c, 0, at(W.SELLIST_TechnicOpen), 0u); break;
        default: call(c, 0, at(W.SELLIST_ChargeOpen), 0u); break;
        }
        u32 wk = work_of(k.kind);
        auto count = [&](const Off& r) { return calls_to(at(r)).size(); };
        size_t in = count(*k.input), other = count(*k.other_input), anim = count(W.SELLIST_UpdateAnim),
               frames = count(W.SELLIST_DrawWindow);
        frame();
        EXPECT_EQ(Work::state.get(c, wk), 1);
        EXPECT_EQ(Work::lastTick.get(c, wk), (u32)SYS_VsyncCnt.get(c));
        EXPECT_EQ(count(*k.input), in);
        EXPECT_EQ(count(W.SELLIST_UpdateAnim), anim + 1);
        EXPECT_EQ(count(W.SELLIST_DrawWindow), frames + 1);
        frame();
        ASSERT_EQ(count(*k.input), in + 1);
        EXPECT_EQ(calls_to(at(*k.input)).back().a[0], wk);
        EXPECT_EQ(count(*k.other_input), other);
        EXPECT_EQ(count(W.SELLIST_DrawWindow), frames + 2);
        // The input step decided: no input, the list still drawn.
        Work::state.set(c, wk, 2);
        frame();
        EXPECT_EQ(count(*k.input), in + 1);
        EXPECT_EQ(count(W.SELLIST_DrawWindow), frames + 3);
        fake(at(W.SELLIST_UpdateAnim), [](EeCtx* c) { Work::state.set(c, arg(c, 0), 4); }, "SELLIST_UpdateAnim");
        size_t releases = count(W.SELLIST_Release);
        frame();
        ASSERT_EQ(count(W.SELLIST_Release), releases + 1);
        EXPECT_EQ(calls_to(at(W.SELLIST_Release)).back().a[0], k.kind);
        EXPECT_EQ(count(W.SELLIST_DrawWindow), frames + 3);
        EXPECT_EQ(task_of(k.kind), 0u);
        fake(at(W.SELLIST_UpdateAnim), {}, "SELLIST_UpdateAnim");
    }
}
}  // namespace
