// The title screen task: one step machine, run once a frame, that reads
// the title picture file, runs the start-up card check, shows the three
// logos, the title picture with its attract movie, and the two-line menu
// that loads a saved game or starts a new one through the hero's name
// entry and the opening movie; it leaves what the game core needs to go
// on and deletes itself.
//
// A new game's global data is set up (cleared, the initial-data file
// loaded, the start values given) before the name entry opens, so that the
// name the player enters lands in a fresh pilot record and is kept. A read
// of the picture file that fails stops the game naming the file rather than
// leaving the title waiting for ever on a black screen.
#include "game/dll_main_calls.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "game/main/sound/movie.h"
#include "game/title/title_funcs.h"

namespace {
using ::SYS_TaskRec;
using W = TitleTaskWork;
using Cam = ::B3DCamera;

constexpr u16 TASK_PRIORITY = 255;
constexpr s32 SCENE = 0, CAMERA = 3;
constexpr u32 PICTURE_FILE = TitlePictureFile::FILE, READ_WHOLE = 4;
constexpr u32 MOVIE = 25753;
constexpr u32 MUSIC = 41, SND_MOVE = 252, SND_DECIDE = 253, REVERB = 8;
constexpr u16 PAD_START = 0x0800, PAD_CROSS = 0x0040, PAD_ANY = 0x09FF;
constexpr s32 LOGO1_FRAMES = 59, LOGO_FRAMES = 29, ATTRACT_FRAMES = 529, DARK_FRAMES = 29;
// The camera's view: the tangent of its half angle, the screen's 4:3.
constexpr double HALF_VIEW = 0.1745329350233078;
constexpr float ASPECT = 1.3333334f;
// What a new game starts with.
constexpr u16 NEW_MAP = 722, NEW_ENTRY = 0xFFFE;
constexpr u8 NEW_MODE = 4;
constexpr u32 NEW_EVENT_VARS[] = {6, 22};

enum : u32 {
    S_SETUP = 0, S_READ = 1, S_READ_WAIT = 2, S_CARD = 3, S_LOGO1 = 4, S_LOGO1_OUT = 5, S_LOGO2 = 6,
    S_LOGO2_OUT = 7, S_LOGO3 = 8, S_LOGO3_OUT = 9, S_TITLE_IN = 10, S_TITLE = 11, S_ATTRACT_OUT = 12,
    S_ATTRACT = 13, S_ATTRACT_STOP = 14, S_DARK = 15, S_MENU = 16, S_MENU_OUT = 17, S_LOAD = 18,
    S_NAME = 19, S_OPENING = 20, S_OPENING_PLAY = 21, S_OPENING_STOP = 22, S_FADE_WAIT = 23, S_END = 24,
    // A new game's initial-data load, awaited before the name entry opens.
    S_NEW_DATA = 25,
};
constexpr s32 P_LOGO1 = 1509, P_LOGO2 = 1510, P_LOGO3 = 1511, P_BACK = 1512, P_PROMPT = 1513, P_PULSE = 1514;
constexpr s32 MENU_CURSOR0[] = {1515, 1516, 1517, 1522};  // line 0 with the cursor, line 1 plain
constexpr s32 MENU_CURSOR1[] = {1518, 1519, 1520, 1521};  // line 0 plain, line 1 with the cursor
constexpr s32 P_MENU_FIRST = 1512, P_MENU_LAST = 1522;

struct Task {
    EeCtx* c;
    const TitleLayout& L;
    u32 self, rec, w;

    s32 title(const Off& row) { return title_call(c, self, L, row); }
    template <class... A>
    s32 title(const Off& row, A... a) {
        return title_call(c, self, L, row, a...);
    }
    void show(s32 n) { title(L.TITLE_SetPrimDisp, n, 1); }
    void hide(s32 n) { title(L.TITLE_SetPrimDisp, n, 0); }
    void fade_in() { title(L.TITLE_StartFade, 1); }
    void fade_out() { title(L.TITLE_StartFade, 0); }
    bool fade_done() { return title(L.TITLE_FadeIsEnd) == 1; }
    void sound(u32 n) { call(c, self, dll_main_calls.SNDDRV_StartSound, n); }
    void step(u32 s) { W::step.set(c, w, s); }
    // Waits in step 23 for the fade just started, then goes on in `s`.
    void wait_then(u32 s) {
        step(S_FADE_WAIT);
        W::after.set(c, w, s);
        W::frames.set(c, w, 0);
    }
    s32 count() {
        s32 f = W::frames.get(c, w) + 1;
        W::frames.set(c, w, f);
        return f;
    }
    u16 pressed() { return SYS_PadTrg.get(c); }

