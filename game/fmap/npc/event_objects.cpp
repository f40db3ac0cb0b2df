// Event objects: the characters, NPC bodies, ships, cockpits and animations
// a map event brings into the current area by id. A preload asks the
// prefetch for the object's files ahead of time, a creation adds its NPC
// record to the area or loads its file into an object slot, and a deletion
// takes its records out again. Each of the three picks its rule by the id's
// kind through a table of rule addresses in the image's data.
#include "game/fmap/field/field_records.h"
#include "game/fmap/npc/npc_rows.h"

using A = FMAP_AreaDir;
using M = FMAP_ModelRec;
using N = FMAP_NpcChunk;
using R = FMAP_NpcRec;

namespace {

constexpr s32 RULE_KINDS = 13;         // kinds 0..12 have a rule; 13 and -1 none
constexpr s32 KIND_SHIP = 10;
constexpr s16 SHIP_1 = 741, SHIP_2 = 740;
constexpr s32 ANIME_FIRST = 5000;      // the animation file table's first id
constexpr s32 TEMPLATE_SIZE = 224;     // NPC chain node head and one record
constexpr u32 TEMPLATE_REC = 52;       // the record inside the template
constexpr s16 LAST_CHARACTER = 313;    // ids 1..313 stand in their basic motion 2
constexpr s16 STANDING_MOTION = 2;
constexpr s16 PAIR_END = -1;
constexpr s16 PAIR_HIGH_IDS = 2154;    // unpaired ids above this take file index 1
constexpr s16 FIXED_FILE_A = 25468, FIXED_FILE_B = 20179;
constexpr float SHIP_BODY = 17.0f, SHIP_REACH = 18.0f;

s32 id_kind(EeCtx* c, const NpcLayout& L, u32 self, s16 id) {
    return call<s32>(c, self, L.at(c, L.FMAP_ChkID), (s32)id);
}
// The rule of a kind in 0..12 from one of the three rule tables; 0 for a
// kind without a rule.
u32 rule_of(EeCtx* c, const NpcLayout& L, const Off& table, s32 kind) {
    if (kind < 0 || kind >= RULE_KINDS) return 0;
    return jump_word(c, L.at(c, table), (u32)kind);
}
u32 area_of(EeCtx* c, const NpcLayout& L, u32 self) { return fmap_area_dir(c, L, self, fmap_task_work(c, L)); }
// The area's first NPC record whose model id is `id`, 0 when none.
u32 npc_by_model(EeCtx* c, const NpcLayout& L, u32 self, u32 area, s16 id) {
    return call<u32>(c, self, L.at(c, L.FMAP_SerchChunkID), ld<u32>(c, area + A::npcList.off), -1, -1, (s32)id, -1);
}
void request(EeCtx* c, const NpcLayout& L, u32 self, s16 file, s8 mode) {
    call(c, self, L.at(c, L.FMAP_sakiyomiRegist), (s32)file, (s32)mode);
}
s16 table_s16(EeCtx* c, u32 table, s32 index) { return ld<s16>(c, table + 2 * (u32)index); }
// The animation file table: the one the object slots' motion loader reads.
u32 anime_file_tbl(EeCtx* c, const NpcLayout& L) { return L.pair(c, L.FMAP_motionFileTbl_hi, L.FMAP_motionFileTbl_lo); }

// The file index of an NPC body: its pair in the pair table, else 1 for
// the high ids and 0 for the others.
s16 pair_file_index(EeCtx* c, const NpcLayout& L, s16 id) {
    for (u32 p = L.at(c, L.FMAP_npcModelPairTbl);; p += 4) {
        s16 key = ld<s16>(c, p);
        if (key == PAIR_END) break;
        if (key == id) return ld<s16>(c, p + 2);
        preempt(c);
    }
    return id > PAIR_HIGH_IDS ? 1 : 0;
}

// The cockpit's entry {first file, second file or -1} in the cockpit file
// table; the cockpit number is looked up afresh for each use.
u32 cockpit_entry(EeCtx* c, const NpcLayout& L, u32 self, s16 id) {
    s16 n = call<s16>(c, self, L.at(c, L.FMAP_getCokpitID), (s32)id);
    return L.at(c, L.FMAP_cockpitModelFileTbl) + 4 * (u32)(s32)n;
}

// The NPC rule of a creation: an NPC record for the id unless the area has
// one, and a ship's body sizes.
void create_npc(EeCtx* c, const NpcLayout& L, u32 self, s16 id) {
    u32 area = area_of(c, L, self);
    if (npc_by_model(c, L, self, area, id) == 0) {
        u32 t = L.at(c, L.FMAP_ObjNpcTemplate);
        R::id.set(c, t + TEMPLATE_REC, id);
        R::key.set(c, t + TEMPLATE_REC, id);
        s16 motion = -1;
        if (id >= 1 && id <= LAST_CHARACTER)
            motion = call<s16>(c, self, L.at(c, L.FMAP_getMotionNo), (s32)id, (s32)STANDING_MOTION);
        R::reqAnim.set(c, t + TEMPLATE_REC, motion);
        R::standAnim.set(c, t + TEMPLATE_REC, motion);
        // The record registration copies the template into a new node at
        // the head of the area's NPC chain.
        call(c, self, L.at(c, L.FMAP_setupArea), t, TEMPLATE_SIZE, -1, (s32)id);
    }
    if (id_kind(c, L, self, id) != KIND_SHIP) return;
    u32 rec = npc_by_model(c, L, self, area, id);
    if (rec != 0 && (id == SHIP_1 || id == SHIP_2)) {
        R::bodyRadius.set(c, rec, SHIP_BODY);
        R::radius.set(c, rec, SHIP_REACH);
    }
}

// The slot rule of a creation: the animation's file into a free object
// slot. With every slot taken nothing is created.
void create_in_slot(EeCtx* c, const NpcLayout& L, u32 self, s16 id) {
    s16 slot = call<s16>(c, self, L.at(c, L.FMAP_getFreeObjSlots), 1);
    if (slot == -1) {
        rt_log("fmap", "no object slot is free: object %d is not created", id);
        return;
    }
    s16 file = table_s16(c, anime_file_tbl(c, L), id - ANIME_FIRST);
    call(c, self, L.at(c, L.FMAP_setObjSlotFile), (s32)slot, (s32)file);
}

// The model-record rule of a deletion: every model record of the object.
// The last user of a slot gives the slot up (which takes the record with
// it); any other record leaves the chain on its own.
void delete_models(EeCtx* c, const NpcLayout& L, u32 self, u32 area, s16 id) {
    u32 head = area + A::modelList.off;
    for (u32 ref = ld<u32>(c, head); ref != 0;) {
        u32 rec = call<u32>(c, self, L.at(c, L.FMAP_maddressChk), ref);
        ref = M::next.get(c, rec);
        if (((u16)M::animId.get(c, rec) & 0x7FFF) != id) continue;  // +22: the record's object id
        s16 slot = M::owner.get(c, rec);
        if (call<s32>(c, self, L.at(c, L.FMAP_countObjSlotRef), (s32)slot) == 1) {
            call(c, self, L.at(c, L.FMAP_setObjSlotFile), (s32)slot, -1);
        } else {
            call(c, self, L.at(c, L.FMAP_unlinkChunk), head, rec);
            call(c, self, L.at(c, L.FMAP_delSceneModel), rec);
            call(c, self, L.at(c, L.FMAP_freeChunk), rec);
        }
        preempt(c);
    }
}

// The NPC rule of a deletion: the first NPC record of the object. A node
// holding nothing else leaves the chain; otherwise the record is hidden.
// A record of another type than 0..2 ends the look at its node.
void delete_npc(EeCtx* c, const NpcLayout& L, u32 self, u32 area, s16 id) {
    u32 head = area + A::npcList.off;
    for (u32 ref = ld<u32>(c, head); ref != 0;) {
        u32 node = call<u32>(c, self, L.at(c, L.FMAP_maddressChk), ref);
        ref = N::next.get(c, node);
        s32 count = N::count.get(c, node);
        u32 rec = node + N::records;
        for (s32 i = 0; i < count && R::kind.get(c, rec) <= 2; i++, rec += R::SIZE) {
            if (R::id.get(c, rec) != id) continue;
            if (N::counts.get(c, node) == 1) {
                call(c, self, L.at(c, L.FMAP_unlinkChunk), head, node);
                call(c, self, L.at(c, L.FMAP_NpcDelete), node);
                call(c, self, L.at(c, L.FMAP_freeChunk), node);
            } else {
                R::condFlags.set(c, rec, (u16)(R::condFlags.get(c, rec) | 0x8000));
            }
            return;
        }
        preempt(c);
    }
}

// The rules of the three operations, in the order of their labels. A rule
// table word is compared with these; a jump to one of the labels runs that
// rule alone, on the id (and mode) still in a0 (and a1).
using RuleLabel = const Off EventObjRows::*;
enum PreloadRule : u32 { P_CHARA, P_FIXED_A, P_SHIP, P_FIXED_B, P_INDEX, P_COCKPIT, P_ANIME, P_NONE };
constexpr RuleLabel PRELOAD_RULES[] = {&EventObjRows::FMAP_PreloadObj_58,  &EventObjRows::FMAP_PreloadObj_74,
                                       &EventObjRows::FMAP_PreloadObj_88,  &EventObjRows::FMAP_PreloadObj_a4,
                                       &EventObjRows::FMAP_PreloadObj_c4,  &EventObjRows::FMAP_PreloadObj_14c,
                                       &EventObjRows::FMAP_PreloadObj_1b8, &EventObjRows::FMAP_PreloadObj_1d8};
enum CreateRule : u32 { C_NPC, C_SLOT, C_NONE };
constexpr RuleLabel CREATE_RULES[] = {&EventObjRows::FMAP_CreateObjExec_50, &EventObjRows::FMAP_CreateObjExec_13c,
                                      &EventObjRows::FMAP_CreateObjExec_164};
enum DeleteRule : u32 { D_NPC, D_MODELS, D_NONE };
constexpr RuleLabel DELETE_RULES[] = {&EventObjRows::FMAP_DeleteObj_78, &EventObjRows::FMAP_DeleteObj_174,
                                      &EventObjRows::FMAP_DeleteObj_1f0};
// The rule whose label the table word is, -1 for any other word.
template <size_t N>
s32 rule_index(EeCtx* c, const NpcLayout& L, u32 to, const RuleLabel (&labels)[N]) {
    for (u32 k = 0; k < N; k++)
        if (to == L.label(c, L.*labels[k])) return (s32)k;
    return -1;
}

void preload_rule(EeCtx* c, const NpcLayout& L, u32 self, u32 rule, s16 id, s8 mode) {
    switch (rule) {
    case P_CHARA: request(c, L, self, table_s16(c, L.at(c, L.FMAP_npcModelFileTbl), id - 1), mode); break;
    case P_FIXED_A: request(c, L, self, FIXED_FILE_A, mode); break;
    case P_SHIP: request(c, L, self, table_s16(c, L.at(c, L.FMAP_shipModelFileTbl), id - SHIP_2), mode); break;
    case P_FIXED_B: request(c, L, self, FIXED_FILE_B, mode); break;
    case P_INDEX: {
        s16 index = pair_file_index(c, L, id);
        request(c, L, self, table_s16(c, L.at(c, L.FMAP_npcModelIdxFileTbl), index), mode);
        break;
    }
    case P_COCKPIT:
        request(c, L, self, ld<s16>(c, cockpit_entry(c, L, self, id)), mode);
        if (ld<s16>(c, cockpit_entry(c, L, self, id) + 2) != -1)
            request(c, L, self, ld<s16>(c, cockpit_entry(c, L, self, id) + 2), mode);
        break;
    case P_ANIME: request(c, L, self, table_s16(c, anime_file_tbl(c, L), id - ANIME_FIRST), mode); break;
    default: break;
    }
}

void FMAP_PreloadObj_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_PreloadObj);
    s16 id = arg<s16>(c, 0);
    s8 mode = arg<s8>(c, 1);
    u32 to = rule_of(c, L, L.FMAP_PreloadObjTbl, id_kind(c, L, self, id));
    if (to == 0) return;
    s32 rule = rule_index(c, L, to, PRELOAD_RULES);
    if (rule < 0) return jump(c, to);
    preload_rule(c, L, self, (u32)rule, id, mode);
}
template <u32 RULE>
void FMAP_PreloadObj_rule_body(EeCtx* c, const NpcLayout& L) {
    preload_rule(c, L, L.at(c, L.FMAP_PreloadObj), RULE, arg<s16>(c, 0), arg<s8>(c, 1));
}

