/*
 * Builds the colliders, small meshes and contact recorder that the physics tests share. The object
 * helpers need a running engine and add no Rigidbody, so what they return stays put unless the
 * test adds one. ContactLog turns notices into text lines, which lets a test compare names and
 * order at once.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsListener.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace hideout::test {

// Size is the full extent and position the centre: a 1 m high box at y = -0.5 has its top at y =
// 0.
inline GameObject* MakeBox(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0,
                           bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>(size)->SetIsTrigger(trigger);
    return go;
}

inline GameObject* MakeSphere(const std::string& name, const Vector3& position, float radius, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    go->AddComponent<SphereCollider>(radius);
    return go;
}

// A square of side 2 in the xy plane facing -z (towards the origin when placed at +z), uv 0..1.
inline MeshPtr MakeQuad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->indices = {0, 1, 2, 0, 2, 3}; // clockwise seen from -z
    // Comes after the arrays are filled, so the change it announces covers all of them.
    mesh->MarkChanged();
    return mesh;
}

// A cube of side 2 around the origin.
inline MeshPtr MakeCubeMesh() {
    auto mesh = std::make_shared<Mesh>();
    // The three low bits of i pick the sign of x, y and z: i = 5 has bits 0 and 2 set and gives
    // (1, -1, 1). No indices are set, so the mesh has corners but no triangles.
    for (int i = 0; i < 8; ++i) mesh->vertices.emplace_back(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    mesh->MarkChanged();
    return mesh;
}

// Writes "<event>:<this object>:<other object>" lines for every notice it receives.
class ContactLog : public Component, public PhysicsListener {
public:
    // The log is borrowed and must outlive this component. Several components may share one, which
    // records the order between them.
    explicit ContactLog(std::vector<std::string>* log) : log_(log) { receivesFrameSteps_ = false; }
    void OnTriggerEnter(Collider& other) override { Write("enter", other.gameObject()->name()); }
    void OnTriggerExit(Collider& other) override { Write("exit", other.gameObject()->name()); }
    void OnCollisionEnter(const Collision& c) override {
        Write("collision", c.gameObject->name());
        // Keeps a copy for the test to read after the run; a later collision overwrites it.
        last = c;
    }
    Collision last;

private:
    void Write(const char* what, const std::string& other) {
        log_->push_back(std::string(what) + ":" + gameObject()->name() + ":" + other);
    }
    std::vector<std::string>* log_;
};

} // namespace hideout::test