    void setup_scene() {
        {
            GuestFrame f(c, 32);
            u32 upper = f.addr(0), lower = f.addr(16);
            for (u32 k = 0; k < 12; k += 4) st<float>(c, upper + k, 500.0f), st<float>(c, lower + k, -500.0f);
            call(c, self, dll_main_calls.B3D_MakeSceneSpace, upper, lower, SCENE);
        }
        call(c, self, dll_main_calls.B3D_CreateCamera, CAMERA);
        u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, CAMERA);
        Cam::flags.set(c, cam, (u16)(Cam::flags.get(c, cam) | 7u));
        Cam::scene.set(c, cam, (s8)SCENE);
        Cam::targetTexture.set(c, cam, -1);
        for (u32 k = 0; k < 4; k++) st<u8>(c, cam + Cam::clearColor.off + k, 0);
        Cam::preRenderCB.set(c, cam, 0);
        Cam::postRenderCB.set(c, cam, 0);
        Cam::nearClip.set(c, cam, 1.0f);
        Cam::farClip.set(c, cam, 1000.0f);
        Cam::anim.set(c, cam, -1);
        float vx = dp_round(call<double>(c, self, dll_main_calls.tan, HALF_VIEW));
        Cam::viewWindowX.set(c, cam, vx);
        Cam::viewWindowY.set(c, cam, fpu_div(vx, ASPECT));
        u32 m = Cam::rootMatrix.get(c, cam);
        // A half turn about the vertical axis, 12 units back.
        call(c, self, dll_main_calls.B3D_QuatConvertToMatrix, m, 0.0f, -1.0f, 0.0f, 0.0f);
        st<float>(c, m + 48, 0.0f);
        st<float>(c, m + 52, 0.0f);
        st<float>(c, m + 56, 12.0f);
    }

    // The title entry: the title picture with its prompt and music, faded in.
    void title_entry() {
        call(c, self, dll_main_calls.SND_SetEffect, REVERB);
        sound(MUSIC);
        show(P_BACK);
        show(P_PROMPT);
        show(P_PULSE);
        W::frames.set(c, w, 0);
        fade_in();
        step(S_TITLE_IN);
    }

    void play_movie() {
        GuestFrame f(c, MovieStartParam::SIZE);
        u32 p = f.addr(0);
        movie_fill_full_screen(c, p);
        u32 slot = call<u32>(c, self, dll_main_calls.MOVIE_PlayStart, MOVIE, 0u, 0u, p);
        W::slot.set(c, w, slot);
    }
    u32 movie_stat() { return call<u32>(c, self, dll_main_calls.MOVIE_GetStat, (u32)(u8)W::slot.get(c, w)); }
    // Start cuts a movie short: it is stopped and its end awaited in `s`.
    void movie_cut(u32 s) {
        if (!(pressed() & PAD_START)) return;
        call(c, self, dll_main_calls.MOVIE_Stop, W::slot.get(c, w));
        step(s);
    }

    void new_game_values() {
        if (W::newGame.get(c, w) != 1) return;
        for (u32 v : NEW_EVENT_VARS) call(c, self, dll_main_calls.EvtSetHensu, v, 0u);
        GAME_ModeNext.set(c, NEW_MODE);
        GlbMapEntryNo.set(c, NEW_ENTRY);
        GlbMapNo.set(c, NEW_MAP);
    }

    // One logo's hold: `limit` frames or a fresh Start, then its fade-out.
    void logo_hold(s32 limit, u32 next) {
        if (count() > limit || (pressed() & PAD_START)) {
            fade_out();
            step(next);
        }
    }
    // A logo's fade-out done: the next logo in.
    void logo_next(s32 from, s32 to, u32 next) {
        if (!fade_done()) return;
        hide(from);
        show(to);
        fade_in();
        wait_then(next);
    }

