// The battle module's synthetic image through the program's own loader: it
// is recognised by its size and CRC-32 as the battle module, relocated in
// place, its dispatch tables and call words naming its own cases and
// functions, and entered through the main executable's battle call words
// into the battle's own registered bodies.
#include "support/game/sento/sento_image.h"

#include "game/main/core/sys_task.h"
#include "game/main/lib/sn_dll.h"
#include "game/sento/flow/flow_layout.h"
#include "game/sento/flow/main_work.h"
#include "game/sento/sento_layout.h"
#include "game/sento/units/item_common.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/field/field_rows.h"
#include "game/sento/windows/select_list.h"
#include "game/sento/windows/window_layout.h"
#include "game/fmap/messages/msf_rows.h"
#include "game/fmap/messages/msf_text.h"
#include "game/common/info_window/info_ext.h"
#include "game/main/core/glb_data.h"
#include "game/sento/presentation/present_records.h"
#include "game/sento/sento_records.h"
#include "game/sento/stage/stage_records.h"
#include "support/game/main/b3d/b3d_fixture.h"

static sento_image::Rows sento_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage sento_known{"sento", &sento_registry, &dll_sento_base, sento_image::build};

namespace {

// Clear of the 3-D fixture's work and configuration areas.
constexpr u32 BASE = 0x00C00000;
const SentoFlowLayout& F = sento_flow;
const SentoLayout& U = sento_units;

// The 3-D layer started (the battle's start makes its camera).
class BattleImage : public B3DFixture {
protected:
    void SetUp() override {
        B3DFixture::SetUp();
        init();
        rt_dll_reset();
        call(c, 0, SYS_InitTask);
    }
    void TearDown() override {
        rt_dll_reset();
        B3DFixture::TearDown();
    }
    void put_image(const std::string& b) {
        for (size_t i = 0; i < b.size(); i++) wr8(c, BASE + (u32)i, (u8)b[i]);
    }
    void load() {
        put_image(sento_known.bytes());
        ASSERT_EQ(call<s32>(c, 0, snDllLoaded, BASE, 0u), SN_OK);
    }
};

TEST_F(BattleImage, TheLoaderLinksItAsTheBattleModule) {
    for (const std::string& why : dll_layout_refusals()) ADD_FAILURE() << why;
    EXPECT_EQ(sento_known.bytes().size(), sento_image::SIZE);
    // Rows the table knows keep their offsets; the others lie inside the
    // image past them, one offset for a row every layout names.
    EXPECT_EQ(U.SK_ActionKeisan.off, 0x0406A8u);
    EXPECT_EQ(F.SK_ActionKeisan.off, 0x0406A8u);
    for (const Off* o : {&F.SentoMain_Init, &F.Sento_EndChk, &F.sento_main_task, &F.event_data, &U.SK_TechKoukaTbl}) {
        EXPECT_GE(o->off, sento_image::ROWS_FROM) << o->name;
        EXPECT_LT(o->off, sento_image::SIZE) << o->name;
    }
    EXPECT_EQ(sento_bwin.SNTCMD_TaskHandle.off, F.SNTCMD_TaskHandle.off);
    // Counts are values, not places: a table's rows, a buffer's stretch.
    EXPECT_EQ(U.SesWeaponFileRows.off, 1u);
    EXPECT_EQ(sento_field.FMAP_entryBufA_bytes.off, 0x40u);
    EXPECT_EQ(U.BLGF_LogicWeightedSelect.off, F.BLGF_LogicWeightedSelect.off);

    load();
    const DllRange* r = rt_dll_at(BASE);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->module, &sento_known.module());
    EXPECT_EQ(r->end, BASE + sento_image::SIZE);
    EXPECT_EQ(dll_sento_base, BASE);
    // The dispatch tables' words name their cases and routines in the
    // loaded image.
    EXPECT_EQ(ld<u32>(c, BASE + U.SK_TechKoukaTbl.off), BASE + (U.*TECH_AMOUNT_CASES[4]).off);
    EXPECT_EQ(ld<u32>(c, BASE + U.SK_TechKoukaTbl.off + 4 * 22), BASE + (U.*TECH_AMOUNT_CASES[16]).off);
    EXPECT_EQ(ld<u32>(c, BASE + U.SentoNaibu_TechTaishoTbl.off + 4 * 3), BASE + (U.*TECH_TARGET_CASES[sento_items::tech_rule::OPPONENT]).off);
    EXPECT_EQ(ld<u32>(c, BASE + U.BlgfPatternRoutineTbl.off + 4 * 9), BASE + U.BLGF_LogicWeightedSelect.off);
    EXPECT_EQ(ld<u32>(c, BASE + U.BlgfPatternListTbl.off), BASE + U.BlgfPatternListTbl.off + 0x100);
    EXPECT_EQ(ld<u32>(c, BASE + U.BlgfWeaponClassTbl.off + 4 * 36), BASE + U.BLGF_QueryWeapon_Shooting.off);
    EXPECT_EQ(ld<u32>(c, BASE + U.SesWeaponPosTbl.off + 4 * 5), BASE + U.SesWeaponPosNever.off);
    EXPECT_EQ(ld<u32>(c, BASE + U.LevelExpTable.off + 4 * 100), 100000u);  // data, not relocated
    // The battle windows' data: text tables naming their texts in the
    // loaded image, each table with its texts to itself.
    const BattleWinLayout& W = sento_bwin;
    auto text = [&](u32 a) {
        std::string t;
        for (char ch; (ch = (char)rd8(c, a)) != 0 && t.size() < 64; a++) t += ch;
        return t;
    };
    EXPECT_EQ(text(ld<u32>(c, BASE + W.SNTCMD_NameTbl.off + 4 * 2)), "Tech");
    EXPECT_EQ(text(ld<u32>(c, BASE + sento_infow.INFOW_MsgTbl.off + 4 * 852)), "msg 852");
    EXPECT_EQ(rd16(c, BASE + W.SELLIST_WinTbl.off + 14 * 3 + 4), 200u);
    const u32 messages_end = sento_infow.INFOW_MsgTbl.off + 4 * 853 + 16 * 852 + sizeof "msg 852";
    for (const Off* o : sento_image::rows().all())
        if (o->known() && o->off > sento_infow.INFOW_MsgTbl.off && o->off < messages_end)
            ADD_FAILURE() << o->name << " lies inside the information window's messages";
    EXPECT_EQ(text(BASE + sento_infow.INFOW_TagMarker.off), "@@@@TAG:");
    // The functions of the image are the battle's own bodies, by name.
    for (const Off* o : {&F.SentoMain_Init, &F.Sento_EndChk, &U.BLGF_LogicWeightedSelect, &U.SK_ActionKeisan}) {
        const FuncTabEntry* e = rt_find(BASE + o->off);
        ASSERT_NE(e, nullptr) << o->name;
        EXPECT_STREQ(e->name, o->name);
    }
    EXPECT_EQ(call<s32>(c, 0, snDllUnload, BASE), SN_OK);
    EXPECT_EQ(rt_dll_at(BASE), nullptr);
}

