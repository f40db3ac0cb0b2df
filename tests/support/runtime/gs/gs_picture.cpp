/*
 * Switches the GS to software drawing for an object's lifetime and saves the displayed frame as a
 * picture.
 */
#include "support/runtime/gs/gs_picture.h"

#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gs_frame.h"

SoftwareGs::SoftwareGs() : saved_(gpu_on) {
    gpu_on = 0;
    gs_reset();
}

SoftwareGs::~SoftwareGs() { gpu_on = saved_; }

GsPicture gs_picture(const std::string& path) {
    constexpr int MAX = 1024;
    std::vector<u32> px((size_t)MAX * MAX);
    GsPicture p;
    gs_display(px.data(), MAX, MAX, &p.width, &p.height);
    // The mask drops the top byte, so a pixel with only alpha set is not lit.
    for (size_t i = 0; i < (size_t)p.width * (size_t)p.height; i++) p.lit += (px[i] & 0xFFFFFF) != 0;
    p.written = gs_write_ppm(path.c_str(), px.data(), p.width, p.height);
    return p;
}
