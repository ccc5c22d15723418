// formatMessage: fills a message text's placeholders with arguments, for the coded
// messages whose texts come from the shell's message catalogue.
//
// A placeholder is "%" [index ":"] ["-"] [width] ["." precision] type, with type
//   s text, d decimal, u unsigned, x hexadecimal, f fixed, e scientific,
//   g general, n fixed with thousands separators, m money (as n);
// "%%" is a percent sign. Arguments are used in order unless an index names one.
// Width pads with blanks (on the right with "-"); precision is the number of
// decimals for f, e, n, m (default 2), the minimum number of digits for d, u, x,
// and the maximum length for s.
//
// A catalogue text and its caller can disagree; the user must still see the
// message. So a placeholder without an argument, or whose argument cannot be read
// as its type, is left in the text as written, and nothing is raised.
#pragma once

#include <QString>
#include <QVariantList>

namespace kv {

QString formatMessage(const QString& pattern, const QVariantList& arguments);

} // namespace kv
