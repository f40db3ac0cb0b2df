// The end of the battle: the turn evaluation after each presentation
// (defeat before escape before victory, else the next turn), and the three
// end sequences it starts. Victory: the victory event, the fanfare, the
// pause and the end effect, the results window and the rewards (money,
// experience, items and stock units, recovery, seen marks). Defeat: the
// game-over music and sequence. Escape: a pause, the end effect and the
// recovery. All three then close the battle windows and the presentation,
// reset the battle setup, run the end event (not after a defeat) and wait
// in state 254 for the map to take the outcome.
#include "game/dll_main_calls.h"
#include "game/sento/flow/main_task.h"

namespace {
using W = SentoMainWork;
// The fields of the calculation's turn result records (8 of them, in
// action order) that the evaluation reads. The calculation's own record
// type shares its header with a second command record, so the few fields
// are named here.
struct K {
    static constexpr Field<u8> unit{0};
    static constexpr Field<u8> resolved{1};  // [12], 0xFF ends the list
    static constexpr Field<u8> kind{13};
    static constexpr Field<u16> id{14};
    // The first result byte of each battle unit's 12-byte entry.
    static constexpr u32 outcome_at(u32 rec, u32 unit) { return rec + 105 + 12 * unit; }
    static constexpr u32 SIZE = 3144, STEPS = 12;
};
using M = GlbPartyMemberRec;

constexpr u8 ST_EVALUATE = 18, ST_FANFARE = 19, ST_GAMEOVER_MUSIC = 20, ST_NEXT_TURN = 21, ST_WIN_PAUSE = 24,
             ST_GAMEOVER = 25, ST_ESCAPE_PAUSE = 26, ST_FANFARE_WAIT = 27, ST_GAMEOVER_START = 28, ST_RESULTS = 30,
             ST_LOST_CLOSE = 31, ST_ESCAPE_CLOSE = 32, ST_WIN_EFFECT = 33, ST_LOST_EFFECT = 34, ST_ESCAPE_EFFECT = 35,
             ST_WIN_EVENT = 39, ST_REWARDS = 41, ST_WINDOWS_CLOSE = 42, ST_WIN_WINDUP = 43, ST_LOST_WINDUP = 44,
             ST_ESCAPE_WINDUP = 45, ST_CLEANUP = 46, ST_END_CHOICE = 47, ST_END_EVENT = 48, ST_FINISHED = 254;
constexpr u8 RESULT_WON = 1, RESULT_LOST = 2, RESULT_ESCAPED = 3, RESULT_SKIP_POSE = 0x02;
constexpr u8 OUTCOME_WON = 4, OUTCOME_LOST = 5, OUTCOME_ESCAPED = 6;
constexpr s32 EVENT_ENDED = 4;
constexpr u32 EVENT_END = 1, EVENT_VICTORY = 5;
constexpr s32 PLAY_IDLE = 0, PLAY_END = 4;
constexpr u32 VREK_DOWN = 6, FRONT = 3, RESULTS = 8, WON_ITEMS = 3;
constexpr u16 NONE = 0xFFFF;
// The escape actions: the escape command, technique 58 and item 884.
constexpr u8 KIND_TECH = 2, KIND_ITEM = 4, KIND_ESCAPE = 8;
constexpr u16 ESCAPE_TECH = 58, ESCAPE_ITEM = 884;
// The result codes of a unit that kept an escape from succeeding.
constexpr u8 ESCAPE_HELD = 9, ESCAPE_BLOCKED = 31;
// Sounds: the fanfares (37 after map music 29) and the game-over music.
constexpr u32 FANFARE_AFTER_29 = 37, FANFARE = 38, MUSIC_29 = 29, GAMEOVER_MUSIC = 39;
constexpr s32 FADE_WIN = 20, FADE_END = 15;
constexpr u32 GAMEOVER_REVERB = 8;
// Event array 102 keeps the map's sounds (element 0 the music, 1 the second
// sound); arrays 103 and 104 are the encyclopedia's seen marks.
constexpr u32 KEEP_SOUNDS = 102, SEEN_LOW = 103, SEEN_HIGH = 104, SEEN_SPLIT = 256;
constexpr s32 MONEY_MAX = 999999;
constexpr u32 WIN_PAUSE = 80, ESCAPE_PAUSE = 40, FANFARE_FRAMES = 50;
// A won part item that makes a stock unit: class 2 with part kind 0.
constexpr u8 CLASS_PART = 2, PART_MAKES_UNIT = 0;
constexpr s32 STOCK_ANY = -1, STOCK_KIND = 9;
// What the recovery keeps of the ailments, and the down bit.
constexpr u32 VREK_KEPT = 0x41, VREK_DOWN_BIT = 0x40;
constexpr u16 PILOT_KEPT = 0x30;
// The results record SNTEND_Start takes: three items with their counts,
// then the money and the experience, low 16 bits each.
struct ResultsRec {
    static constexpr Field<u16> item{0};  // [3] of {item, count}
    static constexpr Field<u16> money{12}, exp{14};
    static constexpr u32 SIZE = 16;
};

struct End {
    EeCtx* c;
    const SentoFlowLayout& L;
    u32 self;

