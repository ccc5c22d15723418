/*
 * Writes a query-by-example scheme as one string and parses that string back. writeQbeScheme puts
 * the row limit before a BEL, then either the grid rows (page 0) or the advanced page's memo, sort
 * items and filter. readQbeScheme splits at the first BEL and passes the rest to readGridRows or
 * readSortItems, depending on the page. The page is given to the reader separately because the
 * body does not record it.
 */
#include "conditions/QbeSchemeBody.h"

#include <QStringList>

namespace kv {

namespace {

const QChar Bell = QChar(0x07);
const QChar Backspace = QChar(0x08);
const QChar EndOfText = QChar(0x03);
const QString LineBreak = QStringLiteral("\r\n");

bool readGridRows(const QString& rowsText, QList<QbeRow>& rows, QString& reason)
{
    // Empty pieces, such as the one after the trailing BS, are skipped, but the row number in a
    // reason counts them too.
    const QStringList pieces = rowsText.split(Backspace);
    for (qsizetype index = 0; index < pieces.size(); ++index) {
        const QString piece = pieces.at(index).trimmed();
        if (piece.isEmpty())
            continue;
        const QStringList cells = piece.split(LineBreak);
        if (cells.size() != 4) {
            reason = QStringLiteral("第 %1 行不是 字段/操作符/条件/逻辑 四项").arg(index + 1);
            return false;
        }
        // The value is kept untrimmed so that blanks typed inside or around it survive; the other
        // three cells are trimmed.
        QbeRow row{cells.at(0).trimmed(), cells.at(1).trimmed(), cells.at(2), cells.at(3).trimmed()};
        // A value of blanks only is no value.
        if (row.value.trimmed().isEmpty())
            row.value.clear();
        rows.append(row);
    }
    return true;
}

bool readSortItems(const QString& text, QList<QbeSortItem>& items, QString& reason)
{
    if (text.isEmpty())
        return true;
    const QStringList pieces = text.split(Backspace);
    // Each piece after the first starts with the previous item's flag up to its tab.
    QString pending = pieces.first();
    for (qsizetype index = 1; index < pieces.size(); ++index) {
        const QString& piece = pieces.at(index);
        const qsizetype tab = piece.indexOf(QLatin1Char('\t'));
        const QString flag = tab < 0 ? piece : piece.left(tab);
        if (flag != QStringLiteral("0") && flag != QStringLiteral("1")) {
            reason = QStringLiteral("排序项 %1 的升降标记无法识别").arg(pending);
            return false;
        }
        items.append({pending, flag == QStringLiteral("1")});
        pending = tab < 0 ? QString() : piece.mid(tab + 1);
    }
    if (!pending.isEmpty()) {
        reason = QStringLiteral("排序项 %1 没有升降标记").arg(pending);
        return false;
    }
    return true;
}

} // namespace

QString writeQbeScheme(const QbeScheme& scheme)
{
    QString body = scheme.rowLimit + Bell;
    if (scheme.page == 0) {
        for (const QbeRow& row : scheme.rows) {
            // A row with neither field nor value is dropped, even when it has an operator or logic
            // word.
            if (row.field.trimmed().isEmpty() && row.value.trimmed().isEmpty())
                continue;
            body += row.field + LineBreak + row.op + LineBreak + row.value + LineBreak + row.logic + Backspace;
        }
        return body;
    }
    body += scheme.memo + EndOfText;
    for (const QbeSortItem& item : scheme.sortItems)
        body += item.text + Backspace + (item.descending ? u'1' : u'0') + u'\t';
    // The filter text comes last, so readQbeScheme can rejoin any ETX inside it.
    body += EndOfText + (scheme.bodyFilter ? u'1' : u'0') + EndOfText + scheme.bodyFilterText;
    return body;
}

std::optional<QbeScheme> readQbeScheme(int page, const QString& body, QString& reason)
{
    const qsizetype bell = body.indexOf(Bell);
    if (bell < 0) {
        reason = QStringLiteral("缺少笔数限制");
        return std::nullopt;
    }
    QbeScheme scheme;
    scheme.page = page;
    // The row limit is trimmed but not checked for being a number.
    scheme.rowLimit = body.left(bell).trimmed();
    const QString rest = body.mid(bell + 1);
    if (page == 0) {
        if (!readGridRows(rest, scheme.rows, reason))
            return std::nullopt;
        return scheme;
    }
    if (page != 1) {
        reason = QStringLiteral("页签 %1 不存在").arg(page);
        return std::nullopt;
    }
    const QStringList parts = rest.split(EndOfText);
    if (parts.size() < 3) {
        reason = QStringLiteral("高级设置的内容不完整");
        return std::nullopt;
    }
    scheme.memo = parts.at(0);
    if (!readSortItems(parts.at(1), scheme.sortItems, reason))
        return std::nullopt;
    scheme.bodyFilter = parts.at(2) == QStringLiteral("1");
    // Joining the parts from the fourth on restores any ETX the filter text contained.
    scheme.bodyFilterText = parts.mid(3).join(EndOfText);
    return scheme;
}

} // namespace kv
