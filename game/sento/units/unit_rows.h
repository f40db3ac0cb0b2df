// The rows of the battle unit data, which the battle, sub-menu and battle
// test images each carry a copy of.
#pragma once
#include "game/sento/units/ailment_rows.h"
#include "game/sento/units/item_rows.h"
#include "game/sento/units/party_rows.h"
#include "game/sento/units/records_rows.h"
#include "game/sento/units/weapon_rows.h"

struct SentoUnitRows : UnitRecordRows, UnitAilmentRows, UnitItemRows, UnitWeaponRows, UnitPartyRows {};
