// TransactionStatement: the few write statements a client may hand the counter
// ("TransactionSQL"), recognised by their exact shape and turned into the
// server's own statement with bound parameters.
//
// A client sends a statement text with its values quoted in it. Rather than run
// that text, the counter matches it against the shapes the module sends, takes
// the quoted values out (a doubled quote is one quote) and binds them to a fixed
// statement; anything else is refused. Known shape:
//
//   DELETE FROM ATTACH WHERE Parent = '<program>' AND CompanyID = '<company>'
//     AND KeyValues = '<key text>'      (blanks between the words are free)
//
// The attachment table keeps the program in AT001 and the key text in AT002.
#pragma once

#include "platform/automation/Variant.h"

#include <QString>
#include <optional>
#include <vector>

namespace kvshell {

struct BoundWrite {
    const char* statement;                 // the server's own text
    std::vector<kv::Variant> parameters;   // bound in order
    QString company;                       // the company the client named
};

class TransactionStatement {
public:
    // The bound write for a recognised text; nothing otherwise.
    static std::optional<BoundWrite> recognise(const QString& clientText);
};

} // namespace kvshell
