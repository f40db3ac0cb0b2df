// The map-effect task: one loader step per material entry and frame, then
// every running instance through its kind's handler; and the five general
// kind handlers, which lay the instance's work area out as part blocks.
#include "game/fmap/map_effects/meffect.h"
#include "game/guest_memory.h"

using namespace meffect;
using S = MEFFECT_SozaiRec;
using E = MEFFECT_EffectRec;
using P = MEFFECT_PartWork;

namespace {

// The loading step of a material whose read has completed. A full pool or a
// delta-morph material gives its block back and becomes ready holding
// nothing (+4 = -1), so that its release deletes nothing.
void loaded(EeCtx* c, const MeffectLayout& L, u32 self, s32 m, u32 e) {
    s32 key = call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)file_of(c, L, m));
    u32 block = call<u32>(c, self, addr_of::FIFO_GetHandle, key);
    s8 type = ld<s8>(c, L.at(c, L.type_table) + (u32)m);
    // A raw file stays in its FIFO block until release, so its block is not given back here.
    // Without an id the entry stays in loading and is looked at again on the next pass.
    if (type < 0 || type > 3) {
        S::value.set(c, e, key);
        if (key != -1) S::state.set(c, e, SZ_READY);
        return;
    }
    if (type == 3) {
        report(c, L, self, L.txt_type3);
    } else {
        // Pool, size and first slot number must be chosen for the same type, as release undoes the
        // sum by type.
        const Off& pool = type == 0 ? L.pool_tex : type == 1 ? L.pool_dic : L.pool_anm;
        u32 entries = type == 0 ? TEX_POOL : type == 1 ? DIC_POOL : ANM_POOL;
        u32 first = type == 0 ? TEX_FIRST : type == 1 ? DIC_FIRST : ANM_FIRST;
        s32 i = take_pool(c, L.at(c, pool), entries);
        if (i < 0) {
            report(c, L, self, L.txt_pool);
        } else {
            st<u8>(c, L.at(c, pool) + (u32)i, 1);
            s32 slot = i + (s32)first;
            S::value.set(c, e, slot);
            u32 data = call<u32>(c, self, addr_of::FIFO_GetAddress, block);
            if (type == 0) call(c, self, addr_of::B3D_SetImageTexture, data, 0, 0, -1, slot);
            else if (type == 1) call(c, self, dll_main_calls.B3D_SetTextureDictionary, data, slot);
            else call(c, self, dll_main_calls.B3D_SetAnimation, data, slot);
            // The data is read from the block by the call above, so the block goes back only
            // afterwards.
            call(c, self, addr_of::FIFO_OpenMemory, block);
            S::state.set(c, e, SZ_READY);
            return;
        }
    }
    call(c, self, addr_of::FIFO_OpenMemory, block);
    // The value still holds the read request's number. Left there, release would take it for a
    // slot and delete an object that belongs to someone else.
    S::value.set(c, e, -1);
    S::state.set(c, e, SZ_READY);
}

void run_part(EeCtx* c, const MeffectLayout& L, u32 self, s32 g, u32 part) {
    // The table gives one routine per group. It receives the group number and the address of its
    // part block, whose first byte is its state.
    call(c, self, ld<u32>(c, L.at(c, L.part_table) + 4 * (u32)g), g, part);
}

s32 group_of(EeCtx* c, const MeffectLayout& L, u32 slot, u32 i) {
    s32 kind = E::kind.get(c, L.at(c, L.effects) + slot * E::SIZE);
    // An unused place comes back as -1; a caller that may meet one has to test for it.
    return ld<s32>(c, L.at(c, L.kind_table) + (u32)kind * KIND_ROW + 4 * i);
}

u32 work_of(EeCtx* c, const MeffectLayout& L, u32 slot) { return L.at(c, L.effects) + slot * E::SIZE + E::work; }

}  // namespace

