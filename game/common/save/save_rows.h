// The rows of the save and load code: the save image, its packing, sums
// and card files, the save, load and confirmation screens, the card
// directory scan and the card windows, one struct per area. No image knows
// their offsets: every function, module variable and table is a row of its
// own, unknown in every image that carries the code, and a test fixture gives
// the rows offsets of its own.
#pragma once
#include "game/guest.h"

// Module data that several areas of the save code share.
struct SaveDataRows {
    // The descriptor table that selects the global game data fields a save keeps.
    Off SL_SaveDescTable{"SL_SaveDescTable"};
    // The number of slot records the scan fills and the slot list shows.
    Off SL_SlotCount{"SL_SlotCount"};
    // The step words of the card directory scan and of the save-file writer.
    Off SL_ScanState{"SL_ScanState"};
    Off SL_WriteStep{"SL_WriteStep"};
    // The 16 slot directory records and the 16 slot summaries the scan fills.
    Off SL_SlotDirRec{"SL_SlotDirRec"};
    Off SL_SlotInfo{"SL_SlotInfo"};
};

// Save image.
struct SaveImageRows {
    Off SL_MakeSaveImage{"SL_MakeSaveImage"};
    Off SL_CheckSaveImage{"SL_CheckSaveImage"};
    // The call words of the packing routines, which the image reaches in
    // another module where it does not carry them itself.
    Off SL_CE_CmpData_jal{"SL CE_CmpData call word"};
    Off SL_CE_ExtData_jal{"SL CE_ExtData call word"};
};

// Save-data compressor.
struct SaveCompRows {
    Off CE_CmpData{"CE_CmpData"};
    Off CE_ExtData{"CE_ExtData"};
    Off CE_CmpTable{"CE_CmpTable"};
    Off CE_CmpMembers{"CE_CmpMembers"};
    Off CE_ExtTable{"CE_ExtTable"};
    Off CE_ExtMembers{"CE_ExtMembers"};
    Off CE_ExtField{"CE_ExtField"};
    Off CE_IsGroup{"CE_IsGroup"};
    Off CE_GetCount{"CE_GetCount"};
    Off CE_GetSize{"CE_GetSize"};
    Off CE_GetBits{"CE_GetBits"};
    Off CE_GetMode{"CE_GetMode"};
    Off CE_PutBit{"CE_PutBit"};
    Off CE_GetBit{"CE_GetBit"};
    Off CE_GetValue{"CE_GetValue"};
    Off CE_ConvValue{"CE_ConvValue"};
    Off CE_ConvUnsigned{"CE_ConvUnsigned"};
    Off CE_ConvSigned{"CE_ConvSigned"};
    Off CE_ConvMinus1{"CE_ConvMinus1"};
    Off CE_ConvMinus2{"CE_ConvMinus2"};
    // The packing's work record (three words) and the four converters'
    // addresses by widening mode.
    Off CE_Work{"CE_Work"};
    Off CE_ConvTable{"CE_ConvTable"};
};

// Save checksums and scramble.
struct SaveSumRows {
    Off BIT_ADDSUM{"BIT_ADDSUM"};
    Off BIT_CHKSUM{"BIT_CHKSUM"};
    // The scramble key's counter: its u16 start value and its u16 step.
    Off BIT_KeyStart{"BIT_KeyStart"};
    Off BIT_KeyStep{"BIT_KeyStep"};
};

