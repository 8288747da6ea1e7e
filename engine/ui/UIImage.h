#pragma once
// A UI image: a sprite (or a plain colour when it has none) drawn over the element's
// rectangle, either stretched (simple, optionally keeping the sprite's aspect ratio) or sliced
// by the sprite's 9-slice borders so the corners keep their size. Named apart from the world's
// pixel-buffer `Image`.

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/world/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced };

class UIImage : public Graphic, public ILayoutElement {
public:
    const Sprite& sprite() const { return _sprite; }
    void SetSprite(Sprite sprite);
    void ClearSprite() { SetSprite(Sprite{}); }
    ImageType type() const { return _type; }
    void SetType(ImageType t);
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool v);
    // Sprite pixels per canvas unit in sliced drawing (borders keep borderPixels / this).
    float pixelsPerUnitMultiplier() const { return _ppuMultiplier; }
    void SetPixelsPerUnitMultiplier(float v);

    // Preferred size: the sprite's pixel size (zero without a sprite).
    Vec2 preferredSize() const;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    float preferredWidth() const override { return preferredSize().x; }
    float preferredHeight() const override { return preferredSize().y; }

protected:
    void OnPopulateMesh(std::vector<UiMeshQuad>& quads) override;

private:
    void Simple(std::vector<UiMeshQuad>& quads, const Rect& r) const;
    void Sliced(std::vector<UiMeshQuad>& quads, const Rect& r) const;

    Sprite _sprite;
    ImageType _type = ImageType::Simple;
    bool _preserveAspect = false;
    float _ppuMultiplier = 1;
};

}  // namespace engine
