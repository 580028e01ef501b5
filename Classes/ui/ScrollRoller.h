#pragma once
// Where the scroll bar's roller goes, from the scroll view's numbers.
namespace Game {

// Roller length on a track of length trackHeight, for a view of height viewHeight showing
// content of height contentHeight: the share of the content that is visible.
float rollerHeight(float viewHeight, float contentHeight, float trackHeight);

// Roller y on the track for the inner container at y `containerY` (0 at the bottom of the
// content, viewHeight - contentHeight at the top), kept on the track when overscrolled.
float rollerY(float viewHeight, float contentHeight, float trackHeight, float containerY, float rollerHeight);

}  // namespace Game
