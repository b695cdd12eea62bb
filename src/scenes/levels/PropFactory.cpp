/*
 * Makes the mesh, the collision shapes and the surface settings of a prop from its kind, size and
 * colours. Build picks one function per kind; all but the rock and the blocker assemble their
 * primitives through Parts. They work in the prop's own frame, with the origin at the centre of
 * the footprint, y up from the base and the front towards +z. Collision is described apart from
 * the mesh, as boxes or as a coarse convex hull, so small decoration may stick out of it. Position
 * and yaw are not applied here.
 */
#include "scenes/levels/PropFactory.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Primitives.h"

namespace hideout {

namespace {

// Scales brightness and keeps the alpha. Factors above 1 are allowed, which is why the result is
// clamped: 0.9 * 1.18 would be 1.062 and becomes 1.
Color Shade(const Color& c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f), std::clamp(c.b * f, 0.0f, 1.0f), c.a};
}

Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }

// Repeated decoration (planks, shelves, doors, posts...) is spaced by size up to a cap, so a prop
// at the format's largest size costs no more than a few times a normal one.
constexpr int kMaxRepeats = 12;
// Pickets stand much closer together than posts or planks, so they have a higher cap of their own.
constexpr int kMaxPickets = 48;
constexpr int kMaxGoodsPerBoard = 10;
// At the cap a floor has 200 * 200 = 40,000 tiles with 160,000 vertices, more than 16-bit indices
// could address.
constexpr int kMaxFloorTiles = 200; // a side

// round(length / spacing) within [least, most].
int Repeats(float length, float spacing, int least, int most = kMaxRepeats) {
    // The limits are compared as floats, before the cast, because converting a float outside the
    // range of int is undefined. A height of 1 with a spacing of 0.22 gives 4.5 and so 5; a
    // negative length gives `least`.
    const float n = std::round(length / spacing);
    if (!(n > static_cast<float>(least))) return least; // NaN too
    return n >= static_cast<float>(most) ? most : static_cast<int>(n);
}

// Assembles a prop mesh from coloured parts.
class Parts {
public:
    Parts() : mesh_(std::make_shared<Mesh>()) {}

    // Positions are centres, here and in the methods below: a part standing on the ground needs
    // half its height as y.
    void Box(const Vector3& center, const Vector3& size, const Color& c) { Add(*Primitives::Box(size, c), center); }
    void Rounded(const Vector3& center, const Vector3& size, float radius, const Color& c, int segments = 2) {
        Add(*Primitives::RoundedBox(size, radius, segments, c), center);
    }
    void Cylinder(const Vector3& center, float radius, float height, const Color& c, int segments = 16) {
        Add(*Primitives::Cylinder(radius, height, segments, c), center);
    }
    void Cone(const Vector3& center, float radius, float height, const Color& c, int segments = 16) {
        Add(*Primitives::Cone(radius, height, segments, c), center);
    }
    void Torus(const Vector3& center, float ring, float tube, const Color& c) {
        Add(*Primitives::Torus(ring, tube, 18, 6, c), center);
    }
    // A sphere stretched to `size`.
    void Blob(const Vector3& center, const Vector3& size, const Color& c, int segments = 12) {
        // Radius 0.5 makes the sphere one unit across, so scaling by `size` gives it exactly that
        // extent.
        auto sphere = Primitives::Sphere(0.5f, segments, c);
        Primitives::AppendTransformed(*mesh_, *sphere, Matrix4x4::TRS(center, Quaternion::identity(), size));
    }

    // Returns the shared mesh itself, not a copy; Crate appends its braces through this pointer.
    MeshPtr Done(const char* name) {
        mesh_->name = name;
        mesh_->MarkChanged();
        return mesh_;
    }

private:
    void Add(const Mesh& part, const Vector3& at) { mesh_->Append(part, at); }
    MeshPtr mesh_;
};

Bounds BoxAt(const Vector3& center, const Vector3& size) { return Bounds(center, size); }
// The box around a whole prop, resting on y = 0. Its centre is therefore at half the height.
Bounds Whole(const Vector3& s) { return Bounds({0.0f, 0.5f * s.y, 0.0f}, s); }

// Also used by Build for a kind it does not know. The corner radius is at most a quarter of the
// shortest side, so thin boxes keep their shape: 0.04 gives 0.01 instead of 0.03.
PropModel PlainBox(const PropData& p) {
    const Vector3 s = p.size;
    Parts parts;
    parts.Rounded({0, 0.5f * s.y, 0}, s, std::min(0.03f, 0.25f * std::min({s.x, s.y, s.z})), p.color, 1);
    return {parts.Done("Box"), {Whole(s)}};
}

