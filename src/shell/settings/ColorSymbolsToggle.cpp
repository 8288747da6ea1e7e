/*
 * Flips the stored symbol setting, then brings the switch and the blocks already on the board in
 * line with it.
 */
#include "src/shell/settings/ColorSymbolsToggle.h"

#include "engine/ui/Button.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/BlockStackController.h"
#include "src/puzzle/board/ColorSymbols.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/core/CoreExtensions.h"

namespace KelvadoPuzzle {

void ColorSymbolsToggle::Awake() {
    for (auto& object : toggleSprites) {
        if (!object) continue;
        auto* button = object->GetComponent<engine::Button>();
        if (!button) continue;
        // Both objects share one handler, which inverts the stored setting, so it does not matter
        // which of them was tapped.
        button->onClick.SetListener("ColorSymbolsToggle", [this] { OnClick(); });
        CoreExtensions::AddScaler(button, ButtonShape::Round);
    }
}

// The setting is read again on each enable, so a change made while the switch was hidden shows up.
void ColorSymbolsToggle::OnEnable() { UpdateUI(); }

void ColorSymbolsToggle::OnClick() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(audio->touch);
    ColorSymbols::SetEnabled(!ColorSymbols::Enabled());
    UpdateUI();
    // The walk ends at the first index without a box, while an empty place inside a box is just
    // skipped. With no box at index 0 nothing is refreshed.
    for (int i = 0; BlockController* box = GameManager::BoxAt(i); ++i)
        for (int b = 0; b < box->totalStackChild(); ++b)
            if (BlockStackController* block = box->BlockAt(b)) block->RefreshColorSymbol();
}

void ColorSymbolsToggle::UpdateUI() {
    const bool on = ColorSymbols::Enabled();
    if (toggleSprites[0]) toggleSprites[0]->SetActive(on);
    if (toggleSprites[1]) toggleSprites[1]->SetActive(!on);
}

}  // namespace KelvadoPuzzle
