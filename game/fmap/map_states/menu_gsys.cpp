// The game-system menu: its task, its four states (start, end, unit
// building, ECAP exchange), the switch over its three windows, and the
// building of a stocked unit from a material's recipe.
#include <initializer_list>

#include "game/dll_main_calls.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"

namespace {
using W = MNMF_GSysMenuWork;

// Indexes into the state table that the task body reads. State 0, the start state, has no name
// here because nothing goes back to it.
constexpr s16 STATE_END = 1, STATE_BUILD = 2, STATE_EXCHANGE = 3;
constexpr s32 WINDOW = 1;
// The bits hold() sets or clears on the message window. A step that sets them goes on to one that
// waits for talking() to end and then clears them.
constexpr u32 MSG_FLAGS = 0x20600000;
// The list window's answer and the yes/no answer.
constexpr s32 DECIDED = 1, CANCELLED = 2, YES = 1, NO = 2;
// The cursor's item on a row that holds no item. Deciding on it takes the same way out as
// cancelling, and the item-count window is opened with it because no item is under the cursor yet.
constexpr u32 EXIT_ROW = 0xFFFF;
// What the two modes are paid with: an exchange takes its cost in ECAP_ITEM, a build takes one
// CORE_ITEM besides the material. The points window is opened on the one that the mode uses.
constexpr u16 ECAP_ITEM = 891, CORE_ITEM = 892;
constexpr u32 EXCHANGE_SOUND = 237, BLUR_PRESET = 15, BUILD_EFFECT = 11, BUILD_HELP = 101;
// The exchange waits for the blur's blend to reach the first value before it redraws the windows,
// then for it to fall to the second before it stops the sound.
constexpr float BLUR_FULL = 1.2f, BLUR_SETTLED = 0.05f;
// Build step 4 sets this bit in the work record's flags and step 5 stays put until it is clear.
// The build steps themselves do not clear it.
constexpr u16 WAIT_MAP_MAIN = 0x8000;
// Window switch modes.
constexpr u32 WIN_CLOSE = 0, WIN_OPEN = 1, WIN_SUSPEND = 2, WIN_RESUME = 3;
// Messages after the message base.
constexpr u32 MSG_GREETING = 0, MSG_CHOOSE = 1, MSG_CONFIRM = 2, MSG_DONE = 3, MSG_SHORT = 4, MSG_UNAVAILABLE = 5;
// The confirmation window's place.
constexpr u32 KAKUNIN_LAYOUT = 0, KAKUNIN_X = 390, KAKUNIN_Y = 272, KAKUNIN_MODE = 3;

// A recipe row (22 bytes): the material, the slot-9 part that creates the
// stock record, then the parts of slots 4-8 and 0-3 (negative: none).
constexpr u32 RECIPES = 39, RECIPE_SIZE = 22;
// Offsets within a row: the material at 0 and ten signed part numbers from 2 to 21, which gives
// the 22 bytes. Entry 0 is the slot-9 part, so entry numbers are not slot numbers; PART_SLOTS maps
// one to the other.
struct Recipe {
    static constexpr Field<u16> material{0};
    static constexpr Field<s16> parts{2};  // [10]
};
// The order the parts go in, as indexes of the row's parts and slots.
constexpr u32 PART_SLOTS[10] = {9, 4, 5, 6, 7, 8, 0, 1, 2, 3};
// The build bonus rows: {threshold, HP, attack, speed steps}.
constexpr u32 BONUS_ROWS = 5, BONUS_SIZE = 4, BONUS_NONE = 50;
// A part held this many times stops MNMF_GSysCreateStockVREK before it changes anything.
constexpr u32 FULL_COUNT = 99;
constexpr u16 STOCK_FREE = 0xFFFF;
// Passed as the unit with the slot-9 part to ask for a new record; the service's answer replaces
// it for the parts that follow.
constexpr u32 STOCK_NEW = (u32)-1;

// What a step needs for its calls: the context, the layout, the address of the running routine and
// the work record. MNMF_GSysCreateStockVREK has no work record and passes 0 for w, so code it
// shares, such as put_parts, must keep to helpers like apply() that do not read w.
struct Ctx {
    EeCtx* c;
    const MapStateLayout& L;
    u32 self, w;
    u32 win() const { return (u32)W::msgWindow.get(c, w); }
    u32 msg(u32 n) const { return W::msgBase.get(c, w) + n; }
    void say(u32 n) const { call(c, self, L.at(c, L.msg_on), win(), msg(n)); }
    // Comes after say() where a message has to be read to its end, with 1 to set the flags and 0
    // once talking() is false.
    void hold(u32 on) const { call(c, self, L.at(c, L.set_flag), win(), MSG_FLAGS, on); }
    bool talking() const { return call<s32>(c, self, L.at(c, L.get_status), win()) != 0; }
    void describe(const Off& jal, s32 help) const { call(c, self, L.call_target(c, jal), help, 0u); }
    void windows(u32 mode) const { call(c, self, L.at(c, L.MNMF_GSysWindows), w, mode); }
    void go(s16 step) const { W::step.set(c, w, step); }
    // The step goes back to 0 because both modes and the start state begin there. Callers then
    // return 0, so that the task body runs the new state in the same frame.
    void to_state(s16 state) const { W::state.set(c, w, state), W::step.set(c, w, 0); }
    // The list window's three answers into +12.
    void list_info() const { call(c, self, L.at(c, L.GMENU_WinGetInfo), w + W::answer.off); }
    // Whether the exchange sound has to be read in as ADX data. The answer decides three things
    // that belong together: the read in step 0, the registration before it is played in step 3 and
    // the deletion when the list is left.
    bool sound_is_adx() const { return call<s32>(c, self, dll_main_calls.SNDDRVN_GetPlayFml, EXCHANGE_SOUND) == 1; }
    // The change is signed: 1 adds a piece and -cost takes the payment. The item is cut to 16
    // bits.
    s32 apply(u32 item, s32 change) const {
        return call<s32>(c, self, L.at(c, L.MMSF_ApplyItemCount), item & 0xFFFF, change);
    }
};

// The count is taken as a signed byte, so 99 stays 99 while 0xFF would come out as -1.
s32 held(EeCtx* c, u32 item) { return (s8)GlbInventoryNum.get(c, item); }

// The address of the cell that holds the task record's pointer, not the pointer itself: the end
// state loads from it and then clears it.
u32 task_cell(EeCtx* c, const MapStateLayout& L) { return L.at(c, L.MNMF_GSysMenuTaskRec); }

// The first recipe row of the material that has a slot-9 part (a row
// without one could create no stock record and is passed over); 0 none.
u32 recipe_of_material(EeCtx* c, u32 table, u16 material) {
    // The answer is the row's address, table + 22 * i, so 0 is free to mean none. Where two rows
    // share a material, the earlier one wins.
    for (u32 i = 0; i < RECIPES; i++) {
        u32 row = table + RECIPE_SIZE * i;
        if (Recipe::material.get(c, row) == material && Recipe::parts.get(c, row, 0) >= 0) return row;
    }
    return 0;
}

// The first free stock record, -1 when all are in use.
s32 free_stock_record(EeCtx* c) {
    // Callers test just the sign of the index, to learn whether there is room; the record that
    // gets used is the one the unit service answers with.
    for (u32 i = 0; i < GlbStockVrekRec::COUNT; i++)
        if (GlbStockVrekRec::parts.get(c, GlbStockVrekRec::at(i)) == STOCK_FREE) return (s32)i;
    return -1;
}

// Puts the row's parts into a new stock record through the unit service
// the call word names (slot 9 first, whose answer is the record), raising
// each part's count first unless it is the slot-9 part and `counted`.
u32 put_parts(const Ctx& x, u32 row, u32 set_parts, bool counted) {
    // Entry 0 has to go first, since its call turns STOCK_NEW into a real record for the other
    // nine. Both callers pass a row whose entry 0 is not negative; with a negative one the later
    // parts would be sent with -1 as their unit.
    u32 unit = STOCK_NEW;
    for (u32 k = 0; k < 10; k++) {
        s16 p = Recipe::parts.get(x.c, row, k);
        if (p < 0) continue;
        if (k != 0 || !counted) x.apply((u32)p, 1);
        u32 r = call<u32>(x.c, x.self, set_parts, unit, PART_SLOTS[k], (u32)(u16)p);
        if (k == 0) unit = r;
    }
    return unit;
}

// A state routine answers 1 when the frame's work is done and 0 when it has changed the state and
// the new one should run at once. The end state must answer 1, because its work record is gone and
// another pass would read it.
void MNMF_GSysMenuTask_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_GSysMenuTask);
    u32 rec = arg(c, 0);
    u32 table = L.pair(c, L.MNMF_GSysStateTable_hi, L.MNMF_GSysStateTable_lo);
    for (;;) {
        u32 w = SYS_TaskRec::work.get(c, rec);
        u32 routine = ld<u32>(c, table + 4 * (u32)(s32)W::state.get(c, w));
        if (call<s32>(c, self, routine, w) == 1) break;
    }
}

