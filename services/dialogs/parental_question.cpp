/*
 * Builds the gate's question and its expected answer together, so that both follow the same two
 * numbers. Make checks the range, raises numbers that are too small, picks the operation from the
 * raised numbers and fills the pattern with their words.
 */
#include "services/dialogs/parental_question.h"

#include "services/localization/localization_manager.h"
#include "services/localization/number_words.h"

namespace ToviPlugin {

namespace {

/// `pattern` with "{0}" and "{1}" replaced once each.
std::string Fill(std::string pattern, const std::string& first, const std::string& second) {
    if (size_t at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, first);
    // This searches the text already filled with the first number, so that number's words must not
    // contain "{1}".
    if (size_t at = pattern.find("{1}"); at != std::string::npos) pattern.replace(at, 3, second);
    return pattern;
}

}  // namespace

std::string ParentalQuestion::InWords(int number) { return NumberWords::InWords(number, "en"); }

std::optional<ParentalQuestion> ParentalQuestion::Make(int num1, int num2, const LocalizationManager* texts) {
    if (num1 < 0 || num2 < 0 || num1 > LARGEST_NUMBER || num2 > LARGEST_NUMBER) return std::nullopt;
    ParentalQuestion q;
    // Adding keeps 0 and 1 apart, as 2 and 3; clamping would turn both into 2.
    q.num1 = num1 < SMALLEST_SHOWN ? num1 + SMALLEST_SHOWN : num1;
    q.num2 = num2 < SMALLEST_SHOWN ? num2 + SMALLEST_SHOWN : num2;
    // One number above 12 is enough for a sum: 12 and 1 become 12 times 3, answer 36, while 13 and
    // 4 are added to 17. The largest sum is 1998, far from overflow.
    const bool multiply = q.num1 <= LARGEST_FACTOR && q.num2 <= LARGEST_FACTOR;
    const bool localized = texts && texts->IsReady();
    // The same choice governs the pattern and the number words, so a question does not mix the
    // table's language with the fallback.
    const std::string language = localized ? texts->Language() : LocalizationManager::FALLBACK_LANGUAGE;
    const std::string pattern = localized ? texts->GetLocalizedValue(multiply ? "gate.times" : "gate.plus")
                                          : (multiply ? "What is {0} times {1}?" : "What is {0} plus {1}?");
    q.question = Fill(pattern, NumberWords::InWords(q.num1, language), NumberWords::InWords(q.num2, language));
    q.answer = std::to_string(multiply ? q.num1 * q.num2 : q.num1 + q.num2);
    return q;
}

}  // namespace ToviPlugin
