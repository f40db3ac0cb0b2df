// Light filters: the table of up to seven filter tasks, their creation from a
// map's filter block, their parameters and visibility, their removal, and the
// battle tints handed to the screen-effect services.
#include "game/fmap/screen_effects/seff.h"
#include "game/guest_memory.h"
using F = SWEFLightFilter;
using W = ESEFLFilterWork;
using P = ::B3D2DPrim;

namespace {
constexpr u32 BATTLE_ROWS = 54, EVENT_BATTLE_ROWS = 4, BATTLE_ROW_SIZE = 20, PRIM_ROW_SIZE = 128;

u32 slot_addr(EeCtx* c, const SeffLayout& L, u32 i) { return L.at(c, L.lf_table) + 4 * i; }

// The work of a filter slot, or 0 for a free slot or one outside 0-6.
u32 work_of_slot(EeCtx* c, const SeffLayout& L, s32 slot) {
    if ((u32)slot >= LFILTER_SLOTS) return 0;
    u32 task = ld<u32>(c, slot_addr(c, L, (u32)slot));
    return task != 0 ? ld<u32>(c, task + 4) : 0;
}

void set_vertex_colours(EeCtx* c, u32 prim, const u32 col[4]) {
    for (u32 v = 0; v < 4; v++) st<u32>(c, prim + P::rgba + 4 * v, col[v]);
}

void set_blend(EeCtx* c, u32 prim, u8 blend) {
    if (blend == 0) P::blend.set(c, prim, 1);
    else if (blend == 1) P::blend.set(c, prim, 3);
}
}  // namespace

// The beam's band colour k of 0-8: A x (1 - k/8) + B x k/8, byte by byte.
u32 lfilter_band_colour(u32 a, u32 b, u32 k) {
    float t = fpu_mul((float)k, 0.125f);
    float s = fpu_sub(1.0f, t);
    u32 out = 0;
    for (u32 i = 0; i < 4; i++) {
        float ca = (float)((a >> (8 * i)) & 0xFF), cb = (float)((b >> (8 * i)) & 0xFF);
        out |= ((u32)fpu_cvt_w(fpu_add(fpu_mul(ca, s), fpu_mul(cb, t))) & 0xFF) << (8 * i);
    }
    return out;
}

// (record) -> the new filter's slot, or -1.
void seff_lf_make_body(EeCtx* c, const SeffLayout& L) {
    u32 rec = arg(c, 0);
    u32 self = L.at(c, L.lf_make);
    if (rec == 0) return ret(c, -1);
    for (u32 s = 0; s < LFILTER_SLOTS; s++) {
        u32 slot = slot_addr(c, L, s);
        if (ld<u32>(c, slot) != 0) continue;
        u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.lf_task), W::SIZE, 1u);
        u32 w = ld<u32>(c, task + 4);
        for (u32 i = 0; i < W::SIZE; i += 4) st<u32>(c, w + i, 0);
        st<u32>(c, slot, task);
        copy_bytes(c, w, rec, F::SIZE);
        W::prims.set(c, w, L.at(c, L.lf_prim_table) + PRIM_ROW_SIZE * s);
        W::slot.set(c, w, (s16)s);
        W::kind.set(c, w, F::kind.get(c, rec));
        W::state.set(c, w, 0);
        return ret(c, (s32)s);
    }
    ret(c, -1);
}

// (block) -> 1 when the block's filters were made, else 0.
void seff_lf_make_chunk_body(EeCtx* c, const SeffLayout& L) {
    u32 block = arg(c, 0);
    u32 self = L.at(c, L.lf_make_chunk);
    if (block == 0) return ret(c, 0);
    if (call<s32>(c, self, L.at(c, L.lf_query)) != 0) return ret(c, 0);
    u32 rec = block + 4;
    if (F::size.get(c, rec) == 0.0f) return ret(c, 0);
    for (;; rec += F::SIZE) {
        call(c, self, L.at(c, L.lf_make), rec);
        if (F::kind.get(c, rec) == 2) call(c, self, addr_of::SWEF_SetLFilterForBattle, rec);
        if (F::link.get(c, rec) == 0) break;
        preempt(c);
    }
    ret(c, 1);
}

// () -> 1 when any filter exists.
void seff_lf_query_body(EeCtx* c, const SeffLayout& L) {
    for (u32 s = 0; s < LFILTER_SLOTS; s++)
        if (ld<u32>(c, slot_addr(c, L, s)) != 0) return ret(c, 1);
    ret(c, 0);
}

// (slot) -> the filter's work (its current record first), or 0.
void seff_lf_get_data_body(EeCtx* c, const SeffLayout& L) { ret(c, work_of_slot(c, L, arg<s32>(c, 0))); }