void MEFFECT_Task_body(EeCtx* c, const MeffectLayout& L) {
    u32 self = L.at(c, L.meffect_task);
    // Most entries are idle every frame: the entry array is read through one
    // host pointer when it lies whole in guest RAM or scratchpad (the same
    // bytes the typed loads read), else by the typed loads.
    const u32 table = L.at(c, L.sozai);
    const u8* host = rt_guest_range(table, SOZAI_COUNT * S::SIZE);
    // Materials are served before the effects, so one that becomes ready in this pass can be used
    // by a handler in the same pass. Each entry takes one step per pass, as the switch uses the
    // state read at its start.
    for (s32 m = SOZAI_COUNT - 1; m >= 0; m--) {
        u32 e = table + (u32)m * S::SIZE;
        u8 state;
        s32 req;
        if (host) {
            const u8* h = host + (u32)m * S::SIZE;
            state = h[S::state.off];
            // The request number is the low byte of the value taken as signed, in both ways of
            // reading: 0xFF becomes -1.
            req = (s8)rt_load_<s32>(h + S::value.off);
        } else {
            state = S::state.get(c, e);
            req = (s8)S::value.get(c, e);
        }
        switch (state) {
        case SZ_REQUESTED: {
            s32 r = call<s32>(c, self, addr_of::_DISC_RegistReadFile, (u32)file_of(c, L, m), 4, -1);
            S::value.set(c, e, r);
            // A refused request leaves the entry as requested, so it is made again on the next
            // pass.
            if (r >= 0) S::state.set(c, e, SZ_LOADING);
            break;
        }
        case SZ_LOADING:
            // Any answer but 1 leaves the entry waiting.
            if (call<s32>(c, self, addr_of::DISC_ReadEndChk, req) == 1) loaded(c, L, self, m, e);
            break;
        case SZ_CANCEL_REQ:
            call(c, self, addr_of::DISC_ReadCancel, req);
            S::state.set(c, e, SZ_CANCELLING);
            break;
        case SZ_CANCELLING:
            // The entry may not be free before the disc layer confirms the cancel. A new request
            // in the meantime moves it back to requested instead.
            if (call<s32>(c, self, dll_main_calls.DISC_CancelChk, req) != 0) S::state.set(c, e, SZ_FREE);
            break;
        default: break;
        }
    }
    const u32 effects = L.at(c, L.effects);
    const u8* slots = rt_guest_range(effects, EFFECT_COUNT * E::SIZE);
    for (s32 s = EFFECT_COUNT - 1; s >= 0; s--) {
        u32 r = effects + (u32)s * E::SIZE;
        const u8* h = slots ? slots + (u32)s * E::SIZE : nullptr;
        // Read when its turn comes, so a slot that an earlier handler started or changed is seen
        // as it is now.
        s32 kind = h ? rt_load_<s32>(h + E::kind.off) : E::kind.get(c, r);
        // A finished instance keeps its slot but is not run again; MEFFECT_EffectDel_body frees
        // it.
        if (kind == -1 || (h ? h[E::work] : ld<u8>(c, r + E::work)) == ST_DONE) continue;
        // The handler gets just the slot number and finds kind, groups and work area from it.
        call(c, self, ld<u32>(c, L.at(c, L.handler_table) + 4 * (u32)kind), s);
    }
}

// The instance's work area serves directly as the part's block. The state the caller writes is
// therefore the part's own, and the part's ST_DONE ends the instance.
void MEFFECT_KindSingle_body(EeCtx* c, const MeffectLayout& L) {
    u32 slot = arg(c, 0);
    run_part(c, L, L.at(c, L.kind_single), group_of(c, L, slot, 0), work_of(c, L, slot));
}

// All groups get the same block one after another, so a state that one routine changes is what the
// next one sees.
void MEFFECT_KindShared_body(EeCtx* c, const MeffectLayout& L) {
    u32 slot = arg(c, 0), self = L.at(c, L.kind_shared);
    for (u32 i = 0; i < KIND_GROUPS; i++) {
        s32 g = group_of(c, L, slot, i);
        if (g == -1) break;
        run_part(c, L, self, g, work_of(c, L, slot));
    }
}

void MEFFECT_KindScreenPair_body(EeCtx* c, const MeffectLayout& L) {
    u32 slot = arg(c, 0), self = L.at(c, L.kind_screen_pair);
    u32 w = work_of(c, L, slot);
    // A header of 16 bytes, then two blocks of 32, which leaves the frame counter at 80.
    u32 parts[2] = {w + 16, w + 48};
    u8 state = P::state.get(c, w);
    if (state == ST_START) {
        for (u32 p : parts) {
            P::state.set(c, p, ST_START);
            P::layer.set(c, p, P::layer.get(c, w));
            // The caller gives whole-number screen positions here, while the parts expect floats.
            P::x.set(c, p, fpu_cvt_s(ld<s32>(c, w + 4)));
            P::y.set(c, p, fpu_cvt_s(ld<s32>(c, w + 8)));
            P::z.set(c, p, fpu_cvt_s(ld<s32>(c, w + 12)));
            P::scale.set(c, p, 1.0f);
        }
        st<s32>(c, w + 80, 0);
        P::state.set(c, w, ST_RUN);
    } else if (state == ST_STOP) {
        // The parts are told to stop first and still run below in this call, which is where they
        // give their things back. The task does not call again after ST_DONE.
        P::state.set(c, parts[0], ST_STOP);
        P::state.set(c, parts[1], ST_STOP);
        P::state.set(c, w, ST_DONE);
    }
    // The state is read again, so the starting call counts too and the counter is 1 after it.
    if (P::state.get(c, w) == ST_RUN) st<s32>(c, w + 80, ld<s32>(c, w + 80) + 1);
    run_part(c, L, self, group_of(c, L, slot, 0), parts[0]);
    run_part(c, L, self, group_of(c, L, slot, 1), parts[1]);
}

