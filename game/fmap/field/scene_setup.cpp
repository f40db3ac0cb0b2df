// The field map's 3-D scene: the scene space, its lights and its camera made
// from the module's descriptors and the current map's scene row, and the
// wrappers through which the field loads and frees models, particle
// systems, texture dictionaries and animations in its own ranges of the 3-D
// layer's slots (a bitmap of taken slots and a use count per slot).
#include "game/fmap/field/scene_setup.h"

#include "game/main/b3d/b3d.h"
#include "game/guest_memory.h"

using namespace field_scene;
namespace X = field_scene;
using W_ = FMAP_TaskWork;

namespace {

// With the slot counts below, models take 3-D layer slots 26 to 153, particle systems 12 to 19,
// texture dictionaries 66 to 105 and animations 23 to 86.
constexpr s32 MODEL_BASE = 26, PARTICLE_BASE = 12, DICT_BASE = 66, ANIM_BASE = 23;
// Each count must stay a multiple of 8, because the bitmaps are cleared and searched as n / 8
// whole bytes: 16, 1, 5 and 8 bytes here.
constexpr u32 MODEL_SLOTS = 128, PARTICLE_SLOTS = 8, DICT_SLOTS = 40, ANIM_SLOTS = 64;
// Byte sizes of table rows. A scene row holds the map number at 0, colours at 2 and 6, a mode at
// 10, a signed percentage at 11, the fog distance at 12, the fog colour at 14 and two zoom values
// at 18 and 20.
constexpr u32 LIGHT_DESC = 64, CAMERA_DESC = 80, SCENE_ROW = 22, AMBIENT_ROW = 6;

// A map's scene row (or ambient row): the first whose map number matches,
// or the -1 row that ends the table.
u32 map_row(EeCtx* c, u32 table, u32 stride, s16 map) {
    // The -1 row is the only bound on this search, so a table without one would be read past its
    // end. Callers read the -1 row's fields like those of a match, which makes it the default for
    // maps with no row of their own.
    for (u32 r = table;; r += stride) {
        s16 m = ld<s16>(c, r);
        if (m == map || m == -1) return r;
        preempt(c);
    }
}

// Maps 664 to 716 have a third light.
u32 light_count(s16 map) { return (u16)((u16)map - 664) <= 52 ? 3 : 2; }

s16 current_map(EeCtx* c, const FieldLayout& L) {
    return FMAP_PlayerWork::mapNo.get(c, fmap_player_work(c, L));
}

// One light of the descriptor table: made, tagged and coloured; the
// directional light is also turned.
void make_light(EeCtx* c, const FieldLayout& L, u32 self, u32 work, u32 i, s16 map) {
    // The index i picks the descriptor, is passed to B3D_MakeLight and also picks the lightSlot
    // entry, so the three stay in step.
    u32 d = L.pair(c, L.FMAP_lightDescTbl_hi, L.FMAP_lightDescTbl_lo) + LIGHT_DESC * i;
    // The low four bits give the kind of light, and bit 7 tells how the rotation at offset 16 is
    // stored.
    u8 desc = ld<u8>(c, d + 1);
    u32 kind = desc & 0x0F;
    // This leaves before lightSlot is written, so the entry must already hold -1 for
    // FMAP_releaseScene to pass over it.
    if (kind > 2) return;
    u32 scene_rows = L.pair(c, L.FMAP_mapSceneTbl_hi, L.FMAP_mapSceneTbl_lo);
    // Kinds 0 and 2 are made alike and differ only in where their colour comes from; kind 1 is the
    // directional one.
    s32 s = call<s32>(c, self, dll_main_calls.B3D_MakeLight, kind == 1 ? 1 : 0, i);
    // Stored before the light is looked up, so that FMAP_releaseScene can delete the slot even if
    // the lookup gives nothing.
    W_::lightSlot.set(c, work, i, s);
    u32 light = call<u32>(c, self, dll_main_calls.B3D_GetLight, s);
    if (!light) return;
    B3DLight::scene.set(c, light, (s8)render_group(c, work, ld<s8>(c, d)));
    B3DLight::radius.set(c, light, ld<float>(c, d + 56));
    B3DLight::coneAngle.set(c, light, ld<float>(c, d + 60));
    // Kinds 0 and 1 take their four colour bytes from the map's scene row, at 6 and 2. Kind 2
    // takes them from the ambient table, whose 6-byte rows are a map number followed by the
    // colour.
    u32 colour = kind == 0   ? map_row(c, scene_rows, SCENE_ROW, map) + 6
                 : kind == 1 ? map_row(c, scene_rows, SCENE_ROW, map) + 2
                             : map_row(c, L.pair(c, L.FMAP_mapAmbientTbl_hi, L.FMAP_mapAmbientTbl_lo), AMBIENT_ROW, map) + 2;
    copy_bytes(c, light + B3DLight::color, colour, 4);
    // The descriptor's flags are added to those the new light already has, not put in their place.
    B3DLight::flags.set(c, light, B3DLight::flags.get(c, light) | ld<u16>(c, d + 48));
    if (kind != 1) return;
    u32 m = ld<u32>(c, light + 20);
    // With bit 7 set, the four floats at 16 to 28 are a quaternion, written straight into the
    // light's matrix. Otherwise FMAP_calcCameraMatrix builds the rotation from the data at the
    // same offset.
    if (desc & 0x80) {
        call(c, self, dll_main_calls.B3D_QuatConvertToMatrix, m, ld<float>(c, d + 16), ld<float>(c, d + 20),
             ld<float>(c, d + 24), ld<float>(c, d + 28));
    } else {
        // The matrix is built in a temporary guest stack frame, so the light's own matrix is
        // untouched unless the call returns 1.
        GuestFrame f(c, 64);
        const FieldCallees& K = field_callees(c, L);
        // Only three floats are copied from each of the rows at 0, 16 and 32. The fourth word of
        // those rows and the position row at 48 keep what the light's matrix had.
        if (call<s32>(c, self, K.npc->at(c, K.npc->FMAP_calcCameraMatrix), f.addr(), d + 16) == 1)
            for (u32 row = 0; row < 48; row += 16) copy_bytes(c, m + row, f.addr() + row, 12);
    }
    // The rows above were written directly into memory, so the matrix has to be updated
    // afterwards, whichever way the rotation was made.
    call(c, self, addr_of::B3D_MatrixUpdate, m);
}

// Fills the camera from its descriptor first and from the map's scene row second. The order
// matters: the fog distance is limited by the far clip, and the fog bit is changed in flags that
// the descriptor has already set.
void make_camera(EeCtx* c, const FieldLayout& L, u32 self, u32 work, s16 map) {
    s32 slot = call<s32>(c, self, dll_main_calls.B3D_CreateCamera, 3);
    // Stored before the lookup, as with the lights, so the slot can be released even when no
    // camera is found.
    W_::cameraSlot.set(c, work, slot);
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, slot);
    if (!cam) return;
    using C = B3DCamera;
    u32 d = L.pair(c, L.FMAP_cameraDescTbl_hi, L.FMAP_cameraDescTbl_lo);
    // Any other value leaves the target texture that B3D_CreateCamera set.
    if (ld<s16>(c, d + 4) == -1) C::targetTexture.set(c, cam, -1);
    C::scene.set(c, cam, (s8)render_group(c, work, ld<s32>(c, d)));
    u32 frame = C::rootMatrix.get(c, cam);
    // Only the position, at offset 48 of the matrix, is set here; the rotation rows are left
    // alone.
    copy_words(c, frame + 48, d + 32, 12);
    st<u8>(c, cam + C::clearColor.off, ld<u8>(c, L.pair(c, L.FMAP_bgColorR_hi, L.FMAP_bgColorR_lo)));
    st<u8>(c, cam + C::clearColor.off + 1, ld<u8>(c, L.pair(c, L.FMAP_bgColorG_hi, L.FMAP_bgColorG_lo)));
    st<u8>(c, cam + C::clearColor.off + 3, 0);
    st<u8>(c, cam + C::clearColor.off + 2, ld<u8>(c, L.pair(c, L.FMAP_bgColorB_hi, L.FMAP_bgColorB_lo)));
    // This replaces the whole flag word, so it must come before the fog bit is set or cleared at
    // the end.
    C::flags.set(c, cam, ld<u16>(c, d + 48));
    C::nearClip.set(c, cam, ld<float>(c, d + 56));
    C::anim.set(c, cam, -1);
    C::farClip.set(c, cam, ld<float>(c, d + 60));
    for (const Field<float>& f : {C::animStart, C::animEnd, C::animTime, C::animSpeed, C::viewOffsetX, C::viewOffsetY})
        f.set(c, cam, 0.0f);
    // The view window from the vertical field of view in degrees.
    float half = fpu_mul(fpu_div(fpu_mul(ld<float>(c, d + 64), 3.1415927f), 180.0f), 0.5f);
    // The tangent of half the angle is the half-width of the view at distance 1. An angle of 90
    // degrees gives h = 1.0, so the window is 1.0 by 0.75; 60 degrees gives about 0.577 by 0.433.
    float h = dp_round(call<double>(c, self, dll_main_calls.tan, dp_widen(half)));
    C::viewWindowX.set(c, cam, h);
    // The height is three quarters of the width, a 4:3 picture.
    C::viewWindowY.set(c, cam, fpu_mul(h, 0.75f));

