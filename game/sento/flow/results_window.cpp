// The battle results window: after a won battle it shows the experience,
// money and items won, counts the experience and money up frame by frame
// (members levelling up on screen as they cross a level), announces what
// the new levels teach, and fades out on the decide button. It writes no
// game data: the battle main task applies the gains once the window ends.
#include "game/main/core/game_pad.h"
#include "game/sento/flow/flow_funcs.h"

namespace {

using W = SntEndWork;
using M = SntEndMemberRec;
using K = SntEndCount;

constexpr u32 PRIORITY = 254, TEXT_CAMERA = 3, FADE_FRAMES = 6;
constexpr u8 NO_ROW = 255, LEVEL_CAP = 50;
constexpr s32 MONEY_CAP = 999999;
constexpr u32 AILMENT_DOWN = 6;
constexpr u16 PAD_DECIDE = 0x0040;
constexpr s32 MSG_COUNTING = 39, MSG_COUNTED = 40, MSG_TECH = 4733, MSG_CHARGE = 4734;
constexpr s32 FIRST_TECH = 111, LEARN_ROW_BYTES = 98;

enum : u8 { S_LOAD, S_WAIT_LOAD, S_DRAW_INIT, S_FADE_IN, S_COUNT, S_LEARNINGS, S_NEXT, S_MESSAGE, S_WAIT_DECIDE,
            S_FADE_OUT, S_CLOSE };

u32 handle_word(EeCtx* c, const SentoFlowLayout& L) { return L.at(c, L.SNTEND_handle); }
s32 rows_used(EeCtx* c, u32 work) {
    s32 n = W::n_front.get(c, work) + W::n_escort.get(c, work);
    return n < 0 ? 0 : n > (s32)W::ROWS ? (s32)W::ROWS : n;
}
s32 exp_total(EeCtx* c, const SentoFlowLayout& L, u32 level) {
    return ld<s32>(c, L.at(c, L.SNTEND_exp_table) + 4 * level);
}
// Experience from one level to the next.
s32 exp_span(EeCtx* c, const SentoFlowLayout& L, u32 level) {
    return sub32(exp_total(c, L, level + 1), exp_total(c, L, level));
}
// A row that takes part in the count: a member below the cap who is not
// down. A level above the cap (only in broken data) counts as at the cap, so
// that the experience table is never read past its last level.
bool counted(EeCtx* c, u32 rec) { return M::level.get(c, rec) < LEVEL_CAP && M::down.get(c, rec) != 1; }
// A row with levels gained whose learnings are still to be announced.
bool learning_row(EeCtx* c, u32 rec) {
    u8 level = M::level.get(c, rec);
    return level != NO_ROW && level != M::announced.get(c, rec) && M::down.get(c, rec) != 1;
}
// What row i's pilot learns on reaching `level`, -1 nothing.
s32 learning(EeCtx* c, const SentoFlowLayout& L, u32 i, u32 level) {
    if (level < 2 || level > LEVEL_CAP) return -1;
    u8 chara = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(GlbBattleSlot.get(c, i)));
    u8 row = GlbPilotRec::learnType.get(c, GlbPilotRec::at(chara));
    return ld<s16>(c, L.at(c, L.SNTEND_learn_table) + (u32)LEARN_ROW_BYTES * row + 2 * (level - 2));
}

// One frame's amount of a count: the step, one more on the frames on which
// the remainder's accumulator wraps, so that the amounts add up exactly to
// the amount counted over the count's frames.
s32 count_step(EeCtx* c, u32 k) {
    s32 left = K::left.get(c, k);
    if (left <= 0) return 0;
    s32 frames = K::frames.get(c, k);
    s32 acc = K::acc.get(c, k) + K::remainder.get(c, k);
    s32 a = K::step.get(c, k);
    if (acc >= frames) {
        acc -= frames;
        a += 1;
    }
    K::acc.set(c, k, acc);
    K::left.set(c, k, left - 1);
    return a;
}
// Sizes a count of `amount` over the frames SNTEND_GetCountFrames gives.
void count_start(EeCtx* c, const SentoFlowLayout& L, u32 self, u32 k, s32 amount) {
    s32 frames = sflow_call(c, self, L, L.SNTEND_GetCountFrames, amount);
    K::frames.set(c, k, frames);
    K::left.set(c, k, frames);
    K::step.set(c, k, div_trap(c, self, amount, frames));
    K::remainder.set(c, k, rem_trap(c, self, amount, frames));
    K::acc.set(c, k, 0);
}
s32 add_money(s32 shown, s32 a) {
    s32 v = add32(shown, a);
    return v > MONEY_CAP ? MONEY_CAP : v;
}

