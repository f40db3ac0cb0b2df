// The event message window's data as a map or battle module's image holds
// it: its packed graphics (an archive of three 16 x 16 images at 4 bits),
// its parameters (no frame and no cursors: a text window of 3 lines of 20
// letters), the empty form that frames narrations, the text speeds, the
// archive table (the common data, the map's and the NPCs' buffers) and the
// common data with the one text every map knows; and the message windows'
// text engine data and trigger masks (the decide key pages, closes and
// skips; up and down move a choice, the decide key takes it). One builder
// for every image that carries the window.
#pragma once
#include <map>
#include <string>

#include "game/fmap/events/event_layout.h"
#include "game/fmap/messages/msf_rows.h"
#include "support/game/sento/windows/battle_win_data.h"
#include "support/tools/module_image.h"

namespace event_window_image {

// The common message data's one message.
constexpr u16 COMMON_MESSAGE = 1;

// The bytes the window's rows and the message windows' rows take in the
// image, beyond the default stretch.
std::map<std::string, u32> row_sizes(const EventLayout& E, const MsfLayout& F);

// Writes the window's data and the text engine's into the image at the
// rows' offsets, the words holding places relocated.
void put(module_image::ModuleImage& m, const EventLayout& E, const MsfLayout& F);

}  // namespace event_window_image

// Writes data built through a WinDataSink into an image: places are image
// offsets, words holding them relocated.
struct ImageSink : WinDataSink {
    module_image::ModuleImage& m;
    explicit ImageSink(module_image::ModuleImage& m) : m(m) {}
    u32 at(const Off& row) override { return row.off; }
    void put8(u32 a, u8 v) override { m.bytes.at(a) = (char)v; }
    void address(u32 a, u32 target) override { m.pointer(a, target); }
};