    u32 row = map_row(c, L.pair(c, L.FMAP_mapSceneTbl_hi, L.FMAP_mapSceneTbl_lo), SCENE_ROW, map);
    s8 mode = ld<s8>(c, row + 10);
    // A mode outside 0 to 2 leaves the camera's present value in place.
    if (mode >= 0 && mode <= 2) st<s32>(c, cam + 80, mode);
    u16 fog = ld<u16>(c, row + 12);
    float dist = fpu_cvt_s(fog);
    // Keeps the fog distance below the far clip, equality included. With a far clip of 1000, a fog
    // value of 1200 or 1000 becomes 999, while 800 stays as it is.
    if (dist >= C::farClip.get(c, cam)) dist = fpu_sub(C::farClip.get(c, cam), 1.0f);
    C::fogDistance.set(c, cam, dist);
    // The signed byte counts hundredths: 50 is stored as 0.5 and -25 as -0.25.
    C::spare88.set(c, cam, dp_round(dp_widen(fpu_cvt_s(ld<s8>(c, row + 11))) / 100.0));
    // Three bytes only, so the fourth byte at fogColor is not changed.
    copy_bytes(c, cam + C::fogColor, row + 14, 3);
    u16 flags = C::flags.get(c, cam);
    // The raw table value decides, not the limited distance: a fog value of 0 turns bit 0x40 off
    // even if the descriptor had set it.
    C::flags.set(c, cam, (u16)(fog != 0 ? flags | 0x40 : flags & ~0x40));
}

