#pragma once
#include <cstdint>
#include <deque>
#include <unordered_set>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace hideout {

// The level's bullets: made in advance under the pool's transform, handed out and taken back.
// Grows by one bullet whenever one is asked for while none is waiting; never shrinks.
class BulletPool : public Component {
public:
    BulletPool();

    static BulletPool* Instance() { return instance.get(); }
    inline static Ref<BulletPool> instance; // the most recently created pool

    Prefab bulletTemplate;
    int poolSize = 50;

    // An active bullet, or null when there is no template to make one from.
    GameObject* GetBullet();
    // Deactivates and queues the bullet; a bullet that is already queued is left alone.
    void ReturnBullet(GameObject* bullet);

    int queued() const { return static_cast<int>(pool.size()); }
    int made() const { return made_; }

protected:
    void OnCreate() override;

private:
    GameObject* Make();

    std::deque<std::pair<Ref<GameObject>, uint64_t>> pool; // oldest first, with the instance ids
    std::unordered_set<uint64_t> queuedIds_;
    int made_ = 0;
};

} // namespace hideout
