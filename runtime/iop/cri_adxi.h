// The CRI ADX voice server on the IOP side and the audio output.
#pragma once
#include "runtime/ee/memory.h"

// Shown every SIF transfer (command packets included).
void cri_adxi_dma(EeCtx* c, u32 dst, u32 size);
// The handler of RPC server 0x90000200 "cri-adxi".
u32 srv_cri_adxi(EeCtx* c, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size);
// Starts the audio output (once; the IOP clock calls it when it starts).
void cri_audio_start();
