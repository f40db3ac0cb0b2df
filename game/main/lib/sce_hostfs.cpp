// The console's host file calls: host replacements over the runtime's host
// files (runtime/iop/hostfs.h), which take the guest's arguments as they
// come and give the call's result.
#include "game/main/lib/sce.h"
#include "game/own_addresses.h"
#include "runtime/iop/hostfs.h"

// The placement editor's overlay imports them by name: they are registered
// at addresses of the project's own, which its call words are bound to.
GAME_FUNC(sceOpen, OWN_SCE_OPEN, OWN_ADDR_SIZE) {
    enter(c, OWN_SCE_OPEN);
    ret(c, hostfs_open(arg(c, 0), arg(c, 1)));
}
GAME_FUNC(sceRead, OWN_SCE_READ, OWN_ADDR_SIZE) {
    enter(c, OWN_SCE_READ);
    ret(c, hostfs_read(arg<s32>(c, 0), arg(c, 1), arg<s32>(c, 2)));
}
GAME_FUNC(sceWrite, OWN_SCE_WRITE, OWN_ADDR_SIZE) {
    enter(c, OWN_SCE_WRITE);
    ret(c, hostfs_write(arg<s32>(c, 0), arg(c, 1), arg<s32>(c, 2)));
}
GAME_FUNC(sceClose, OWN_SCE_CLOSE, OWN_ADDR_SIZE) {
    enter(c, OWN_SCE_CLOSE);
    ret(c, hostfs_close(arg<s32>(c, 0)));
}
GAME_FUNC(sceRemove, OWN_SCE_REMOVE, OWN_ADDR_SIZE) {
    enter(c, OWN_SCE_REMOVE);
    ret(c, hostfs_remove(arg(c, 0)));
}
