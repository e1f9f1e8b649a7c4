/*
 * Spells whole numbers by table lookup plus the joining rules of each language. InWords checks the
 * range once and picks the language function; those functions index their tables without checks
 * and rely on that. Each one splits off the hundreds, then handles the rest below 100, where the
 * irregular forms are.
 */
#include "services/localization/number_words.h"

namespace ToviPlugin {

namespace {

// Needs n from 0 to 999, since n / 100 indexes the units. 342 gives "three hundred", then " and ",
// then "forty-two".
std::string English(int n) {
    static const char* const UNITS[20] = {"zero",    "one",     "two",     "three",     "four",     "five",    "six",
                                          "seven",   "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
                                          "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char* const TENS[10] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
    std::string words;
    if (n >= 100) {
        words = std::string(UNITS[n / 100]) + " hundred";
        n %= 100;
        // Round hundreds stop here, otherwise 300 would end in "and zero".
        if (n == 0) return words;
        words += " and ";
    }
    if (n < 20) return words + UNITS[n];
    words += TENS[n / 10];
    if (n % 10 != 0) words += std::string("-") + UNITS[n % 10];
    return words;
}

// Units come before tens and all is one word: 248 gives "zweihundert", then "achtund", then
// "vierzig".
std::string German(int n) {
    static const char* const UNITS[20] = {"null",     "eins",     "zwei",      "drei",     "vier",
                                          "fünf",     "sechs",    "sieben",    "acht",     "neun",
                                          "zehn",     "elf",      "zwölf",     "dreizehn", "vierzehn",
                                          "fünfzehn", "sechzehn", "siebzehn",  "achtzehn", "neunzehn"};
    static const char* const TENS[10] = {"", "", "zwanzig", "dreißig", "vierzig", "fünfzig", "sechzig", "siebzig",
                                         "achtzig", "neunzig"};
    // "eins" alone and at the end ("hunderteins"), "ein" before "und" and "hundert".
    auto unitBefore = [](int u) { return u == 1 ? std::string("ein") : std::string(UNITS[u]); };
    std::string words;
    if (n >= 100) {
        words = unitBefore(n / 100) + "hundert";
        n %= 100;
        if (n == 0) return words;
    } else if (n == 0) {
        // Zero is a word only when it stands alone; after a hundred it is left out by the return
        // above.
        return UNITS[0];
    }
    if (n < 20) return words + UNITS[n];
    if (n % 10 != 0) words += unitBefore(n % 10) + "und";
    return words + TENS[n / 10];
}

// Tens 70 and 90 have no word of their own and are built on 60 and 80 with the numbers 10 to 19.
std::string French(int n) {
    static const char* const UNITS[20] = {"zéro",     "un",       "deux",     "trois",    "quatre",
                                          "cinq",     "six",      "sept",     "huit",     "neuf",
                                          "dix",      "onze",     "douze",    "treize",   "quatorze",
                                          "quinze",   "seize",    "dix-sept", "dix-huit", "dix-neuf"};
    // Ends at 60 because belowHundred returns for 70, 80 and 90 before it reads this table.
    static const char* const TENS[7] = {"", "", "vingt", "trente", "quarante", "cinquante", "soixante"};
    auto belowHundred = [&](int m) -> std::string {
        if (m < 20) return UNITS[m];
        int tens = m / 10, units = m % 10;
        if (tens == 7 || tens == 9) {
            // soixante-dix, soixante et onze, quatre-vingt-dix, quatre-vingt-onze
            std::string head = tens == 7 ? "soixante" : "quatre-vingt";
            // For 75 the units are 5, so rest is 15 and the result is "soixante-quinze"; 71 alone
            // takes "et".
            int rest = 10 + units;
            if (tens == 7 && units == 1) return head + " et onze";
            return head + "-" + UNITS[rest];
        }
        // The final "s" belongs to exactly 80: 80 is "quatre-vingts", 83 is "quatre-vingt-trois".
        if (tens == 8) return units == 0 ? "quatre-vingts" : std::string("quatre-vingt-") + UNITS[units];
        if (units == 0) return TENS[tens];
        // 21, 31, 41, 51 and 61 take "et un" without hyphens; 81 and 91 have been handled above.
        if (units == 1) return std::string(TENS[tens]) + " et un";
        return std::string(TENS[tens]) + "-" + UNITS[units];
    };
    if (n < 100) return belowHundred(n);
    int hundreds = n / 100, rest = n % 100;
    std::string words = hundreds == 1 ? "cent" : std::string(UNITS[hundreds]) + " cent";
    // "cent" takes an "s" only when multiplied and last: 200 is "deux cents", 201 is "deux cent
    // un", 100 stays "cent".
    if (rest == 0) return hundreds == 1 ? words : words + "s";
    return words + " " + belowHundred(rest);
}

// Numbers up to 29 are single words and come straight from the table; from 31 on, tens and units
// are joined by "y", so 48 is "cuarenta y ocho".
std::string Spanish(int n) {
    static const char* const UNITS[30] = {
        "cero",       "uno",        "dos",         "tres",        "cuatro",     "cinco",     "seis",
        "siete",      "ocho",       "nueve",       "diez",        "once",       "doce",      "trece",
        "catorce",    "quince",     "dieciséis",   "diecisiete",  "dieciocho",  "diecinueve", "veinte",
        "veintiuno",  "veintidós",  "veintitrés",  "veinticuatro", "veinticinco", "veintiséis", "veintisiete",
        "veintiocho", "veintinueve"};
    static const char* const TENS[10] = {"", "", "", "treinta", "cuarenta", "cincuenta", "sesenta", "setenta",
                                         "ochenta", "noventa"};
    static const char* const HUNDREDS[10] = {"",           "ciento",      "doscientos", "trescientos",
                                             "cuatrocientos", "quinientos", "seiscientos", "setecientos",
                                             "ochocientos", "novecientos"};
    auto belowHundred = [&](int m) -> std::string {
        if (m < 30) return UNITS[m];
        if (m % 10 == 0) return TENS[m / 10];
        return std::string(TENS[m / 10]) + " y " + UNITS[m % 10];
    };
    if (n < 100) return belowHundred(n);
    // Exactly 100 is "cien"; 101 to 199 use "ciento" from the table, as in "ciento uno".
    if (n == 100) return "cien";
    int rest = n % 100;
    std::string words = HUNDREDS[n / 100];
    return rest == 0 ? words : words + " " + belowHundred(rest);
}

}  // namespace

std::string NumberWords::InWords(int number, const std::string& language) {
    // Keeps every table index in range: at 999 the hundreds digit is 9, the last entry of the
    // Spanish hundreds.
    if (number < 0 || number > LARGEST) return {};
    if (language == "de") return German(number);
    if (language == "fr") return French(number);
    if (language == "es") return Spanish(number);
    return English(number);
}

}  // namespace ToviPlugin
