// TDataEvent: what a client data set tells its data sources (and through them
// the grids, edits and table models bound to it) when something changed.
#pragma once

enum TDataEvent {
    deFieldChange,       // a field of the current record changed; the field is passed
    deRecordChange,      // the current record changed as a whole
    deDataSetChange,     // records appeared, vanished or moved: show everything again
    deDataSetScroll,     // the cursor moved to another record
    deLayoutChange,      // fields were added, removed, moved, relabelled, shown or hidden
    deUpdateState,       // the state changed (inactive, browse, edit, insert)
    deRecordsAppended,   // records were added after the last one; info = former count
};
