// The movie player library over the runtime's movie player (see cri_mwply.h).
#include "game/main/lib/cri_mwply.h"

#include <algorithm>

#include "runtime/iop/movie.h"

namespace {

using P = MwPlyRec;
using Lib = MwPlyLib;

// The creation parameters the movie control fills.
struct Cprm {
    static constexpr Field<u32> width{8};
    static constexpr Field<u32> height{12};
    static constexpr Field<u32> work{24};
    static constexpr Field<u32> workSize{28};
    static constexpr Field<u32> kind{32};
};
// The frame descriptor mwPlyGetCurFrm fills.
struct Frm {
    static constexpr Field<u32> picture{0};
    static constexpr Field<u32> convert{8};
    static constexpr Field<u32> width{12};
    static constexpr Field<u32> height{16};
    static constexpr Field<u32> rate{32};
};
constexpr u32 FRM_SIZE = 40, MOVIE_RATE = 30000;

// A handle names a player when it points at a live record in RAM.
// A player's record: word-aligned and whole in RAM.
bool record_in_ram(u32 a) { return (a & 3) == 0 && rt_is_ram(a) && rt_is_ram(a + MWPLY_WORK_SIZE - 1); }

bool is_player(EeCtx* c, u32 ply) { return ply && record_in_ram(ply) && P::magic.get(c, ply) == MWPLY_MAGIC; }

bool is_playing(EeCtx* c, u32 ply) { return Lib::playing.get(c, MWPLY_STATE) == ply; }

void stop_playback(EeCtx* c, u32 ply) {
    if (!is_playing(c, ply)) return;
    movie_stop_entry();
    Lib::playing.set(c, MWPLY_STATE, 0);
}

// The setters store their value in the player's record.
template <typename T>
void set_field(EeCtx* c, Field<T> f) {
    u32 ply = arg(c, 0);
    if (is_player(c, ply)) f.set(c, ply, arg<T>(c, 1));
}

// The record's controls to the runtime's player.
void apply_controls(EeCtx* c, u32 ply) {
    movie_set_paused(P::paused.get(c, ply) != 0);
    movie_set_speed((int)std::min<u32>(P::speed.get(c, ply), 0x7FFFFFFF));
    movie_set_volume(P::volume.get(c, ply));
    for (u32 ch = 0; ch < 2; ch++) movie_set_pan((int)ch, P::chPan.get(c, ply, ch));
}

// A setter whose value also reaches the player's movie while it plays.
template <typename T>
void set_control(EeCtx* c, Field<T> f) {
    set_field(c, f);
    u32 ply = arg(c, 0);
    if (is_player(c, ply) && is_playing(c, ply)) apply_controls(c, ply);
}

}  // namespace

// The same wait for the next vertical blank as the graphics library's.
void ADXM_WaitVsync(EeCtx* c) { call(c, 0, sceGsSyncV, 0u); }

void mwPlyInitSfdFx(EeCtx* c) {
    u32 cond = arg(c, 0);
    Lib::rate.set(c, MWPLY_STATE, ld<u32>(c, cond));
    Lib::cond1.set(c, MWPLY_STATE, ld<u32>(c, cond + 4));
    Lib::cond2.set(c, MWPLY_STATE, ld<u32>(c, cond + 8));
    Lib::cond3.set(c, MWPLY_STATE, ld<u32>(c, cond + 12));
    Lib::playing.set(c, MWPLY_STATE, 0);
    Lib::on.set(c, MWPLY_STATE, 1);
}

void mwPlyFinishSfdFx(EeCtx* c) {
    u32 ply = Lib::playing.get(c, MWPLY_STATE);
    if (ply) stop_playback(c, ply);
    Lib::on.set(c, MWPLY_STATE, 0);
}

// mwPlySwitchToIdle(): the library has no work of its own between frames
// (the runtime decodes on its own thread), so it only waits for the blank.
void mwPlySwitchToIdle(EeCtx* c) { call(c, 0, ADXM_WaitVsync); }

void mwPlyCalcWorkCprmSfd(EeCtx* c) { ret(c, MWPLY_WORK_SIZE); }

// mwPlyCreateSofdec(cprm): the record at the start of the work area; a work
// area smaller than the record, outside RAM, or a library not started is
// refused with 0.
void mwPlyCreateSofdec(EeCtx* c) {
    u32 cprm = arg(c, 0);
    u32 work = Cprm::work.get(c, cprm), size = Cprm::workSize.get(c, cprm);
    if (!Lib::on.get(c, MWPLY_STATE) || size < MWPLY_WORK_SIZE || !record_in_ram(work)) {
        rt_log("movie", "mwPlyCreateSofdec: work area %08X+%X refused", work, size);
        return ret(c, 0);
    }
    for (u32 i = 0; i < MWPLY_WORK_SIZE; i += 4) st<u32>(c, work + i, 0);
    P::magic.set(c, work, MWPLY_MAGIC);
    P::stat.set(c, work, MWPLY_STOP);
    P::width.set(c, work, Cprm::width.get(c, cprm));
    P::height.set(c, work, Cprm::height.get(c, cprm));
    P::kind.set(c, work, Cprm::kind.get(c, cprm));
    P::volume.set(c, work, 0);
    P::speed.set(c, work, 1000);
    P::audio.set(c, work, 1);
    P::chPan.set(c, work, 0, -15);
    P::chPan.set(c, work, 1, 15);
    ret(c, work);
}

