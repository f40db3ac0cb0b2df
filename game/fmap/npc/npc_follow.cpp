// The follow table and the head turning that works through it. A follower
// NPC turns its head toward its leader every frame: by a neck angle that the
// render callback applies to the model's neck node, or, when the NPC has a
// head face-animation buffer, by one of three head motions. When a follow
// ends the head comes back to the front before the entry is freed.
#include "game/dll_main_calls.h"
#include "game/fmap/npc/npc_lookup.h"
#include "game/fmap/npc/npc_records.h"
#include "game/guest_memory.h"
#include "game/main/b3d/b3d.h"
#include "game/main/rw/hanim/rphanim.h"
#include "game/main/rw/world/rpworld.h"

namespace {
using FR = FMAP_NpcFollowRec;
using NR = FMAP_NpcRec;
using MR = FMAP_ModelRec;

constexpr float HEAD_STEP = 0.1f, HEAD_LIMIT = std::bit_cast<float>(0x3F32B8B9u),
                DEAD_ZONE = std::bit_cast<float>(0x3E32B8B9u);
constexpr s16 HEAD_FRONT = 4800, HEAD_ONE_SIDE = 4801, HEAD_OTHER_SIDE = 4802;
// The follower ids that may follow: the characters' model ids 1..313.
constexpr u16 FOLLOWER_IDS = 313;

u32 entry(EeCtx* c, const NpcLayout& L, u32 i) { return L.at(c, L.FMAP_npcFollowTbl) + FR::SIZE * i; }
// The entry of a follower, first in index order; 0 when there is none.
u32 find_entry(EeCtx* c, const NpcLayout& L, s16 follower) {
    for (u32 i = 0; i < FR::COUNT; i++)
        if (FR::follower.get(c, entry(c, L, i)) == follower) return entry(c, L, i);
    return 0;
}

void FMAP_NpcFollowInit_body(EeCtx* c, const NpcLayout& L) {
    for (u32 i = 0; i < FR::COUNT; i++) FR::follower.set(c, entry(c, L, i), -1);
}

void FMAP_NpcFollowOn_body(EeCtx* c, const NpcLayout& L) {
    s16 follower = arg<s16>(c, 0), leader = arg<s16>(c, 1);
    if ((u16)(follower - 1) >= FOLLOWER_IDS) return;
    if (u32 e = find_entry(c, L, follower)) {
        FR::leader.set(c, e, leader);
        if (FR::state.get(c, e) != FR::ST_RESTART) {
            FR::state.set(c, e, FR::ST_FOLLOW);
            FR::headMotion.set(c, e, -1);
        }
        return;
    }
    u32 e = find_entry(c, L, -1);
    if (e == 0) return;  // all eight follow already
    FR::state.set(c, e, FR::ST_FOLLOW);
    FR::follower.set(c, e, follower);
    FR::leader.set(c, e, leader);
    FR::headMotion.set(c, e, -1);
}

void FMAP_NpcFollowOff_body(EeCtx* c, const NpcLayout& L) {
    if (u32 e = find_entry(c, L, arg<s16>(c, 0))) FR::state.set(c, e, FR::ST_ENDING);
}

void FMAP_chkNpcFollow_body(EeCtx* c, const NpcLayout& L) {
    u32 e = find_entry(c, L, arg<s16>(c, 0));
    ret(c, e && FR::state.get(c, e) != FR::ST_ENDING ? 1 : 0);
}

void FMAP_chkNpcFollowIsEnd_body(EeCtx* c, const NpcLayout& L) {
    u32 e = find_entry(c, L, NR::id.get(c, arg(c, 0)));
    ret(c, e == 0 || FR::state.get(c, e) >= FR::ST_SETTLED ? 1 : 0);
}

void FMAP_setNpcFollowOnNpc_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_setNpcFollowOnNpc);
    u32 r = arg(c, 0), leader = arg(c, 1);
    call(c, self, L.at(c, L.FMAP_NpcFollowOn), (u32)(s32)NR::id.get(c, r), leader);
}
void FMAP_setNpcFollowOffNpc_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_setNpcFollowOffNpc);
    call(c, self, L.at(c, L.FMAP_NpcFollowOff), (u32)(s32)NR::id.get(c, arg(c, 0)));
}

