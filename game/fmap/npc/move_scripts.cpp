// The NPC movement scripts of the current area: the command-length step,
// binding and unbinding, the per-frame interpreter and the preload of the
// animations that scripts play. A script's binding (the model id of its NPC),
// wait counter and command offset live in its header in the loaded map data.
#include "game/fmap/npc/npc_lookup.h"
#include "game/fmap/npc/npc_records.h"

namespace {
using H = FMAP_IdoScriptHeader;
using NR = FMAP_NpcRec;
using TW = FMAP_TaskWork;

// In the command stream, 0 ends a chunk and 16 opens a script header. 240 ends a script's body,
// and 241 sends the script back to its first command.
constexpr u16 OP_END = 0, OP_HEADER = 16, OP_BODY_END = 240, OP_LOOP = 241;
constexpr u32 OPCODES = 246;  // opcodes of the length table; the others have length 0
constexpr u16 F_PLACED = FMAP_NpcFlag::PLACED, F_HOLD = FMAP_NpcFlag::HELD, HIDDEN = 0x8000;
constexpr u16 ANIME_ENDED = 0x0001;
constexpr u8 REQ_DOOR = 0x01, REQ_EVENT = 0x04;

// The five lengths of the length table, in the order of its labels.
constexpr u32 LABEL_LENGTHS[] = {20, 12, 4, 8, 0};
// Entry k pairs with LABEL_LENGTHS[k] and with the label body of template index k, so the three
// have to be reordered together.
constexpr Off NpcScriptRows::*LABELS[] = {&NpcScriptRows::FMAP_getIdoNextCmd_2c, &NpcScriptRows::FMAP_getIdoNextCmd_34,
                                         &NpcScriptRows::FMAP_getIdoNextCmd_3c, &NpcScriptRows::FMAP_getIdoNextCmd_44,
                                         &NpcScriptRows::FMAP_getIdoNextCmd_48};

// Returns the address of the command after `cmd`. The length table holds jump targets rather than
// lengths, so the target read for the opcode is matched against the five labels, and the index of
// the match selects the length: a match at index 1 gives cmd + 12.
void FMAP_getIdoNextCmd_body(EeCtx* c, const NpcLayout& L) {
    u32 cmd = arg(c, 0);
    u16 op = ld<u16>(c, cmd);
    // Opcode 245 is the last one looked up. From 246 on, the command's own address comes back,
    // which callers read as "no next command" and stop; without that test they would loop for
    // ever.
    if (op >= OPCODES) return ret(c, cmd);
    u32 to = jump_word(c, L.at(c, L.FMAP_idoCmdLenTbl), op);
    for (u32 k = 0; k < 5; k++)
        if (to == L.label(c, L.*LABELS[k])) return ret(c, cmd + LABEL_LENGTHS[k]);
    // A table word that matches no label is followed as an address instead of being turned into a
    // length.
    return jump(c, to);
}
// A length entered by the table's jump: the command is still in a0.
template <u32 K>
void FMAP_getIdoNextCmd_label_body(EeCtx* c, const NpcLayout&) {
    ret(c, arg(c, 0) + LABEL_LENGTHS[K]);
}

u32 work_area_word(EeCtx* c, const NpcLayout& L) { return (u32)TW::areaHandle.get(c, fmap_task_work(c, L)); }
// Guards the interpreter and the preload only. Binding and unbinding test just the area, so a
// script can be bound while the movement scripts are switched off; its animations are then not
// preloaded by that call.
bool scripts_forbidden(EeCtx* c, const NpcLayout& L) {
    u32 w = fmap_task_work(c, L);
    return (TW::mode.get(c, w) & TW::MODE_AUTO_OFF) != 0 || TW::areaHandle.get(c, w) == 0;
}

u32 next_cmd(EeCtx* c, const NpcLayout& L, u32 self, u32 cmd) {
    return call<u32>(c, self, L.at(c, L.FMAP_getIdoNextCmd), cmd);
}

// Calls visit(header) for every script header of the area, in chain and
// stream order. A command of length 0 ends its chunk's scan: stepping over
// it would never get further.
template <class Visit>
void for_each_header(EeCtx* c, const NpcLayout& L, u32 self, u32 area, Visit visit) {
    // Each reference in the chain is resolved to an address by FMAP_maddressChk before its
    // commands are read; a reference of 0 ends the chain.
    for (u32 ref = FMAP_AreaDir::list140.get(c, area); ref != 0;
         ref = call<u32>(c, self, L.at(c, L.FMAP_maddressNext), ref)) {
        u32 cmd = call<u32>(c, self, L.at(c, L.FMAP_maddressChk), ref) + FMAP_IdoScriptChunk::commands;
        for (;;) {
            u16 op = ld<u16>(c, cmd);
            // Ends this chunk only; the outer loop goes on with the next reference.
            if (op == OP_END) break;
            if (op == OP_HEADER) {
                // The visitor runs before the scan moves on, and it cannot stop the scan. Headers
                // are stepped over by their fixed size, while the body commands behind them go
                // through the length table until the next header turns up.
                visit(cmd);
                cmd += H::SIZE;
            } else {
                u32 next = next_cmd(c, L, self, cmd);
                if (next == cmd) break;
                cmd = next;
            }
            preempt(c);
        }
    }
}

// Either argument may be -1 to match everything: (-1, 5) frees each script bound to model 5, (3,
// -1) frees script 3 whoever holds it. Only the binding is cleared; the offset and wait counter
// keep their values until FMAP_setIdoScript resets them.
void FMAP_setIdoScriptOff_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_setIdoScriptOff);
    s16 number = arg<s16>(c, 0), model = arg<s16>(c, 1);
    if (work_area_word(c, L) == 0) return;
    for_each_header(c, L, self, npc_area(c, L, self), [&](u32 h) {
        if (number != -1 && H::scriptNo.get(c, h) != number) return;
        if (model == -1 || H::modelId.get(c, h) == model) H::modelId.set(c, h, -1);
    });
}

