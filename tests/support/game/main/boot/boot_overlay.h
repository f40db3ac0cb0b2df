// The synthetic overlay of the boot-disc test: an SNR1 image whose bytes
// the test's disc and the test program's module record both build from
// here, so that the record's size and CRC-32 match the disc's image.
#pragma once
#include <cstdint>
#include <string>

constexpr uint32_t BOOT_OVL_SIZE = 0x200;     // image bytes, a multiple of 128
constexpr uint32_t BOOT_OVL_START = 0x100;    // the mode's start function
constexpr uint32_t BOOT_OVL_CHECK = 0x140;    // its end check
constexpr uint32_t BOOT_OVL_CTOR = 0x180;     // its constructor
constexpr uint32_t BOOT_OVL_DTOR = 0x1C0;     // its destructor
constexpr uint32_t BOOT_OVL_COUNTER = 0x40;   // a word pointing at the counter (relocated)
constexpr uint32_t BOOT_OVL_COUNTER_AT = 0x80; // the counter the functions keep
constexpr uint32_t BOOT_OVL_CHECKS = 3;       // end checks until the mode reports its end
// The movie mode: the clip's picture size, the end checks the served movie
// plays before MOVIE_Stop, the most the seamless one may take, and the end
// checks it stays paused.
constexpr uint32_t BOOT_MOVIE_W = 64, BOOT_MOVIE_H = 48;
constexpr uint32_t BOOT_MOVIE_PLAY_CHECKS = 90, BOOT_MOVIE_END_CHECKS = 600, BOOT_MOVIE_PAUSE_CHECKS = 40;

// The image: "SNR1", the size at +32, the counter pointer as an offset
// (the loader adds the load base), and a pattern elsewhere.
inline std::string boot_overlay_image() {
    std::string img(BOOT_OVL_SIZE, '\0');
    auto put32 = [&](uint32_t at, uint32_t v) {
        for (int i = 0; i < 4; i++) img[at + i] = (char)(v >> (8 * i));
    };
    put32(0, 0x31524E53u);
    put32(32, BOOT_OVL_SIZE);
    put32(BOOT_OVL_COUNTER, BOOT_OVL_COUNTER_AT);
    for (uint32_t i = 0x100; i < BOOT_OVL_SIZE; i += 4) put32(i, 0x03E00008u);  // jr ra
    return img;
}