// The tables the presentation fills whole hold their entries without
// reaching another row: the load list's 200 files (which the turn analysis
// clears whole before every action), their states and read requests, the
// units' model callbacks, the animation registry; and the registry holds no
// file before the first turn's analysis (the opening hands it over).
TEST_F(BattleImage, ThePresentationsRecordTablesHoldTheirEntries) {
    const std::pair<const Off*, u32> tables[] = {
        {&U.SesLoadFileList, 2 * 200},
        {&U.SesLoadFileStat, 200},
        {&U.SesLoadReqNo, 200},
        {&U.SesModelCallbackTbl, 4 * 20 * SENTO_UNITS},
        {&U.SesAnimRgst, SesAnimEntry::SIZE * SesAnimEntry::RGST},
    };
    for (auto [t, bytes] : tables)
        for (const Off* o : sento_image::rows().all())
            if (o->known() && o->off > t->off && o->off < t->off + bytes)
                ADD_FAILURE() << o->name << " lies inside " << t->name;
    load();
    for (u32 k = 0; k < SesAnimEntry::RGST; k++)
        EXPECT_EQ(SesAnimEntry::file.get(c, BASE + U.SesAnimRgst.off + SesAnimEntry::SIZE * k), 0xFFFFu) << k;
}

// The call words among the battle modules are patched to the image's own
// functions: the command menu's checks reach the unit data's.
TEST_F(BattleImage, ItsCallWordsReachItsOwnFunctions) {
    load();
    const BattleWinLayout& W = sento_bwin;
    for (auto [jal, fn] : {std::pair{&W.now_charge_jal, &U.SentoNaibu_GetNowCharge},
                           std::pair{&W.tech_chk_jal, &U.SentoNaibu_TechCmdChk},
                           std::pair{&W.charge_chk_jal, &U.SentoNaibu_ChargeCmdChk}})
        EXPECT_EQ(jal_target(c, BASE + jal->off), BASE + fn->off) << jal->name;
    // The flow's call words into the map modules' event messages, which the
    // image carries too.
    EXPECT_EQ(jal_target(c, BASE + F.EVMF_InitMsg_jal.off), BASE + sento_event.EVMF_InitMsg.off);
    EXPECT_EQ(jal_target(c, BASE + F.EVMF_IsUseMsg_jal.off), BASE + sento_event.EVMF_IsUseMsg.off);
}

// The enemy AI's weapon-class query runs from the image over the image's
// own table: each kind's word names the outcome its label answers.
TEST_F(BattleImage, ItsBodiesReadItsOwnTables) {
    load();
    struct Case {
        u32 kind;
        s32 cls;
    } cases[] = {{0, 0}, {4, 0}, {5, 1}, {27, 0}, {29, -1}, {30, -1}, {35, 0}, {36, 1}, {37, -1}};
    for (const Case& k : cases)
        EXPECT_EQ(call<s32>(c, 0, BASE + U.BLGF_QueryWeapon.off, k.kind), k.cls) << "kind " << k.kind;
}

