/*
 * Holds the audit column table and the small rules for stamping FLAG, parsing it and fitting text
 * into a field's legacy byte size. forceSetFieldText combines the byte-size rule with a temporary
 * lift of read-only.
 */
#include "framework/data/AuditFields.h"

#include "platform/dataset/TField.h"

#include <QScopeGuard>
#include <vector>

namespace kv {

const std::vector<AuditColumn>& auditColumns()
{
    static const std::vector<AuditColumn> columns{
        {"COMPANY", "sCompany", "公司编号"},   {"CREATOR", "sCreator", "录入者"},
        {"USR_GROUP", "sGroup", "组编号"},     {"CREATE_DATE", "sCreateDate", "录入日期"},
        {"MODIFIER", "sModifier", "更改者"},   {"MODI_DATE", "sModiDate", "更改日期"},
        {"FLAG", "sFlag", "标识"},
    };
    return columns;
}

std::optional<int> stampedFlag(int flag, bool inserting)
{
    if (flag < 0)
        return std::nullopt;
    if (inserting)
        return -1;
    // For example, flag 5 gives -6, and flag 999 gives 0 because the counter wraps at 1000.
    return -((flag + 1) % 1000);
}

int flagValue(const QString& text)
{
    bool isNumber = false;
    const double value = text.trimmed().toDouble(&isNumber);
    // The text is parsed as a double and truncated, so "12.7" gives 12.
    return isNumber ? int(value) : 0;
}

QString cutToByteSize(const QString& text, int byteSize)
{
    if (byteSize <= 0)
        return text;
    int bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size();
        // A surrogate pair counts four bytes. For example, "ab" followed by one Chinese character,
        // cut to 3 bytes, keeps only "ab".
        const int width = text.at(end).unicode() < 0x80 ? 1 : (pair ? 4 : 2);
        if (bytes + width > byteSize)
            break;
        bytes += width;
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

void forceSetFieldText(TField& field, const QString& text)
{
    // The guard restores the old read-only state even if the write throws.
    const auto restoreReadOnly = qScopeGuard([&field, wasReadOnly = field.ReadOnly()] { field.SetReadOnly(wasReadOnly); });
    field.SetReadOnly(false);
    const FieldType type = field.DataType();
    if (type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::Float)
        field.SetText(text);
    else
        field.SetAsString(cutToByteSize(text, field.Size()));
}

} // namespace kv
