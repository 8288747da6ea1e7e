#pragma once
// The board's sound effects by clip name ("blockMove", "blockMatch", ...), played through the
// App's audio system, which gates them on the sound switch.

#include <string>

namespace KelvadoPuzzle {

struct BoardSound {
    static void Play(const std::string& clip);
};

}  // namespace KelvadoPuzzle
