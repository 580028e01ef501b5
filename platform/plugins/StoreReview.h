#pragma once
// The plug-in kit's store-review service. A desktop has no store to ask for
// a review, so initialising it only records that it happened.
namespace engine {

class StoreReview {
public:
    static void init();
    static bool isInitialized();
};

}  // namespace engine
