#pragma once
// What the language window and its grown-ups' page share, so the page lying over the list looks
// and sounds like the same window: its picture, its plain button, the sound of a choice and the
// colours of its texts.
#include "engine/Types.h"

namespace Game {
namespace WindowArt {

inline constexpr const char* kPicture = "textures/bg.png";
inline constexpr const char* kButtonNormal = "textures/languages_screen/suggest_normal.png";
inline constexpr const char* kButtonPressed = "textures/languages_screen/suggest_pressed.png";
// Heard at the current volume, so a grown-up hears what was chosen; silent with sound off.
inline constexpr const char* kChoiceSound = "language_selection/selecting_language";

// Texts on the window's picture, and on its plain button.
inline constexpr engine::Color4B kPictureText(255, 255, 255, 255);
inline constexpr engine::Color3B kButtonText(0, 96, 191);

}  // namespace WindowArt
}  // namespace Game