// The slot ranges: a bitmap of taken slots and, for all but the particle
// systems, a use count per slot.
struct SlotRange {
    // Guest addresses: bits points to n / 8 bytes, counts to one byte per slot.
    u32 bits, counts;  // counts 0: none
    s32 base;
    u32 n;
};
SlotRange model_slots(EeCtx* c, const FieldLayout& L) {
    return {L.pair(c, L.FMAP_modelSlotBits_hi, L.FMAP_modelSlotBits_lo),
            L.pair(c, L.FMAP_modelSlotCount_hi, L.FMAP_modelSlotCount_lo), MODEL_BASE, MODEL_SLOTS};
}
SlotRange particle_slots(EeCtx* c, const FieldLayout& L) {
    // A counts address of 0 makes take_slot and give_slot work on the bitmap alone.
    return {L.pair(c, L.FMAP_particleSlotBits_hi, L.FMAP_particleSlotBits_lo), 0, PARTICLE_BASE, PARTICLE_SLOTS};
}
SlotRange dict_slots(EeCtx* c, const FieldLayout& L) {
    return {L.pair(c, L.FMAP_texDictSlotBits_hi, L.FMAP_texDictSlotBits_lo),
            L.pair(c, L.FMAP_texDictSlotCount_hi, L.FMAP_texDictSlotCount_lo), DICT_BASE, DICT_SLOTS};
}
SlotRange anim_slots(EeCtx* c, const FieldLayout& L) {
    return {L.pair(c, L.FMAP_animSlotBits_hi, L.FMAP_animSlotBits_lo),
            L.pair(c, L.FMAP_animSlotCount_hi, L.FMAP_animSlotCount_lo), ANIM_BASE, ANIM_SLOTS};
}

// The index of a slot in its range, or -1 for a slot outside it.
s32 slot_index(const SlotRange& r, s32 slot) {
    // The subtraction is done in 64 bits so that no slot number can overflow it. For models, slot
    // 30 gives 4, slot 153 gives 127 and slot 154 gives -1.
    s64 i = (s64)slot - r.base;
    return i >= 0 && i < (s64)r.n ? (s32)i : -1;
}

