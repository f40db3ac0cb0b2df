// The title module's synthetic image through the program's own loader: it
// is recognised by its size and CRC-32 as the title module, relocated in
// place, and entered through the main executable's title call words into
// the title's own registered bodies; the numbering of rows the image's
// offsets table does not know, and the pairs that share a lui.
#include "support/game/title/title_image.h"

#include "game/main/core/game_main.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/sys_task.h"
#include "game/main/lib/sn_dll.h"
#include "game/common/info_window/info_ext.h"
#include "game/common/info_window/info_window.h"
#include "game/common/save/save_layout.h"
#include "game/common/window_kit/win_common.h"
#include "game/title/title_layout.h"
#include "game/tmap/tmap.h"
#include "game/tmap/town/input_name_layout.h"
#include "game/tmap/town/town_records.h"
#include "support/game/image_fixture.h"
#include "support/game/common/save/save_row_sizes.h"

static title_image::Rows title_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage title_known{"title", &title_registry, &dll_title_base, title_image::build};

namespace {

constexpr u32 BASE = 0x00600000;
const TitleLayout& L = title_layout;
using R = TitleDerivedValuesRows;

class TitleImage : public ImageFixture {};

TEST_F(TitleImage, TheLoaderLinksItAsTheTitleModuleAndItsBodiesRun) {
    for (const std::string& why : dll_layout_refusals()) ADD_FAILURE() << why;
    EXPECT_EQ(title_known.bytes().size(), title_image::SIZE);
    // Rows the table knows keep their offsets; the others lie inside the image.
    EXPECT_EQ(L.TITLE_TitleTask.off, 0x014970u);
    for (const Off* o : {&L.TITLE_StartTitle, &L.TITLE_TitleIsEnd, &L.TitleTaskHandle, &L.GLB_SetItemIconKind_part_table}) {
        EXPECT_GE(o->off, title_image::ROWS_FROM) << o->name;
        EXPECT_LT(o->off, title_image::SIZE) << o->name;
    }
    EXPECT_EQ(title_win.fadein_start.off, L.fadein_start.off);  // one offset for a row every layout names
    EXPECT_EQ(title_save.SL_SlotPlaceNames1_bytes.off, 0x40u);  // a count, its table's stretch
    // The card check's listing table has its 16 entries of 64 bytes to
    // itself, the information window's text buffer its two copies, and each of the save code's tables and records its bytes: no
    // other row lies inside them.
    std::vector<std::pair<const Off*, u32>> tables = {{&L.McCheckDirTable, 16 * 64},
                                                      {&title_infow.INFOW_MsgBuff, 2 * infow::COPY_BYTES}};
    const std::vector<Off> save_rows = dll_layout_rows(title_save);
    for (const SaveRowSize& t : SAVE_ROW_SIZES)
        for (const Off& o : save_rows)
            if (o.name == std::string(t.name)) tables.push_back({&o, t.bytes});
    EXPECT_EQ(tables.size(), 2 + std::size(SAVE_ROW_SIZES));
    for (auto [table, bytes] : tables)
        for (const Off* o : title_image::rows().all())
            if (o->known() && o->off > table->off && o->off < table->off + bytes)
                ADD_FAILURE() << o->name << " lies inside " << table->name;

    ASSERT_NO_FATAL_FAILURE(load_linked(title_known, BASE));
    // The jump tables' words name their cases in the loaded image.
    EXPECT_EQ(ld<u32>(c, BASE + L.GLB_SetEnemyUnitSobiIchi_table.off + 4 * 5), BASE + L.GLB_SetEnemyUnitSobiIchi_130.off);
    EXPECT_EQ(ld<u32>(c, BASE + L.GLB_SetItemIconKind_piece_table.off), BASE + L.GLB_SetItemIconKind_274.off);
    // Call words: into the image's own window toolkit, and into the main
    // executable's sound driver.
    EXPECT_EQ(jal_target(c, BASE + title_save.MCW_WIN_NormalDrawInit_jal.off), BASE + title_win.normal_init.off);
    EXPECT_EQ(jal_target(c, BASE + L.start_sound_jal.off), module_image::main_function("SNDDRV_StartSound"));
    EXPECT_NE(module_image::main_function("SNDDRV_StartSound"), 0u);
    EXPECT_EQ(jal_target(c, BASE + title_input_name.INPUTNAME_Task_WIN_Draw_jal.off), BASE + title_win.win_draw.off);
    // The title call words enter its start and its end check.
    ASSERT_EQ(jal_target(c, GAME_SLOT_TITLE_START), BASE + L.TITLE_StartTitle.off);
    ASSERT_EQ(jal_target(c, GAME_SLOT_TITLE_END), BASE + L.TITLE_TitleIsEnd.off);
    EXPECT_EQ(call<s32>(c, 0, jal_target(c, GAME_SLOT_TITLE_END)), 1);  // no title task yet
    call(c, 0, jal_target(c, GAME_SLOT_TITLE_START), 1u);
    u32 rec = ld<u32>(c, BASE + L.TitleTaskHandle.off);
    ASSERT_NE(rec, 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, rec), BASE + L.TITLE_TitleTask.off);
    EXPECT_EQ(ld<u8>(c, SYS_TaskRec::work.get(c, rec) + 36), 1u);  // the quick start
    EXPECT_EQ(call<s32>(c, 0, jal_target(c, GAME_SLOT_TITLE_END)), 0);
    EXPECT_EQ(call<s32>(c, 0, snDllUnload, BASE), SN_OK);
    EXPECT_EQ(rt_dll_at(BASE), nullptr);
}

