#pragma once
// A short label on the board (the count of a lock objective), drawn as world text beside its
// goal sprite. The label keeps its string so the game and its tests can read the shown value.

#include <string>

#include "engine/core/Component.h"
#include "engine/world/TextMesh.h"

namespace KelvadoPuzzle {

class BoardText : public engine::Component {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string text);

    // Drawing settings for the label (the template sets them before the label is created).
    float characterSize = 0.38f;
    engine::Color color{0.12f, 0.16f, 0.23f, 1};
    int sortingOrder = 3;

protected:
    void Awake() override;

private:
    engine::TextMesh& Mesh();

    std::string _text;
    engine::Ref<engine::TextMesh> _mesh;
};

}  // namespace KelvadoPuzzle
