// The memory-card check at start-up: before the title picture first shows,
// the card in the first port and, failing it, the one in the second are
// looked at while the memory-card window says so; when neither can take a
// save, the window asks whether to look again or go on without a card. The
// check never stops the game and hands nothing on: it ends once a usable
// card is found or the player has answered.
//
// A card is usable when it is a console memory card and is unformatted,
// already holds the save directory, or has at least 94 free clusters.
#include "game/dll_main_calls.h"
#include "game/title/title_funcs.h"

using ::SYS_TaskRec;

namespace {
using W = McCheckWork;

constexpr u16 CHECK_PRIORITY = 255;
constexpr u32 CONSOLE_CARD = 2, UNFORMATTED = 0;
constexpr u32 SAVE_CLUSTERS = 94;
constexpr u32 DIR_ENTRIES = 16, DIR_BLOCK_BYTES = 16;

// MCK_CheckCard's progress and answers.
enum : u32 { SELECT = 0, INFO = 1, LIST = 2 };
enum : s32 { NOT_YET = 0, USABLE = 1, NO_CARD = 2, SHORT_OF_SPACE = 3 };

// A listing that keeps answering that the card is busy is asked again each
// frame, 150 times at most; then the card counts as no usable card, so that
// the title never waits on it for ever.
constexpr u32 BUSY_RETRIES = 150, BUSY_SHIFT = 8;

// The check task's steps.
enum : u32 {
    OPEN_CHECKING = 0, FIRST_CARD = 1, SECOND_CARD = 2, OPEN_MESSAGE = 3, ANSWER = 4, OPEN_WAIT = 5,
    CLOSE_WAIT = 6, FINISH = 7, FINISHED = 8
};
// The memory-card window's messages and answers.
constexpr u32 M_CHECKING = 0, M_NO_CARD = 17, M_NO_SPACE = 18;
constexpr s32 KEY_AGAIN = 1, KEY_GO_ON = 0;

}  // namespace

// MCK_StartMcCheck(): registers the check task, its step, finished word and
// first-card flag cleared.
void MCK_StartMcCheck_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.MCK_StartMcCheck);
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.MCK_McCheckTask), W::SIZE, (u32)CHECK_PRIORITY);
    st<u32>(c, L.at(c, L.McCheckTaskHandle), task);
    u32 w = SYS_TaskRec::work.get(c, task);
    W::step.set(c, w, 0);
    W::finished.set(c, w, 0);
    W::firstLacked.set(c, w, 0);
}

// MCK_McCheckIsEnd() -> 1 once the check has finished, its task then
// deleted; 0 before.
void MCK_McCheckIsEnd_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.MCK_McCheckIsEnd);
    u32 handle = L.at(c, L.McCheckTaskHandle);
    u32 task = ld<u32>(c, handle);
    if (W::finished.get(c, SYS_TaskRec::work.get(c, task)) != 1) return ret(c, 0);
    call(c, self, addr_of::SYS_DelTask, task);
    st<u32>(c, handle, 0);
    ret(c, 1);
}

