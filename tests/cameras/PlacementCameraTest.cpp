/*
 * Drives a camera that lets the player drag a character into place and press it flat against
 * walls, then checks a separate component that places one object against another. The fixture
 * builds a floor, a target and the camera rig, and records drag events and trace entries. Its
 * helpers turn gestures into one input change per engine frame, so expected positions are a number
 * of steps times a fixed step length. A test enters placement mode, presses, moves and releases;
 * drags outside the mode, or begun before it was entered, must have no effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cameras/PlacementCamera.h"
#include "cameras/WallSnapper.h"
#include "match/GameEvents.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameLayers.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// About 0.417 m. Other drags scale with it: 30 px a frame gives 0.125 m.
constexpr float kStep100 = 100.0f * 0.05f * 5.0f / 60.0f; // a 100 px drag in one 60 Hz frame

// Failures are reported at these lines and not at the caller's, so the table-driven tests name the
// running case with SCOPED_TRACE.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A 40 m floor, a target standing on it at the origin facing +z, and the placement camera.
struct Placement : ::testing::Test {
    // Both lists are declared ahead of the engine and so outlive it. They grow over the whole
    // test; a loop that compares them per case has to clear them first.
    std::vector<bool> dragEvents;
    std::vector<std::string> traced;
    test::TestEngine t;
    Transform* target = nullptr;
    VirtualCamera* vcam = nullptr;
    PlacementCamera* placement = nullptr;
    // The finger's or mouse's current place in pixels. It carries over between gestures, so a new
    // press begins where the last one ended.
    Vector2 pointer{500.0f, 500.0f};

    void SetUp() override {
        RegisterGameLayers();
        GameEvents::onPlacementStart.Subscribe(nullptr, this, [this](bool start) { dragEvents.push_back(start); });
        Trace::SetSink([this](std::string_view ev, const nlohmann::ordered_json& fields) {
            if (ev == "placement") traced.push_back(fields["what"].get<std::string>());
        });
        Box("Floor", GameLayers::Ground, Vector3(0, -0.5f, 0), Vector3(40, 1, 40));

        Engine::BuildScope scope;
        target = GameObject::Create("Target")->transform();
        GameObject* rig = GameObject::Create("PlacementCamera");
        // A distinctive offset, so that a test can tell whether leaving the mode puts the camera
        // back here.
        rig->transform()->SetLocalPosition(Vector3(1, 2, 3));
        vcam = rig->AddComponent<VirtualCamera>();
        vcam->writableTransform = true;
        placement = rig->AddComponent<PlacementCamera>();
        placement->cameraTarget = target;
        placement->groundLayer.value = 1u << GameLayers::Ground;
        placement->wallLayer.value = 1u << GameLayers::Wall;
        placement->movementBlockLayer.value = 1u << GameLayers::MovementBlock;
    }
    void TearDown() override {
        // The subscription and the trace sink both capture this fixture and are held outside it,
        // so they have to be dropped before it is destroyed.
        GameEvents::onPlacementStart.Unsubscribe(nullptr, this);
        Trace::SetSink(nullptr);
    }

    BoxCollider* Box(const char* name, int layer, const Vector3& center, const Vector3& size) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(center);
        return go->AddComponent<BoxCollider>(size);
    }
    // A wall of the Wall layer whose face towards the origin is the plane x = face.
    BoxCollider* WallX(const char* name, float face, float length = 4.0f) {
        // Shifts the box away from the origin by half its 0.2 m thickness, whichever side it is
        // on: face 1.9 gives a centre of 2.0, and face -0.4 gives -0.5.
        const float half = face > 0 ? 0.1f : -0.1f;
        return Box(name, GameLayers::Wall, Vector3(face + half, 1.0f, 0.0f), Vector3(0.2f, 2.0f, length));
    }
    void Mode(ModeType type) {
        GameEvents::onModeChange.Raise(type);
        t.Frames(1);
    }
    void EnterAt(const Vector3& p) {
        // The target is moved before the mode is raised, because the leash is measured from where
        // it stands when placement begins.
        target->SetPosition(p);
        Mode(ModeType::CharPlacement);
    }
    // The press gets a frame of its own without movement, so the steps that follow are counted
    // from a drag that has already begun.
    void Press(bool mouse = false) {
        auto& input = InputSystem::Instance();
        if (mouse) {
            input.MouseMove(pointer);
            input.MouseButtonDown(0);
        } else {
            input.TouchDown(0, pointer);
        }
        t.Frames(1);
    }
    void Move(Vector2 by, int frames = 1, bool mouse = false) {
        for (int i = 0; i < frames; ++i) {
            pointer = pointer + by;
            if (mouse)
                InputSystem::Instance().MouseMove(pointer);
            else
                InputSystem::Instance().TouchMove(0, pointer);
            t.Frames(1);
        }
    }
    void Release(bool mouse = false) {
        if (mouse)
            InputSystem::Instance().MouseButtonUp(0);
        else
            InputSystem::Instance().TouchUp(0, pointer);
        t.Frames(1);
    }
    void Drag(Vector2 perFrame, int frames, bool mouse = false) {
        Press(mouse);
        Move(perFrame, frames, mouse);
        Release(mouse);
    }
    // The key goes up after the frame, so the release is not seen until the next one. Checks right
    // after this call see the state one frame after the press.
    void Key(KeyCode key) {
        InputSystem::Instance().KeyDown(key);
        t.Frames(1);
        InputSystem::Instance().KeyUp(key);
    }
};

TEST_F(Placement, OneFrameOfDragMovesInTheViewPlane) {
    struct Case {
        const char* name;
        Vector3 start;
        Vector2 pixels;
        bool mouse;
        Vector3 moved;
    };
    // The target faces +z, so a drag to the right is +x. The floor's top is at y = 0: from there
    // the downward part of a drag is dropped while the sideways part still counts, and from 1 m up
    // the same drag lowers the target by a full step.
    const Case cases[] = {
        {"right", Vector3(0, 0, 0), Vector2(100, 0), false, Vector3(kStep100, 0, 0)},
        {"left with the mouse", Vector3(0, 0, 0), Vector2(-100, 0), true, Vector3(-kStep100, 0, 0)},
        {"up lifts", Vector3(0, 0, 0), Vector2(0, 100), false, Vector3(0, kStep100, 0)},
        {"down on the ground", Vector3(0, 0, 0), Vector2(0, -100), false, Vector3(0, 0, 0)},
        {"down and right on the ground", Vector3(0, 0, 0), Vector2(100, -100), false, Vector3(kStep100, 0, 0)},
        {"down in the air", Vector3(0, 1, 0), Vector2(0, -100), true, Vector3(0, -kStep100, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dragEvents.clear();
        EnterAt(c.start);
        Drag(c.pixels, 1, c.mouse);
        ExpectNear(target->position(), c.start + c.moved);
        // One start and one end are expected even from the drag that could not move the target.
        EXPECT_EQ(dragEvents, (std::vector<bool>{true, false}));
        EXPECT_FALSE(placement->isDragging());
    }
}

TEST_F(Placement, CameraStandsBehindAndAboveTheTarget) {
    EnterAt(Vector3(2, 0, 1));
    // The camera stands 3 m back along the target's facing and 1.5 m up. It aims at a point 0.75 m
    // above the target, hence the drop of 0.75 over 3 m in the next check.
    ExpectNear(vcam->transform()->position(), Vector3(2, 1.5f, -2));
    ExpectNear(vcam->transform()->forward(), (Vector3(0, -0.75f, 3)).normalized());
}

TEST_F(Placement, SnapsFlatAgainstAWallWithinReach) {
    struct Case {
        const char* name;
        float start; // x of the target; the wall's face is at x = 1.9
        int dragFrames;
    };
    // At 1.35 the face is 0.55 m away, so entering the mode is enough to snap. From -0.5 the
    // target has 1.8 m to go before the wall is within 0.6 m, which takes five steps of 0.417 m,
    // so eight leave some to spare.
    const Case cases[] = {
        {"already within 0.6 m", 1.35f, 0},
        {"dragged towards it from 2.4 m", -0.5f, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* wall = WallX("Wall", 1.9f);
        EnterAt(Vector3(c.start, 0, 0));
        if (c.dragFrames) {
            t.Seconds(0.5); // the cooldown of the previous case's release
            Press();
            for (int i = 0; i < c.dragFrames && !placement->isSnappedToWall; ++i) {
                Move(Vector2(100, 0));

                EXPECT_LE(target->position().x, 1.85f + 1e-4f); // never into the wall
            }
            Release();
        }
        ASSERT_TRUE(placement->isSnappedToWall);
        ExpectNear(target->position(), Vector3(1.85f, 0, 0));
        ExpectNear(target->forward(), Vector3(1, 0, 0));
        // The normal points out of the wall into the room, opposite to the way the snapped target
        // faces.
        ExpectNear(placement->wallNormal, Vector3(-1, 0, 0));
        EXPECT_EQ(placement->wallCollider.get(), wall);
        // The camera stands on the open side, looking at the character in front of the wall.
        ExpectNear(vcam->transform()->position(), Vector3(1.85f - 3.0f, 1.5f, 0));
        Mode(ModeType::CharController);
        // Snapping turned the target towards +x. The view follows its facing, so without this the
        // next case's drag to the right would no longer lead to the wall.
        target->SetRotation(Quaternion::identity());
        Object::Destroy(wall->gameObject());
        t.Frames(1);
    }
}

TEST_F(Placement, TheNearerOfTwoWallsWins) {
    Log::Capture log;
    // Both faces are within the 0.6 m reach. The farther wall is made first, so keeping whichever
    // was created first would fail.
    WallX("Far", 0.5f);
    WallX("Near", -0.4f);
    EnterAt(Vector3(0, 0, 0));
    ASSERT_TRUE(placement->isSnappedToWall);
    EXPECT_EQ(placement->wallCollider->gameObject()->name(), "Near");
    ExpectNear(target->position(), Vector3(-0.35f, 0, 0));
    ExpectNear(target->forward(), Vector3(-1, 0, 0));
    EXPECT_TRUE(log.Contains("Wall Found: Near"));
}

TEST_F(Placement, FloorsAndTopsAreNeverWalls) {
    Log::Capture log;
    // A wall-layer slab under the target and a low block whose top edge lies mostly below it.
    Box("Slab", GameLayers::Wall, Vector3(0, -0.05f, 0), Vector3(4, 0.1f, 4));
    // The block spans x from 0.2 to 1.2 and its top is at y = 0.2. The target hangs 0.3 m above
    // that and 0.2 m to the side, close enough for a snap if edges counted as walls.
    Box("Step", GameLayers::Wall, Vector3(0.7f, 0.1f, 0), Vector3(1.0f, 0.2f, 1.0f));
    EnterAt(Vector3(0, 0.5f, 0));
    t.Frames(5);
    EXPECT_FALSE(placement->isSnappedToWall);
    EXPECT_FALSE(log.Contains("Wall Found"));
    ExpectNear(target->position(), Vector3(0, 0.5f, 0));
}

TEST_F(Placement, SnappedDragSlidesAlongTheWallAndStopsAtItsEdge) {
    WallX("Wall", 1.9f); // face spans z in [-2, 2]
    EnterAt(Vector3(1.35f, 0, 0));
    ASSERT_TRUE(placement->isSnappedToWall);
    // Facing +x, the camera's right is -z: a drag to the left slides towards +z.
    Press();
    float lastZ = target->position().z;
    // Twelve steps ask for 5 m, but four already reach z = 1.667 and a fifth would pass the edge
    // at 2, so the target must stop less than one step short of it. The edge is about 2.1 m from
    // the start, so the 3 m leash plays no part.
    for (int i = 0; i < 12; ++i) {
        Move(Vector2(-100, 0));
        EXPECT_NEAR(target->position().x, 1.85f, 1e-4f);
        EXPECT_GE(target->position().z, lastZ - 1e-5f);
        lastZ = target->position().z;
    }
    Release();
    EXPECT_LE(lastZ, 2.0f);
    EXPECT_GT(lastZ, 2.0f - kStep100);
    EXPECT_TRUE(placement->isSnappedToWall);
}

TEST_F(Placement, SnappedDragDeflectsOffASecondWall) {
    WallX("Wall", 1.9f);
    // A second wall across the first one; its face towards the target is the plane z = 1.2.
    Box("Cross", GameLayers::Wall, Vector3(1.5f, 1.0f, 1.3f), Vector3(1.0f, 2.0f, 0.2f));
    EnterAt(Vector3(1.35f, 0, 0));
    ASSERT_TRUE(placement->isSnappedToWall);
    Press();
    // Sideways this asks for 2.5 m, which the cross wall cuts off before z = 1.2. The 30 px
    // upwards add 0.125 m a frame, 0.75 m in all, and must arrive in full. The target also has to
    // stay on its first wall and not switch to the one it runs into.
    Move(Vector2(-100, 30), 6); // sideways into the cross wall and upwards
    Release();
    EXPECT_EQ(placement->wallCollider->gameObject()->name(), "Wall");
    EXPECT_NEAR(target->position().x, 1.85f, 1e-4f);
    EXPECT_LT(target->position().z, 1.2f);
    EXPECT_NEAR(target->position().y, 6 * 0.3f * kStep100, 1e-3f); // the upward part carries on
}

TEST_F(Placement, BlockingVolumeCancelsTheWholeStep) {
    struct Case {
        const char* name;
        float start;
        bool trigger;
        Vector3 moved;
    };
    // The block spans x from 1.3; the step of 0.417 m with a 0.5 m sphere reaches it from 0.5.
    const Case cases[] = {
        {"clear of the block", 0.0f, false, Vector3(kStep100, kStep100, 0)},
        {"into the block", 0.5f, false, Vector3(0, 0, 0)},
        {"into a trigger", 0.5f, true, Vector3(kStep100, kStep100, 0)},
    };
    // From 0 the sphere's edge ends at 0.417 + 0.5 = 0.917, short of 1.3. From 0.5 it would reach
    // 1.417, so the step is refused entirely, its upward half included. The same block as a
    // trigger stops nothing.
    BoxCollider* block = Box("Block", GameLayers::MovementBlock, Vector3(1.5f, 0.5f, 0), Vector3(0.4f, 1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        block->SetIsTrigger(c.trigger);
        EnterAt(Vector3(c.start, 0, 0));
        Drag(Vector2(100, 100), 1);
        ExpectNear(target->position(), Vector3(c.start, 0, 0) + c.moved);
    }
}

TEST_F(Placement, EscapeUnsnapsAndHoldsOffTheNextSnap) {
    WallX("Wall", 1.9f);
    EnterAt(Vector3(1.35f, 0, 0));
    ASSERT_TRUE(placement->isSnappedToWall);
    Key(KeyCode::Escape);
    EXPECT_FALSE(placement->isSnappedToWall);
    EXPECT_EQ(placement->wallCollider.get(), nullptr);
    ExpectNear(placement->wallNormal, Vector3::zero());
    EXPECT_FLOAT_EQ(placement->unsnapTimer, 0.5f);
    // The target is still within reach of the wall, so the cooldown alone keeps it free. 0.45 s is
    // just inside the 0.5 s and the extra 0.1 s goes past it, after which it snaps again without a
    // drag.
    t.Seconds(0.45);
    EXPECT_FALSE(placement->isSnappedToWall) << "still cooling down";
    t.Seconds(0.1);
    EXPECT_TRUE(placement->isSnappedToWall);
    EXPECT_EQ(traced, (std::vector<std::string>{"snap", "unsnap", "snap"}));
}

TEST_F(Placement, EscapeWhileFreeDoesNothing) {
    EnterAt(Vector3(0, 0, 0));
    Key(KeyCode::Escape);
    // With nothing to let go of, the key must not start a cooldown either, since that would delay
    // the next real snap.
    EXPECT_FLOAT_EQ(placement->unsnapTimer, 0.0f);
    EXPECT_TRUE(traced.empty());
}

TEST_F(Placement, LeashHoldsTheTargetWithinThreeMetresOfWherePlacementBegan) {
    EnterAt(Vector3(0, 0, 0));
    Drag(Vector2(100, 0), 12); // 5 m
    // The leash cuts the 5 m drag at 3 m. Re-entering the mode makes that spot the new centre, so
    // the same drag then ends at 6.
    ExpectNear(target->position(), Vector3(3, 0, 0));
    Mode(ModeType::CharController);
    Mode(ModeType::CharPlacement); // a new home
    Drag(Vector2(100, 0), 12);
    ExpectNear(target->position(), Vector3(6, 0, 0));
}

TEST_F(Placement, WallBeyondTheLeashIsNotTaken) {
    struct Case {
        const char* name;
        float face;
        bool snaps;
    };
    // The snap point lies 0.05 m in front of the face, so it is at 2.95 for the first wall and
    // 3.25 for the second, on either side of the 3 m limit.
    const Case cases[] = {
        {"snap point inside the leash", 3.0f, true},
        {"snap point outside the leash", 3.3f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* wall = WallX("Wall", c.face);
        EnterAt(Vector3(0, 0, 0));
        t.Seconds(0.5); // the cooldown of the previous case's release
        Press();
        for (int i = 0; i < 12 && !placement->isSnappedToWall; ++i) {
            Move(Vector2(100, 0));
            EXPECT_LE(target->position().magnitude(), 3.0f + 1e-4f);
        }
        Release();
        EXPECT_EQ(placement->isSnappedToWall, c.snaps);
        if (c.snaps) ExpectNear(target->position(), Vector3(c.face - 0.05f, 0, 0));
        Mode(ModeType::CharController);
        Object::Destroy(wall->gameObject());
        t.Frames(1);
    }
}

TEST_F(Placement, LeavingTheModeRestoresTheCameraAndUnsnaps) {
    WallX("Wall", 1.9f);
    EnterAt(Vector3(1.35f, 0, 0));
    ASSERT_TRUE(placement->isSnappedToWall);
    EXPECT_TRUE(placement->activate);
    for (ModeType leave : {ModeType::CharController, ModeType::CharPaint}) {
        SCOPED_TRACE(ModeTypeName(leave));
        Mode(ModeType::CharPlacement);
        Mode(leave);
        EXPECT_FALSE(placement->activate);
        EXPECT_FALSE(placement->isSnappedToWall);
        // Leaving the mode starts the same 0.5 s hold-off as Escape.
        EXPECT_FLOAT_EQ(placement->unsnapTimer, 0.5f);
        ExpectNear(vcam->transform()->localPosition(), Vector3(1, 2, 3));
        // Inactive: drags do nothing.
        const Vector3 before = target->position();
        Drag(Vector2(-100, 0), 3);
        ExpectNear(target->position(), before);
    }
}

TEST_F(Placement, DragHeldAcrossLeavingTheModeDoesNotCarryOver) {
    EnterAt(Vector3(0, 0, 0));
    Press();
    Move(Vector2(100, 0));
    ExpectNear(target->position(), Vector3(kStep100, 0, 0));
    // The finger is still down here. Leaving the mode must end the drag and send its closing event
    // at once, because the later release comes too late to do so.
    Mode(ModeType::CharController);
    EXPECT_FALSE(placement->isDragging());
    EXPECT_EQ(dragEvents, (std::vector<bool>{true, false}));
    Move(Vector2(500, 0)); // the finger moves on while the mode is off
    Mode(ModeType::CharPlacement);
    Move(Vector2(100, 0), 3); // its beginning was not seen: nothing moves
    ExpectNear(target->position(), Vector3(kStep100, 0, 0));
    Release();
    // The release after re-entry belongs to a drag that has already been closed, so it must not
    // send a second end event.
    EXPECT_EQ(dragEvents, (std::vector<bool>{true, false}));
}

TEST(WallSnapper, PlacesTheObjectAgainstTheWallFront) {
    test::TestEngine t;
    auto boxRenderer = [](const char* name, const Vector3& size) {
        GameObject* go = GameObject::Create(name);
        auto mesh = std::make_shared<Mesh>();
        const Vector3 h = size * 0.5f;
        // Two opposite corners are enough to give the mesh its extents. The single triangle uses
        // them with one repeated, so it has no area.
        mesh->vertices = {Vector3(-h.x, -h.y, -h.z), Vector3(h.x, h.y, h.z)};
        mesh->indices = {0, 1, 0};
        mesh->MarkChanged();
        go->AddComponent<MeshFilter>()->mesh = mesh;
        go->AddComponent<MeshRenderer>();
        return go;
    };
    GameObject* wall = boxRenderer("Wall", Vector3(4, 2, 0.2f));
    wall->transform()->SetPosition(Vector3(1, 1, 5));
    GameObject* object = boxRenderer("Poster", Vector3(1, 1, 0.1f));
    Log::Capture log;
    {
        Engine::BuildScope scope;
        auto* snapper = GameObject::Create("Snapper")->AddComponent<WallSnapper>();
        snapper->objectToSnap = object->transform();
        snapper->wall = wall->transform();
        // This one's wall has no renderer, so it should log the message once and leave the poster
        // where the other snapper puts it.
        auto* broken = GameObject::Create("Broken")->AddComponent<WallSnapper>();
        broken->objectToSnap = object->transform();
        broken->wall = GameObject::Create("Bare")->transform();
    }
    t.Frames(1);
    // The poster takes the wall's x and y. In depth it clears the wall's centre by half of each
    // thickness, 0.1 + 0.05, so it touches the +z side at 5.15 and is turned to face the wall.
    ExpectNear(object->transform()->position(), Vector3(1, 1, 5 + 0.1f + 0.05f));
    ExpectNear(object->transform()->forward(), Vector3(0, 0, -1));
    EXPECT_EQ(log.Count("Wall or Object is missing a Renderer."), 1);
}

} // namespace
} // namespace hideout
