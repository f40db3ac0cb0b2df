// What the load and save screens' tasks share: the memory-card window's
// three transition steps (open wait, close wait, card-check wait) and the
// forms that enter them, the information window, the slot list's closing,
// the save identity copied from a slot's records, and the closing fade.
// The two works begin alike (SL_LoadWork), so one set of steps serves both.
#pragma once
#include <string>

#include "game/common/save/save_layout.h"
#include "game/common/save/save_records.h"
#include "game/dll_main_calls.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_error.h"
#include "game/main/core/sys_task.h"

namespace sl_card_screen {
using W = SL_LoadWork;

// The screens' picture file, the save's second file and the save image's
// buffer.
constexpr u32 PICTURE_FILE = 0x6489, SAVE_FILE2 = 0x648A;
constexpr u32 READ_TO_FIFO = 4;
constexpr u32 IMAGE_KEY = 0xD837, IMAGE_BYTES = 0xF200;
// The card type of this console's memory card and the formatted state.
constexpr u32 CARD_TYPE = 2, FORMATTED = 1;
// Sounds.
constexpr u32 SE_DECIDE = 253, SE_REFUSE = 255, SE_DONE = 259;
// The card window's messages both screens show alike.
constexpr s32 M_EXAMINING = 0, M_NO_CARD = 1;
// The opening road of both screens, in steps that follow one another
// around the port choice: the fade-in wait and the pad wait before it, then
// its answer, the examining message, the card's information, the no-card
// wait and the step an unformatted card leads to. Each screen checks that
// its numbers stand so (opening_in_order).
constexpr s32 AT_FADE_IN = -2, AT_WAIT_PAD = -1, AT_PORT_CHOSEN = 1, AT_EXAMINE = 2, AT_CARD_INFO = 3,
              AT_NO_CARD = 4, AT_UNFORMATTED = 5;
constexpr bool opening_in_order(const s32 (&road)[8]) {
    for (s32 k = 0; k < 8; k++)
        if (road[k] != road[2] + AT_FADE_IN + k) return false;
    return true;
}

struct CardScreen {
    EeCtx* c;
    const SaveLayout& L;
    u32 self;  // the running task body
    u32 w;     // its work
    // The screen's own step numbers: the three transition steps, the port
    // choice every way back returns to and the closing that leaves without
    // a result; the information window's guide under the port choice.
    s32 open_wait, close_wait, check_wait, port_choice, leave;
    s32 ports_guide;

    s32 step() const { return W::step.get(c, w); }
    void go(s32 n) const { W::step.set(c, w, n); }

    // open K, then N.
    void open(s32 kind, s32 next) const {
        call(c, self, L.at(c, L.MCW_OpenMcWindow), (u32)kind);
        W::nextStep.set(c, w, next);
        go(open_wait);
    }
    // close, then N.
    void close(s32 next) const { close_show(-1, next); }
    // close, show K, then N.
    void close_show(s32 kind, s32 next) const {
        call(c, self, L.at(c, L.MCW_CloseMcWindow));
        W::mcwMessage.set(c, w, kind);
        W::nextStep.set(c, w, next);
        go(close_wait);
    }
    // The window closes once a card check has reported, shows K (-1
    // nothing), then N.
    void close_after_check(s32 next, s32 kind = -1) const {
        call(c, self, L.at(c, L.MCW_CloseMcWindow));
        W::mcwMessage.set(c, w, kind);
        W::nextStep.set(c, w, next);
        W::checkStep.set(c, w, close_wait);
        go(check_wait);
    }
    // close, back to the port choice.
    void close_back() const { close_after_check(port_choice); }

