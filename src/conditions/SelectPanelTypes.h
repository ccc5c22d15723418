// SelectPanelTypes: the published enumerations of the range selection panel.
// Their member names appear in form files, so they keep the system's spelling.
// The date kinds (TDateType, dt_NoneCare ...) are the field formats' own.
#pragma once

#include "framework/data/DateTextSettings.h"

// Input style: a from/to range, a list of values, or the user's choice of the two.
enum TSelectStyle { sp_Range, sp_Discrete, sp_UserChoice };

// What the range values are; decides how a reversed range is recognised.
enum TValueType { vt_String, vt_Number, vt_Date, vt_Time, vt_Float, vt_OtherMask };

// Removal of adjacent duplicate list items.
enum TCheckDuplicate { cd_None, cd_CheckCase, cd_CaseInsensitive };

// What changed on a list item (OnItemChanging, OnItemChange).
enum TItemChange { ctText, ctImage, ctState };
