// The item box state: an examined NPC's reaction and message, a closed item
// box that may need an item to open and gives its contents, or the notice
// of a finished encounter effect; the contents by kind; the inventory
// counts with their 0..99 limit; and the map name routine that does nothing.
#include "game/dll_main_calls.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/fmap/map_states/map_state_steps.h"
#include "game/main/core/glb_data.h"

namespace {
using map_state_steps::flags_clear;
using map_state_steps::flags_or;
using W = CMMF_MainWork;
using NI = CMMF_NpcInfoRecF;
using IB = CMMF_ItemBoxRecF;

// The set-up tests F_NPC_INFO before F_ITEM_BOX; with neither set it falls through to the
// encounter effect's notice.
constexpr u32 F_ITEM_BOX = 0x4000, F_NPC_INFO = 0x8000, F_SMALL_MAP = 0x80000000;
// S_SETUP must stay 0, because end_state resets the step to 0 so that the next entry starts with
// the set-up. S_MESSAGE and S_REFUSED are shown the same way and differ only in what end_state
// does afterwards.
constexpr u16 S_SETUP = 0, S_MESSAGE = 1, S_TURN = 2, S_QUESTION = 3, S_REFUSED = 4;
constexpr s16 STATE_WALK = 2;
constexpr s32 MSG_CANNOT_TAKE = 0x1276, MSG_ITEM_MISSING = 0x1277, MSG_ITEM_QUESTION = 0x1278, MSG_NOTICE = 0x127B,
              MSG_NOTICE_ALT = 0x127C, MSG_MONEY_FULL = 0x129C;
constexpr s32 ITEM_MAX = 99, MONEY_MAX = 999999;
constexpr u16 ITEM_NONE = 0xFFFF;
constexpr s32 KIND_PARTS = 2, KIND_STOCK_UNIT = 4, KIND_MONEY = 5;
// Any other reaction value leaves the NPC alone and goes straight to the message.
constexpr s32 NPC_FOLLOWS = 0, NPC_TURNS = 1;
constexpr u32 PLAYER = 1;
constexpr s32 VAR_DECLINED = 7, ARRAY_NPC_MSG = 95;
constexpr u8 CLASS_PART = 2;

// Looks the NPC up from the info record's id; each step that needs the NPC asks again instead of
// keeping the address in the work.
u32 npc_of(EeCtx* c, const MapStateLayout& L, u32 self, u32 info) {
    return call<u32>(c, self, L.at(c, L.FMAP_getNpcData), -1, -1, (s32)(s16)NI::npc_id.get(c, info));
}

// The opened flag lives in the event arrays. The box id alone decides the array and element, so
// this test and set_box_opened must use the same mapping.
bool box_opened(EeCtx* c, u32 self, s32 id) {
    return call<s32>(c, self, dll_main_calls.EvtGetHairetsu, IB::flag_array(id), IB::flag_element(id)) != 0;
}
void set_box_opened(EeCtx* c, u32 self, s32 id) {
    call(c, self, dll_main_calls.EvtSetHairetsu, IB::flag_array(id), IB::flag_element(id), 1);
}

// Fills an insert slot for the coming message: slot 0 takes the item or value, slot 1 the count.
// It has to run before the message step shows the text.
void ins_val(EeCtx* c, const MapStateLayout& L, u32 self, s32 value, u32 slot) {
    call(c, self, L.at(c, L.EVMF_SetInsVal), value, slot);
}

// Hands control back to the walk state. The step is read before it is reset, since S_REFUSED is
// the one sign that a box object was opened without giving its contents and has to be closed
// again.
void end_state(EeCtx* c, const MapStateLayout& L, u32 self, u32 work) {
    flags_clear(c, work, F_ITEM_BOX | F_NPC_INFO);
    if (W::step.get(c, work) == S_REFUSED)
        call(c, self, L.at(c, L.FMAP_IventCloseBox), (s32)IB::id.get(c, W::item_box.get(c, work)));
    W::step.set(c, work, 0);
    W::state.set(c, work, STATE_WALK);
}

// Whether a slot of the inventory holds the item with a count above 0.
bool in_inventory(EeCtx* c, s32 item) {
    // Slots list item numbers, but the counts are indexed by item number, not by slot. The first
    // matching slot decides, so an item listed with a count of 0 is reported as not held.
    for (u32 i = 0; i < GLB_ITEMS; i++) {
        u16 held = GlbInventoryItem.get(c, i);
        if (held != ITEM_NONE && held == (u16)item) return ld<s8>(c, GlbInventoryNum.at((u32)item)) > 0;
    }
    return false;
}

// The box row's procedure, from the set-up or after the question was
// answered (the needed item is then not looked for again).
void open_box(EeCtx* c, const MapStateLayout& L, u32 self, u32 work) {
    u32 row = W::item_box.get(c, work);
    s32 id = IB::id.get(c, row);
    // When the question is answered the step still holds S_QUESTION, which is how this second pass
    // knows that the needed item was found and agreed to.
    bool asked = W::step.get(c, work) == S_QUESTION;
    if (box_opened(c, self, id) || (IB::kind.get(c, row) & 0x80)) return end_state(c, L, self, work);
    s32 needed = IB::needed.get(c, row);
    // A negative needed number means the box opens without an item. Otherwise nothing is given on
    // this pass: a held item leads to the question, a missing one to a plain message that ends the
    // state.
    if (!asked && needed >= 0) {
        bool present = in_inventory(c, needed);
        ins_val(c, L, self, needed, 0);
        W::msg_no.set(c, work, (s16)(present ? MSG_ITEM_QUESTION : MSG_ITEM_MISSING));
        W::step.set(c, work, present ? S_QUESTION : S_MESSAGE);
        return;
    }
    s32 result, value, count;
    {
        // CMMF_ItemBoxGive takes addresses and overwrites both values, so they are placed in a
        // guest frame and read back before the frame goes out of scope.
        GuestFrame f(c, 8);
        st<s32>(c, f.addr(0), IB::value.get(c, row));
        st<s32>(c, f.addr(4), IB::count.get(c, row));
        result = call<s32>(c, self, L.at(c, L.CMMF_ItemBoxGive), (s32)IB::kind.get(c, row), f.addr(0), f.addr(4));
        value = ld<s32>(c, f.addr(0)), count = ld<s32>(c, f.addr(4));
    }
    // This is the message for success; a refusal replaces it below. The inserts use the values
    // after the give, so a clamped amount is shown as what was really added.
    W::msg_no.set(c, work, (s16)IB::msg_no.get(c, row));
    ins_val(c, L, self, value, 0);
    ins_val(c, L, self, count, 1);
    s32 found;
    {
        GuestFrame f(c, 4);
        st<s16>(c, f.addr(0), -1);
        found = call<s32>(c, self, L.at(c, L.FMAP_IventOpenBox), id, f.addr(0));
    }
    if (found == 0) {
        // No box object to show: what was given stays given, so the box
        // counts as opened and a second examine gives nothing again.
        if (result == -1) set_box_opened(c, self, id);
        return end_state(c, L, self, work);
    }
    // The opened flag is set and the needed item used up only when the contents were given, so a
    // refused box can be examined again at no cost.
    if (result == -1) {
        set_box_opened(c, self, id);
        if (asked) call(c, self, L.at(c, L.MMSF_ApplyItemCount), (u32)(u16)needed, -1);
        W::step.set(c, work, S_MESSAGE);
    } else {
        W::msg_no.set(c, work, (s16)result);
        W::step.set(c, work, S_REFUSED);
    }
}

void setup(EeCtx* c, const MapStateLayout& L, u32 self, u32 work) {
    call(c, self, L.at(c, L.CMMF_SmallMapClose), work);
    u32 flags = W::flags.get(c, work) | F_SMALL_MAP;
    W::flags.set(c, work, flags);
    if (flags & F_NPC_INFO) {
        u32 info = W::npc_info.get(c, work);
        // A negative element selects the first message. Otherwise event array 95 holds the index
        // into the record's 16-bit message numbers, so index 3 reads 6 bytes into the list.
        s32 element = NI::msg_element.get(c, info);
        s32 index = element < 0 ? 0 : call<s32>(c, self, dll_main_calls.EvtGetHairetsu, ARRAY_NPC_MSG, element);
        W::msg_no.set(c, work, (s16)ld<u16>(c, info + NI::msgs + 2 * (u32)index));
        u16 reaction = NI::reaction.get(c, info);
        if (reaction != NPC_FOLLOWS && reaction != NPC_TURNS) return W::step.set(c, work, S_MESSAGE);
        u32 npc = npc_of(c, L, self, info);
        call(c, self, L.at(c, L.FMAP_getNpcRoteto2), npc, 0u, work + W::npc_angle.off, 0u);
        // Movement is switched off before the NPC is made to follow or look, and stays off through
        // the turn and the message; message() switches it back on.
        call(c, self, L.at(c, L.FMAP_setNpcMoveOFF), npc);
        if (reaction == NPC_FOLLOWS)
            call(c, self, L.at(c, L.FMAP_setNpcFollowOnNpc), npc, PLAYER);
        else
            call(c, self, L.at(c, L.FMAP_setNpcLookAtNpc2), npc, PLAYER, 1.0f / 6.0f);
        return W::step.set(c, work, S_TURN);
    }
    if (flags & F_ITEM_BOX) return open_box(c, L, self, work);
    s32 r, w;
    {
        GuestFrame f(c, 4);
        // Preset to 0 so that the inserted number is defined even if the routine writes nothing.
        st<s32>(c, f.addr(0), 0);
        r = call<s32>(c, self, L.call_target(c, L.CMMF_EffectEndNotice_jal), f.addr(0));
        w = ld<s32>(c, f.addr(0));
    }
    ins_val(c, L, self, w, 0);
    W::msg_no.set(c, work, (s16)(r == 1 ? MSG_NOTICE_ALT : MSG_NOTICE));
    W::step.set(c, work, S_MESSAGE);
}

// Called again each frame with the same message number while EVMF_SetMsg answers 1. Only after
// that is the NPC released, undoing what setup() did, and the state ended.
void message(EeCtx* c, const MapStateLayout& L, u32 self, u32 work) {
    if (call<s32>(c, self, L.at(c, L.EVMF_SetMsg), (s32)W::msg_no.get(c, work)) == 1) return;
    if (W::flags.get(c, work) & F_NPC_INFO) {
        u32 info = W::npc_info.get(c, work);
        u16 reaction = NI::reaction.get(c, info);
        if (reaction == NPC_FOLLOWS || reaction == NPC_TURNS) {
            u32 npc = npc_of(c, L, self, info);
            call(c, self, L.at(c, L.FMAP_setNpcMoveAUTO), npc);
            call(c, self, L.at(c, L.FMAP_setNpcFollowOffNpc), npc);
        }
    }
    end_state(c, L, self, work);
}

// Runs one step per call and answers 1 in every case, which ends the main task's dispatch for the
// frame. A new step, or the return to walking, therefore takes effect on the next frame.
void CMMF_StateItemBox_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_StateItemBox);
    u32 work = arg(c, 0);
    switch (W::step.get(c, work)) {
    case S_SETUP: setup(c, L, self, work); break;
    case S_MESSAGE:
    case S_REFUSED: message(c, L, self, work); break;
    case S_TURN: {
        u32 info = W::npc_info.get(c, work);
        u32 npc = npc_of(c, L, self, info);
        // Both checks must answer nonzero whichever reaction was started; only then does the NPC's
        // motion play and the message begin.
        if (call<s32>(c, self, L.at(c, L.FMAP_chkNpcLookAtIsEnd), npc) != 0 &&
            call<s32>(c, self, L.at(c, L.FMAP_chkNpcFollowIsEnd), npc) != 0) {
            call(c, self, L.at(c, L.FMAP_playKihonMotionModel), (s32)(s16)NI::npc_id.get(c, info));
            W::step.set(c, work, S_MESSAGE);
        }
        break;
    }
    case S_QUESTION:
        if (call<s32>(c, self, L.at(c, L.EVMF_SetMsg), (s32)W::msg_no.get(c, work)) == 1) break;
        // A nonzero variable ends the state with the box untouched. Otherwise open_box runs with
        // the step unchanged, which makes it skip the question.
        if (call<s32>(c, self, dll_main_calls.EvtGetHensu, VAR_DECLINED) != 0)
            end_state(c, L, self, work);
        else
            open_box(c, L, self, work);
        break;
    default: break;
    }
    ret(c, 1);
}

