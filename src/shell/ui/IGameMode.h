#pragma once
// What the page framework needs from the board's input mode: a page that covers the board
// pauses it, hiding a page lets it play, and the back key waits while a win plays out.
// The board's side is registered on the App where the game scene is assembled.

namespace KelvadoPuzzle {

class IGameMode {
public:
    virtual ~IGameMode() = default;
    // Playing (taps reach the board) or paused.
    virtual void SetBoardPlaying(bool playing) = 0;
    virtual bool IsWinning() const = 0;
};

}  // namespace KelvadoPuzzle
