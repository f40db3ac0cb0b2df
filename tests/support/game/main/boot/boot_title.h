// The title image the boot disc carries as mode 0's overlay: the title
// module's synthetic image, whose boot-mode call words (the game core's
// states 11 and 12) enter the stand-ins the boot-disc program registers at
// the image's last bytes. Both the program and the test's disc build it
// from here.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "game/main/core/game_main.h"
#include "support/game/title/title_image.h"

// The stand-ins' offsets: the boot mode's two start calls, its end check
// and its two closing calls.
constexpr u32 BOOT_TITLE_STANDINS = (title_image::SIZE & ~0xFFu) - 0x100;
constexpr u32 BOOT_TITLE_START_1 = BOOT_TITLE_STANDINS, BOOT_TITLE_START_2 = BOOT_TITLE_STANDINS + 0x20,
              BOOT_TITLE_END = BOOT_TITLE_STANDINS + 0x40, BOOT_TITLE_CLOSE = BOOT_TITLE_STANDINS + 0x60,
              BOOT_TITLE_CLOSE_2 = BOOT_TITLE_STANDINS + 0x80;

inline module_image::ModuleImage boot_title_image() {
    module_image::ModuleImage m = title_image::build();
    if (title_image::data_end() > BOOT_TITLE_STANDINS) {
        std::fprintf(stderr, "the title image's data reach the boot stand-ins\n");
        std::abort();
    }
    m.main_call(GAME_SLOT_BOOT_1, BOOT_TITLE_START_1);
    m.main_call(GAME_SLOT_BOOT_2, BOOT_TITLE_START_2);
    m.main_call(GAME_SLOT_BOOT_END, BOOT_TITLE_END);
    m.main_call(GAME_SLOT_BOOT_CLOSE, BOOT_TITLE_CLOSE);
    m.main_call(GAME_SLOT_BOOT_CLOSE_2, BOOT_TITLE_CLOSE_2);
    return m;
}
