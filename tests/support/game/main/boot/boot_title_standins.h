// The stand-ins for the boot mode's functions, whose code the program does
// not have, each registered in the title image at the offset its call word
// enters (support/game/main/boot/boot_title.h). A program that carries the title image of
// the boot includes this once, beside its known-image record:
// - BOOTMODE_Start1, BOOTMODE_Start2: the boot mode's two start calls (call
//   words 0x1006E0 and 0x1006E8, state 11): nothing to do on this disc.
// - BOOTMODE_IsEnd: the boot mode's end check (0x1006FC, state 12): done at
//   once (1).
// - BOOTMODE_Close, BOOTMODE_Close2: its two closing calls (0x10070C, and
//   0x100718 with 0): nothing to close.
#pragma once
#include "support/game/main/boot/boot_title.h"

DLL_FUNC(title, BOOTMODE_Start1, BOOT_TITLE_START_1, 0x20) {
    rt_log("bootdisc", "boot mode: first start call");
}
DLL_FUNC(title, BOOTMODE_Start2, BOOT_TITLE_START_2, 0x20) {
    rt_log("bootdisc", "boot mode: second start call");
}
DLL_FUNC(title, BOOTMODE_IsEnd, BOOT_TITLE_END, 0x20) { ret(c, 1); }
DLL_FUNC(title, BOOTMODE_Close, BOOT_TITLE_CLOSE, 0x20) {}
DLL_FUNC(title, BOOTMODE_Close2, BOOT_TITLE_CLOSE_2, 0x20) {}