    u32 work() const { return sflow_main_work(c, L); }
    template <class... A>
    s32 run(const Off& row, A... args) const {
        return sflow_call(c, self, L, row, args...);
    }
    template <class F, class... A>
    s32 main(F fn, A... args) const {
        return call<s32>(c, self, fn, args...);
    }
    void to(u8 s) const { W::state.set(c, work(), s); }
    u32 result_word() const { return L.at(c, L.result); }
    u8 result() const { return ld<u8>(c, result_word()); }
    void set_result(u8 v) const { st<u8>(c, result_word(), v); }
    bool standing(u32 unit) const { return run(L.Naibu_VrekJyotaiChk, unit, VREK_DOWN) == 0; }
    bool event(u32 n) const { return run(L.Sento_EventExec, work(), n) == EVENT_ENDED; }
    s32 play_state() const { return run(L.SEM_GetSentoEnshutsuPlayStat); }
    u32 map_sound(u32 i) const { return (u32)GlbMapSound.get(c, i); }
    bool keeps(u32 element) const { return main(dll_main_calls.EvtGetHairetsu, KEEP_SOUNDS, element) != 0; }
    // The map music stays as it is (no fade, no fanfare) while the map's
    // keep byte or element 0 of the keep array is set.
    bool music_free() const { return GlbSoundKeep.get(c) == 0 && !keeps(0); }
    void close_windows() const {
        run(L.SNTZENEIW_Close);
        run(L.SNTKOEIW_Close);
        run(L.SNTSTW_Close);
    }
    u32 frames_up() const {
        u32 w = work(), n = W::end_frames.get(c, w) + 1;
        W::end_frames.set(c, w, n);
        return n;
    }

    bool evaluate();
    bool escape_search(u8 front, u8 enemies, bool& party_escaped, u8& enemies_left);
    bool win_event();
    bool fanfare();
    bool fanfare_wait();
    bool pause(u32 frames, u8 next);
    bool effect_wait(u8 next);
    bool results();
    bool rewards();
    void recovery();
    bool gameover_music();
    bool gameover_start();
    bool gameover_wait();
    bool lost_close();
    bool escape_close();
    bool windows_close();
    bool windup(u8 outcome);
    bool cleanup();
    bool end_choice();
    bool end_event();
};

// Whether turn result record q is an escape action.
bool is_escape(EeCtx* c, u32 q) {
    u8 kind = K::kind.get(c, q);
    u16 id = K::id.get(c, q);
    return kind == KIND_ESCAPE || (kind == KIND_TECH && id == ESCAPE_TECH) || (kind == KIND_ITEM && id == ESCAPE_ITEM);
}

// The first escape action of the turn that succeeded: an enemy escape ends
// the battle as won (no enemy left to fight), a party escape ends it as
// escaped. An escape succeeds when the first n units it applied to (n = the
// side's standing units) all let it through.
bool End::escape_search(u8 front, u8 enemies, bool& party_escaped, u8& enemies_left) {
    u32 table = L.at(c, L.SentoKekkaTbl);
    for (u32 r = 0; r < RESULTS; r++) {
        u32 q = table + K::SIZE * r;
        if (!is_escape(c, q)) continue;
        bool enemy = sento_enemy_side(K::unit.get(c, q));
        u32 n = enemy ? enemies : front, passed = 0;
        for (u32 t = 0; t < K::STEPS && passed < n; t++) {
            u8 u = K::resolved.get(c, q, t);
            if (u == SENTO_NO_UNIT) break;
            u8 code = ld<u8>(c, K::outcome_at(q, u));
            if (code == ESCAPE_HELD || code == ESCAPE_BLOCKED) break;
            passed++;
        }
        if (passed != n) continue;
        if (enemy) enemies_left = 0;
        else party_escaped = true;
        return true;
    }
    return false;
}

// State 18: the turn evaluation.
bool End::evaluate() {
    u8 front = 0;
    for (u32 u = 0; u < FRONT; u++)
        if (standing(u)) front++;
    W::front_alive.set(c, work(), front);
    u8 enemies = 0;
    for (u32 i = 0; i < SENTO_ENEMIES; i++) {
        bool up = standing(SENTO_ENEMY0 + i);
        u16 beaten = up ? NONE : GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(i));
        if (up) enemies++;
        W::beaten.set(c, work(), i, beaten);
    }
    bool escaped = false;
    escape_search(front, enemies, escaped, enemies);
    W::enemy_alive.set(c, work(), enemies);

