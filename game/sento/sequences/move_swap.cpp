// The swap of a unit's model at the end of a kind-15 step: the leaving
// Vrek's weapon models, body model and texture dictionaries are deleted,
// the presentation data prepared in the swap's other slot moves into the
// acting unit's slot, the new model is built, turned and placed, and the
// arriving Vrek's weapons and lasting status effects are shown. The party
// slots are already exchanged when this plays: the other slot's party
// entry names the leaving Vrek, the acting unit's the arriving one.
#include "game/main/core/glb_data.h"
#include "game/sento/sequences/move_seq.h"
#include "game/sento/sequences/sequence_funcs.h"
#include "game/sento/stage/stage_access.h"
#include "game/sento/units/unit_access.h"

using M = SesMotionRec;
using U = SesUnitRec;
using H = SesUnitMotionModelRec;

namespace {
using namespace move_seq;

constexpr u8 SET_SECOND = 0, SET_FIRST = 1, SET_NONE = 3;
constexpr u16 MODEL_ACTIVE = 0x0001, MODEL_SHOWN_ANIMATED = 0x0003;
constexpr u32 TEX_BASE = 16, TEX_PER_UNIT = 22, WEAPON_SETS = 3;
constexpr u32 CALLBACK_BYTES = 80;  // a unit's 20 model-callback entries
constexpr u16 WEAPON_DISPLAY_BASE = 412;
constexpr u8 NO_EFFECT = 255;

// The first weapon-model slot of a player unit's hand sets.
u32 weapon_base(u32 unit) { return unit < 3 ? 4 + 6 * unit : 45 + 6 * (unit - 3); }
// The first of a Vrek's equipment entries 0-5 held in the hands (place 0),
// -1 for none.
s32 held_entry(EeCtx* c, u32 vrek) {
    for (u32 e = 0; e < GlbEquipEntry::COUNT; e++)
        if (GlbEquipEntry::pos.get(c, GlbEquipEntry::at(vrek + GlbVrekRec::equip, e)) == 0) return (s32)e;
    return -1;
}
u16 entry_item(EeCtx* c, u32 vrek, s32 e) {
    return GlbEquipEntry::item.get(c, GlbEquipEntry::at(vrek + GlbVrekRec::equip, (u32)e));
}
// Whether the body of a Vrek carries weapon set s.
bool carries(EeCtx* c, const SentoLayout& L, u32 vrek, u32 s) {
    return ld<u8>(c, L.at(c, L.SesMotionModelTbl) + WEAPON_SETS * GlbVrekRec::parts.get(c, vrek) + s) != 0;
}
void del_model(EeCtx* c, u32 self, s32 slot) { call(c, self, dll_main_calls.B3D_DelModel, slot); }
void del_dictionary(EeCtx* c, u32 self, s32 slot) { call(c, self, dll_main_calls.B3D_DelTextureDictionary, slot); }

// The leaving Vrek's weapons: its held melee weapon's model and the hand
// weapon sets of its body.
void drop_weapons(EeCtx* c, u32 self, const SentoLayout& L, u8 u, u32 leaving) {
    s32 e = held_entry(c, leaving);
    if (e >= 0 && sento_call(c, self, L, L.SES_KakutoFileLoadCheck, entry_item(c, leaving, e)) == 1) {
        sento_call(c, self, L, L.SEF_WeaponEraseCustomVREK, u, 0);
        del_model(c, self, ld<s32>(c, ses_units::unit_rec(c, L, u) + 224 + 4 * (u32)e));
    }
    u32 h = L.at(c, L.SesUnitMotionModelTbl) + H::SIZE * u;
    s32 b = (s32)weapon_base(u), d = (s32)(TEX_BASE + TEX_PER_UNIT * u), n = H::count.get(c, h);
    u8 joined = H::firstSet.get(c, h);
    for (u32 s = 0; s < WEAPON_SETS; s++) {
        if (!carries(c, L, leaving, s)) continue;
        if (joined == SET_FIRST) call(c, self, dll_main_calls.B3D_RemoveChildModel, b);
        else if (joined == SET_SECOND) call(c, self, dll_main_calls.B3D_RemoveChildModel, b + n);
        del_model(c, self, b);
        del_model(c, self, b + n);
        b++;
        del_dictionary(c, self, d);
        del_dictionary(c, self, d + n);
        d++;
    }
    H::firstSet.set(c, h, SET_NONE);
}

// The arriving Vrek's weapons: its held weapon shown, its body's hand sets
// counted and shown, the first set joined.
void show_weapons(EeCtx* c, u32 self, const SentoLayout& L, u8 u) {
    u32 arriving = unit_access::vrek(c, u);
    s32 e = held_entry(c, arriving);
    if (e >= 0)
        sento_call(c, self, L, L.SEF_WeaponDispCustomVREK, u, (u16)(entry_item(c, arriving, e) - WEAPON_DISPLAY_BASE),
                   1, 0, 1);
    u32 h = L.at(c, L.SesUnitMotionModelTbl) + H::SIZE * u;
    H::count.set(c, h, 0);
    s32 b = (s32)weapon_base(u);
    for (u32 s = 0; s < WEAPON_SETS; s++) {
        if (!carries(c, L, arriving, s)) continue;
        if (u32 w = model(c, self, b)) {
            B3DModel::scene.set(c, w, 0);
            B3DModel::flags.set(c, w, (u16)(B3DModel::flags.get(c, w) | MODEL_ACTIVE));
        }
        b++;
        H::count.set(c, h, (u8)(H::count.get(c, h) + 1));
    }
    H::hidden.set(c, h, 0);
    H::firstSet.set(c, h, SET_FIRST);
}

}  // namespace

