// Vector-unit state shared by the VIF, the interpreter and translated programs.
#include "vu.h"

alignas(16) u8 vu0_code[VU0_MEM_SIZE];
alignas(16) u8 vu0_mem[VU0_MEM_SIZE];
alignas(16) u8 vu1_code[VU1_MEM_SIZE];
alignas(16) u8 vu1_mem[VU1_MEM_SIZE];