// Hooks the neck callback onto the follower's B3D model for this frame.
void hook_neck(EeCtx* c, const NpcLayout& L, u32 self, u32 e, u32 fm) {
    s32 slot = MR::modelHandle.get(c, fm);
    FR::modelSlot.set(c, e, slot);
    u32 m = call<u32>(c, self, addr_of::B3D_GetModel, (u32)slot);
    if (m && B3DModel::preRenderCB.get(c, m) == 0) B3DModel::preRenderCB.set(c, m, L.at(c, L.FMAP_NpcNeckCallback));
}

s32 neck_motion_stat(EeCtx* c, const NpcLayout& L, u32 self, s16 follower) {
    return call<s32>(c, self, L.at(c, L.FMAP_statNeckModel), (u32)(s32)follower);
}
void play_neck_motion(EeCtx* c, const NpcLayout& L, u32 self, u32 npc, s16 motion) {
    call(c, self, L.at(c, L.FMAP_playNeckModel), (u32)(s32)NR::id.get(c, npc), (u32)(s32)motion);
}

// States 2 and 3: the head turns toward the leader.
void follow(EeCtx* c, const NpcLayout& L, u32 self, u32 area, u32 e, u32 fm) {
    s16 follower = FR::follower.get(c, e);
    u32 npc = npc_find(c, L, self, area, follower, -1);
    u32 lm = npc_model_rec(c, L, self, area, FR::leader.get(c, e));
    if (npc == 0 || lm == 0) return;
    float t = npc_heading_toward(c, L, self, fpu_sub(MR::x.get(c, lm), MR::x.get(c, fm)),
                                 fpu_sub(MR::z.get(c, lm), MR::z.get(c, fm)));
    float r = fpu_sub(t, MR::ry.get(c, fm));
    float d = npc_angle_diff(c, L, self, 0.0f, r);
    if (NR::headBuf.get(c, npc) == -1) {
        float angle = FR::headAngle.get(c, e), h;
        if (-DEAD_ZONE < d && d < DEAD_ZONE) {
            h = npc_turn_to(c, L, self, angle, 0.0f, HEAD_STEP);
        } else {
            h = npc_turn_to(c, L, self, angle, r, HEAD_STEP);
            h = h < -HEAD_LIMIT ? -HEAD_LIMIT : h > HEAD_LIMIT ? HEAD_LIMIT : h;
        }
        if (h == angle) FR::state.set(c, e, FR::ST_SETTLED);
        FR::headAngle.set(c, e, h);
        return hook_neck(c, L, self, e, fm);
    }
    s16 motion = HEAD_FRONT;
    if (d > DEAD_ZONE) motion = HEAD_ONE_SIDE;
    if (d < -DEAD_ZONE) motion = HEAD_OTHER_SIDE;
    if (FR::headMotion.get(c, e) != motion && neck_motion_stat(c, L, self, follower) == 0) {
        play_neck_motion(c, L, self, npc, motion);
        FR::headMotion.set(c, e, motion);
    }
    if (neck_motion_stat(c, L, self, follower) == 0) FR::state.set(c, e, FR::ST_SETTLED);
}

// State 4: the head comes back to the front, then the entry is freed.
void end_follow(EeCtx* c, const NpcLayout& L, u32 self, u32 area, u32 e, u32 fm) {
    s16 follower = FR::follower.get(c, e);
    // Without its NPC record the follower has no head to bring back.
    if (u32 npc = npc_find(c, L, self, area, follower, -1)) {
        if (NR::headBuf.get(c, npc) == -1) {
            float h = npc_turn_to(c, L, self, FR::headAngle.get(c, e), 0.0f, HEAD_STEP);
            FR::headAngle.set(c, e, h);
            if (h != 0.0f) return hook_neck(c, L, self, e, fm);
        } else {
            if (FR::headMotion.get(c, e) != -1) {
                play_neck_motion(c, L, self, npc, HEAD_FRONT);
                FR::headMotion.set(c, e, -1);
            }
            if (neck_motion_stat(c, L, self, follower) != 0) return;
        }
    }
    FR::follower.set(c, e, -1);
    FR::state.set(c, e, FR::ST_ENDED);
}

void FMAP_NpcNeckLookUpdate_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_NpcNeckLookUpdate);
    u32 area = npc_area(c, L, self);
    for (u32 i = 0; i < FR::COUNT; i++) {
        u32 e = entry(c, L, i);
        s16 follower = FR::follower.get(c, e);
        if (follower == -1) continue;
        u32 fm = npc_model_rec(c, L, self, area, follower);
        if (fm == 0) {
            FR::follower.set(c, e, -1);
            continue;
        }
        if (MR::modelHandle.get(c, fm) == -1) continue;
        s8 state = FR::state.get(c, e);
        if (state == FR::ST_RESTART) {
            FR::headAngle.set(c, e, 0.0f);
            FR::state.set(c, e, FR::ST_FOLLOW);
            state = FR::ST_FOLLOW;
        }
        if (state == FR::ST_FOLLOW || state == FR::ST_SETTLED) follow(c, L, self, area, e, fm);
        else if (state == FR::ST_ENDING) end_follow(c, L, self, area, e, fm);
        preempt(c);
    }
}

