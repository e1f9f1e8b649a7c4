#pragma once

#include <string>

namespace ToviPlugin {

/// Whole numbers from 0 to 999 written out in words, in the languages the game speaks:
/// English ("en"), German ("de"), French ("fr") and Spanish ("es"). Any other language
/// code gets English.
struct NumberWords {
    static constexpr int LARGEST = 999;

    /// The number in words ("forty-eight", "achtundvierzig", "quarante-huit",
    /// "cuarenta y ocho"); empty for a number below 0 or above LARGEST.
    static std::string InWords(int number, const std::string& language = "en");
};

}  // namespace ToviPlugin