// MCK_McCheckTask(record): one step a frame; a step past the table does
// nothing.
void MCK_McCheckTask_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.MCK_McCheckTask);
    u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
    auto go = [&](u32 step) { W::step.set(c, w, step); };
    // Closes the window, then enters `next` once it has closed.
    auto close_then = [&](u32 next) {
        call(c, self, L.at(c, L.MCW_CloseMcWindow));
        W::next.set(c, w, next);
        go(CLOSE_WAIT);
    };
    auto check = [&](u32 port) { return title_call<s32>(c, self, L, L.MCK_CheckCard, port, 0u); };

    switch (W::step.get(c, w)) {
    case OPEN_CHECKING:
        call(c, self, L.at(c, L.MCW_OpenMcWindow), M_CHECKING);
        W::next.set(c, w, FIRST_CARD);
        go(OPEN_WAIT);
        break;
    case FIRST_CARD: {
        s32 r = check(0);
        if (r == USABLE) {
            close_then(FINISH);
        } else if (r == NO_CARD || r == SHORT_OF_SPACE) {
            W::firstLacked.set(c, w, r == SHORT_OF_SPACE ? 1 : 0);
            go(SECOND_CARD);
        }
        break;
    }
    case SECOND_CARD:
        switch (check(1)) {
        case USABLE: close_then(FINISH); break;
        case NO_CARD:
            W::kind.set(c, w, W::firstLacked.get(c, w) == 1 ? M_NO_SPACE : M_NO_CARD);
            close_then(OPEN_MESSAGE);
            break;
        case SHORT_OF_SPACE:
            W::kind.set(c, w, M_NO_SPACE);
            close_then(OPEN_MESSAGE);
            break;
        default: break;
        }
        break;
    case OPEN_MESSAGE:
        call(c, self, L.at(c, L.MCW_OpenMcWindow), W::kind.get(c, w));
        go(ANSWER);
        break;
    case ANSWER:
        switch (call<s32>(c, self, L.at(c, L.MCW_GetMcWindowKey))) {
        case KEY_AGAIN: close_then(OPEN_CHECKING); break;
        case KEY_GO_ON: close_then(FINISH); break;
        default: break;
        }
        break;
    case OPEN_WAIT:
        if (call<s32>(c, self, L.at(c, L.MCW_OpenMcWindowIsEnd)) == 1) go(W::next.get(c, w));
        break;
    case CLOSE_WAIT:
        if (call<s32>(c, self, L.at(c, L.MCW_CloseMcWindowIsEnd)) == 1) go(W::next.get(c, w));
        break;
    case FINISH:
        W::finished.set(c, w, 1);
        go(FINISHED);
        break;
    default:
        break;
    }
}

// MCK_CheckCard(port, slot) -> 0 not finished, 1 usable card, 2 no usable
// card, 3 a console card without the save directory and short of space.
// Called once a frame until it answers; it is back at the card selection
// whenever it does.
void MCK_CheckCard_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.MCK_CheckCard);
    s32 port = arg<s32>(c, 0), slot = arg<s32>(c, 1);
    u32 state_at = L.at(c, L.McCheckState);
    u32 state = ld<u32>(c, state_at);
    auto answer = [&](s32 r) {
        st<u32>(c, state_at, SELECT);
        ret(c, r);
    };

    if (state == SELECT) {
        call(c, self, dll_main_calls.MC_SetPort, port);
        call(c, self, dll_main_calls.MC_SetSlot, slot);
        st<u32>(c, state_at, INFO);
        return ret(c, NOT_YET);
    }
    if (state == INFO) {
        u32 type = L.at(c, L.McCheckCardType), free = L.at(c, L.McCheckFreeClusters);
        u32 format = L.at(c, L.McCheckFormatFlag);
        if (call<s32>(c, self, dll_main_calls.MC_GetInfo, type, free, format) != 1) return ret(c, NOT_YET);
        if (ld<u32>(c, type) != CONSOLE_CARD) return answer(NO_CARD);
        if (ld<u32>(c, format) == UNFORMATTED) return answer(USABLE);
        u32 from = L.at(c, L.McCheckDirBlock), to = L.at(c, L.McCheckDirBuffer);
        for (u32 k = 0; k < DIR_BLOCK_BYTES; k++) st<u8>(c, to + k, ld<u8>(c, from + k));
        st<u32>(c, state_at, LIST);
        return ret(c, NOT_YET);
    }
    if ((state & ((1u << BUSY_SHIFT) - 1)) != LIST) return ret(c, NOT_YET);

    s32 r = call<s32>(c, self, dll_main_calls.MC_GetDir, L.at(c, L.McCheckDirPattern), DIR_ENTRIES,
                      L.at(c, L.McCheckDirTable));
    if (r == -1 || r == -2) return answer(NO_CARD);
    if (r == -3) {
        u32 free = ld<u32>(c, L.at(c, L.McCheckFreeClusters));
        vcall(c, self, libc::printf, L.at(c, L.McCheckFreeFormat), free);
        vcall(c, self, libc::printf, L.at(c, L.McCheckNeedFormat), SAVE_CLUSTERS);
        return answer(free < SAVE_CLUSTERS ? SHORT_OF_SPACE : USABLE);
    }
    if (r > 0) return answer(USABLE);
    if (r == -4) {
        u32 busy = (state >> BUSY_SHIFT) + 1;
        if (busy > BUSY_RETRIES) return answer(NO_CARD);
        st<u32>(c, state_at, LIST | busy << BUSY_SHIFT);
    }
    ret(c, NOT_YET);
}

TITLE_REGISTER(card_check, "the memory-card check at start-up", card_check_funcs);
