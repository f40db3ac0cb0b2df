// The save code's texts and constants in an image's data, as the card
// fixtures give them: the names of a save's directory and files, the icon's
// data, the icon title's strings and the ten digit strings (at `digits`,
// four bytes each), the scan's pattern and file names.
#pragma once
#include <string>

#include "game/common/save/save_layout.h"
#include "game/guest.h"

// The names the texts give: a save of slot 3 lives in save_dir(3).
inline std::string save_dir_name(u32 slot) {
    return "QORVEL-SAVEDATA" + std::string(1, (char)('0' + slot / 10)) + std::string(1, (char)('0' + slot % 10));
}
inline std::string save_dir(u32 slot) { return "/" + save_dir_name(slot); }

// The texts by row.
struct SaveText {
    Off SaveRows::*row;
    const char* text;
};
inline const SaveText SAVE_TEXTS[] = {
    {&SaveRows::SL_DirPrefix, "/"},
    {&SaveRows::SL_DirStem, "QORVEL-SAVEDATA"},
    {&SaveRows::SL_DirNoFormat, "%02d"},
    {&SaveRows::SL_ListSuffix, "/*"},
    {&SaveRows::SL_IconSysPath1, "/"},
    {&SaveRows::SL_IconSysPath2, "icon.sys"},
    {&SaveRows::SL_IconPath1, "/"},
    {&SaveRows::SL_IconPath2, "qorvel.ico"},
    {&SaveRows::SL_HeaderPath1, "/"},
    {&SaveRows::SL_HeaderPath2, "summary.bin"},
    {&SaveRows::SL_IconMagic, "MAGC"},
    {&SaveRows::SL_IconListName, "list.ico"},
    {&SaveRows::SL_IconCopyName, "copy.ico"},
    {&SaveRows::SL_IconDeleteName, "dele.ico"},
    {&SaveRows::SL_TitleLine1, "QORVEL SAVE   "},
    {&SaveRows::SL_TitleSlotText, "No."},
    {&SaveRows::SL_TitleTimeText, " "},
    {&SaveRows::SL_TitleColonText, ":"},
    {&SaveRows::SL_ScanPattern, "/QORVEL-SAVEDA*"},
    {&SaveRows::SL_ScanDataName, "QORVEL-SAVEDA"},
    {&SaveRows::SL_ScanIconSysName, "icon.sys"},
    {&SaveRows::SL_ScanHeaderName, "summary"},
    {&SaveRows::SL_ScanIconName, "qorvel.i"},
};
// The icon's lights: 112 bytes, 1 to 112.
inline constexpr u32 SAVE_ICON_LIGHTS = 112;

inline void put_save_texts(EeCtx* c, const SaveLayout& L, u32 base, u32 digits) {
    auto text = [c](u32 at, const std::string& s) {
        for (size_t i = 0; i <= s.size(); i++) wr8(c, at + (u32)i, i < s.size() ? (u8)s[i] : 0);
    };
    for (const SaveText& t : SAVE_TEXTS) text(base + (L.*t.row).off, t.text);
    for (u32 k = 0; k < SAVE_ICON_LIGHTS; k++) wr8(c, base + L.SL_IconLights.off + k, (u8)(k + 1));
    for (u32 d = 0; d < 10; d++) {
        text(digits + 4 * d, std::string(1, (char)('0' + d)));
        wr32(c, base + L.SL_TitleDigits.off + 4 * d, digits + 4 * d);
    }
}
