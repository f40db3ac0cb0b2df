// The sub-game menu module's synthetic image through the program's own
// loader: recognised by its size and CRC-32 as the sub-menu module,
// relocated in place (its field engine's pairs, its state and IsEnd tables),
// entered through the map image's sub-menu call words into the sub-menu's
// own registered boot and query; and read from a disc by the program's own
// overlay manager into the block it gives it, and linked there.
#include "support/game/sub/sub_image.h"

#include <algorithm>

#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/field/field_rows.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/packed.h"
#include "game/main/core/sys_dll.h"
#include "game/main/core/sys_dllbuf.h"
#include "game/main/core/sys_task.h"
#include "game/main/lib/sn_dll.h"
#include "game/fmap/events/event_layout.h"
#include "game/sento/sento_layout.h"
#include "game/sub/menu/menu_layout.h"
#include "support/game/main/lib/disc_fixture.h"
#include "support/game/image_fixture.h"
#include "support/game/fmap/field_image.h"

static sub_image::Rows sub_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage sub_known{"sub", &sub_registry, &dll_sub_base, sub_image::build};
static field_image::Rows field_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage field_known{"fmap", &fmap_registry, &dll_fmap_base, field_image::build};

namespace {

constexpr u32 BASE = 0x01000000, FIELD_BASE = 0x00800000;
const SubMenuLayout& L = sub_menu;
const FieldLayout& R = sub_field;

class SubImage : public ImageFixture {
protected:
    u32 pair(const Off& hi, const Off& lo) { return hi_lo(c, BASE + hi.off, BASE + lo.off); }
};

TEST_F(SubImage, TheLoaderLinksItAsTheSubMenuModuleAndItsBodiesRun) {
    for (const std::string& why : dll_layout_refusals()) ADD_FAILURE() << why;
    EXPECT_EQ(sub_known.bytes().size(), sub_image::SIZE);
    // Every numbered row and every global lies inside the image, past the
    // known rows: nothing spills into the overlay buffer's next block.
    EXPECT_LE(sub_image::data_end(), sub_image::SIZE);
    for (const Off* o : sub_image::rows().all()) {
        ASSERT_TRUE(o->known()) << o->name;
        EXPECT_LT(o->off, sub_image::SIZE) << o->name;
    }
    for (const Off* o : {&L.SBMF_SubMainBoot, &L.SBMF_SubMainTask, &L.state_table, &L.sub_main_task})
        EXPECT_GE(o->off, sub_image::rows_from()) << o->name;
    // A name the layouts share takes one offset in all of them.
    EXPECT_EQ(sub_win.normal_init.off, L.normal_init.off);
    EXPECT_EQ(sub_npc.FMAP_TaskMain.off, R.FMAP_TaskMain.off);

    ASSERT_NO_FATAL_FAILURE(load_linked(sub_known, BASE));
    // The field engine's pairs carry their globals in the loaded image, the
    // task code's its function, the pad word's the main executable's.
    EXPECT_EQ(pair(R.FMAP_taskRecPtr_hi, R.FMAP_taskRecPtr_lo), BASE + sub_image::global("FMAP_taskRecPtr"));
    EXPECT_EQ(pair(R.FMAP_wrapStepZ_hi, R.FMAP_wrapStepZ_lo), BASE + sub_image::global("FMAP_wrapStepZ"));
    EXPECT_EQ(pair(R.FMAP_TaskMainAddr_hi, R.FMAP_TaskMainAddr_lo), BASE + R.FMAP_TaskMain.off);
    EXPECT_EQ(pair(R.FMAP_padHold_hi, R.FMAP_padHold_lo), SYS_PadHold.addr);
    EXPECT_EQ(rd32(c, BASE + sub_image::global("FMAP_TaskMainJumpTbl") + 4), BASE + R.FMAP_TaskMain_78.off);
    // The tables' words name their functions in the loaded image.
    EXPECT_EQ(rd32(c, BASE + L.state_table.off + 4 * SBMF_ST_EXIT), BASE + L.SBMF_ExitState.off);
    EXPECT_EQ(rd32(c, BASE + L.isend_table.off), BASE + L.SUBGAMEN_CmdPanelIsEnd.off);
    EXPECT_EQ(rd32(c, BASE + L.isend_table.off + 4 * 8), 0u);
    // Call words into the image's own copies of the battle unit data and
    // of the map event system's model viewer.
    EXPECT_EQ(jal_target(c, BASE + L.Naibu_ItemZogen_jal.off), BASE + sub_units.Naibu_ItemZogen.off);
    EXPECT_EQ(jal_target(c, BASE + L.zukan_init_vrek_jal.off), BASE + sub_event.initVrekModel.off);

    // The sub-menu's boot registers its main task on the image's task
    // code, once; its query answers whether the task runs.
    EXPECT_EQ(call<s32>(c, 0, BASE + L.SBMF_SubMainQuery.off), 0);
    call(c, 0, BASE + L.SBMF_SubMainBoot.off);
    const u32 rec = rd32(c, BASE + L.sub_main_task.off);
    ASSERT_NE(rec, 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, rec), BASE + L.SBMF_SubMainTask.off);
    EXPECT_EQ(call<s32>(c, 0, BASE + L.SBMF_SubMainQuery.off), 1);
    call(c, 0, BASE + L.SBMF_SubMainBoot.off);
    EXPECT_EQ(rd32(c, BASE + L.sub_main_task.off), rec);
    EXPECT_EQ(call<s32>(c, 0, snDllUnload, BASE), SN_OK);
    EXPECT_EQ(rt_dll_at(BASE), nullptr);
}

