// The map-effect module: effect instances, their materials loaded from the
// disc and shared by reference counts, the module's task with its loader and
// kind handlers, and the part routines that show particle systems and
// textured screen quads. One body per function over each map module's layout
// (the field, town and third map modules carry the same code).
#pragma once
#include "game/fmap/map_images.h"
#include "game/dll_main_calls.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"

// MEFFECT_SozaiRec: one material entry, 8 bytes; index = material number.
struct MEFFECT_SozaiRec {
    static constexpr Field<u8> state{0};
    static constexpr Field<u8> count{1};
    static constexpr Field<s32> value{4};  // request index, B3D slot or FIFO key; -1 none
    static constexpr u32 SIZE = 8;
};
// MEFFECT_EffectRec: one instance slot, 260 bytes; its work area at +4.
struct MEFFECT_EffectRec {
    static constexpr Field<s32> kind{0};  // -1 = free
    static constexpr u32 work = 4;
    static constexpr u32 SIZE = 260;
};
// MEFFECT_PartWork: the block one part routine works on.
struct MEFFECT_PartWork {
    static constexpr Field<u8> state{0};
    static constexpr Field<u8> layer{1};
    static constexpr Field<u8> param2{2};
    static constexpr Field<u8> param3{3};
    static constexpr Field<s16> prim0{2};
    static constexpr Field<s16> prim1{4};
    static constexpr Field<s32> counter{4};
    static constexpr Field<s16> particle{6};
    static constexpr Field<u16> frame{6};
    static constexpr Field<float> x{8}, y{12}, z{16};
    static constexpr Field<float> scale{20};
};

namespace meffect {
constexpr u32 SOZAI_COUNT = 434, EFFECT_COUNT = 20;
constexpr u8 SZ_FREE = 0, SZ_REQUESTED = 1, SZ_LOADING = 2, SZ_CANCEL_REQ = 3, SZ_CANCELLING = 4, SZ_READY = 5;
constexpr u8 ST_START = 0, ST_RUN = 1, ST_SIGNAL = 2, ST_STOP = 254, ST_DONE = 255;
constexpr u32 KIND_ROW = 20, GROUP_ROW = 24, KIND_GROUPS = 5, GROUP_MATERIALS = 6;
// The reserved slot pools: entries and the first slot number.
constexpr u32 TEX_POOL = 10, TEX_FIRST = 165, DIC_POOL = 15, DIC_FIRST = 106, ANM_POOL = 20, ANM_FIRST = 2,
              MDL_POOL = 60, MDL_FIRST = 220, PTC_POOL = 12, PTC_FIRST = 0, PRIM_POOL = 10, PRIM_FIRST = 1706;
constexpr s32 FIFO_KEY_BASE = 26000;
constexpr u32 TASK_WORK = 30, TASK_PRIORITY = 10;
}  // namespace meffect

// Target ids from MEFFECT_ENEMY_ID_FIRST name enemy unit records (GlbEnemyVrekRec).
constexpr s32 MEFFECT_ENEMY_ID_FIRST = 750, MEFFECT_ENEMY_ID_END = 1020;
// A clump's frame word, and a frame's position in its modelling matrix.
constexpr u32 MEFFECT_CLUMP_FRAME = 4, MEFFECT_FRAME_POS = 0x10 + 48;
// What an effect keeps in a model slot's game area (u16 entries): the
// timeline frame and the group of its model callback.
constexpr u32 MODEL_CB_FRAME = 0, MODEL_CB_GROUP = 1;

// ---- The module's rows in an image that carries it ------------------------------------

