#pragma once
#include "platform/core/Seam.h"

namespace hideout {

// The native rating dialog the facade asks for (PopupView). By default it reaches the game's
// dialog holder, skipping it when absent; tests register a recorder.
class NativeRatingSeam : public Seam<NativeRatingSeam> {
public:
    virtual ~NativeRatingSeam() = default;
    virtual void ShowNativeRating() = 0;

    // The game's dialog holder (LiveNativeRating, in the device folder).
    static NativeRatingSeam& Live();
};

} // namespace hideout
