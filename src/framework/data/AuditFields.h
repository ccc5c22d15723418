// AuditFields: the audit columns a main record may carry and the rules for
// writing them: who and when created or last changed the record, and FLAG, the
// change counter modulo 1000 that is negative while a change waits to be saved.
//
// Writing goes through forceSetFieldText, the rule every data module uses when it
// fills a field itself: a read-only field is opened for the write and closed
// again; number fields take the text through their own set-text handling, every
// other field takes it cut to the field's size in legacy (GBK) bytes, never in
// the middle of a double-byte character. Nothing here knows the session: the
// caller supplies the identity and the date.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TField;

namespace kv {

// Who stamps the record, and on which (server) day "YYYYMMDD".
struct AuditIdentity {
    QString company;
    QString userId;
    QString userGroup;
    QString today;
};

struct AuditColumn {
    const char* name;
    const char* labelKey;      // key in the language files, section "TdmRadical"
    const char* defaultLabel;
};

// "COMPANY", "CREATOR", "USR_GROUP", "CREATE_DATE", "MODIFIER", "MODI_DATE", "FLAG".
const std::vector<AuditColumn>& auditColumns();

// The counter a stamp writes for a record whose FLAG reads `flag`: "-1" when the
// record is new, -((flag + 1) mod 1000) when it is edited; nothing when the flag
// is already negative (the record was stamped in this round).
std::optional<int> stampedFlag(int flag, bool inserting);

// FLAG as a number: empty (or not a number) counts as 0.
int flagValue(const QString& text);

// The text cut to `byteSize` legacy bytes (ASCII one byte, other characters
// two); a double-byte character that would be split is left out. A size of 0 or
// less means no limit.
QString cutToByteSize(const QString& text, int byteSize);

// Writes `text` into the field by the force-set rule (see above).
void forceSetFieldText(TField& field, const QString& text);

} // namespace kv
