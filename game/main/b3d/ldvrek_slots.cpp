// The robot model loader's slots: initialisation, the close request, the
// slot status, clearing the part records, the render group, the light
// sub-models and the enemy classification. Slot numbers outside 1 to 3 and
// enemy indices from 270 up are refused: they would index past the records.
#include "game/main/b3d/b3d.h"

namespace {
using PI = LDVREKPartsInfo;
using W = LDVREKWork;
constexpr u32 ENTRIES = 16;

u32 info(u32 i) { return LDVREK_PARTS_INFO + LDVREK_PARTS_INFO_SIZE * i; }
// Callers number the slots 1 to 3 while the records are indexed from 0, so the handlers test the
// number here before forming n - 1; a 0 would wrap round.
bool slot_ok(u8 n) { return n >= 1 && n <= 3; }
u32 work(EeCtx* c) { return ld<u32>(c, LDVREK_Task.get(c) + 4); }
// Mode and count lie in pairs, so slot index 1 has its mode at entry 2 and its count at entry 3.
u32 light_mode_at(u32 i) { return LDVREK_LightMode.at(2 * i); }
u32 light_count_at(u32 i) { return LDVREK_LightMode.at(2 * i + 1); }

// The light row of a body item.
u32 light_row(u16 b) {
    // A row is three bytes per body, and enemy bodies are rebased into their own table: id
    // LDVREK_ENEMY_BODY + 2 starts 6 bytes into the enemy rows.
    return b < LDVREK_ENEMY_BODY ? LDVREK_LIGHT_ROWS + 3u * b : LDVREK_ENEMY_LIGHT_ROWS + 3u * (b - LDVREK_ENEMY_BODY);
}

// Item 0 (the body) of unit u's record.
u16 unit_body(EeCtx* c, u16 u) {
    // Unit numbers run through four record sets, each rebased by its first number: unit 30 is
    // stock record 4 and unit 71 is enemy record 0. Units 0 to 5 go through GlbSlotChara first.
    if (u < 6) return GlbVrekRec::parts.get(c, GlbVrekRec::at(GlbSlotChara(c, u)));
    if (u < 26) return GlbVrekRec::parts.get(c, GlbVrekRec::at(u - 6));
    if (u < 71) return GlbStockVrekRec::parts.get(c, GlbStockVrekRec::at(u - 26));
    return GlbEnemyVrekRec::parts.get(c, GlbEnemyVrekRec::at(u - 71));
}

u32 model(EeCtx* c, u32 at, s32 slot) { return call<u32>(c, at, addr_of::B3D_GetModel, slot); }
// The group is the byte at offset 8 of the model; a model number that yields 0 is skipped.
void set_group(EeCtx* c, u32 at, s32 slot, s8 g) {
    if (u32 m = model(c, at, slot)) st<u8>(c, m + 8, (u8)g);
}
// Changes bit 0 of the halfword at offset 14 and keeps the other bits.
void set_active(EeCtx* c, u32 at, s32 slot, bool on) {
    if (u32 m = model(c, at, slot)) st<u16>(c, m + 14, on ? (u16)(ld<u16>(c, m + 14) | 1) : (u16)(ld<u16>(c, m + 14) & ~1u));
}
}  // namespace

GAME_FUNC(LDVREK_Init, 0x129C18, SIZE_UNKNOWN) {
    enter(c, 0x129C18);
    for (u32 i = 0; i < 3; i++) {
        st<u8>(c, light_mode_at(i), 0);
        st<u8>(c, light_count_at(i), 0);
        LDVREK_Cloned.set(c, i, 0);
        LDVREK_Unused.set(c, i, 0);
        LDVREK_JointFlag.set(c, i, 1);
        u32 p = info(i);
        PI::handFlags.set(c, p, 0);
        // 0xFF means that no equipment entry is held as a separate hand model.
        PI::handEntry.set(c, p, 0xFF);
        for (u32 j = 0; j < ENTRIES; j++) {
            // 0xFFFF marks an empty number, so the task finds nothing loaded, nothing being read
            // and nothing asked for.
            for (Field<u16> f : {PI::modelNo, PI::modelReadNo, PI::modelReqNo, PI::texNo, PI::texReadNo, PI::texReqNo,
                                 PI::texSpare})
                f.set(c, p, j, 0xFFFF);
            PI::modelState.set(c, p, j, 0);
            PI::texState.set(c, p, j, 0);
            PI::modelReadReq.set(c, p, j, -1);
            PI::texReadReq.set(c, p, j, -1);
        }
    }
    ret(c, 1);
}

