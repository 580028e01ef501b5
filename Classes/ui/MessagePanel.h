#pragma once
// The white card (rounded, with the phone's orange rim) with a wrapped, centred
// black message that the warning box and the toast share.
#include <string>

#include "engine/Types.h"

namespace engine {
class Label;
class Scale9Sprite;
}  // namespace engine

namespace Game {

// Size of the message text, in points of the panel.
constexpr float kMessageFontSize = 40.f;
// Share of the panel width the message may use before it wraps.
constexpr float kMessageWidthShare = 0.8f;

// A nine-slice of the message card of `size`, at the window centre with scale `scale`,
// cascading its opacity; its message label is added at its centre and handed out in `label`.
engine::Scale9Sprite* createMessagePanel(const engine::Size& size, float scale, const std::string& text,
                                         engine::Label** label = nullptr);

}  // namespace Game
