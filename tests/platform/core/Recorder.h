/*
 * Appends lifecycle callbacks to a caller's string list, so tests can check the order of steps
 * across objects that share one list.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hideout::test {

// Writes "<label>:<step>" for every lifecycle step it receives.
class Recorder : public Component {
public:
    // The log is borrowed and must outlive the component, OnDestroy included; null turns recording
    // off.
    explicit Recorder(std::vector<std::string>* log, std::string label = {}) : log_(log), label_(std::move(label)) {}
    // Without a label, name() is read at each write, giving entries such as SplashThing:OnDestroy.
    std::string label() const { return label_.empty() ? name() : label_; }

protected:
    void OnCreate() override { Write("OnCreate"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void FixedUpdate() override { Write("FixedUpdate"); }
    void Update() override { Write("Update"); }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }
    void OnApplicationQuit() override { Write("OnApplicationQuit"); }
    void Write(const std::string& step) {
        if (log_) log_->push_back(label() + ":" + step);
    }

private:
    std::vector<std::string>* log_;
    std::string label_;
};

} // namespace hideout::test
