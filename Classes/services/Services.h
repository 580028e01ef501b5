#pragma once
// The lifetime of the game's process-wide services, in one place for the
// host, the tests and the benchmarks.

namespace Game {

// Drops every shared service, as the end of the app's process would: the next use builds each
// anew (the settings read the store again). The voice-pack manager goes first, so that its asset
// managers' workers stop while what they report to is still there.
void releaseServices();

}  // namespace Game