    // The three transition steps.
    void run_open_wait() const {
        if (call<s32>(c, self, L.at(c, L.MCW_OpenMcWindowIsEnd)) == 1) go(W::nextStep.get(c, w));
    }
    void run_close_wait() const {
        if (call<s32>(c, self, L.at(c, L.MCW_CloseMcWindowIsEnd)) != 1) return;
        s32 kind = W::mcwMessage.get(c, w);
        if (kind == -1) return go(W::nextStep.get(c, w));
        call(c, self, L.at(c, L.MCW_OpenMcWindow), (u32)kind);
        W::mcwMessage.set(c, w, -1);
        go(open_wait);
    }
    void run_check_wait() const {
        if (check_connect() != 0) go(W::checkStep.get(c, w));
    }
    // Runs the step if it is one of the three; false if it is not.
    bool run_transition() const {
        s32 s = step();
        if (s == open_wait) run_open_wait();
        else if (s == close_wait) run_close_wait();
        else if (s == check_wait) run_check_wait();
        else return false;
        return true;
    }

    // The card window's key: -1 none yet, 0 the first answer, 1 the second;
    // any other than -1 acknowledges a message without choices.
    s32 key() const { return call<s32>(c, self, L.at(c, L.MCW_GetMcWindowKey)); }
    bool key_given() const { return key() != -1; }

    s32 check_connect() const { return call<s32>(c, self, dll_main_calls.MC_CheckConnect); }
    // The card information into the three words (or the type alone).
    s32 card_info(bool all) const {
        u32 type = L.at(c, L.SL_CardType);
        return all ? call<s32>(c, self, dll_main_calls.MC_GetInfo, type, L.at(c, L.SL_CardFree),
                               L.at(c, L.SL_CardFormat))
                   : call<s32>(c, self, dll_main_calls.MC_GetInfo, type, 0u, 0u);
    }
    u32 card_type() const { return ld<u32>(c, L.at(c, L.SL_CardType)); }
    u32 card_format() const { return ld<u32>(c, L.at(c, L.SL_CardFormat)); }

    void sound(u32 n) const { call(c, self, addr_of::SNDDRV_StartSound, n); }
    void info_open() const { call(c, self, L.call_target(c, L.SL_INFOW_Open_jal), (u32)-1, 0u); }
    void info(s32 msg) const { call(c, self, L.call_target(c, L.SL_INFOW_ChangeMessage_jal), (u32)msg, 0u); }
    void close_slots() const {
        call(c, self, L.at(c, L.SL_CloseSlotWindow));
        info(-1);
    }
    // The port choice: opened with its guide message; 1 once it answered
    // with a port chosen, -1 once it answered with a cancel, else 0.
    void open_ports(s32 msg) const {
        call(c, self, L.at(c, L.SL_OpenPortWindow));
        info(msg);
    }
    s32 port_answer() const {
        GuestFrame f(c, 4);
        u32 out = f.addr(0);
        st<u32>(c, out, 0);
        if (call<s32>(c, self, L.at(c, L.SL_GetPortWindowStat), out) != 1) return 0;
        return ld<u32>(c, out) == 1 ? 1 : -1;
    }
    // The opening road (see AT_FADE_IN); true if the step was one of its
    // own. The card's information is the screen's (examine_card).
    bool run_opening() const {
        s32 s = step();
        if (s == port_choice + AT_FADE_IN) {
            if (call<s32>(c, self, L.at(c, L.SL_FadeIsEnd)) == 1) go(s + 1);
        } else if (s == port_choice + AT_WAIT_PAD) {
            if (W::padOn.get(c, w) == 1) go(s + 1);
        } else if (s == port_choice) {
            open_ports(ports_guide);
            go(s + 1);
        } else if (s == port_choice + AT_PORT_CHOSEN) {
            s32 a = port_answer();
            if (a == 1) {
                info(-1);
                go(s + 1);
            } else if (a == -1) {
                go(leave);
            }
        } else if (s == port_choice + AT_EXAMINE) {
            open(M_EXAMINING, s + 1);
        } else if (s == port_choice + AT_NO_CARD) {
            wait_for_card();
        } else {
            return false;
        }
        return true;
    }
    // The card's information: this console's card, formatted, goes on to
    // `formatted` with the examining message still up; unformatted, the
    // window shows `unformatted_message` before the unformatted card's
    // step; any other card, the no-card message and its wait.
    void examine_card(s32 unformatted_message, s32 formatted) const {
        if (card_info(true) != 1) return;
        if (card_type() != CARD_TYPE) return close_show(M_NO_CARD, port_choice + AT_NO_CARD);
        if (card_format() != FORMATTED) return close_show(unformatted_message, port_choice + AT_UNFORMATTED);
        go(formatted);
    }
    // No card, or one of another kind: a card of this console inserted is
    // examined again at once; a key returns to the port choice.
    void wait_for_card() const {
        if (card_info(false) == 1 && card_type() == CARD_TYPE)
            return close_show(M_EXAMINING, port_choice + AT_CARD_INFO);
        if (key_given()) close_back();
    }

