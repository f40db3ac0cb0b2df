// The map-effect module: effect instances, their materials loaded from the
// disc and shared by reference counts, the module's task with its loader and
// kind handlers, and the part routines that show particle systems and
// textured screen quads. One body per function over each map module's layout
// (the field, town and third map modules carry the same code).
#pragma once
#include "game/guest.h"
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

// The fields of other areas' records this code reads and writes, and the
// main executable's functions it calls by guest address.
namespace rw_meffect_ext {
struct B3D2DPrim {
    static constexpr Field<u16> flags{8};
    static constexpr Field<u8> layer{12}, blend{13}, bucket{14}, pass{15};
    static constexpr u32 rgba = 24;  // 4 x RGBA
    static constexpr u32 qu = 88, qv = 96, qx = 104, qy = 120, qz = 136;
    static constexpr Field<s16> qtexture{152};
};
struct B3DParticle {
    static constexpr Field<u32> clump{0};
    static constexpr Field<s16> number{8};
    static constexpr Field<u16> flags{10};
    static constexpr Field<u8> layer{12};
    static constexpr Field<s16> anim{28}, nextAnim{30};
    static constexpr Field<float> start{32}, end{36}, time{40}, speed{44};
};
struct B3DModel {
    static constexpr Field<u8> layer{8};
    static constexpr Field<u16> flags{14};
    static constexpr Field<u32> matrix{20};
    static constexpr Field<s16> anim{40}, nextAnim{42};
    static constexpr Field<float> start{44}, end{48}, time{52}, speed{56};
    static constexpr Field<u32> preCb{84}, postCb{88};
    static constexpr Field<u16> cbFrame{92}, cbGroup{94};
};
constexpr u32 B3D_ParticleGetEmitterFlags = 0x11ABC8, B3D_ParticleSetEmitterFlags = 0x11A8B0,
              B3D_GetModel = 0x1178E0, B3D_ModelSetMaterialAlpha = 0x118598,
              B3D_TransformGeometryTextureUV = 0x118470, B3D_ModelGetFrame = 0x1188D8, SYS_GetVsyncVal = 0x10F168,
              RwMatrixOptimize = 0x1B0320, B3D_ModelSetMaterialColorInFrame = 0x118638;
// Target ids from ENEMY_ID_FIRST name enemy unit records (GlbEnemyVrekRec).
constexpr s32 ENEMY_ID_FIRST = 750, ENEMY_ID_END = 1020;
constexpr u32 CLUMP_FRAME = 4, FRAME_POS = 0x10 + 48;
constexpr u32 SYS_RgstTask = 0x10F330, SYS_DelTask = 0x10F468, DISC_RegistReadFile = 0x1094F8,
              DISC_ReadEndChk = 0x1098F0, DISC_ReadCancel = 0x109B18, DISC_GetFifoId = 0x109DD8,
              FIFO_GetHandle = 0x1264B0, FIFO_GetAddress = 0x126430, FIFO_OpenMemory = 0x126750,
              B3D_SetImageTexture = 0x1159F8, B3D_DelTexture = 0x1165C8, B3D_Get2DDrawPrim = 0x11A220,
              B3D_Link2DDrawPrim = 0x11A278, B3D_UnLink2DDrawPrim = 0x11A350, B3D_GetParticle = 0x11A858,
              B3D_GetAnimationDuration = 0x119490, RwFrameScale = 0x1BA328, RwFrameSetIdentity = 0x1BA4A8,
              RwFrameUpdateObjects = 0x1BAA18;
}  // namespace rw_meffect_ext

#define MEFFECT_MAIN_CALLS(X)                                                                             \
    X(B3D_SetTextureDictionary) X(B3D_DelTextureDictionary) X(B3D_SetAnimation) X(B3D_DelAnimation)      \
    X(B3D_DelDMorphAnim) X(B3D_SetParticle) X(B3D_DelParticle) X(B3D_ParticleSetScale) X(DISC_CancelChk) \
    X(FIFO_GetSize) X(B3D_ParticleSetNodeDisp) X(B3D_SetModel) X(B3D_DelModel) X(B3D_ModelSetNodeDisp)   \
    X(B3D_ModelGetLTM) X(RwMatrixCreate) X(RwMatrixDestroy)