// The learnings of the levels gained, in all rows.
s32 count_learnings(EeCtx* c, const SentoFlowLayout& L, u32 work) {
    s32 found = 0;
    for (u32 i = 0; i < W::ROWS; i++) {
        u32 rec = W::member(work, i);
        if (!learning_row(c, rec)) continue;
        for (u32 lv = M::announced.get(c, rec) + 1u; lv <= M::level.get(c, rec); lv++)
            if (learning(c, L, i, lv) != -1) found++;
    }
    return found;
}
// The next learning from the announcement cursor on, in row order and within
// a row in level order; the row's announced level moves past it. -1 when
// none is left.
s32 next_learning(EeCtx* c, const SentoFlowLayout& L, u32 work) {
    for (s32 i = W::cursor.get(c, work); i >= 0 && i < (s32)W::ROWS; i++) {
        W::cursor.set(c, work, i);
        u32 rec = W::member(work, (u32)i);
        if (!learning_row(c, rec)) continue;
        u8 from = (u8)(M::announced.get(c, rec) + 1);
        M::announced.set(c, rec, from);
        for (u32 lv = from; lv <= M::level.get(c, rec); lv++) {
            s32 v = learning(c, L, (u32)i, lv);
            if (v != -1) {
                M::announced.set(c, rec, (u8)lv);
                return v;
            }
        }
    }
    W::cursor.set(c, work, (s32)W::ROWS);
    return -1;
}

}  // namespace

void SNTEND_Init_body(EeCtx* c, const SentoFlowLayout& L) { st<u32>(c, handle_word(c, L), 0); }

void SNTEND_Start_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 rec = arg(c, 0), self = L.at(c, L.SNTEND_Start);
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SNTEND_ResultTask), W::SIZE, PRIORITY);
    st<u32>(c, handle_word(c, L), task);
    u32 work = SYS_TaskRec::work.get(c, task);
    W::state.set(c, work, S_LOAD);
    W::n_front.set(c, work, (s8)sflow_call(c, self, L, L.zenei_num));
    W::n_escort.set(c, work, (s8)sflow_call(c, self, L, L.koei_num));
    for (u32 i = 0; i < W::ROWS; i++) {
        u32 m = W::member(work, i);
        M::announced.set(c, m, NO_ROW);
        M::level.set(c, m, NO_ROW);
        M::levelups.set(c, m, 0);
        M::down.set(c, m, 0);
        M::exp_next.set(c, m, 0);
        u32 e = W::effect(work, i);
        SntEndEffectRec::state.set(c, e, 0);
        SntEndEffectRec::shown.set(c, e, 0);
        SntEndEffectRec::frames.set(c, e, 0);
    }
    s32 n = rows_used(c, work);
    for (s32 i = 0; i < n; i++) {
        u32 m = W::member(work, (u32)i);
        u8 member = GlbBattleSlot.get(c, (u32)i);
        if (member != 0xFF) {
            u32 pilot = GlbPilotRec::at(GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(member)));
            u8 level = GlbPilotRec::level.get(c, pilot);
            M::announced.set(c, m, level);
            M::level.set(c, m, level);
            s32 next = level >= LEVEL_CAP ? 0 : sub32(exp_total(c, L, level + 1u), (s32)GlbPilotRec::exp.get(c, pilot));
            M::exp_next.set(c, m, next);
        }
        // An empty slot answers -1: its row counts as down.
        s32 down = sflow_call(c, self, L, L.Naibu_VrekJyotaiChk, (u32)i, AILMENT_DOWN);
        M::down.set(c, m, down != 0 ? 1 : 0);
    }
    W::money_shown.set(c, work, GlbMoney.get(c));
    s32 exp = SntEndResult::exp.get(c, rec), money = SntEndResult::money.get(c, rec);
    W::exp_won.set(c, work, exp);
    W::exp_left.set(c, work, exp);
    W::money_won.set(c, work, money);
    W::money_left.set(c, work, money);
    for (u32 k = 0; k < SntEndResult::ITEMS; k++) {
        u32 e = SntEndResult::entry(rec, k);
        W::item.set(c, work, k, SntEndResult::item.get(c, e));
        W::count.set(c, work, k, (u8)SntEndResult::count.get(c, e));
    }
    W::camera.set(c, work, TEXT_CAMERA);
    count_start(c, L, self, work + W::money_count, money);
    // The experience count sizes its own segment on its first frame.
    W::new_segment.set(c, work, 1);
}