    // A card exchanged under a message is examined again, one pulled out
    // gets the no-card wait; true if either happened.
    bool card_changed() const {
        s32 cc = check_connect();
        if (cc == -1) close_show(M_EXAMINING, port_choice + AT_CARD_INFO);
        else if (cc == -2) close_show(M_NO_CARD, port_choice + AT_NO_CARD);
        else return false;
        return true;
    }

    // Byte 0 of slot n's summary: empty, damaged or a save.
    u8 slot_state(u32 slot) const {
        return SL_SlotInfoF::level.get(c, L.at(c, L.SL_SlotInfo) + SL_SlotInfoF::SIZE * slot);
    }
    // The slot list over all 16 slots, with its guide message.
    void open_slot_list(u32 mode, s32 msg) const {
        st<u8>(c, L.at(c, L.SL_SlotCount), 16);
        call(c, self, L.at(c, L.SL_OpenSlotWindow), mode);
        info(msg);
    }

    // The save identity of the game data from slot n's records, as the
    // last directory scan left them: its slot number and clock bytes.
    void copy_save_ident(u32 n) const {
        u32 dir = L.at(c, L.SL_SlotDirRec) + SL_SlotDirRecF::SIZE * n;
        u32 inf = L.at(c, L.SL_SlotInfo) + SL_SlotInfoF::SIZE * n;
        GLB_SaveIdent.set(c, 0, SL_SlotDirRecF::slot.get(c, dir));
        for (u32 k = 0; k < 6; k++) GLB_SaveIdent.set(c, 1 + k, ld<u8>(c, inf + SL_SlotInfoF::clock + k));
    }

    // The FIFO block of a key.
    u32 block(u32 key) const { return call<u32>(c, self, addr_of::FIFO_GetHandle, key); }
    void unlock_image() const { call(c, self, dll_main_calls.FIFO_UnLockMemory, block(IMAGE_KEY)); }
    // The save-image buffer, allocated and held locked for the screen.
    void lock_image() const {
        u32 id = call<u32>(c, self, dll_main_calls.FIFO_GetMemory, IMAGE_KEY, IMAGE_BYTES);
        call(c, self, dll_main_calls.FIFO_LockMemory, id);
    }
    u32 image_address() const { return call<u32>(c, self, addr_of::FIFO_GetAddress, block(IMAGE_KEY)); }

    // The screen fades in from black with the information window up.
    void begin_screen() const {
        call(c, self, L.at(c, L.SL_StartFade), 1u);
        info_open();
    }
    // The screen fades to black and the information window closes.
    void begin_close() const {
        st<u8>(c, L.at(c, L.SL_ScreenFadeDone), 0);
        call(c, self, L.at(c, L.SL_StartFade), 0u);
        call(c, self, L.call_target(c, L.SL_INFOW_Close_jal));
        go(step() + 1);
    }
    // True once the fade has ended (it is not asked again after it said
    // so) and the information window has closed; the pictures are then
    // closed.
    bool closed() const {
        u32 done = L.at(c, L.SL_ScreenFadeDone);
        if (ld<u8>(c, done) == 0) {
            if (call<s32>(c, self, L.at(c, L.SL_FadeIsEnd)) != 1) return false;
            st<u8>(c, done, 1);
        }
        if (call<s32>(c, self, L.call_target(c, L.SL_INFOW_IsEnd_jal)) != 1) return false;
        call(c, self, L.at(c, L.SL_CloseBgPicture));
        return true;
    }
};

}  // namespace sl_card_screen
