#pragma once
// Text drawn in the world (labels on the board, floating texts), sorted with the sprites.
// The text is centred on the object's position; `characterSize` is the height of a line in
// world units before the object's scale.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class TextMesh : public Component {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float characterSize() const { return _characterSize; }
    void SetCharacterSize(float worldUnits) { _characterSize = worldUnits; }
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }
    bool bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    int sortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(int layer) { _sortingLayer = layer; }
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

private:
    std::string _text;
    float _characterSize = 0.5f;
    Color _color{1, 1, 1, 1};
    bool _bold = true;
    int _sortingLayer = 0;
    int _sortingOrder = 0;
};

}  // namespace engine