GAME_FUNC(LDVREK_TaskClose, 0x129E50, SIZE_UNKNOWN) {
    enter(c, 0x129E50);
    u32 w = work(c);
    // A 2 in a slot request makes LDVREK_LoadTask delete itself the next time it runs; nothing is
    // freed here.
    for (u32 i : {0u, 2u, 1u}) W::slotRequest.set(c, w, i, 2);
    ret(c, 1);
}

// (slot number) -> the slot's status; 0 for a number outside 1 to 3.
GAME_FUNC(LDVREK_GetVREKStat, 0x12B9A0, SIZE_UNKNOWN) {
    enter(c, 0x12B9A0);
    u8 n = arg<u8>(c, 0);
    if (!slot_ok(n)) return ret(c, 0);
    // The loader task sets 2 after a read-only load and 3 after a registration; LDVREK_RemoveModel
    // puts it back to 0.
    ret(c, (u32)W::stat.get(c, work(c), n - 1u));
}

GAME_FUNC(LDVREK_ClearPartsInfo, 0x12B9C0, SIZE_UNKNOWN) {
    enter(c, 0x12B9C0);
    u8 n = arg<u8>(c, 0);
    if (!slot_ok(n)) return;
    u32 i = n - 1u, p = info(i);
    LDVREK_Cloned.set(c, i, 0);
    for (u32 j = 0; j < ENTRIES; j++) {
        // Entries without a registered model are skipped whole, so their read state stays as it
        // is. This resets records only and deletes no model or texture.
        if (PI::modelNo.get(c, p, j) == 0xFFFF) continue;
        PI::modelNo.set(c, p, j, 0xFFFF);
        PI::modelState.set(c, p, j, 0);
        PI::modelReadReq.set(c, p, j, -1);
        PI::texNo.set(c, p, j, 0xFFFF);
        PI::texState.set(c, p, j, 0);
        PI::texSpare.set(c, p, j, 0xFFFF);
        PI::texReadReq.set(c, p, j, -1);
        // This field belongs to the slot, not the entry, so it is reset once a filled entry is
        // met; a slot with no filled entry keeps its value.
        PI::handEntry.set(c, p, 0xFF);
    }
}

// (slot number, render group): the main, hand-held and joined light models.
GAME_FUNC(LDVREK_SceneSetModel, 0x12BA48, SIZE_UNKNOWN) {
    enter(c, 0x12BA48);
    u8 n = arg<u8>(c, 0);
    s8 g = arg<s8>(c, 1);
    if (!slot_ok(n)) return;
    u32 i = n - 1u, p = info(i);
    set_group(c, addr_of::LDVREK_SceneSetModel, n, g);
    // Hand models are numbers 22 to 24, one per slot. The halfword at offset 14 is overwritten
    // with 1 here, not merged as in set_active.
    if (PI::handEntry.get(c, p) != 0xFF) {
        set_group(c, addr_of::LDVREK_SceneSetModel, 22 + (s32)i, g);
        if (u32 m = model(c, addr_of::LDVREK_SceneSetModel, 22 + (s32)i)) st<u16>(c, m + 14, 1);
    }
    // Mode 2 shows the first variant of the lights and mode 1 the second, which is stored count
    // numbers further on. For slot 2 with two lights, the first variant is models 10 and 11, the
    // second 12 and 13.
    u8 mode = ld<u8>(c, light_mode_at(i)), count = ld<u8>(c, light_count_at(i));
    u32 row = light_row(PI::modelNo.get(c, p, 0));
    s32 m = 0;
    for (u32 k = 0; k < 3; k++) {
        if (ld<u8>(c, row + k) == 0) continue;
        if (mode == 2) set_group(c, addr_of::LDVREK_SceneSetModel, 4 + 6 * (s32)i + m, g);
        else if (mode == 1) set_group(c, addr_of::LDVREK_SceneSetModel, 4 + 6 * (s32)i + count + m, g);
        // Counts the filled row bytes only, because light models are numbered without gaps for
        // empty ones.
        m++;
    }
}