// Every function, global and table of the map-effect module, each named
// once; an image's table (game/<module>/<module>_offsets.h) gives the offsets it knows.
struct MeffectRows {
    Off meffect_init{"MEFFECT_Init"};
    Off term{"MEFFECT_Term"};
    Off get_stat{"MEFFECT_GetStat"};
    Off regist{"MEFFECT_SozaiRegist"};
    Off sozai_get_stat{"MEFFECT_SozaiGetStat"};
    Off cancel{"MEFFECT_SozaiRegistCancel"};
    Off sozai_del{"MEFFECT_SozaiDel"};
    Off effect_start{"MEFFECT_EffectStart"};
    Off get_work{"MEFFECT_EffectGetWork"};
    Off effect_del{"MEFFECT_EffectDel"};
    Off debug_print{"MEFFECT_DebugPrint"};
    Off meffect_task{"MEFFECT_Task"};
    Off kind_single{"MEFFECT_KindSingle"};
    Off kind_shared{"MEFFECT_KindShared"};
    Off kind_screen_pair{"MEFFECT_KindScreenPair"};
    Off kind_pair{"MEFFECT_KindPair"};
    Off kind_seven{"MEFFECT_KindSeven"};
    Off part_particle{"MEFFECT_PartParticle"};
    Off part_scroll{"MEFFECT_PartScrollQuads"};
    Off part_key_sprite{"MEFFECT_PartKeySprite"};
    Off track_particle{"MEFFECT_PartTrackParticle"};
    Off track_model{"MEFFECT_PartTrackModel"};
    Off timeline_scale_cb{"MEFFECT_TimelineScaleCb"};
    Off loop_model{"MEFFECT_PartLoopModel"};
    Off fade_model{"MEFFECT_PartFadeModel"};
    Off anim_model{"MEFFECT_PartAnimModel"};
    Off color_model{"MEFFECT_PartColorModel"};
    Off scale_cb_tables{"MEFFECT_ScaleCbTables"};
    Off scale_cb_node2{"MEFFECT_ScaleCbNode2"};
    Off scale_cb_pulse{"MEFFECT_ScaleCbPulse"};
    Off kind_follow{"MEFFECT_KindFollow"};
    Off kind_follow_three{"MEFFECT_KindFollowThree"};
    Off kind_table{"MEFFECT kind table"};
    Off group_table{"MEFFECT group table"};
    Off file_table{"MEFFECT material file table"};
    Off type_table{"MEFFECT material type table"};
    Off handler_table{"MEFFECT kind handler table"};
    Off part_table{"MEFFECT part routine table"};
    Off sozai{"MEFFECT material entries"};
    Off effects{"MEFFECT instance records"};
    Off pool_tex{"MEFFECT texture pool"};
    Off pool_dic{"MEFFECT dictionary pool"};
    Off pool_anm{"MEFFECT animation pool"};
    Off pool_mdl{"MEFFECT model pool"};
    Off pool_ptc{"MEFFECT particle pool"};
    Off pool_prim{"MEFFECT prim pool"};
    Off dmorph_usage{"MEFFECT delta-morph usage bytes"};
    Off task_rec{"MEFFECT task record"};
    Off scroll_tu{"MEFFECT scroll quad u table"};
    Off scroll_tv{"MEFFECT scroll quad v table"};
    Off scroll_tx{"MEFFECT scroll quad x table"};
    Off scroll_ty{"MEFFECT scroll quad y table"};
    Off key_depth{"MEFFECT key sprite depth"};
    Off seven_order{"MEFFECT seven-part order table"};
    Off seven_start{"MEFFECT seven-part start frames"};
    Off txt_term{"MEFFECT report: still in use at end"};
    Off txt_slots{"MEFFECT report: no free instance"};
    Off txt_state{"MEFFECT report: material state"};
    Off txt_pool{"MEFFECT report: pool full"};
    Off txt_type3{"MEFFECT report: delta-morph material"};
    Off txt_particle{"MEFFECT report: particle pool full"};
    Off txt_prims{"MEFFECT report: prim pool full"};
    Off txt_node{"MEFFECT report: model has no such node"};
    Off txt_models{"MEFFECT report: model pool full"};
    Off txt_color{"MEFFECT report: colour index"};
    Off fade_alphas{"MEFFECT fade model alpha table"};
    Off color_table{"MEFFECT colour model colours"};
    Off cb_nodes{"MEFFECT table scale nodes"};
    Off cb_tables{"MEFFECT table scale tables"};
    Off node2_table{"MEFFECT node-2 scale table"};
    Off pulse_nodes{"MEFFECT pulse scale nodes"};
    Off loop_cb_word{"MEFFECT loop model's scale callback"};
    Off fade_cb_word{"MEFFECT fade model's scale callback"};
    Off color_cb_word{"MEFFECT colour model's scale callback"};
    Off follow_schedule{"MEFFECT follow schedule"};
    Off follow_nodes{"MEFFECT follow nodes"};
    Off txt_follow{"MEFFECT report: target model not found"};
    Off get_model_handle{"FMAP_getModelHandle"};
};
// What the module's bodies read: the module and the rows.
struct MeffectLayout : DllLayout, MeffectRows {};

void MEFFECT_Init_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_Term_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_GetStat_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_SozaiRegist_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_SozaiGetStat_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_SozaiRegistCancel_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_SozaiDel_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_EffectStart_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_EffectGetWork_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_EffectDel_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_DebugPrint_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_Task_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_KindSingle_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_KindShared_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_KindScreenPair_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_KindPair_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_KindSeven_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_PartParticle_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_PartScrollQuads_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_PartKeySprite_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_PartTrackParticle_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_PartTrackModel_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_TimelineScaleCb_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_PartLoopModel_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_PartFadeModel_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_PartAnimModel_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_PartColorModel_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_ScaleCbTables_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_ScaleCbNode2_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_ScaleCbPulse_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_KindFollow_body(EeCtx* c, const MeffectLayout& L);
void MEFFECT_KindFollowThree_body(EeCtx* c, const MeffectLayout& L);