// (record, slot) -> 1 with the filter's parameters and prim colours replaced, or 0.
void seff_lf_set_data_body(EeCtx* c, const SeffLayout& L) {
    u32 rec = arg(c, 0);
    u32 w = work_of_slot(c, L, arg<s32>(c, 1));
    if (w == 0) return ret(c, 0);
    copy_bytes(c, w, rec, F::SIZE);
    u32 row = W::prims.get(c, w);
    u8 kind = F::kind.get(c, rec), blend = F::blend.get(c, rec);
    u32 a = ld<u32>(c, rec + F::colA), b = ld<u32>(c, rec + F::colB);
    if (kind == 0) {
        const u32 col[4] = {a, a, b, b};
        for (u32 k = 0; k < LFILTER_PRIMS; k++) {
            u32 p = ld<u32>(c, row + 4 * k);
            if (p == 0) continue;
            set_vertex_colours(c, p, col);
            set_blend(c, p, blend);
        }
    } else if (kind == 1) {
        u32 band[9];
        for (u32 k = 0; k < 9; k++) band[k] = lfilter_band_colour(a, b, k);
        for (u32 k = 0; k < LFILTER_PRIMS; k++) {
            u32 p = ld<u32>(c, row + 4 * k);
            if (p == 0) continue;
            const u32 col[4] = {band[k / 4], band[k / 4], band[k / 4 + 1], band[k / 4 + 1]};
            set_vertex_colours(c, p, col);
            set_blend(c, p, blend);
        }
    } else {
        u32 p = ld<u32>(c, row);
        if (p != 0) {
            const u32 col[4] = {ld<u32>(c, rec), ld<u32>(c, rec + 4), ld<u32>(c, rec + 8), ld<u32>(c, rec + 12)};
            set_vertex_colours(c, p, col);
            set_blend(c, p, blend);
        }
    }
    if (kind != W::kind.get(c, w)) W::kind.set(c, w, kind);
    ret(c, 1);
}

// (slot, show) -> 1, or 0 for a free slot.
void seff_lf_set_disp_body(EeCtx* c, const SeffLayout& L) {
    u32 w = work_of_slot(c, L, arg<s32>(c, 0));
    s32 show = arg<s32>(c, 1);
    if (w == 0) return ret(c, 0);
    u16 f = W::flags.get(c, w);
    W::flags.set(c, w, show == 0 ? (u16)(f | LFILTER_HIDDEN) : (u16)(f & ~LFILTER_HIDDEN));
    ret(c, 1);
}

// (show) -> 1: every filter shown or hidden.
void seff_lf_set_disp_chunk_body(EeCtx* c, const SeffLayout& L) {
    s32 show = arg<s32>(c, 0);
    u32 self = L.at(c, L.lf_set_disp_chunk);
    for (u32 s = 0; s < LFILTER_SLOTS; s++)
        if (ld<u32>(c, slot_addr(c, L, s)) != 0) call(c, self, L.at(c, L.lf_set_disp), s, show);
    ret(c, 1);
}

// () -> 0: every filter's prims unlinked and its task deleted.
void seff_lf_remove_body(EeCtx* c, const SeffLayout& L) {
    u32 self = L.at(c, L.lf_remove);
    for (u32 s = 0; s < LFILTER_SLOTS; s++) {
        u32 slot = slot_addr(c, L, s);
        u32 task = ld<u32>(c, slot);
        if (task == 0) continue;
        u32 w = ld<u32>(c, task + 4);
        u32 count = F::kind.get(c, w) == 2 ? 1 : LFILTER_PRIMS;
        u32 row = W::prims.get(c, w);
        for (u32 k = 0; k < count; k++) call(c, self, L.at(c, L.unlink_prim), row + 4 * k);
        call(c, self, addr_of::SYS_DelTask, task);
        st<u32>(c, slot, 0);
    }
    ret(c, 0);
}

namespace {
void make_for(EeCtx* c, const SeffLayout& L, const Off& fn, const Off& table, u32 rows) {
    u32 row = arg(c, 0);
    if (row >= rows) return ret(c, 0);
    call(c, L.at(c, fn), L.at(c, L.lf_set_battle_row), L.at(c, table) + BATTLE_ROW_SIZE * row);
    ret(c, 1);
}
}  // namespace

// (row) -> 1 with the battle tint set from that row, 0 for a row of 54 or more.
void seff_lf_make_for_battle_body(EeCtx* c, const SeffLayout& L) {
    make_for(c, L, L.lf_make_for_battle, L.battle_rows, BATTLE_ROWS);
}
void seff_lf_make_for_event_btl_body(EeCtx* c, const SeffLayout& L) {
    make_for(c, L, L.lf_make_for_event_btl, L.event_battle_rows, EVENT_BATTLE_ROWS);
}

// (row address): a tint record built from the row, kept for the coming battle.
void seff_lf_set_battle_row_body(EeCtx* c, const SeffLayout& L) {
    u32 row = arg(c, 0);
    GuestFrame f(c, F::SIZE);
    u32 r = f.addr(0);
    for (u32 i = 0; i < F::SIZE; i += 4) st<u32>(c, r + i, 0);
    copy_bytes(c, r, row, 16);
    st<u32>(c, r + 16, 1);
    F::kind.set(c, r, 2);
    F::blend.set(c, r, ld<u8>(c, row + 16));
    F::link.set(c, r, 0);
    call(c, L.at(c, L.lf_set_battle_row), addr_of::SWEF_SetLFilterForBattle, r);
}

// (address of a prim word) -> 1 when its prim was unlinked.
void seff_unlink_prim_body(EeCtx* c, const SeffLayout& L) {
    u32 word = arg(c, 0);
    u32 p = ld<u32>(c, word);
    if (p == 0) return ret(c, 0);
    s32 r = call<s32>(c, L.at(c, L.unlink_prim), addr_of::B3D_UnLink2DDrawPrim, (s32)P::id.get(c, p));
    ret(c, r == 1 ? 1 : 0);
}

// (task record): the filter's kind routine for this frame.
void seff_lf_task_body(EeCtx* c, const SeffLayout& L) {
    u32 task = arg(c, 0);
    u32 self = L.at(c, L.lf_task);
    u32 w = ld<u32>(c, task + 4);
    u32 table = L.at(c, L.lf_step_table);
    while (call<s32>(c, self, ld<u32>(c, table + 4 * (u32)W::kind.get(c, w)), w) != 1) preempt(c);
}