// State 0: hands over to the mode the menu number picks, in the same frame.
void MNMF_GSysStart_body(EeCtx* c, const MapStateLayout& L) {
    // The step moves to 1 before the rest runs, so the first call goes straight on to the
    // hand-over and the import call is not made twice. A step other than 0 or 1 ends the frame
    // with nothing done.
    Ctx x{c, L, L.at(c, L.MNMF_GSysStart), arg(c, 0)};
    s16 step = W::step.get(c, x.w);
    if (step == 0) {
        call(c, x.self, L.call_target(c, L.MNMF_GSysStart_Import_jal));
        x.go(1);
    } else if (step != 1) {
        return ret(c, 1);
    }
    x.describe(L.MNMF_GSysStart_Description_jal, -1);
    W::msgWindow.set(c, x.w, WINDOW);
    // A negative menu number means building. Zero and up means the exchange, where the number also
    // goes to the list window and to the cost lookup.
    x.to_state(W::menuNo.get(c, x.w) >= 0 ? STATE_EXCHANGE : STATE_BUILD);
    ret(c, 0);
}

// State 1: deletes the task, and with it the work record.
void MNMF_GSysEnd_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_GSysEnd);
    call(c, self, L.call_target(c, L.MNMF_GSysEnd_Import_jal));
    // The task is deleted through the cell's pointer before the cell is cleared; the other way
    // round, the pointer would be lost and 0 passed instead.
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, task_cell(c, L)));
    st<u32>(c, task_cell(c, L), 0);
    ret(c, 1);
}