void FMAP_setIdoScript_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_setIdoScript);
    s16 number = arg<s16>(c, 0), model = arg<s16>(c, 1);
    if (work_area_word(c, L) == 0) return ret(c, 0);
    u32 found = 0;
    for_each_header(c, L, self, npc_area(c, L, self), [&](u32 h) {
        // The first header with the number wins, and later duplicates are ignored.
        if (found == 0 && H::scriptNo.get(c, h) == number) found = h;
    });
    // Tested before anything is unbound, so an unknown script number leaves the NPC's present
    // script in place.
    if (found == 0) return ret(c, 0);
    // Frees the model from its old script, so that two scripts never drive one NPC. It has to come
    // before the new binding is written, or it would clear that one too. A model of -1 unbinds
    // every script of the area here.
    call(c, self, L.at(c, L.FMAP_setIdoScriptOff), (u32)-1, (u32)(s32)model);
    // The script starts from its first command even if it was already running for this model.
    H::cmdOffset.set(c, found, 0);
    H::wait.set(c, found, 0);
    H::modelId.set(c, found, model);
    call(c, self, L.at(c, L.FMAP_PreloadScriptObj), (u32)(s32)model);
    ret(c, 1);
}

void FMAP_PreloadScriptObj_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_PreloadScriptObj);
    s16 model = arg<s16>(c, 0);
    if (scripts_forbidden(c, L)) return;
    for_each_header(c, L, self, npc_area(c, L, self), [&](u32 h) {
        if (model != -1 && H::modelId.get(c, h) != model) return;
        // Walks the body in a straight line without following the loop command, so each command is
        // looked at once. A following header also ends the walk, which covers a body that has no
        // end command.
        for (u32 cmd = h + H::SIZE;;) {
            u16 op = ld<u16>(c, cmd);
            if (op == OP_BODY_END || op == OP_HEADER || op == OP_END) break;
            // Opcode 32 is the command that plays an animation; its id at +2 is the one execute()
            // later hands to FMAP_setNpcAnime.
            if (op == 32) call(c, self, L.at(c, L.FMAP_PreloadObj), (u32)(s32)ld<s16>(c, cmd + 2), 2u);
            u32 next = next_cmd(c, L, self, cmd);
            if (next == cmd) break;
            cmd = next;
            preempt(c);
        }
    });
}

// One visit of the interpreter to a bound script whose NPC is free.
struct Visit {
    EeCtx* c;
    const NpcLayout& L;
    u32 self, area, h, npc;
    u32 loops = 0;  // loop commands passed in this visit

