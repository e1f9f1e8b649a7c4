/*
 * Checks the question that ParentalQuestion::Make builds from two numbers, together with the
 * answer it expects. One test sweeps seeded random pairs over several number ranges and recomputes
 * each answer from the numbers in the result. The other fixes the exact wording and answer for
 * chosen pairs in four languages, then checks the fallback when no texts are loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/core/log.h"
#include "platform/engine/core/random.h"
#include "platform/engine/device/resources.h"
#include "services/dialogs/parental_question.h"
#include "services/localization/localization_manager.h"

namespace {

using ToviPlugin::LocalizationManager;
using ToviPlugin::ParentalQuestion;

TEST(GateQuestion, NoQuestionGivesItsAnswerAwayOverManySeedsOfEveryCallersRange) {
    struct Range {
        const char* caller;
        int smallest, largest;
    };
    const Range ranges[] = {
        {"consent policy link", 0, 8}, {"rate now", 2, 19}, {"sister app", 3, 7},
        {"cross-promotion store", 1, 48}, {"any numbers", 0, 999},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.caller);
        for (uint32_t seed = 1; seed <= 500; ++seed) {
            engine::Random random(seed);
            // The upper bound passed is one more than the largest number, so the range 0 to 8 is
            // drawn as Range(0, 9).
            const int a = random.Range(r.smallest, r.largest + 1);
            const int b = random.Range(r.smallest, r.largest + 1);
            auto q = ParentalQuestion::Make(a, b);
            ASSERT_TRUE(q.has_value());
            // Two is the floor because smaller factors expose the answer: 1 times 7 is 7, and 0
            // times 7 is 0. Make raises such input, so the checks use num1 and num2 from the
            // result, not a and b.
            ASSERT_GE(q->num1, 2) << a;
            ASSERT_GE(q->num2, 2) << b;
            // The result has no field for the operation that this test reads, so it is taken from
            // the English wording. That works because no LocalizationManager is passed here.
            const bool multiply = q->question.find(" times ") != std::string::npos;
            EXPECT_EQ(q->answer, std::to_string(multiply ? q->num1 * q->num2 : q->num1 + q->num2)) << q->question;
            // The answer is never one of the numbers shown, nor zero.
            EXPECT_NE(q->answer, "0") << q->question;
            EXPECT_NE(q->answer, std::to_string(q->num1)) << q->question;
            EXPECT_NE(q->answer, std::to_string(q->num2)) << q->question;
            // The question shows exactly the numbers its answer comes from.
            EXPECT_EQ(q->question, "What is " + ParentalQuestion::InWords(q->num1) + (multiply ? " times " : " plus ") +
                                       ParentalQuestion::InWords(q->num2) + "?");
        }
    }
}

TEST(GateQuestion, IsAskedInTheLoadedLanguageWithItsNumbersInWords) {
    engine::Log log;
    engine::Resources resources(log);
    resources.AddRoot(MPS_CONTENT_DIR);
    struct Case {
        const char* language;
        int a, b;
        const char* question;
        const char* answer;
    };
    // Small pairs multiply and larger ones add: 7 and 9 give 63, while 71 and 13 give 84. The last
    // case also shows a raised number, where 0 and 8 are asked as two times eight, giving 16.
    const Case cases[] = {
        {"en", 3, 4, "What is three times four?", "12"},
        {"de", 3, 4, "Was ist drei mal vier?", "12"},
        {"fr", 7, 9, "Combien font sept fois neuf ?", "63"},
        {"es", 6, 7, "¿Cuánto es seis por siete?", "42"},
        {"de", 21, 5, "Was ist einundzwanzig plus fünf?", "26"},
        {"fr", 71, 13, "Combien font soixante et onze plus treize ?", "84"},
        {"es", 0, 8, "¿Cuánto es dos por ocho?", "16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // A new manager for each case keeps texts of the previous language from hiding a failed
        // load.
        LocalizationManager texts;
        ASSERT_TRUE(texts.LoadLanguage(resources, log, c.language));
        auto q = ParentalQuestion::Make(c.a, c.b, &texts);
        ASSERT_TRUE(q.has_value());
        EXPECT_EQ(q->question, c.question);
        EXPECT_EQ(q->answer, c.answer);
    }
    LocalizationManager empty;
    EXPECT_EQ(ParentalQuestion::Make(3, 4, &empty)->question, "What is three times four?") << "nothing loaded: English";
}

}  // namespace
