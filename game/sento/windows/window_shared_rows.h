// The rows several battle windows read (no offsets known): the selection
// lists' tables, the enemy display index table, and one call word for each
// function of another battle module the windows call (the unit data's
// queries and command checks, the stage's cameras, the presentation
// control's cursors and model placement, the main flow's queries).
#pragma once
#include "game/guest.h"

struct BattleWinSharedRows {
    // The selection lists' tables, indexed by list kind (0 weapon, 1 item,
    // 2 technique, 3 charge attack).
    Off SELLIST_TaskTbl{"SELLIST_TaskTbl"};
    Off SELLIST_IdTbl{"SELLIST_IdTbl"};
    Off SELLIST_UseTbl{"SELLIST_UseTbl"};
    Off SELLIST_BukiKindTbl{"SELLIST_BukiKindTbl"};
    Off SELLIST_MaxRowTbl{"SELLIST_MaxRowTbl"};
    Off SELLIST_WinTbl{"SELLIST_WinTbl"};
    Off SELLIST_PrimTbl{"SELLIST_PrimTbl"};
    Off SELLIST_PartKindTbl{"SELLIST_PartKindTbl"};
    Off SELLIST_F4PartTbl{"SELLIST_F4PartTbl"};
    Off SELLIST_G4PartTbl{"SELLIST_G4PartTbl"};
    Off SELLIST_FT4PartTbl{"SELLIST_FT4PartTbl"};
    Off SELLIST_UVTbl{"SELLIST_UVTbl"};
    Off SELLIST_ItemNumTbl{"SELLIST_ItemNumTbl"};
    // u8[5]: the unit numbers of the enemies present, built by
    // MakeTekiHenkanIdxTbl.
    Off TekiHenkanIdxTbl{"enemy display index table"};

    // Call words of the battle unit data (the toolkit's rows have those of
    // RpgNaibu_GetMikataData, Naibu_GetVrekJyotaiIjyo, Naibu_VrekJyotaiChk,
    // Naibu_GetVrekTokushu, Naibu_GetCharJyotaiIjyo, Naibu_CharJyotaiChk
    // and SNDDRV_StartSound).
    Off teki_data_jal{"RpgNaibu_GetTekiData call word"};
    Off now_hp_jal{"Naibu_GetNowHp call word"};
    Off max_hp_jal{"Naibu_GetMaxHp call word"};
    Off now_tp_jal{"Naibu_GetNowTp call word"};
    Off max_tp_jal{"Naibu_GetMaxTp call word"};
    Off now_charge_jal{"SentoNaibu_GetNowCharge call word"};
    Off max_charge_jal{"SentoNaibu_GetMaxCharge call word"};
    Off vrek_param_jal{"ComonNaibu_GetVrekParam call word"};
    Off kogeki_chk_jal{"SentoNaibu_KogekiCmdChk call word"};
    Off charge_chk_jal{"SentoNaibu_ChargeCmdChk call word"};
    Off tech_chk_jal{"SentoNaibu_TechCmdChk call word"};
    Off item_chk_jal{"SentoNaibu_ItemCmdChk call word"};
    Off bogyo_chk_jal{"SentoNaibu_BogyoCmdChk call word"};
    Off tameru_chk_jal{"SentoNaibu_TameruCmdChk call word"};
    Off kotai_chk_jal{"SentoNaibu_KotaiCmdChk call word"};
    Off nigeru_chk_jal{"SentoNaibu_NigeruCmdChk call word"};
    Off sobi_buki_jal{"SentoNaibu_GetSobiBuki call word"};
    Off shutoku_tech_jal{"SentoNaibu_GetShutokuTech call word"};
    Off shutoku_charge_jal{"SentoNaibu_GetShutokuCharge call word"};
    Off buki_shiyo_jal{"SentoNaibu_BukiShiyoChk call word"};
    Off charge_buki_jal{"SentoNaibu_ChargeBukiChk call word"};
    Off item_shiyo_jal{"SentoNaibu_ItemShiyoChk call word"};
    Off tech_shiyo_jal{"SentoNaibu_TechShiyoChk call word"};
    Off charge_shiyo_jal{"SentoNaibu_ChargeShiyoChk call word"};
    Off buki_taisho_jal{"SentoNaibu_SelectBukiTaishoChk call word"};
    Off item_taisho_jal{"SentoNaibu_SelectItemTaishoChk call word"};
    Off tech_taisho_jal{"SentoNaibu_SelectTechTaishoChk call word"};
    Off charge_taisho_jal{"SentoNaibu_SelectChargeTaishoChk call word"};
    // The battle stage's cameras.
    Off command_camera_jal{"SEC_SetCommandCamera call word"};
    Off enshutsu_camera_jal{"SEC_StartEnshutsuCamera call word"};
    // The presentation control's target cursors and model placement.
    Off cursor_disp_jal{"SES_CursorDisp call word"};
    Off cursor_erase_jal{"SES_CursorErase call word"};
    Off status_position_jal{"SES_SetModelStatusPosition call word"};
    // The battle main flow's queries.
    Off sento_stat_jal{"Sento_GetSentoStat call word"};
    Off teki_kodo_jal{"Sento_GetTekiKodo call word"};
};