PropModel Crate(const PropData& p) {
    const Vector3 s = p.size;
    const float t = std::clamp(0.09f * std::min({s.x, s.y, s.z}), 0.02f, 0.12f); // frame beam
    Parts parts;
    // The body is 0.3 t smaller than the prop on each side, so that the frame beams stand out from
    // it.
    parts.Box({0, 0.5f * s.y, 0}, s - Vector3(t, t, t) * 0.6f, p.color);
    // Planks: darker grooves across the front, back and sides.
    const int planks = Repeats(s.y, 0.22f, 2);
    // Starts at 1 because grooves lie between planks: a crate 1 m high has 5 planks and 4 grooves.
    for (int i = 1; i < planks; ++i) {
        const float y = s.y * i / planks;
        // Two crossed slabs make one groove all the way round. The first sticks 0.15 t out of the
        // body at the front and back and ends inside it at the sides; the second does the reverse.
        parts.Box({0, y, 0}, {s.x - 1.2f * t, 0.012f, s.z - 0.3f * t}, Shade(p.color, 0.72f));
        parts.Box({0, y, 0}, {s.x - 0.3f * t, 0.012f, s.z - 1.2f * t}, Shade(p.color, 0.72f));
    }
    // The frame along the twelve edges.
    const Vector3 h = s * 0.5f - Vector3(t, t, t) * 0.5f;
    for (float x : {-h.x, h.x})
        for (float z : {-h.z, h.z}) parts.Box({x, 0.5f * s.y, z}, {t, s.y, t}, p.accent);
    // The upright beams take the full height and own the corners; the horizontal ones are 2 t
    // shorter and fit exactly between them.
    for (float y : {0.5f * t, s.y - 0.5f * t}) {
        for (float z : {-h.z, h.z}) parts.Box({0, y, z}, {s.x - 2 * t, t, t}, p.accent);
        for (float x : {-h.x, h.x}) parts.Box({x, y, 0}, {t, t, s.z - 2 * t}, p.accent);
    }
    // A diagonal brace on the front and back.
    const float diag = std::sqrt(s.x * s.x + s.y * s.y) - 2.0f * t;
    // Slope of the panel inside the frame, in degrees as Quaternion::Euler takes them: a square
    // front gives 45. Both braces use it.
    const float angle = std::atan2(s.y - 2 * t, s.x - 2 * t) * Mathf::Rad2Deg;
    auto brace = Primitives::Box({diag, t * 0.8f, t * 0.5f}, p.accent);
    // The mesh is filled in at the end, once the braces have been added.
    PropModel model{nullptr, {Whole(s)}};
    MeshPtr mesh = parts.Done("Crate");
    for (float z : {0.5f * s.z, -0.5f * s.z})
        Primitives::AppendTransformed(*mesh, *brace,
                                      Matrix4x4::TRS({0, 0.5f * s.y, z}, Quaternion::Euler(0, 0, angle), Vector3::one()));
    model.mesh = mesh;
    return model;
}

// The mesh with coincident vertices merged: convex hulls are built from points, and the
// physics pays for every duplicate.
MeshPtr HullOf(const Mesh& mesh) {
    auto hull = std::make_shared<Mesh>();
    std::vector<uint32_t> remap(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3& v = mesh.vertices[i];
        // Vertices within 0.0001 of each other count as one (1e-8 is the square). The search runs
        // through the vertices kept so far, so its cost grows with the square of their number; use
        // it for coarse meshes.
        size_t k = 0;
        while (k < hull->vertices.size() && (hull->vertices[k] - v).sqrMagnitude() > 1e-8f) ++k;
        if (k == hull->vertices.size()) hull->vertices.push_back(v);
        remap[i] = static_cast<uint32_t>(k);
    }
    // The triangles keep their order and winding; their indices are translated to the merged
    // vertices.
    for (uint32_t i : mesh.indices) hull->indices.push_back(remap[i]);
    hull->name = mesh.name + "Hull";
    hull->MarkChanged();
    return hull;
}

// Collider for round props. Primitives are centred on their origin, so the cylinder is raised by
// half its height to stand on y = 0 like the mesh.
MeshPtr LowPolyCylinder(float radius, float height) {
    return HullOf(
        *Primitives::Transformed(*Primitives::Cylinder(radius, height, 8), Matrix4x4::Translate({0, 0.5f * height, 0})));
}