    void menu() {
        u16 rep = SYS_PadRep.get(c), trg = pressed();
        u32 cur = W::cursor.get(c, w);
        if (rep & PAD_UP) {
            if (cur > 0) {
                W::cursor.set(c, w, cur - 1);
                sound(SND_MOVE);
            } else if (trg & PAD_UP) {
                W::cursor.set(c, w, 1);
                sound(SND_MOVE);
            }
        } else if (rep & PAD_DOWN) {
            if (cur == 0) {
                W::cursor.set(c, w, 1);
                sound(SND_MOVE);
            } else if (trg & PAD_DOWN) {
                W::cursor.set(c, w, 0);
                sound(SND_MOVE);
            }
        }
        bool line0 = W::cursor.get(c, w) == 0;
        for (s32 n : line0 ? MENU_CURSOR1 : MENU_CURSOR0) hide(n);
        for (s32 n : line0 ? MENU_CURSOR0 : MENU_CURSOR1) show(n);
        if (trg & PAD_CROSS) {
            sound(SND_DECIDE);
            fade_out();
            step(S_MENU_OUT);
        }
    }
    // Back to the menu from the load screen or the name entry.
    void back_to_menu(const s32 (&pictures)[4]) {
        show(P_BACK);
        for (s32 n : pictures) show(n);
        fade_in();
        wait_then(S_MENU);
    }

    void run() {
        switch (W::step.get(c, w)) {
        case S_SETUP:
            setup_scene();
            step(S_READ);
            [[fallthrough]];
        case S_READ: {
            s32 r = call<s32>(c, self, addr_of::_DISC_RegistReadFile, PICTURE_FILE, READ_WHOLE, -1);
            W::request.set(c, w, (u32)r);
            if (r == -2) rt_fatal(c, "title: disc file %u is no file the disc can read", PICTURE_FILE);
            if (r != -1) step(S_READ_WAIT);
            return;
        }
        case S_READ_WAIT: {
            s32 r = call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)(s8)W::request.get(c, w));
            if (r == -1 || r == -2) rt_fatal(c, "title: the read of disc file %u failed (%d)", PICTURE_FILE, (int)r);
            if (r != 1) return;
            title(L.TITLE_SetupImages);
            if (W::quick.get(c, w) != 0) return title_entry();
            title(L.MCK_StartMcCheck);
            step(S_CARD);
            return;
        }
        case S_CARD:
            if (title(L.MCK_McCheckIsEnd) != 1) return;
            fade_in();
            show(P_LOGO1);
            wait_then(S_LOGO1);
            return;
        case S_LOGO1: return logo_hold(LOGO1_FRAMES, S_LOGO1_OUT);
        case S_LOGO1_OUT: return logo_next(P_LOGO1, P_LOGO2, S_LOGO2);
        case S_LOGO2: return logo_hold(LOGO_FRAMES, S_LOGO2_OUT);
        case S_LOGO2_OUT: return logo_next(P_LOGO2, P_LOGO3, S_LOGO3);
        case S_LOGO3: return logo_hold(LOGO_FRAMES, S_LOGO3_OUT);
        case S_LOGO3_OUT:
            if (!fade_done()) return;
            hide(P_LOGO3);
            return title_entry();
        case S_TITLE_IN:
            if (!fade_done()) return;
            step(S_TITLE);
            [[fallthrough]];
        case S_TITLE:
            if (pressed() & PAD_ANY) {
                sound(SND_DECIDE);
                hide(P_PROMPT);
                hide(P_PULSE);
                for (s32 n : MENU_CURSOR0) show(n);
                step(S_MENU);
                return;
            }
            if (count() > ATTRACT_FRAMES) {
                fade_out();
                step(S_ATTRACT_OUT);
            }
            return;
        case S_ATTRACT_OUT:
            if (!fade_done()) return;
            call(c, self, dll_main_calls.FIFO_Reset);
            call(c, self, dll_main_calls.SNDDRV_StopSound, MUSIC);
            hide(P_BACK);
            hide(P_PROMPT);
            hide(P_PULSE);
            play_movie();
            step(S_ATTRACT);
            return;
        case S_ATTRACT: {
            u32 s = movie_stat();
            if (s == 3 || s == 4) {
                W::frames.set(c, w, 0);
                step(S_DARK);
            }
            return movie_cut(S_ATTRACT_STOP);
        }
        case S_ATTRACT_STOP: {
            u32 s = movie_stat();
            if (s == 3 || s == 4 || s == 0) {
                W::frames.set(c, w, 0);
                step(S_DARK);
            }
            return;
        }
        case S_DARK:
            if (count() > DARK_FRAMES) title_entry();
            return;
        case S_MENU: return menu();
        case S_MENU_OUT:
            if (!fade_done()) return;
            for (s32 n = P_MENU_FIRST; n <= P_MENU_LAST; n++) hide(n);
            if (W::cursor.get(c, w) == 0) {
                title(L.SL_StartGameDataLoad);
                title(L.SL_GameDataLoadPadOn);
                step(S_LOAD);
            } else {
                title(L.GLB_InitGlbData);
                title(L.GLB_LoadGlbData);
                step(S_NEW_DATA);
            }
            return;
        case S_NEW_DATA:
            if (title(L.GLB_CheckEndLoadGlbData) != 1) return;
            title(L.GLB_StartGameData);
            title(L.INPUTCHARANAME_Start, 0);
            step(S_NAME);
            return;
        case S_LOAD:
            switch (title(L.SL_GetGameDataLoadStat)) {
            case 1:
                call(c, self, dll_main_calls.SNDDRV_StopSound, MUSIC);
                title(L.SL_EndGameDataLoad);
                call(c, self, dll_main_calls.DISC_SetChannel, (u32)GlbSoundMode.get(c));
                step(S_END);
                return;
            case 2:
                title(L.SL_EndGameDataLoad);
                call(c, self, dll_main_calls.SYS_SetValResetKyokaFlag, 0u);
                return back_to_menu(MENU_CURSOR0);
            default: return;
            }
        case S_NAME:
            switch (title(L.INPUTCHARANAME_IsEnd)) {
            case 1:
                call(c, self, dll_main_calls.SNDDRV_StopSound, MUSIC);
                W::newGame.set(c, w, 1);
                step(S_OPENING);
                return;
            case 2: return back_to_menu(MENU_CURSOR1);
            default: return;
            }
        case S_OPENING:
            play_movie();
            step(S_OPENING_PLAY);
            return;
        case S_OPENING_PLAY: {
            u32 s = movie_stat();
            if (s == 3 || s == 4) {
                new_game_values();
                step(S_END);
            }
            return movie_cut(S_OPENING_STOP);
        }
        case S_OPENING_STOP: {
            u32 s = movie_stat();
            if (s == 3 || s == 4 || s == 0) {
                new_game_values();
                step(S_END);
            }
            return;
        }
        case S_FADE_WAIT:
            if (fade_done()) step(W::after.get(c, w));
            return;
        case S_END:
            call(c, self, dll_main_calls.B3D_DelScene, SCENE);
            call(c, self, dll_main_calls.B3D_DelCamera, CAMERA);
            title(L.TITLE_ReleaseImages);
            call(c, self, addr_of::SYS_DelTask, rec);
            st<u32>(c, L.at(c, L.TitleTaskHandle), 0);
            return;
        default: return;
        }
    }
};

}  // namespace