// Helpers shared by the module's files.
namespace meffect {
u32 sozai(EeCtx* c, const MeffectLayout& L, s32 m);          // entry address of material m
u32 group_material(EeCtx* c, const MeffectLayout& L, s32 g, u32 role);  // s32 material number
u16 file_of(EeCtx* c, const MeffectLayout& L, s32 m);
// Starts a particle record on the animation of group g's material in `role`
// (none: -1), from time 0 at speed 1.
void particle_start_anim(EeCtx* c, const MeffectLayout& L, u32 self, u32 rec, s32 g, u32 role);
// Guest address of material m's raw file in FIFO memory; `key` gets its FIFO key.
u32 raw_file(EeCtx* c, const MeffectLayout& L, u32 self, s32 m, s32* key = nullptr);
void report(EeCtx* c, const MeffectLayout& L, u32 self, const Off& text);
// The raw file of material m with its size (its FIFO block's, asked by key), for bounded reads.
struct RawView {
    u32 addr, size;
    bool inside(u32 off, u32 len) const { return off <= size && len <= size - off; }
};
RawView raw_view(EeCtx* c, const MeffectLayout& L, u32 self, s32 m);
// Highest free index of a pool (top first, then downward), or -1.
s32 take_pool(EeCtx* c, u32 pool, u32 entries);
}  // namespace meffect

// The function rows of one image's copy: each body over the layout L.
template <const MeffectLayout& L>
constexpr LayoutFunc meffect_funcs[] = {
    {&L.meffect_init, SIZE_UNKNOWN, layout_entry<L, MEFFECT_Init_body>},
    {&L.term, SIZE_UNKNOWN, layout_entry<L, MEFFECT_Term_body>},
    {&L.get_stat, SIZE_UNKNOWN, layout_entry<L, MEFFECT_GetStat_body>},
    {&L.regist, SIZE_UNKNOWN, layout_entry<L, MEFFECT_SozaiRegist_body>},
    {&L.sozai_get_stat, SIZE_UNKNOWN, layout_entry<L, MEFFECT_SozaiGetStat_body>},
    {&L.cancel, SIZE_UNKNOWN, layout_entry<L, MEFFECT_SozaiRegistCancel_body>},
    {&L.sozai_del, SIZE_UNKNOWN, layout_entry<L, MEFFECT_SozaiDel_body>},
    {&L.effect_start, SIZE_UNKNOWN, layout_entry<L, MEFFECT_EffectStart_body>},
    {&L.get_work, SIZE_UNKNOWN, layout_entry<L, MEFFECT_EffectGetWork_body>},
    {&L.effect_del, SIZE_UNKNOWN, layout_entry<L, MEFFECT_EffectDel_body>},
    {&L.debug_print, SIZE_UNKNOWN, layout_entry<L, MEFFECT_DebugPrint_body>},
    {&L.meffect_task, SIZE_UNKNOWN, layout_entry<L, MEFFECT_Task_body>},
    {&L.kind_single, SIZE_UNKNOWN, layout_entry<L, MEFFECT_KindSingle_body>},
    {&L.kind_shared, SIZE_UNKNOWN, layout_entry<L, MEFFECT_KindShared_body>},
    {&L.kind_screen_pair, SIZE_UNKNOWN, layout_entry<L, MEFFECT_KindScreenPair_body>},
    {&L.kind_pair, SIZE_UNKNOWN, layout_entry<L, MEFFECT_KindPair_body>},
    {&L.kind_seven, SIZE_UNKNOWN, layout_entry<L, MEFFECT_KindSeven_body>},
    {&L.part_particle, SIZE_UNKNOWN, layout_entry<L, MEFFECT_PartParticle_body>},
    {&L.part_scroll, SIZE_UNKNOWN, layout_entry<L, MEFFECT_PartScrollQuads_body>},
    {&L.part_key_sprite, SIZE_UNKNOWN, layout_entry<L, MEFFECT_PartKeySprite_body>},
    {&L.track_particle, SIZE_UNKNOWN, layout_entry<L, MEFFECT_PartTrackParticle_body>},
    {&L.track_model, SIZE_UNKNOWN, layout_entry<L, MEFFECT_PartTrackModel_body>},
    {&L.timeline_scale_cb, SIZE_UNKNOWN, layout_entry<L, MEFFECT_TimelineScaleCb_body>},
    {&L.loop_model, SIZE_UNKNOWN, layout_entry<L, MEFFECT_PartLoopModel_body>},
    {&L.fade_model, SIZE_UNKNOWN, layout_entry<L, MEFFECT_PartFadeModel_body>},
    {&L.anim_model, SIZE_UNKNOWN, layout_entry<L, MEFFECT_PartAnimModel_body>},
    {&L.color_model, SIZE_UNKNOWN, layout_entry<L, MEFFECT_PartColorModel_body>},
    {&L.scale_cb_tables, SIZE_UNKNOWN, layout_entry<L, MEFFECT_ScaleCbTables_body>},
    {&L.scale_cb_node2, SIZE_UNKNOWN, layout_entry<L, MEFFECT_ScaleCbNode2_body>},
    {&L.scale_cb_pulse, SIZE_UNKNOWN, layout_entry<L, MEFFECT_ScaleCbPulse_body>},
    {&L.kind_follow, SIZE_UNKNOWN, layout_entry<L, MEFFECT_KindFollow_body>},
    {&L.kind_follow_three, SIZE_UNKNOWN, layout_entry<L, MEFFECT_KindFollowThree_body>},
};

extern MeffectLayout fmap_meffect;
extern MeffectLayout sento_meffect, sub_meffect, tmap_meffect;
extern const MeffectLayout bmap_meffect, haichi_meffect, stest_meffect;
