// ScriptConverter: the two OpenCC conversions behind GBtoBIG5 and BIG5toGB.
//
// Simplified to traditional uses "s2tw" and traditional to simplified "tw2s".
// The Taiwan variants are chosen because the traditional side of this system is
// Big5: OpenCC's own standard forms ("s2t") produce characters such as 爲 and 僞
// that Big5 does not have, while the Taiwan forms (為, 偽) are Big5 characters.
// "tw2s" also accepts OpenCC standard forms, so text from either side converts
// back. The vocabulary variants ("s2twp") are not used: they replace words
// (软件 -> 軟體), which is translation, not a change of script, and would not
// survive a round trip.
//
// Each converter is built once, on first use, and shared by all threads (OpenCC
// converters do not change after construction). Input must be valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace kvl {

enum class Script { Traditional, Simplified };

class ConversionError : public std::exception {
public:
    ConversionError(int status, std::string reason) : status_(status), reason_(std::move(reason)) {}
    int status() const { return status_; }
    const char* what() const noexcept override { return reason_.c_str(); }

private:
    int status_;
    std::string reason_;
};

// Converts UTF-8 text to the given script; throws ConversionError when the
// OpenCC configuration cannot be loaded.
std::string convertScript(std::string_view utf8, Script target);

} // namespace kvl
