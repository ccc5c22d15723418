// ComputedFieldService: the server's answer to "QueryUDFData", the value of a
// computed head field. The request is [expression, "", database, flag, values]
// (values: one text per related field of the definition, in its order); the
// answer is [[value text]].
//
// The expression is a ComputedFieldExpression, evaluated here and never run as
// SQL. Its field names are the related fields ("ADMTL" TL012, separated by ";")
// of the enabled definitions that carry this expression (TL013), each bound to
// the value in its position; a field outside them is refused. Definitions with
// this expression but different related fields, or a value count that differs
// from the related fields, are refused too: the names could not be bound
// safely. Errors are kv::AutomationError with the reason; nothing is written.
#pragma once

#include "platform/automation/Variant.h"

#include <QStringList>

namespace kv::server {

class Database;

class ComputedFieldService {
public:
    static Variant answer(Database& database, const Variant& params);
    // The related field names the enabled definitions of `expression` give,
    // upper case; empty when no definition carries it.
    static QStringList relatedFields(Database& database, const QString& expression);
};

} // namespace kv::server