PropModel Barrel(const PropData& p) {
    const Vector3 s = p.size;
    // The shorter side decides, so a barrel stays round when width and depth differ.
    const float r = 0.5f * std::min(s.x, s.z);
    Parts parts;
    parts.Cylinder({0, 0.5f * s.y, 0}, r * 0.96f, s.y, p.color, 20);
    // The lid is centred 0.5 cm below the top and 2 cm thick, so it rises 0.5 cm above the body
    // and its face does not coincide with the body's.
    parts.Cylinder({0, s.y - 0.005f, 0}, r * 0.86f, 0.02f, Shade(p.color, 0.8f), 20);
    for (float y : {0.12f, 0.5f, 0.88f}) parts.Torus({0, y * s.y, 0}, r * 0.96f, std::min(0.025f, 0.08f * r), p.accent);
    PropModel model{parts.Done("Barrel"), {}};
    model.convexCollider = LowPolyCylinder(r, s.y);
    model.smoothness = 0.35f;
    return model;
}

PropModel Shelf(const PropData& p) {
    const Vector3 s = p.size;
    const float post = std::clamp(0.05f * s.x, 0.04f, 0.08f);
    const float board = 0.035f;
    Parts parts;
    for (float x : {-0.5f * s.x + 0.5f * post, 0.5f * s.x - 0.5f * post})
        for (float z : {-0.5f * s.z + 0.5f * post, 0.5f * s.z - 0.5f * post})
            parts.Box({x, 0.5f * s.y, z}, {post, s.y, post}, p.accent);
    // Counts the spaces between boards, so there is one board more: a height of 2 m gives 4 spaces
    // and 5 boards.
    const int levels = Repeats(s.y, 0.55f, 2, 8);
    // The back: wooden planks with dark seams between them, crossed outside by rails in the posts'
    // colour, so that seen from behind it reads as a made thing rather than one flat dark sheet.
    const float backZ = -0.5f * s.z + 0.035f, inner = s.x - 2 * post;
    parts.Box({0, 0.5f * s.y, backZ - 0.012f}, {inner, s.y, 0.006f}, Shade(p.color, 0.5f));
    const int planks = 2 * levels;
    const float plank = s.y / static_cast<float>(planks);
    for (int i = 0; i < planks; ++i)
        parts.Box({0, plank * (static_cast<float>(i) + 0.5f), backZ}, {inner, plank - 0.03f, 0.018f},
                  Shade(p.color, i % 2 ? 1.05f : 1.18f));
    for (float y : {0.22f * s.y, 0.78f * s.y})
        parts.Box({0, y, -0.5f * s.z + 0.012f}, {inner, 0.09f, 0.024f}, Shade(p.accent, 1.3f));
    for (float x : {-0.25f * inner, 0.25f * inner})
        parts.Box({x, 0.5f * s.y, -0.5f * s.z + 0.012f}, {0.09f, s.y, 0.024f}, Shade(p.accent, 1.3f));
    const Color goods[] = {{0.85f, 0.42f, 0.30f, 1},
                           {0.95f, 0.78f, 0.36f, 1},
                           {0.40f, 0.62f, 0.78f, 1},
                           {0.55f, 0.72f, 0.45f, 1},
                           {0.78f, 0.70f, 0.58f, 1}};
    // The goods vary by size instead of by a random number, so the same shelf looks the same after
    // each build. Width 1 and height 2 start at 13: colour 3, width 0.26 and 0.67 of the room. The
    // count runs on from board to board, so the rows differ.
    int next = static_cast<int>(std::fabs(s.x * 7.0f + s.y * 3.0f));
    for (int i = 0; i <= levels; ++i) {
        // The lowest board is raised off the ground; the others are spread so that the top one
        // ends exactly at the prop's height.
        const float y = i == 0 ? 0.08f : (s.y - board) * i / levels + 0.5f * board;
        parts.Box({0, y, 0}, {s.x - 0.01f, board, s.z - 0.01f}, p.color);
        if (i == levels) break;
        // Goods on the board: boxes of varying size and colour, not touching the board above; on a
        // long board they grow rather than multiply.
        const float room = (s.y - board) / levels - board - 0.06f;
        // Stays at 1 up to 3 m between the posts (10 goods of about 0.3 m); at 6 m it is 2 and the
        // goods are twice as wide.
        const float scale = std::max(1.0f, (s.x - 2 * post) / (kMaxGoodsPerBoard * 0.3f));
        float x = -0.5f * s.x + post + 0.04f * scale;
        for (int g = 0; g < kMaxGoodsPerBoard && room > 0.1f; ++g) {
            const float w = (0.18f + 0.08f * static_cast<float>(next % 3)) * scale;
            const float hh = room * (0.55f + 0.12f * static_cast<float>(next % 4));
            if (x + w > 0.5f * s.x - post - 0.02f) break;
            // One value in five leaves a gap on the board; x and the count still move on.
            if (next % 5 != 4)
                parts.Box({x + 0.5f * w, y + 0.5f * board + 0.5f * hh, 0.05f * s.z}, {w, hh, std::max(0.1f, s.z * 0.7f)},
                          goods[next % 5]);
            x += w + 0.04f * scale;
            ++next;
        }
    }
    PropModel model{parts.Done("Shelf"), {Whole(s)}};
    return model;
}

