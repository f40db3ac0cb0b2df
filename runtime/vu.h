// Vector units: micro memories, the VU1 interpreter and translated programs.
#pragma once
#include "types.h"

constexpr u32 VU0_MEM_SIZE = 4096;
constexpr u32 VU1_MEM_SIZE = 16384;

// Micro (code) and data memories of both units.
extern u8 vu0_code[VU0_MEM_SIZE];
extern u8 vu0_mem[VU0_MEM_SIZE];
extern u8 vu1_code[VU1_MEM_SIZE];
extern u8 vu1_mem[VU1_MEM_SIZE];

// Runs one microprogram start of `unit` to its end: `start` is a pair index,
// or -1 to continue at the unit's program counter (MSCNT).
void vu_start(int unit, int start, u32 itop);

// The microprogram translator's generator mode (--gen-vu FOLDER): exit code.
int vu_jit_generate(const char* folder);
