#pragma once
// A small map that iterates in insertion order (request headers, reward item tallies).
// Entries live in a vector; lookups are linear, which is the right trade for the handful of
// entries these maps hold. Erasing keeps the order of the others.

#include <algorithm>
#include <cassert>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class K, class V, class KeyEqual = std::equal_to<>>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& e : entries) InsertOrAssign(e.first, e.second);
    }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }

    template <class Key>
    iterator find(const Key& key) {
        return std::find_if(_entries.begin(), _entries.end(), [&](const value_type& e) { return _equal(e.first, key); });
    }
    template <class Key>
    const_iterator find(const Key& key) const {
        return std::find_if(_entries.begin(), _entries.end(), [&](const value_type& e) { return _equal(e.first, key); });
    }
    template <class Key>
    bool contains(const Key& key) const { return find(key) != end(); }

    // The value for `key`; the key must be present.
    template <class Key>
    V& at(const Key& key) {
        auto it = find(key);
        assert(it != end());
        return it->second;
    }
    template <class Key>
    const V& at(const Key& key) const {
        auto it = find(key);
        assert(it != end());
        return it->second;
    }

    // Adds a default value at the end when the key is new.
    V& operator[](const K& key) {
        auto it = find(key);
        if (it != end()) return it->second;
        _entries.emplace_back(key, V{});
        return _entries.back().second;
    }

    // Adds at the end unless the key is present; returns the entry and whether it was added.
    std::pair<iterator, bool> insert(const K& key, V value) {
        auto it = find(key);
        if (it != end()) return {it, false};
        _entries.emplace_back(key, std::move(value));
        return {std::prev(_entries.end()), true};
    }

    // Replaces the value in place (the entry keeps its position) or adds at the end.
    void InsertOrAssign(const K& key, V value) {
        auto it = find(key);
        if (it != end()) it->second = std::move(value);
        else _entries.emplace_back(key, std::move(value));
    }

    template <class Key>
    bool erase(const Key& key) {
        auto it = find(key);
        if (it == end()) return false;
        _entries.erase(it);
        return true;
    }

    bool operator==(const OrderedMap& other) const { return _entries == other._entries; }

private:
    std::vector<value_type> _entries;
    [[no_unique_address]] KeyEqual _equal;
};

}  // namespace engine
