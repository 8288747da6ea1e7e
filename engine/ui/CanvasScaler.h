#pragma once
// Sets the scale factor of a root canvas from the screen size: a constant factor, or a factor
// that scales a reference resolution to the screen, blending between matching the width and
// matching the height in log space (so a match of 0.5 treats a doubled width and a halved
// height alike).

#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public UIBehaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;  // constant pixel size
    Vec2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0: match width, 1: match height
    float referencePixelsPerUnit = 100;

    void SetScaleWithScreenSize(Vec2 reference, float match) {
        uiScaleMode = ScaleMode::ScaleWithScreenSize;
        referenceResolution = reference;
        screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
        matchWidthOrHeight = match;
    }
    void SetMatchWidthOrHeight(float match) { matchWidthOrHeight = match; }

    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
};

}  // namespace engine
