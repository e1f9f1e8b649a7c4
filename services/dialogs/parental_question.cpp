#include "services/dialogs/parental_question.h"

namespace ToviPlugin {

namespace {

const char* const UNITS[20] = {"zero",    "one",     "two",       "three",    "four",     "five",    "six",
                               "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
                               "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char* const TENS[10] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

}  // namespace

std::string ParentalQuestion::InWords(int number) {
    if (number < 0 || number > LARGEST_NUMBER) return {};
    std::string words;
    if (number >= 100) {
        words = std::string(UNITS[number / 100]) + " hundred";
        number %= 100;
        if (number == 0) return words;
        words += " and ";
    }
    if (number < 20) return words + UNITS[number];
    words += TENS[number / 10];
    if (number % 10 != 0) words += std::string("-") + UNITS[number % 10];
    return words;
}

std::optional<ParentalQuestion> ParentalQuestion::Make(int num1, int num2) {
    if (num1 < 0 || num2 < 0 || num1 > LARGEST_NUMBER || num2 > LARGEST_NUMBER) return std::nullopt;
    bool multiply = num1 <= LARGEST_FACTOR && num2 <= LARGEST_FACTOR;
    ParentalQuestion q;
    q.question = "What is " + InWords(num1) + (multiply ? " times " : " plus ") + InWords(num2) + "?";
    q.answer = std::to_string(multiply ? num1 * num2 : num1 + num2);
    return q;
}

}  // namespace ToviPlugin
