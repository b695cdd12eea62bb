/*
 * Recycles bullets through a first-in, first-out queue: OnCreate fills it, GetBullet takes from
 * the front or makes one more, and ReturnBullet switches a bullet off and queues it again. The id
 * set mirrors the queue.
 */
#include "seekers/BulletPool.h"

#include "platform/core/GameObject.h"

namespace hideout {

BulletPool::BulletPool() { receivesFrameSteps_ = false; }

void BulletPool::OnCreate() {
    instance = this;
    for (int i = 0; i < poolSize; ++i) {
        GameObject* bullet = Make();
        if (!bullet) break;
        ReturnBullet(bullet);
    }
}

GameObject* BulletPool::Make() {
    if (!bulletTemplate) return nullptr;
    GameObject* bullet = Instantiate(bulletTemplate, transform());
    if (bullet) ++made_;
    return bullet;
}

GameObject* BulletPool::GetBullet() {
    while (!pool.empty()) {
        auto [ref, id] = pool.front();
        pool.pop_front();
        // The id is stored beside the reference because a destroyed bullet can no longer be asked
        // for it.
        queuedIds_.erase(id);
        GameObject* bullet = ref.get();
        if (!bullet) continue; // destroyed while queued
        bullet->SetActive(true);
        return bullet;
    }
    GameObject* bullet = Make();
    // Live like a pooled one whatever state the template leaves it in, so it flies and expires.
    if (bullet) bullet->SetActive(true);
    return bullet;
}

void BulletPool::ReturnBullet(GameObject* bullet) {
    if (!bullet || !queuedIds_.insert(bullet->instanceId()).second) return;
    bullet->SetActive(false);
    pool.emplace_back(Ref<GameObject>(bullet), bullet->instanceId());
}

} // namespace hideout