// (kind, address of the s32 value, address of the s32 count): -1 when the
// contents were given, else the message to show instead; the count (and
// the value, for money) become what was actually added.
void CMMF_ItemBoxGive_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_ItemBoxGive);
    s32 kind = arg<s32>(c, 0);
    u32 value_at = arg(c, 1), count_at = arg(c, 2);
    // An unknown kind counts as given although nothing is added; value and count stay as they
    // were.
    if (kind < 0 || kind > KIND_MONEY) return ret(c, -1);
    s32 value = ld<s32>(c, value_at);
    if (kind == KIND_MONEY) {
        // The sum is made in 64 bits so that it cannot overflow before the clamp. With 999900
        // held, an amount of 500 becomes 99; with 300 held, -500 becomes -300 and leaves 0.
        s64 money = GlbMoney.get(c), amount = value;
        if (money > MONEY_MAX - 1 && amount > 0) return ret(c, MSG_MONEY_FULL);
        if (money + amount > MONEY_MAX)
            amount = MONEY_MAX - money;
        else if (money + amount < 0)
            amount = -money;
        GlbMoney.set(c, (s32)(money + amount));
        st<s32>(c, value_at, (s32)amount);
        return ret(c, -1);
    }
    // Kinds 0 to 4 all treat the value as an item number and add it to the inventory first; kinds
    // 2 and 4 then do extra work.
    u16 item = (u16)value;
    s32 n = call<s32>(c, self, L.at(c, L.MMSF_ApplyItemCount), (u32)item, ld<s32>(c, count_at));
    // Stored before the refusal test, so a refused item leaves -1 in the count.
    st<s32>(c, count_at, n);
    if (n < 0) return ret(c, MSG_CANNOT_TAKE);
    if (kind == KIND_PARTS) {
        // Item numbers past the item table have no part record to read.
        if (item < GlbItemRec::COUNT && GlbItemRec::itemClass.get(c, GlbItemRec::at(item)) == CLASS_PART) {
            u16 part = GlbItemRec::index.get(c, GlbItemRec::at(item));
            if (part < GlbPartsRec::COUNT && GlbPartsRec::kind.get(c, GlbPartsRec::at(part)) == 0)
                call(c, self, L.call_target(c, L.CMMF_PartImportHook_jal), -1, 9);
        }
    } else if (kind == KIND_STOCK_UNIT) {
        // The amount taken back is n, not the count asked for, because the 99 limit may have cut
        // it: with 98 held and 3 asked for, 1 was added and 1 is removed.
        if (call<s32>(c, self, L.call_target(c, L.CMMF_GSysCreateStockVREK_jal), value, 1) == 0) {
            // No room for the unit: the items just added go back, so the box
            // stays closed with nothing given.
            call(c, self, L.at(c, L.MMSF_ApplyItemCount), (u32)item, -n);
            st<s32>(c, count_at, 0);
            return ret(c, MSG_CANNOT_TAKE);
        }
    }
    ret(c, -1);
}

