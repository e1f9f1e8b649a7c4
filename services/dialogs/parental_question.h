#pragma once

#include <optional>
#include <string>

namespace ToviPlugin {

class LocalizationManager;

/// The arithmetic of the parental gate, from the caller's two numbers. The numbers are
/// written in words, so a child who cannot read yet cannot even see the sum: two numbers
/// of the times tables (up to 12) are multiplied ("What is three times four?", 12), larger
/// ones added ("What is forty-eight plus thirty-one?", 79). An adult answers either in
/// seconds.
///
/// Neither number is ever 0 or 1: "zero times eight" and "one times eight" give the answer
/// away (0 or the other number), and so would "one plus". A caller's 0 or 1 is shown as
/// 2 or 3 instead, and the answer follows what is shown.
struct ParentalQuestion {
    static constexpr int LARGEST_FACTOR = 12;
    static constexpr int LARGEST_NUMBER = 999;
    /// The smallest number a question shows.
    static constexpr int SMALLEST_SHOWN = 2;

    std::string question;
    /// The result in decimal digits, without sign or leading zeros.
    std::string answer;
    /// The two numbers as shown.
    int num1 = 0;
    int num2 = 0;

    /// None for a number below 0 or above LARGEST_NUMBER. The question is in the language
    /// of `texts` (keys "gate.times" and "gate.plus", "{0}" and "{1}" standing for the
    /// numbers in words); English without a loaded table.
    static std::optional<ParentalQuestion> Make(int num1, int num2, const LocalizationManager* texts = nullptr);
    /// A number from 0 to 999 in English words ("forty-eight", "one hundred and five").
    static std::string InWords(int number);
};

}  // namespace ToviPlugin
