#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace hideout {

class AudioClip;
class AudioSource;
class EnemyAI;
class RectTransform;
class Text;

// Marks over the seekers that are after the player, drawn in the match interface: "!" over one
// that is alerted or firing, "?" over one that is searching, nothing otherwise. A seeker that
// becomes alerted also sounds `alertClip` once, through the sound manager's effects source (at the
// effects volume) or, without one, through `audioSource`.
class SeekerAlertMarks : public Component {
public:
    struct Mark {
        Ref<EnemyAI> seeker;
        Ref<RectTransform> rect;
        Ref<Text> text;
        bool alerted = false;
        std::string sign; // "!", "?" or empty: what the mark shows when its seeker is on screen
    };
    std::vector<Mark> marks;
    float headHeight = 2.0f; // above a seeker's feet
    Ref<AudioSource> audioSource;
    std::shared_ptr<AudioClip> alertClip;
    Color alertColor{1.0f, 0.3f, 0.25f, 1.0f};
    Color searchColor{1.0f, 0.8f, 0.2f, 1.0f};

    // Adds a hidden mark for `seeker` under this object.
    void Add(EnemyAI* seeker);

protected:
    void LateUpdate() override;
};

} // namespace hideout
