// The console's host file calls: host replacements over the runtime's host
// files (runtime/iop/hostfs.h), which take the guest's arguments as they
// come and give the call's result.
#include "game/main/lib/sce.h"
#include "game/own_addresses.h"
#include "runtime/iop/hostfs.h"

// The placement editor's overlay imports them by name: they are registered
// at addresses of the project's own, which its call words are bound to.
GAME_FUNC(sceOpen, 0x011610, OWN_ADDR_SIZE) {
    enter(c, 0x011610);
    ret(c, hostfs_open(arg(c, 0), arg(c, 1)));
}
GAME_FUNC(sceRead, 0x011620, OWN_ADDR_SIZE) {
    enter(c, 0x011620);
    ret(c, hostfs_read(arg<s32>(c, 0), arg(c, 1), arg<s32>(c, 2)));
}
GAME_FUNC(sceWrite, 0x011630, OWN_ADDR_SIZE) {
    enter(c, 0x011630);
    ret(c, hostfs_write(arg<s32>(c, 0), arg(c, 1), arg<s32>(c, 2)));
}
GAME_FUNC(sceClose, 0x011640, OWN_ADDR_SIZE) {
    enter(c, 0x011640);
    ret(c, hostfs_close(arg<s32>(c, 0)));
}
GAME_FUNC(sceRemove, 0x011650, OWN_ADDR_SIZE) {
    enter(c, 0x011650);
    ret(c, hostfs_remove(arg(c, 0)));
}
