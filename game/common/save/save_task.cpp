// The game-data save screen's task: the save image is built once, then the
// player chooses a card port and a slot, may format the card, answers the
// save or overwrite question and the save files are written. One step a
// frame; the outcome is left in the work's status (1 saved, 2 left without
// saving).
#include "game/common/save/card_screen.h"

namespace {
using namespace sl_card_screen;
using SW = SL_SaveWork;

// The screen's steps (24 and 27 are not used; the card window's
// transitions at 28, 29 and 30).
enum : s32 {
    READ_PICTURES = 0, READ_FILE2, WAIT_FILES, FADE_IN, WAIT_PAD, PORTS, PORT_CHOSEN, EXAMINE, CARD_INFO, NO_CARD,
    FORMAT_QUESTION, FORMAT, FORMAT_FAILED, SCAN, FORMATTED_INFO, FORMATTED_SCAN, SLOT_LIST, SLOTS_AGAIN, SLOTS,
    NO_SPACE, NEW_QUESTION, WRITE_NEW, WRITTEN, WRITE_FAILED, OVERWRITE_QUESTION = 25, OVERWRITE,
    OPEN_WAIT = 28, CLOSE_WAIT, CHECK_WAIT, CLOSE_SAVED, CLOSED_SAVED, CLOSE_LEFT, CLOSED_LEFT, IDLE,
};
static_assert(opening_in_order({FADE_IN, WAIT_PAD, PORTS, PORT_CHOSEN, EXAMINE, CARD_INFO, NO_CARD, FORMAT_QUESTION}));
// Messages of the card window (besides the examining and no-card ones).
enum : s32 {
    M_FORMAT = 6, M_FORMATTING = 7, M_FORMAT_FAILED = 8, M_NO_SPACE = 9,
    M_SAVING = 10, M_SAVED = 11, M_SAVE_FAILED = 12, M_OVERWRITING = 13, M_OVERWRITE = 14, M_SAVE_NEW = 16,
};
// The information window's guides.
constexpr s32 INFO_PORTS = 50, INFO_SLOTS = 51;
constexpr u32 SAVE_MODE = 1;
// The card units a new save needs.
constexpr u32 SAVE_UNITS = 94;

u32 file2_block(const CardScreen& s) { return s.block(call<u32>(s.c, s.self, addr_of::DISC_GetFifoId, SAVE_FILE2)); }

s32 read_request(const CardScreen& s, u32 file) {
    return call<s32>(s.c, s.self, addr_of::_DISC_RegistReadFile, file, READ_TO_FIFO, (u32)-1);
}
s32 read_end(const CardScreen& s, s32 req) {
    return call<s32>(s.c, s.self, addr_of::DISC_ReadEndChk, (u32)(s32)(s8)req);
}

void format_question(const CardScreen& s) {
    if (s.card_changed()) return;
    s32 k = s.key();
    if (k == 0) s.close_after_check(FORMAT, M_FORMATTING);
    else if (k == 1) s.close_back();
}

void format(const CardScreen& s) {
    s32 r = call<s32>(s.c, s.self, dll_main_calls.MC_Format);
    if (r == 1) s.close(FORMATTED_INFO);
    else if (r == -1) s.close_show(M_FORMAT_FAILED, FORMAT_FAILED);
}

// The directory scan: done, the slot records are made and the list opens
// (`list` is the step that opens it); failed, the card is examined again.
void scan(const CardScreen& s, s32 again, bool close_window) {
    s32 r = call<s32>(s.c, s.self, s.L.at(s.c, s.L.SL_ReadCardDir));
    if (r == -1) return s.go(again);
    if (r != 1) return;
    call(s.c, s.self, s.L.at(s.c, s.L.SL_MakeSlotInfo));
    if (close_window) s.close(SLOT_LIST);
    else s.go(SLOT_LIST);
}

// A slot chosen: an empty one needs room for a new save, an occupied one
// (a damaged save too) is offered for overwriting.
void choose_slot(const CardScreen& s) {
    EeCtx* c = s.c;
    s.sound(SE_DECIDE);
    call(c, s.self, dll_main_calls.MC_InitSLSize);
    u32 n = call<u32>(c, s.self, s.L.at(c, s.L.SL_GetSlotWindowNo)) & 0xFF;
    st<u8>(c, s.L.at(c, s.L.SL_SlotNo), (u8)n);
    if (s.slot_state(n) != SL_SlotInfoF::NO_SAVE) s.open(M_OVERWRITE, OVERWRITE_QUESTION);
    else if (ld<u32>(c, s.L.at(c, s.L.SL_CardFree)) < SAVE_UNITS) s.open(M_NO_SPACE, NO_SPACE);
    else s.open(M_SAVE_NEW, NEW_QUESTION);
    call(c, s.self, s.L.at(c, s.L.SL_WaitSlotWindow));
}

void slots(const CardScreen& s) {
    s32 cc = s.check_connect();
    if (cc == -1 || cc == -2) {
        s.close_slots();
        return cc == -1 ? s.open(M_EXAMINING, CARD_INFO) : s.open(M_NO_CARD, NO_CARD);
    }
    s32 k = call<s32>(s.c, s.self, s.L.at(s.c, s.L.SL_GetSlotWindowKey));
    if (k == 1) {
        s.close_slots();
        return s.go(PORTS);
    }
    if (k == 0) choose_slot(s);
}

// The save or overwrite question: a card exchanged or gone closes the list
// and the card is examined from the start; no returns to the slot list.
void question(const CardScreen& s, s32 saving, s32 write) {
    s32 cc = s.check_connect();
    if (cc == -1 || cc == -2) {
        s.close_slots();
        return s.close_after_check(EXAMINE);
    }
    s32 k = s.key();
    if (k == 0) s.close_show(saving, write);
    else if (k == 1) s.close(SLOTS_AGAIN);
}

void write(const CardScreen& s, u32 mode) {
    EeCtx* c = s.c;
    s32 r = call<s32>(c, s.self, s.L.at(c, s.L.SL_WriteSaveFiles), mode, (u32)(s32)SW::place1.get(c, s.w),
                      (u32)(s32)SW::place2.get(c, s.w));
    if (r == 0) return;
    if (r == 1) {
        s.sound(SE_DONE);
        u8 n = ld<u8>(c, s.L.at(c, s.L.SL_SlotNo));
        if (mode == 0) st<u8>(c, s.L.at(c, s.L.SL_NewSlotNo), n);
        s.copy_save_ident(n);
        return s.close_show(M_SAVED, WRITTEN);
    }
    if (r == -2) {  // the card is gone
        s.close_slots();
        return s.close_show(M_NO_CARD, NO_CARD);
    }
    s.close_show(M_SAVE_FAILED, WRITE_FAILED);
}

void SL_SaveTask_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_SaveTask);
    u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
    const CardScreen s{c, L, self, w, OPEN_WAIT, CLOSE_WAIT, CHECK_WAIT, PORTS, CLOSE_LEFT, INFO_PORTS};
    if (s.run_transition() || s.run_opening()) return;
    switch (s.step()) {
    case READ_PICTURES: {
        s32 r = read_request(s, PICTURE_FILE);
        if (r == -1) return;  // every read request busy: again next frame
        SW::readReq.set(c, w, r);
        s.go(READ_FILE2);
        [[fallthrough]];  // the second file is asked for in the same frame
    }
    case READ_FILE2: {
        s32 r = read_request(s, SAVE_FILE2);
        if (r == -1) return;
        SW::readReq2.set(c, w, r);
        return s.go(WAIT_FILES);
    }
    case WAIT_FILES: {
        // A request that reported its data ready is released: asked again
        // it answers -1, which no longer holds the screen.
        s32 a = read_end(s, SW::readReq.get(c, w));
        s32 b = read_end(s, SW::readReq2.get(c, w));
        if (a == 0 || b == 0) return;
        call(c, self, L.at(c, L.SL_OpenBgPicture), PICTURE_FILE);
        call(c, self, dll_main_calls.FIFO_LockMemory, file2_block(s));
        s.lock_image();
        call(c, self, L.at(c, L.SL_MakeSaveImage));
        s.begin_screen();
        return s.go(FADE_IN);
    }
    case CARD_INFO:
        return s.examine_card(M_FORMAT, SCAN);
    case FORMAT_QUESTION:
        return format_question(s);
    case FORMAT:
        return format(s);
    case FORMAT_FAILED:
    case NO_SPACE:
        if (!s.key_given()) return;
        if (s.step() == NO_SPACE) s.close_slots();
        return s.close_back();
    case SCAN:
        return scan(s, CARD_INFO, true);
    case FORMATTED_INFO:
        if (s.card_info(true) == 1) s.go(FORMATTED_SCAN);
        return;
    case FORMATTED_SCAN:
        return scan(s, FORMATTED_INFO, false);
    case SLOT_LIST:
        s.open_slot_list(SAVE_MODE, INFO_SLOTS);
        return s.go(SLOTS);
    case SLOTS_AGAIN:
        call(c, self, L.at(c, L.SL_ActiveSlotWindow));
        return s.go(SLOTS);
    case SLOTS:
        return slots(s);
    case NEW_QUESTION:
        return question(s, M_SAVING, WRITE_NEW);
    case OVERWRITE_QUESTION:
        return question(s, M_OVERWRITING, OVERWRITE);
    case WRITE_NEW:
        return write(s, 0);
    case OVERWRITE:
        return write(s, 1);
    case WRITTEN:
        if (!s.key_given()) return;
        s.close_slots();
        return s.close(CLOSE_SAVED);
    case WRITE_FAILED:
        if (!s.key_given()) return;
        call(c, self, L.at(c, L.SL_CloseSlotWindow));
        s.close_back();
        return s.info(-1);
    case CLOSE_SAVED:
    case CLOSE_LEFT:
        return s.begin_close();
    case CLOSED_SAVED:
    case CLOSED_LEFT: {
        if (!s.closed()) return;
        u32 h = file2_block(s);
        call(c, self, addr_of::FIFO_OpenMemory, h);
        call(c, self, dll_main_calls.FIFO_UnLockMemory, h);
        s.unlock_image();
        SW::status.set(c, w, s.step() == CLOSED_SAVED ? 1 : 2);
        return s.go(IDLE);
    }
    default:
        return;  // 24, 27 are not used; from 35 on idle until the screen is ended
    }
}

template <const SaveLayout& L>
constexpr LayoutFunc save_task_funcs[] = {
    {&L.SL_SaveTask, SIZE_UNKNOWN, layout_entry<L, SL_SaveTask_body>},
};
}  // namespace

SAVE_REGISTER(save_task, "the game-data save task", save_task_funcs);
