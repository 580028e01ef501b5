#pragma once
// The play time of the current period, against the grown-ups' limit. It counts
// the game time it is given (the frames run only while the game is in the
// foreground) and keeps it in the store, so closing and reopening the game
// within a period does not start a new one; only waking the phone, or another
// limit chosen, does.
#include <memory>

namespace Game {

class PlayClock {
public:
    // How often the count is written while it runs (game seconds); a restart loses at most this.
    static constexpr float kSaveEverySeconds = 5.f;

    static std::shared_ptr<PlayClock> shared();
    static void releaseShared();

    float getPlayedSeconds() const { return played; }
    // The limit of the settings in seconds; 0 without one.
    static float limitSeconds();
    // A limit is set and the period's time has been played.
    bool isUp() const;
    // Play left in the period; a very large number without a limit.
    float secondsLeft() const;
    // Adds `seconds` of play (nothing without a limit or once the time is up).
    void add(float seconds);
    // A new period: nothing played yet. Saved at once.
    void startNewPeriod();
    void save();

    PlayClock();
    PlayClock(const PlayClock&) = delete;
    PlayClock& operator=(const PlayClock&) = delete;

private:
    float played = 0.f;
    float unsaved = 0.f;
};

}  // namespace Game
