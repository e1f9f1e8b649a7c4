/*
 * Runs one set of checks over both an ordered and a hashed map, showing that adding overwrites an
 * existing key and that looking up a missing key returns the caller's fallback.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>

#include "framework/library/dictionary_extension.h"

namespace {

using Library::Extensions::DictionaryExtension;

template <class Map>
void ExpectAddSafeAndGetSafe() {
    Map counts;
    DictionaryExtension::AddSafe(counts, std::string("cup"), 1);
    // The repeated key replaces 1 with 4 instead of failing or summing to 5, so the size ends at
    // 2.
    DictionaryExtension::AddSafe(counts, std::string("cup"), 4);
    DictionaryExtension::AddSafe(counts, std::string("key"), 2);
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_EQ(DictionaryExtension::GetSafe(counts, "cup", -1), 4);
    EXPECT_EQ(DictionaryExtension::GetSafe(counts, "key", -1), 2);
    EXPECT_EQ(DictionaryExtension::GetSafe(counts, "hat", -1), -1);
    EXPECT_EQ(counts.count("hat"), 0u) << "a lookup never adds";
}

TEST(DictionaryExtension, AddSafeSetsOrAddsAndGetSafeFallsBack) {
    ExpectAddSafeAndGetSafe<std::map<std::string, int>>();
    ExpectAddSafeAndGetSafe<std::unordered_map<std::string, int>>();
}

}  // namespace