// The suspended list taken up again with its prompt.
void choose_again(const Ctx& x) {
    // Step 2 polls the list in both modes, which lets building and exchange share this.
    x.say(MSG_CHOOSE);
    x.windows(WIN_RESUME);
    x.go(2);
}

// The end of a message shown over the suspended list: the list again.
s32 back_to_list(const Ctx& x, const Off& kakunin_close) {
    // Step 6 of both modes. It is reached after a finished build or exchange and after a refusal,
    // including the build refusal in step 2 where no yes/no window was opened, so the close call
    // also runs with none up.
    if (x.talking()) return 1;
    x.hold(0);
    choose_again(x);
    call(x.c, x.self, x.L.call_target(x.c, kakunin_close));
    return 1;
}

// The greeting read to its end: the windows open on the list.
s32 list_opens(const Ctx& x, const Off& describe) {
    // Step 1 of both modes. The windows open and the prompt appears in the frame that finds the
    // greeting over; the list is first polled in the next.
    if (x.talking()) return 1;
    x.hold(0);
    x.describe(describe, -1);
    x.windows(WIN_OPEN);
    x.say(MSG_CHOOSE);
    x.go(2);
    return 1;
}

// The list is suspended while the yes/no window has the input. Callers add the question and go to
// step 3, which polls the answer.
void confirm(const Ctx& x, const Off& kakunin_open) {
    call(x.c, x.self, x.L.at(x.c, x.L.GMENU_WinSuspendON));
    call(x.c, x.self, x.L.call_target(x.c, kakunin_open), KAKUNIN_LAYOUT, KAKUNIN_X, KAKUNIN_Y, KAKUNIN_MODE);
}

// The list must already be suspended, because step 6 resumes it. In step 3 confirm() has seen to
// that; build step 2 does it itself before calling.
void refuse(const Ctx& x, u32 msg) {
    x.say(msg);
    x.hold(1);
    x.go(6);
}

// Whether a unit can be built from the chosen material: a recipe and a
// free stock record. Building without either would pay for nothing, or
// have the unit service write past the stock table into the first pilot's
// record.
bool can_build(const Ctx& x) {
    // Reads chosenItem, so step 2 must have stored it. MNMF_GSysBuildStockUnit repeats both tests
    // and answers 0 on failure, but the core would be taken all the same; hence the check before
    // the payment.
    u32 table = x.L.pair(x.c, x.L.MNMF_GSysStockRecipe_BuildStockUnit_hi, x.L.MNMF_GSysStockRecipe_BuildStockUnit_lo);
    return recipe_of_material(x.c, table, W::chosenItem.get(x.c, x.w)) != 0 && free_stock_record(x.c) >= 0;
}