void mwPlyDestroy(EeCtx* c) {
    u32 ply = arg(c, 0);
    if (!is_player(c, ply)) return;
    stop_playback(c, ply);
    P::magic.set(c, ply, 0);
}

void mwPlyEntryAfs(EeCtx* c) {
    u32 ply = arg(c, 0), pt = arg<u8>(c, 1), no = arg<u16>(c, 2);
    if (!is_player(c, ply)) return;
    u32 n = P::entries.get(c, ply);
    if (n >= MWPLY_ENTRIES) return rt_log("movie", "mwPlyEntryAfs: more than %u entries", MWPLY_ENTRIES);
    P::entry.set(c, ply, n, pt << 16 | no);
    P::entries.set(c, ply, n + 1);
}

void mwPlySetSeamlessLp(EeCtx* c) { set_field(c, P::loop); }

// mwPlyStartSeamless(player): plays the movie archive's entry that the first
// AFS entry numbers; with none, or one the disc lacks, the player ends.
void mwPlyStartSeamless(EeCtx* c) {
    u32 ply = arg(c, 0);
    if (!is_player(c, ply)) return;
    u32 playing = Lib::playing.get(c, MWPLY_STATE);
    if (playing && is_player(c, playing)) P::stat.set(c, playing, MWPLY_PLAYEND);
    Lib::playing.set(c, MWPLY_STATE, 0);
    bool ok = false;
    if (P::entries.get(c, ply) > 0) {
        movie_stop_entry();
        apply_controls(c, ply);  // before the first picture and sound
        ok = movie_start_entry(P::entry.get(c, ply, 0) & 0xFFFF);
    }
    if (ok) Lib::playing.set(c, MWPLY_STATE, ply);
    P::fetched.set(c, ply, 0);
    P::released.set(c, ply, 0);
    P::stat.set(c, ply, ok ? MWPLY_PLAYING : MWPLY_PLAYEND);
}

// mwPlyGetStat(player): PLAYING while the runtime decodes its movie, then
// PLAYEND.
void mwPlyGetStat(EeCtx* c) {
    u32 ply = arg(c, 0);
    if (!is_player(c, ply)) return ret(c, MWPLY_PLAYEND);
    if (P::stat.get(c, ply) == MWPLY_PLAYING && (!is_playing(c, ply) || !movie_active())) {
        stop_playback(c, ply);
        P::stat.set(c, ply, MWPLY_PLAYEND);
    }
    ret(c, P::stat.get(c, ply));
}

// mwPlyGetCurFrm(player, descriptor): a picture newer than the last one
// released, while none is held; otherwise the descriptor says none.
void mwPlyGetCurFrm(EeCtx* c) {
    u32 ply = arg(c, 0), d = arg(c, 1);
    for (u32 i = 0; i < FRM_SIZE; i += 4) st<u32>(c, d + i, 0);
    if (!is_player(c, ply) || !is_playing(c, ply) || P::paused.get(c, ply) || P::fetched.get(c, ply)) return;
    int w = 0, h = 0;
    u32 n = movie_picture(&w, &h);
    if (n == 0 || n == P::released.get(c, ply)) return;
    P::fetched.set(c, ply, n);
    Frm::picture.set(c, d, ply);  // the player's handle stands for the picture
    Frm::convert.set(c, d, 1);
    Frm::width.set(c, d, (u32)w);
    Frm::height.set(c, d, (u32)h);
    Frm::rate.set(c, d, MOVIE_RATE);
}

void mwPlyRelCurFrm(EeCtx* c) {
    u32 ply = arg(c, 0);
    if (!is_player(c, ply) || !P::fetched.get(c, ply)) return;
    P::released.set(c, ply, P::fetched.get(c, ply));
    P::fetched.set(c, ply, 0);
}

// mwPlyFxCnvFrmMbARGB8888(player, descriptor, destination): the newest
// picture into the destination, when it fits the player's picture size and
// the destination lies in RAM.
void mwPlyFxCnvFrmMbARGB8888(EeCtx* c) {
    u32 ply = arg(c, 0), dst = arg(c, 2);
    if (!is_player(c, ply) || !P::fetched.get(c, ply)) return;
    u64 pixels = (u64)P::width.get(c, ply) * P::height.get(c, ply);
    if (pixels == 0 || pixels > RT_RAM_SIZE / 4 || !rt_is_ram(dst)) return;
    int w = 0, h = 0;
    u32 last = 0;
    u8* p = rt_guest_range(dst, (u32)(pixels * 4));
    if (p) movie_take(p, (u32)pixels, &w, &h, &last);
}

void mwPlyPause(EeCtx* c) { set_control(c, P::paused); }
void mwPlySetOutVol(EeCtx* c) { set_control(c, P::volume); }
// mwPlySetOutPan(player, channel, pan): channel 0 or 1; another channel is
// kept as the last setting only.
void mwPlySetOutPan(EeCtx* c) {
    u32 ply = arg(c, 0), ch = arg(c, 1);
    if (!is_player(c, ply)) return;
    P::panCh.set(c, ply, ch);
    P::pan.set(c, ply, arg<s32>(c, 2));
    if (ch < 2) P::chPan.set(c, ply, ch, arg<s32>(c, 2));
    if (is_playing(c, ply)) apply_controls(c, ply);
}
void mwPlySetAudioSw(EeCtx* c) { set_field(c, P::audio); }
void mwPlySetLimitTime(EeCtx* c) { set_field(c, P::limit); }
void mwPlySetSpeed(EeCtx* c) { set_control(c, P::speed); }
