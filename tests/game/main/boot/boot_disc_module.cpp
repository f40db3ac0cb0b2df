// The synthetic overlay of the boot-disc test, linked into the test's own
// build of the program: its module record (size and CRC-32 of the image the
// test's disc carries), its four functions and its link data. The mode's
// start keeps a counter through a word the loader relocates; the end check
// reports the mode finished at its third call and chooses mode 1.
#include "game/guest.h"
#include "game/main/lib/sn_dll.h"
#include "support/boot_overlay.h"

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
DllExtraModule bootdisc_extra(&bootdisc_module);

constexpr Global<u8> GAME_ModeNext{0x1FFF5AE};

u32 counter(EeCtx* c) { return ld<u32>(c, dll_bootdisc_base + BOOT_OVL_COUNTER); }

}  // namespace

DLL_FUNC(bootdisc, BOOTDISC_Start, BOOT_OVL_START, 0x40) {
    enter(c, dll_bootdisc_base + BOOT_OVL_START);
    st<u32>(c, counter(c), 0);
    rt_log("bootdisc", "mode started, counter at +%X", counter(c) - dll_bootdisc_base);
    ret(c, 0);
}

DLL_FUNC(bootdisc, BOOTDISC_Check, BOOT_OVL_CHECK, 0x40) {
    enter(c, dll_bootdisc_base + BOOT_OVL_CHECK);
    u32 n = ld<u32>(c, counter(c)) + 1;
    st<u32>(c, counter(c), n);
    if (n < BOOT_OVL_CHECKS) return ret(c, 0);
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
