#pragma once

#include <utility>

namespace Library::Extensions {

/// Insert-or-update and lookup-with-default for std::map and std::unordered_map.
struct DictionaryExtension {
    /// Sets the value of an existing key or adds a new entry.
    template <class Map>
    static void AddSafe(Map& dictionary, const typename Map::key_type& key, typename Map::mapped_type value) {
        dictionary.insert_or_assign(key, std::move(value));
    }

    /// The value stored for `key`, or `defValue` when the key is absent. Never adds an entry.
    template <class Map>
    static typename Map::mapped_type GetSafe(const Map& dictionary, const typename Map::key_type& key,
                                             typename Map::mapped_type defValue) {
        auto it = dictionary.find(key);
        return it == dictionary.end() ? std::move(defValue) : it->second;
    }
};

}  // namespace Library::Extensions
