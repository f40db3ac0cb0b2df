// Records of the turning unit view: a row of its panel table and the camera
// fields it saves while it borrows the camera.
#pragma once
#include "game/guest.h"

// One quad of the panel under the unit: place and size in screen pixels,
// its priority over the panel's base, and the colours of its corners.
struct VREKDispPanelRow {
    static constexpr u32 SIZE = 26, COUNT = 75;
    static constexpr Field<s16> x{0}, y{2}, w{4}, h{6};
    static constexpr Field<u8> priority{8};
    static constexpr u32 topLeft = 10, bottomLeft = 14, bottomRight = 18, topRight = 22;
};

// The camera fields the view changes while it is open, as Open found them:
// the scene rendered, the flags, the six floats from the near clip on (clip
// planes, view window, view offset) and the three words from +80.
struct VREKDispSavedCamera {
    static constexpr Field<u8> scene{0};
    static constexpr Field<u16> flags{2};
    static constexpr Field<u32> clip{4};   // [6], the camera's +52 on
    static constexpr Field<u32> words{28}; // [3], the camera's +80 on
    static constexpr u32 CLIP_FROM = 52, CLIP_WORDS = 6, WORDS_FROM = 80, WORDS = 3;
};