// The map's sub-menu state enters the sub-menu through two call words of
// the map's image, imports that the loader binds by name when the sub-menu
// is linked after the map: bound so, the map's words reach the sub-menu's
// own boot and query.
TEST_F(SubImage, TheMapsSubMenuCallWordsEnterItsBootAndQuery) {
    const MapStateLayout& M = fmap_map_state;
    ASSERT_EQ(field_known.load(c, FIELD_BASE), SN_OK);
    ASSERT_EQ(sub_known.load(c, BASE), SN_OK);
    std::vector<std::string> linked = field_known.imports_bound(c, FIELD_BASE, "sub");
    EXPECT_NE(std::find(linked.begin(), linked.end(), "SBMF_SubMainBoot"), linked.end());
    EXPECT_NE(std::find(linked.begin(), linked.end(), "SBMF_SubMainQuery"), linked.end());
    const u32 boot = jal_target(c, FIELD_BASE + M.CMMF_SBMF_SubMainBoot_jal.off);
    const u32 query = jal_target(c, FIELD_BASE + M.CMMF_SBMF_SubMainQuery_jal.off);
    ASSERT_EQ(boot, BASE + L.SBMF_SubMainBoot.off);
    ASSERT_EQ(query, BASE + L.SBMF_SubMainQuery.off);
    EXPECT_EQ(call<s32>(c, 0, query), 0);
    call(c, 0, boot);
    EXPECT_EQ(call<s32>(c, 0, query), 1);
    EXPECT_EQ(SYS_TaskRec::func.get(c, rd32(c, BASE + L.sub_main_task.off)), BASE + L.SBMF_SubMainTask.off);
}

// A changed byte is another image: not the sub-menu module.
TEST_F(SubImage, AChangedByteIsNotRecognised) {
    expect_changed_byte_refused(sub_known, BASE);
}

// The overlay manager takes the image from a disc as the map's boot asks
// for its companion: the number requested into the overlay heap, read by
// the disc layer into the block the heap gives it over the frames, then
// linked there as the sub-menu module.
class SubImageOnDisc : public DiscFixture {
protected:
    static constexpr u32 SUB_FILE = 24, LIST = 0x00200000, PACK_MAGICS = 0x3B3EA0;

    void SetUp() override {
        DiscFixture::SetUp();
        rt_dll_reset();
        call(c, 0, SYS_InitTask);
        // The packed files' magics as the executable holds them: the image
        // starts with none of them and is read as it is stored.
        const char* magics[3] = {"PKZR", "PKRL", "PKSW"};
        for (u32 m = 0; m < 3; m++) {
            put_text(PACK_MAGICS + 8 * m, magics[m]);
            DISC_PackMagicTbl.set(c, m, PACK_MAGICS + 8 * m);
        }
        static TempDir dir;
        static std::string iso;
        if (iso.empty()) {
            std::vector<std::string> files(SUB_FILE + 1);
            files[SUB_FILE] = sub_known.bytes();
            std::string log;
            ASSERT_TRUE(disc_image(dir, files, {}, &iso, &log, true)) << log;
        }
        start(iso);
    }
    void TearDown() override {
        rt_dll_reset();
        DiscFixture::TearDown();
    }
};

TEST_F(SubImageOnDisc, TheOverlayManagerReadsAndLinksItInTheBlockItGives) {
    call(c, 0, SYS_InitDLL);
    // The overlay file table names the image with its size in 128s.
    wr32(c, SYS_DLLFileInfo, SUB_FILE);
    wr32(c, SYS_DLLFileInfo + 4, (sub_image::SIZE + 127) & ~127u);
    wr32(c, LIST, SUB_FILE);
    call(c, 0, SYS_RgstDLL, LIST, 1u, (u32)DLL_IN_HEAP);
    int frames = 0;
    for (; frames < 200 && call<u32>(c, 0, SYS_IsReadyDLL, LIST, 1u) != 1; frames++) {
        call(c, 0, SYS_DLLMain);
        layer_frame(c);
    }
    ASSERT_EQ(call<u32>(c, 0, SYS_IsReadyDLL, LIST, 1u), 1u) << "not linked in " << frames << " frames";
    const u32 rec = SYS_DllUseTop.get(c);
    ASSERT_NE(rec, 0u);
    EXPECT_EQ(SYS_DllRec::stat.get(c, rec), DLL_LINK);
    const u32 at = SYS_DllRec::addr.get(c, rec);
    EXPECT_EQ(at, SYS_DllBuf + SYS_DllBufHdr::SIZE) << "the overlay heap's first block";
    const DllRange* r = rt_dll_at(at);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->module, &sub_known.module());
    EXPECT_EQ(dll_sub_base, at);
    // Relocated at that block: the state table names the start state there.
    EXPECT_EQ(rd32(c, at + L.state_table.off), at + L.SBMF_StartState.off);
    call(c, 0, at + L.SBMF_SubMainBoot.off);
    EXPECT_EQ(SYS_TaskRec::func.get(c, rd32(c, at + L.sub_main_task.off)), at + L.SBMF_SubMainTask.off);
}

}  // namespace