    // The offset counts bytes from the end of the header. The address is worked out anew on each
    // call because commands change the offset.
    u32 cmd() const { return h + H::SIZE + H::cmdOffset.get(c, h); }
    // Steps the command offset over the current command.
    void advance(u32 length) const { H::cmdOffset.set(c, h, (u16)(H::cmdOffset.get(c, h) + length)); }
    void or_flags(u16 bits) const { NR::flags.set(c, npc, NR::flags.get(c, npc) | bits); }
    // The placement point of a model id; 0 when the area has none.
    u32 point(s16 model) const {
        return call<u32>(c, self, L.at(c, L.FMAP_SerchModelID), FMAP_AreaDir::npcList.get(c, area), (u32)(s32)model,
                         (u32)-1);
    }
    s16 own() const { return H::modelId.get(c, h); }
    // After a move or turn: the command is done when the NPC stands at the
    // target already, else the script waits on it.
    bool end_rule(const Off& is_end, u32 length) const {
        // The move and turn setters raise the hold bit, and FMAP_NpcIdoScriptExec passes over a
        // held NPC. Left set, the bit would make the script block itself.
        NR::flags.set(c, npc, NR::flags.get(c, npc) & (u16)~F_HOLD);
        // When the motion is still under way the offset stays put. Once the NPC is free the same
        // command runs again, its setter finds the target reached and clears the motion bit, and
        // only then does the script step on.
        if (call<s32>(c, self, L.at(c, is_end), npc) != 1) return false;
        advance(length);
        return true;
    }
    bool moved(u32 length) const { return end_rule(L.FMAP_chkNpcMoveIsEnd, length); }
    bool turned(u32 length) const { return end_rule(L.FMAP_chkNpcLookAtIsEnd, length); }

    // A walk, slide or shift to the placement point of `model`; a missing
    // point skips the command.
    bool move_to_point(const Off& set, s16 model, float speed, bool xyz) const {
        u32 p = point(model);
        if (p == 0) return advance(8), true;
        float x = FMAP_PlacePoint::pos.get(c, p, 0), y = FMAP_PlacePoint::pos.get(c, p, 1),
              z = FMAP_PlacePoint::pos.get(c, p, 2);
        if (xyz) call(c, self, L.at(c, set), npc, x, y, z, speed);
        else call(c, self, L.at(c, set), npc, x, z, speed);
        return moved(8);
    }
    bool move_to(const Off& set, u32 at, bool xyz) const {
        // The 20-byte form holds the opcode at 0, x, y and z at 4, 8 and 12, and the speed at 16.
        // Without `xyz` the y value is read but not passed on.
        float x = ld<float>(c, at + 4), y = ld<float>(c, at + 8), z = ld<float>(c, at + 12), speed = ld<float>(c, at + 16);
        if (xyz) call(c, self, L.at(c, set), npc, x, y, z, speed);
        else call(c, self, L.at(c, set), npc, x, z, speed);
        return moved(20);
    }
    void place(u32 p) const {
        for (u32 i = 0; i < 3; i++) NR::pos.set(c, npc, i, FMAP_PlacePoint::pos.get(c, p, i));
        or_flags(F_PLACED);
    }
    void door_event(s16 door) const {
        u32 w = fmap_task_work(c, L);
        // A result of 0 means no request is raised, yet the script still steps past its command.
        if (call<s32>(c, self, L.at(c, L.FMAP_getDoorChunk), (u32)(s32)door, w + TW::doorInfo) == 0) return;
        TW::iventReq.set(c, w, TW::iventReq.get(c, w) | REQ_DOOR);
        TW::iventNo.set(c, w, 0, door);
    }
    bool anime_ended() const { return (ld<u16>(c, npc + NR::anime) & ANIME_ENDED) != 0; }