    if (front == 0) {
        main(dll_main_calls.SNDDRV_StopSound, map_sound(0));
        main(dll_main_calls.SNDDRV_StopSound, map_sound(1));
        run(L.GAMEOVER_Init);
        set_result(RESULT_LOST);
        to(ST_GAMEOVER_MUSIC);
        W::end_frames.set(c, work(), 0);
    } else if (escaped) {
        set_result(RESULT_ESCAPED);
        run(L.SEM_PlaySentoEnshutsu, PLAY_END);
        W::end_frames.set(c, work(), 0);
        to(ST_ESCAPE_PAUSE);
    } else if (enemies == 0) {
        u32 w = work(), exp = 0, money = 0;
        for (u32 i = 0; i < SENTO_ENEMIES; i++) {
            u16 n = W::beaten.get(c, w, i);
            if (n == NONE) continue;
            u32 row = GlbEnemyKindRec::at(n);
            exp += GlbEnemyKindRec::exp.get(c, row);
            money += GlbEnemyKindRec::money.get(c, row);
        }
        W::won_exp.set(c, w, exp);
        W::won_money.set(c, w, money);
        run(L.Sento_GetKakutokuItem, W::beaten.at(w), W::won_item.at(w));
        w = work();
        run(L.Sento_SetKakutokuItemKosu, W::won_item.at(w), W::won_count.at(w));
        set_result(RESULT_WON);
        to(ST_WIN_EVENT);
    } else {
        to(ST_NEXT_TURN);
    }
    return false;
}

// State 39: the victory event; a pose skipped during it leaves the music
// alone and goes straight to the pause, already run out.
bool End::win_event() {
    if (!event(EVENT_VICTORY)) return false;
    if ((result() & RESULT_SKIP_POSE) == 0) {
        W::end_frames.set(c, work(), 0);
        if (music_free()) main(dll_main_calls.SNDDRV_FadeOut, map_sound(0), FADE_WIN);
        if (!keeps(1)) main(dll_main_calls.SNDDRV_FadeOut, map_sound(1), FADE_WIN);
        to(ST_FANFARE);
    } else {
        u32 w = work();
        W::end_frames.set(c, w, WIN_PAUSE);
        W::sound.set(c, w, (u8)map_sound(0));
        to(ST_WIN_PAUSE);
    }
    return false;
}

// State 19: the fanfare is registered and started paused.
bool End::fanfare() {
    if (music_free()) {
        u32 w = work();
        W::sound.set(c, w, (u8)(map_sound(0) == MUSIC_29 ? FANFARE_AFTER_29 : FANFARE));
        W::timer.set(c, w, 0);
        u32 sound = W::sound.get(c, w);
        if (main(dll_main_calls.SNDDRV_RegistSndData_SYS, sound) != 0) return false;
        main(dll_main_calls.SNDDRVN_StreamPause, sound, 1);
        main(dll_main_calls.SNDDRV_StartSound, sound);
    }
    to(ST_FANFARE_WAIT);
    return false;
}

