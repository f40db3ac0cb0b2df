// The field-map module's synthetic image through the program's own loader:
// recognised by its size and CRC-32 as the field-map module, relocated in
// place (its pairs, a lui several of them share among them), and entered
// through the main executable's field call words into the map main state
// machine's own registered bodies.
#include "support/game/fmap/field_image.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "game/common/save/save_layout.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/field/field_rows.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/fmap/npc/npc_rows.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/sys_dll.h"
#include "game/main/core/sys_dllbuf.h"
#include "game/main/core/sys_task.h"
#include "game/main/lib/sn_dll.h"
#include "support/game/image_fixture.h"
#include "support/game/fmap/field/map_data_builder.h"

static field_image::Rows field_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage field_known{"fmap", &fmap_registry, &dll_fmap_base, field_image::build};

namespace {

constexpr u32 BASE = 0x00800000;
const MapStateLayout& M = fmap_map_state;
const FieldLayout& R = fmap_field;

class FieldImage : public ImageFixture {
protected:
    void load() { ASSERT_NO_FATAL_FAILURE(load_linked(field_known, BASE)); }
};

TEST_F(FieldImage, TheLoaderLinksItAsTheFieldModuleAndItsBodiesRun) {
    for (const std::string& why : dll_layout_refusals()) ADD_FAILURE() << why;
    EXPECT_EQ(field_known.bytes().size(), field_image::SIZE);
    load();
    if (HasFatalFailure()) return;
    // The field engine's rows are the real ones, all known; the others lie
    // inside the image past them, one offset per row name.
    for (const Off& o : dll_layout_rows(R)) EXPECT_TRUE(o.known()) << o.name;
    for (const Off* o : {&M.FMMF_FMapMainBoot, &M.CMMF_MapMainTask, &M.CMMF_StateTable, &M.CMMF_MainTaskRec}) {
        EXPECT_GE(o->off, field_image::rows_from()) << o->name;
        EXPECT_LT(o->off, field_image::SIZE) << o->name;
    }
    EXPECT_EQ(fmap_event.EVENT_funcM.off, M.EVENT_funcM.off);
    // The save code's place-name byte counts are counts the code reads, not
    // places: each its table's stretch.
    EXPECT_EQ(fmap_save.SL_SlotPlaceNames1_bytes.off, 0x40u);
    EXPECT_EQ(fmap_save.SL_SlotPlaceNames2_bytes.off, 0x40u);
    // So is the object creation queue's: with no area loaded the queue
    // takes entries up to its own stretch and refuses the one after.
    EXPECT_EQ(fmap_npc.FMAP_createObjList_bytes.off, 0x200u);
    const u32 queued = BASE + field_image::global("FMAP_createObjCnt");
    for (s32 id = 0; id < 0x101; id++) call(c, 0, BASE + fmap_npc.FMAP_CreateObj.off, id);
    EXPECT_EQ(ld<u16>(c, queued), 0x100u);
    EXPECT_EQ(ld<s16>(c, BASE + field_image::global("FMAP_createObjList") + 0x1FE), 0xFF);

    // The pairs carry their globals in the loaded image: one of its own, the
    // four that share a lui, the field task's code, the main executable's
    // pad word.
    auto pair = [&](const Off& hi, const Off& lo) { return hi_lo(c, BASE + hi.off, BASE + lo.off); };
    EXPECT_EQ(pair(R.FMAP_taskRecPtr_hi, R.FMAP_taskRecPtr_lo), BASE + field_image::global("FMAP_taskRecPtr"));
    // Every pair of the field engine carries a global of the image but the
    // two pad words, which are the main executable's.
    const auto rows = dll_layout_rows(R);
    for (const Off& hi : rows) {
        const std::string name = hi.name;
        if (name.size() < 4 || name.compare(name.size() - 4, 4, " lui") != 0) continue;
        const std::string g = name.substr(0, name.size() - 4);
        for (const Off& lo : rows)
            if (g + " low half" == lo.name) {
                const bool main = g == "FMAP_padHold" || g == "FMAP_padTrig";
                EXPECT_EQ(field_image::global(g) == OFF_UNKNOWN, main) << g;
                const u32 want = g == "FMAP_padHold"   ? SYS_PadHold.addr
                                 : g == "FMAP_padTrig" ? SYS_PadTrg.addr
                                                       : BASE + field_image::global(g);
                EXPECT_EQ(pair(hi, lo), want) << g;
            }
    }
    // The map data area lies last, past the image's rows and its other
    // globals, and the module's memory ends with it, or with the image's
    // bytes where the area ends within them.
    const u32 area = field_image::global("FMAP_mapDataArea");
    EXPECT_GE(area, field_image::rows().data_end());
    for (const std::string g : {"FMAP_taskRecPtr", "FMAP_PlayerWork", "FMAP_CameraWork", "FMAP_createObjList"})
        EXPECT_LT(field_image::global(g), area) << g;
    EXPECT_EQ(std::max(area + MapDataBuilder::AREA_SIZE, field_image::SIZE), field_image::memory_end());
    EXPECT_EQ(R.FMAP_wrapMaxX_hi.off, R.FMAP_wrapStepZ_hi.off);
    for (auto [hi, lo, name] : {std::tuple{&R.FMAP_wrapMaxX_hi, &R.FMAP_wrapMaxX_lo, "FMAP_wrapMaxX"},
                                std::tuple{&R.FMAP_wrapStepX_hi, &R.FMAP_wrapStepX_lo, "FMAP_wrapStepX"},
                                std::tuple{&R.FMAP_wrapMaxZ_hi, &R.FMAP_wrapMaxZ_lo, "FMAP_wrapMaxZ"},
                                std::tuple{&R.FMAP_wrapStepZ_hi, &R.FMAP_wrapStepZ_lo, "FMAP_wrapStepZ"}})
        EXPECT_EQ(pair(*hi, *lo), BASE + field_image::global(name)) << name;
    EXPECT_EQ(pair(R.FMAP_TaskMainAddr_hi, R.FMAP_TaskMainAddr_lo), BASE + R.FMAP_TaskMain.off);
    // The prefetch's open registers its task at the code this pair names.
    EXPECT_EQ(pair(R.FMAP_sakiyomiTaskAddr_hi, R.FMAP_sakiyomiTaskAddr_lo), BASE + R.FMAP_sakiyomiTask.off);
    EXPECT_EQ(pair(R.FMAP_padHold_hi, R.FMAP_padHold_lo), SYS_PadHold.addr);
    // The state table's words name the state routines in the loaded image.
    EXPECT_EQ(rd32(c, BASE + M.CMMF_StateTable.off + 4 * 7), BASE + M.CMMF_StateEvent.off);

    // The field call words enter the map's Boot and Query: Boot registers
    // the map main task of a field map, whose first frame runs the boot
    // state's first step through the image's state table.
    ASSERT_EQ(jal_target(c, field_image::START_WORD), BASE + M.FMMF_FMapMainBoot.off);
    ASSERT_EQ(jal_target(c, field_image::QUERY_WORD), BASE + M.FMMF_FMapMainQuery.off);
    EXPECT_EQ(call<s32>(c, 0, jal_target(c, field_image::QUERY_WORD)), 0);
    call(c, 0, jal_target(c, field_image::START_WORD));
    EXPECT_EQ(call<s32>(c, 0, jal_target(c, field_image::QUERY_WORD)), 1);
    u32 rec = rd32(c, BASE + M.CMMF_MainTaskRec.off);
    ASSERT_NE(rec, 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, rec), BASE + M.CMMF_MapMainTask.off);
    EXPECT_EQ(rd32(c, BASE + M.CMMF_MapKind.off), 0u);
    call(c, 0, SYS_InitDLL);
    wr32(c, BASE + M.CMMF_DllList.off, 21);
    call(c, 0, SYS_TaskRec::func.get(c, rec), rec);
    u32 w = SYS_TaskRec::work.get(c, rec);
    EXPECT_EQ(CMMF_MainWork::state.get(c, w), 0);
    EXPECT_EQ(CMMF_MainWork::step.get(c, w), 1u);
    EXPECT_EQ(CMMF_MainWork::read_a.get(c, w), -1);
    u32 dll = SYS_DllUseTop.get(c);
    ASSERT_NE(dll, 0u) << "the boot state asked for the map's overlays";
    EXPECT_EQ(SYS_DllRec::fileNo.get(c, dll), 21u);
    EXPECT_EQ(call<s32>(c, 0, snDllUnload, BASE), SN_OK);
}

