// FormColors: what a form needs of colour management, whose pieces (the
// condition collections, the colour filter) live above the forms. The single-head
// form holds one through its hooks and calls it only while the user has colour
// management on; without one, nothing is coloured and the colour filter stays
// hidden.
//
// Every call is made on the user-interface thread; errors stay inside (colours
// are a comfort, the screen works without them), except that Load reports a
// definition that cannot be read by raising it.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class TClientDataSet;
class TField;
class TwwDBGrid;

namespace kv {

class FormColors {
public:
    virtual ~FormColors() = default;

    // Reads the program's colour definition and prepares the colour filter.
    virtual void Load() = 0;
    // A colour filter exists (the head grid has conditions).
    virtual bool HasFilter() const = 0;
    // Shows the colour filter with colour management `enabled`; true on OK,
    // with `enabled` as the user left it.
    virtual bool RunFilter(bool& enabled) = 0;
    // Colours one cell of a grid row (0 = first record shown).
    virtual void PaintCell(TwwDBGrid& grid, TField& field, int row, QColor& background, QColor& text, QFont& font) = 0;
    // The hint of a head-grid row, "" when it has none.
    virtual QString RowHint(int row) = 0;
    // Colours the single controls by the styling record `styling` stands on.
    virtual void ShowRecord(TClientDataSet& styling) = 0;
    // Gives the single controls their look from before colouring back.
    virtual void RestoreLook() = 0;
    // The conditions the user switched off, for the server's colour data ("" when none).
    virtual QString SwitchedOff() const = 0;
};

} // namespace kv
