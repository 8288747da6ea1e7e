#pragma once
// A short label on the board (the count of a lock objective). The engine has no world-space
// text renderer yet, so the label keeps its string and visibility for the game and its tests
// and draws nothing. FIXME: draw it once the engine offers world-space text.

#include <string>

#include "engine/core/Component.h"

namespace KelvadoPuzzle {

class BoardText : public engine::Component {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

private:
    std::string _text;
};

}  // namespace KelvadoPuzzle
