// The town-map module's synthetic image through the program's own loader:
// recognised by its size and CRC-32 as the town module, relocated in place
// (its field engine's pairs, its entries' pairs, its state table), its town
// rules and entries run as the module's own registered bodies; and the
// field-map module's save point reaching the town's inn stay through the
// call word that the console's loader binds by name.
#include "support/game/tmap/town_image.h"

#include <algorithm>

#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/field/field_rows.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/fmap/npc/npc_rows.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"
#include "game/main/lib/sn_dll.h"
#include "game/tmap/town/input_name_layout.h"
#include "support/game/fmap/field_image.h"
#include "support/game/main/core/glb_fixture.h"
#include "support/game/image_fixture.h"
#include "support/game/fmap/field/map_data_builder.h"

static town_image::Rows town_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage town_known{"tmap", &tmap_registry, &dll_tmap_base, town_image::build};
static field_image::Rows field_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage field_known{"fmap", &fmap_registry, &dll_fmap_base, field_image::build};

namespace {

// The field image's memory ends below the town image's base, and the town
// image's below the heap.
constexpr u32 FIELD_BASE = 0x00800000, BASE = 0x00A00000;
const MapStateLayout& M = tmap_map_state;
const FieldLayout& R = tmap_field;
using Member = GlbPartyMemberRec;

class TownImage : public ImageFixture {
protected:
    u32 pair(const Off& hi, const Off& lo) { return hi_lo(c, BASE + hi.off, BASE + lo.off); }
    // Characters 2 and 5 in the party, each below its maxima (TP 110 and
    // 150, HP 900 and 1200) and with ailments.
    void hurt_party() {
        glb_fx_blank(c);
        glb_fx_pilot(c, 2, {.maxTp = 110});
        glb_fx_pilot(c, 5, {.maxTp = 150});
        glb_fx_unit(c, 2, {.maxHp = 900});
        glb_fx_unit(c, 5, {.maxHp = 1200});
        glb_fx_party(c, {2, 5});
        for (u32 m = 0; m < 2; m++) {
            const u32 r = Member::at(m);
            Member::tp.set(c, r, 7), Member::hp.set(c, r, 30);
            Member::charJyotai.set(c, r, 0x05), Member::vrekJyotai.set(c, r, 0x03);
        }
        GlbMoney.set(c, 500);
    }
};

TEST_F(TownImage, TheLoaderLinksItAsTheTownModuleAndItsBodiesRun) {
    for (const std::string& why : dll_layout_refusals()) ADD_FAILURE() << why;
    EXPECT_EQ(town_known.bytes().size(), town_image::SIZE);
    ASSERT_LE(BASE + town_image::memory_end(), (u32)HEAP_START);
    // Every row lies in the module's memory; the numbered ones past the
    // known code, one offset per row name across the layouts.
    for (const Off* o : town_image::rows().all()) {
        ASSERT_TRUE(o->known()) << o->name;
        EXPECT_LT(o->off, town_image::memory_end()) << o->name;
    }
    for (const Off* o : {&M.CMMF_CMapMainBoot, &M.CMMF_MapMainTask, &M.CMMF_StateTable, &M.CMMF_MainTaskRec})
        EXPECT_GE(o->off, town_image::rows_from()) << o->name;
    EXPECT_EQ(tmap_event.EVENT_funcM.off, M.EVENT_funcM.off);
    EXPECT_EQ(tmap_npc.FMAP_TaskMain.off, R.FMAP_TaskMain.off);
    // The name keyboard's layout knows all its rows; they are the image's.
    for (const Off& o : dll_layout_rows(tmap_input_name)) EXPECT_EQ(o.off, town_image::rows().off(o.name)) << o.name;
    // The map data area lies last and ends the module's memory.
    const u32 area = town_image::global("FMAP_mapDataArea");
    EXPECT_GE(area, town_image::rows().data_end());
    EXPECT_LT(town_image::global("FMAP_PlayerWork"), area);
    EXPECT_EQ(area + MapDataBuilder::AREA_SIZE, town_image::memory_end());

    ASSERT_NO_FATAL_FAILURE(load_linked(town_known, BASE));
    // The field engine's pairs carry their globals in the loaded image, the
    // task code's its function, the pad word's the main executable's; its
    // jump tables and the state table name their code there.
    EXPECT_EQ(pair(R.FMAP_taskRecPtr_hi, R.FMAP_taskRecPtr_lo), BASE + town_image::global("FMAP_taskRecPtr"));
    EXPECT_EQ(pair(R.FMAP_TaskMainAddr_hi, R.FMAP_TaskMainAddr_lo), BASE + R.FMAP_TaskMain.off);
    EXPECT_EQ(pair(R.FMAP_padHold_hi, R.FMAP_padHold_lo), SYS_PadHold.addr);
    EXPECT_EQ(rd32(c, BASE + town_image::global("FMAP_TaskMainJumpTbl") + 4), BASE + R.FMAP_TaskMain_78.off);
    EXPECT_EQ(rd32(c, BASE + M.CMMF_StateTable.off + 4 * 5), BASE + M.CMMF_StateSavePoint.off);

    // The town entries: the query answers 0, the boot registers the map
    // main task of a town (kind 1) in the cell their pairs name, once.
    const u32 query = BASE + M.TMMF_TMapMainQuery.off, boot = BASE + M.TMMF_TMapMainBoot.off;
    EXPECT_EQ(pair(M.CMMF_MainTaskRec_boot_hi, M.CMMF_MainTaskRec_boot_lo), BASE + M.CMMF_MainTaskRec.off);
    EXPECT_EQ(call<s32>(c, 0, query), 0);
    call(c, 0, boot);
    const u32 rec = rd32(c, BASE + M.CMMF_MainTaskRec.off);
    ASSERT_NE(rec, 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, rec), BASE + M.CMMF_MapMainTask.off);
    EXPECT_EQ(rd32(c, BASE + M.CMMF_MapKind.off), 1u);
    EXPECT_EQ(call<s32>(c, 0, query), 1);
    call(c, 0, boot);
    EXPECT_EQ(rd32(c, BASE + M.CMMF_MainTaskRec.off), rec);

