// The IOP's resident libraries as the interpreted sound modules call them:
// module memory, console output, disc files and the disc driver, the sound
// library over the SPU2, and the C-library helpers. Each works on plain
// values and IOP addresses (taken modulo 8 MiB); the natives of the import
// table read their arguments from the calling module and answer with these.
// Module memory and the open files belong to whoever runs IOP code, which
// holds the IOP lock; the sound-library calls take the SPU2 lock after it.
#pragma once
#include "runtime/ee/types.h"

// Module memory: IOP 0x30000-0xFFFFF in blocks of 256 bytes, first fit.
constexpr u32 IOP_MODULE_MEM = 0x30000;
constexpr u32 IOP_MODULE_MEM_END = 0x100000;
constexpr int IOP_MAX_BLOCKS = 1024;
// The zeroed block's address, or 0 when none is large enough.
u32 iop_alloc(u32 size);
void iop_free(u32 addr);
// The largest free block's size; 0 before the first allocation.
u32 iop_max_free();
// Forgets every block (for test fixtures).
void iop_lib_reset();

// Formats the module's format at IOP address `fmt` with 32-bit arguments
// arg(user, 1), arg(user, 2), ... into `out` (at most 447 characters and a
// terminator; `cap` at least 448). Serves d i u o x X c s p and %% with
// flags, width and precision as numbers; any other conversion is copied as
// written and takes no argument. Returns the length.
int iop_lib_format(u32 fmt, u32 (*arg)(void* user, int index), void* user, char* out, int cap);
// The module's printf: the formatted text without trailing line ends,
// logged under "iop-tty" when not empty.
void iop_lib_printf(u32 fmt, u32 (*arg)(void* user, int index), void* user);

// The C-library helpers.
u32 iop_lib_ctype(u32 ch);
s32 iop_lib_strncmp(u32 a, u32 b, u32 n);
s32 iop_lib_strtol(u32 text, u32 end_addr, s32 base);

// Disc files ("cdrom0:\PATH;1"): descriptors 3-10.
constexpr int IOP_MAX_FILES = 8;
s32 iop_lib_open(u32 path);
s32 iop_lib_close(s32 fd);
s32 iop_lib_lseek(s32 fd, s32 offset, s32 whence);
s32 iop_lib_read(s32 fd, u32 addr, u32 count);
// The disc driver's sector read into IOP memory; always 1. A failed read
// (past the end of the image, say) copies nothing, is logged with its
// sector, and iop_lib_cd_error then gives 50 until the next read.
u32 iop_lib_cd_read(u32 sector, u32 count, u32 addr);
u32 iop_lib_cd_error();

// The sound library.
u32 iop_lib_note2pitch(u32 centre_note, u32 centre_fine, u32 note, u32 fine);
u32 iop_lib_pitch2note(u32 centre_note, u32 centre_fine, u32 pitch);
// Runs `count` 8-byte commands {u16 function, u16 entry, u32 value} at IOP
// `batch`, storing the results at `results` (when not 0); the count of results.
u32 iop_lib_proc_batch(u32 batch, u32 results, u32 count);
// The same, running voice commands whose voice field is 31 once for each
// voice of `mask`.
u32 iop_lib_proc_batch_ex(u32 batch, u32 results, u32 count, u32 mask);
// Copies between IOP memory and sound memory (mode mod 4: 0 to the SPU2,
// 1 from it, 2 nothing, 3 no copy); the bytes it covers.
u32 iop_lib_voice_trans(u32 channel, u32 mode, u32 iop_addr, u32 spu_addr, u32 size);
// Reads an effect record at IOP `attr` and sets up the core's reverb.
void iop_lib_set_effect_attr(u32 core, u32 attr);

// ---- The natives of the import table over the helpers above ----
struct IopCpu;
void n_printf(IopCpu* c);
void n_open(IopCpu* c);
void n_close(IopCpu* c);
void n_read(IopCpu* c);
void n_lseek(IopCpu* c);
void n_sceCdRead(IopCpu* c);
void n_one(IopCpu* c);
// Calls with nothing to do: 0 (n_zero, runtime/iop/iop.h) or 1 (n_one).
void n_GetEffectAttr(IopCpu* c);
void n_ClearEffectWorkArea(IopCpu* c);
void n_SifInit(IopCpu* c);
void n_SifInitRpc(IopCpu* c);
void n_SifCheckStatRpc(IopCpu* c);
void n_SifRemoveRpc(IopCpu* c);
void n_SifRemoveRpcQueue(IopCpu* c);
void n_sceCdSync(IopCpu* c);
void n_sceCdGetError(IopCpu* c);
void n_SifCheckInit(IopCpu* c);
void n_VoiceTransStatus(IopCpu* c);
void n_sceSdInit(IopCpu* c);
void n_SetParam(IopCpu* c);
void n_GetParam(IopCpu* c);
void n_SetSwitch(IopCpu* c);
void n_GetSwitch(IopCpu* c);
void n_SetAddr(IopCpu* c);
void n_GetAddr(IopCpu* c);
void n_SetCoreAttr(IopCpu* c);
void n_GetCoreAttr(IopCpu* c);
void n_Note2Pitch(IopCpu* c);
void n_Pitch2Note(IopCpu* c);
void n_ProcBatch(IopCpu* c);
void n_ProcBatchEx(IopCpu* c);
void n_VoiceTrans(IopCpu* c);
void n_BlockTrans(IopCpu* c);
void n_BlockTransStatus(IopCpu* c);
void n_SetEffectAttr(IopCpu* c);
void n_look_ctype_table(IopCpu* c);
void n_strncmp(IopCpu* c);
void n_strtol(IopCpu* c);
// The SPU2 handlers belong to the IOP kernel (runtime/iop/iop.cpp).
void n_SetTransIntrHandler(IopCpu* c);
void n_SetSpu2IntrHandler(IopCpu* c);

// ---- SIF RPC between the modules and the EE (runtime/iop/iop_rpc.cpp) ----
constexpr int IOP_MODULE_SERVERS = 8;
constexpr int IOP_MODULE_CLIENTS = 8;
// A call from the EE that has waited this long for a module's server is
// logged (and again each time as long again has passed).
extern int iop_rpc_watchdog_ms;
void n_SifSetRpcQueue(IopCpu* c);
void n_SifRegisterRpc(IopCpu* c);
void n_SifRpcLoop(IopCpu* c);
void n_SifBindRpc(IopCpu* c);
void n_SifCallRpc(IopCpu* c);
// Forgets the module servers, clients and the request in flight (the
// caller holds the IOP lock).
void iop_rpc_reset();