// The usual path is 0 greeting, 1 wait for its end, 2 list, 3 yes/no and payment, 4 effect, 5
// windows shown again, 6 closing message, then 2 again. The answer is 1 for a finished frame, and
// 0 just when step 2 hands over to the end state.
s32 build_step(const Ctx& x, u32 step) {
    EeCtx* c = x.c;
    const MapStateLayout& L = x.L;
    u32 w = x.w;
    switch (step) {
    case 0:
        call(c, x.self, L.call_target(c, L.MNMF_GSysBuild_Import_jal));
        x.say(MSG_GREETING);
        x.hold(1);
        x.go(1);
        return 1;
    case 1: return list_opens(x, L.MNMF_GSysBuild_Description_jal);
    case 2: {
        x.list_info();
        x.describe(L.MNMF_GSysBuild_Description_2_jal, BUILD_HELP);
        s32 answer = W::answer.get(c, w);
        u32 item = (u32)W::cursorItem.get(c, w);
        // Tested before the exit row and before chosenItem is stored, so a row marked unavailable
        // leaves the earlier choice as it was.
        if (answer == DECIDED && W::availability.get(c, w) < 0) {
            call(c, x.self, L.at(c, L.GMENU_WinSuspendON));
            refuse(x, MSG_UNAVAILABLE);
            return 1;
        }
        if (answer == DECIDED && item != EXIT_ROW) {
            // Kept apart from cursorItem for the steps after the confirmation. The answer field is
            // not kept: the yes/no poll writes its own 1 or 2 over the list's.
            W::chosenItem.set(c, w, (u16)item);
            confirm(x, L.MNMF_GSysBuild_Kakunin2_Open_jal);
            x.say(MSG_CONFIRM);
            x.go(3);
            return 1;
        }
        // Any other answer means the list is still being browsed. What passes is a cancel or a
        // decision on the exit row, and both close the menu.
        if (answer != DECIDED && answer != CANCELLED) return 1;
        x.windows(WIN_CLOSE);
        call(c, x.self, L.at(c, L.msg_off), x.win());
        x.to_state(STATE_END);
        return 0;
    }
    case 3: {
        if (call<s32>(c, x.self, L.at(c, L.MNMF_GSysKakuninPoll), w) == 0) return 1;
        s32 answer = W::answer.get(c, w);
        // Both refusals come before anything is changed: first a missing core, then a missing
        // recipe or a full stock table. Only after them is the unit built and paid for.
        if (answer == YES && held(c, CORE_ITEM) == 0) {
            refuse(x, MSG_SHORT);
        } else if (answer == YES && !can_build(x)) {
            refuse(x, MSG_UNAVAILABLE);
        } else if (answer == YES) {
            // The build comes before the removal because the bonus depends on how many pieces are
            // still held. An answer of 50, for instance, takes 50 pieces of the material and then
            // one core.
            s32 n = call<s32>(c, x.self, L.at(c, L.MNMF_GSysBuildStockUnit), w);
            x.apply(W::chosenItem.get(c, w), -n);
            x.apply(CORE_ITEM, -1);
            call(c, x.self, L.at(c, L.screen_effect_start), BUILD_EFFECT);
            x.go(4);
        } else if (answer == NO) {
            choose_again(x);
        }
        call(c, x.self, L.call_target(c, L.MNMF_GSysBuild_Kakunin2_Close_jal));
        return 1;
    }
    case 4:
        // Waits while the effect is still reported as running. Then the list is hidden and the
        // points and message windows are closed, and the wait bit is set for step 5.
        if (call<s32>(c, x.self, L.at(c, L.SeffRows::query), BUILD_EFFECT) != 0) return 1;
        call(c, x.self, L.call_target(c, L.MNMF_GSysBuild_Import_2_jal));
        call(c, x.self, L.at(c, L.GMENU_WinDispON_OFF), 0u);
        call(c, x.self, L.at(c, L.ECAPW_WinClose));
        call(c, x.self, L.at(c, L.msg_off), x.win());
        x.go(5);
        W::flags.set(c, w, (u16)(W::flags.get(c, w) | WAIT_MAP_MAIN));
        return 1;
    case 5:
        if (W::flags.get(c, w) & WAIT_MAP_MAIN) return 1;
        x.describe(L.MNMF_GSysBuild_Description_3_jal, -1);
        call(c, x.self, L.at(c, L.GMENU_WinDispON_OFF), 1u);
        // The core and the material were paid in step 3, so the points window is opened anew and
        // the list updated before the closing message appears.
        call(c, x.self, L.at(c, L.ECAPW_WinOpen), (u32)CORE_ITEM);
        call(c, x.self, L.at(c, L.GMENU_WinUpdate));
        x.describe(L.MNMF_GSysBuild_Description_4_jal, BUILD_HELP);
        // The number of the built record is stored for the message to insert, so it has to be in
        // place before say().
        st<u32>(c, L.pair(c, L.MNMF_MsgInsertStock_GSysBuild_hi, L.MNMF_MsgInsertStock_GSysBuild_lo),
             (u32)W::builtStock.get(c, w));
        x.say(MSG_DONE);
        x.hold(1);
        x.go(6);
        return 1;
    default:
        return back_to_list(x, L.MNMF_GSysBuild_Kakunin2_Close_jal);
    }
}

