#pragma once
// Linear layouts: children placed one after another, top to bottom or left to
// right, in child order, each with the margins and gravity of its widget's
// linear layout parameter (none: no margins, the start side).
namespace engine {

class Node;

enum class LayoutType { ABSOLUTE, VERTICAL, HORIZONTAL };

// Moves the children of `container` within its content size; ABSOLUTE leaves them alone.
void layOutChildren(Node& container, LayoutType type);

}  // namespace engine
