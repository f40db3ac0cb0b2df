// The synthetic overlay of the boot-disc test, linked into the test's own
// build of the program: its module record (size and CRC-32 of the image the
// test's disc carries), its four functions and its link data. The mode's
// start keeps a counter through a word the loader relocates; the end check
// reports the mode finished at its third call and chooses mode 1.
//
// With QORVEL_BOOTDISC_MOVIE set, the end check plays the disc's movie
// archive entry 0 as the game's overlays do before it reports the end:
// MOVIE_PlayStart, MOVIE_GetStat each frame, MOVIE_Stop; then the same
// entry through the seamless start, which the movie control's frame pass
// converts into the slot's picture; once a picture has come the movie is
// paused for BOOT_MOVIE_PAUSE_CHECKS frames, resumed at double speed with
// its volume and pan set, and stopped by MOVIE_Stop when its pictures go on.
#include <cstdlib>

#include "game/guest.h"
#include "game/main/core/game_calls.h"
#include "game/main/lib/sn_dll.h"
#include "game/main/sound/movie.h"
#include "runtime/ee/platform.h"
#include "runtime/iop/movie.h"
#include "support/game/main/boot/boot_overlay.h"

FuncRegistry bootdisc_registry = {"bootdisc", nullptr, 0};
u32 dll_bootdisc_base;
DllModule bootdisc_module = {"bootdisc", BOOT_OVL_SIZE, 0, &bootdisc_registry, nullptr, 0, &dll_bootdisc_base};

namespace {

struct CrcOfImage {
    CrcOfImage() {
        std::string img = boot_overlay_image();
        bootdisc_module.crc = rt_crc32((const u8*)img.data(), img.size());
    }
} crc_of_image;
DllModuleLink bootdisc_extra(&bootdisc_module);

constexpr Global<u8> GAME_ModeNow{0x1FFF5AD}, GAME_ModeNext{0x1FFF5AE};

u32 counter(EeCtx* c) { return ld<u32>(c, dll_bootdisc_base + BOOT_OVL_COUNTER); }

// The movie mode's words after the counter: the slot in play, the check at
// which the frame pass's picture was seen, the player's picture number some
// frames into the pause, and the one at the resume.
constexpr u32 MOVIE_AT_SLOT = 4, MOVIE_AT_SEEN = 8, MOVIE_AT_HELD = 12, MOVIE_AT_RESUMED = 16;

u32 picture_number() {
    int w = 0, h = 0;
    return movie_picture(&w, &h);
}

// The start parameters of a BOOT_MOVIE_W x BOOT_MOVIE_H picture at the
// screen's corner.
void movie_params(EeCtx* c, u32 p) {
    for (u32 i = 0; i < 40; i += 4) st<u32>(c, p + i, 0);
    st<u16>(c, p + 12, (u16)BOOT_MOVIE_W);
    st<u16>(c, p + 14, (u16)BOOT_MOVIE_H);
}

// One frame of the movie mode at end check n; 1 once the mode has ended.
bool movie_step(EeCtx* c, u32 n) {
    u32 at = counter(c);
    GuestFrame f(c, 48);
    u32 params = f.addr(0), list = f.addr(40);
    movie_params(c, params);
    if (n == 1) {
        u32 slot = call<u32>(c, 0, MOVIE_PlayStart, 0u, 0u, 0u, params);
        st<u32>(c, at + MOVIE_AT_SLOT, slot);
        rt_log("bootdisc", "movie started in slot %u", slot);
        return false;
    }
    u32 slot = ld<u32>(c, at + MOVIE_AT_SLOT);
    u32 stat = call<u32>(c, 0, MOVIE_GetStat, slot);
    if (n < BOOT_MOVIE_PLAY_CHECKS) {
        if (stat != 1) rt_log("bootdisc", "movie slot %u ended early (%u)", slot, stat);
        return false;
    }
    if (n == BOOT_MOVIE_PLAY_CHECKS) {
        call(c, 0, MOVIE_Stop, slot);
        rt_log("bootdisc", "movie stopped, slot %u state %u", slot, call<u32>(c, 0, MOVIE_GetStat, slot));
        st<u16>(c, list, 0);
        u32 s2 = call<u32>(c, 0, MOVIE_PlayStartSeamless, list, 1u, 0u, 0u, params);
        st<u32>(c, at + MOVIE_AT_SLOT, s2);
        rt_log("bootdisc", "seamless movie started in slot %u", s2);
        return false;
    }
    // The frame pass stores the converted picture's address in the slot's
    // DMA data once a picture has come.
    u32 d = call<u32>(c, 0, main_calls.B3D_GetDmaData, slot);
    u32 pic = ld<u32>(c, d + 32);
    u32 seen = ld<u32>(c, at + MOVIE_AT_SEEN);
    if (pic && !seen) {
        u32 lit = 0;
        for (u32 i = 0; i < BOOT_MOVIE_W * BOOT_MOVIE_H; i++) lit += (ld<u32>(c, pic + 4 * i) & 0xFFFFFF) != 0;
        rt_log("bootdisc", "frame pass picture at %08X, %u of %u pixels lit", pic, lit, BOOT_MOVIE_W * BOOT_MOVIE_H);
        st<u32>(c, at + MOVIE_AT_SEEN, n);
        call(c, 0, MOVIE_Pause, slot, 1u);
        rt_log("bootdisc", "seamless movie paused at picture %u", picture_number());
        return false;
    }
    if (seen && n == seen + 5) st<u32>(c, at + MOVIE_AT_HELD, picture_number());  // one may have been on its way
    if (seen && n == seen + BOOT_MOVIE_PAUSE_CHECKS) {
        u32 held = ld<u32>(c, at + MOVIE_AT_HELD), now = picture_number();
        rt_log("bootdisc", "pause %s: picture %u, then %u", now == held ? "held" : "did not hold", held, now);
        call(c, 0, MOVIE_Pause, slot, 0u);
        call(c, 0, MOVIE_SetSpeed, slot, 2000u);
        call(c, 0, MOVIE_SetVolume, slot, (u32)-100);
        call(c, 0, MOVIE_SetPanpot, slot, 0u, 0u);
        u64 t = platform_now_ns();
        rt_log("bootdisc", "resumed at %.1f times the speed", movie_clock(t + 1000000000) - movie_clock(t));
        st<u32>(c, at + MOVIE_AT_RESUMED, now);
        return false;
    }
    u32 resumed = ld<u32>(c, at + MOVIE_AT_RESUMED);
    if (resumed && picture_number() > resumed + 2) {
        rt_log("bootdisc", "pictures go on: %u after %u", picture_number(), resumed);
        call(c, 0, MOVIE_Stop, slot);
        rt_log("bootdisc", "seamless movie stopped, slot %u state %u, run mode %d, decoding %d", slot,
               (u32)MOVIE_Slot::stat.get(c, movie_slot(slot)), (int)MOVIE_Slot::runMode.get(c, movie_slot(slot)),
               movie_active());
        return true;
    }
    if (stat != 3 && n < BOOT_MOVIE_END_CHECKS) return false;
    rt_log("bootdisc", "seamless movie slot %u state %u after %u checks", slot, stat, n);
    return true;
}

}  // namespace

