// The NPC data interface: finding an NPC record of the current area and
// reading or setting its display bit, position, rotation, turning,
// animation and model, its collision test, and the release of an NPC chain
// node's slots and face buffers when the node is deleted.
//
// Every routine given a record address of 0 returns 0 and does nothing; a
// record of kind 3 or more (no NPC) is never changed.
#include "game/fmap/npc/npc_records.h"
#include "game/fmap/npc/npc_rows.h"

namespace {
using Rec = FMAP_NpcRec;
using Node = FMAP_NpcChunk;

// The face buffers the NPC step hands out: 24 head and 24 blink buffers.
constexpr s32 FACE_BUFFERS = 24;
// Record kinds 0-2 are NPC records, kind 3 an 8-byte record that is no NPC.
constexpr u16 SHORT_KIND = 3;
// +4: the NPC number in bits 0-14 and the hidden bit.
constexpr u16 HIDDEN = 0x8000, NPC_NO = 0x7FFF;
// Flags at +60: the height mode, turning toward the look-at target, placed
// by a command.
constexpr u16 F_ZMODE = FMAP_NpcFlag::ZMODE, F_LOOK = FMAP_NpcFlag::TURN, F_PLACED = FMAP_NpcFlag::PLACED;

bool is_npc(EeCtx* c, u32 rec) { return Rec::kind.get(c, rec) < SHORT_KIND; }

// The current area's NPC chain, with a field task and an area assumed.
u32 area_npc_chain(EeCtx* c, const NpcLayout& L, u32 self) {
    return FMAP_AreaDir::npcList.get(c, fmap_area_dir(c, L, self, fmap_task_work(c, L)));
}

void FMAP_getNpcData_body(EeCtx* c, const NpcLayout& L) {
    s32 no = arg<s16>(c, 0), scene = arg<s16>(c, 1), model = arg<s16>(c, 2);
    const u32 self = L.at(c, L.FMAP_getNpcData);
    u32 task = fmap_task_rec(c, L);
    if (task == 0) return ret(c, 0u);
    if (FMAP_TaskWork::areaHandle.get(c, ld<u32>(c, task + 4)) == 0) return ret(c, 0u);
    ret(c, call<u32>(c, self, L.at(c, L.FMAP_SerchChunkID), area_npc_chain(c, L, self), no, scene, model, -1));
}

// Hides (a1 = 0) or shows the NPC; 1 when it was hidden before.
void FMAP_setNpcDisp_body(EeCtx* c, const NpcLayout&) {
    u32 rec = arg(c, 0);
    u32 show = arg(c, 1);
    if (rec == 0 || !is_npc(c, rec)) return ret(c, 0);
    u16 v = Rec::condFlags.get(c, rec);
    s32 old = (v & HIDDEN) ? 1 : 0;
    Rec::condFlags.set(c, rec, show == 0 ? (u16)(v | HIDDEN) : (u16)(v & NPC_NO));
    ret(c, old);
}

void set_npc_pos(EeCtx* c, bool set_y) {
    u32 rec = arg(c, 0);
    if (rec == 0) return ret(c, 0);
    if (!is_npc(c, rec)) return;
    Rec::x.set(c, rec, farg(c, 0));
    if (set_y) Rec::y.set(c, rec, farg(c, 1));
    Rec::z.set(c, rec, farg(c, set_y ? 2 : 1));
    Rec::flags.set(c, rec, (u16)(Rec::flags.get(c, rec) | F_PLACED));
}
void FMAP_setNpcXYZ_body(EeCtx* c, const NpcLayout&) { set_npc_pos(c, true); }
void FMAP_setNpcXZ_body(EeCtx* c, const NpcLayout&) { set_npc_pos(c, false); }

// Writes f12 to one float field of an NPC record.
void set_npc_float(EeCtx* c, Field<float> f) {
    u32 rec = arg(c, 0);
    if (rec == 0) return ret(c, 0);
    if (is_npc(c, rec)) f.set(c, rec, farg(c, 0));
}
void FMAP_setNpcY_body(EeCtx* c, const NpcLayout&) { set_npc_float(c, Rec::y); }
void FMAP_setNpcRotetoY_body(EeCtx* c, const NpcLayout&) { set_npc_float(c, Rec::heading); }

void FMAP_setNpcRoteto_body(EeCtx* c, const NpcLayout&) {
    u32 rec = arg(c, 0);
    if (rec == 0) return ret(c, 0);
    if (!is_npc(c, rec)) return;
    for (u32 i = 0; i < 3; i++) Rec::rot.set(c, rec, i, farg(c, (int)i));
}

void FMAP_setNpcZmode_body(EeCtx* c, const NpcLayout&) {
    u32 rec = arg(c, 0);
    u32 on = arg(c, 1);
    if (rec == 0) return ret(c, 0);
    if (is_npc(c, rec)) {
        u16 f = Rec::flags.get(c, rec);
        Rec::flags.set(c, rec, on == 0 ? (u16)(f & ~F_ZMODE) : (u16)(f | F_ZMODE));
    }
    ret(c, 1);
}

// Three floats of the record to the addresses in a1..a3 that are not 0.
void get_npc_floats(EeCtx* c, Field<float> first) {
    u32 rec = arg(c, 0);
    if (rec == 0) return ret(c, 0);
    if (is_npc(c, rec))
        for (u32 i = 0; i < 3; i++)
            if (u32 out = arg(c, 1 + (int)i)) st<float>(c, out, first.get(c, rec, i));
    ret(c, 1);
}
void FMAP_getNpcXYZ_body(EeCtx* c, const NpcLayout&) { get_npc_floats(c, Rec::pos); }
void FMAP_getNpcRoteto_body(EeCtx* c, const NpcLayout&) { get_npc_floats(c, Rec::rot); }

// Turns the heading toward `target` by at most `step`; 1 when it changed.
s32 turn_to(EeCtx* c, const NpcLayout& L, u32 self, u32 rec, float target, float step) {
    float old = Rec::heading.get(c, rec);
    float h = call<float>(c, self, L.at(c, L.FMAP_AngleTurnTo), old, target, step);
    if (h == old) return 0;
    Rec::heading.set(c, rec, h);
    return 1;
}

// The heading from heading 0 toward (dx, dy, dz), through a vector on the
// guest stack.
float heading_toward(EeCtx* c, const NpcLayout& L, u32 self, float dx, float dy, float dz) {
    GuestFrame f(c, 16);
    u32 d = f.addr(0);
    st<float>(c, d, dx);
    st<float>(c, d + 4, dy);
    st<float>(c, d + 8, dz);
    st<float>(c, d + 12, 1.0f);
    return call<float>(c, self, L.at(c, L.FMAP_calcVectorAngle), L.at(c, L.FMAP_headingRefVec), d);
}

void FMAP_calcNpcRotetoYV_body(EeCtx* c, const NpcLayout& L) {
    u32 rec = arg(c, 0), target = arg(c, 1);
    float step = farg(c, 0);
    const u32 self = L.at(c, L.FMAP_calcNpcRotetoYV);
    if (rec == 0) return ret(c, 0);
    if (!is_npc(c, rec)) return ret(c, 1);
    float t = heading_toward(c, L, self, fpu_sub(ld<float>(c, target), Rec::x.get(c, rec)),
                             fpu_sub(ld<float>(c, target + 4), Rec::y.get(c, rec)),
                             fpu_sub(ld<float>(c, target + 8), Rec::z.get(c, rec)));
    ret(c, turn_to(c, L, self, rec, t, step));
}

void FMAP_calcNpcRotetoYR_body(EeCtx* c, const NpcLayout& L) {
    u32 rec = arg(c, 0);
    float target = farg(c, 0), step = farg(c, 1);
    if (rec == 0) return ret(c, 0);
    if (!is_npc(c, rec)) return ret(c, 1);
    ret(c, turn_to(c, L, L.at(c, L.FMAP_calcNpcRotetoYR), rec, target, step));
}

// The rotation with the heading toward the look-at target while the NPC
// turns toward it; the stored heading stays as it is.
void FMAP_getNpcRoteto2_body(EeCtx* c, const NpcLayout& L) {
    u32 rec = arg(c, 0), rx = arg(c, 1), ry = arg(c, 2), rz = arg(c, 3);
    const u32 self = L.at(c, L.FMAP_getNpcRoteto2);
    if (rec == 0) return ret(c, 0);
    if (!is_npc(c, rec)) return ret(c, 1);
    if (rx) st<float>(c, rx, Rec::rot.get(c, rec, 0));
    if (rz) st<float>(c, rz, Rec::rot.get(c, rec, 2));
    float h = Rec::heading.get(c, rec);
    if (Rec::flags.get(c, rec) & F_LOOK) {
        s16 target = Rec::lookTarget.get(c, rec);
        float x = Rec::x.get(c, rec), z = Rec::z.get(c, rec);
        if (target == -2) {
            h = Rec::lookHeading.get(c, rec);
        } else if (target == -1) {
            h = heading_toward(c, L, self, fpu_sub(Rec::lookX.get(c, rec), x), 0.0f,
                               fpu_sub(Rec::lookZ.get(c, rec), z));
        } else {
            u32 other = call<u32>(c, self, L.at(c, L.FMAP_SerchChunkID), area_npc_chain(c, L, self), -1,
                                  (s32)target, -1, -1);
            if (other)
                h = heading_toward(c, L, self, fpu_sub(Rec::x.get(c, other), x), 0.0f,
                                   fpu_sub(Rec::z.get(c, other), z));
        }
    }
    if (ry) st<float>(c, ry, h);
    ret(c, 1);
}

// The animation shown: the incoming one while a fade runs, else the main one.
s16 shown_anime(EeCtx* c, u32 rec) {
    const u32 a = rec + Rec::anime;
    s16 next = FMAP_AnimeState::nextMotion.get(c, a);
    return next != -1 ? next : FMAP_AnimeState::motion.get(c, a);
}

void FMAP_setNpcAnime_body(EeCtx* c, const NpcLayout& L) {
    u32 rec = arg(c, 0);
    s16 anime = arg<s16>(c, 1);
    u32 restart = arg(c, 2);
    float speed = farg(c, 0), blend = farg(c, 1);
    if (rec == 0 || !is_npc(c, rec)) return ret(c, 0);
    s16 prev = shown_anime(c, rec);
    Rec::reqAnim.set(c, rec, anime);
    call(c, L.at(c, L.FMAP_setNpcAnime), L.at(c, L.FMAP_setAnimeBlend), rec + Rec::anime, (s32)anime, restart, speed,
         blend);
    Rec::ackAnim.set(c, rec, anime);
    ret(c, (s32)prev);
}

void FMAP_getNpcAnime_body(EeCtx* c, const NpcLayout&) {
    u32 rec = arg(c, 0);
    if (rec == 0 || !is_npc(c, rec)) return ret(c, 0);
    ret(c, (s32)shown_anime(c, rec));
}

// Kinds 0 and 1 only: a kind-2 record's animation state is not read.
void FMAP_chkNpcAnimeIsEnd_body(EeCtx* c, const NpcLayout&) {
    u32 rec = arg(c, 0);
    if (rec == 0 || Rec::kind.get(c, rec) > 1) return ret(c, 0);
    ret(c, (s32)(FMAP_AnimeState::flags.get(c, rec + Rec::anime) & 1));
}

void FMAP_setNpcModel_body(EeCtx* c, const NpcLayout&) {
    u32 rec = arg(c, 0);
    s16 model = arg<s16>(c, 1);
    if (rec == 0 || !is_npc(c, rec)) return ret(c, 0);
    s16 prev = Rec::id.get(c, rec);
    Rec::id.set(c, rec, model);
    ret(c, (s32)prev);
}

void FMAP_getNpcModel_body(EeCtx* c, const NpcLayout&) {
    u32 rec = arg(c, 0);
    if (rec == 0 || !is_npc(c, rec)) return ret(c, 0);
    ret(c, (s32)Rec::id.get(c, rec));
}

// 1 once the NPC's model stands in the area's model chain.
void FMAP_chkNpcLoadIsEnd_body(EeCtx* c, const NpcLayout& L) {
    u32 rec = arg(c, 0);
    const u32 self = L.at(c, L.FMAP_chkNpcLoadIsEnd);
    if (rec == 0 || !is_npc(c, rec)) return ret(c, 0);
    u32 area = fmap_area_dir(c, L, self, fmap_task_work(c, L));
    u32 m = call<u32>(c, self, L.at(c, L.FMAP_MdlSerch), FMAP_AreaDir::modelList.get(c, area), -1,
                      (s32)Rec::id.get(c, rec), (s32)Rec::slotFirst.get(c, rec));
    ret(c, m != 0 ? 1 : 0);
}

void FMAP_chkNpcAtari_body(EeCtx* c, const NpcLayout& L) {
    u32 rec = arg(c, 0), height = arg(c, 1);
    if (rec == 0) return ret(c, 0);
    GuestFrame f(c, 16);
    u32 p = f.addr(0);
    for (u32 i = 0; i < 3; i++) st<float>(c, p + 4 * i, farg(c, (int)i));
    st<float>(c, p + 12, 1.0f);
    s32 hit = call<s32>(c, L.at(c, L.FMAP_chkNpcAtari), L.at(c, L.FMAP_chkMapAtari), p, rec, height, 3u);
    ret(c, hit != 0 ? 1 : 0);
}

// Gives back the slots and face buffers of each NPC record of the node. A
// slot release may free map data, the node included, so every field is
// read afresh from guest memory. A face-buffer index outside 0-23 names no
// buffer; the blink buffer goes back to the blink table, never to the head
// tables, whose entry of the same index another NPC may hold.
void FMAP_NpcDelete_body(EeCtx* c, const NpcLayout& L) {
    u32 node = arg(c, 0);
    const u32 self = L.at(c, L.FMAP_NpcDelete);
    if (node == 0) return ret(c, 0);
    // A release: no file, no Vrek model, no set-up argument (the slot
    // request reads all four; a Vrek id left over in a2 would start one).
    auto release = [&](s32 slot) { call(c, self, L.at(c, L.FMAP_setObjSlot), slot, -1, -1, -1); };
    s32 count = Node::count.get(c, node);
    u32 rec = node + Node::records;
    for (s32 i = 0; i < count; i++) {
        preempt(c);
        u16 kind = Rec::kind.get(c, rec);
        if (kind == SHORT_KIND) {
            rec += Rec::SHORT_SIZE;
            continue;
        }
        if (kind > SHORT_KIND) break;
        s8 first = Rec::slotFirst.get(c, rec);
        if (first != -1) {
            for (s32 j = 0; j < Rec::slotCount.get(c, rec); j++) release((s16)(first + j));
            Rec::slotFirst.set(c, rec, -1);
        }
        const u32 a = rec + Rec::anime;
        if (s16 s = FMAP_AnimeState::loadSlot.get(c, a); s != -1) release(s);
        if (s16 s = FMAP_AnimeState::nextLoadSlot.get(c, a); s != -1) release(s);
        s16 head = Rec::headBuf.get(c, rec);
        if (0 <= head && head < FACE_BUFFERS) {
            u32 buf = call<u32>(c, self, L.at(c, L.HFaceAnimGetBuf), (s32)head);
            st<u32>(c, buf + 28, 0);
            st<u8>(c, L.pair(c, L.FMAP_neckSlotTbl_hi, L.FMAP_neckSlotTbl_lo) + (u32)head, 0);
            Rec::headBuf.set(c, rec, -1);
        }
        s16 blink = Rec::blinkBuf.get(c, rec);
        if (0 <= blink && blink < FACE_BUFFERS) {
            st<u8>(c, L.at(c, L.FMAP_npcBlinkFaceUsed) + (u32)blink, 0);
            Rec::blinkBuf.set(c, rec, -1);
        }
        rec += Rec::SIZE;
    }
}

template <const NpcLayout& L>
constexpr LayoutFunc npc_data_funcs[] = {
    {&L.FMAP_getNpcData, 152, layout_entry<L, FMAP_getNpcData_body>},
    {&L.FMAP_setNpcDisp, 72, layout_entry<L, FMAP_setNpcDisp_body>},
    {&L.FMAP_setNpcLink, 72, layout_entry<L, FMAP_setNpcDisp_body>},
    {&L.FMAP_setNpcXYZ, 60, layout_entry<L, FMAP_setNpcXYZ_body>},
    {&L.FMAP_setNpcXZ, 60, layout_entry<L, FMAP_setNpcXZ_body>},
    {&L.FMAP_setNpcY, 40, layout_entry<L, FMAP_setNpcY_body>},
    {&L.FMAP_setNpcZmode, 68, layout_entry<L, FMAP_setNpcZmode_body>},
    {&L.FMAP_getNpcXYZ, 92, layout_entry<L, FMAP_getNpcXYZ_body>},
    {&L.FMAP_setNpcRoteto, 52, layout_entry<L, FMAP_setNpcRoteto_body>},
    {&L.FMAP_setNpcRotetoY, 40, layout_entry<L, FMAP_setNpcRotetoY_body>},
    {&L.FMAP_calcNpcRotetoYV, 204, layout_entry<L, FMAP_calcNpcRotetoYV_body>},
    {&L.FMAP_calcNpcRotetoYR, 120, layout_entry<L, FMAP_calcNpcRotetoYR_body>},
    {&L.FMAP_getNpcRoteto, 92, layout_entry<L, FMAP_getNpcRoteto_body>},
    {&L.FMAP_getNpcRoteto2, 368, layout_entry<L, FMAP_getNpcRoteto2_body>},
    {&L.FMAP_setNpcAnime, 128, layout_entry<L, FMAP_setNpcAnime_body>},
    {&L.FMAP_getNpcAnime, 56, layout_entry<L, FMAP_getNpcAnime_body>},
    {&L.FMAP_chkNpcAnimeIsEnd, 52, layout_entry<L, FMAP_chkNpcAnimeIsEnd_body>},
    {&L.FMAP_setNpcModel, 60, layout_entry<L, FMAP_setNpcModel_body>},
    {&L.FMAP_getNpcModel, 44, layout_entry<L, FMAP_getNpcModel_body>},
    {&L.FMAP_chkNpcLoadIsEnd, 116, layout_entry<L, FMAP_chkNpcLoadIsEnd_body>},
    {&L.FMAP_chkNpcAtari, 80, layout_entry<L, FMAP_chkNpcAtari_body>},
    {&L.FMAP_NpcDelete, 416, layout_entry<L, FMAP_NpcDelete_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(npc_data, "the NPC data interface", npc_data_funcs, npc);