// State 27: up to 50 frames for the sound effects to end, then the fanfare
// plays and the end presentation starts.
bool End::fanfare_wait() {
    u32 w = work();
    s8 t = (s8)(W::timer.get(c, w) + 1);
    W::timer.set(c, w, t);
    if (t < (s8)FANFARE_FRAMES && main(dll_main_calls.SND_AllStopChk) == 0) return false;
    if (music_free()) main(dll_main_calls.SNDDRVN_StreamPause, (u32)W::sound.get(c, work()), 0);
    W::end_frames.set(c, work(), 0);
    run(L.SEM_PlaySentoEnshutsu, PLAY_END);
    to(ST_WIN_PAUSE);
    return false;
}

// States 24 and 26: a pause of so many frames, then the end effect.
bool End::pause(u32 frames, u8 next) {
    if (frames_up() <= frames - 1) return false;
    call(c, self, addr_of::EDEF_EndEffectBoot);
    to(next);
    return false;
}

// States 33, 34 and 35: the end effect is over; a presentation still
// playing is stopped.
bool End::effect_wait(u8 next) {
    if (main(addr_of::EDEF_EndEffectQuery) != 0) return false;
    if (play_state() != PLAY_IDLE) run(L.SEM_StopSentoEnshutsu);
    to(next);
    return false;
}

// State 30: the battle windows close and the results window opens.
bool End::results() {
    if (play_state() != PLAY_IDLE) return false;
    close_windows();
    run(L.SEM_EndSentoEnshutsu);
    run(L.SNTEND_Init);
    GuestFrame f(c, ResultsRec::SIZE);
    u32 rec = f.addr(0), w = work();
    for (u32 k = 0; k < WON_ITEMS; k++) {
        ResultsRec::item.set(c, rec, 2 * k, W::won_item.get(c, w, k));
        ResultsRec::item.set(c, rec, 2 * k + 1, W::won_count.get(c, w, k));
    }
    ResultsRec::money.set(c, rec, (u16)W::won_money.get(c, w));
    ResultsRec::exp.set(c, rec, (u16)W::won_exp.get(c, w));
    run(L.SNTEND_Start, rec);
    call(c, self, addr_of::EDEF_EndEffectBreak);
    to(ST_REWARDS);
    return false;
}

// After a won or escaped battle every member keeps only the lasting
// ailments, and a member left at 0 HP comes back with 1 HP and not down.
void End::recovery() {
    for (u32 s = 0; s < GLB_SLOTS; s++) {
        u8 b = GlbBattleSlot.get(c, s);
        if (b >= M::COUNT) continue;  // empty (0xFF), or no member record
        u32 m = M::at(b);
        M::vrekJyotai.set(c, m, M::vrekJyotai.get(c, m) & VREK_KEPT);
        M::charJyotai.set(c, m, M::charJyotai.get(c, m) & PILOT_KEPT);
        if (M::hp.get(c, m) == 0) {
            M::hp.set(c, m, 1);
            M::vrekJyotai.set(c, m, M::vrekJyotai.get(c, m) & ~VREK_DOWN_BIT);
        }
    }
}

