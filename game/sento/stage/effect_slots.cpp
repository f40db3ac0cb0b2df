// The effect slots, their id sets and the effect step. Up to 100 effects
// are registered in slots; once a frame SEF_Main counts down each slot's
// start delay and then runs the effect's program until it reports the end.
#include <utility>

#include "game/sento/stage/effect_id_set.h"
#include "game/sento/stage/effect_program.h"
#include "game/sento/stage/stage_access.h"
#include "game/sento/stage/stage_funcs.h"

namespace {
constexpr u16 FREE = 0xFFFF;
constexpr u16 NO_ELEMENT = 0xFFFF;
constexpr u16 FUNNEL_CLASS = 9;
constexpr u8 MODEL_ELEMENT = 1, NO_RESOURCE_ELEMENT = 2, PARTICLE_ELEMENT = 3;
constexpr s32 MODEL_BASE = 115, ANIM_BASE = 73, TEXDICT_BASE = 276, PTCL_BASE = 0;

u32 slot_rec(EeCtx* c, const SentoLayout& L, u32 slot) { return L.at(c, L.SefEffectSlot) + SefEffectSlot::SIZE * slot; }
u32 kind_cell(EeCtx* c, const SentoLayout& L, u32 slot) { return L.at(c, L.SefSlotKind) + 2 * slot; }
u16 slot_kind(EeCtx* c, const SentoLayout& L, u32 slot) { return ld<u16>(c, kind_cell(c, L, slot)); }
u32 count_cell(EeCtx* c, const SentoLayout& L) { return L.at(c, L.SefEffectCount); }
void add_count(EeCtx* c, const SentoLayout& L, s32 d) {
    st<u8>(c, count_cell(c, L), (u8)(ld<u8>(c, count_cell(c, L)) + d));
}

// Registration: the first free slot takes the effect; 255 when none is free.
u8 register_effect(EeCtx* c, const SentoLayout& L, u16 kind, u8 unit, u8 target, u16 p0, u16 p1, u16 delay,
                   u16 repeat, const float scale[3], const u8 colour[4]) {
    u32 slot = 0;
    while (slot < SefEffectSlot::COUNT && slot_kind(c, L, slot) != FREE) slot++;
    if (slot == SefEffectSlot::COUNT) return SefEffectSlot::NONE;
    st<u16>(c, kind_cell(c, L, slot), kind);
    add_count(c, L, 1);
    u32 s = slot_rec(c, L, slot);
    u32 info = L.at(c, L.SefKindInfo) + SefKindInfo::SIZE * kind;
    SefEffectSlot::kind.set(c, s, kind);
    SefEffectSlot::unit.set(c, s, unit);
    SefEffectSlot::target.set(c, s, target);
    SefEffectSlot::file.set(c, s, SefKindInfo::file.get(c, info));
    SefEffectSlot::cls.set(c, s, SefKindInfo::cls.get(c, info));
    SefEffectSlot::started.set(c, s, 0);
    SefEffectSlot::time.set(c, s, 0.0f);
    SefEffectSlot::param0.set(c, s, p0);
    SefEffectSlot::param1.set(c, s, p1);
    SefEffectSlot::delay.set(c, s, delay);
    SefEffectSlot::repeat.set(c, s, repeat);
    for (u32 j = 0; j < SefEffectSlot::ELEMENTS; j++) SefEffectSlot::element.set(c, s, j, NO_ELEMENT);
    for (u32 k = 0; k < 3; k++) SefEffectSlot::scale.set(c, s, k, scale[k]);
    for (u32 k = 0; k < 4; k++) SefEffectSlot::colour.set(c, s, k, colour[k]);
    return (u8)slot;
}

// Gives back the B3D objects of a model or particle element and frees its
// record. An element without resources holds none, but its record is freed
// too: kept, every deleted effect would leave one in the pool of 100 for
// good (an endless effect ends only by its deletion), until the pool is
// used up and the game stops. Free records are left alone.
void release_element(EeCtx* c, u32 self, const SentoLayout& L, u32 s, u32 j, u32 e) {
    u8 type = SefElement::type.get(c, e);
    if (type == NO_RESOURCE_ELEMENT) {
        SefElement::type.set(c, e, 0);
        SefEffectSlot::element.set(c, s, j, NO_ELEMENT);
        return;
    }
    if (type != MODEL_ELEMENT && type != PARTICLE_ELEMENT) return;
    s32 slot = SefElement::slot.get(c, e);
    if (type == MODEL_ELEMENT) {
        call(c, self, dll_main_calls.B3D_DelModel, slot);
        sento_call(c, self, L, L.SEF_ModelSlotFree, (u32)(u16)slot);
    } else {
        call(c, self, dll_main_calls.B3D_DelParticle, slot);
        sento_call(c, self, L, L.SEF_PtclSlotFree, (u32)(u16)slot);
    }
    sef::release_dictionary(c, L, self, e);
    if (type == MODEL_ELEMENT) sef::release_animation(c, L, self, e);
    sef::free_callback(c, L, self, s, e, type == PARTICLE_ELEMENT && SefEffectSlot::cls.get(c, s) == FUNNEL_CLASS);
    SefElement::type.set(c, e, 0);
    SefEffectSlot::element.set(c, s, j, NO_ELEMENT);
}

void id_use(EeCtx* c, const SentoLayout& L, const Off& set, s32 base) {
    sef_ids::use(c, L.at(c, set), base, arg<s16>(c, 0));
}
void id_free(EeCtx* c, const SentoLayout& L, const Off& set, s32 base) {
    sef_ids::free(c, L.at(c, set), base, arg<s16>(c, 0));
}
void id_search(EeCtx* c, const SentoLayout& L, const Off& set, s32 base) {
    ret(c, sef_ids::search(c, L.at(c, set), base));
}
}  // namespace