// The render callback: turns the neck node (node 1) of the model by the
// head angle of its follow entry and hands the new world matrices to the
// skinned mesh. The hook lasts one drawing.
void FMAP_NpcNeckCallback_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_NpcNeckCallback);
    s16 slot = arg<s16>(c, 0);
    u32 m = call<u32>(c, self, addr_of::B3D_GetModel, (u32)(s32)slot);
    if (m == 0) return;
    B3DModel::preRenderCB.set(c, m, 0);
    u32 e = 0;
    for (u32 i = 0; i < FR::COUNT && e == 0; i++)
        if (FR::modelSlot.get(c, entry(c, L, i)) == slot) e = entry(c, L, i);
    if (e == 0) return;
    u32 frame = call<u32>(c, self, addr_of::B3D_ModelGetFrame, (u32)(s32)slot, 1u);
    u32 mat = frame + RwFrame::modelling;
    float angle = FR::headAngle.get(c, e);
    {
        GuestFrame f(c, 128, 16);
        u32 a = f.addr(0), b = f.addr(64);
        call(c, self, dll_main_calls.sceVu0UnitMatrix, a);
        for (u32 row = 0; row < 3; row++)
            copy_words(c, a + 16 * row, mat + 16 * row, 12);
        call(c, self, dll_main_calls.sceVu0UnitMatrix, b);
        call(c, self, dll_main_calls.sceVu0RotMatrixX, b, b, angle);
        call(c, self, dll_main_calls.sceVu0MulMatrix, a, a, b);
        for (u32 row = 0; row < 3; row++)
            copy_words(c, mat + 16 * row, a + 16 * row, 12);
    }
    call(c, self, addr_of::B3D_MatrixUpdate, mat);
    call(c, self, addr_of::RwFrameGetLTM, RpClump::frame.get(c, B3DModel::clump.get(c, m)));
    u32 h = B3DModel::hierarchy.get(c, m);
    s32 nodes = RpHAnimHierarchy::numNodes.get(c, h);
    for (s32 i = 0; i < nodes; i++) {
        u32 node = RpHAnimHierarchy::pNodeInfo.get(c, h) + RP_HANIM_NODE_SIZE * (u32)i;
        s32 index = call<s32>(c, self, addr_of::RpHAnimIDGetIndex, h, (u32)RpHAnimNodeInfo::nodeID.get(c, node));
        // A node id the hierarchy does not know has no matrix to take it.
        if (index < 0 || index >= nodes) continue;
        u32 ltm = RpHAnimNodeInfo::pFrame.get(c, node) + RwFrame::ltm;
        u32 to = RpHAnimHierarchy::pMatrixArray.get(c, h) + 64u * (u32)index;
        copy_words(c, to, ltm, 64);
        preempt(c);
    }
}

template <const NpcLayout& L>
constexpr LayoutFunc follow_funcs[] = {
    {&L.FMAP_setNpcFollowOnNpc, 36, layout_entry<L, FMAP_setNpcFollowOnNpc_body>},
    {&L.FMAP_setNpcFollowOffNpc, 28, layout_entry<L, FMAP_setNpcFollowOffNpc_body>},
    {&L.FMAP_chkNpcFollowIsEnd, 84, layout_entry<L, FMAP_chkNpcFollowIsEnd_body>},
    {&L.FMAP_NpcFollowInit, 60, layout_entry<L, FMAP_NpcFollowInit_body>},
    {&L.FMAP_chkNpcFollow, 92, layout_entry<L, FMAP_chkNpcFollow_body>},
    {&L.FMAP_NpcFollowOn, 196, layout_entry<L, FMAP_NpcFollowOn_body>},
    {&L.FMAP_NpcFollowOff, 112, layout_entry<L, FMAP_NpcFollowOff_body>},
    {&L.FMAP_NpcNeckLookUpdate, 980, layout_entry<L, FMAP_NpcNeckLookUpdate_body>},
    {&L.FMAP_NpcNeckCallback, 536, layout_entry<L, FMAP_NpcNeckCallback_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(follow, "the NPC follow table and head turning", follow_funcs, npc);