// The title's passes over the party units call the party-unit routines of
// its own image: they run there, and the places come from the image's own
// jump table.
TEST_F(TitleImage, ItsPartyUnitRoutinesAreItsOwn) {
    ASSERT_EQ(title_known.load(c, BASE), SN_OK);
    using V = GlbVrekRec;
    using E = GlbEquipEntry;
    const u32 unit = V::at(2);
    // One part of 120 HP and 7 charge on the unit; one piece of mounting
    // kind 2 in its first equipment entry.
    for (u32 s = 0; s < 10; s++) V::parts.set(c, unit, s, 0xFFFF);
    for (u32 j = 0; j < E::COUNT; j++) E::item.set(c, E::at(unit + V::equip, j), 0xFFFF);
    V::parts.set(c, unit, 1, 40);
    GlbItemRec::index.set(c, GlbItemRec::at(40), 5);
    GlbPartsRec::hp.set(c, GlbPartsRec::at(5), 120);
    GlbPartsRec::charge.set(c, GlbPartsRec::at(5), 7);
    E::item.set(c, E::at(unit + V::equip, 0), 41);
    GlbItemRec::index.set(c, GlbItemRec::at(41), 9);
    GlbEquipRec::mountKind.set(c, GlbEquipRec::at(9), 2);
    call(c, 0, BASE + L.GLB_SetAllCharaUnitStatus.off);
    EXPECT_EQ(V::maxHp.get(c, unit), 120);
    EXPECT_EQ(V::charge.get(c, unit), 7);
    call(c, 0, BASE + L.GLB_SetCharaUnitSobiIchi.off, unit, 0u);
    EXPECT_EQ(E::pos.get(c, E::at(unit + V::equip, 0)), 2);
}

// The name keyboard the hero's name entry opens is the title image's own:
// its functions are in the image's table at the title layout's offsets.
TEST_F(TitleImage, ItCarriesTheNameKeyboard) {
    ASSERT_EQ(title_known.load(c, BASE), SN_OK);
    for (const Off* o : {&L.INPUTNAME_Init, &L.INPUTNAME_Open, &L.INPUTNAME_IsEnd, &L.INPUTNAME_GetName}) {
        EXPECT_EQ(title_input_name.off(nullptr, *o), o->off) << o->name;
        const FuncTabEntry* e = rt_find(BASE + o->off);
        ASSERT_NE(e, nullptr) << o->name;
        EXPECT_STREQ(e->name, o->name);
    }
}

