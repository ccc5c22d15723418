// DataSetTextSearch: finds the next record of a client data set whose display text
// in one field contains (or, with whole words only, equals) a text, and moves the
// cursor there. This is the search behind the search dialog; it reads the texts a
// grid shows (the field's display text, through its OnGetText), so a user finds
// what they see.
//
// The rules: the pending edit is posted first (browse mode); the search starts after
// the current record (backward: before it), or at the first record (backward: the
// last) when searching from the beginning; each cell is right-trimmed of blanks and
// control characters, and without case sensitivity both texts are upper-cased
// character by character. An empty text never matches in contains mode (it equals
// only a blank cell with whole words only). Only records already fetched are
// searched: no packet is fetched.
//
// Records are read without moving the cursor, so the data set scrolls once, to the
// record found, and not at all when none is found: scroll events and grids see no
// record in between. Errors of the data set (a post that fails) propagate.
#pragma once

#include <QString>
#include <QStringView>
#include <functional>

class TClientDataSet;
class TField;

enum TSearchDirection { sdForward, sdBackward };

struct TTextSearchOptions {
    QString text;
    bool caseSensitive = false;
    bool wholeWordsOnly = false;
    TSearchDirection direction = sdForward;
    bool fromBeginning = false;
    // The text a cell shows, by shown row (from 0); empty: the field's display
    // text. A grid that translates codes (a combo column) hands its own here.
    std::function<QString(int row, TField& field)> cellText;
};

// The comparison of one cell, upper-casing the search text once.
class TTextMatcher {
public:
    TTextMatcher(const QString& text, bool caseSensitive, bool wholeWordsOnly);
    bool Matches(QStringView cell) const;

private:
    bool MatchesAt(QStringView cell, qsizetype position) const;

    QString text_;
    bool caseSensitive_;
    bool wholeWordsOnly_;
};

// Moves the cursor to the next matching record; true when one was found.
bool SearchDataSet(TClientDataSet& dataSet, TField& field, const TTextSearchOptions& options);
