// What the executable's data holds for the platform's atomic and world-sector
// pipelines: the object pipes' set-up callbacks, the material pipe's mesh
// callbacks and its VU1 transform microprogram, and the tables and constants
// the PS2All node, its size and chain builders and the instancers read.
#pragma once
#include <string>
#include <vector>

#include "runtime/ee/types.h"

// Writes those bytes into `image`, the executable's loaded bytes from
// BOOT_EXE_BASE on (boot_executable's form).
void boot_exe_pipeline(std::string& image);

// The material pipe's VU1 microprogram, as pairs from VU1 address 0: for each
// batch at TOPS (ITOP vertices, one quadword {x, y, z, -} each), every
// vertex transformed by the matrix at 1008-1011 (rows {x, y, z, z}: the
// camera's view matrix, or the atomic's world matrix times it), divided by
// its depth and put on the screen by the camera constants (1015 {W, H, Z
// scale}, 1016 {-, -, Z shift}, 1017 the raster's centre), coloured by the
// mesh's material colour (1019), and sent to the GS as one packet of the
// mesh's GIF tag (1018, NLOOP and EOP set here) with ST, RGBAQ and XYZF2 a
// vertex; the light block at 976 is not read. A vertex at or behind the eye
// is sent with the ADC bit, so that no primitive is closed on it; there is
// no clipping, so a primitive closed in front of the eye on a vertex behind
// it is still drawn. Each batch's packet has its own output buffer by TOPS,
// so that a kick in flight is never written over.
std::vector<u64> boot_pipeline_program();

// Where the program's DMA chain lies in the executable, and its code array.
constexpr u32 BOOT_PIPELINE_CODE_ARRAY = 0x3B4C00, BOOT_PIPELINE_CODE = 0x3B4C40;
constexpr u32 BOOT_PIPELINE_OUT_A = 560, BOOT_PIPELINE_OUT_B = 768;