void SNTEND_IsEnd_body(EeCtx* c, const SentoFlowLayout& L) { ret(c, ld<u32>(c, handle_word(c, L)) == 0 ? 1 : 0); }

void SNTEND_ResultTask_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SNTEND_ResultTask);
    // Work areas move when the task list compacts: the work is read again
    // after every call that may register a task.
    auto work = [&] { return SYS_TaskRec::work.get(c, task); };
    auto state = [&](u8 s) { W::state.set(c, work(), s); };
    switch (W::state.get(c, work())) {
    case S_LOAD:
        sflow_callw(c, self, L, L.SNTEND_LoadStart_jal);
        sflow_call(c, self, L, L.fadein_start, FADE_FRAMES);
        // The fade-in holds (the screen stays covered) until the data is in.
        sflow_call(c, self, L, L.fade_set_flag, 0u);
        sflow_call(c, self, L, L.INFOW_Open, MSG_COUNTING, 0u);
        state(S_WAIT_LOAD);
        [[fallthrough]];
    case S_WAIT_LOAD:
        if (sflow_callw(c, self, L, L.SNTEND_IsEndLoad_jal) != 1) return;
        state(S_DRAW_INIT);
        [[fallthrough]];
    case S_DRAW_INIT:
        sflow_call(c, self, L, L.SNTEND_DrawInit);
        sflow_call(c, self, L, L.fade_set_flag, 1u);
        state(S_FADE_IN);
        break;
    case S_FADE_IN:
        if (sflow_call(c, self, L, L.fadein_is_end) != 0) {
            sflow_call(c, self, L, L.fade_reset);
            state(S_COUNT);
        }
        break;
    case S_COUNT:
        if (!(SYS_PadTrg.get(c) & PAD_DECIDE)) {
            sflow_call(c, self, L, L.SNTEND_CountExp, work());
            sflow_call(c, self, L, L.SNTEND_CountMoney, work());
            if (W::exp_left.get(c, work()) == 0 && W::money_left.get(c, work()) == 0) {
                sflow_call(c, self, L, L.INFOW_ChangeMessage, MSG_COUNTED, 0u);
                state(S_LEARNINGS);
            }
        } else {
            sflow_call(c, self, L, L.INFOW_ChangeMessage, MSG_COUNTED, 0u);
            sflow_call(c, self, L, L.SNTEND_SkipExpCount, work());
            sflow_call(c, self, L, L.SNTEND_SkipMoneyCount, work());
            state(S_LEARNINGS);
        }
        break;
    case S_LEARNINGS: {
        u32 w = work();
        W::announced.set(c, w, 0);
        s32 found = count_learnings(c, L, w);
        W::found.set(c, w, found);
        if (found == 0) {
            state(S_WAIT_DECIDE);
            break;
        }
        W::cursor.set(c, w, 0);
        sflow_callw(c, self, L, L.EVMF_SetWndPos_jal, 7u);
        sflow_callw(c, self, L, L.EVMF_SetPriority_jal, 240u);
        state(S_NEXT);
        break;
    }
    case S_NEXT: {
        s32 v = next_learning(c, L, work());
        if (v == -1) {
            // Nothing left to announce although the count found more (the
            // table changed under the window): the announcements are over.
            state(S_WAIT_DECIDE);
            break;
        }
        s32 row = W::cursor.get(c, work());
        sflow_callw(c, self, L, L.EVMF_SetInsWord_jal, row, 0u);
        s32 msg = MSG_CHARGE;
        if (v >= FIRST_TECH) {
            sflow_callw(c, self, L, L.EVMF_SetInsWord_jal, v - FIRST_TECH, 1u);
            msg = MSG_TECH;
        } else {
            sflow_callw(c, self, L, L.EVMF_SetInsWord_jal, v, 1u);
        }
        u32 w = work();
        W::message.set(c, w, msg);
        W::announced.set(c, w, W::announced.get(c, w) + 1);
        state(S_MESSAGE);
        [[fallthrough]];
    }
    case S_MESSAGE:
        // Answers 0 once the message has been read and closed.
        if (sflow_callw(c, self, L, L.EVMF_SetMsg_jal, W::message.get(c, work())) == 0)
            state(W::announced.get(c, work()) == W::found.get(c, work()) ? S_WAIT_DECIDE : S_NEXT);
        break;
    case S_WAIT_DECIDE:
        if (SYS_PadTrg.get(c) & PAD_DECIDE) {
            sflow_call(c, self, L, L.fadeout_start, FADE_FRAMES);
            state(S_FADE_OUT);
        }
        break;
    case S_FADE_OUT:
        if (sflow_call(c, self, L, L.fadeout_is_end) != 0) {
            sflow_call(c, self, L, L.INFOW_Close);
            sflow_call(c, self, L, L.SNTEND_DrawRelease);
            state(S_CLOSE);
        }
        break;
    case S_CLOSE:
        if (sflow_call(c, self, L, L.INFOW_IsEnd) != 0) {
            sflow_call(c, self, L, L.fade_reset);
            call(c, self, addr_of::SYS_DelTask, task);
            st<u32>(c, handle_word(c, L), 0);
        }
        return;
    default:
        return;
    }
    if (W::state.get(c, work()) < S_CLOSE) sflow_call(c, self, L, L.SNTEND_DrawText, work());
}

