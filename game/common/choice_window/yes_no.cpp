// The yes-no box: a question on the choice window with two answers, the
// pair and the answer the cursor starts on chosen by the question. The
// second answer reads as a cancel. It has no task of its own.
#include "game/common/choice_window/choice_records.h"
#include "game/common/choice_window/choice_window.h"
#include "game/common/window_kit/task_window.h"

namespace {

using P = KakuninWinParam;
constexpr s32 ANSWERS = 2, SECOND = 1;
// Questions 35 and 36 have answer pairs of their own and start on the
// first answer; every other question uses the third pair and starts on the
// second, the safer answer.
constexpr s32 MSG_PAIR_0 = 35, MSG_PAIR_1 = 36;

template <class R = s32, class... A>
R own_call(EeCtx* c, u32 self, const ChoiceWinLayout& L, const Off& row, A... args) {
    return call<R>(c, self, L.at(c, row), args...);
}

}  // namespace

void YESNOMESW_Init_body(EeCtx* c, const ChoiceWinLayout& L) {
    own_call(c, L.at(c, L.YESNOMESW_Init), L, L.SUBGAMEN_KakuninWinInit);
}

void YESNOMESW_Open_body(EeCtx* c, const ChoiceWinLayout& L) {
    s32 msg = arg<s32>(c, 0);
    u32 list = arg(c, 1), self = L.at(c, L.YESNOMESW_Open);
    u32 pair = msg == MSG_PAIR_0 ? 0 : msg == MSG_PAIR_1 ? 1 : 2;
    u32 cursor = pair == 2 ? (u32)SECOND : 0;
    u32 choices = L.at(c, L.yesno_choices);
    GuestFrame f(c, P::SIZE);
    u32 p = f.addr();
    for (u32 i = 0; i < P::SIZE; i += 4) st<u32>(c, p + i, 0);
    P::message.set(c, p, ld<u32>(c, L.at(c, L.yesno_messages) + 4u * (u32)msg));
    for (u32 i = 0; i < (u32)ANSWERS; i++) P::choice.set(c, p, i, ld<u32>(c, choices + 4 * (2 * pair + i)));
    P::tags32.set(c, p, list);
    P::count.set(c, p, ANSWERS);
    st<u32>(c, p + P::cursor.off, cursor);
    own_call(c, self, L, L.SUBGAMEN_KakuninWinOpen, p);
}

void YESNOMESW_Close_body(EeCtx* c, const ChoiceWinLayout& L) {
    own_call(c, L.at(c, L.YESNOMESW_Close), L, L.SUBGAMEN_KakuninWinClose);
}

// 1 the first answer, 2 the second or a cancel, -1 while open.
void YESNOMESW_GetInfo_body(EeCtx* c, const ChoiceWinLayout& L) {
    u32 out = arg(c, 0);
    GuestFrame f(c, SubWinInfo::SIZE);
    own_call(c, L.at(c, L.YESNOMESW_GetInfo), L, L.SUBGAMEN_KakuninWinGetInfo, f.addr());
    s32 d = SubWinInfo::decision.get(c, f.addr());
    if (d == TASKWIN_DECIDED && SubWinInfo::selection.get(c, f.addr()) == SECOND) d = TASKWIN_CANCELLED;
    st<s32>(c, out, d);
    ret(c, d);
}

void YESNOMESW_IsEnd_body(EeCtx* c, const ChoiceWinLayout& L) {
    ret(c, own_call<s32>(c, L.at(c, L.YESNOMESW_IsEnd), L, L.SUBGAMEN_KakuninWinIsEnd));
}

void YESNOMESW_Reset_body(EeCtx* c, const ChoiceWinLayout& L) {
    own_call(c, L.at(c, L.YESNOMESW_Reset), L, L.SUBGAMEN_KakuninWinReset);
}