// (slot number, unit number, render group, light mode): one variant of the
// body's light sub-models joined to the main model, the other unjoined.
GAME_FUNC(LDVREK_LightModelDisp, 0x12BBB8, SIZE_UNKNOWN) {
    enter(c, 0x12BBB8);
    u8 n = arg<u8>(c, 0);
    u16 u = arg<u16>(c, 1);
    s8 g = arg<s8>(c, 2);
    u8 mode = arg<u8>(c, 3);
    if (!slot_ok(n)) return;
    u32 i = n - 1u;
    u8 cur = ld<u8>(c, light_mode_at(i)), count = ld<u8>(c, light_count_at(i));
    // The body comes from the unit's record here, while LDVREK_SceneSetModel takes it from the
    // slot's part record.
    u32 row = light_row(unit_body(c, u));
    s32 base = 4 + 6 * (s32)i, m = 0;
    for (u32 k = 0; k < 3; k++) {
        if (ld<u8>(c, row + k) == 0) continue;
        // The node goes by the row position k, not by m, so an empty row byte does not shift the
        // nodes of later lights.
        s32 node = ld<u8>(c, LDVREK_LIGHT_NODES + k);
        s32 first = base + m, second = base + count + m;
        // A variant is joined only on a change of mode; asking for the current mode again leaves
        // models and group untouched. The variant shown before is detached and made inactive
        // first.
        if (mode == 2 && cur != 2) {
            if (cur == 1) {
                call(c, addr_of::LDVREK_LightModelDisp, main_calls.B3D_RemoveChildModel, second);
                set_active(c, addr_of::LDVREK_LightModelDisp, second, false);
            }
            call(c, addr_of::LDVREK_LightModelDisp, main_calls.B3D_JointModel, (s32)n, first, node, node);
            set_group(c, addr_of::LDVREK_LightModelDisp, first, g);
            set_active(c, addr_of::LDVREK_LightModelDisp, first, true);
        } else if (mode == 1 && cur != 1) {
            if (cur == 2) {
                call(c, addr_of::LDVREK_LightModelDisp, main_calls.B3D_RemoveChildModel, first);
                set_active(c, addr_of::LDVREK_LightModelDisp, first, false);
            }
            call(c, addr_of::LDVREK_LightModelDisp, main_calls.B3D_JointModel, (s32)n, second, node, node);
            set_group(c, addr_of::LDVREK_LightModelDisp, second, g);
            set_active(c, addr_of::LDVREK_LightModelDisp, second, true);
        }
        m++;
    }
    // LDVREK_SceneSetModel and LDVREK_RemoveModel read this to know which variant is joined.
    st<u8>(c, light_mode_at(i), mode);
}

// (enemy index) -> assembly class 0, 1 or 2; 0 unread for an index past the records.
GAME_FUNC(LDVREK_CheckEnemyVREK, 0x12BE60, SIZE_UNKNOWN) {
    enter(c, 0x12BE60);
    u16 e = arg<u16>(c, 0);
    if (e >= LDVREK_ENEMY_LIMIT) return ret(c, 0);
    using R = GlbEnemyVrekRec;
    u32 r = R::at(e);
    // Class 0 needs items 3, 4 and 5 all present; one empty item sends the choice to the body's
    // class byte.
    if (R::parts.get(c, r, 5) != 0xFFFF && R::parts.get(c, r, 4) != 0xFFFF && R::parts.get(c, r, 3) != 0xFFFF)
        return ret(c, 0);
    u16 b = R::parts.get(c, r);
    ret(c, ld<u8>(c, LDVREK_ENEMY_CLASS + b) != 0xFF ? 1 : 2);
}
