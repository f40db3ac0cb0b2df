// Pictures of what the software GS displays, for runs that keep them beside
// their logs.
//
//     SoftwareGs sw;                     // before the engine starts
//     ...frames drawn...
//     GsPicture p = gs_picture("out/battle.ppm");
//     log("battle: " + std::to_string(p.lit) + " lit pixels");
#pragma once
#include <cstddef>
#include <string>

// The GS drawing in software into its own memory (gpu_on 0) from a reset
// GS, for the lifetime of the object; the renderer's setting back after.
struct SoftwareGs {
    SoftwareGs();
    ~SoftwareGs();
    SoftwareGs(const SoftwareGs&) = delete;
    SoftwareGs& operator=(const SoftwareGs&) = delete;

private:
    int saved_;
};

// The displayed frame buffer as the display registers choose it, its size,
// and its lit pixels (those not black).
struct GsPicture {
    int width = 0, height = 0;
    size_t lit = 0;
    bool written = false;  // whether the file was written
};
// Writes the software GS's displayed frame buffer to `path` as a binary PPM.
GsPicture gs_picture(const std::string& path);