    // Executes the command at cmd(); true to go on with the next command
    // in this frame, false when the script's turn ends.
    bool execute() {
        u32 at = cmd();
        u16 op = ld<u16>(c, at);
        // The same halfword is read signed and unsigned: 0xFFFF is -1 as an id but 65535 as a
        // sound number.
        s16 a = ld<s16>(c, at + 2);
        u16 ua = ld<u16>(c, at + 2);
        u32 w = fmap_task_work(c, L);
        switch (op) {
        case OP_LOOP:
            // The offset is reset before the count is tested, so a visit that ends here resumes at
            // the first command.
            H::cmdOffset.set(c, h, 0);
            // A loop that passes its start twice in one visit would run for
            // ever within the frame: the script goes on in the next one.
            return ++loops < 2;
        case 32:
            // The command is retried on each visit until the current animation has ended.
            if (!anime_ended()) return false;
            call(c, self, L.at(c, L.FMAP_setNpcAnime), npc, (u32)(s32)a, 1u, 1.0f, 999.0f);
            NR::flags.set(c, npc, NR::flags.get(c, npc) & (u16)~F_HOLD);
            advance(4);
            return false;
        case 112:
            if (!anime_ended()) return false;
            // An operand of 0 hides the NPC and any other value shows it again.
            NR::condFlags.set(c, npc, a == 0 ? NR::condFlags.get(c, npc) | HIDDEN : NR::condFlags.get(c, npc) & ~HIDDEN);
            return advance(4), true;
        case 48:
            // A wait of 0 parks the script on this command for good, until it is bound again. With
            // 3, this visit ends, the next three count 3 down to 0, and the fourth runs the
            // following command.
            if (a == 0) return false;
            H::wait.set(c, h, a);
            advance(4);
            return false;
        case 66:
        case 65: {
            u32 p = point(op == 66 ? own() : (s16)ua);
            if (p) place(p);
            return advance(8), true;
        }
        case 64:
            for (u32 i = 0; i < 3; i++) NR::pos.set(c, npc, i, ld<float>(c, at + 4 + 4 * i));
            return advance(20), true;
        // Opcodes 80 to 88 form three triples: walk, slide, shift. In each, the lowest opcode
        // carries its own coordinates, the middle one goes to the placement point of the operand's
        // model, and the highest to that of the script's own model.
        case 82: return move_to_point(L.FMAP_setNpcMoveXZ, own(), ld<float>(c, at + 4), false);
        case 81: return move_to_point(L.FMAP_setNpcMoveXZ, (s16)ua, ld<float>(c, at + 4), false);
        case 80: return move_to(L.FMAP_setNpcMoveXZ, at, false);
        case 85: return move_to_point(L.FMAP_setNpcSlidXZ, own(), ld<float>(c, at + 4), false);
        case 84: return move_to_point(L.FMAP_setNpcSlidXZ, (s16)ua, ld<float>(c, at + 4), false);
        case 83: return move_to(L.FMAP_setNpcSlidXZ, at, false);
        case 88: return move_to_point(L.FMAP_setNpcShiftXYZ, own(), ld<float>(c, at + 4), true);
        case 87: return move_to_point(L.FMAP_setNpcShiftXYZ, (s16)ua, ld<float>(c, at + 4), true);
        case 86: return move_to(L.FMAP_setNpcShiftXYZ, at, true);
        case 97: {
            float step = ld<float>(c, at + 4);
            // A result of 0 means no NPC has this model id, so the id is tried as a placement
            // point; if that is missing too, the command is skipped.
            if (call<s32>(c, self, L.at(c, L.FMAP_setNpcLookAtNpc), npc, (u32)(s32)a, step) == 0) {
                u32 p = point(a);
                if (p == 0) return advance(8), true;
                call(c, self, L.at(c, L.FMAP_setNpcLookAtPos), npc, FMAP_PlacePoint::pos.get(c, p, 0),
                     FMAP_PlacePoint::pos.get(c, p, 1), FMAP_PlacePoint::pos.get(c, p, 2), step);
            }
            return turned(8);
        }
        case 100:
            call(c, self, L.at(c, L.FMAP_setNpcLook), npc, ld<float>(c, at + 4), ld<float>(c, at + 8));
            return turned(12);
        case 96:
            call(c, self, L.at(c, L.FMAP_setNpcLookAtPos), npc, ld<float>(c, at + 4), ld<float>(c, at + 8),
                 ld<float>(c, at + 12), ld<float>(c, at + 16));
            return turned(20);
        case 242: door_event(a); return advance(4), true;
        case 245: door_event(TW::scriptDoorId.get(c, w)); return advance(4), true;
        case 243:
            TW::iventReq.set(c, w, TW::iventReq.get(c, w) | REQ_EVENT);
            // Slot 0 is used while it holds -1, otherwise slot 1, so a third request in a row
            // overwrites the second.
            TW::talkNpc.set(c, w, TW::talkNpc.get(c, w, 0) == -1 ? 0 : 1, (s16)ua);
            return advance(4), true;
        case 244:
            call(c, self, L.at(c, a == 0 ? L.FMAP_EncountReset : L.FMAP_EncountSetFlag));
            return advance(4), true;
        case 224:
            call(c, self, L.at(c, L.FMAP_effect_town_ev_camera_set), (u32)(s32)a);
            return advance(4), true;
        case 230:
            if (a == 0) {
                call(c, self, L.at(c, L.FMAP_initEventArea));
                TW::mode.set(c, w, TW::mode.get(c, w) & ~TW::MODE_GIMMICK);
            } else {
                TW::mode.set(c, w, TW::mode.get(c, w) | TW::MODE_GIMMICK);
            }
            return advance(4), true;
        case 225:
            call(c, self, addr_of::SNDDRV_StartSound, (u32)ua);
            return advance(4), true;
        case 226:
            call(c, self, addr_of::SNDDRV_StopSound, (u32)ua);
            return advance(4), true;
        case 227: call(c, self, L.at(c, L.FMAP_IventOpenDoor), (u32)(s32)a, 0u); return advance(4), true;
        case 228:
            // The offset is not advanced. If the new script takes over this NPC, the call has just
            // unbound this header and later scans pass it by; if the binding fails, the command is
            // tried again on the next visit. Opcode 229 does the same call but steps on and
            // continues.
            call(c, self, L.at(c, L.FMAP_setIdoScript), (u32)(s32)a, (u32)(s32)ld<s16>(c, at + 4));
            return false;
        case 229:
            call(c, self, L.at(c, L.FMAP_setIdoScript), (u32)(s32)a, (u32)(s32)ld<s16>(c, at + 4));
            return advance(8), true;
        default:
            // The end of the body or the stream, and any opcode the
            // interpreter does not know: the script stays on it.
            return false;
        }
    }