// The name keyboard's data reach its code through the image's relocated
// pairs: every pair of one global names one address past the numbered
// rows, though a global has more low halves than luis (the task word's,
// whose lui in INPUTNAME_Reset three low halves share) or more luis than
// low halves (the picture table's), and the page-2 grid format is read
// under the page-1 format's lui; the pad words are
// the main executable's, the task entry and the state table the image's
// own code. The keyboard's own bodies open, report and release it on them.
TEST_F(TitleImage, TheNameKeyboardFindsItsDataThroughTheRelocatedPairs) {
    ASSERT_EQ(title_known.load(c, BASE), SN_OK);
    const InputNameLayout& K = title_input_name;
    auto pair = [&](const Off& hi, const Off& lo) { return hi_lo(c, BASE + hi.off, BASE + lo.off); };
    const u32 task_word = pair(K.INPUTNAME_TaskRec_INPUTNAME_Open_hi, K.INPUTNAME_TaskRec_INPUTNAME_Open_lo);
    EXPECT_GE(task_word, BASE + title_image::rows().data_end());
    EXPECT_LT(task_word, BASE + title_image::data_end());
    for (auto [hi, lo] : {std::pair{&K.INPUTNAME_TaskRec_INPUTNAME_Open_hi, &K.INPUTNAME_TaskRec_INPUTNAME_Open_read_lo},
                          {&K.INPUTNAME_TaskRec_INPUTNAME_Reset_hi, &K.INPUTNAME_TaskRec_INPUTNAME_Reset_lo},
                          {&K.INPUTNAME_TaskRec_INPUTNAME_Reset_hi, &K.INPUTNAME_TaskRec_INPUTNAME_Reset_del_lo},
                          {&K.INPUTNAME_TaskRec_INPUTNAME_Reset_hi, &K.INPUTNAME_TaskRec_INPUTNAME_Reset_clr_lo},
                          {&K.INPUTNAME_TaskRec_INPUTNAME_Init_hi, &K.INPUTNAME_TaskRec_INPUTNAME_Init_lo},
                          {&K.INPUTNAME_TaskRec_INPUTNAME_IsEnd_hi, &K.INPUTNAME_TaskRec_INPUTNAME_IsEnd_lo},
                          {&K.INPUTNAME_TaskRec_INPUTNAME_GetInfo_hi, &K.INPUTNAME_TaskRec_INPUTNAME_GetInfo_lo},
                          {&K.INPUTNAME_TaskRec_INPUTNAME_GetName_hi, &K.INPUTNAME_TaskRec_INPUTNAME_GetName_lo}})
        EXPECT_EQ(pair(*hi, *lo), task_word) << lo->name;
    const u32 pictures = pair(K.INPUTNAME_PictureTable_Open_hi, K.INPUTNAME_PictureTable_Open_lo);
    EXPECT_EQ(pair(K.INPUTNAME_PictureTable_Open_stock_hi, K.INPUTNAME_PictureTable_Open_lo), pictures);
    EXPECT_EQ(ld<u32>(c, pictures + 4), input_name_data::PICTURE_BASE);
    EXPECT_EQ(text(pair(K.INPUTNAME_GridFormat1_INPUTNAME_Task_hi, K.INPUTNAME_GridFormat2_INPUTNAME_Task_lo)), "%s");
    EXPECT_EQ(text(pair(K.INPUTNAME_CharTable0_INPUTNAME_Task_hi, K.INPUTNAME_CharTable0_INPUTNAME_Task_lo)),
              input_name_data::CHARS[0]);
    EXPECT_EQ(ld<s16>(c, pair(K.INPUTNAME_Columns_hi_5202c, K.INPUTNAME_Columns_lo_520a8) + 4), 10);
    EXPECT_EQ(pair(K.PadTrigger_hi_521a0, K.PadTrigger_lo_521a4), SYS_PadTrg.addr);
    EXPECT_EQ(pair(K.PadRepeat_INPUTNAME_Task_hi, K.PadRepeat_INPUTNAME_Task_lo), SYS_PadRep.addr);
    EXPECT_EQ(pair(K.INPUTNAME_TaskEntry_INPUTNAME_Open_hi, K.INPUTNAME_TaskEntry_INPUTNAME_Open_lo),
              BASE + K.INPUTNAME_Task.off);
    const u32 states = pair(K.INPUTNAME_StateTable_INPUTNAME_Task_hi, K.INPUTNAME_StateTable_INPUTNAME_Task_lo);
    EXPECT_EQ(ld<u32>(c, states + 4 * 6), BASE + K.INPUTNAME_Task_2ec.off);

    // The hero's keyboard (kind 0): a blank name of 12 ended by the seed
    // text, the picture from the kind-0 base, no result yet; released, it
    // is gone.
    call(c, 0, BASE + K.INPUTNAME_Init.off);
    call(c, 0, BASE + K.INPUTNAME_Open.off, 0u, 0u);
    const u32 rec = ld<u32>(c, task_word);
    ASSERT_NE(rec, 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, rec), BASE + K.INPUTNAME_Task.off);
    const u32 w = SYS_TaskRec::work.get(c, rec);
    EXPECT_EQ(INPUTNAME_Work::picture.get(c, w), input_name_data::PICTURE_BASE);
    const u32 name = 0x00700000, info = 0x00700040;
    call(c, 0, BASE + K.INPUTNAME_GetName.off, name);
    EXPECT_EQ(text(name), std::string(12, ' '));
    EXPECT_EQ(call<s32>(c, 0, BASE + K.INPUTNAME_GetInfo.off, info), -1);
    EXPECT_EQ(call<s32>(c, 0, BASE + K.INPUTNAME_IsEnd.off), 0);
    call(c, 0, BASE + K.INPUTNAME_Reset.off);
    EXPECT_EQ(ld<u32>(c, task_word), 0u);
    EXPECT_EQ(call<s32>(c, 0, BASE + K.INPUTNAME_IsEnd.off), 1);
}

// A changed byte is another image: not the title module.
TEST_F(TitleImage, AChangedByteIsNotRecognised) {
    expect_changed_byte_refused(title_known, BASE);
}