// Clears the effect system's tables: every slot free, the work areas and
// run tables zeroed, the weapon, glyph, element and callback records free
// and the five id sets empty. No B3D object is released.
void SEF_Init_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEF_Init);
    st<u8>(c, count_cell(c, L), 0);
    for (u32 slot = 0; slot < SefEffectSlot::COUNT; slot++) st<u16>(c, kind_cell(c, L, slot), FREE);
    const std::pair<const Off*, u32> areas[] = {
        {&L.SefWorkArea5400, 5400},  {&L.SefWorkArea4200A, 4200},
        {&L.SefNodeScaleRec, SefNodeScaleRec::SIZE * SefNodeScaleRec::COUNT},
        {&L.SefUVScrollRec, SefUVScrollRec::SIZE * SefUVScrollRec::COUNT},
        {&L.SefWorkArea4200B, 4200}, {&L.SefWorkArea4000, 4000},  {&L.SefWorkArea3000, 3000},
        {&L.SefAlphaFadeRec, SefAlphaFadeRec::SIZE * SefAlphaFadeRec::COUNT},
        {&L.SefWorkArea4200C, 4200},
    };
    for (const auto& [area, bytes] : areas) call(c, self, addr_of::memset, L.at(c, *area), 0, bytes);
    for (u32 u = 0; u < SefWeaponRec::COUNT; u++) {
        u32 w = L.at(c, L.SefWeaponRec) + SefWeaponRec::SIZE * u;
        SefWeaponRec::flags.set(c, w, 0);
        SefWeaponRec::weapon.set(c, w, 0xFFFF);
    }
    for (u32 g = 0; g < SefDamageGlyph::COUNT; g++)
        SefDamageGlyph::flags.set(c, L.at(c, L.SefDamageGlyph) + SefDamageGlyph::SIZE * g, 0);
    for (u32 e = 0; e < SefElement::COUNT; e++) SefElement::type.set(c, L.at(c, L.SefElement) + SefElement::SIZE * e, 0);
    for (const Off* set : {&L.SefModelIdSet, &L.SefAnimIdSet, &L.SefTexDictIdSet, &L.SefPtclIdSet, &L.SefDamageIdSet})
        for (u32 w = 0; w < sef_ids::WORDS; w++) st<u32>(c, L.at(c, *set) + 4 * w, 0);
    for (u32 r = 0; r < SefCallbackRec::COUNT; r++)
        SefCallbackRec::kind.set(c, L.at(c, L.SefCallbackRec) + SefCallbackRec::SIZE * r, 0);
}

