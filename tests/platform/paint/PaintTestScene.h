#pragma once
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/paint/Paintable.h"
#include "platform/render/Material.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace hideout::test {

// A 1 m square in the x/y plane facing -z, u along x and v along y over [uvMin, uvMax].
inline MeshPtr Quad(float uvMin = 0.0f, float uvMax = 1.0f) {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}};
    m->uv = {{uvMin, uvMin}, {uvMin, uvMax}, {uvMax, uvMax}, {uvMax, uvMin}};
    m->indices = {0, 1, 2, 0, 2, 3};
    m->RecalculateNormals();
    m->MarkChanged();
    return m;
}

// A paintable part built the way scenes build them (inside a build scope).
inline Paintable* PaintablePart(const std::string& name, const Vector3& position, MeshPtr mesh,
                                MaterialPtr material = std::make_shared<Material>(), int textureSize = 64) {
    Paintable* p = nullptr;
    {
        Engine::BuildScope scope;
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<MeshFilter>(std::move(mesh));
        go->AddComponent<MeshRenderer>(std::move(material));
        p = go->AddComponent<Paintable>();
        p->textureSize = textureSize;
    }
    return p;
}

} // namespace hideout::test