PropModel Sofa(const PropData& p) {
    const Vector3 s = p.size;
    const float arm = std::clamp(0.12f * s.x, 0.12f, 0.25f);
    // The back rest lies at -z, so a sofa faces +z before its yaw.
    const float seatH = 0.45f * s.y, backD = 0.25f * s.z;
    const float legH = std::min(0.08f, 0.1f * s.y);
    Parts parts;
    for (float x : {-0.5f * s.x + 0.1f, 0.5f * s.x - 0.1f})
        for (float z : {-0.5f * s.z + 0.1f, 0.5f * s.z - 0.1f}) parts.Cylinder({x, 0.5f * legH, z}, 0.03f, legH, p.accent, 8);
    parts.Rounded({0, legH + 0.5f * (seatH - legH) * 0.7f, 0}, {s.x, (seatH - legH) * 0.7f, s.z}, 0.05f, Shade(p.color, 0.85f));
    parts.Rounded({0, 0.5f * (seatH + s.y) - 0.02f, -0.5f * s.z + 0.5f * backD}, {s.x, s.y - seatH + 0.06f, backD}, 0.08f,
                  p.color, 3);
    for (float x : {-0.5f * s.x + 0.5f * arm, 0.5f * s.x - 0.5f * arm})
        parts.Rounded({x, legH + 0.5f * (0.7f * s.y - legH), 0}, {arm, 0.7f * s.y - legH, s.z}, 0.07f, p.color, 3);
    // Seat cushions, one per ~0.7 m.
    const float inner = s.x - 2 * arm;
    // At a width of 2 m the arms take 0.24 each, which leaves 1.52 and gives two cushions of 0.76.
    // At least one is kept, so the division below is never by zero.
    const int cushions = Repeats(inner, 0.7f, 1, 6);
    const float cw = inner / cushions;
    // The base fills the lower 70 percent between legs and seat height, the cushions the rest.
    const float cushionBottom = legH + (seatH - legH) * 0.7f;
    for (int i = 0; i < cushions; ++i)
        parts.Rounded({-0.5f * inner + cw * (i + 0.5f), cushionBottom + 0.5f * (seatH - cushionBottom) + 0.02f, 0.5f * backD},
                      {cw - 0.02f, seatH - cushionBottom + 0.06f, s.z - backD - 0.02f}, 0.06f,
                      Mix(p.color, Color::white(), 0.15f), 3);
    // Seat, back and two arms as separate boxes, so the space above the seat stays open. The seat
    // box reaches the ground, which closes the gap between the legs.
    PropModel model{
        parts.Done("Sofa"),
        {BoxAt({0, 0.5f * seatH, 0}, {s.x, seatH, s.z}), BoxAt({0, 0.5f * s.y, -0.5f * s.z + 0.5f * backD}, {s.x, s.y, backD}),
         BoxAt({-0.5f * s.x + 0.5f * arm, 0.35f * s.y, 0}, {arm, 0.7f * s.y, s.z}),
         BoxAt({0.5f * s.x - 0.5f * arm, 0.35f * s.y, 0}, {arm, 0.7f * s.y, s.z})}};
    model.smoothness = 0.05f;
    return model;
}

PropModel Plant(const PropData& p) {
    const Vector3 s = p.size;
    // The pot grows with the plant up to 0.6 m; beyond that the extra height goes to the foliage.
    const float potR = 0.32f * std::min(s.x, s.z), potH = std::min(0.32f * s.y, 0.6f);
    Parts parts;
    parts.Cylinder({0, 0.5f * potH, 0}, potR, potH, p.accent, 16);
    parts.Torus({0, potH, 0}, potR, 0.025f, Shade(p.accent, 0.85f));
    parts.Cylinder({0, potH - 0.03f, 0}, potR * 0.92f, 0.02f, {0.30f, 0.22f, 0.16f, 1}, 16);
    // Foliage: a cluster of leafy blobs filling the rest of the height.
    const float fh = s.y - potH;
    // Offsets are fractions of the width, the foliage height and the depth; `fr` holds the
    // matching blob sizes. Both lists need one entry per turn of the loop below.
    const Vector3 leaves[] = {
        {0, 0.55f, 0}, {0.22f, 0.38f, 0.1f}, {-0.2f, 0.42f, -0.12f}, {0.05f, 0.32f, -0.24f}, {-0.08f, 0.3f, 0.24f}};
    const float fr[] = {0.5f, 0.36f, 0.38f, 0.32f, 0.33f};
    for (int i = 0; i < 5; ++i) {
        const Vector3 c(leaves[i].x * s.x, potH + leaves[i].y * fh, leaves[i].z * s.z);
        const float k = fr[i];
        parts.Blob(c, {k * s.x, k * fh * 1.1f, k * s.z}, Shade(p.color, 0.85f + 0.06f * i), 10);
    }
    PropModel model{parts.Done("Plant"), {}};
    // The radius follows the leaves, which reach about 0.4 of the width from the centre: 0.22 +
    // 0.36 / 2.
    model.convexCollider = LowPolyCylinder(0.4f * std::min(s.x, s.z), s.y);
    return model;
}