void FMAP_CreateObj_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_CreateObj);
    s16 id = arg<s16>(c, 0);
    u32 task = fmap_task_rec(c, L);
    u32 work = task == 0 ? 0 : ld<u32>(c, task + 4);
    // Without the task, its work or an area the creation waits in the
    // queue. The area handle itself says whether an area is loaded: the
    // chunk look-up never answers 0.
    if (work != 0 && (s16)FMAP_TaskWork::areaHandle.get(c, work) != 0) {
        call(c, self, L.at(c, L.FMAP_CreateObjExec), (s32)id);
        return;
    }
    u32 count = L.pair(c, L.FMAP_createObjCnt_hi, L.FMAP_createObjCnt_lo);
    u32 list = L.pair(c, L.FMAP_createObjList_hi, L.FMAP_createObjList_lo);
    u16 n = ld<u16>(c, count);
    if ((u64)n + 1 > L.off(c, L.FMAP_createObjList_bytes) / 2) {
        rt_log("fmap", "the object creation queue is full at %u entries: object %d is not created", n, id);
        return;
    }
    st<s16>(c, list + 2 * (u32)n, id);
    st<u16>(c, count, (u16)(n + 1));
}

// A creation rule, then the flag that every creation sets.
void create_rule(EeCtx* c, const NpcLayout& L, u32 self, u32 rule, s16 id) {
    if (rule == C_NPC) create_npc(c, L, self, id);
    else if (rule == C_SLOT) create_in_slot(c, L, self, id);
    st<u8>(c, L.at(c, L.FMAP_ObjCreatedFlag), 1);
    ret(c, 1);
}

