/*
 * Locates a named slot or bone of a skeleton in the shown scene as a window point, and names the
 * screen that is up. partCentre ties it together: it takes the scene from shownScene, gathers the
 * matching skeleton nodes, and asks each in turn for the centre of the part's box. A failed lookup
 * returns false with the reason in `why` and leaves `out` untouched. The node pointers are not
 * retained, so they hold only as long as the scene keeps its nodes.
 */
#include "SceneProbe.h"

#include <algorithm>
#include <vector>

#include "SkeletonFiles.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Transition.h"
#include "engine/TypeName.h"
#include "shell/ScreenFlow.h"
#include "skeleton/SkeletonNode.h"
#include "ui/SkeletonRects.h"

namespace host {

namespace {

// A parent is listed before its descendants, and the walk goes on below a match, so nested
// skeletons of the same name are found too.
void collect(engine::Node* node, const std::string& baseName, std::vector<skeleton::SkeletonNode*>& out) {
    if (auto* s = dynamic_cast<skeleton::SkeletonNode*>(node))
        if (s->isLoaded() && skeletonBaseName(s->getJsonPath()) == baseName) out.push_back(s);
    // Children as they are drawn: by z-order, then by insertion.
    std::vector<engine::Node*> kids = node->getChildren();
    // Sorts a copy, so the node's own child list keeps its order. Stability matters for equal z:
    // A(1), B(0), C(0) becomes B, C, A.
    std::stable_sort(kids.begin(), kids.end(),
                     [](engine::Node* a, engine::Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    for (engine::Node* child : kids) collect(child, baseName, out);
}

// Box of the slot's world vertices in the skeleton's space, as the game's hit tests measure it;
// false when it shows nothing.
bool slotBox(const skeleton::Slot& slot, engine::Rect& box) { return Game::slotWorldBounds(slot, 1.f, 1.f, box); }

// A box at (10, 20) of size 30 x 40 gives (25, 40) in the node's space, which is then converted.
engine::Vec2 centreInWindow(const skeleton::SkeletonNode& node, const engine::Rect& box) {
    return node.convertToWorldSpace(engine::Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
}

}  // namespace

engine::Scene* shownScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // While a transition runs, it is itself the running scene; the incoming scene counts as shown.
    if (scene)
        if (engine::TransitionScene* t = scene->asTransition()) scene = t->getInScene();
    return scene;
}

engine::Node* shownScreen() {
    return Game::screenOf(shownScene());
}

std::string runningScreenClass() {
    engine::Node* screen = shownScreen();
    return screen ? engine::typeNameOf(*screen) : std::string();
}

std::vector<skeleton::SkeletonNode*> findSkeletonNodes(engine::Node* root, const std::string& baseName) {
    std::vector<skeleton::SkeletonNode*> found;
    if (root) collect(root, baseName, found);
    return found;
}

bool slotCentreInWindow(const skeleton::SkeletonNode& node, const std::string& slotName, engine::Vec2& out,
                        std::string& why) {
    const skeleton::Slot* slot = node.findSlot(slotName);
    if (!slot) {
        why = "no slot " + slotName;
        return false;
    }
    engine::Rect box;
    if (!slotBox(*slot, box)) {
        why = "slot " + slotName + " shows nothing";
        return false;
    }
    out = centreInWindow(node, box);
    return true;
}

bool boneCentreInWindow(const skeleton::SkeletonNode& node, const std::string& boneName, engine::Vec2& out,
                        std::string& why) {
    const skeleton::Bone* bone = node.findBone(boneName);
    if (!bone) {
        why = "no bone " + boneName;
        return false;
    }
    // A bone has no box of its own, so the first visible slot attached directly to it stands in;
    // slots on its child bones do not count.
    for (const skeleton::Slot& slot : node.getSkeleton()->getSlots()) {
        engine::Rect box;
        if (&slot.getBone() == bone && slotBox(slot, box)) {
            out = centreInWindow(node, box);
            return true;
        }
    }
    why = "no slot on bone " + boneName + " shows anything";
    return false;
}

std::vector<std::string> slotsAt(const skeleton::SkeletonNode& node, const engine::Vec2& windowPoint) {
    std::vector<std::string> names;
    if (!node.getSkeleton()) return names;
    const engine::Vec2 p = node.convertToNodeSpace(windowPoint);
    const auto& order = node.getSkeleton()->getDrawOrder();
    // Walked from the last drawn to the first, so the frontmost slot's name comes first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        engine::Rect box;
        if (slotBox(**it, box) && box.containsPoint(p)) names.push_back((*it)->getName());
    }
    return names;
}

bool partCentre(const std::string& skeletonName, const std::string& part, bool isBone, engine::Vec2& out,
                std::string& why) {
    const std::string base = skeletonBaseName(skeletonName);
    const auto nodes = findSkeletonNodes(shownScene(), base);
    if (nodes.empty()) {
        why = "no skeleton " + base + " in the running scene";
        return false;
    }
    // The first node that has the part: a screen may show one skeleton file several times.
    for (const skeleton::SkeletonNode* node : nodes) {
        const bool ok = isBone ? boneCentreInWindow(*node, part, out, why) : slotCentreInWindow(*node, part, out, why);
        if (ok) return true;
    }
    // With several nodes tried, `why` holds the last one's reason.
    return false;
}

}  // namespace host