void MEFFECT_KindPair_body(EeCtx* c, const MeffectLayout& L) {
    u32 slot = arg(c, 0), self = L.at(c, L.kind_pair);
    u32 w = work_of(c, L, slot);
    // The header takes 24 bytes here, with 32 for each part after it.
    u32 p0 = w + 24, p1 = w + 56;
    if (P::state.get(c, w) == ST_START) {
        for (u32 p : {p0, p1}) {
            P::state.set(c, p, ST_START);
            P::layer.set(c, p, P::layer.get(c, w));
            copy3(c, p + 8, w + 8);
        }
        // Passed on as a plain word, whatever its type; just the first part gets it, and the
        // second has a fixed scale instead.
        st<u32>(c, p0 + 20, ld<u32>(c, w + 20));
        P::scale.set(c, p1, 1.0f);
        P::state.set(c, w, ST_RUN);
    }
    // The position is handed over at the start and once more here, not on the passes between. The
    // parts then stop in the calls below.
    if (P::state.get(c, w) == ST_STOP) {
        copy3(c, p0 + 8, w + 8);
        copy3(c, p1 + 8, w + 8);
        P::scale.set(c, p1, 1.0f);
        P::state.set(c, p1, ST_STOP);
        P::state.set(c, p0, ST_STOP);
        P::state.set(c, w, ST_DONE);
    }
    run_part(c, L, self, group_of(c, L, slot, 0), p0);
    run_part(c, L, self, group_of(c, L, slot, 1), p1);
}

void MEFFECT_KindSeven_body(EeCtx* c, const MeffectLayout& L) {
    u32 slot = arg(c, 0), self = L.at(c, L.kind_seven);
    u32 w = work_of(c, L, slot);
    u32 order = L.at(c, L.seven_order), starts = L.at(c, L.seven_start);
    // 20 bytes of header and 32 per part: part 3 begins at 116.
    auto part = [&](u32 i) { return w + 20 + 32 * i; };
    // Parts 0 and 5 keep their position 4 bytes further on than the others, so copying to a fixed
    // offset would overwrite their counter.
    auto pos_at = [&](u32 i) { return (i == 0 || i == 5) ? 12u : 8u; };
    auto run_all = [&] {
        // The order table says which place of the kind's row drives which block, so blocks and
        // groups need not be in the same order.
        for (u32 i = 0; i < 7; i++) run_part(c, L, self, group_of(c, L, slot, ld<u8>(c, order + i)), part(i));
    };
    u8 l1 = ld<u8>(c, w + 1), l2 = ld<u8>(c, w + 2), l3 = ld<u8>(c, w + 3);
    if (P::state.get(c, w) == ST_START) {
        for (u32 i = 0; i < 7; i++) {
            P::state.set(c, part(i), ST_START);
            copy3(c, part(i) + pos_at(i), w + 8);
        }
        // The parts expect the caller's three bytes at different offsets, so they are spread by
        // hand.
        st<u8>(c, part(0) + 1, l1), st<u8>(c, part(0) + 2, l2);
        st<u8>(c, part(5) + 1, l2), st<u8>(c, part(5) + 2, l3), st<u8>(c, part(5) + 3, l1);
        st<u8>(c, part(6) + 1, l2);
        P::scale.set(c, part(6), 1.0f);
        // The parts must handle ST_START before the block below, which may set ST_SIGNAL at frame
        // 0 and so wipe out a start that has not been carried out.
        run_all();
        st<s32>(c, w + 4, 0);
        P::state.set(c, w, ST_RUN);
    }
    if (P::state.get(c, w) == ST_RUN) {
        for (u32 i = 0; i < 7; i++) copy3(c, part(i) + pos_at(i), w + 8);
        P::scale.set(c, part(6), 1.0f);
        s32 frame = ld<s32>(c, w + 4);
        // Four bytes give the frames at which parts 1 to 4 begin. A value of 20 sends part k + 1
        // off once per round at frame 20, with its counter back at 0.
        for (u32 k = 0; k < 4; k++)
            if ((s32)ld<u8>(c, starts + k) == frame) {
                P::state.set(c, part(k + 1), ST_SIGNAL);
                st<s32>(c, part(k + 1) + 4, 0);
            }
        run_all();
        // One round has 60 frames, 0 to 59, after which the same starts come again.
        st<s32>(c, w + 4, (frame + 1) % 60);
    }
    if (P::state.get(c, w) == ST_STOP) {
        for (u32 i = 0; i < 7; i++) {
            // Each part is stopped and run at once, so all seven have given their things back
            // before the instance is marked done.
            P::state.set(c, part(i), ST_STOP);
            run_part(c, L, self, group_of(c, L, slot, ld<u8>(c, order + i)), part(i));
        }
        P::state.set(c, w, ST_DONE);
    }
}