// (item, signed amount): how many were added or removed, -1 for no item or
// an item already at 99 that would get more.
void MMSF_ApplyItemCount_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MMSF_ApplyItemCount);
    u16 item = arg<u16>(c, 0);
    s64 amount = arg<s32>(c, 1);
    if (item == ITEM_NONE) return ret(c, -1);
    s64 have = call<s32>(c, self, L.call_target(c, L.CMMF_GetItemKosu_jal), (u32)item);
    if (have >= ITEM_MAX && amount > 0) return ret(c, -1);
    // With 95 held, adding 10 becomes 4; with 2 held, removing 5 becomes -2.
    if (have + amount > ITEM_MAX)
        amount = ITEM_MAX - have;
    else if (have + amount < 0)
        amount = -have;
    call(c, self, L.call_target(c, L.CMMF_ItemZogen_jal), (u32)item, (s32)amount);
    // The result is a magnitude: removing 2 answers 2, so a negative answer can only mean refusal.
    ret(c, (s32)(amount < 0 ? -amount : amount));
}

void MMSF_MapNameStart_body(EeCtx*, const MapStateLayout&) {}

// open_box reaches the give and count routines by layout address, not by a C++ call; these rows
// tie those addresses to the bodies above, once for each layout.
template <const MapStateLayout& L>
constexpr LayoutFunc map_item_box_funcs[] = {
    {&L.CMMF_StateItemBox, SIZE_UNKNOWN, layout_entry<L, CMMF_StateItemBox_body>},
    {&L.CMMF_ItemBoxGive, SIZE_UNKNOWN, layout_entry<L, CMMF_ItemBoxGive_body>},
    {&L.MMSF_ApplyItemCount, SIZE_UNKNOWN, layout_entry<L, MMSF_ApplyItemCount_body>},
    {&L.MMSF_MapNameStart, SIZE_UNKNOWN, layout_entry<L, MMSF_MapNameStart_body>},
};
}  // namespace

MAP_STATE_REGISTER(map_item_box, "the item box state", map_item_box_funcs);
