#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace hideout {

class Texture2D;

// How the interface shader colours a vertex's triangle.
enum class UiShade : uint8_t {
    Textured = 0,      // colour times the batch texture
    Shape = 1,         // colour cut to a rounded rectangle (signed distance), with outline; no texture
    TexturedShape = 2, // the same times the batch texture
    Glyph = 3,         // colour times the coverage of a glyph in the font atlas (signed distance)
};

// One vertex as the GL program reads it. Positions are screen pixels, bottom-left origin.
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color32 color;
    Vector2 local;    // shape space: canvas units from the shape's centre
    Vector2 halfSize; // shape half extents in the same units
    float radius = 0, outline = 0, shade = 0, softness = 0;
    Color32 outlineColor;
    float clip[4] = {-1e9f, -1e9f, 1e9f, 1e9f}; // screen-space clip rect: xmin, ymin, xmax, ymax
};

// A run of indices drawn with one texture.
struct UiDrawCommand {
    Texture2D* texture = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// The vertices and draw commands of one frame of interface. Geometry that samples no batch
// texture (shapes, text) joins whatever run is open, and runs change only when a sprite's texture
// differs from the open run's, so a canvas of procedural shapes and text is one draw call.
class UiMesh {
public:
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        textureUsed_ = false;
    }
    // Call before adding geometry that samples `texture`.
    void UseTexture(Texture2D* texture);
    uint32_t Add(const UiVertex& v) {
        vertices.push_back(v);
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    // Appends indices given relative to `base` (geometry that samples no batch texture).
    void AppendIndices(const uint32_t* relative, size_t count, uint32_t base);
    // Corners in order around the quad.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(c, d, a);
    }
    size_t drawCalls() const { return commands.size(); }

private:
    bool textureUsed_ = false; // the open run already drew with its texture
};

} // namespace hideout
