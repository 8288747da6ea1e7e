#pragma once
// Sound effects and background music. One instance lives for the whole process; effects play
// only while "IsSoundEnable" is on and the music only while "IsMusicEnable" is on. The clips
// are named clips of the engine's audio system, assigned to the fields below.

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "src/shell/core/Singleton.h"

namespace engine {
class AudioSystem;
}

namespace KelvadoPuzzle {

class AudioManager : public Singleton<AudioManager> {
public:
    std::string background = "background";
    std::string touch = "touch";
    std::string win1 = "win1";
    std::string win2 = "win2";
    std::string blockMatch = "blockMatch";
    std::string blockMove = "blockMove";
    std::string blockSet = "blockSet";
    std::string blockShake = "blockShake";
    std::string checkAnim = "checkAnim";
    std::string recolor = "recolor";
    std::string shuffle = "shuffle";
    std::string unlocked = "unlocked";
    std::string coins = "coins";
    std::string coinTouch = "coinTouch";
    std::string levelFail = "levelFail";
    std::string outOfMoveEnter = "outOfMoveEnter";
    std::string outOfMoveExit = "outOfMoveExit";
    std::string levelStartGameBoardEnter = "levelStartGameBoardEnter";
    std::string boosterCreate = "boosterCreate";
    std::string boosterPickUp = "boosterPickUp";
    std::string purchaseComplete = "purchaseComplete";

    // Once on the effects player, overlapping what plays there; nothing while sound is off.
    void PlaySFX(std::string_view clip);
    void StopSFX();
    // Music off: stop it. Music on: play `background` from its start, looping.
    void ChangeMusicSetting();

    // The instance's PlaySFX, when there is an instance.
    static void Play(std::string_view clip);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool IsTheInstance() const { return Instance() == this; }
    engine::AudioSystem& Audio() const;

    engine::Connection _musicSetting;
};

}  // namespace KelvadoPuzzle
