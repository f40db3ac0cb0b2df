// The natives the interpreted modules' imports of the resident libraries
// land in: each reads its arguments from the calling module's registers and
// stack and answers in v0 through the host-side helpers of iop_lib.cpp and
// the SPU2.
#include "runtime/iop/iop.h"
#include "runtime/iop/iop_lib.h"
#include "runtime/iop/spu2.h"

namespace {
u32 printf_arg(void* user, int index) { return iop_arg(static_cast<IopCpu*>(user), index); }
}  // namespace

void n_printf(IopCpu* c) {
    iop_lib_printf(iop_arg(c, 0), printf_arg, c);
    c->r[2] = 0;
}

void n_one(IopCpu* c) { c->r[2] = 1; }
void n_GetEffectAttr(IopCpu* c) { n_zero(c); }
void n_ClearEffectWorkArea(IopCpu* c) { n_zero(c); }
void n_SifInit(IopCpu* c) { n_zero(c); }
void n_SifInitRpc(IopCpu* c) { n_zero(c); }
void n_SifCheckStatRpc(IopCpu* c) { n_zero(c); }
void n_SifRemoveRpc(IopCpu* c) { n_zero(c); }
void n_SifRemoveRpcQueue(IopCpu* c) { n_zero(c); }
void n_sceCdSync(IopCpu* c) { n_zero(c); }
void n_sceCdGetError(IopCpu* c) { c->r[2] = iop_lib_cd_error(); }
void n_SifCheckInit(IopCpu* c) { n_one(c); }
void n_VoiceTransStatus(IopCpu* c) { n_one(c); }

// ---- Disc files and the disc driver ----
void n_open(IopCpu* c) { c->r[2] = (u32)iop_lib_open(iop_arg(c, 0)); }
void n_close(IopCpu* c) { c->r[2] = (u32)iop_lib_close((s32)iop_arg(c, 0)); }
void n_read(IopCpu* c) { c->r[2] = (u32)iop_lib_read((s32)iop_arg(c, 0), iop_arg(c, 1), iop_arg(c, 2)); }
void n_lseek(IopCpu* c) { c->r[2] = (u32)iop_lib_lseek((s32)iop_arg(c, 0), (s32)iop_arg(c, 1), (s32)iop_arg(c, 2)); }
void n_sceCdRead(IopCpu* c) { c->r[2] = iop_lib_cd_read(iop_arg(c, 0), iop_arg(c, 1), iop_arg(c, 2)); }

// ---- The sound library ----
void n_sceSdInit(IopCpu* c) {
    spu2_init();
    c->r[2] = 0;
}
void n_SetParam(IopCpu* c) {
    spu2_set_param(iop_arg(c, 0), iop_arg(c, 1));
    c->r[2] = 0;
}
void n_GetParam(IopCpu* c) { c->r[2] = spu2_get_param(iop_arg(c, 0)); }
void n_SetSwitch(IopCpu* c) {
    spu2_set_switch(iop_arg(c, 0), iop_arg(c, 1));
    c->r[2] = 0;
}
void n_GetSwitch(IopCpu* c) { c->r[2] = spu2_get_switch(iop_arg(c, 0)); }
void n_SetAddr(IopCpu* c) {
    spu2_set_addr(iop_arg(c, 0), iop_arg(c, 1));
    c->r[2] = 0;
}
void n_GetAddr(IopCpu* c) { c->r[2] = spu2_get_addr(iop_arg(c, 0)); }
void n_SetCoreAttr(IopCpu* c) {
    spu2_set_core_attr(iop_arg(c, 0), iop_arg(c, 1));
    c->r[2] = 0;
}
void n_GetCoreAttr(IopCpu* c) { c->r[2] = spu2_get_core_attr(iop_arg(c, 0)); }
void n_Note2Pitch(IopCpu* c) {
    c->r[2] = iop_lib_note2pitch(iop_arg(c, 0), iop_arg(c, 1), iop_arg(c, 2), iop_arg(c, 3));
}
void n_Pitch2Note(IopCpu* c) { c->r[2] = iop_lib_pitch2note(iop_arg(c, 0), iop_arg(c, 1), iop_arg(c, 2)); }
void n_ProcBatch(IopCpu* c) { c->r[2] = iop_lib_proc_batch(iop_arg(c, 0), iop_arg(c, 1), iop_arg(c, 2)); }
void n_ProcBatchEx(IopCpu* c) {
    c->r[2] = iop_lib_proc_batch_ex(iop_arg(c, 0), iop_arg(c, 1), iop_arg(c, 2), iop_arg(c, 3));
}
void n_VoiceTrans(IopCpu* c) {
    c->r[2] = iop_lib_voice_trans(iop_arg(c, 0), iop_arg(c, 1), iop_arg(c, 2), iop_arg(c, 3), iop_arg(c, 4));
}
void n_BlockTrans(IopCpu* c) {
    c->r[2] = spu2_block_trans(iop_arg(c, 0) % 2, iop_arg(c, 1), iop_arg(c, 2), iop_arg(c, 3));
}
void n_BlockTransStatus(IopCpu* c) { c->r[2] = spu2_block_status(iop_arg(c, 0) % 2); }
void n_SetEffectAttr(IopCpu* c) {
    iop_lib_set_effect_attr(iop_arg(c, 0), iop_arg(c, 1));
    c->r[2] = 0;
}

// ---- The C-library helpers ----
void n_look_ctype_table(IopCpu* c) { c->r[2] = iop_lib_ctype(iop_arg(c, 0)); }
void n_strncmp(IopCpu* c) { c->r[2] = (u32)iop_lib_strncmp(iop_arg(c, 0), iop_arg(c, 1), iop_arg(c, 2)); }
void n_strtol(IopCpu* c) { c->r[2] = (u32)iop_lib_strtol(iop_arg(c, 0), iop_arg(c, 1), (s32)iop_arg(c, 2)); }
