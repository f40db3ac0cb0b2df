// The save code's texts and constants in an image's data, as the card
// benches give them: the names of a save's directory and files, the icon's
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

inline void put_save_texts(EeCtx* c, const SaveLayout& L, u32 base, u32 digits) {
    auto text = [c](u32 at, const std::string& s) {
        for (size_t i = 0; i <= s.size(); i++) wr8(c, at + (u32)i, i < s.size() ? (u8)s[i] : 0);
    };
    text(base + L.SL_DirPrefix.off, "/");
    text(base + L.SL_DirStem.off, "QORVEL-SAVEDATA");
    text(base + L.SL_DirNoFormat.off, "%02d");
    text(base + L.SL_ListSuffix.off, "/*");
    text(base + L.SL_IconSysPath1.off, "/");
    text(base + L.SL_IconSysPath2.off, "icon.sys");
    text(base + L.SL_IconPath1.off, "/");
    text(base + L.SL_IconPath2.off, "qorvel.ico");
    text(base + L.SL_HeaderPath1.off, "/");
    text(base + L.SL_HeaderPath2.off, "summary.bin");
    text(base + L.SL_IconMagic.off, "MAGC");
    for (u32 k = 0; k < 112; k++) wr8(c, base + L.SL_IconLights.off + k, (u8)(k + 1));
    text(base + L.SL_IconListName.off, "list.ico");
    text(base + L.SL_IconCopyName.off, "copy.ico");
    text(base + L.SL_IconDeleteName.off, "dele.ico");
    text(base + L.SL_TitleLine1.off, "QORVEL SAVE   ");
    text(base + L.SL_TitleSlotText.off, "No.");
    text(base + L.SL_TitleTimeText.off, " ");
    text(base + L.SL_TitleColonText.off, ":");
    for (u32 d = 0; d < 10; d++) {
        text(digits + 4 * d, std::string(1, (char)('0' + d)));
        wr32(c, base + L.SL_TitleDigits.off + 4 * d, digits + 4 * d);
    }
    text(base + L.SL_ScanPattern.off, "/QORVEL-SAVEDA*");
    text(base + L.SL_ScanDataName.off, "QORVEL-SAVEDA");
    text(base + L.SL_ScanIconSysName.off, "icon.sys");
    text(base + L.SL_ScanHeaderName.off, "summary");
    text(base + L.SL_ScanIconName.off, "qorvel.i");
}
