/*
 * Collects triangles into draw commands, each a run of consecutive indices with one texture.
 * Indices go to the last command, so UseTexture must come before the triangles that need it.
 */
#include "platform/ui/UiMesh.h"

namespace hideout {

void UiMesh::UseTexture(Texture2D* texture) {
    // Until a texture is first set, the open command is untextured, so the first texture claims it
    // and earlier plain triangles share its draw.
    if (!commands.empty() && (!textureUsed_ || commands.back().texture == texture)) {
        commands.back().texture = texture;
    } else {
        commands.push_back(UiDrawCommand{texture, static_cast<uint32_t>(indices.size()), 0});
    }
    textureUsed_ = true;
}

void UiMesh::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    if (commands.empty()) commands.push_back(UiDrawCommand{nullptr, static_cast<uint32_t>(indices.size()), 0});
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
    commands.back().indexCount += 3;
}

void UiMesh::AppendIndices(const uint32_t* relative, size_t count, uint32_t base) {
    if (count == 0) return;
    if (commands.empty()) commands.push_back(UiDrawCommand{nullptr, static_cast<uint32_t>(indices.size()), 0});
    const size_t start = indices.size();
    indices.resize(start + count);
    // Shifts indices counted from zero to where the shape's vertices begin: base 8 turns 0, 1, 2
    // into 8, 9, 10.
    for (size_t i = 0; i < count; ++i) indices[start + i] = base + relative[i];
    commands.back().indexCount += static_cast<uint32_t>(count);
}

} // namespace hideout