// The step numbers do not follow the order of play. The path is 0, then 7 if the sound must be
// read in, 1, 2, 3, 4, 5, 8, 6 and back to 2. As in building, 0 is answered just when step 2
// leaves for the end state.
s32 exchange_step(const Ctx& x, u32 step) {
    EeCtx* c = x.c;
    const MapStateLayout& L = x.L;
    u32 w = x.w;
    switch (step) {
    case 0:
        call(c, x.self, L.call_target(c, L.MNMF_GSysExchange_Import_jal));
        x.say(MSG_GREETING);
        if (x.sound_is_adx()) {
            // The read is started here and step 7 polls it. The message flags are set, and step 1
            // entered, once it has ended, so the list cannot open before the sound is there.
            call(c, x.self, dll_main_calls.SNDDRV_ReadAdxData, EXCHANGE_SOUND);
            x.go(7);
        } else {
            x.hold(1);
            x.go(1);
        }
        return 1;
    case 7:
        if (call<s32>(c, x.self, dll_main_calls.SNDDRV_ReadAdxDataEndChk) == 0) return 1;
        x.hold(1);
        x.go(1);
        return 1;
    case 1: return list_opens(x, L.MNMF_GSysExchange_Description_jal);
    case 2: {
        x.list_info();
        u32 item = (u32)W::cursorItem.get(c, w);
        // The exit row's 0xFFFF gives -1 here, the number used elsewhere for no description, so it
        // needs no case of its own.
        s32 help = call<s32>(c, x.self, L.at(c, L.MNMF_GetItemHelpMsg), item);
        x.describe(L.MNMF_GSysExchange_Description_2_jal, help);
        call(c, x.self, L.at(c, L.ITEMNUMW_WinUpdate), item & 0xFFFF);
        s32 answer = W::answer.get(c, w);
        if (answer == DECIDED && item != EXIT_ROW) {
            W::chosenItem.set(c, w, (u16)item);
            confirm(x, L.MNMF_GSysExchange_Kakunin2_Open_jal);
            // Looked up for the question's text; step 3 looks it up again from chosenItem rather
            // than reading it back from the message cell.
            u32 cost = call<u32>(c, x.self, L.at(c, L.GMENU_GetNeedECAP), (s32)W::menuNo.get(c, w), item);
            st<u32>(c, L.pair(c, L.MNMF_MsgInsertValue_GSysExchange_hi, L.MNMF_MsgInsertValue_GSysExchange_lo), cost);
            x.say(MSG_CONFIRM);
            x.go(3);
            return 1;
        }
        if (answer != DECIDED && answer != CANCELLED) return 1;
        x.windows(WIN_CLOSE);
        call(c, x.self, L.at(c, L.msg_off), x.win());
        // Undoes the read of step 0. The data stays loaded across repeated exchanges and goes when
        // the menu is left.
        if (x.sound_is_adx()) call(c, x.self, dll_main_calls.SNDDRV_DelAdxData, EXCHANGE_SOUND);
        x.to_state(STATE_END);
        return 0;
    }
    case 3: {
        if (call<s32>(c, x.self, L.at(c, L.MNMF_GSysKakuninPoll), w) == 0) return 1;
        s32 answer = W::answer.get(c, w);
        u16 item = W::chosenItem.get(c, w);
        if (answer == YES) {
            s32 cost = call<s32>(c, x.self, L.at(c, L.GMENU_GetNeedECAP), (s32)W::menuNo.get(c, w), (u32)item);
            // Holding exactly the cost is enough: with 20 held and a cost of 20, the item is added
            // and 0 remain.
            if (held(c, ECAP_ITEM) >= cost) {
                x.apply(item, 1);
                x.apply(ECAP_ITEM, -cost);
                // ADX data has to be registered before the start call below can play it.
                if (x.sound_is_adx())
                    call(c, x.self, dll_main_calls.SNDDRV_RegistSndData_USR, EXCHANGE_SOUND, 0u, 0u);
                call(c, x.self, addr_of::SNDDRV_StartSound, EXCHANGE_SOUND);
                call(c, x.self, addr_of::SWEF_BlurStart, BLUR_PRESET);
                x.go(4);
            } else {
                refuse(x, MSG_SHORT);
            }
        } else if (answer == NO) {
            choose_again(x);
        }
        call(c, x.self, L.call_target(c, L.MNMF_GSysExchange_Kakunin2_Close_jal));
        return 1;
    }
    case 4:
        // The windows are redrawn with the new counts at the height of the blur.
        if (call<float>(c, x.self, addr_of::SWEF_BlurParam_GetBlend) < BLUR_FULL) return 1;
        call(c, x.self, L.at(c, L.GMENU_WinUpdate));
        call(c, x.self, L.at(c, L.ECAPW_WinUpdate));
        call(c, x.self, L.at(c, L.ITEMNUMW_WinUpdate), (u32)W::chosenItem.get(c, w));
        x.go(5);
        // Step 5's test runs in the same frame. The blend is then still at least 1.2, above 0.05,
        // so that test ends the frame and the next one enters at step 5.
        [[fallthrough]];
    case 5:
        if (call<float>(c, x.self, addr_of::SWEF_BlurParam_GetBlend) > BLUR_SETTLED) return 1;
        // The stop may not take effect at once, so step 8 waits until the sound's status is
        // neither 1 nor 2 before the closing message.
        call(c, x.self, addr_of::SNDDRV_StopSound, EXCHANGE_SOUND);
        x.go(8);
        return 1;
    case 8: {
        s32 stat = call<s32>(c, x.self, addr_of::SNDDRV_GetStat, EXCHANGE_SOUND);
        if (stat == 1 || stat == 2) return 1;
        st<u32>(c, L.pair(c, L.MNMF_MsgInsertItem_GSysExchange_hi, L.MNMF_MsgInsertItem_GSysExchange_lo),
             (u32)W::chosenItem.get(c, w));
        x.say(MSG_DONE);
        x.hold(1);
        x.go(6);
        return 1;
    }
    default:
        return back_to_list(x, L.MNMF_GSysExchange_Kakunin2_Close_jal);
    }
}

