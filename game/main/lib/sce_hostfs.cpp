// The console's host file calls: host replacements over the runtime's host
// files (runtime/iop/hostfs.h), which take the guest's arguments as they
// come and give the call's result.
#include "game/main/lib/sce.h"
#include "runtime/iop/hostfs.h"

void sceOpen(EeCtx* c) { ret(c, hostfs_open(arg(c, 0), arg(c, 1))); }
void sceRead(EeCtx* c) { ret(c, hostfs_read(arg<s32>(c, 0), arg(c, 1), arg<s32>(c, 2))); }
void sceWrite(EeCtx* c) { ret(c, hostfs_write(arg<s32>(c, 0), arg(c, 1), arg<s32>(c, 2))); }
void sceClose(EeCtx* c) { ret(c, hostfs_close(arg<s32>(c, 0))); }
void sceRemove(EeCtx* c) { ret(c, hostfs_remove(arg(c, 0))); }
