#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"

namespace hideout {

class Mesh;
class MeshRenderer;
class Texture2D;

// A mesh that can be painted on, on an object with a MeshFilter and a MeshRenderer. It draws with
// its own paint texture (textureSize square, baseColor where unpainted), set as mainTexture of
// copies of the renderer's materials. Every texel that the mesh's UVs cover knows the surface point
// (in object space) it shows; texels just outside the UV islands borrow their neighbour's point so
// seams do not show. Only enabled paintables of active objects are listed in All() and take paint.
// The texture is set up when the object wakes; the map is built on the first stroke that reaches
// the part, and again after the mesh changes. An unpainted texture keeps no CPU copy.
class Paintable final : public Component {
public:
    Paintable();
    ~Paintable() override;

    int textureSize = 256;
    Color baseColor = Color::white();

    std::shared_ptr<Texture2D> paintTexture();
    // Back to baseColor everywhere.
    void Clear();

    // Texels whose surface point lies within `radius` world metres of `worldCenter` take `color`
    // (nothing is applied to the GPU yet). Returns how many.
    int PaintSphere(const Vector3& worldCenter, float radius, const Color& color);
    // Sends painted texels to the GPU, once per batch of PaintSphere calls.
    void ApplyPaint();
    // The world box around the mesh (empty at the object's position without one).
    Bounds worldBounds() const;
    // Whether the texel map is built now (a stroke that reached the part, or mappedTexelCount).
    bool mapped() const { return mapBuilt_; }
    // How many texels carry a surface point (after the seam dilation).
    size_t mappedTexelCount();
    // The mesh if it is usable: present, valid, with a UV per vertex. Checked per mesh change.
    const Mesh* paintableMesh();

    static const std::vector<Paintable*>& All();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Texel {
        Vector3 local; // surface point, object space
        uint16_t x, y;
    };
    bool EnsureReady();
    bool EnsureMap();
    void BuildTexture();
    void BuildMap(const Mesh& mesh);

    std::shared_ptr<Texture2D> texture_;
    Ref<MeshRenderer> setUpRenderer_; // whose materials were copied
    std::shared_ptr<Mesh> mappedMesh_;
    uint64_t mappedVersion_ = 0;
    bool meshUsable_ = false;
    bool mapBuilt_ = false;
    bool dirty_ = false;

    // Texels sorted into a grid of cells over the object-space box of their points.
    std::vector<Texel> texels_;
    std::vector<uint32_t> cellStart_; // cells + 1 offsets into texels_
    Vector3 gridMin_;
    Vector3 cellSize_{1.0f, 1.0f, 1.0f};
    int cells_[3] = {1, 1, 1};
};

} // namespace hideout