PropModel Pillar(const PropData& p) {
    const Vector3 s = p.size;
    const float base = std::min(0.12f, 0.08f * s.y);
    Parts parts;
    parts.Rounded({0, 0.5f * base, 0}, {s.x, base, s.z}, 0.02f, p.accent, 1);
    parts.Rounded({0, s.y - 0.5f * base, 0}, {s.x, base, s.z}, 0.02f, p.accent, 1);
    // The shaft fills the height left between the two caps and is narrower than they are; the
    // collision box takes the full footprint.
    parts.Rounded({0, 0.5f * s.y, 0}, {s.x * 0.84f, s.y - 2 * base, s.z * 0.84f}, 0.04f, p.color, 2);
    return {parts.Done("Pillar"), {Whole(s)}};
}

PropModel Table(const PropData& p) {
    const Vector3 s = p.size;
    const float top = std::clamp(0.06f * s.y, 0.03f, 0.06f);
    const float leg = std::clamp(0.06f * std::min(s.x, s.z), 0.04f, 0.08f);
    Parts parts;
    parts.Rounded({0, s.y - 0.5f * top, 0}, {s.x, top, s.z}, 0.015f, p.color, 1);
    // Leg centres: the outer face of a leg ends up 4 cm plus half a leg inside the table's edge.
    const float lx = 0.5f * s.x - leg - 0.04f, lz = 0.5f * s.z - leg - 0.04f;
    for (float x : {-lx, lx})
        for (float z : {-lz, lz}) parts.Box({x, 0.5f * (s.y - top), z}, {leg, s.y - top, leg}, p.accent);
    parts.Box({0, s.y - top - 0.04f, 0}, {2 * lx, 0.06f, 2 * lz}, Shade(p.accent, 0.9f));
    // Solid as a whole: nobody fits underneath, and it is cover from every side.
    PropModel model{parts.Done("Table"), {Whole(s)}};
    model.smoothness = 0.3f;
    return model;
}

PropModel Bed(const PropData& p) {
    const Vector3 s = p.size;
    const float frameH = 0.35f * s.y, mattressH = 0.22f * s.y, head = 0.08f;
    Parts parts;
    parts.Rounded({0, 0.5f * frameH, 0}, {s.x, frameH, s.z}, 0.03f, p.accent, 1);
    // The headboard stands at -z and takes the prop's full height; the foot of the bed points to
    // +z.
    parts.Rounded({0, s.y * 0.5f, -0.5f * s.z + 0.5f * head}, {s.x, s.y, head}, 0.03f, p.accent, 1);
    parts.Rounded({0, frameH + 0.5f * mattressH, 0.5f * head}, {s.x - 0.06f, mattressH, s.z - head - 0.04f}, 0.06f,
                  {0.95f, 0.94f, 0.9f, 1}, 2);
    // The blanket over the foot two thirds, the pillow at the head.
    const float blanketD = 0.65f * (s.z - head);
    // Two centimetres wider than the mattress on each side and a little higher, so that the
    // blanket covers it instead of sharing its faces.
    parts.Rounded({0, frameH + 0.5f * mattressH + 0.02f, 0.5f * s.z - 0.5f * blanketD - 0.01f},
                  {s.x - 0.02f, mattressH + 0.02f, blanketD}, 0.05f, p.color, 2);
    parts.Rounded({0, frameH + mattressH + 0.06f, -0.5f * s.z + head + 0.22f}, {0.7f * s.x, 0.12f, 0.3f}, 0.05f,
                  {0.98f, 0.98f, 0.97f, 1}, 2);
    // Two boxes: the lying surface at 0.57 of the height (0.35 + 0.22) and the headboard at full
    // height.
    PropModel model{parts.Done("Bed"),
                    {BoxAt({0, 0.5f * (frameH + mattressH), 0}, {s.x, frameH + mattressH, s.z}),
                     BoxAt({0, 0.5f * s.y, -0.5f * s.z + 0.5f * head}, {s.x, s.y, head})}};
    model.smoothness = 0.05f;
    return model;
}