// TITLE_StartTitle(flag): the title task, its work set up; a non-zero flag
// skips the card check and the logos. The soft reset is refused while the
// title runs.
void TITLE_StartTitle_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.TITLE_StartTitle);
    u8 flag = arg<u8>(c, 0);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.TITLE_TitleTask), W::SIZE, (u32)TASK_PRIORITY);
    st<u32>(c, L.at(c, L.TitleTaskHandle), rec);
    u32 w = SYS_TaskRec::work.get(c, rec);
    W::step.set(c, w, S_SETUP);
    W::frames.set(c, w, 0);
    W::cursor.set(c, w, 0);
    W::quick.set(c, w, flag);
    W::newGame.set(c, w, 0);
    call(c, self, dll_main_calls.SYS_SetValResetKyokaFlag, 0u);
}

// TITLE_TitleIsEnd() -> 1 once the title task is gone, the soft reset
// allowed again; 0 while it runs.
void TITLE_TitleIsEnd_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.TITLE_TitleIsEnd);
    if (ld<u32>(c, L.at(c, L.TitleTaskHandle)) != 0) return ret(c, 0);
    call(c, self, dll_main_calls.SYS_SetValResetKyokaFlag, 1u);
    ret(c, 1);
}

void TITLE_TitleTask_body(EeCtx* c, const TitleLayout& L) {
    u32 rec = arg(c, 0);
    Task t{c, L, L.at(c, L.TITLE_TitleTask), rec, SYS_TaskRec::work.get(c, rec)};
    t.run();
}

TITLE_REGISTER(title_task, "the title screen task", title_task_funcs);
