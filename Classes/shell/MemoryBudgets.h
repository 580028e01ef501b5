#pragma once
// What the game keeps of the screens it is not showing: the caches get the budgets of the build
// settings, and each time a screen has gone the parsed skeletons over budget and the textures no
// node shows are let go.
namespace Game {

struct BuildSettings;

void applyMemoryBudgets(const BuildSettings& settings);

// Parsed skeletons no node uses beyond the cache's budget, then every texture only the texture
// cache holds (among them the atlas pages of those skeletons).
void releaseUnusedPictures();

// Makes releaseUnusedPictures run whenever a popped or replaced screen has gone.
void releasePicturesOnLeavingScreens();

}  // namespace Game
