// The rows of the save and load code: the save image, its packing, sums
// and card files, the save, load and confirmation screens, the card
// directory scan and the card windows, one struct per area. No image knows
// their offsets: every function, module variable and table is a row of its
// own, unknown in every image that carries the code, and a test bench gives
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
};

// Save checksums and scramble.
struct SaveSumRows {
    Off BIT_ADDSUM{"BIT_ADDSUM"};
    Off BIT_CHKSUM{"BIT_CHKSUM"};
};

// Memory-card save files.
struct SaveFileRows {
    Off SL_WriteSaveFiles{"SL_WriteSaveFiles"};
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
};

// Card screen background pictures and fade.
struct SaveBgRows {
    Off SL_OpenBgPicture{"SL_OpenBgPicture"};
    Off SL_CloseBgPicture{"SL_CloseBgPicture"};
    Off SL_GetMergeEntry{"SL_GetMergeEntry"};
    Off SL_StartFade{"SL_StartFade"};
    Off SL_FadeIsEnd{"SL_FadeIsEnd"};
    Off SL_FadeTask{"SL_FadeTask"};
};

// Card port choice window.
struct SavePortRows {
    Off SL_OpenPortWindow{"SL_OpenPortWindow"};
    Off SL_GetPortWindowStat{"SL_GetPortWindowStat"};
    Off SL_PortWindowTask{"SL_PortWindowTask"};
};

// Memory-card message window.
struct McWindowRows {
    Off MCW_OpenMcWindow{"MCW_OpenMcWindow"};
    Off MCW_OpenMcWindowIsEnd{"MCW_OpenMcWindowIsEnd"};
    Off MCW_GetMcWindowKey{"MCW_GetMcWindowKey"};
    Off MCW_CloseMcWindow{"MCW_CloseMcWindow"};
    Off MCW_CloseMcWindowIsEnd{"MCW_CloseMcWindowIsEnd"};
    Off MCW_McWindowTask{"MCW_McWindowTask"};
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
};

struct SaveRows : SaveDataRows, SaveImageRows, SaveCompRows, SaveSumRows, SaveFileRows, SaveApiRows, SaveLoadTaskRows, SaveSaveTaskRows, SaveKakuninRows, SaveScanRows, SaveBgRows, SavePortRows, McWindowRows, SlotWindowRows {};