// (kind, unit, target, parameter 0, parameter 1, delay, repeat) -> slot or
// 255: scale 1.0 on all three axes, colour 0.
void SEF_FuncRgst_body(EeCtx* c, const SentoLayout& L) {
    u16 kind = arg<u16>(c, 0), p0 = arg<u16>(c, 3), p1 = arg<u16>(c, 4), delay = arg<u16>(c, 5),
        repeat = arg<u16>(c, 6);
    u8 unit = arg<u8>(c, 1), target = arg<u8>(c, 2);
    const float scale[3] = {1.0f, 1.0f, 1.0f};
    const u8 colour[4] = {0, 0, 0, 0};
    ret(c, (u32)register_effect(c, L, kind, unit, target, p0, p1, delay, repeat, scale, colour));
}

// (kind, unit, target, parameter 0, scale address, colour address,
// parameter 1, delay, repeat on the stack) -> slot or 255.
void SEF_FuncRgst2_body(EeCtx* c, const SentoLayout& L) {
    u16 kind = arg<u16>(c, 0), p0 = arg<u16>(c, 3), p1 = arg<u16>(c, 6), delay = arg<u16>(c, 7),
        repeat = arg<u16>(c, 8);
    u8 unit = arg<u8>(c, 1), target = arg<u8>(c, 2);
    u32 sa = arg(c, 4), ca = arg(c, 5);
    float scale[3];
    u8 colour[4];
    for (u32 k = 0; k < 3; k++) scale[k] = ld<float>(c, sa + 4 * k);
    for (u32 k = 0; k < 4; k++) colour[k] = ld<u8>(c, ca + k);
    ret(c, (u32)register_effect(c, L, kind, unit, target, p0, p1, delay, repeat, scale, colour));
}

// (slot): ends a registered effect at once and gives back the B3D objects
// of its model and particle elements. Slot 255 (no slot) stops the game.
// A number past the slots or a free slot is ignored: the handles a free
// slot still holds may name records another effect has taken since. The
// freed slot leaves the count, so that SEF_Main keeps stepping the others.
void SEF_FuncDelete_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEF_FuncDelete);
    u8 slot = arg<u8>(c, 0);
    if (slot == SefEffectSlot::NONE) sys_error2(c, self, L.at(c, L.SefDeleteNoSlotMessage));
    if (slot >= SefEffectSlot::COUNT) {
        rt_log("sento", "SEF_FuncDelete: slot %u is past the %u effect slots: ignored", slot, SefEffectSlot::COUNT);
        return;
    }
    u16 kind = slot_kind(c, L, slot);
    if (kind == FREE) return;
    u32 s = slot_rec(c, L, slot);
    u32 desc = L.at(c, L.SefKindDesc) + SefKindDesc::SIZE * SefEffectSlot::kind.get(c, s);
    u32 n = SefKindDesc::count.get(c, desc);
    for (u32 j = 0; j < n; j++) {
        u16 h = SefEffectSlot::element.get(c, s, j);
        if (h == NO_ELEMENT) continue;
        release_element(c, self, L, s, j, sef::element_addr(c, L, h));
    }
    st<u16>(c, kind_cell(c, L, slot), FREE);
    add_count(c, L, -1);
}

// (slot) -> 3 for a free slot, else the first byte of the slot's block.
void SEF_GetStat_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEF_GetStat);
    u8 slot = arg<u8>(c, 0);
    if (slot_kind(c, L, slot) == FREE) return ret(c, 3u);
    u32 a = call<u32>(c, self, addr_of::FIFO_GetAddress, (u32)slot + 1);
    ret(c, (u32)ld<u8>(c, a));
}