// State 41: once the results window has ended, the rewards.
bool End::rewards() {
    if (run(L.SNTEND_IsEnd) != 1) return false;
    u32 w = work();
    s32 money = add32(GlbMoney.get(c), (s32)W::won_money.get(c, w));
    GlbMoney.set(c, money > MONEY_MAX - 1 ? MONEY_MAX : money);
    run(L.ComonNaibu_SetKakutokuExp, W::won_exp.get(c, w));
    for (u32 k = 0; k < WON_ITEMS; k++) {
        w = work();
        u16 item = W::won_item.get(c, w, k);
        if (item == NONE) break;
        u16 count = W::won_count.get(c, w, k);
        run(L.Naibu_ItemZogen, (u32)item, (u32)count);
        u32 rec = GlbItemRec::at(item);
        if (GlbItemRec::itemClass.get(c, rec) != CLASS_PART) continue;
        if (GlbPartsRec::kind.get(c, GlbPartsRec::at(GlbItemRec::index.get(c, rec))) != PART_MAKES_UNIT) continue;
        for (u32 n = 0; n < count; n++) {
            run(L.Naibu_SetStockUnitParts, STOCK_ANY, STOCK_KIND, (u32)item);
            preempt(c);
        }
    }
    recovery();
    for (u32 i = 0; i < SENTO_ENEMIES; i++) {
        u16 n = GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(i));
        if (n == NONE) continue;
        if (n < SEEN_SPLIT) main(dll_main_calls.EvtSetHairetsu, SEEN_LOW, (u32)n, 1);
        else main(dll_main_calls.EvtSetHairetsu, SEEN_HIGH, (u32)n - SEEN_SPLIT, 1);
    }
    W::outcome.set(c, work(), OUTCOME_WON);
    to(ST_WINDOWS_CLOSE);
    return false;
}

// State 20: the game-over music is registered and started paused.
bool End::gameover_music() {
    W::sound.set(c, work(), (u8)GAMEOVER_MUSIC);
    if (main(dll_main_calls.SNDDRV_RegistSndData_SYS, GAMEOVER_MUSIC) != 0) return false;
    main(dll_main_calls.SNDDRVN_StreamPause, GAMEOVER_MUSIC, 1);
    main(dll_main_calls.SNDDRV_StartSound, GAMEOVER_MUSIC);
    to(ST_GAMEOVER_START);
    return false;
}

// State 28: once the sound effects have ended, the music plays and the
// game-over sequence starts.
bool End::gameover_start() {
    if (main(dll_main_calls.SND_AllStopChk) == 0) return false;
    main(dll_main_calls.SNDDRVN_StreamPause, (u32)W::sound.get(c, work()), 0);
    main(dll_main_calls.SND_SetEffect, GAMEOVER_REVERB);
    run(L.GAMEOVER_Start);
    run(L.SEM_PlaySentoEnshutsu, PLAY_END);
    W::end_frames.set(c, work(), 0);
    to(ST_GAMEOVER);
    return false;
}

// State 25: the game-over sequence has ended.
bool End::gameover_wait() {
    if (run(L.GAMEOVER_IsEnd) != 0) to(ST_LOST_EFFECT);
    return false;
}

// State 31: the battle windows close after a defeat.
bool End::lost_close() {
    if (play_state() != PLAY_IDLE) return false;
    close_windows();
    GAME_ModeNext.set(c, 0);
    run(L.SEM_EndSentoEnshutsu);
    W::outcome.set(c, work(), OUTCOME_LOST);
    to(ST_WINDOWS_CLOSE);
    return false;
}

// State 32: the recovery and the windows' closing after an escape.
bool End::escape_close() {
    if (play_state() != PLAY_IDLE) return false;
    recovery();
    run(L.SEM_EndSentoEnshutsu);
    close_windows();
    W::outcome.set(c, work(), OUTCOME_ESCAPED);
    to(ST_WINDOWS_CLOSE);
    return false;
}

// State 42: once the front-line and escort windows have closed, every
// member's charge gauge goes back to its unit's starting charge.
bool End::windows_close() {
    if (run(L.SNTZENEIW_IsEnd) != 1 || run(L.SNTKOEIW_IsEnd) != 1) return false;
    for (u32 s = 0; s < GLB_SLOTS; s++) {
        u8 b = GlbBattleSlot.get(c, s);
        if (b >= M::COUNT) continue;
        u32 m = M::at(b);
        M::charge.set(c, m, (s8)GlbVrekRec::charge.get(c, GlbVrekRec::at(M::chara.get(c, m))));
    }
    u8 outcome = W::outcome.get(c, work());
    to(outcome == OUTCOME_LOST ? ST_LOST_WINDUP : outcome == OUTCOME_ESCAPED ? ST_ESCAPE_WINDUP : ST_WIN_WINDUP);
    return false;
}

