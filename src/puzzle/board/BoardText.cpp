/*
 * Keeps a label's string and passes it to a text mesh that is created on first use, by Awake or by
 * an earlier SetText.
 */
#include "src/puzzle/board/BoardText.h"

#include "engine/core/GameObject.h"

namespace KelvadoPuzzle {

void BoardText::Awake() { Mesh(); }

void BoardText::SetText(std::string text) {
    _text = std::move(text);
    Mesh().SetText(_text);
}

engine::TextMesh& BoardText::Mesh() {
    // The drawing settings are read only here, so changing them later does not alter an existing
    // mesh.
    if (!_mesh) {
        auto& mesh = gameObject().GetOrAddComponent<engine::TextMesh>();
        mesh.SetCharacterSize(characterSize);
        mesh.SetColor(color);
        mesh.SetSortingOrder(sortingOrder);
        mesh.SetText(_text);
        _mesh = mesh;
    }
    return *_mesh;
}

}  // namespace KelvadoPuzzle
