/*
 * Computes the length and position of a scroll bar's roller with plain arithmetic and no state.
 */
#include "ui/ScrollRoller.h"

namespace Game {

float rollerHeight(float viewHeight, float contentHeight, float trackHeight) {
    // contentHeight must not be 0.
    return trackHeight * viewHeight / contentHeight;
}

float rollerY(float viewHeight, float contentHeight, float trackHeight, float containerY, float rollerHeight) {
    // For a view of 400, content of 1000 and a track of 300, a container at -600 gives 180; the
    // roller of 120 then ends exactly at 300.
    float p = (viewHeight / contentHeight) * (-containerY) * (trackHeight / viewHeight);
    if (p + rollerHeight > trackHeight) {
        p = trackHeight - rollerHeight;
    }
    // Comes second because a roller longer than the track makes the limit above negative.
    if (p < 0.f) {
        p = 0.f;
    }
    return p;
}

}  // namespace Game