void FMAP_CreateObjExec_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_CreateObjExec);
    s16 id = arg<s16>(c, 0);
    u32 to = rule_of(c, L, L.FMAP_CreateObjExecTbl, id_kind(c, L, self, id));
    s32 rule = to == 0 ? (s32)C_NONE : rule_index(c, L, to, CREATE_RULES);
    if (rule < 0) return jump(c, to);
    create_rule(c, L, self, (u32)rule, id);
}
template <u32 RULE>
void FMAP_CreateObjExec_rule_body(EeCtx* c, const NpcLayout& L) {
    create_rule(c, L, L.at(c, L.FMAP_CreateObjExec), RULE, arg<s16>(c, 0));
}

void FMAP_CreateObjStatAll_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_CreateObjStatAll);
    ret(c, call<s32>(c, self, L.at(c, L.FMAP_chkModelLoadAll)));
}

void FMAP_countObjSlotRef_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_countObjSlotRef);
    s16 slot = arg<s16>(c, 0);
    u32 area = area_of(c, L, self);
    // The slot field lies at +20 in the chunks of four chains, at +24 in
    // those of the chain at +144.
    static constexpr struct {
        u32 head, slot_at;
    } CHAINS[] = {{A::modelList.off, 20}, {A::npcList.off, 20}, {A::atariList.off, 20}, {A::list140.off, 20},
                  {A::encountList.off, 24}};
    s32 count = 0;
    for (const auto& chain : CHAINS) {
        for (u32 ref = ld<u32>(c, area + chain.head); ref != 0;) {
            u32 e = call<u32>(c, self, L.at(c, L.FMAP_maddressChk), ref);
            if (ld<s16>(c, e + chain.slot_at) == slot) count++;
            ref = ld<u32>(c, e + 8);
            preempt(c);
        }
    }
    ret(c, count);
}