// The map's data the image carries, read through the program's own code
// in the loaded image: the map numbers' table puts MAP_NO in the field map
// kind's second area, whose row names the map's message file; the battle
// read-ahead's job table, the characters' model loader and the save code's
// digits are pointers the loader relocates to the loaded image.
TEST_F(FieldImage, ItsMapDataIsReadWhereItIsLoaded) {
    load();
    if (HasFatalFailure()) return;
    constexpr u32 OUT = 0x1F00000;
    call(c, 0, BASE + fmap_npc.FMAP_getMapAreaNo.off, (u32)field_image::MAP_NO, OUT, OUT + 2, OUT + 4);
    EXPECT_EQ(ld<s16>(c, OUT), 2) << "the area";
    EXPECT_EQ(ld<s16>(c, OUT + 2), 1) << "the map within it";
    EXPECT_EQ(ld<s16>(c, OUT + 4), 0) << "the field map kind";
    EXPECT_EQ(ld<s16>(c, BASE + M.CMMF_FieldAreaTbl.off + CMMF_AreaRec::SIZE + CMMF_AreaRec::msg_file.off),
              (s16)field_image::MAP_MESSAGE_FILE);
    // The read-ahead's job table: each job's start and cancel routines, in
    // the game's order, then the end.
    const u32 jobs = BASE + M.CMMF_BtlSakiyomiJob.off;
    const std::pair<const Off*, const Off*> job[] = {
        {&M.CMMF_SakiBgStart, &M.CMMF_SakiBgCancel},         {&M.CMMF_SakiCameraStart, &M.CMMF_SakiCameraCancel},
        {&M.CMMF_SakiVrekStart, &M.CMMF_SakiVrekCancel},     {&M.CMMF_SakiVrekStart, &M.CMMF_SakiVrekCancel},
        {&M.CMMF_SakiVrekStart, &M.CMMF_SakiVrekCancel},     {&M.CMMF_SakiBtlAnmStart, &M.CMMF_SakiBtlAnmCancel},
        {&M.CMMF_SakiBtlEffStart, &M.CMMF_SakiBtlEffCancel}, {&M.CMMF_SakiSMenuStart, &M.CMMF_SakiSMenuCancel},
        {&M.CMMF_SakiFileStart, &M.CMMF_SakiFileCancel}};
    for (u32 k = 0; k < std::size(job); k++) {
        EXPECT_EQ(ld<u32>(c, jobs + 16 * k), BASE + job[k].first->off) << "job " << k;
        EXPECT_EQ(ld<u32>(c, jobs + 16 * k + 12), BASE + job[k].second->off) << "job " << k;
    }
    EXPECT_EQ(ld<u32>(c, jobs + 16 * std::size(job)), 0u) << "the table's end";
    // The battle menu's pictures: their numbers lead to the texture slots
    // the path leaves free, and none is registered yet.
    const std::vector<s32> slots = field_image::menu_texture_slots();
    ASSERT_EQ(slots.size(), field_image::MENU_PICTURES);
    for (u32 i = 0; i < field_image::MENU_PICTURES; i++) {
        const s32 pic = ld<s32>(c, BASE + M.SMENU_PicNoTbl.off + 4 * i);
        EXPECT_EQ(field_image::MENU_TEXTURES + pic, slots[i]) << "picture " << i;
        EXPECT_EQ(ld<s32>(c, BASE + M.SMENU_TexIdTbl.off + 4 * (u32)pic), -1) << "picture " << i;
    }
    // The events' and the exit's data: the event command table's three
    // commands, the save point's row of talk table 4, the exit's final
    // action after a battle and after a walk, the stand-ins' call words in
    // the image and in the main executable's screen switch.
    const u32 cmds = BASE + fmap_event.EVENT_CmdTable.off;
    EXPECT_EQ(rd32(c, cmds + 4 * field_image::CMD_BATTLE), BASE + fmap_event.EVENT_funcM_1310.off);
    EXPECT_EQ(rd32(c, cmds + 4 * field_image::CMD_MESSAGE), BASE + fmap_event.EVENT_funcM_75c.off);
    EXPECT_EQ(rd32(c, cmds + 4 * field_image::CMD_TALK_ON), BASE + fmap_event.EVENT_funcM_1498.off);
    const u32 talk = rd32(c, BASE + M.CMMF_TalkTable.off + 4 * 4);
    EXPECT_EQ(CMMF_TalkEntry::id.get(c, talk), field_image::SAVE_POINT);
    EXPECT_EQ(CMMF_TalkEntry::map_no.get(c, talk), field_image::MAP_NO);
    EXPECT_EQ(CMMF_TalkEntry::id.get(c, talk + CMMF_TalkEntry::SIZE), -1) << "the table's end row";
    EXPECT_EQ(rd32(c, BASE + M.CMMF_TalkTable.off), 0u);
    EXPECT_EQ(rd32(c, BASE + M.CMMF_ExitActionTbl.off + 4 * 7), BASE + M.CMMF_StateExit_mode3.off);
    EXPECT_EQ(rd32(c, BASE + M.CMMF_ExitActionTbl.off + 4 * 1), BASE + M.CMMF_StateExit_mode1.off);
    EXPECT_EQ(jal_target(c, BASE + M.CMMF_ExitHook_jal.off), BASE + field_image::stand_ins.exit_hook.off);
    EXPECT_EQ(jal_target(c, field_image::SWITCH_CALL_WORDS[1]), BASE + field_image::stand_ins.switch_grab.off);
    // The NPC step's loader of the characters' ids names its step in the
    // loaded image, the other kinds the step that loads nothing; the model
    // file table's player row; the camera's up vector.
    const u32 loaders = BASE + fmap_npc.FMAP_npcLoaderTbl.off;
    EXPECT_EQ(rd32(c, loaders), BASE + fmap_npc.FMAP_NpcStep_16b8.off);
    EXPECT_EQ(rd32(c, loaders + 4), BASE + fmap_npc.FMAP_NpcStep_18c8.off);
    EXPECT_EQ(ld<s16>(c, BASE + fmap_npc.FMAP_npcModelFileTbl.off), (s16)field_image::PLAYER_MODEL_FILE);
    const u32 up = BASE + field_image::global("FMAP_CameraUpVec");
    EXPECT_EQ(hi_lo(c, BASE + R.FMAP_CameraUpVec_hi.off, BASE + R.FMAP_CameraUpVec_lo.off), up);
    for (u32 k = 0; k < 3; k++) EXPECT_EQ(ld<float>(c, up + 4 * k), k == 1 ? -1.0f : 0.0f) << k;
    for (u32 d : {0u, 9u}) {
        const u32 digit = rd32(c, BASE + fmap_save.SL_TitleDigits.off + 4 * d);
        EXPECT_EQ(rd8(c, digit), '0' + d) << d;
        EXPECT_EQ(rd8(c, digit + 1), 0u) << d;
    }
    EXPECT_EQ(call<s32>(c, 0, snDllUnload, BASE), SN_OK);
}

// A changed byte is another image: not the field-map module.
TEST_F(FieldImage, AChangedByteIsNotRecognised) {
    expect_changed_byte_refused(field_known, BASE);
}

}  // namespace
