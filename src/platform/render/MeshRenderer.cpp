/*
 * Lists the enabled renderers and works out their world boxes, anew at each call from the mesh and
 * the object's current transform.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/ComponentBounds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/mesh/MeshFilter.h"

namespace hideout {

namespace {
std::vector<MeshRenderer*>& Registry() {
    static std::vector<MeshRenderer*> all;
    return all;
}
} // namespace

MeshRenderer::MeshRenderer() { receivesFrameSteps_ = false; }
MeshRenderer::MeshRenderer(MaterialPtr material) : MeshRenderer() { materials.push_back(std::move(material)); }

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Registry(); }

void MeshRenderer::OnEnable() { Registry().push_back(this); }

void MeshRenderer::OnDisable() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Bounds MeshRenderer::bounds() const {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->vertices.empty()) return Bounds(transform()->position(), Vector3::zero());
    const Bounds local = filter->mesh->bounds();
    const Matrix4x4 m = transform()->localToWorldMatrix();
    const Vector3 mn = local.min(), mx = local.max();
    // Starts at the first corner, not at a default box, which could pull the world origin into the
    // result.
    Bounds world(m.MultiplyPoint3x4(mn), Vector3::zero());
    // The bits of i pick min or max per axis: i = 5 takes max x, min y, max z. All eight corners
    // are needed because rotation can make any of them the outermost.
    for (int i = 1; i < 8; ++i) {
        Vector3 corner((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        world.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return world;
}

Bounds MeshRenderer::BoundsOf(const GameObject& object) { return EncapsulatedBounds<MeshRenderer>(object); }

} // namespace hideout