// States 43, 44 and 45: the presentation has ended; the music fades and the
// battle camera ends.
bool End::windup(u8 outcome) {
    if (run(L.SEM_CheckEndSentoEnshutsu) != 1) return false;
    u32 kept = W::sound.get(c, work());
    if (outcome == OUTCOME_WON) {
        if (music_free()) main(dll_main_calls.SNDDRV_FadeOut, kept, FADE_END);
        run(L.SEM_EndSentoEnshutsuCamera);
    } else if (outcome == OUTCOME_LOST) {
        main(dll_main_calls.SNDDRV_FadeOut, kept, FADE_END);
        run(L.SEM_EndSentoEnshutsuCamera);
        run(L.GAMEOVER_End);
    } else {
        if (music_free()) main(dll_main_calls.SNDDRV_FadeOut, map_sound(0), FADE_END);
        if (!keeps(1)) main(dll_main_calls.SNDDRV_FadeOut, map_sound(1), FADE_END);
        run(L.SEM_EndSentoEnshutsuCamera);
        call(c, self, addr_of::EDEF_EndEffectBreak);
    }
    to(ST_CLEANUP);
    return false;
}

// State 46: the battle setup is reset for the next encounter, the window
// textures, sound effects and the event messages go.
bool End::cleanup() {
    u32 setup = GlbBattleSetup::ADDR;
    GlbBattleSetup::escapeLock.set(c, setup, 0xFF);
    GlbBattleSetup::stage.set(c, setup, 0);
    GlbBattleSetup::kind.set(c, setup, 0xFF);
    for (u32 i = 0; i < GlbBattleSetup::ENEMIES; i++) GlbBattleSetup::enemyNo.set(c, setup, i, NONE);
    run(L.del_texture);
    main(dll_main_calls.SND_StopAllSE);
    sflow_callw(c, self, L, L.EVMF_ExitMsg_jal);
    to(ST_END_CHOICE);
    return false;
}

// State 47: a lost battle has no end event.
bool End::end_choice() {
    to(result() == RESULT_LOST ? ST_FINISHED : ST_END_EVENT);
    return false;
}

// State 48: the end event.
bool End::end_event() {
    if (event(EVENT_END)) to(ST_FINISHED);
    return false;
}
}  // namespace

bool sflow_end_state(EeCtx* c, const SentoFlowLayout& L, u32 self, u32 work, u8 state) {
    (void)work;  // each step reads the work record afresh through the task pointer
    End e{c, L, self};
    switch (state) {
    case ST_EVALUATE: return e.evaluate();
    case ST_FANFARE: return e.fanfare();
    case ST_GAMEOVER_MUSIC: return e.gameover_music();
    case ST_WIN_PAUSE: return e.pause(WIN_PAUSE, ST_WIN_EFFECT);
    case ST_GAMEOVER: return e.gameover_wait();
    case ST_ESCAPE_PAUSE: return e.pause(ESCAPE_PAUSE, ST_ESCAPE_EFFECT);
    case ST_FANFARE_WAIT: return e.fanfare_wait();
    case ST_GAMEOVER_START: return e.gameover_start();
    case ST_RESULTS: return e.results();
    case ST_LOST_CLOSE: return e.lost_close();
    case ST_ESCAPE_CLOSE: return e.escape_close();
    case ST_WIN_EFFECT: return e.effect_wait(ST_RESULTS);
    case ST_LOST_EFFECT: return e.effect_wait(ST_LOST_CLOSE);
    case ST_ESCAPE_EFFECT: return e.effect_wait(ST_ESCAPE_CLOSE);
    case ST_WIN_EVENT: return e.win_event();
    case ST_REWARDS: return e.rewards();
    case ST_WINDOWS_CLOSE: return e.windows_close();
    case ST_WIN_WINDUP: return e.windup(OUTCOME_WON);
    case ST_LOST_WINDUP: return e.windup(OUTCOME_LOST);
    case ST_ESCAPE_WINDUP: return e.windup(OUTCOME_ESCAPED);
    case ST_CLEANUP: return e.cleanup();
    case ST_END_CHOICE: return e.end_choice();
    case ST_END_EVENT: return e.end_event();
    case ST_FINISHED:
        GlbBattleSetup::kind.set(c, GlbBattleSetup::ADDR, 0xFF);
        return false;
    default: return false;
    }
}
