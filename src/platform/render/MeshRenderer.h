#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/render/Material.h"

namespace hideout {

// Draws the MeshFilter's mesh of its object with one material per sub-mesh (the last one repeats).
// Every enabled renderer of an active object is listed in All().
class MeshRenderer final : public Component {
public:
    MeshRenderer();
    explicit MeshRenderer(MaterialPtr material);

    std::vector<MaterialPtr> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    MaterialPtr material() const { return materials.empty() ? nullptr : materials.front(); }
    void SetMaterial(MaterialPtr m) { materials.assign(1, std::move(m)); }
    // The world-space box around the mesh; empty bounds at the object's position without a mesh.
    Bounds bounds() const;
    // World box around the enabled renderers of the object and its active children; empty
    // bounds at the object's position when there are none.
    static Bounds BoundsOf(const GameObject& object);

    static const std::vector<MeshRenderer*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace hideout