// Memory-card save files.
struct SaveFileRows {
    Off SL_WriteSaveFiles{"SL_WriteSaveFiles"};
    // The slot number of the save being written, and the copy a new save
    // keeps of it.
    Off SL_SaveNo{"SL_SaveNo"};
    Off SL_NewSaveNo{"SL_NewSaveNo"};
    // Path buffers: the save's directory, the pattern that lists its files
    // and the path of the file in hand.
    Off SL_SaveDirPath{"SL_SaveDirPath"};
    Off SL_SaveListPath{"SL_SaveListPath"};
    Off SL_SaveFilePath{"SL_SaveFilePath"};
    // The card directory entries the writer's listings fill (6 of 64 bytes).
    Off SL_SaveFileTable{"SL_SaveFileTable"};
    // The icon system file (964 bytes) and the header record (1,024 bytes)
    // being written.
    Off SL_IconSys{"SL_IconSys"};
    Off SL_SaveHeader{"SL_SaveHeader"};
    // Texts of the image's data. The path prefix, the listing suffix and
    // the header file's two strings serve the card directory scan too.
    Off SL_DirPrefix{"SL_DirPrefix"};
    Off SL_DirStem{"SL_DirStem"};
    Off SL_DirNoFormat{"SL_DirNoFormat"};
    Off SL_ListSuffix{"SL_ListSuffix"};
    Off SL_IconSysPath1{"SL_IconSysPath1"};
    Off SL_IconSysPath2{"SL_IconSysPath2"};
    Off SL_IconPath1{"SL_IconPath1"};
    Off SL_IconPath2{"SL_IconPath2"};
    Off SL_HeaderPath1{"SL_HeaderPath1"};
    Off SL_HeaderPath2{"SL_HeaderPath2"};
    // The icon system file's magic, its lights (three directions, three
    // colours and the ambient colour, 112 bytes) and its three icon names.
    Off SL_IconMagic{"SL_IconMagic"};
    Off SL_IconLights{"SL_IconLights"};
    Off SL_IconListName{"SL_IconListName"};
    Off SL_IconCopyName{"SL_IconCopyName"};
    Off SL_IconDeleteName{"SL_IconDeleteName"};
    // The icon title's first line (14 bytes), its three fixed strings and
    // the table of the ten digit strings' addresses.
    Off SL_TitleLine1{"SL_TitleLine1"};
    Off SL_TitleSlotText{"SL_TitleSlotText"};
    Off SL_TitleTimeText{"SL_TitleTimeText"};
    Off SL_TitleColonText{"SL_TitleColonText"};
    Off SL_TitleDigits{"SL_TitleDigits"};
};

// Save and load interface.
struct SaveApiRows {
    Off SL_StartGameDataLoad{"SL_StartGameDataLoad"};
    Off SL_GetGameDataLoadStat{"SL_GetGameDataLoadStat"};
    Off SL_GameDataLoadPadOn{"SL_GameDataLoadPadOn"};
    Off SL_EndGameDataLoad{"SL_EndGameDataLoad"};
    Off SL_StartSaveKakunin{"SL_StartSaveKakunin"};
    Off SL_SaveKakuninPadOn{"SL_SaveKakuninPadOn"};
    Off SL_GetSaveKakuninStat{"SL_GetSaveKakuninStat"};
    Off SL_EndSaveKakunin{"SL_EndSaveKakunin"};
    Off SL_StartGameDataSave{"SL_StartGameDataSave"};
    Off SL_GetGameDataSaveStat{"SL_GetGameDataSaveStat"};
    Off SL_GameDataSavePadOn{"SL_GameDataSavePadOn"};
    Off SL_EndGameDataSave{"SL_EndGameDataSave"};
    Off SL_SlotSosaDispOn{"SL_SlotSosaDispOn"};
    // The task records of the three screens (0 none) and the slot-operation
    // guide flag the port choice window reads.
    Off SL_LoadTaskRec{"SL_LoadTaskRec"};
    Off SL_SaveTaskRec{"SL_SaveTaskRec"};
    Off SL_KakuninTaskRec{"SL_KakuninTaskRec"};
    Off SL_SlotSosaDisp{"SL_SlotSosaDisp"};
};

// Game-data load task.
struct SaveLoadTaskRows {
    Off SL_LoadTask{"SL_LoadTask"};
    // The path of the save file to read.
    Off SL_LoadFilePath{"SL_LoadFilePath"};
};

// Game-data save task.
struct SaveSaveTaskRows {
    Off SL_SaveTask{"SL_SaveTask"};
    // What the save and load screens share: the three words the card
    // information fills (type, free units, format state), the chosen slot,
    // the slot of the last new save, and whether the closing fade of the
    // screen has ended.
    Off SL_CardType{"SL_CardType"};
    Off SL_CardFree{"SL_CardFree"};
    Off SL_CardFormat{"SL_CardFormat"};
    Off SL_SlotNo{"SL_SlotNo"};
    Off SL_NewSlotNo{"SL_NewSlotNo"};
    Off SL_ScreenFadeDone{"SL_ScreenFadeDone"};
    // The information window's routines, in the battle windows' module.
    Off SL_INFOW_Open_jal{"SL INFOW_Open call word"};
    Off SL_INFOW_ChangeMessage_jal{"SL INFOW_ChangeMessage call word"};
    Off SL_INFOW_Close_jal{"SL INFOW_Close call word"};
    Off SL_INFOW_IsEnd_jal{"SL INFOW_IsEnd call word"};
};

// Save confirmation.
struct SaveKakuninRows {
    Off SL_SaveKakuninTask{"SL_SaveKakuninTask"};
    // The question with its two choices, the highlight bar's four corner
    // colours and the corner alphas (floats) of the lines' left and right
    // halves.
    Off SL_KakuninText{"SL_KakuninText"};
    Off SL_KakuninBarRgba{"SL_KakuninBarRgba"};
    Off SL_KakuninLineAlphaL{"SL_KakuninLineAlphaL"};
    Off SL_KakuninLineAlphaR{"SL_KakuninLineAlphaR"};
};

