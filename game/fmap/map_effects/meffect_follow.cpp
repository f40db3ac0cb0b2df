// The map effects' follow kinds: handlers that read, every frame, the world
// position of nodes of a model the field map shows and hand it to their
// parts, scaled by the enemy unit's size when the model is one.
#include "game/fmap/map_effects/meffect.h"
#include "game/guest_memory.h"

using namespace meffect;
using E = MEFFECT_EffectRec;
using P = MEFFECT_PartWork;

namespace {

// The parts' scale: an enemy unit's size in tenths; 1.0 for any other id
// (ids below the enemy range have no record and take 1.0 too).
float follow_scale(EeCtx* c, s16 id) {
    if (id < MEFFECT_ENEMY_ID_FIRST || id >= MEFFECT_ENEMY_ID_END) return 1.0f;
    u16 size = GlbEnemyVrekRec::size.get(c, GlbEnemyVrekRec::at((u32)(id - MEFFECT_ENEMY_ID_FIRST)));
    return fpu_div(fpu_cvt_s(size), 10.0f);
}

// Places the part at the node's world position (the matrix holds it after the
// call); a target that is not loaded is reported and the part keeps its place.
void follow(EeCtx* c, const MeffectLayout& L, u32 self, u32 w, u32 part, s32 node, u32 matrix) {
    s32 slot = call<s32>(c, self, L.at(c, L.get_model_handle), (s32)ld<s16>(c, w + 4));
    if (slot == -1) return report(c, L, self, L.txt_follow);
    call(c, self, dll_main_calls.B3D_ModelGetLTM, slot, node, matrix);
    st<u32>(c, part + 8, ld<u32>(c, matrix + 48));
    st<u32>(c, part + 12, ld<u32>(c, matrix + 52));
    st<u32>(c, part + 16, ld<u32>(c, matrix + 56));
}

void run_group(EeCtx* c, const MeffectLayout& L, u32 self, u32 slot, u32 i, u32 part) {
    s32 kind = E::kind.get(c, L.at(c, L.effects) + slot * E::SIZE);
    s32 g = ld<s32>(c, L.at(c, L.kind_table) + (u32)kind * KIND_ROW + 4 * i);
    call(c, self, ld<u32>(c, L.at(c, L.part_table) + 4 * (u32)g), g, part);
}

}  // namespace

void MEFFECT_KindFollow_body(EeCtx* c, const MeffectLayout& L) {
    u32 slot = arg(c, 0), self = L.at(c, L.kind_follow);
    u32 w = L.at(c, L.effects) + slot * E::SIZE + E::work, part = w + 8;
    if (P::state.get(c, w) == ST_START) {
        P::state.set(c, part, ST_START);
        P::layer.set(c, part, 0);
        P::scale.set(c, part, follow_scale(c, ld<s16>(c, w + 4)));
        P::state.set(c, w, ST_RUN);
    }
    u8 state = P::state.get(c, w);
    if (state == ST_RUN) {
        s32 target = call<s32>(c, self, L.at(c, L.get_model_handle), (s32)ld<s16>(c, w + 4));
        if (target == -1) {
            report(c, L, self, L.txt_follow);
        } else {
            u32 m = call<u32>(c, self, dll_main_calls.RwMatrixCreate);
            call(c, self, dll_main_calls.B3D_ModelGetLTM, target, 3, m);
            copy_words(c, part + 8, m + 48, 12);
            call(c, self, dll_main_calls.RwMatrixDestroy, m);
        }
    } else if (state == ST_STOP) {
        if (P::state.get(c, part) != ST_DONE) P::state.set(c, part, ST_STOP);
        P::state.set(c, w, ST_DONE);
    }
    run_group(c, L, self, slot, 0, part);
}

void MEFFECT_KindFollowThree_body(EeCtx* c, const MeffectLayout& L) {
    u32 slot = arg(c, 0), self = L.at(c, L.kind_follow_three);
    u32 w = L.at(c, L.effects) + slot * E::SIZE + E::work;
    u32 parts[3] = {w + 8, w + 32, w + 56};
    u32 sched = L.at(c, L.follow_schedule), nodes = L.at(c, L.follow_nodes);
    if (P::state.get(c, w) == ST_START) {
        st<u16>(c, w + 2, 0);
        float scale = follow_scale(c, ld<s16>(c, w + 4));
        for (u32 p : parts) {
            P::layer.set(c, p, 0);
            P::scale.set(c, p, scale);
            P::state.set(c, p, ST_DONE);  // idle until its start frame
        }
        P::state.set(c, w, ST_RUN);
    }
    u8 state = P::state.get(c, w);
    if (state == ST_RUN) {
        u32 m = call<u32>(c, self, dll_main_calls.RwMatrixCreate);
        for (u32 i = 0; i < 3; i++) {
            s32 f = ld<u16>(c, w + 2);
            if (f == ld<s32>(c, sched + 8 * i)) P::state.set(c, parts[i], ST_START);
            else if (f == ld<s32>(c, sched + 8 * i + 4)) P::state.set(c, parts[i], ST_STOP);
            follow(c, L, self, w, parts[i], ld<s32>(c, nodes + 4 * i), m);
        }
        call(c, self, dll_main_calls.RwMatrixDestroy, m);
        u16 f = ld<u16>(c, w + 2);
        if (f != 0xFFFF) st<u16>(c, w + 2, (u16)(f + 1));
    } else if (state == ST_STOP) {
        for (u32 p : parts)
            if (P::state.get(c, p) != ST_DONE) P::state.set(c, p, ST_STOP);
        P::state.set(c, w, ST_DONE);
    }
    for (u32 i = 0; i < 3; i++) run_group(c, L, self, slot, i, parts[i]);
}