// The main executable's functions this code calls whose guest addresses are
// not known: each entry is the translated function, called directly, and a
// test puts the address of a fake in its place.
struct MeffectMainCalls {
#define MEFFECT_CALL_MEMBER(n) Callee n;
    MEFFECT_MAIN_CALLS(MEFFECT_CALL_MEMBER)
#undef MEFFECT_CALL_MEMBER
};
extern MeffectMainCalls meffect_main_calls;
extern const MeffectMainCalls meffect_main_defaults;

// ---- The layout of one module's copy ------------------------------------------------

#define MEFFECT_FUNC_ROWS(X)                                                                               \
    X(init, MEFFECT_Init) X(term, MEFFECT_Term) X(get_stat, MEFFECT_GetStat) X(regist, MEFFECT_SozaiRegist) \
    X(sozai_stat, MEFFECT_SozaiGetStat) X(cancel, MEFFECT_SozaiRegistCancel) X(sozai_del, MEFFECT_SozaiDel) \
    X(start, MEFFECT_EffectStart) X(get_work, MEFFECT_EffectGetWork) X(effect_del, MEFFECT_EffectDel)       \
    X(debug_print, MEFFECT_DebugPrint) X(task, MEFFECT_Task) X(kind_single, MEFFECT_KindSingle)             \
    X(kind_shared, MEFFECT_KindShared) X(kind_screen_pair, MEFFECT_KindScreenPair)                          \
    X(kind_pair, MEFFECT_KindPair) X(kind_seven, MEFFECT_KindSeven) X(part_particle, MEFFECT_PartParticle)  \
    X(part_scroll, MEFFECT_PartScrollQuads) X(part_key_sprite, MEFFECT_PartKeySprite)                     \
    X(track_particle, MEFFECT_PartTrackParticle) X(track_model, MEFFECT_PartTrackModel)                     \
    X(timeline_scale_cb, MEFFECT_TimelineScaleCb) X(loop_model, MEFFECT_PartLoopModel)                      \
    X(fade_model, MEFFECT_PartFadeModel) X(anim_model, MEFFECT_PartAnimModel)                                \
    X(color_model, MEFFECT_PartColorModel) X(scale_cb_tables, MEFFECT_ScaleCbTables)                         \
    X(scale_cb_node2, MEFFECT_ScaleCbNode2) X(scale_cb_pulse, MEFFECT_ScaleCbPulse)                         \
    X(kind_follow, MEFFECT_KindFollow) X(kind_follow_three, MEFFECT_KindFollowThree)