// Card directory scan and slot records.
struct SaveScanRows {
    Off SL_ReadCardDir{"SL_ReadCardDir"};
    Off SL_ClearSlotDirRecs{"SL_ClearSlotDirRecs"};
    Off SL_ClearSlotInfos{"SL_ClearSlotInfos"};
    Off SL_MakeSlotInfo{"SL_MakeSlotInfo"};
    // The directory record being examined and the path buffer of the
    // listings and of the header read.
    Off SL_ScanIndex{"SL_ScanIndex"};
    Off SL_ScanPath{"SL_ScanPath"};
    // The 16-byte pattern that matches the game's save directories.
    Off SL_ScanPattern{"SL_ScanPattern"};
    // The listings' tables: 16 directory entries and 6 file entries of 64
    // bytes.
    Off SL_ScanDirTable{"SL_ScanDirTable"};
    Off SL_ScanFileTable{"SL_ScanFileTable"};
    // The names of a save's four files, as far as they are compared.
    Off SL_ScanDataName{"SL_ScanDataName"};
    Off SL_ScanIconSysName{"SL_ScanIconSysName"};
    Off SL_ScanHeaderName{"SL_ScanHeaderName"};
    Off SL_ScanIconName{"SL_ScanIconName"};
};

// Card screen background pictures and fade.
struct SaveBgRows {
    Off SL_OpenBgPicture{"SL_OpenBgPicture"};
    Off SL_CloseBgPicture{"SL_CloseBgPicture"};
    Off SL_GetMergeEntry{"SL_GetMergeEntry"};
    Off SL_StartFade{"SL_StartFade"};
    Off SL_FadeIsEnd{"SL_FadeIsEnd"};
    Off SL_FadeTask{"SL_FadeTask"};
    // The fade task's record (0 when no fade runs).
    Off SL_FadeTaskRec{"SL_FadeTaskRec"};
    // The backdrop picture's four vertex colours (16 bytes).
    Off SL_BgColorTable{"SL_BgColorTable"};
};

// Card port choice window.
struct SavePortRows {
    Off SL_OpenPortWindow{"SL_OpenPortWindow"};
    Off SL_GetPortWindowStat{"SL_GetPortWindowStat"};
    Off SL_PortWindowTask{"SL_PortWindowTask"};
    // The window task's record (0 when none), the port and multitap slot
    // chosen last, and the two port boxes' window descriptions (64 bytes each).
    Off SL_PortWindowTaskRec{"SL_PortWindowTaskRec"};
    Off SL_SelPort{"SL_SelPort"};
    Off SL_SelSlot{"SL_SelSlot"};
    Off SL_PortWinInfo{"SL_PortWinInfo"};
    // The slot-operation guide flag byte the save and load interface keeps.
    // The two port labels, the guide line, the highlight bar's four vertex
    // colours and the boxes' frame parts (72 and 30 bytes a box).
    Off SL_PortLabel0{"SL_PortLabel0"};
    Off SL_PortLabel1{"SL_PortLabel1"};
    Off SL_PortGuideText{"SL_PortGuideText"};
    Off SL_PortBarColors{"SL_PortBarColors"};
    Off SL_PortFlatParts{"SL_PortFlatParts"};
    Off SL_PortGradParts{"SL_PortGradParts"};
    // The window toolkit, in the module that carries it.
    Off SL_Port_WIN_NormalDrawInit_jal{"SL port window WIN_NormalDrawInit call word"};
    Off SL_Port_WIN_NormalDraw_jal{"SL port window WIN_NormalDraw call word"};
};

