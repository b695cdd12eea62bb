#pragma once
#include "ads/NativeRatingSeam.h"

namespace hideout {

// The dialog holder behind the facade's rating request, skipped when absent.
class LiveNativeRating final : public NativeRatingSeam {
public:
    void ShowNativeRating() override;
};

} // namespace hideout
