// The game-data load screen's task: the player chooses a card port and a
// save in the slot list, the save file is read into the save-image buffer
// and the game data is restored from it. One step a frame; the outcome is
// left in the work's status (1 loaded, 2 left without loading).
#include "game/common/save/card_screen.h"

namespace {
using namespace sl_card_screen;

// The screen's steps (the card window's transitions at 19, 20 and 21).
enum : s32 {
    READ_PICTURES = 0, WAIT_PICTURES, FADE_IN, WAIT_PAD, PORTS, PORT_CHOSEN, EXAMINE, CARD_INFO, NO_CARD,
    NO_DATA_UNFORMATTED, SCAN, NO_DATA, SLOT_LIST, SLOTS, UNUSABLE_SLOT, READ, LOADED, LOAD_FAILED,
    REEXAMINE, OPEN_WAIT, CLOSE_WAIT, CHECK_WAIT, CLOSE_LOADED, CLOSED_LOADED, CLOSE_LEFT, CLOSED_LEFT, IDLE,
};
static_assert(
    opening_in_order({FADE_IN, WAIT_PAD, PORTS, PORT_CHOSEN, EXAMINE, CARD_INFO, NO_CARD, NO_DATA_UNFORMATTED}));
// Messages of the card window (besides the examining and no-card ones).
enum : s32 { M_NO_DATA = 2, M_READING = 3, M_READ_FAILED = 4, M_LOADED = 5, M_UNUSABLE = 15 };
// The information window's guides.
constexpr s32 INFO_PORTS = 86, INFO_SLOTS = 87;
constexpr u32 LOAD_MODE = 0;

// A picture file the disc cannot give is no retry: the screen would wait
// for it for ever, so the game stops naming it.
[[noreturn]] void picture_read_failed(EeCtx* c, const char* step, s32 r) {
    sys_disc_read_stop(c, "the load screen's picture file", PICTURE_FILE, step, r);
}

// A card with no save of this game on it (or unformatted): exchanged, it is
// examined again; gone, the no-card wait; a key returns to the port choice.
void no_data(const CardScreen& s) {
    if (!s.card_changed() && s.key_given()) s.close_back();
}

void scan(const CardScreen& s) {
    s32 r = call<s32>(s.c, s.self, s.L.at(s.c, s.L.SL_ReadCardDir));
    if (r == -1) return s.go(CARD_INFO);
    if (r != 1) return;
    if (ld<u8>(s.c, s.L.at(s.c, s.L.SL_SlotCount)) == 0) return s.close_show(M_NO_DATA, NO_DATA);
    call(s.c, s.self, s.L.at(s.c, s.L.SL_MakeSlotInfo));
    s.close(SLOT_LIST);
}

// A save chosen in the slot list: an empty slot is refused, one that
// cannot be used is told so, any other is read.
void choose_save(const CardScreen& s) {
    EeCtx* c = s.c;
    const SaveLayout& L = s.L;
    u32 n = call<u32>(c, s.self, L.at(c, L.SL_GetSlotWindowNo)) & 0xFF;
    u8 state = s.slot_state(n);
    if (state == SL_SlotInfoF::NO_SAVE) return s.sound(SE_REFUSE);
    s.sound(SE_DECIDE);
    call(c, s.self, L.at(c, L.SL_WaitSlotWindow));
    if (state == SL_SlotInfoF::DAMAGED) return s.open(M_UNUSABLE, UNUSABLE_SLOT);
    st<u8>(c, L.at(c, L.SL_SlotNo), (u8)n);
    // The file's path is the directory's path twice: the directory, then
    // the data file of the same name inside it.
    u32 dir = L.at(c, L.SL_SlotDirRec) + SL_SlotDirRecF::SIZE * n + SL_SlotDirRecF::path;
    u32 path = L.at(c, L.SL_LoadFilePath);
    call(c, s.self, addr_of::strcpy, path, dir);
    call(c, s.self, addr_of::strcat, path, dir);
    call(c, s.self, dll_main_calls.MC_InitSLSize);
    s.open(M_READING, READ);
}

void slots(const CardScreen& s) {
    s32 cc = s.check_connect();
    if (cc == -1) {  // exchanged: examined again from the first message
        s.close_slots();
        W::nextStep.set(s.c, s.w, CARD_INFO);
        W::mcwMessage.set(s.c, s.w, M_EXAMINING);
        return s.go(REEXAMINE);
    }
    if (cc == -2) {
        s.close_slots();
        return s.open(M_NO_CARD, NO_CARD);
    }
    s32 k = call<s32>(s.c, s.self, s.L.at(s.c, s.L.SL_GetSlotWindowKey));
    if (k == 1) {
        s.close_slots();
        return s.go(PORTS);
    }
    if (k == 0) choose_save(s);
}

void unusable_slot(const CardScreen& s) {
    s32 cc = s.check_connect();
    if (cc == -1 || cc == -2) {
        s.close_slots();
        return s.close_after_check(EXAMINE);
    }
    if (!s.key_given()) return;
    call(s.c, s.self, s.L.at(s.c, s.L.SL_ActiveSlotWindow));
    s.close_after_check(SLOTS);
}

// The file read. The game data is restored only from an image whose sums
// hold: a damaged one is refused like an unusable save, the game data and
// its save identity untouched.
void read(const CardScreen& s) {
    EeCtx* c = s.c;
    s32 r = call<s32>(c, s.self, dll_main_calls.MC_Read, s.L.at(c, s.L.SL_LoadFilePath), s.image_address(),
                      IMAGE_BYTES);
    if (r == 0) return;
    if (r == 1) {
        if (call<s32>(c, s.self, s.L.at(c, s.L.SL_CheckSaveImage)) == -1) return s.close_show(M_UNUSABLE, LOAD_FAILED);
        s.sound(SE_DONE);
        s.copy_save_ident(ld<u8>(c, s.L.at(c, s.L.SL_SlotNo)));
        return s.close_show(M_LOADED, LOADED);
    }
    if (r == -2) {  // the card is gone
        s.close_slots();
        return s.close_show(M_NO_CARD, NO_CARD);
    }
    s.close_show(r == -4 ? M_UNUSABLE : M_READ_FAILED, LOAD_FAILED);
}

void SL_LoadTask_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_LoadTask);
    u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
    const CardScreen s{c, L, self, w, OPEN_WAIT, CLOSE_WAIT, CHECK_WAIT, PORTS, CLOSE_LEFT, INFO_PORTS};
    if (s.run_transition() || s.run_opening()) return;
    switch (s.step()) {
    case READ_PICTURES: {
        s32 r = call<s32>(c, self, addr_of::_DISC_RegistReadFile, PICTURE_FILE, READ_TO_FIFO, (u32)-1);
        if (r == -1) return;  // every read request busy: again next frame
        if (r == -2) picture_read_failed(c, "read request", r);
        W::readReq.set(c, w, r);
        return s.go(WAIT_PICTURES);
    }
    case WAIT_PICTURES: {
        s32 r = call<s32>(c, self, addr_of::DISC_ReadEndChk, (u32)(s32)(s8)W::readReq.get(c, w));
        if (r == 0) return;
        if (r != 1) picture_read_failed(c, "read", r);
        call(c, self, L.at(c, L.SL_OpenBgPicture), PICTURE_FILE);
        s.lock_image();
        s.begin_screen();
        return s.go(FADE_IN);
    }
    case CARD_INFO:
        return s.examine_card(M_NO_DATA, SCAN);
    case NO_DATA_UNFORMATTED:
    case NO_DATA:
        return no_data(s);
    case SCAN:
        return scan(s);
    case SLOT_LIST:
        s.open_slot_list(LOAD_MODE, INFO_SLOTS);
        return s.go(SLOTS);
    case SLOTS:
        return slots(s);
    case UNUSABLE_SLOT:
        return unusable_slot(s);
    case READ:
        return read(s);
    case LOADED:
        if (!s.key_given()) return;
        s.close_slots();
        return s.close(CLOSE_LOADED);
    case LOAD_FAILED:
        if (!s.key_given()) return;
        s.close_slots();
        return s.close_back();
    case REEXAMINE:
        call(c, self, L.at(c, L.MCW_OpenMcWindow), (u32)W::mcwMessage.get(c, w));
        W::mcwMessage.set(c, w, -1);
        return s.go(OPEN_WAIT);
    case CLOSE_LOADED:
    case CLOSE_LEFT:
        return s.begin_close();
    case CLOSED_LOADED:
    case CLOSED_LEFT:
        if (!s.closed()) return;
        s.unlock_image();
        W::status.set(c, w, s.step() == CLOSED_LOADED ? 1 : 2);
        return s.go(IDLE);
    default:
        return;  // done: idle until the screen is ended
    }
}

template <const SaveLayout& L>
constexpr LayoutFunc load_task_funcs[] = {
    {&L.SL_LoadTask, SIZE_UNKNOWN, layout_entry<L, SL_LoadTask_body>},
};
}  // namespace

SAVE_REGISTER(load_task, "the game-data load task", load_task_funcs);