// (slot) -> the address of the slot's block; a free slot stops the game.
void SEF_GetWorkPtr_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEF_GetWorkPtr);
    u8 slot = arg<u8>(c, 0);
    if (slot_kind(c, L, slot) == FREE) sys_error3(c, self, L.at(c, L.SefWorkPtrFreeMessage), (u32)slot, 0u, 0u, 0u);
    ret(c, call<u32>(c, self, addr_of::FIFO_GetAddress, (u32)slot + 1));
}

// The effect step: each registered slot counts its delay down, then runs
// its program, which answers 1 when the effect has ended. The scan is
// skipped when nothing is registered and stops with the last effect; the
// weapon fade and the damage numbers step every frame.
void SEF_Main_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEF_Main);
    if (ld<u8>(c, count_cell(c, L)) != 0) {
        // The slots and their kinds are tables of the image: their places
        // are fixed for the whole scan, the kinds go through one view.
        GuestRec kinds(c, kind_cell(c, L, 0), 2 * SefEffectSlot::COUNT);
        u32 slots = slot_rec(c, L, 0);
        for (u32 slot = 0; slot < SefEffectSlot::COUNT; slot++) {
            if (kinds.load<u16>(2 * slot) == FREE) continue;
            u32 s = slots + SefEffectSlot::SIZE * slot;
            u16 delay = SefEffectSlot::delay.get(c, s);
            if (delay != 0) {
                SefEffectSlot::delay.set(c, s, (u16)(delay - 1));
                continue;
            }
            if (sento_call(c, self, L, L.sef_effectMain, slot) != 1) continue;
            kinds.store<u16>(2 * slot, FREE);
            add_count(c, L, -1);
            if (ld<u8>(c, count_cell(c, L)) == 0) break;
        }
    }
    sento_call(c, self, L, L.SEF_WeaponFadeMain);
    sento_call(c, self, L, L.SEF_DamageNumMain);
}

// The id sets: (id) Use marks it, Free clears it; Search () -> the lowest
// free id or -1, without marking it.
void SEF_ModelSlotUse_body(EeCtx* c, const SentoLayout& L) { id_use(c, L, L.SefModelIdSet, MODEL_BASE); }
void SEF_ModelSlotFree_body(EeCtx* c, const SentoLayout& L) { id_free(c, L, L.SefModelIdSet, MODEL_BASE); }
void SEF_ModelSlotSearch_body(EeCtx* c, const SentoLayout& L) { id_search(c, L, L.SefModelIdSet, MODEL_BASE); }
void SEF_AnimSlotUse_body(EeCtx* c, const SentoLayout& L) { id_use(c, L, L.SefAnimIdSet, ANIM_BASE); }
void SEF_AnimSlotFree_body(EeCtx* c, const SentoLayout& L) { id_free(c, L, L.SefAnimIdSet, ANIM_BASE); }
void SEF_AnimSlotSearch_body(EeCtx* c, const SentoLayout& L) { id_search(c, L, L.SefAnimIdSet, ANIM_BASE); }
void SEF_TexDictSlotUse_body(EeCtx* c, const SentoLayout& L) { id_use(c, L, L.SefTexDictIdSet, TEXDICT_BASE); }
void SEF_TexDictSlotFree_body(EeCtx* c, const SentoLayout& L) { id_free(c, L, L.SefTexDictIdSet, TEXDICT_BASE); }
void SEF_TexDictSlotSearch_body(EeCtx* c, const SentoLayout& L) {
    id_search(c, L, L.SefTexDictIdSet, TEXDICT_BASE);
}
void SEF_PtclSlotUse_body(EeCtx* c, const SentoLayout& L) { id_use(c, L, L.SefPtclIdSet, PTCL_BASE); }
void SEF_PtclSlotFree_body(EeCtx* c, const SentoLayout& L) { id_free(c, L, L.SefPtclIdSet, PTCL_BASE); }
void SEF_PtclSlotSearch_body(EeCtx* c, const SentoLayout& L) { id_search(c, L, L.SefPtclIdSet, PTCL_BASE); }

SENTO_STAGE_REGISTER(effect_slots, "the effect slots, their id sets and the effect step", effect_slots_funcs);