// Marks and counts the slot asked for (-1: the lowest free one) and gives
// it; -1 when every slot is taken or the slot lies outside the range, which
// the bitmap has no place for.
s32 take_slot(EeCtx* c, const SlotRange& r, s32 want) {
    s32 i = -1;
    if (want == -1) {
        // Goes through the bitmap from its lowest byte. With bytes 0xFF and 0x07, the second byte
        // gives b = 1 and k = 3, so i = 11, which is model slot 37.
        for (u32 b = 0; b < r.n / 8 && i < 0; b++) {
            u8 v = ld<u8>(c, r.bits + b);
            // Skipping full bytes also guarantees that the bit search below finds a zero and ends.
            if (v == 0xFF) continue;
            u32 k = 0;
            while (v >> k & 1) k++;
            i = (s32)(8 * b + k);
        }
    } else {
        // A slot asked for by number is accepted whether or not its bit is already set, so its use
        // count can rise above 1.
        i = slot_index(r, want);
    }
    if (i < 0) return -1;
    u32 byte = r.bits + (u32)i / 8;
    // Bit 0 of a byte stands for its lowest slot, matching the order of the search above.
    st<u8>(c, byte, (u8)(ld<u8>(c, byte) | 1u << (i % 8)));
    if (r.counts) st<u8>(c, r.counts + (u32)i, (u8)(ld<u8>(c, r.counts + (u32)i) + 1));
    return r.base + i;
}

// Frees a slot's bit and use count; a slot outside the range has neither.
void give_slot(EeCtx* c, const SlotRange& r, s32 slot) {
    s32 i = slot_index(r, slot);
    if (i < 0) return;
    u32 byte = r.bits + (u32)i / 8;
    st<u8>(c, byte, (u8)(ld<u8>(c, byte) & ~(1u << (i % 8))));
    if (r.counts) st<u8>(c, r.counts + (u32)i, (u8)(ld<u8>(c, r.counts + (u32)i) - 1));
}

}  // namespace

// Makes the scene space, then the lights, then the camera, and keeps their slots in the task work,
// where FMAP_releaseScene finds them. It ends by marking the field's slot ranges free.
void FMAP_setupScene_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_setupScene);
    u32 work = fmap_task_work(c, L);
    u32 box = L.pair(c, L.FMAP_sceneBBox_hi, L.FMAP_sceneBBox_lo);
    // The box is two 12-byte vectors, one after the other.
    W_::sceneSlot.set(c, work, call<s32>(c, self, dll_main_calls.B3D_MakeSceneSpace, box, box + 12, 0));
    s16 map = current_map(c, L);
    for (u32 i = 0, n = light_count(map); i < n; i++) make_light(c, L, self, work, i, map);
    make_camera(c, L, self, work, map);

    u32 row = map_row(c, L.pair(c, L.FMAP_mapSceneTbl_hi, L.FMAP_mapSceneTbl_lo), SCENE_ROW, map);
    u32 area = fmap_area_dir(c, L, self, work);
    // The zoom values are signed whole numbers in the scene row and are stored as floats in the
    // area directory.
    FMAP_AreaDir::zoomStart.set(c, area, fpu_cvt_s(ld<s16>(c, row + 18)));
    FMAP_AreaDir::zoomPercent.set(c, area, fpu_cvt_s(ld<s16>(c, row + 20)));

    st<u8>(c, L.pair(c, L.FMAP_sceneResetA_hi, L.FMAP_sceneResetA_lo), 0);
    st<u8>(c, L.pair(c, L.FMAP_sceneResetB_hi, L.FMAP_sceneResetB_lo), 0);
    st<u8>(c, L.pair(c, L.FMAP_sceneResetC_hi, L.FMAP_sceneResetC_lo), 0);
    // Clearing the bitmaps makes every slot of the four ranges free again. Loads through the
    // wrappers below must therefore come after this call, or their slots would be handed out a
    // second time.
    for (const SlotRange& r : {model_slots(c, L), particle_slots(c, L), dict_slots(c, L), anim_slots(c, L)})
        for (u32 b = r.n / 8; b-- > 0;) st<u8>(c, r.bits + b, 0);
    ret(c, 1);
}

