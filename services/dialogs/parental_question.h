#pragma once

#include <optional>
#include <string>

namespace ToviPlugin {

/// The arithmetic of the parental gate, from the caller's two numbers. The numbers are
/// written in words, so a child who cannot read yet cannot even see the sum: two numbers
/// of the times tables (0 to 12) are multiplied ("What is three times four?", 12), larger
/// ones added ("What is forty-eight plus thirty-one?", 79). An adult answers either in
/// seconds.
struct ParentalQuestion {
    static constexpr int LARGEST_FACTOR = 12;
    static constexpr int LARGEST_NUMBER = 999;

    std::string question;
    /// The result in decimal digits, without sign or leading zeros.
    std::string answer;

    /// None for a number below 0 or above LARGEST_NUMBER.
    static std::optional<ParentalQuestion> Make(int num1, int num2);
    /// A number from 0 to 999 in English words ("forty-eight", "one hundred and five").
    static std::string InWords(int number);
};

}  // namespace ToviPlugin