#define MEFFECT_DATA_ROWS(X)                                                                                  \
    X(kind_table, "MEFFECT kind table") X(group_table, "MEFFECT group table")                                 \
    X(file_table, "MEFFECT material file table") X(type_table, "MEFFECT material type table")                 \
    X(handler_table, "MEFFECT kind handler table") X(part_table, "MEFFECT part routine table")                \
    X(sozai, "MEFFECT material entries") X(effects, "MEFFECT instance records")                               \
    X(pool_tex, "MEFFECT texture pool") X(pool_dic, "MEFFECT dictionary pool")                                \
    X(pool_anm, "MEFFECT animation pool") X(pool_mdl, "MEFFECT model pool")                                   \
    X(pool_ptc, "MEFFECT particle pool") X(pool_prim, "MEFFECT prim pool")                                    \
    X(dmorph_usage, "MEFFECT delta-morph usage bytes") X(task_rec, "MEFFECT task record")                     \
    X(scroll_tu, "MEFFECT scroll quad u table") X(scroll_tv, "MEFFECT scroll quad v table")                   \
    X(scroll_tx, "MEFFECT scroll quad x table") X(scroll_ty, "MEFFECT scroll quad y table")                   \
    X(key_depth, "MEFFECT key sprite depth") X(seven_order, "MEFFECT seven-part order table")                 \
    X(seven_start, "MEFFECT seven-part start frames") X(txt_term, "MEFFECT report: still in use at end")      \
    X(txt_slots, "MEFFECT report: no free instance") X(txt_state, "MEFFECT report: material state")           \
    X(txt_pool, "MEFFECT report: pool full") X(txt_type3, "MEFFECT report: delta-morph material")            \
    X(txt_particle, "MEFFECT report: particle pool full") X(txt_prims, "MEFFECT report: prim pool full")     \
    X(txt_node, "MEFFECT report: model has no such node") X(txt_models, "MEFFECT report: model pool full")    \
    X(txt_color, "MEFFECT report: colour index") X(fade_alphas, "MEFFECT fade model alpha table")            \
    X(color_table, "MEFFECT colour model colours") X(cb_nodes, "MEFFECT table scale nodes")                  \
    X(cb_tables, "MEFFECT table scale tables") X(node2_table, "MEFFECT node-2 scale table")                  \
    X(pulse_nodes, "MEFFECT pulse scale nodes") X(loop_cb_word, "MEFFECT loop model's scale callback")       \
    X(fade_cb_word, "MEFFECT fade model's scale callback") X(color_cb_word, "MEFFECT colour model's scale callback") \
    X(follow_schedule, "MEFFECT follow schedule") X(follow_nodes, "MEFFECT follow nodes")                   \
    X(txt_follow, "MEFFECT report: target model not found") X(get_model_handle, "FMAP_getModelHandle")

struct MeffectLayout : DllLayout {
#define MEFFECT_OFF_MEMBER(m, ...) Off m;
    MEFFECT_FUNC_ROWS(MEFFECT_OFF_MEMBER)
    MEFFECT_DATA_ROWS(MEFFECT_OFF_MEMBER)
#undef MEFFECT_OFF_MEMBER
};
struct MeffectOffsets {
#define MEFFECT_U32_MEMBER(m, ...) u32 m = OFF_UNKNOWN;
    MEFFECT_FUNC_ROWS(MEFFECT_U32_MEMBER)
    MEFFECT_DATA_ROWS(MEFFECT_U32_MEMBER)
#undef MEFFECT_U32_MEMBER
};
constexpr MeffectLayout meffect_layout(const char* module, const u32* base, const MeffectOffsets& o) {
#define MEFFECT_FUNC_INIT(m, name) Off{#name, o.m},
#define MEFFECT_DATA_INIT(m, name) Off{name, o.m},
    return MeffectLayout{{module, base}, MEFFECT_FUNC_ROWS(MEFFECT_FUNC_INIT) MEFFECT_DATA_ROWS(MEFFECT_DATA_INIT)};
#undef MEFFECT_FUNC_INIT
#undef MEFFECT_DATA_INIT
}

#define MEFFECT_BODY_DECL(m, name) void name##_body(EeCtx* c, const MeffectLayout& L);
MEFFECT_FUNC_ROWS(MEFFECT_BODY_DECL)
#undef MEFFECT_BODY_DECL

#define MEFFECT_COUNT_ROW(m, name) +1
constexpr int MEFFECT_ROW_COUNT = 0 MEFFECT_FUNC_ROWS(MEFFECT_COUNT_ROW);
#undef MEFFECT_COUNT_ROW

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

// Each module's entry points, in namespace NS, and its table rows, NS::meffect_rows.
#define MEFFECT_ENTRY_FN(m, name) \
    static void name(EeCtx* c) { name##_body(c, LAY); }
#define MEFFECT_ENTRY_ROW(m, name) {&LAY.m, SIZE_UNKNOWN, name},
#define MEFFECT_ENTRIES(NS, L)                                                                  \
    namespace NS {                                                                              \
    static const MeffectLayout& LAY = L;                                                        \
    MEFFECT_FUNC_ROWS(MEFFECT_ENTRY_FN)                                                         \
    static const LayoutFunc meffect_rows[MEFFECT_ROW_COUNT] = {MEFFECT_FUNC_ROWS(MEFFECT_ENTRY_ROW)}; \
    }

extern const MeffectLayout fmap_meffect, tmap_meffect, bmap_meffect;
