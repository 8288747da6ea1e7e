/*
 * Turns a packed board into a 64-bit hash whose low bits pick the first slot to try and whose
 * upper half is kept in the slot as a tag. Lookup and insertion share one probe, which compares
 * whole codes only where the tags agree, so a tag collision costs time but cannot merge two
 * boards. Pointers from Code last only until an insertion makes the store reallocate.
 */
#include "tools/levels/core/BoardTable.h"

#include <cstring>

namespace KelvadoLevels {
namespace {

constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ull;

std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 32;
    x *= 0xd6e8feb86659fd93ull;
    x ^= x >> 32;
    return x;
}

std::uint64_t Tag(std::uint64_t hash) { return hash & 0xffffffff00000000ull; }

}  // namespace

// The slot count must stay a power of two, since size - 1 serves as the bit mask; Grow keeps this
// by doubling.
BoardTable::BoardTable(std::size_t codeSize) : _codeSize(codeSize), _slots(1024, 0) {}

std::uint64_t BoardTable::HashOf(const std::uint8_t* code) const {
    std::uint64_t hash = _codeSize * kMultiplier;
    std::size_t at = 0;
    for (; at + 8 <= _codeSize; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, code + at, 8);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, code + at, _codeSize - at);
    hash = (hash ^ tail) * kMultiplier;
    return Mix(hash);
}

std::size_t BoardTable::Probe(const std::uint8_t* code, std::uint64_t hash) const {
    std::size_t mask = _slots.size() - 1;
    for (std::size_t slot = static_cast<std::size_t>(hash) & mask;; slot = (slot + 1) & mask) {
        std::uint64_t entry = _slots[slot];
        if (entry == 0) return slot;
        if (Tag(entry) == Tag(hash)) {
            int id = static_cast<int>((entry & 0xffffffffu) - 1);
            if (std::memcmp(Code(id), code, _codeSize) == 0) return slot;
        }
    }
}

std::pair<int, bool> BoardTable::Insert(const std::uint8_t* code) {
    // Growing comes before the probe because it moves the slots. The empty slots it guarantees are
    // what ends the probe loop; with 1024 slots the 513th board triggers it.
    if (2 * (_count + 1) > _slots.size()) Grow();
    std::uint64_t hash = HashOf(code);
    std::size_t slot = Probe(code, hash);
    if (_slots[slot] != 0) return {static_cast<int>((_slots[slot] & 0xffffffffu) - 1), false};
    int id = static_cast<int>(_count++);
    _codes.insert(_codes.end(), code, code + _codeSize);
    _slots[slot] = Tag(hash) | static_cast<std::uint64_t>(id + 1);
    return {id, true};
}

int BoardTable::Find(const std::uint8_t* code) const {
    std::size_t slot = Probe(code, HashOf(code));
    return _slots[slot] == 0 ? -1 : static_cast<int>((_slots[slot] & 0xffffffffu) - 1);
}

void BoardTable::Grow() {
    std::vector<std::uint64_t> old(_slots.size() * 2, 0);
    old.swap(_slots);
    std::size_t mask = _slots.size() - 1;
    for (std::uint64_t entry : old) {
        if (entry == 0) continue;
        int id = static_cast<int>((entry & 0xffffffffu) - 1);
        // The entry lacks the lower half of the hash, which picks the slot, so the hash is worked
        // out again from the stored code.
        std::uint64_t hash = HashOf(Code(id));
        std::size_t slot = static_cast<std::size_t>(hash) & mask;
        while (_slots[slot] != 0) slot = (slot + 1) & mask;
        _slots[slot] = entry;
    }
}

}  // namespace KelvadoLevels