void FMAP_releaseScene_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_releaseScene);
    u32 work = fmap_task_work(c, L);
    // The number of lights is worked out again from the current map, so this must run before the
    // map number changes. Going from map 700 to map 10 first would leave the third light
    // undeleted.
    for (u32 i = 0, n = light_count(current_map(c, L)); i < n; i++) {
        s32 s = W_::lightSlot.get(c, work, i);
        if (s == -1) continue;
        call(c, self, dll_main_calls.B3D_DelLight, s);
        // Writing -1 after the delete means that a second release skips this light; the camera and
        // the scene space are handled the same way.
        W_::lightSlot.set(c, work, i, -1);
    }
    if (s32 s = W_::cameraSlot.get(c, work); s != -1) {
        call(c, self, dll_main_calls.B3D_DelCamera, s);
        W_::cameraSlot.set(c, work, -1);
    }
    // The scene space goes last, after the lights and the camera.
    if (s32 s = W_::sceneSlot.get(c, work); s != -1) {
        call(c, self, dll_main_calls.B3D_DelScene, s);
        W_::sceneSlot.set(c, work, -1);
    }
    ret(c, 1);
}

// The slot is reserved first and then given to the loader, whose result is returned. With no slot
// to be had, the loader is not called and the result is -1.
void FMAP_B3D_SetModel_body(EeCtx* c, const FieldLayout& L) {
    u32 data = arg(c, 0);
    s32 dict = arg<s32>(c, 1), want = arg<s32>(c, 2);
    s32 slot = take_slot(c, model_slots(c, L), want);
    ret(c, slot < 0 ? -1 : call<s32>(c, L.at(c, L.FMAP_B3D_SetModel), dll_main_calls.B3D_SetModel, data, dict, slot));
}

// The clone takes a slot of its own in the model range. The source slot is passed on as it came,
// with no range check and no change to its use count.
void FMAP_B3D_CloneModel_body(EeCtx* c, const FieldLayout& L) {
    s32 source = arg<s32>(c, 0), want = arg<s32>(c, 1);
    s32 slot = take_slot(c, model_slots(c, L), want);
    ret(c, slot < 0 ? -1 : call<s32>(c, L.at(c, L.FMAP_B3D_CloneModel), dll_main_calls.B3D_CloneModel, source, slot));
}

// A slot outside the field's range changes no bookkeeping, but the 3-D layer is still asked to
// delete it.
void FMAP_B3D_DelModel_body(EeCtx* c, const FieldLayout& L) {
    s32 slot = arg<s32>(c, 0);
    give_slot(c, model_slots(c, L), slot);
    ret(c, call<s32>(c, L.at(c, L.FMAP_B3D_DelModel), dll_main_calls.B3D_DelModel, slot));
}

// Unlike the model wrapper, this returns the slot it reserved and not the loader's result.
void FMAP_B3D_SetParticle_body(EeCtx* c, const FieldLayout& L) {
    u32 data = arg(c, 0);
    s32 dict = arg<s32>(c, 1), want = arg<s32>(c, 2);
    u32 self = L.at(c, L.FMAP_B3D_SetParticle);
    s32 slot = take_slot(c, particle_slots(c, L), want);
    if (slot < 0) return ret(c, -1);
    call(c, self, dll_main_calls.B3D_SetParticle, data, dict, slot);
    u32 p = call<u32>(c, self, addr_of::B3D_GetParticle, slot);
    // Without a particle system or its clump, the set-up below is skipped, yet the slot is still
    // returned.
    u32 clump = p ? B3DParticle::clump.get(c, p) : 0;
    if (clump) {
        u32 work = fmap_task_work(c, L);
        B3DParticle::flags.set(c, p, B3DParticle::flags.get(c, p) | 0x11);
        s32 n = ld<s32>(c, L.pair(c, L.FMAP_sceneIdx_hi, L.FMAP_sceneIdx_lo));
        B3DParticle::scene.set(c, p, (s8)render_group(c, work, n));
        u32 frame = ld<u32>(c, clump + 4);
        // Writes an identity rotation and a zero position into the frame's matrix at offset 16. In
        // row 3 no k equals the row, so all three floats become 0; the fourth word of each row is
        // left alone.
        for (u32 row = 0; row < 4; row++)
            for (u32 k = 0; k < 3; k++) st<float>(c, frame + 16 + 16 * row + 4 * k, row == k ? 1.0f : 0.0f);
        // RenderWare must be told when a frame's matrix is written directly, or the objects
        // attached to it would keep their old placement.
        call(c, self, addr_of::RwFrameUpdateObjects, frame);
    }
    ret(c, slot);
}