// The numbering over two small layouts of one image.
struct MiniA : DllLayout {
    Off f{"F"}, f_label{"F+0x90"}, data{"a variable"}, known{"K", 0x40}, shared{"S"};
};
struct MiniB : DllLayout {
    Off shared{"S"}, table{"a table"}, known_label{"K+0x8"}, known_copy{"K"};
};

TEST(ImageRows, NumbersUnknownRowsAndRefusesWhatDoesNotFit) {
    {
        MiniA a{{"mini", nullptr}};
        MiniB b{{"mini", nullptr}};
        module_image::ImageRows rows;
        rows.add(a), rows.add(b);
        ASSERT_EQ(rows.number(0x100, 0x1000, {{"a table", 0x120}}), "");
        EXPECT_EQ(a.known.off, 0x40u);
        EXPECT_EQ(a.f.off, 0x100u);
        EXPECT_EQ(a.f_label.off, 0x190u);    // at its distance
        EXPECT_EQ(a.shared.off, 0x1B0u);     // past F's farthest label
        EXPECT_EQ(b.shared.off, a.shared.off);
        EXPECT_EQ(b.known_label.off, 0x48u); // from its known function
        EXPECT_EQ(b.known_copy.off, 0x40u);  // a copy of a known row takes its offset
        EXPECT_EQ(a.data.off, 0x200u);       // the data after the code
        EXPECT_EQ(b.table.off, 0x240u);
        EXPECT_EQ(rows.data_end(), 0x360u);
    }
    struct Case {
        u32 from, end;
        const char* why;
    } cases[] = {
        {0x100, 0x300, "the unknown rows need up to 0x360, past the stretch's end 0x300"},
        {0x20, 0x1000, "K is known at 0x40, inside the stretch the unknown rows take"},
    };
    for (const Case& k : cases) {
        MiniA a{{"mini", nullptr}};
        MiniB b{{"mini", nullptr}};
        module_image::ImageRows rows;
        rows.add(a), rows.add(b);
        EXPECT_EQ(rows.number(k.from, k.end, {{"a table", 0x120}}), k.why);
    }
    // A count takes its value and no place: the data after it do not move.
    {
        struct Counted : DllLayout {
            Off table{"a table"}, rows{"a table rows"}, after{"a variable"};
        } k{{"mini", nullptr}};
        module_image::ImageRows rows;
        rows.add(k);
        ASSERT_EQ(rows.number(0x100, 0x1000, {{"a table", 0x80}}, {{"a table rows", 8}}), "");
        EXPECT_EQ(k.rows.off, 8u);
        EXPECT_EQ(k.table.off, 0x100u);
        EXPECT_EQ(k.after.off, 0x180u);
        EXPECT_EQ(rows.data_end(), 0x1C0u);
    }
    // A relocated pair's halves and a call word are one instruction word
    // each: a word's stretch, not the default data row's.
    {
        struct Words : DllLayout {
            Off lui{"G lui"}, low{"G low half"}, call{"F call word in H"}, after{"a variable"};
        } k{{"mini", nullptr}};
        module_image::ImageRows rows;
        rows.add(k);
        ASSERT_EQ(rows.number(0x100, 0x1000), "");
        EXPECT_EQ(k.lui.off, 0x100u);
        EXPECT_EQ(k.low.off, 0x110u);
        EXPECT_EQ(k.call.off, 0x120u);
        EXPECT_EQ(k.after.off, 0x130u);
        EXPECT_EQ(rows.data_end(), 0x170u);
    }
    struct Orphan : DllLayout {
        Off label{"G+0x10"};
    } o{{"mini", nullptr}};
    module_image::ImageRows rows;
    rows.add(o);
    EXPECT_EQ(rows.number(0x100, 0x1000), "G+0x10 is a label of G, which no layout of the image has");
}

}  // namespace

namespace {

// Pairs that share a lui: the lui is linked once and the further low
// halves alone; a pair whose global has another high half cannot share it.
TEST(ModuleImagePairs, ASharedLuiIsLinkedOnce) {
    module_image::ModuleImage m(0x100);
    m.pair(0x40, 0x44, 0x7F00);
    m.pair(0x40, 0x48, 0x7F40);
    ASSERT_EQ(m.links.size(), 2u);
    EXPECT_EQ(m.links[0].kind, SN_PAIR);
    EXPECT_EQ(m.links[1].kind, SN_LOW);
    EXPECT_EQ(m.links[1].at, 0x40u);
    EXPECT_EQ(m.links[1].at2, 0x48u);
    EXPECT_DEATH(m.pair(0x40, 0x4C, 0x8000), "the lui at 0x40 carries 0x0, not the high half of 0x8000");
}

}  // namespace
