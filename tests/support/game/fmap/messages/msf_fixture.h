// A synthetic map image carrying the message text engine: its layout with
// the fixture's offsets, the code tables as relocated label words, the
// break-letter lists, the code conversion table, the number format, one
// font (the printer's font lookup is faked) and window 0.
#pragma once
#include "game/fmap/messages/msf_text.h"
#include "game/fmap/messages/msf_draw.h"
#include "game/fmap/messages/msf_form.h"
#include "game/fmap/messages/msf_frame.h"
#include "game/fmap/messages/msf_settings.h"
#include "game/fmap/messages/msf_task.h"
#include "game/fmap/messages/msf_window.h"
#include "support/game/game_fixture.h"
#include "support/game/fmap/messages/msf_data.h"

// The fixture's printer sequences: speaker and choice colours (the closing one
// in support/game/fmap/messages/msf_data.h).
constexpr const char* SPK_COLOR = "{co:FF8040F}";
constexpr const char* CHOICE_COLOR = "{co:40C0FFF}";

class MsfFixture : public GameFixture {
public:
    static const MsfRows OFFS;

protected:
    static constexpr u32 BASE = 0x600000, BASE2 = 0x700000;  // the two images' load bases
    static constexpr u32 FONT_ENTRY = 0x1C00000, FONT = 0x1C00100, TEXT = 0x1C10000;
    static constexpr u32 FONT_ID = 3;

    void SetUp() override;
    // The loaded image's layout, window 0, and the text area.
    const MsfLayout& L() const;
    u32 wnd(u32 n = 0) const { return BASE + OFFS.windows.off + n * MSF_MsgWnd::SIZE; }
    u32 fn(u32 off) const { return BASE + off; }
    u32 fn(const Off& row) const { return BASE + row.off; }
    // Window 0 over a plain fixed-width font: cell 8, spaces 6 and 12, area 200, 3 lines.
    void put_window(u32 w);
    // A text at TEXT (or `at`) from its bytes.
    u32 put_bytes(std::initializer_list<u8> b, u32 at = TEXT);
    u32 put_str(const std::string& s, u32 at = TEXT);
    // Fills the image's tables and data at `base`.
    void fill_image(u32 base);
    FakeModule* image = nullptr;
    FakeModule* image2 = nullptr;
};