DLL_FUNC(bootdisc, BOOTDISC_Start, BOOT_OVL_START, 0x40) {
    enter(c, dll_bootdisc_base + BOOT_OVL_START);
    st<u32>(c, counter(c), 0);
    rt_log("bootdisc", "mode started, counter at +%X, mode %u", counter(c) - dll_bootdisc_base, GAME_ModeNow.get(c));
    ret(c, 0);
}

DLL_FUNC(bootdisc, BOOTDISC_Check, BOOT_OVL_CHECK, 0x40) {
    enter(c, dll_bootdisc_base + BOOT_OVL_CHECK);
    u32 n = ld<u32>(c, counter(c)) + 1;
    st<u32>(c, counter(c), n);
    static const bool movie = std::getenv("QORVEL_BOOTDISC_MOVIE") != nullptr;
    if (movie ? !movie_step(c, n) : n < BOOT_OVL_CHECKS) return ret(c, 0);
    GAME_ModeNext.set(c, 1);
    rt_log("bootdisc", "mode finished after %u checks", n);
    ret(c, 1);
}

DLL_FUNC(bootdisc, BOOTDISC_Ctor, BOOT_OVL_CTOR, 0x40) {
    enter(c, dll_bootdisc_base + BOOT_OVL_CTOR);
    rt_log("bootdisc", "constructor ran");
}

DLL_FUNC(bootdisc, BOOTDISC_Dtor, BOOT_OVL_DTOR, 0x40) {
    enter(c, dll_bootdisc_base + BOOT_OVL_DTOR);
    rt_log("bootdisc", "destructor ran");
}

namespace {
constexpr SnLink bootdisc_links[] = {
    {SN_WORD, BOOT_OVL_COUNTER, 0},
    {SN_MAIN_CALL, 0x10080C, BOOT_OVL_START},
    {SN_MAIN_CALL, 0x100820, BOOT_OVL_CHECK},
};
constexpr u32 bootdisc_ctors[] = {BOOT_OVL_CTOR};
constexpr u32 bootdisc_dtors[] = {BOOT_OVL_DTOR};
const SnModuleLink bootdisc_link = {&bootdisc_module, bootdisc_links, 3, bootdisc_ctors, 1, bootdisc_dtors, 1};
SnLinkRegistration bootdisc_link_reg(&bootdisc_link);
}  // namespace
