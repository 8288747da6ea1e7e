#pragma once
// The boards a search has met, each stored once: packed boards of one fixed size side by side,
// found again through an open-addressing hash table (linear probing, at most half full). A
// board's id is its position in the store, so ids count up from 0 in the order boards came.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace KelvadoLevels {

class BoardTable {
public:
    explicit BoardTable(std::size_t codeSize);

    // The board's id, and true when it was not stored before (it is now).
    std::pair<int, bool> Insert(const std::uint8_t* code);
    // The board's id, or -1.
    int Find(const std::uint8_t* code) const;

    const std::uint8_t* Code(int id) const { return _codes.data() + static_cast<std::size_t>(id) * _codeSize; }
    std::size_t Size() const { return _count; }

private:
    std::uint64_t HashOf(const std::uint8_t* code) const;
    // The slot holding the board, or the empty slot where it belongs.
    std::size_t Probe(const std::uint8_t* code, std::uint64_t hash) const;
    void Grow();

    std::size_t _codeSize;
    std::vector<std::uint8_t> _codes;
    // Per slot: the upper half of the board's hash and its id + 1; 0 is an empty slot.
    std::vector<std::uint64_t> _slots;
    std::size_t _count = 0;
};

}  // namespace KelvadoLevels