// The two modes dispatch on their step through the game's jump tables; a
// step outside the table does nothing this frame. Each labelled step is
// entered with the work record in a0.
s32 dispatch(const Ctx& x, u32 table, std::initializer_list<const Off*> labels, s32 (*run)(const Ctx&, u32)) {
    // The step is sign-extended and then compared as unsigned, so -1 becomes 0xFFFFFFFF and is
    // turned away along with steps past the end.
    u32 step = (u32)(s32)W::step.get(x.c, x.w);
    if (step >= labels.size()) return 1;
    u32 to = jump_word(x.c, table, step);
    u32 i = 0;
    for (const Off* l : labels) {
        // The step run is the label's place in the list, not the step read from the record. A
        // table word that points to another known label therefore runs that label's step.
        if (to == x.L.label(x.c, *l)) return run(x, i);
        i++;
    }
    // A word that matches no label is jumped to as it is, with the work record in a0 as a labelled
    // step expects. The -1 tells the caller to leave the return value alone.
    x.c->r[R_A0].d[0] = sext32(x.w);
    jump(x.c, to);
    return -1;
}

// State 2: unit building.
void MNMF_GSysBuild_body(EeCtx* c, const MapStateLayout& L) {
    Ctx x{c, L, L.at(c, L.MNMF_GSysBuild), arg(c, 0)};
    s32 r = dispatch(x, L.at(c, L.MNMF_GSysBuildSteps),
                     {&L.MNMF_GSysBuild_38, &L.MNMF_GSysBuild_68, &L.MNMF_GSysBuild_bc, &L.MNMF_GSysBuild_17c,
                      &L.MNMF_GSysBuild_240, &L.MNMF_GSysBuild_288, &L.MNMF_GSysBuild_304},
                     build_step);
    if (r >= 0) ret(c, r);
}
// The body for a step's own label, used when it is jumped to directly instead of through dispatch.
// The work record then comes from a0 as the first argument.
template <u32 Step>
void MNMF_GSysBuild_step_body(EeCtx* c, const MapStateLayout& L) {
    ret(c, build_step(Ctx{c, L, L.at(c, L.MNMF_GSysBuild), arg(c, 0)}, Step));
}

// State 3: ECAP exchange.
void MNMF_GSysExchange_body(EeCtx* c, const MapStateLayout& L) {
    Ctx x{c, L, L.at(c, L.MNMF_GSysExchange), arg(c, 0)};
    // The labels must stand in step order, since their place becomes the step number: the last
    // one, 33c, is step 8 although its label sorts before those of steps 6 and 7.
    s32 r = dispatch(x, L.at(c, L.MNMF_GSysExchangeSteps),
                     {&L.MNMF_GSysExchange_40, &L.MNMF_GSysExchange_94, &L.MNMF_GSysExchange_e8,
                      &L.MNMF_GSysExchange_1c4, &L.MNMF_GSysExchange_2b8, &L.MNMF_GSysExchange_300,
                      &L.MNMF_GSysExchange_38c, &L.MNMF_GSysExchange_3b4, &L.MNMF_GSysExchange_33c},
                     exchange_step);
    if (r >= 0) ret(c, r);
}
template <u32 Step>
void MNMF_GSysExchange_step_body(EeCtx* c, const MapStateLayout& L) {
    ret(c, exchange_step(Ctx{c, L, L.at(c, L.MNMF_GSysExchange), arg(c, 0)}, Step));
}