void SNTEND_CountExp_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 work = arg(c, 0), self = L.at(c, L.SNTEND_CountExp);
    s32 left = W::exp_left.get(c, work);
    if (left == 0) return;
    u32 k = work + W::exp_count;
    if (W::new_segment.get(c, work)) {
        // The segment runs to the first counted member's next level.
        s32 s = left;
        for (u32 i = 0; i < W::ROWS; i++) {
            u32 m = W::member(work, i);
            if (counted(c, m) && M::exp_next.get(c, m) < s) s = M::exp_next.get(c, m);
        }
        // A member already past the next level (experience above the table)
        // levels on a segment of nothing.
        if (s < 0) s = 0;
        count_start(c, L, self, k, s);
        W::new_segment.set(c, work, 0);
    }
    s32 a = count_step(c, k);
    W::exp_left.set(c, work, sub32(left, a));
    for (u32 i = 0; i < W::ROWS; i++) {
        u32 m = W::member(work, i);
        if (!counted(c, m)) continue;
        s32 next = sub32(M::exp_next.get(c, m), a);
        if (next <= 0) {
            u8 level = (u8)(M::level.get(c, m) + 1);
            M::level.set(c, m, level);
            M::levelups.set(c, m, (u8)(M::levelups.get(c, m) + 1));
            // The overshoot carries into the next level.
            next = level >= LEVEL_CAP ? 0 : add32(exp_span(c, L, level), next);
            W::new_segment.set(c, work, 1);
        }
        M::exp_next.set(c, m, next);
    }
}

void SNTEND_CountMoney_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 work = arg(c, 0);
    (void)L;
    s32 left = W::money_left.get(c, work);
    if (left == 0) return;
    s32 a = count_step(c, work + W::money_count);
    W::money_left.set(c, work, sub32(left, a));
    W::money_shown.set(c, work, add_money(W::money_shown.get(c, work), a));
}

void SNTEND_SkipExpCount_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 work = arg(c, 0);
    s32 left = W::exp_left.get(c, work);
    if (left == 0) return;
    for (u32 i = 0; i < W::ROWS; i++) {
        u32 m = W::member(work, i);
        if (!counted(c, m)) continue;
        s32 next = sub32(M::exp_next.get(c, m), left);
        u8 level = M::level.get(c, m);
        if (next <= 0 && level < LEVEL_CAP) {
            while (next <= 0 && level < LEVEL_CAP) {
                level++;
                next = level >= LEVEL_CAP ? 0 : add32(exp_span(c, L, level), next);
            }
            M::level.set(c, m, level);
            // One effect however many levels were gained.
            M::levelups.set(c, m, 1);
        }
        M::exp_next.set(c, m, next);
    }
    W::exp_left.set(c, work, 0);
}

void SNTEND_SkipMoneyCount_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 work = arg(c, 0);
    (void)L;
    s32 left = W::money_left.get(c, work);
    if (left == 0) return;
    W::money_shown.set(c, work, add_money(W::money_shown.get(c, work), left));
    W::money_left.set(c, work, 0);
}

void SNTEND_GetCountFrames_body(EeCtx* c, const SentoFlowLayout& L) {
    s32 x = arg<s32>(c, 0);
    u32 self = L.at(c, L.SNTEND_GetCountFrames);
    s32 digits = sflow_call(c, self, L, L.get_ketasu, x);
    s32 frames = 9 * (digits - 1) + div_r(c, x, 10);
    ret(c, frames == 0 ? 1 : frames);
}

SFLOW_REGISTER(results_window, "the battle results window", results_window_funcs);