PropModel Counter(const PropData& p) {
    const Vector3 s = p.size;
    const float top = 0.04f, plinth = 0.08f;
    Parts parts;
    // Moved back and made shallower, so the plinth is flush with the back and leaves 6 cm of toe
    // space at the front.
    parts.Box({0, 0.5f * plinth, -0.03f}, {s.x - 0.04f, plinth, s.z - 0.06f}, Shade(p.color, 0.5f));
    parts.Box({0, plinth + 0.5f * (s.y - top - plinth), 0}, {s.x, s.y - top - plinth, s.z - 0.02f}, p.color);
    parts.Rounded({0, s.y - 0.5f * top, 0.01f}, {s.x + 0.02f, top, s.z + 0.02f}, 0.01f, p.accent, 1);
    // Doors with handles on the front.
    const int doors = Repeats(s.x, 0.6f, 1);
    // The doors share the width evenly: 1.8 m gives three of 0.6. They are drawn 3 cm narrower,
    // which leaves the gaps between them.
    const float dw = s.x / doors, doorH = s.y - top - plinth - 0.04f;
    for (int i = 0; i < doors; ++i) {
        const float x = -0.5f * s.x + dw * (i + 0.5f);
        parts.Box({x, plinth + 0.02f + 0.5f * doorH, 0.5f * s.z - 0.005f}, {dw - 0.03f, doorH, 0.012f}, Shade(p.color, 1.06f));
        parts.Box({x + 0.3f * dw, plinth + 0.8f * doorH, 0.5f * s.z + 0.012f}, {0.02f, 0.12f, 0.02f}, {0.75f, 0.75f, 0.78f, 1});
    }
    // The collision box has the nominal size; the overhang of the worktop and the handles are
    // outside it.
    PropModel model{parts.Done("Counter"), {Whole(s)}};
    model.smoothness = 0.35f;
    return model;
}

PropModel WallPiece(const PropData& p) {
    const Vector3 s = p.size;
    Parts parts;
    parts.Box({0, 0.5f * s.y, 0}, s, p.color);
    const float trim = std::min(0.12f, 0.1f * s.y);
    // Skirting and top edge are slightly larger than the wall, because faces in the same plane
    // would flicker. The collision box leaves these centimetres out.
    parts.Box({0, 0.5f * trim, 0}, {s.x + 0.01f, trim, s.z + 0.03f}, p.accent);
    parts.Box({0, s.y - 0.015f, 0}, {s.x + 0.01f, 0.04f, s.z + 0.02f}, Shade(p.color, 0.92f));
    return {parts.Done("Wall"), {Whole(s)}};
}

PropModel Hedge(const PropData& p) {
    const Vector3 s = p.size;
    Parts parts;
    parts.Rounded({0, 0.5f * s.y, 0}, s, std::min(0.25f, 0.3f * std::min({s.x, s.y, s.z})), p.color, 3);
    // Leafy bumps along the top.
    const int bumps = Repeats(std::floor(s.x / 0.7f), 1.0f, 1);
    for (int i = 0; i < bumps; ++i) {
        const float x = -0.5f * s.x + s.x * (i + 0.5f) / bumps;
        // Steps through 0.8, 0.9 and 1.0 as i goes up, so neighbouring bumps differ in size
        // without a random number.
        const float k = 0.8f + 0.2f * static_cast<float>((i * 7) % 3) / 2.0f;
        parts.Blob({x, s.y - 0.05f, ((i % 2) ? 0.1f : -0.1f) * s.z}, Vector3(0.55f, 0.3f, 0.5f * s.z / std::max(s.z, 0.6f)) * k,
                   Shade(p.color, i % 2 ? 1.1f : 0.95f), 10);
    }
    PropModel model{parts.Done("Hedge"), {Whole(s)}};
    model.smoothness = 0.02f;
    return model;
}

PropModel Tree(const PropData& p) {
    const Vector3 s = p.size;
    const float trunkR = std::clamp(0.07f * std::min(s.x, s.z), 0.08f, 0.3f);
    const float trunkH = 0.45f * s.y;
    Parts parts;
    // Runs from the ground to 0.2 m above trunkH, so the trunk ends inside the crown and no gap
    // shows.
    parts.Cylinder({0, 0.5f * trunkH + 0.1f, 0}, trunkR, trunkH + 0.2f, p.accent, 10);
    parts.Cone({0, 0.12f, 0}, trunkR * 1.6f, 0.24f, Shade(p.accent, 0.9f), 10);
    const float ch = s.y - trunkH;
    parts.Blob({0, trunkH + 0.5f * ch, 0}, {s.x * 0.9f, ch, s.z * 0.9f}, p.color, 14);
    parts.Blob({0.2f * s.x, trunkH + 0.65f * ch, 0.1f * s.z}, {s.x * 0.55f, ch * 0.6f, s.z * 0.55f}, Shade(p.color, 1.12f), 12);
    parts.Blob({-0.22f * s.x, trunkH + 0.4f * ch, -0.12f * s.z}, {s.x * 0.5f, ch * 0.55f, s.z * 0.5f}, Shade(p.color, 0.88f), 12);
    // The crown's box is smaller than the leaves, so their outer part is not solid. A tree 4 m
    // high has a trunk box up to 1.8 and a crown box from 2.02 to 3.78.
    PropModel model{parts.Done("Tree"),
                    {BoxAt({0, 0.5f * trunkH, 0}, {2 * trunkR, trunkH, 2 * trunkR}),
                     BoxAt({0, trunkH + 0.5f * ch, 0}, {0.7f * s.x, 0.8f * ch, 0.7f * s.z})}};
    model.smoothness = 0.02f;
    return model;
}