// (work, mode): opens (1), closes (0), suspends (2) or resumes (3) the list
// window, the points window and, for the exchange, the item-count window.
void MNMF_GSysWindows_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_GSysWindows);
    u32 w = arg(c, 0), mode = arg(c, 1);
    // The same sign test the start state uses to pick the mode, so the set of windows matches the
    // state that runs.
    bool exchange = W::menuNo.get(c, w) >= 0;
    switch (mode) {
    case WIN_OPEN:
        call(c, self, L.at(c, L.GMENU_WinOpen), (s32)W::menuNo.get(c, w));
        call(c, self, L.at(c, L.ECAPW_WinOpen), (u32)(exchange ? ECAP_ITEM : CORE_ITEM));
        // Opened without an item; step 2 updates it with the item under the cursor each frame.
        if (exchange) call(c, self, L.at(c, L.ITEMNUMW_WinOpen), EXIT_ROW);
        break;
    case WIN_CLOSE:
        call(c, self, L.at(c, L.GMENU_WinClose));
        call(c, self, L.at(c, L.ECAPW_WinClose));
        if (exchange) call(c, self, L.at(c, L.ITEMNUMW_WinClose));
        break;
    case WIN_SUSPEND:
        call(c, self, L.at(c, L.GMENU_WinSuspendON));
        call(c, self, L.at(c, L.ECAPW_WinSuspendON));
        if (exchange) call(c, self, L.at(c, L.ITEMNUMW_WinSuspendON));
        break;
    case WIN_RESUME:
        call(c, self, L.at(c, L.GMENU_WinSuspendOFF));
        call(c, self, L.at(c, L.ECAPW_WinSuspendOFF));
        if (exchange) call(c, self, L.at(c, L.ITEMNUMW_WinSuspendOFF));
        break;
    default: break;
    }
}

// (work): builds the chosen material's unit into a free stock record and
// grows its levels with the pieces held; the pieces to remove, 0 when
// nothing was built.
void MNMF_GSysBuildStockUnit_body(EeCtx* c, const MapStateLayout& L) {
    Ctx x{c, L, L.at(c, L.MNMF_GSysBuildStockUnit), arg(c, 0)};
    u32 table = L.pair(c, L.MNMF_GSysStockRecipe_BuildStockUnit_hi, L.MNMF_GSysStockRecipe_BuildStockUnit_lo);
    u16 material = W::chosenItem.get(c, x.w);
    u32 row = recipe_of_material(c, table, material);
    // Leaves before any count or record is touched; builtStock then keeps its old value.
    if (row == 0 || free_stock_record(c) < 0) return ret(c, 0);
    u32 unit = put_parts(x, row, L.call_target(c, L.MNMF_GSysBuildStockUnit_SetStockUnitParts_jal), false);
    s32 count = held(c, material);
    u32 bonus = L.pair(c, L.MNMF_GSysBuildBonus_hi, L.MNMF_GSysBuildBonus_lo);
    // The answer when the pieces held reach no threshold: the unit gets no bonus and 50 pieces are
    // to be removed.
    u32 used = BONUS_NONE;
    for (u32 k = 0; k < BONUS_ROWS; k++) {
        // The rows lie downwards in memory, row k at bonus - 4 * k, and the first threshold not
        // above the count wins. The highest must therefore come first. If the first two were 90
        // and 70, a count of 80 would skip the 90, get the second row's bonus and answer 70.
        u32 b = bonus - BONUS_SIZE * k;
        u32 threshold = ld<u8>(c, b);
        if ((s32)threshold > count) continue;
        for (u32 n = ld<u8>(c, b + 1); n > 0; n--) call(c, x.self, L.at(c, L.TownNaibu_HpKaizo), unit, 1u);
        for (u32 n = ld<u8>(c, b + 2); n > 0; n--) {
            // The attack routine takes the address of 8 bytes of guest stack as its third
            // argument, so each call gets a frame for it.
            GuestFrame f(c, 8);
            call(c, x.self, L.at(c, L.TownNaibu_KogekiKaizo), unit, 1u, f.addr());
        }
        for (u32 n = ld<u8>(c, b + 3); n > 0; n--) call(c, x.self, L.at(c, L.TownNaibu_UndoKaizo), unit, 1u);
        used = threshold;
        break;
    }
    W::builtStock.set(c, x.w, (s32)unit);
    ret(c, used);
}

