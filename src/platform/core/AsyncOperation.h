#pragma once
#include <functional>
#include <string>

namespace hideout {

// A scene load under way. Progress climbs over a few frames and stops at 0.9 until
// allowSceneActivation is set; activation then swaps the scenes and progress becomes 1.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return sceneName_; }
    int buildIndex() const { return buildIndex_; }
    // Called once, after the new scene's creation steps and the scene-loaded notice.
    std::function<void()> completed;

private:
    friend class Engine;
    std::string sceneName_;
    int buildIndex_ = -1;
    float progress_ = 0.0f;
    bool done_ = false;
    int framesLeft_ = 0;
};

} // namespace hideout