PropModel Fence(const PropData& p) {
    const Vector3 s = p.size;
    const float post = std::clamp(0.6f * s.z, 0.06f, 0.14f);
    Parts parts;
    // Repeats counts the spans, and there is one post more than spans: 6 m gives 5 spans and 6
    // posts. The minimum of one span keeps `posts - 1` from being zero in the division below.
    const int posts = Repeats(s.x, 1.2f, 1) + 1;
    for (int i = 0; i < posts; ++i) {
        // Spreads the post centres so that the outer faces of the first and last post are flush
        // with the fence's ends.
        const float x = -0.5f * s.x + 0.5f * post + (s.x - post) * i / (posts - 1);
        parts.Box({x, 0.5f * s.y, 0}, {post, s.y, post}, p.accent);
        parts.Cone({x, s.y + 0.04f, 0}, 0.55f * post, 0.08f, p.accent, 4);
    }
    // Pickets between two rails.
    for (float y : {0.3f * s.y, 0.78f * s.y}) parts.Box({0, y, 0.3f * post}, {s.x, 0.07f, 0.03f}, Shade(p.color, 0.85f));
    // One picket per full 0.16 m, so 6 m gives 37. The cap is reached at about 7.7 m; on longer
    // fences the pickets move apart.
    const int pickets = Repeats(std::floor(s.x / 0.16f), 1.0f, 1, kMaxPickets);
    for (int i = 0; i < pickets; ++i) {
        const float x = -0.5f * s.x + s.x * (i + 0.5f) / pickets;
        parts.Box({x, 0.47f * s.y, 0.3f * post + 0.03f}, {0.09f, 0.9f * s.y, 0.025f}, p.color);
    }
    // Thin fences still get posts at least 6 cm thick, so the box takes the larger of the two
    // depths.
    return {parts.Done("Fence"), {Whole({s.x, s.y, std::max(s.z, post)})}};
}

PropModel Rock(const PropData& p) {
    const Vector3 s = p.size;
    auto sphere = Primitives::Sphere(0.5f, 7, p.color);
    // Faceted: every triangle its own flat face.
    auto faceted = std::make_shared<Mesh>();
    // The lower half is squashed to 0.4 of the upper: scaled so the rock spans 0..height.
    const float sy = s.y / 0.7f;
    // Lifts the squashed bottom to the ground and sinks it by 2 cm: a height of 1.4 gives sy = 2,
    // a bottom at -0.4 + 0.38 = -0.02 and a top at 1.38. The turn depends on the width, so rocks
    // of different widths do not look alike.
    const Matrix4x4 m = Matrix4x4::TRS({0, 0.2f * sy - 0.02f, 0}, Quaternion::Euler(0, 17.0f * s.x, 0), {s.x, sy, s.z});
    for (size_t i = 0; i + 2 < sphere->indices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = sphere->indices[i + k];
            // A little unevenness by height keeps it from looking like an egg.
            Vector3 pos = sphere->vertices[v];
            pos.y *= pos.y < 0.0f ? 0.4f : 1.0f;
            // Vertices are written once per triangle corner and never shared, so
            // RecalculateNormals has no neighbouring faces to average.
            faceted->vertices.push_back(m.MultiplyPoint3x4(pos));
            faceted->uv.push_back(sphere->uv[v]);
            faceted->colors.push_back(Shade(p.color, 0.9f + 0.2f * sphere->uv[v].y));
            faceted->indices.push_back(static_cast<uint32_t>(faceted->indices.size()));
        }
    }
    faceted->RecalculateNormals();
    faceted->name = "Rock";
    faceted->MarkChanged();
    PropModel model{faceted, {}};
    // Merges the corners that the faceting has split up, so the collider gets each point once.
    model.convexCollider = HullOf(*faceted);
    return model;
}