// The main executable's battle call words enter the battle's start, which
// registers the main task, and its end check, which answers the won battle
// and deletes the task once it is in its final state.
TEST_F(BattleImage, TheMainExecutablesCallWordsEnterItsStartAndEndCheck) {
    load();
    ASSERT_EQ(jal_target(c, sento_image::CALL_START), BASE + F.SentoMain_Init.off);
    ASSERT_EQ(jal_target(c, sento_image::CALL_END), BASE + F.Sento_EndChk.off);
    call(c, 0, jal_target(c, sento_image::CALL_START));
    u32 task = ld<u32>(c, BASE + F.sento_main_task.off);
    ASSERT_NE(task, 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, task), BASE + F.Sento_MainTask.off);
    EXPECT_EQ(call<s32>(c, 0, jal_target(c, sento_image::CALL_END)), -1);  // still running
    u32 work = SYS_TaskRec::work.get(c, task);
    SentoMainWork::state.set(c, work, 254);
    SentoMainWork::outcome.set(c, work, 4);
    EXPECT_EQ(call<s32>(c, 0, jal_target(c, sento_image::CALL_END)), 1);
    EXPECT_EQ(ld<u32>(c, BASE + F.sento_main_task.off), 0u);
    for (u32 t = SYS_TaskUseTop.get(c); t; t = SYS_TaskRec::next.get(c, t)) EXPECT_NE(t, task);
}

// The tables the battle's bodies fill have room for all their records in
// the image: no other row lies inside one (a row there would be written
// over by the table's last records).
TEST_F(BattleImage, ItsRecordTablesHaveRoomForTheirRecords) {
    const struct Case {
        const Off* row;
        u32 bytes;
    } cases[] = {
        {&F.commands, SentoCommandRec::SIZE * SentoCommandRec::COUNT},
        {&F.item_left, 3 * GLB_ITEMS},
        {&F.event_data, 0x8000},
        {&U.SentoKekkaTbl, SentoKekkaRec::SIZE * (SENTO_KEKKA_MAIN + 1)},
        {&U.SentoHangekiKekkaTbl, SentoKekkaRec::SIZE * SENTO_KEKKA_FOLLOW},
        {&U.SentoNaibu_Work, SentoNaibuWork::SIZE},
        {&sento_infow.INFOW_MsgBuff, 2 * infow::COPY_BYTES},
        {&U.SesStepTbl, SesStepRec::SIZE * SesStepRec::COUNT},
        {&U.SesHandlerTbl, SesHandlerRec::SIZE * SesHandlerRec::COUNT},
        {&U.SesCursorRec, SesCursorRec::SIZE * SesCursorRec::COUNT},
        {&U.SesUnitTbl, SesUnitRec::SIZE * SENTO_UNITS},
        {&U.SesMotionTbl, SesMotionRec::SIZE * SENTO_UNITS},
        {&U.SefEffectSlot, SefEffectSlot::SIZE * SefEffectSlot::COUNT},
        {&U.SefElement, SefElement::SIZE * SefElement::COUNT},
        {&U.SefDamageGlyph, SefDamageGlyph::SIZE * SefDamageGlyph::COUNT},
        // The message windows' two records and their page, and the message
        // files' read buffers.
        {&sento_msf.windows, 2 * MSF_MsgWnd::SIZE},
        {&sento_msf.page_buffer, 0x400},
        {&sento_event.EVMF_MapMsgBuf, 0x800},
        {&sento_event.EVMF_NpcMsgBuf, 0x800},
        // The select lists' rows of all four kinds: a technique list's ids
        // reach past the enemy window's task handle in a 64-byte room.
        {&sento_bwin.SELLIST_IdTbl, sellist::KINDS * sellist::ID_STRIDE},
        {&sento_bwin.SELLIST_UseTbl, sellist::KINDS * sellist::USE_STRIDE},
        {&sento_bwin.SELLIST_BukiKindTbl, 2 * sellist::ENTRIES},
        {&sento_bwin.SELLIST_ItemNumTbl, sellist::ENTRIES},
    };
    for (const Case& k : cases)
        for (const Off* o : sento_image::rows().all())
            if (o->known() && o->off > k.row->off && o->off < k.row->off + k.bytes)
                ADD_FAILURE() << o->name << " lies inside " << k.row->name;
    // The page's end is the first byte after it.
    EXPECT_EQ(sento_msf.page_buffer_end.off, sento_msf.page_buffer.off + 0x400);
}

// A changed byte is another image: not the battle module.
TEST_F(BattleImage, AChangedByteIsNotRecognised) {
    std::string b = sento_known.bytes();
    b[sento_image::SIZE - 1] ^= 1;
    put_image(b);
    EXPECT_EQ(call<s32>(c, 0, snDllLoaded, BASE, 0u), SN_NOT_RECOGNISED);
    EXPECT_EQ(rt_dll_at(BASE), nullptr);
}

}  // namespace