// Returns the slot it was given, whatever the delete call reports.
void FMAP_B3D_DelParticle_body(EeCtx* c, const FieldLayout& L) {
    s32 slot = arg<s32>(c, 0);
    give_slot(c, particle_slots(c, L), slot);
    call(c, L.at(c, L.FMAP_B3D_DelParticle), dll_main_calls.B3D_DelParticle, slot);
    ret(c, slot);
}

// Same pattern as the model wrapper: reserve a slot in the dictionary range, then load into it, or
// return -1 with nothing loaded.
void FMAP_B3D_SetTextureDictionary_body(EeCtx* c, const FieldLayout& L) {
    u32 data = arg(c, 0);
    s32 want = arg<s32>(c, 1);
    s32 slot = take_slot(c, dict_slots(c, L), want);
    ret(c, slot < 0 ? -1
                    : call<s32>(c, L.at(c, L.FMAP_B3D_SetTextureDictionary), dll_main_calls.B3D_SetTextureDictionary,
                                data, slot));
}

void FMAP_B3D_DelTextureDictionary_body(EeCtx* c, const FieldLayout& L) {
    s32 slot = arg<s32>(c, 0);
    give_slot(c, dict_slots(c, L), slot);
    ret(c, call<s32>(c, L.at(c, L.FMAP_B3D_DelTextureDictionary), dll_main_calls.B3D_DelTextureDictionary, slot));
}

void FMAP_B3D_SetAnimation_body(EeCtx* c, const FieldLayout& L) {
    u32 data = arg(c, 0);
    s32 want = arg<s32>(c, 1);
    s32 slot = take_slot(c, anim_slots(c, L), want);
    ret(c, slot < 0 ? -1
                    : call<s32>(c, L.at(c, L.FMAP_B3D_SetAnimation), dll_main_calls.B3D_SetAnimation, data, slot));
}

void FMAP_B3D_DelAnimation_body(EeCtx* c, const FieldLayout& L) {
    // Bit 15 is removed before the slot is used, since with it set the number would fall outside
    // the range and give_slot would ignore it. For example, 0x8017 becomes 23, the first animation
    // slot.
    s32 slot = arg<s32>(c, 0) & 0x7FFF;
    give_slot(c, anim_slots(c, L), slot);
    ret(c, call<s32>(c, L.at(c, L.FMAP_B3D_DelAnimation), dll_main_calls.B3D_DelAnimation, slot));
}

// The table is a template over the layout, so the same bodies serve each layout it is instantiated
// for. A row pairs the layout member naming a function with the body that runs for it.
template <const FieldLayout& L>
constexpr LayoutFunc field_scene_funcs[] = {
    {&L.FMAP_setupScene, 2068, layout_entry<L, FMAP_setupScene_body>},
    {&L.FMAP_releaseScene, 324, layout_entry<L, FMAP_releaseScene_body>},
    {&L.FMAP_B3D_SetModel, 316, layout_entry<L, FMAP_B3D_SetModel_body>},
    {&L.FMAP_B3D_CloneModel, 304, layout_entry<L, FMAP_B3D_CloneModel_body>},
    {&L.FMAP_B3D_DelModel, 128, layout_entry<L, FMAP_B3D_DelModel_body>},
    {&L.FMAP_B3D_SetParticle, 448, layout_entry<L, FMAP_B3D_SetParticle_body>},
    {&L.FMAP_B3D_DelParticle, 40, layout_entry<L, FMAP_B3D_DelParticle_body>},
    {&L.FMAP_B3D_SetTextureDictionary, 304, layout_entry<L, FMAP_B3D_SetTextureDictionary_body>},
    {&L.FMAP_B3D_DelTextureDictionary, 128, layout_entry<L, FMAP_B3D_DelTextureDictionary_body>},
    {&L.FMAP_B3D_SetAnimation, 304, layout_entry<L, FMAP_B3D_SetAnimation_body>},
    {&L.FMAP_B3D_DelAnimation, 132, layout_entry<L, FMAP_B3D_DelAnimation_body>},
};
MAP_IMAGES_REGISTER(field_scene, "the field scene", field_scene_funcs, field);