PropModel Rug(const PropData& p) {
    const Vector3 s = p.size;
    const float border = std::min(0.12f, 0.1f * std::min(s.x, s.z));
    Parts parts;
    parts.Box({0, 0.5f * s.y, 0}, s, p.accent);
    // The field lies 2 mm above the border, so that the two top faces do not flicker.
    parts.Box({0, 0.5f * s.y + 0.002f, 0}, {s.x - 2 * border, s.y, s.z - 2 * border}, p.color);
    // No collision shapes: a rug is stepped over, not bumped into.
    PropModel model{parts.Done("Rug"), {}};
    model.walkable = true;
    model.castShadows = false;
    model.smoothness = 0.0f;
    return model;
}

// A collision box without a mesh; code that uses a PropModel has to allow for the null mesh.
PropModel Blocker(const PropData& p) {
    PropModel model{nullptr, {Whole(p.size)}};
    model.navigation = false;
    model.castShadows = false;
    return model;
}

} // namespace

PropModel PropFactory::Build(const PropData& prop) {
    // There is no default label, so a compiler can warn when a new kind has no case. A value
    // outside the enum falls through to the plain box below.
    switch (prop.kind) {
        case PropKind::Box:
            return PlainBox(prop);
        case PropKind::Crate:
            return Crate(prop);
        case PropKind::Barrel:
            return Barrel(prop);
        case PropKind::Shelf:
            return Shelf(prop);
        case PropKind::Sofa:
            return Sofa(prop);
        case PropKind::Plant:
            return Plant(prop);
        case PropKind::Pillar:
            return Pillar(prop);
        case PropKind::Table:
            return Table(prop);
        case PropKind::Bed:
            return Bed(prop);
        case PropKind::Counter:
            return Counter(prop);
        case PropKind::Wall:
            return WallPiece(prop);
        case PropKind::Hedge:
            return Hedge(prop);
        case PropKind::Tree:
            return Tree(prop);
        case PropKind::Fence:
            return Fence(prop);
        case PropKind::Rock:
            return Rock(prop);
        case PropKind::Rug:
            return Rug(prop);
        case PropKind::Blocker:
            return Blocker(prop);
    }
    return PlainBox(prop);
}

PropModel PropFactory::Floor(const FloorData& floor) {
    constexpr float kThickness = 0.3f;
    const float w = floor.size.x, d = floor.size.y;
    auto mesh = std::make_shared<Mesh>();
    // The slab sits just below the walking surface, which is drawn as tiles on top.
    mesh->Append(*Primitives::Box({w, kThickness, d}, Shade(floor.color, 0.8f)), {0, -0.5f * kThickness - 0.01f, 0});
    // Without a tile size the longer side is used, which gives one tile for the whole floor.
    const float tile = floor.tile > 0.0f ? floor.tile : std::max(w, d);
    // The small subtraction keeps rounding errors from adding a row: a quotient a hair above 50
    // stays 50. Repeats gets a whole number here and just applies the limits.
    const int nx = Repeats(std::ceil(w / tile - 1e-3f), 1.0f, 1, kMaxFloorTiles);
    const int nz = Repeats(std::ceil(d / tile - 1e-3f), 1.0f, 1, kMaxFloorTiles);
    // The tiles are fitted to the floor rather than cut at its edge: 30 m at a tile size of 4
    // gives 8 tiles of 3.75.
    const float tw = w / nx, td = d / nz;
    // One quad per tile with its own corners, so neighbours keep their colours.
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < nz; ++j) {
            const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
            const Color c = ((i + j) % 2) ? floor.tileColor : floor.color;
            for (int k = 0; k < 4; ++k) {
                // The bits of k pick the corner: 0 is (0,0), 1 is (1,0), 2 is (0,1) and 3 is
                // (1,1). The index order below depends on this.
                const int di = k & 1, dj = k >> 1;
                mesh->vertices.push_back({-0.5f * w + tw * (i + di), 0.0f, -0.5f * d + td * (j + dj)});
                mesh->normals.push_back(Vector3::up());
                mesh->uv.push_back({float(di), float(dj)});
                mesh->colors.push_back(c);
            }
            // Clockwise seen from above: (0,0) -> (0,1) -> (1,1), (0,0) -> (1,1) -> (1,0).
            mesh->indices.insert(mesh->indices.end(), {base, base + 2, base + 3, base, base + 3, base + 1});
        }
    }
    mesh->name = "Floor";
    mesh->MarkChanged();
    // The collision box has its top at exactly y = 0, level with the tiles, while the drawn slab
    // lies 1 cm lower.
    PropModel model{mesh, {Bounds({0, -0.5f * kThickness, 0}, {w, kThickness, d})}};
    model.walkable = true;
    model.castShadows = false;
    model.smoothness = 0.1f;
    return model;
}

} // namespace hideout