    // A town rule at its offset: the inn's rest gives the pilots their TP
    // back and takes the price, the units untouched.
    hurt_party();
    call(c, 0, BASE + M.TownNaibu_Kyukei.off, 40u);
    EXPECT_EQ(GlbMoney.get(c), 460);
    EXPECT_EQ(Member::tp.get(c, Member::at(1)), 150);
    EXPECT_EQ(Member::charJyotai.get(c, Member::at(1)), 0);
    EXPECT_EQ(Member::hp.get(c, Member::at(1)), 30);
    EXPECT_EQ(call<s32>(c, 0, snDllUnload, BASE), SN_OK);
    EXPECT_EQ(rt_dll_at(BASE), nullptr);
}

// A changed byte is another image: not the town module.
TEST_F(TownImage, AChangedByteIsNotRecognised) {
    expect_changed_byte_refused(town_known, BASE);
}

// The field map's save point restores the party through the town module's
// inn stay, an import of the field image that the loader binds by name when
// the town is linked after it: bound so, the word reaches the town's own
// body, which restores every member for free.
TEST_F(TownImage, TheSavePointsStayCallWordEntersTheTownsInnStay) {
    ASSERT_EQ(field_known.load(c, FIELD_BASE), SN_OK);
    ASSERT_EQ(town_known.load(c, BASE), SN_OK);
    // Built now: the field module's memory ends below the town image.
    ASSERT_LE(FIELD_BASE + field_image::memory_end(), BASE);
    std::vector<std::string> linked = field_known.imports_bound(c, FIELD_BASE, "tmap");
    EXPECT_NE(std::find(linked.begin(), linked.end(), "TownNaibu_ShukuhakuShuri"), linked.end());
    const MapStateLayout& F = fmap_map_state;
    const u32 stay = F.call_target(c, F.CMMF_ShukuhakuShuri_jal);
    ASSERT_EQ(stay, BASE + M.TownNaibu_ShukuhakuShuri.off);

    hurt_party();
    call(c, 0, stay, 0u);
    const s16 tp[] = {110, 150}, hp[] = {900, 1200};
    for (u32 m = 0; m < 2; m++) {
        const u32 r = Member::at(m);
        EXPECT_EQ(Member::tp.get(c, r), tp[m]) << m;
        EXPECT_EQ(Member::hp.get(c, r), hp[m]) << m;
        EXPECT_EQ(Member::charJyotai.get(c, r), 0) << m;
        EXPECT_EQ(Member::vrekJyotai.get(c, r), 0u) << m;
    }
    EXPECT_EQ(GlbMoney.get(c), 500);
}

}  // namespace
