// Small services of the field map for events, effects and the player and
// ship code: the movement scripts switched off and on, the area's
// characters, the B3D handles of a model or animation id, the field
// camera's clear colour and normal-mode target, a movement script bound
// to an NPC, a Vrek model's eye light and the player's movement this frame.
#include "game/fmap/field/field_records.h"
#include "game/fmap/npc/npc_rows.h"

using A = FMAP_AreaDir;
using M = FMAP_ModelRec;
using T = FMAP_TaskWork;

namespace {

constexpr u32 VREK_RECORDS = 6;
constexpr s32 LIGHT_ON = 2, LIGHT_OFF = 1;

// The current area's first model record of model id m, 0 when none.
u32 model_rec(EeCtx* c, const NpcLayout& L, u32 self, s16 m) {
    u32 area = fmap_area_dir(c, L, self, fmap_task_work(c, L));
    return call<u32>(c, self, L.at(c, L.FMAP_MdlSerch), ld<u32>(c, area + A::modelList.off), -1, (s32)m, -1);
}

// Bit 0x40 of the work's mode stops the movement scripts and their preload.
void set_auto_off(EeCtx* c, const NpcLayout& L, bool off) {
    u32 w = fmap_task_work(c, L);
    u8 mode = T::mode.get(c, w);
    T::mode.set(c, w, (u8)(off ? mode | T::MODE_AUTO_OFF : mode & ~T::MODE_AUTO_OFF));
}

void FMAP_MoveAutoOFF_body(EeCtx* c, const NpcLayout& L) { set_auto_off(c, L, true); }
void FMAP_MoveAutoON_body(EeCtx* c, const NpcLayout& L) { set_auto_off(c, L, false); }

void FMAP_getCharaALL_body(EeCtx* c, const NpcLayout& L) {
    call(c, L.at(c, L.FMAP_getCharaALL), L.at(c, L.FMAP_getCharaIdList), arg(c, 0), 0);
}

void FMAP_getModelHandle_body(EeCtx* c, const NpcLayout& L) {
    u32 rec = model_rec(c, L, L.at(c, L.FMAP_getModelHandle), arg<s16>(c, 0));
    ret(c, rec == 0 ? -1 : (s32)M::modelHandle.get(c, rec));
}

// The shadow model's slot, switched off or not; 0x7FFF for a record
// without a shadow model.
void FMAP_getModelHandle2_body(EeCtx* c, const NpcLayout& L) {
    u32 rec = model_rec(c, L, L.at(c, L.FMAP_getModelHandle2), arg<s16>(c, 0));
    ret(c, rec == 0 ? -1 : (s32)(M::shadowHandle.get(c, rec) & 0x7FFF));
}

void FMAP_getAnimeHandle_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_getAnimeHandle);
    ret(c, call<u32>(c, self, L.at(c, L.FMAP_AnHandleSerch), (s32)arg<s16>(c, 0)) & 0x7FFF);
}

void FMAP_CameraClearColor_body(EeCtx* c, const NpcLayout& L) {
    st<u8>(c, L.pair(c, L.FMAP_bgColorR_hi, L.FMAP_bgColorR_lo), arg<u8>(c, 0));
    st<u8>(c, L.pair(c, L.FMAP_bgColorG_hi, L.FMAP_bgColorG_lo), arg<u8>(c, 1));
    st<u8>(c, L.pair(c, L.FMAP_bgColorB_hi, L.FMAP_bgColorB_lo), arg<u8>(c, 2));
}

void FMAP_setIdoScriptModel_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_setIdoScriptModel);
    s16 m = arg<s16>(c, 0), script = arg<s16>(c, 1);
    if (script == -1) {
        call(c, self, L.at(c, L.FMAP_setIdoScriptOff), -1, (s32)m);
        return;
    }
    ret(c, call<s32>(c, self, L.at(c, L.FMAP_setIdoScript), (s32)script, (s32)m));
}

void FMAP_setEyeLightModel_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_setEyeLightModel);
    s16 m = arg<s16>(c, 0);
    bool on = arg<s16>(c, 1) != 0;
    u32 rec = model_rec(c, L, self, m);
    if (rec == 0) return;
    s16 h = M::modelHandle.get(c, rec);
    if (h == -1) return;
    s8 group = ld<s8>(c, call<u32>(c, self, addr_of::B3D_GetModel, (s32)h) + 8);
    call(c, self, L.at(c, L.FMAP_LDVREK_LightModelDisp), (s32)h, (s32)M::modelId.get(c, rec), (s32)group,
         on ? LIGHT_ON : LIGHT_OFF);
    u32 vreks = L.pair(c, L.FMAP_vrekModelRecTbl_hi, L.FMAP_vrekModelRecTbl_lo);
    u32 lights = L.pair(c, L.FMAP_vrekEyeLightTbl_hi, L.FMAP_vrekEyeLightTbl_lo);
    for (u32 i = 0; i < VREK_RECORDS; i++)
        if (rec == vreks + i * M::SIZE) st<u8>(c, lights + i, on ? 1 : 0);
}

void FMAP_getSpeed_body(EeCtx* c, const NpcLayout& L) {
    u32 task = fmap_task_rec(c, L);
    u32 work = task == 0 ? 0 : ld<u32>(c, task + 4);
    ret(c, work == 0 ? 0.0f : T::moveDist.get(c, work));
}

void FMAP_setNomalCameraTarget_body(EeCtx* c, const NpcLayout& L) {
    st<s16>(c, L.at(c, L.FMAP_normalCameraTarget), arg<s16>(c, 0));
}

template <const NpcLayout& L>
constexpr LayoutFunc model_handle_funcs[] = {
    {&L.FMAP_MoveAutoOFF, 28, layout_entry<L, FMAP_MoveAutoOFF_body>},
    {&L.FMAP_MoveAutoON, 28, layout_entry<L, FMAP_MoveAutoON_body>},
    {&L.FMAP_getCharaALL, 28, layout_entry<L, FMAP_getCharaALL_body>},
    {&L.FMAP_getModelHandle, 88, layout_entry<L, FMAP_getModelHandle_body>},
    {&L.FMAP_getModelHandle2, 92, layout_entry<L, FMAP_getModelHandle2_body>},
    {&L.FMAP_getAnimeHandle, 36, layout_entry<L, FMAP_getAnimeHandle_body>},
    {&L.FMAP_CameraClearColor, 28, layout_entry<L, FMAP_CameraClearColor_body>},
    {&L.FMAP_setIdoScriptModel, 72, layout_entry<L, FMAP_setIdoScriptModel_body>},
    {&L.FMAP_setEyeLightModel, 220, layout_entry<L, FMAP_setEyeLightModel_body>},
    {&L.FMAP_getSpeed, 52, layout_entry<L, FMAP_getSpeed_body>},
    {&L.FMAP_setNomalCameraTarget, 12, layout_entry<L, FMAP_setNomalCameraTarget_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(model_handle, "the model handles and field settings", model_handle_funcs, npc);
