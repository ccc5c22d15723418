/*
 * Matches one field's shown text record by record and moves the cursor to the first match.
 * TTextMatcher prepares the search text once. SearchDataSet then walks the shown rows from its
 * start row, reading each cell without moving the cursor.
 */
#include "conditions/DataSetTextSearch.h"

#include "platform/dataset/TClientDataSet.h"

namespace {

char16_t upperOf(QChar character)
{
    // Each UTF-16 unit is upper-cased on its own.
    return char16_t(QChar::toUpper(character.unicode()));
}

// Blanks and control characters, as a right-trim removes them.
QStringView trimmedRight(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.first(end);
}

} // namespace

TTextMatcher::TTextMatcher(const QString& text, bool caseSensitive, bool wholeWordsOnly)
    : text_(text), caseSensitive_(caseSensitive), wholeWordsOnly_(wholeWordsOnly)
{
    if (!caseSensitive_) {
        for (QChar& character : text_)
            character = QChar(upperOf(character));
    }
}

bool TTextMatcher::MatchesAt(QStringView cell, qsizetype position) const
{
    for (qsizetype index = 0; index < text_.size(); ++index) {
        // Callers keep position plus the text's size within the cell. Only the cell side is
        // upper-cased here, because text_ already is.
        if (upperOf(cell.at(position + index)) != text_.at(index).unicode())
            return false;
    }
    return true;
}

bool TTextMatcher::Matches(QStringView cell) const
{
    const QStringView text = trimmedRight(cell);
    if (wholeWordsOnly_)
        return text.size() == text_.size() && (caseSensitive_ ? text == text_ : MatchesAt(text, 0));
    if (text_.isEmpty() || text.size() < text_.size())
        return false;
    if (caseSensitive_)
        return text.contains(text_);
    // Only positions whose first character matches go on to the full comparison.
    const char16_t first = text_.at(0).unicode();
    const qsizetype last = text.size() - text_.size();
    for (qsizetype position = 0; position <= last; ++position) {
        if (upperOf(text.at(position)) == first && MatchesAt(text, position))
            return true;
    }
    return false;
}

bool SearchDataSet(TClientDataSet& dataSet, TField& field, const TTextSearchOptions& options)
{
    dataSet.CheckBrowseMode();
    const int count = dataSet.ShownRecordCount();
    const int step = options.direction == sdForward ? 1 : -1;
    // When not starting from the beginning, the search starts at the row after the current one. So
    // going forward from the last of 10 rows starts at 10 and finds nothing.
    int row = options.fromBeginning ? (step > 0 ? 0 : count - 1) : dataSet.ShownCurrentRow() + step;
    const TTextMatcher matcher(options.text, options.caseSensitive, options.wholeWordsOnly);
    const auto cellText = [&](int shownRow) {
        return options.cellText ? options.cellText(shownRow, field) : dataSet.DisplayTextAt(shownRow, field);
    };
    for (; row >= 0 && row < count; row += step) {
        if (matcher.Matches(cellText(row))) {
            // Shown rows count from 0, while record numbers count from 1.
            dataSet.SetRecNo(row + 1);
            return true;
        }
    }
    return false;
}