namespace move_seq {

void swap(EeCtx* c, u32 self, const SentoLayout& L, u8 u) {
    u8 x = ld<u8>(c, L.at(c, L.SesSwapSrcUnit));
    bool player = !sento_enemy_side(u);
    u32 ur = ses_units::unit_rec(c, L, u), xr = ses_units::unit_rec(c, L, x);
    u32 um = ses_units::motion_rec(c, L, u), xm = ses_units::motion_rec(c, L, x);
    u32 sub_tbl = L.at(c, L.SesUnitSubModelTbl);

    if (player) drop_weapons(c, self, L, u, unit_access::vrek(c, x));

    // The leaving model with its added geometry and texture dictionaries.
    if (ld<s32>(c, ur + U::modelFile.off) != -1) {
        s32 id = U::model.get(c, ur);
        if (ld<s32>(c, ur + U::modelFile.off + 8) != -1 && ld<s32>(c, ur + U::modelFile.off + 12) != -1 &&
            ld<s32>(c, ur + U::modelFile.off + 4) != -1)
            call(c, self, dll_main_calls.B3D_RemoveGeometry, id, -1);
        del_model(c, self, id);
        for (u32 i = 0; i < U::ENTRIES; i++)
            if (ld<s32>(c, ur + U::texFile.off + 4 * i) != -1)
                del_dictionary(c, self, ld<s32>(c, ur + U::texSlot.off + 4 * i));
    }

    if (u32 leaving_sub = model(c, self, (s32)ld<u32>(c, sub_tbl + 4 * x)))
        B3DModel::flags.set(c, leaving_sub, (u16)(B3DModel::flags.get(c, leaving_sub) & ~MODEL_ACTIVE));

    // The leaving Vrek's lasting status effects.
    for (u32 i = 0; i < 3; i++) {
        u32 slot = um + M::effect0.off + i;
        if ((M::shown.get(c, um) >> i & 1) && ld<u8>(c, slot) != NO_EFFECT) {
            sento_call(c, self, L, L.SEF_FuncDelete, ld<u8>(c, slot));
            st<u8>(c, slot, NO_EFFECT);
        }
    }

    // The prepared presentation data moves into the acting unit's slot.
    U::model.set(c, xr, -1);
    for (u32 i = 0; i < U::ENTRIES; i++)
        for (u32 a : {U::texFile.off, U::modelFile.off, U::texSlot.off, U::modelSlot.off})
            st<u32>(c, ur + a + 4 * i, ld<u32>(c, xr + a + 4 * i));
    U::animIndex.set(c, ur, 0);
    u8 held = M::shown.get(c, um);
    M::shown.set(c, um, M::shown.get(c, xm));
    M::shown.set(c, xm, held);

    // The new model: built, shown and animated, drawn through the unit
    // model callback, half turned and put on its place.
    sento_call(c, self, L, L.SES_MakeUnitModel, u);
    u32 m = model(c, self, U::model.get(c, ur));
    if (m) {
        B3DModel::flags.set(c, m, MODEL_SHOWN_ANIMATED);
        B3DModel::preRenderCB.set(c, m, L.at(c, L.SES_UnitModelCB));
        B3DModel::scene.set(c, m, 0);
    }
    u32 callbacks = L.at(c, L.SesModelCallbackTbl) + CALLBACK_BYTES * u;
    for (u32 k = 0; k < CALLBACK_BYTES; k += 4) st<u32>(c, callbacks + k, 0);
    sento_call(c, self, L, L.SEF_SetWeaponLocasDispCB, u);
    u32 mat = matrix(c, m);
    if (mat)
        call(c, self, dll_main_calls.B3D_RotateObject, mat, L.at(c, L.SesSwapPivot), L.at(c, L.SesSwapAxis), 0,
             0.5f);
    float p[3];
    for (u32 k = 0; k < 3; k++) {
        p[k] = ld<float>(c, L.at(c, L.SesSwapPos) + 12 * u + 4 * k);
        st<float>(c, um + M::standPos.off + 4 * k, p[k]);
    }
    put_position(c, mat, p);
    matrix_update(c, self, mat);

    if (u32 sub = model(c, self, (s32)ld<u32>(c, sub_tbl + 4 * u))) {
        u32 sm = matrix(c, sub);
        put_position(c, sm, p);
        matrix_update(c, self, sm);
        if (!player && sm) {
            float size = unit_size(c, u);
            GuestFrame f(c, 12);
            for (u32 k = 0; k < 3; k++) st<float>(c, f.addr(0) + 4 * k, size);
            call(c, self, dll_main_calls.B3D_ScaleObject, sm, f.addr(0), 0);
        }
        B3DModel::scene.set(c, sub, 0);
        B3DModel::flags.set(c, sub, (u16)(B3DModel::flags.get(c, sub) | MODEL_ACTIVE));
    }

    if (player) show_weapons(c, self, L, u);

    // The lasting status effects of the unit now standing in the slot.
    u8 bits = M::shown.get(c, um);
    auto effect = [&](u16 kind) { return (u8)sento_call(c, self, L, L.SEF_FuncRgst, kind, u, u, 0, 0, 0, 0xFFFF); };
    if (bits & 1) M::effect0.set(c, um, effect(30));
    if (bits & 2) M::effect4.set(c, um, effect(31));
    else if (bits & 4) M::effect2.set(c, um, effect(32));
}

}  // namespace move_seq