void delete_rule(EeCtx* c, const NpcLayout& L, u32 self, u32 area, u32 rule, s16 id) {
    if (rule == D_MODELS) delete_models(c, L, self, area, id);
    else if (rule == D_NPC) delete_npc(c, L, self, area, id);
}

void FMAP_DeleteObj_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_DeleteObj);
    s16 id = arg<s16>(c, 0);
    u32 area = area_of(c, L, self);
    u32 to = rule_of(c, L, L.FMAP_DeleteObjTbl, id_kind(c, L, self, id));
    if (to == 0) return;
    s32 rule = rule_index(c, L, to, DELETE_RULES);
    if (rule < 0) return jump(c, to);
    delete_rule(c, L, self, area, (u32)rule, id);
}
template <u32 RULE>
void FMAP_DeleteObj_rule_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_DeleteObj);
    delete_rule(c, L, self, area_of(c, L, self), RULE, arg<s16>(c, 0));
}

void FMAP_PreloadObjCancelAll_body(EeCtx* c, const NpcLayout& L) {
    call(c, L.at(c, L.FMAP_PreloadObjCancelAll), L.at(c, L.FMAP_readCancelAll));
}

template <const NpcLayout& L>
constexpr LayoutFunc event_object_funcs[] = {
    {&L.FMAP_PreloadObj, 500, layout_entry<L, FMAP_PreloadObj_body>},
    {&L.FMAP_CreateObj, 132, layout_entry<L, FMAP_CreateObj_body>},
    {&L.FMAP_CreateObjExec, 396, layout_entry<L, FMAP_CreateObjExec_body>},
    {&L.FMAP_CreateObjStatAll, 52, layout_entry<L, FMAP_CreateObjStatAll_body>},
    {&L.FMAP_countObjSlotRef, 508, layout_entry<L, FMAP_countObjSlotRef_body>},
    {&L.FMAP_DeleteObj, 540, layout_entry<L, FMAP_DeleteObj_body>},
    {&L.FMAP_PreloadObjCancelAll, 28, layout_entry<L, FMAP_PreloadObjCancelAll_body>},
    {&L.FMAP_PreloadObj_58, 0, layout_entry<L, FMAP_PreloadObj_rule_body<P_CHARA>>},
    {&L.FMAP_PreloadObj_74, 0, layout_entry<L, FMAP_PreloadObj_rule_body<P_FIXED_A>>},
    {&L.FMAP_PreloadObj_88, 0, layout_entry<L, FMAP_PreloadObj_rule_body<P_SHIP>>},
    {&L.FMAP_PreloadObj_a4, 0, layout_entry<L, FMAP_PreloadObj_rule_body<P_FIXED_B>>},
    {&L.FMAP_PreloadObj_c4, 0, layout_entry<L, FMAP_PreloadObj_rule_body<P_INDEX>>},
    {&L.FMAP_PreloadObj_14c, 0, layout_entry<L, FMAP_PreloadObj_rule_body<P_COCKPIT>>},
    {&L.FMAP_PreloadObj_1b8, 0, layout_entry<L, FMAP_PreloadObj_rule_body<P_ANIME>>},
    {&L.FMAP_PreloadObj_1d8, 0, layout_entry<L, FMAP_PreloadObj_rule_body<P_NONE>>},
    {&L.FMAP_CreateObjExec_50, 0, layout_entry<L, FMAP_CreateObjExec_rule_body<C_NPC>>},
    {&L.FMAP_CreateObjExec_13c, 0, layout_entry<L, FMAP_CreateObjExec_rule_body<C_SLOT>>},
    {&L.FMAP_CreateObjExec_164, 0, layout_entry<L, FMAP_CreateObjExec_rule_body<C_NONE>>},
    {&L.FMAP_DeleteObj_78, 0, layout_entry<L, FMAP_DeleteObj_rule_body<D_NPC>>},
    {&L.FMAP_DeleteObj_174, 0, layout_entry<L, FMAP_DeleteObj_rule_body<D_MODELS>>},
    {&L.FMAP_DeleteObj_1f0, 0, layout_entry<L, FMAP_DeleteObj_rule_body<D_NONE>>},
};
}  // namespace

MAP_IMAGES_REGISTER(event_object, "the event objects", event_object_funcs, npc);