// (slot-9 part, counted): builds the unit of the recipe that part keys,
// without levels; 1 when built, 0 when there is no recipe, one of its
// parts is at 99 already or the stock table is full.
void MNMF_GSysCreateStockVREK_body(EeCtx* c, const MapStateLayout& L) {
    Ctx x{c, L, L.at(c, L.MNMF_GSysCreateStockVREK), 0};
    s16 part = arg<s16>(c, 0);
    bool counted = arg(c, 1) != 0;
    u32 table = L.pair(c, L.MNMF_GSysStockRecipe_CreateStockVREK_hi, L.MNMF_GSysStockRecipe_CreateStockVREK_lo);
    u32 row = 0;
    // The test for part >= 0 matters: rows without a slot-9 part hold a negative number there, and
    // a negative argument could otherwise match one of them.
    for (u32 i = 0; i < RECIPES && row == 0 && part >= 0; i++)
        if (Recipe::parts.get(c, table + RECIPE_SIZE * i, 0) == part) row = table + RECIPE_SIZE * i;
    if (row == 0) return ret(c, 0);
    u32 kosu = L.call_target(c, L.MNMF_GSysCreateStockVREK_GetItemKosu_jal);
    // Every part is checked before put_parts raises a single count, so a refusal leaves the
    // inventory as it was. A part at 98 passes and one at 99 refuses the whole unit; the slot-9
    // part is tested even when `counted` is set.
    for (u32 k = 0; k < 10; k++) {
        s16 p = Recipe::parts.get(c, row, k);
        if (p >= 0 && call<s32>(c, x.self, kosu, (u32)(u16)p) >= (s32)FULL_COUNT) return ret(c, 0);
    }
    if (free_stock_record(c) < 0) return ret(c, 0);
    put_parts(x, row, L.call_target(c, L.MNMF_GSysCreateStockVREK_SetStockUnitParts_jal), counted);
    ret(c, 1);
}

// Each step label has an entry beside its routine, so a jump to it finds a body. The template
// number must agree with the label's place in the dispatch list; 33c, for example, is step 8 in
// both.
template <const MapStateLayout& L>
constexpr LayoutFunc menu_gsys_funcs[] = {
    {&L.MNMF_GSysMenuTask, 96, layout_entry<L, MNMF_GSysMenuTask_body>},
    {&L.MNMF_GSysStart, 132, layout_entry<L, MNMF_GSysStart_body>},
    {&L.MNMF_GSysEnd, 52, layout_entry<L, MNMF_GSysEnd_body>},
    {&L.MNMF_GSysBuild, 832, layout_entry<L, MNMF_GSysBuild_body>},
    {&L.MNMF_GSysBuild_38, 0, layout_entry<L, MNMF_GSysBuild_step_body<0>>},
    {&L.MNMF_GSysBuild_68, 0, layout_entry<L, MNMF_GSysBuild_step_body<1>>},
    {&L.MNMF_GSysBuild_bc, 0, layout_entry<L, MNMF_GSysBuild_step_body<2>>},
    {&L.MNMF_GSysBuild_17c, 0, layout_entry<L, MNMF_GSysBuild_step_body<3>>},
    {&L.MNMF_GSysBuild_240, 0, layout_entry<L, MNMF_GSysBuild_step_body<4>>},
    {&L.MNMF_GSysBuild_288, 0, layout_entry<L, MNMF_GSysBuild_step_body<5>>},
    {&L.MNMF_GSysBuild_304, 0, layout_entry<L, MNMF_GSysBuild_step_body<6>>},
    {&L.MNMF_GSysExchange, 992, layout_entry<L, MNMF_GSysExchange_body>},
    {&L.MNMF_GSysExchange_40, 0, layout_entry<L, MNMF_GSysExchange_step_body<0>>},
    {&L.MNMF_GSysExchange_94, 0, layout_entry<L, MNMF_GSysExchange_step_body<1>>},
    {&L.MNMF_GSysExchange_e8, 0, layout_entry<L, MNMF_GSysExchange_step_body<2>>},
    {&L.MNMF_GSysExchange_1c4, 0, layout_entry<L, MNMF_GSysExchange_step_body<3>>},
    {&L.MNMF_GSysExchange_2b8, 0, layout_entry<L, MNMF_GSysExchange_step_body<4>>},
    {&L.MNMF_GSysExchange_300, 0, layout_entry<L, MNMF_GSysExchange_step_body<5>>},
    {&L.MNMF_GSysExchange_33c, 0, layout_entry<L, MNMF_GSysExchange_step_body<8>>},
    {&L.MNMF_GSysExchange_38c, 0, layout_entry<L, MNMF_GSysExchange_step_body<6>>},
    {&L.MNMF_GSysExchange_3b4, 0, layout_entry<L, MNMF_GSysExchange_step_body<7>>},
    {&L.MNMF_GSysWindows, 280, layout_entry<L, MNMF_GSysWindows_body>},
    {&L.MNMF_GSysBuildStockUnit, 644, layout_entry<L, MNMF_GSysBuildStockUnit_body>},
    {&L.MNMF_GSysCreateStockVREK, 544, layout_entry<L, MNMF_GSysCreateStockVREK_body>},
};
}  // namespace

MAP_STATE_REGISTER(menu_gsys, "the game-system menu", menu_gsys_funcs);
