// The save code's data in an image that carries the save code (the field
// image's save point, the title image's load screen), put by the image's
// builder as the module's data holds it: its texts (the save's names and the
// icon's, the card scan's: tests/game/common/save/save_texts.h), the icon's
// lights, the title's digit strings and the table of pointers to them, the
// card window's messages (each a type byte, then the text), the scramble's
// keys, the backdrop picture's vertex colours, the save confirmation's
// question, bar colours and line alphas, the descriptor table of the
// game data a save keeps, and, in the image that carries the packing, the
// packing's converters.
#pragma once
#include <string>

#include "game/common/save/save_layout.h"
#include "game/main/core/glb_data.h"
#include "support/tools/module_image.h"
#include "tests/game/common/save/save_texts.h"

namespace save_image_data {

// The save code's keys of the scramble.
inline constexpr u16 KEY_START = 0x3A5C, KEY_STEP = 0x0F31;

// Descriptor table words: the end, a plain field's type word (kept bits,
// element count, widening mode, element size).
inline constexpr u32 TABLE_END = 0xFFFFFFFFu;
constexpr u32 ce_plain(u32 bits, u32 count = 1, u32 mode = 0, u32 size = 4) {
    return (bits - 1) << 26 | (count - 1) << 16 | mode << 12 | (size - 1) << 10;
}

// The fields of the game data the descriptor table keeps, as {address,
// 32-bit words}: the money, the inventory (the items held and their
// counts, up to the word the battle slots begin in), the party's member
// records and battle slots, the pilots' records (their names, levels and
// experience among them), the map, its position and direction, the event
// words; then the mode the game was in (a byte), which a load resumes.
struct Kept {
    const char* what;
    u32 at, words;
};
inline constexpr Kept KEPT[] = {
    {"money", GlbMoney.addr, 1},
    {"inventory", GlbInventoryItem.addr, ((GlbBattleSlot.addr & ~3u) - GlbInventoryItem.addr) / 4},
    {"party members", GlbPartyMemberRec::at(0), 6 * 12 / 4},
    {"battle slots", GlbBattleSlot.addr & ~3u, 2},
    {"pilots' records", GlbPilotRec::at(0), 11 * 120 / 4},
    {"map number", GlbMapNo.addr & ~3u, 1},
    {"map position and direction", GlbMapPos.addr, 6},
    {"event words", GlbEventWords.addr, GLB_EVENT_WORDS},
};

// The backdrop picture's vertex colour (grey 128 with alpha 128: the
// texture function gives the picture's own colours).
inline constexpr u32 BACKDROP_COLOUR = 0x80808080u;

// The save confirmation's question (its choices on the lines the bar
// highlights, 24 apart from the question's), the bar's corner colour
// (R, G, B, A from the lowest byte) and the corner alphas of the left and
// right halves of its lines (top-left, top-right, bottom-right,
// bottom-left): each line fades out towards the screen's edges.
inline constexpr const char* KAKUNIN_TEXT = "SAVE?\n\n\nYES\nNO";
inline constexpr u32 KAKUNIN_BAR_RGBA = 0x80C86428u;
inline constexpr float KAKUNIN_LINE_ALPHA_L[4] = {0.0f, 128.0f, 128.0f, 0.0f};
inline constexpr float KAKUNIN_LINE_ALPHA_R[4] = {128.0f, 0.0f, 0.0f, 128.0f};

// The card window's messages.
inline constexpr u32 MESSAGES = 19, MESSAGE_BYTES = 257;
inline constexpr u8 MESSAGE_TYPES[MESSAGES] = {0, 1, 1, 4, 1, 1, 2, 0, 1, 1, 4, 1, 1, 4, 2, 1, 2, 1, 1};

// The title's ten digit strings lie in their pointer table's row, after
// the ten pointers, two bytes each (the row's stretch holds both).
inline constexpr u32 DIGIT_STRINGS = 4 * 10;

inline void put(module_image::ModuleImage& m, const SaveLayout& L, bool packing) {
    for (const SaveText& t : SAVE_TEXTS) m.put_text((L.*t.row).off, t.text);
    for (u32 k = 0; k < SAVE_ICON_LIGHTS; k++) m.bytes.at(L.SL_IconLights.off + k) = (char)(k + 1);
    for (u32 d = 0; d < 10; d++) {
        const u32 digit = L.SL_TitleDigits.off + DIGIT_STRINGS + 2 * d;
        m.put_text(digit, std::string(1, (char)('0' + d)));
        m.pointer(L.SL_TitleDigits.off + 4 * d, digit);
    }
    if (packing) {
        const Off* conv[4] = {&L.CE_ConvUnsigned, &L.CE_ConvSigned, &L.CE_ConvMinus1, &L.CE_ConvMinus2};
        for (u32 k = 0; k < 4; k++) m.pointer(L.CE_ConvTable.off + 4 * k, conv[k]->off);
    }
    for (u32 k = 0; k < MESSAGES; k++) {
        m.bytes.at(L.MCW_MsgTable.off + MESSAGE_BYTES * k) = (char)MESSAGE_TYPES[k];
        m.put_text(L.MCW_MsgTable.off + MESSAGE_BYTES * k + 1, "message " + std::to_string(k));
    }
    // The backdrop picture's four vertex colours: the picture as it is.
    for (u32 k = 0; k < 4; k++) m.put32(L.SL_BgColorTable.off + 4 * k, BACKDROP_COLOUR);
    // The save confirmation's question, its bar's colours and its lines'
    // corner alphas, in an image that carries the confirmation.
    if (L.SL_KakuninText.off != OFF_UNKNOWN) m.put_text(L.SL_KakuninText.off, KAKUNIN_TEXT);
    for (u32 k = 0; k < 4 && L.SL_KakuninBarRgba.off != OFF_UNKNOWN; k++) {
        m.put32(L.SL_KakuninBarRgba.off + 4 * k, KAKUNIN_BAR_RGBA);
        m.put32(L.SL_KakuninLineAlphaL.off + 4 * k, float_bits(KAKUNIN_LINE_ALPHA_L[k]));
        m.put32(L.SL_KakuninLineAlphaR.off + 4 * k, float_bits(KAKUNIN_LINE_ALPHA_R[k]));
    }
    m.put16(L.BIT_KeyStart.off, KEY_START);
    m.put16(L.BIT_KeyStep.off, KEY_STEP);
    u32 t = L.SL_SaveDescTable.off;
    for (const Kept& k : KEPT) m.put32(t, k.at - GLB_DATA), m.put32(t + 4, ce_plain(32, k.words)), t += 8;
    m.put32(t, GAME_ModeNow.addr - GLB_DATA), m.put32(t + 4, ce_plain(8, 1, 0, 1)), t += 8;
    m.put32(t, TABLE_END);
}

}  // namespace save_image_data