    void run() {
        for (;;) {
            // Tested first, so a finished script no longer touches the NPC's flags.
            if (ld<u16>(c, cmd()) == OP_BODY_END) return;
            or_flags(F_PLACED);
            s16 wait = H::wait.get(c, h);
            // One is taken off per visit, and visits happen only while the NPC is free, so a held
            // or moving NPC does not use up its wait.
            if (wait > 0) return H::wait.set(c, h, (s16)(wait - 1));
            // A body without an end command stops at the next script's header instead of running
            // into its commands.
            if (ld<u16>(c, cmd()) == OP_HEADER) return;
            if (!execute()) return;
            preempt(c);
        }
    }
};

void FMAP_NpcIdoScriptExec_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_NpcIdoScriptExec);
    if (scripts_forbidden(c, L)) return;
    u32 area = npc_area(c, L, self);
    for_each_header(c, L, self, area, [&](u32 h) {
        // The binding is read as the scan reaches each header. A script bound by a command during
        // this scan therefore gets its turn in the same frame if its header lies further on, and
        // in the next frame if it lies behind.
        s16 model = H::modelId.get(c, h);
        if (model == -1) return;
        u32 npc = npc_find(c, L, self, area, -1, model);
        // The binding is kept when the NPC is absent, and the script resumes where it stood once
        // the NPC is found again.
        if (npc == 0) return;
        if (NR::flags.get(c, npc) & F_HOLD) return;
        // Both the turn and the move must be over before the next command, which is how a script
        // waits for the motion it started.
        if (call<s32>(c, self, L.at(c, L.FMAP_chkNpcLookAtIsEnd), npc) != 1) return;
        if (call<s32>(c, self, L.at(c, L.FMAP_chkNpcMoveIsEnd), npc) != 1) return;
        Visit{c, L, self, area, h, npc}.run();
    });
}

// The five label rows have size 0: they are the entry points the length table jumps to, not
// routines of their own.
template <const NpcLayout& L>
constexpr LayoutFunc move_script_funcs[] = {
    {&L.FMAP_getIdoNextCmd, 80, layout_entry<L, FMAP_getIdoNextCmd_body>},
    {&L.FMAP_getIdoNextCmd_2c, 0, layout_entry<L, FMAP_getIdoNextCmd_label_body<0>>},
    {&L.FMAP_getIdoNextCmd_34, 0, layout_entry<L, FMAP_getIdoNextCmd_label_body<1>>},
    {&L.FMAP_getIdoNextCmd_3c, 0, layout_entry<L, FMAP_getIdoNextCmd_label_body<2>>},
    {&L.FMAP_getIdoNextCmd_44, 0, layout_entry<L, FMAP_getIdoNextCmd_label_body<3>>},
    {&L.FMAP_getIdoNextCmd_48, 0, layout_entry<L, FMAP_getIdoNextCmd_label_body<4>>},
    {&L.FMAP_setIdoScriptOff, 276, layout_entry<L, FMAP_setIdoScriptOff_body>},
    {&L.FMAP_setIdoScript, 300, layout_entry<L, FMAP_setIdoScript_body>},
    {&L.FMAP_NpcIdoScriptExec, 2108, layout_entry<L, FMAP_NpcIdoScriptExec_body>},
    {&L.FMAP_PreloadScriptObj, 344, layout_entry<L, FMAP_PreloadScriptObj_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(move_script, "the NPC movement scripts", move_script_funcs, npc);
