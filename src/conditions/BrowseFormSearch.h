// BrowseFormSearch: the quick-locate search of the browse form (Ctrl+F on a grid),
// installed as the forms' QuickSearch runner.
//
// The first use on a form creates its search component "kvSearchDialog1" (caption
// "快速定位", not case sensitive, forward, from the cursor, fields sorted by name,
// messages off, whole words off) and its texts "KvUserIntl1" (the Chinese captions
// and messages, font 宋体 at 13 pixels), both owned by the form, so the last search
// text stays with the form. Each run then points the component at the request's
// grid and routes the form's decisions through the request: the font and the caption
// conversion when the dialog opens, the pre-selected field, the blank and not-found
// messages (the dialog's own messages are off), and the field the user picks.
// A grid without an active data set shows the inactive-data-set text as an error.
#pragma once

#include "framework/forms/QuickSearch.h"

class TKvUserIntl;
class TkvSearchDialog;

namespace kv {

// Sets the browse form's options on the component and its texts on intl.
void ApplyBrowseFormSearchSettings(TkvSearchDialog& dialog, TKvUserIntl& intl);
// Runs the quick-locate dialog for a browse form.
bool RunBrowseFormSearch(const QuickSearchRequest& request);
// Installs RunBrowseFormSearch as the QuickSearch runner (the module does at start-up).
void InstallBrowseFormSearch();

} // namespace kv