// Memory-card message window.
struct McWindowRows {
    Off MCW_OpenMcWindow{"MCW_OpenMcWindow"};
    Off MCW_OpenMcWindowIsEnd{"MCW_OpenMcWindowIsEnd"};
    Off MCW_GetMcWindowKey{"MCW_GetMcWindowKey"};
    Off MCW_CloseMcWindow{"MCW_CloseMcWindow"};
    Off MCW_CloseMcWindowIsEnd{"MCW_CloseMcWindowIsEnd"};
    Off MCW_McWindowTask{"MCW_McWindowTask"};
    // The window task's record (0 when no window exists).
    Off MCW_McWindowTaskRec{"MCW_McWindowTaskRec"};
    // One 257-byte entry per message kind 0..18: the type byte, then the
    // message text.
    Off MCW_MsgTable{"MCW_MsgTable"};
    // The window's description (64 bytes) and its frame parts.
    Off MCW_WinInfo{"MCW_WinInfo"};
    Off MCW_FlatParts{"MCW_FlatParts"};
    Off MCW_GradParts{"MCW_GradParts"};
    // The two choice lines.
    Off MCW_ChoiceText0{"MCW_ChoiceText0"};
    Off MCW_ChoiceText1{"MCW_ChoiceText1"};
    // Vertex colours: the choice bar (16 bytes), the progress frame's two
    // halves (32), the bar's background (16) and its fill (16).
    Off MCW_BarColors{"MCW_BarColors"};
    Off MCW_FrameColors{"MCW_FrameColors"};
    Off MCW_BackColors{"MCW_BackColors"};
    Off MCW_FillColors{"MCW_FillColors"};
    Off MCW_WIN_NormalDrawInit_jal{"MCW WIN_NormalDrawInit call word"};
    Off MCW_WIN_NormalDraw_jal{"MCW WIN_NormalDraw call word"};
};

// Slot list window.
struct SlotWindowRows {
    Off SL_OpenSlotWindow{"SL_OpenSlotWindow"};
    Off SL_CloseSlotWindow{"SL_CloseSlotWindow"};
    Off SL_SlotWindowIsEnd{"SL_SlotWindowIsEnd"};
    Off SL_GetSlotWindowKey{"SL_GetSlotWindowKey"};
    Off SL_GetSlotWindowNo{"SL_GetSlotWindowNo"};
    Off SL_ActiveSlotWindow{"SL_ActiveSlotWindow"};
    Off SL_WaitSlotWindow{"SL_WaitSlotWindow"};
    Off SL_GetNewestSlot{"SL_GetNewestSlot"};
    Off SL_SlotWindowTask{"SL_SlotWindowTask"};
    // The window task's record (0 when none) and the five row frames'
    // window descriptions (64 bytes each).
    Off SL_SlotWindowTaskRec{"SL_SlotWindowTaskRec"};
    Off SL_SlotWinFrames{"SL_SlotWinFrames"};
    // The row frames' parts: a 72-byte block of four flat parts and a
    // 30-byte gradient part a row.
    Off SL_SlotFlatParts{"SL_SlotFlatParts"};
    Off SL_SlotGradParts{"SL_SlotGradParts"};
    // The four gradient tiles of a row: f32 x, y, width, height each, and
    // their four vertex colours (16 bytes each); the cursor bar's colours.
    Off SL_SlotTileRects{"SL_SlotTileRects"};
    Off SL_SlotTileColors{"SL_SlotTileColors"};
    Off SL_SlotCursorColors{"SL_SlotCursorColors"};
    // The texts and formats a row prints.
    Off SL_SlotTensText{"SL_SlotTensText"};
    Off SL_SlotDigitFormat{"SL_SlotDigitFormat"};
    Off SL_SlotDamagedText{"SL_SlotDamagedText"};
    Off SL_SlotEmptyLoadText{"SL_SlotEmptyLoadText"};
    Off SL_SlotEmptySaveText{"SL_SlotEmptySaveText"};
    Off SL_SlotNameFormat{"SL_SlotNameFormat"};
    Off SL_SlotVrekFormat{"SL_SlotVrekFormat"};
    Off SL_SlotPlayTimeFormat{"SL_SlotPlayTimeFormat"};
    // The two tables of 24-byte location names and their sizes in bytes.
    Off SL_SlotPlaceNames1{"SL_SlotPlaceNames1"};
    Off SL_SlotPlaceNames2{"SL_SlotPlaceNames2"};
    Off SL_SlotPlaceNames1_bytes{"SL_SlotPlaceNames1 bytes"};
    Off SL_SlotPlaceNames2_bytes{"SL_SlotPlaceNames2 bytes"};
    Off SL_Slot_WIN_NormalDrawInit_jal{"SL slot window WIN_NormalDrawInit call word"};
    Off SL_Slot_WIN_NormalDraw_jal{"SL slot window WIN_NormalDraw call word"};
    Off SL_Slot_WIN_NormalDispON_OFF_jal{"SL slot window WIN_NormalDispON_OFF call word"};
    Off SL_Slot_WIN_NormalDrawEnd_jal{"SL slot window WIN_NormalDrawEnd call word"};
};

struct SaveRows : SaveDataRows, SaveImageRows, SaveCompRows, SaveSumRows, SaveFileRows, SaveApiRows, SaveLoadTaskRows, SaveSaveTaskRows, SaveKakuninRows, SaveScanRows, SaveBgRows, SavePortRows, McWindowRows, SlotWindowRows {};
