// The ending: one task that plays the ending movie on camera 3, then writes
// the game's after-the-ending state into the global game data (a new map
// with its position, four characters who may join as guests, two event
// variables) so that the save offered next holds it, runs the image's
// game-data save screen to its end and hands control back to the game's
// top-level task.
#include "game/dll_main_calls.h"
#include "game/emov/emov_funcs.h"
#include "game/emov/end_movie_records.h"
#include "game/main/core/glb_data.h"
#include "game/main/sound/movie.h"

namespace {
using W = EndMovieWork;
using ::B3DCamera, ::SYS_TaskRec;

constexpr u32 PRIORITY = 255;
constexpr s32 CAMERA = 3;
constexpr u16 CAMERA_FLAGS = 7;  // rendered, depth cleared, image cleared
constexpr u32 MOVIE_FILE = 25754;
// The movie slot's states: ended (or never started), and free.
constexpr s32 MOVIE_ENDED = 3, MOVIE_FREE = 0;

// Where the game goes on after the ending: map 487 at this position.
constexpr u16 END_MAP = 487;
constexpr u32 END_POS[3] = {0xC4ADC000u /* -1390.0 */, 0xC2CAC7AEu /* -101.39 */, 0x43A70000u /* 334.0 */};
// The characters who may now join as guests (pilot flag bit 0).
constexpr u32 GUESTS[] = {1, 2, 3, 8};
constexpr u16 GUEST_FLAG = 1;
// The top-level task's game mode while the save screen runs, and after it.
constexpr u8 MODE_SAVING = 4, MODE_DONE = 6;
// The save screen's two arguments, which it hands to its card-writing step.
constexpr s32 SAVE_PLACE1 = 2, SAVE_PLACE2 = 19;

u32 movie_stat(EeCtx* c, u32 self, u32 w) {
    return call<u32>(c, self, dll_main_calls.MOVIE_GetStat, (u32)(u8)W::slot.get(c, w));
}

// The movie is over when the first answer of the frame is "ended", the
// second is 4 or the third is "free": each later answer is only asked for
// when the earlier ones did not end the wait.
bool movie_over(EeCtx* c, u32 self, u32 w) {
    if (movie_stat(c, self, w) == MOVIE_ENDED) return true;
    if (movie_stat(c, self, w) == 4) return true;
    return movie_stat(c, self, w) == MOVIE_FREE;
}

void start_movie(EeCtx* c, u32 self, u32 w) {
    call(c, self, dll_main_calls.FIFO_Reset);
    GuestFrame f(c, MovieStartParam::SIZE);
    u32 p = f.addr(0);
    movie_fill_full_screen(c, p);
    s32 slot = call<s32>(c, self, dll_main_calls.MOVIE_PlayStart, MOVIE_FILE, 0u, 0u, p);
    W::slot.set(c, w, slot);
}

// Every value the save must hold is in place before the save screen opens.
void write_ending_state(EeCtx* c) {
    GlbMapNo.set(c, END_MAP);
    GAME_ModeNow.set(c, MODE_SAVING);
    for (u32 n : GUESTS) {
        u32 pilot = GlbPilotRec::at(n);
        GlbPilotRec::flags.set(c, pilot, (u16)(GlbPilotRec::flags.get(c, pilot) | GUEST_FLAG));
    }
    for (u32 i = 0; i < 3; i++) st<u32>(c, GlbMapPos.at(i), END_POS[i]);
    for (u32 i = 0; i < 3; i++) st<u32>(c, GlbMapDir.at(i), 0);
}
}  // namespace

void ENDMOVIE_Start_body(EeCtx* c, const EmovLayout& L) {
    u32 self = L.at(c, L.ENDMOVIE_Start);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.ENDMOVIE_EndMovieTask), W::SIZE, PRIORITY);
    st<u32>(c, L.at(c, L.EndMovieHandle), rec);
    W::state.set(c, SYS_TaskRec::work.get(c, rec), 0);
}

void ENDMOVIE_IsEnd_body(EeCtx* c, const EmovLayout& L) { ret(c, ld<u32>(c, L.at(c, L.EndMovieHandle)) == 0 ? 1 : 0); }

void ENDMOVIE_EndMovieTask_body(EeCtx* c, const EmovLayout& L) {
    u32 self = L.at(c, L.ENDMOVIE_EndMovieTask);
    u32 rec = arg(c, 0);
    u32 w = SYS_TaskRec::work.get(c, rec);
    switch (W::state.get(c, w)) {
    case 0: {
        call(c, self, dll_main_calls.B3D_CreateCamera, CAMERA);
        u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, CAMERA);
        // The camera was just made; a slot the 3-D layer could not give has
        // no record to mark.
        if (cam) B3DCamera::flags.set(c, cam, (u16)(B3DCamera::flags.get(c, cam) | CAMERA_FLAGS));
        W::state.set(c, w, 1);
        return;
    }
    case 1:
        start_movie(c, self, w);
        W::state.set(c, w, 2);
        return;
    case 2:
        if (movie_over(c, self, w)) W::state.set(c, w, 3);
        return;
    case 3:
        write_ending_state(c);
        call(c, self, dll_main_calls.EvtSetHensu, 90, 1);
        call(c, self, dll_main_calls.EvtSetHensu, 6, 333);
        emov_call(c, self, L, L.SL_StartGameDataSave, SAVE_PLACE1, SAVE_PLACE2);
        emov_call(c, self, L, L.SL_SlotSosaDispOn);
        emov_call(c, self, L, L.SL_GameDataSavePadOn);
        W::state.set(c, w, 4);
        return;
    case 4:
        // However the save screen ended, the game goes on.
        if (emov_call(c, self, L, L.SL_GetGameDataSaveStat) == 0) return;
        emov_call(c, self, L, L.SL_EndGameDataSave);
        GAME_ModeNow.set(c, MODE_DONE);
        W::state.set(c, w, 5);
        return;
    case 5:
        call(c, self, dll_main_calls.B3D_DelCamera, CAMERA);
        call(c, self, addr_of::SYS_DelTask, rec);
        GAME_ModeNext.set(c, 0);
        st<u32>(c, L.at(c, L.EndMovieHandle), 0);
        return;
    default:
        return;
    }
}

EMOV_REGISTER(end_movie, "the ending movie and final save", end_movie_funcs);
