/*
 * Builds the match's on-screen interface in code. BuildMatchInterface makes one canvas with a
 * GameCanvas on it, then passes that GameCanvas through the builders; each adds a group of nodes,
 * hooks its buttons to handlers and stores in GameCanvas the objects it will need during play.
 * What belongs to a later moment, such as the pose panel, the hint, the paint tools and the end
 * panels, is built whole and left inactive. The match's objects are read while building, so
 * player, camera, seekers, paint object and score have to be in place before the call. The orbit
 * camera is set up here too, because its drag controller lives on the same canvas, while the
 * turn-your-phone screen gets a canvas of its own.
 */
#include "scenes/match/MatchInterface.h"

#include <cmath>
#include <string>

#include "ads/banners/HideBanner.h"
#include "ads/natives/NativeAdsController.h"
#include "cameras/CameraFraming.h"
#include "cameras/OrbitCameraDragController.h"
#include "flow/BrushIndicator.h"
#include "flow/GameCanvas.h"
#include "flow/GameTimer.h"
#include "flow/HideMeter.h"
#include "flow/PortraitPause.h"
#include "flow/SeekerAlertMarks.h"
#include "match/CameraTrackpad.h"
#include "match/FadingJoystick.h"
#include "match/HideScore.h"
#include "match/JoystickTouchTracker.h"
#include "match/PlayerInputs.h"
#include "match/PoseButton.h"
#include "match/ThirdPersonController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/camera/OrbitalFollow.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/paint/PaintBrush.h"
#include "platform/ui/GamepadShortcut.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OrientedPlacement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiTheme.h"
#include "scenes/AssetPath.h"
#include "scenes/GameLayers.h"
#include "scenes/match/MatchScene.h"
#include "scenes/menus/PauseMenuSetup.h"
#include "seekers/EnemyAI.h"

namespace hideout {

namespace {

using Style = UiFactory::ButtonStyle;

// Glyphs of the DejaVu fonts.
// Closer than this the orbit camera would look into the back of the head.
constexpr float kOrbitMinDistance = 1.6f;

// The glyphs are spelled as UTF-8 byte escapes, so the strings do not depend on the encoding the
// compiler assumes for this source file.
constexpr const char* kGlyphJump = "\xE2\x87\xA7";   // upwards white arrow
constexpr const char* kGlyphRun = "\xC2\xBB";        // double chevron
constexpr const char* kGlyphReplay = "\xE2\x86\xBB"; // clockwise open circle arrow
constexpr const char* kGlyphHome = "\xE2\x8C\x82";   // house
constexpr const char* kGlyphStar = "\xE2\x98\x85";
constexpr const char* kGlyphCross = "\xE2\x9C\x95";

// The component must not be null, and callers use the result without a test, so this is meant for
// interface objects that have a RectTransform.
RectTransform* RectOf(Component* c) { return RectTransform::Of(c->gameObject()); }

// Finds the text by the child name "Label". RoundButton names its second text "Caption", which
// keeps the two apart. Returns null when there is no such child, so callers test the result.
Text* LabelOf(Button* b) {
    Transform* label = b->transform()->Find("Label");
    return label ? label->gameObject()->GetComponent<Text>() : nullptr;
}

// A round button with a big glyph and a small caption under it.
Button* RoundButton(Transform* parent, const std::string& name, const char* glyph, const std::string& caption, Style style,
                    float diameter) {
    // The glyph goes in as the button's ordinary label, which is why LabelOf finds it again below
    // to size and lift it.
    Button* b = UiFactory::Button(parent, name, glyph, style);
    RectTransform* rt = RectOf(b);
    rt->sizeDelta = Vector2(diameter, diameter);
    if (auto* img = b->GetComponent<Image>()) {
        // Half the side as corner radius turns the square into a circle: a diameter of 220 gives
        // 110.
        img->cornerRadius = diameter * 0.5f;
        img->outlineWidth = 4.0f;
        img->outlineColor = Color(1, 1, 1, 0.35f);
    }
    if (Text* t = LabelOf(b)) {
        // The glyph shrinks a little when it shares the button with a caption: at a diameter of
        // 220 it is 88 with one and about 101 without.
        t->fontSize = diameter * (caption.empty() ? 0.46f : 0.40f);
        // Raising only the lower edge moves the centred glyph up and leaves room for the caption.
        // At 220 the edge rises by 39.6; without a caption it stays at 0 and the glyph sits in the
        // middle.
        t->rectTransform()->SetOffsetMin(Vector2(0, caption.empty() ? 0 : diameter * 0.18f));
    }
    if (!caption.empty()) {
        Text* c = UiFactory::Label(b->transform(), "Caption", caption, diameter * 0.15f, TextAnchor::MiddleCenter, true);
        // Anchored to both lower corners, so a width of 0 means the full width of the button. At a
        // diameter of 220 the caption starts 30.8 above the bottom, is 48.4 high and has a font
        // size of 33.
        c->rectTransform()->Place(Vector2(0, 0), Vector2(1, 0), Vector2(0, diameter * 0.14f), Vector2(0, diameter * 0.22f),
                                  Vector2(0.5f, 0));
        // Keeps the caption out of raycasts, so a press on the word lands on the button beneath
        // it.
        c->raycastTarget = false;
    }
    return b;
}

// A pill button: text label, themed colour.
Button* PillButton(Transform* parent, const std::string& name, const std::string& label, Style style, Vector2 size,
                   float fontSize = UiTheme::bodySize) {
    // Callers that go on to call Place give the size a second time, and that one wins for the
    // rectangle. The corner radius below still comes from the size passed here, so the two have to
    // be changed together.
    Button* b = UiFactory::Button(parent, name, label, style);
    RectOf(b)->sizeDelta = size;
    if (auto* img = b->GetComponent<Image>()) {
        // Half the height rounds the short ends completely: a button 110 high gets a radius of 55.
        img->cornerRadius = size.y * 0.5f;
        img->outlineWidth = 3.0f;
        img->outlineColor = Color(1, 1, 1, 0.30f);
    }
    if (Text* t = LabelOf(b)) t->fontSize = fontSize;
    return b;
}

} // namespace

// The stick: ring, knob, fading and finger tracking.
FadingJoystick* BuildJoystick(Transform* parent, const std::string& name) {
    // This function stands outside the unnamed namespace because SetupColorPicker calls it as
    // well, for the paint stick on the picker's canvas. It only builds and returns the stick;
    // connecting it to whatever reads it is left to the caller.
    const float size = 340.0f;
    RectTransform* rt = UiFactory::Node(parent, name);
    rt->Place(Vector2(0, 0), Vector2(90, 80), Vector2(size, size));
    Image* ring = rt->gameObject()->AddComponent<Image>();
    ring->color = Color(0.05f, 0.07f, 0.12f, 0.40f);
    ring->cornerRadius = size * 0.5f;
    ring->outlineWidth = 6.0f;
    ring->outlineColor = Color(1, 1, 1, 0.55f);
    RectTransform* handle = UiFactory::Node(rt->transform(), "Handle");
    // The knob is 0.40 of the ring, 136 across, and its corner radius of 0.20 of the ring is 68,
    // exactly half of that. The two factors must keep this ratio for the knob to stay round.
    handle->sizeDelta = Vector2(size, size) * 0.40f;
    Image* knob = handle->gameObject()->AddComponent<Image>();
    knob->color = Color(1, 1, 1, 0.95f);
    knob->cornerRadius = size * 0.20f;
    knob->gradient = 0.16f;
    knob->shadowColor = UiTheme::shadow;
    knob->shadowSoftness = 16;
    // Touches pass through the knob to the ring, whose object carries both the stick and the touch
    // tracker.
    knob->raycastTarget = false;
    auto* stick = rt->gameObject()->AddComponent<FadingJoystick>();
    stick->background = rt;
    stick->handle = handle;
    rt->gameObject()->AddComponent<JoystickTouchTracker>();
    return stick;
}

namespace {

// A dark scrim over the screen with a centred card: title, line, replay and home.
GameObject* BuildEndPanel(Transform* parent, GameCanvas* canvas, const std::string& name, const std::string& prefix,
                          const std::string& title, const std::string& line, const Color& accent) {
    // Both outcomes share this layout. The prefix goes into the button names, which keeps the two
    // panels' buttons apart, and it also picks the mark shown under the title.
    RectTransform* root = UiFactory::Node(parent, name);
    root->Stretch();
    Image* scrim = root->gameObject()->AddComponent<Image>();
    scrim->color = UiTheme::scrim;
    root->gameObject()->AddComponent<NativeAdsController>();

    Image* card = UiFactory::Panel(root->transform(), "Card", UiTheme::panelSolid);
    RectTransform* crt = card->rectTransform();
    // Right of the native banner the panel asks for (bottom left, at most 40 % of the screen wide).
    crt->sizeDelta = Vector2(820, 600);
    // This is the landscape place. The portrait callback below replaces anchor and offset but
    // reads sizeDelta back, so the size set above serves both orientations.
    crt->anchoredPosition = Vector2(545, 0);
    // Upright, above it in the top half, leaving the hider in the middle of the screen to be seen.
    OrientedPlacement::Portrait(crt, [](RectTransform& r) { r.Place(Vector2(0.5f, 1), Vector2(0, -170), r.sizeDelta); });
    card->outlineWidth = 4.0f;
    card->outlineColor = Color(accent.r, accent.g, accent.b, 0.85f);

    RectTransform* ribbon = UiFactory::Node(card->transform(), "Ribbon");
    // The positive offset lifts the ribbon over the card's top edge, so it straddles the border
    // instead of lying inside the card.
    ribbon->Place(Vector2(0.5f, 1), Vector2(0, 60), Vector2(640, 150));
    Image* ribbonImage = ribbon->gameObject()->AddComponent<Image>();
    ribbonImage->color = accent;
    ribbonImage->cornerRadius = 75;
    ribbonImage->gradient = UiTheme::gradient;
    ribbonImage->shadowColor = UiTheme::shadow;
    ribbonImage->shadowSoftness = 18;
    Text* t = UiFactory::Label(ribbon->transform(), "Title", title, 84, TextAnchor::MiddleCenter, true);
    t->rectTransform()->Stretch();
    t->wrap = false;

    Text* stars = UiFactory::Label(card->transform(), "Stars", "", 90, TextAnchor::MiddleCenter, true);
    stars->rectTransform()->Place(Vector2(0.5f, 1), Vector2(0, -120), Vector2(700, 120));
    // The exact text "Win" selects three stars in the accent colour; any other prefix gets a
    // single cross in the danger colour. Renaming the prefix therefore changes more than the
    // button names.
    if (prefix == "Win") {
        stars->SetText(std::string(kGlyphStar) + " " + kGlyphStar + " " + kGlyphStar);
        stars->color = UiTheme::accent;
    } else {
        stars->SetText(kGlyphCross);
        stars->color = UiTheme::danger;
    }

    Text* msg = UiFactory::Label(card->transform(), "Message", line, UiTheme::bodySize + 4, TextAnchor::MiddleCenter);
    msg->rectTransform()->Place(Vector2(0.5f, 1), Vector2(0, -255), Vector2(760, 90));
    msg->color = UiTheme::textMuted;

    Button* replay = PillButton(card->transform(), prefix + "ReplayButton", std::string(kGlyphReplay) + "  Replay",
                                Style::Success, Vector2(350, 130), 46);
    // The two buttons mirror each other about the card's middle: their offsets are 370 apart and
    // each is 350 wide, which leaves a gap of 20.
    RectOf(replay)->Place(Vector2(0.5f, 0), Vector2(-185, 60), Vector2(350, 130));
    replay->onClick.Subscribe(canvas, &GameCanvas::OnClick_Replay);
    Button* home = PillButton(card->transform(), prefix + "HomeButton", std::string(kGlyphHome) + "  Home", Style::Secondary,
                              Vector2(350, 130), 46);
    RectOf(home)->Place(Vector2(0.5f, 0), Vector2(185, 60), Vector2(350, 130));
    home->onClick.Subscribe(canvas, &GameCanvas::OnClick_Home);
    // These pad buttons serve other controls too: A is also jump, Start is also pause, and B is
    // also Back, STAND and the close button of the pose panel. Check those before moving a
    // shortcut.
    GamepadShortcut::Add(replay, GamepadButton::A, GamepadButton::Start);
    GamepadShortcut::Add(home, GamepadButton::B);

    // Switched off only after everything is in place. The caller keeps the returned object in
    // GameCanvas, which is how the panel can be reached when the match ends.
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

// Two rounded bars: the pause sign.
void PauseGlyph(Transform* parent) {
    for (int i = 0; i < 2; ++i) {
        RectTransform* bar = UiFactory::Node(parent, i == 0 ? "BarLeft" : "BarRight");
        bar->sizeDelta = Vector2(14, 44);
        // The bars are 14 wide with centres 24 apart, so 10 units stay open between them.
        bar->anchoredPosition = Vector2(i == 0 ? -12.0f : 12.0f, 0);
        Image* img = bar->gameObject()->AddComponent<Image>();
        img->color = Color::white();
        img->cornerRadius = 5;
        // The bars lie over the pause button and must not catch the press meant for it.
        img->raycastTarget = false;
    }
}

// The third-person camera orbits the character: the orbit replaces the fixed follow offset at
// the same distance and height, and trackpad drags turn it.
void SetupOrbitCamera(MatchObjects& m, GameObject* canvasObject) {
    VirtualCamera* cam = m.thirdPersonCamera;
    // Without a third-person camera nothing is set up, and the canvas gets no drag controller
    // either.
    if (!cam) return;
    auto* orbit = cam->GetComponent<OrbitalFollow>();
    // An orbit already on the camera is reused and its settings are overwritten below; a second
    // one is not added.
    if (!orbit) orbit = cam->gameObject()->AddComponent<OrbitalFollow>();
    // The fixed offset is turned into a distance and a pitch. An offset of (0, 3, -4) has a
    // horizontal length of 4, so the radius becomes 5 and the pitch atan2(3, 4), about 36.9
    // degrees. Only these two values are carried over; the compass direction of the offset is not.
    const Vector3 offset = cam->followOffset;
    const float back = Mathf::Sqrt(offset.x * offset.x + offset.z * offset.z);
    orbit->target = cam->follow;
    // The lower bound of 1 keeps the orbit from collapsing onto the target when the follow offset
    // is zero or very short.
    orbit->radius = Mathf::Max(1.0f, offset.magnitude());
    orbit->vertical.value = Mathf::Atan2(offset.y, back) * Mathf::Rad2Deg;
    // These are the limits of the orbit's own axis. The drag controller gets the narrower range of
    // -20 to 60 further down, so widening one does not widen the other.
    orbit->vertical.minValue = -70.0f;
    orbit->vertical.maxValue = 70.0f;
    // Walls and props between the character and the camera pull the camera in, keeping the whole
    // near plane clear of them on the widest screens; in a room too tight for that to leave it a
    // view of the character, it rises to look down on it. The blends into it (after the opening
    // flyover, out of placement and paint) keep to the same rule on their way.
    if (!cam->collisionResolver) {
        // Each layer number becomes one bit of the mask. SetupColorPicker gives the paint camera
        // the same four layers, so a new layer of solid scenery has to be added in both places for
        // the two cameras to treat it alike. The enclosing test also covers blendResolver: a
        // camera that comes with its own collision resolver gets neither of the two below.
        const uint32_t blockers = (1u << GameLayers::Default) | (1u << GameLayers::Ground) | (1u << GameLayers::Wall) |
                                  (1u << GameLayers::HidingObjects);
        // Worked out at each call instead of once, so the probe follows changes in the screen's
        // aspect or the field of view. With no main camera it falls back to a fixed radius.
        auto radius = [] {
            const Camera* main = Camera::main();
            return main ? CameraFraming::ProbeRadiusFor(main->nearClipPlane, main->fieldOfView, main->aspect())
                        : CameraFraming::kProbeRadius;
        };
        // Captures by value, because the resolver is stored on the camera and runs long after this
        // function's locals are gone; capturing them by reference would leave it reading dead
        // variables.
        cam->collisionResolver = [=](const Vector3& from, const Vector3& to) {
            return CameraFraming::Orbit(from, to, blockers, kOrbitMinDistance, radius());
        };
        // Blends take the same blockers and probe radius but no minimum distance.
        cam->blendResolver = [=](const Vector3& from, const Vector3& to) {
            return CameraFraming::Glide(from, to, blockers, radius());
        };
    }
    // The controller sits on the canvas object, not on the camera, and is given the camera and its
    // orbit explicitly.
    auto* drag = canvasObject->AddComponent<OrbitCameraDragController>();
    drag->orbitCamera = cam;
    drag->orbitalFollow = orbit;
    drag->minVertical = -20.0f;
    drag->maxVertical = 60.0f;
    // Optional: with no player the field keeps its default and the rest of the camera set-up still
    // holds.
    if (m.player) drag->startBehind = m.player->transform();
}

// Character controls over the whole screen: free screen is the camera trackpad (so it goes
// away with them, leaving the pointer to the placement and paint views), jump and run sit
// bottom right.
void BuildCharacterControls(Transform* root, GameCanvas* gc, MatchObjects& m) {
    RectTransform* controls = UiFactory::Node(root, "CharacterControls");
    controls->Stretch();
    // The whole group is handed over, trackpad and PlayerInputs included, so switching this one
    // object takes every character control with it.
    gc->charControllerUI = controls->gameObject();
    // The pad fills the screen, so it is made before the buttons: jump and run come after it in
    // the hierarchy and lie over it.
    RectTransform* pad = UiFactory::Node(controls->transform(), "CameraTrackpad");
    pad->Stretch();
    Image* padImage = pad->gameObject()->AddComponent<Image>();
    // Fully transparent, yet its raycasts are not switched off as they are for the decorations
    // here: the image gives the invisible pad an area that can be touched.
    padImage->color = Color::clear();
    pad->gameObject()->AddComponent<CameraTrackpad>();
    auto* inputs = controls->gameObject()->AddComponent<PlayerInputs>();
    inputs->_controller = m.player;
    Button* jump = RoundButton(controls->transform(), "JumpButton", kGlyphJump, "JUMP", Style::Primary, 220);
    // Covers 60 to 280 units from the right edge. The run button starts at 310, which leaves 30
    // between them, and the pose button above is placed by the same figures.
    RectOf(jump)->Place(Vector2(1, 0), Vector2(-60, 60), Vector2(220, 220));
    jump->onClick.Subscribe(inputs, &PlayerInputs::OnClick_Jump);
    GamepadShortcut::Add(jump, GamepadButton::A);
    Button* run = RoundButton(controls->transform(), "RunButton", kGlyphRun, "RUN", Style::Neutral, 170);
    RectOf(run)->Place(Vector2(1, 0), Vector2(-310, 70), Vector2(170, 170));
    run->onClick.Subscribe(inputs, &PlayerInputs::OnClick_RunToggle);
    GamepadShortcut::Add(run, GamepadButton::RightShoulder, GamepadButton::LeftStick);
    // The neutral style is replaced by a white face, and the image is handed to PlayerInputs
    // together with the colour for the active state.
    if (auto* runImage = run->GetComponent<Image>()) {
        runImage->color = Color::white();
        inputs->runBtnImage = runImage;
        inputs->runBtnActiveColor = UiTheme::success;
        // Light text would vanish on the white face, so glyph and caption both go dark and the
        // glyph's shadow is cleared.
        if (Text* t = LabelOf(run)) t->color = UiTheme::textDark;
        if (Transform* c = run->transform()->Find("Caption"))
            if (auto* ct = c->gameObject()->GetComponent<Text>()) ct->color = UiTheme::textDark;
        if (Text* t = LabelOf(run)) t->shadowColor = Color::clear();
    }
}

// The hide meter, under the countdown: the hide score as a bar and in per cent.
void BuildHideMeter(Transform* top, const MatchObjects& m) {
    Image* meter = UiFactory::Panel(top, "HideMeter");
    // The timer panel above ends at 28 + 124 = 152, so starting at 160 leaves 8 units between
    // them. As a child of the strip the meter disappears along with it.
    meter->rectTransform()->Place(Vector2(0.5f, 1), Vector2(0, -160), Vector2(300, 52));
    meter->cornerRadius = 26;
    meter->raycastTarget = false;
    RectTransform* track = UiFactory::Node(meter->transform(), "Track");
    // Stretched between the meter's sides, so the negative width is an inset: 300 - 28 leaves a
    // track of 272, with 14 free on each side.
    track->Place(Vector2(0, 0.5f), Vector2(1, 0.5f), Vector2(0, 0), Vector2(-28, 14), Vector2(0.5f, 0.5f));
    // Replaces the zero offset just given and drops the track below the middle, which frees the
    // upper part of the panel for the label.
    track->anchoredPosition = Vector2(0, -12);
    Image* trackImage = track->gameObject()->AddComponent<Image>();
    trackImage->color = Color(1, 1, 1, 0.18f);
    trackImage->cornerRadius = 7;
    trackImage->raycastTarget = false;
    RectTransform* bar = UiFactory::Node(track->transform(), "Fill");
    bar->Stretch();
    Image* fill = bar->gameObject()->AddComponent<Image>();
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = Image::Left;
    // Starts empty, in step with the "HIDDEN 0%" text, so bar and label agree before the first
    // update.
    fill->fillAmount = 0;
    fill->cornerRadius = 7;
    fill->raycastTarget = false;
    Text* label = UiFactory::Label(meter->transform(), "HideMeterText", "HIDDEN 0%", 22, TextAnchor::MiddleCenter, true);
    label->rectTransform()->Place(Vector2(0.5f, 1), Vector2(0, -2), Vector2(280, 30));
    label->raycastTarget = false;
    auto* hide = meter->gameObject()->AddComponent<HideMeter>();
    hide->hideScore = m.hideScore;
    hide->fill = fill;
    hide->label = label;
}

// Marks over the seekers that are after the player, beneath every control.
void BuildSeekerMarks(Transform* root, const MatchObjects& m) {
    RectTransform* area = UiFactory::Node(root, "SeekerMarks");
    area->Stretch();
    auto* marks = area->gameObject()->AddComponent<SeekerAlertMarks>();
    auto* source = area->gameObject()->AddComponent<AudioSource>();
    // The source shares its object with the marks and must stay silent until one of them needs it,
    // not sound when the match opens.
    source->playOnAwake = false;
    marks->audioSource = source;
    // When the sound file is not found the clip is left unset, and the marks are still built.
    if (auto path = AssetPath("sounds/alert.wav")) marks->alertClip = AudioClip::Load(*path);
    // Only seekers already in the list are registered; one added to the match after this call gets
    // no mark from here.
    for (EnemyAI* seeker : m.seekers) marks->Add(seeker);
}

// Top strip: countdown, hide meter and pause. Hiding it at the end also stops the countdown.
void BuildTopStrip(Transform* root, GameCanvas* gc, const MatchObjects& m) {
    RectTransform* top = UiFactory::Node(root, "TopArea");
    // Anchored to both top corners, so the strip spans the screen at any width and is 180 high.
    top->Place(Vector2(0, 1), Vector2(1, 1), Vector2(0, 0), Vector2(0, 180), Vector2(0.5f, 1));
    gc->topArea = top->gameObject();

    Image* timerPanel = UiFactory::Panel(top->transform(), "TimerPanel");
    timerPanel->rectTransform()->Place(Vector2(0.5f, 1), Vector2(0, -28), Vector2(300, 124));
    timerPanel->cornerRadius = 62;
    Text* caption = UiFactory::Label(timerPanel->transform(), "TimerCaption", "HIDE FOR", 24, TextAnchor::MiddleCenter, true);
    caption->rectTransform()->Place(Vector2(0.5f, 1), Vector2(0, -8), Vector2(260, 32));
    caption->color = UiTheme::textMuted;
    Text* timerText = UiFactory::Label(timerPanel->transform(), "TimerText", "02:00", 64, TextAnchor::MiddleCenter, true);
    timerText->rectTransform()->Place(Vector2(0.5f, 0), Vector2(0, 4), Vector2(280, 80));
    timerText->wrap = false;
    // The timer component sits on the strip itself, not on the timer panel. That ties the
    // countdown to the object GameCanvas holds as topArea.
    auto* countdown = top->gameObject()->AddComponent<GameTimer>();
    countdown->timer = timerText;
    countdown->normalColor = Color(0.45f, 1.0f, 0.55f, 1.0f);
    countdown->warningColor = Color(1.0f, 0.32f, 0.32f, 1.0f);

    // Made without glyph or caption; the sign is drawn from two plain images and needs no
    // character from the font.
    Button* pause = RoundButton(top->transform(), "PauseButton", "", "", Style::Neutral, 120);
    RectOf(pause)->Place(Vector2(1, 1), Vector2(-40, -30), Vector2(120, 120));
    PauseGlyph(pause->transform());
    pause->onClick.Subscribe(gc, &GameCanvas::OnClick_PauseBtn);
    GamepadShortcut::Add(pause, GamepadButton::Start);
    BuildHideMeter(top->transform(), m);
}

// Mode buttons, top left: placement, paint and the way back to the character.
void BuildModeButtons(Transform* root, GameCanvas* gc) {
    RectTransform* modes = UiFactory::Node(root, "ModeButtons");
    modes->Place(Vector2(0, 1), Vector2(40, -30), Vector2(620, 120));
    // The group hangs from the canvas root and not from the top strip, so it can be shown or
    // hidden independently of the countdown.
    gc->modeBtnUI = modes->gameObject();
    Button* placement = PillButton(modes->transform(), "PlacementButton", "Place", Style::Secondary, Vector2(290, 110));
    RectOf(placement)->Place(Vector2(0, 0.5f), Vector2(0, 0), Vector2(290, 110));
    placement->onClick.Subscribe(gc, &GameCanvas::OnClick_PlacementBtn);
    Button* paint = PillButton(modes->transform(), "PaintButton", "Paint", Style::Primary, Vector2(290, 110));
    // The offset is the first button's width plus a gap: 290 + 20 = 310.
    RectOf(paint)->Place(Vector2(0, 0.5f), Vector2(310, 0), Vector2(290, 110));
    paint->onClick.Subscribe(gc, &GameCanvas::OnClick_PaintBtn);
    Button* leave = PillButton(modes->transform(), "LeaveButton", "\xE2\x97\x80  Back", Style::Neutral, Vector2(290, 110));
    // Takes the very place of the placement button, so the two must not be visible together. All
    // three buttons are left active here and handed to GameCanvas below.
    RectOf(leave)->Place(Vector2(0, 0.5f), Vector2(0, 0), Vector2(290, 110));
    leave->onClick.Subscribe(gc, &GameCanvas::OnClick_LeaveBtn);
    GamepadShortcut::Add(placement, GamepadButton::X);
    GamepadShortcut::Add(paint, GamepadButton::LeftShoulder);
    GamepadShortcut::Add(leave, GamepadButton::B);
    gc->placementBtn = placement;
    gc->paintBtn = paint;
    gc->leaveBtn = leave;
}

// Pose button and the exit-pose button in its place, above the jump button.
void BuildPoseControls(Transform* root, GameCanvas* gc) {
    Button* poseButton = RoundButton(root, "PoseButton", "\xE2\x98\xBA", "POSE", Style::Secondary, 170);
    // Centred over the jump button: 85 + 170 / 2 and 60 + 220 / 2 both come to 170 from the right
    // edge. Jump reaches up to 60 + 220 = 280, so starting at 320 leaves 40 between them.
    RectOf(poseButton)->Place(Vector2(1, 0), Vector2(-85, 320), Vector2(170, 170));
    poseButton->onClick.Subscribe(gc, &GameCanvas::OnClick_PosesBtn);
    gc->poseBtn = poseButton->gameObject();
    Button* exitPose = RoundButton(root, "ExitPoseButton", kGlyphCross, "STAND", Style::Danger, 170);
    RectOf(exitPose)->Place(Vector2(1, 0), Vector2(-85, 320), Vector2(170, 170));
    exitPose->onClick.Subscribe(gc, &GameCanvas::OnClick_ExitPose);
    GamepadShortcut::Add(poseButton, GamepadButton::Y);
    // Y serves both buttons, as they share one place on screen. The exit button starts inactive,
    // so at first only the pose button is there to answer.
    GamepadShortcut::Add(exitPose, GamepadButton::Y, GamepadButton::B);
    exitPose->gameObject()->SetActive(false);
    gc->exitPoseBtn = exitPose->gameObject();

    // The pose panel: four poses and a close button.
    Image* poses = UiFactory::Panel(root, "PosesPanel");
    poses->rectTransform()->Place(Vector2(1, 0), Vector2(-50, 50), Vector2(760, 560));
    Text* posesTitle =
        UiFactory::Label(poses->transform(), "Title", "Strike a pose", UiTheme::headingSize, TextAnchor::MiddleLeft, true);
    posesTitle->rectTransform()->Place(Vector2(0, 1), Vector2(44, -30), Vector2(560, 70));
    const char* poseNames[] = {"Ball", "Statue", "Wall", "Floor"};
    const Style poseStyles[] = {Style::Primary, Style::Secondary, Style::Success, Style::Danger};
    // The loop count must match the length of both arrays above.
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        Button* b =
            PillButton(poses->transform(), "Pose" + n + "Button", n + "  " + poseNames[i], poseStyles[i], Vector2(320, 150), 44);
        // A grid of two columns and two rows, filled row by row; i / 2 is an integer division. For
        // i = 3 this gives x = 44 + 352 = 396 and y = -128 - 190 = -318. The steps leave gaps of
        // 32 across and 40 down between buttons of 320 by 150.
        RectOf(b)->Place(Vector2(0, 1), Vector2(44.0f + (i % 2) * 352.0f, -128.0f - (i / 2) * 190.0f), Vector2(320, 150));
        // PillButton gave these a radius of 75, half their height; the theme's button radius
        // replaces it.
        b->GetComponent<Image>()->cornerRadius = UiTheme::buttonRadius;
        auto* pb = b->gameObject()->AddComponent<PoseButton>();
        // Pose numbers run from 1 to 4, the same as on the labels and in the button names, not
        // from 0 like the arrays.
        pb->poseIndex = i + 1;
        // The number is read from the component at the moment of the press, not copied in the
        // loop, so changing poseIndex later changes what the button asks for.
        b->onClick.Subscribe(pb, pb, [pb] { pb->OnClick_PoseBtn(pb->poseIndex); });
    }
    Button* closePoses = RoundButton(poses->transform(), "ClosePosesButton", kGlyphCross, "", Style::Neutral, 84);
    RectOf(closePoses)->Place(Vector2(1, 1), Vector2(-28, -22), Vector2(84, 84));
    // The same handler as the button that opens the panel, so it has to serve both opening and
    // closing.
    closePoses->onClick.Subscribe(gc, &GameCanvas::OnClick_PosesBtn);
    GamepadShortcut::Add(closePoses, GamepadButton::B, GamepadButton::Y);
    poses->gameObject()->SetActive(false);
    gc->posesPanel = poses->gameObject();
}

// Placement hint, at the bottom between the stick's place and the picker's: an idle task started in
// placement mode may still show it after the player went on to paint.
void BuildPlacementHint(Transform* root, GameCanvas* gc) {
    Image* hint = UiFactory::Panel(root, "PlacementHint");
    hint->rectTransform()->Place(Vector2(0.5f, 0), Vector2(-195, 70), Vector2(640, 120));
    hint->cornerRadius = 60;
    // The hint asks for a drag, so neither panel nor text may catch the pointer; a drag that
    // starts on top of them has to reach the view below.
    hint->raycastTarget = false;
    Text* hintText = UiFactory::Label(hint->transform(), "Text", "Drag to move your hider against a wall", UiTheme::bodySize,
                                      TextAnchor::MiddleCenter, true);
    hintText->rectTransform()->Stretch(10);
    hintText->raycastTarget = false;
    hint->gameObject()->SetActive(false);
    gc->placementTutorial = hint->gameObject();
}

// Paint-mode indicators, left edge: the eyedropper's state and the brush.
void BuildPaintTools(Transform* root, GameCanvas* gc, MatchObjects& m) {
    RectTransform* tools = UiFactory::Node(root, "PaintTools");
    // The two indicators are 130 high and hang from the group's top and bottom, which leaves 40 of
    // its 300 units between them.
    tools->Place(Vector2(0, 0.5f), Vector2(40, 60), Vector2(140, 300)); // above the paint stick
    gc->paintToolsUI = tools->gameObject();
    RectTransform* dropper = UiFactory::Node(tools->transform(), "EyedropperIndicator");
    dropper->Place(Vector2(0.5f, 1), Vector2(0, 0), Vector2(130, 130));
    Image* dropperImage = dropper->gameObject()->AddComponent<Image>();
    dropperImage->color = UiTheme::secondary;
    dropperImage->cornerRadius = 65;
    dropperImage->gradient = UiTheme::gradient;
    dropperImage->outlineWidth = 4;
    dropperImage->outlineColor = Color(1, 1, 1, 0.35f);
    // An indicator only: it is built without a Button and takes no raycasts. The button that
    // toggles the eyedropper belongs to the picker window.
    dropperImage->raycastTarget = false;
    // The glyph comes from GameCanvas, so the icon starts with the one that object uses and not
    // with a second copy kept here.
    Text* dropperIcon = UiFactory::Label(dropper->transform(), "Icon", gc->dropperGlyph, 64, TextAnchor::MiddleCenter, true);
    dropperIcon->rectTransform()->Stretch();
    dropperIcon->raycastTarget = false;
    gc->dropperBtn = dropper->gameObject();
    gc->droperImage = dropperImage;
    gc->droperIcon = dropperIcon;
    RectTransform* brush = UiFactory::Node(tools->transform(), "BrushIndicator");
    brush->Place(Vector2(0.5f, 0), Vector2(0, 0), Vector2(130, 130));
    Image* brushImage = brush->gameObject()->AddComponent<Image>();
    brushImage->color = UiTheme::panelRaised;
    brushImage->cornerRadius = 70;
    brushImage->outlineWidth = 5;
    brushImage->outlineColor = UiTheme::accent;
    brushImage->raycastTarget = false;
    Text* brushGlyph = UiFactory::Label(brush->transform(), "Glyph", "\xE2\x97\x8F", 72, TextAnchor::MiddleCenter);
    brushGlyph->rectTransform()->Stretch();
    brushGlyph->color = UiTheme::accent;
    brushGlyph->raycastTarget = false;
    auto* indicator = brush->gameObject()->AddComponent<BrushIndicator>();
    indicator->swatch = brushGlyph;
    // Without a paint object the indicator is built all the same, with its brush field left at the
    // default.
    if (m.paintComponent) indicator->brush = m.paintComponent->GetComponent<PaintBrush>();
    tools->gameObject()->SetActive(false);
}

// End of the match: the cover after a death, the death and the win panels.
void BuildEndPanels(Transform* root, GameCanvas* gc) {
    // Made before the two panels so that it comes earlier in the hierarchy and does not cover
    // them.
    RectTransform* blackout = UiFactory::Node(root, "Blackout");
    blackout->Stretch();
    Image* blackoutImage = blackout->gameObject()->AddComponent<Image>();
    blackoutImage->color = Color(0, 0, 0, 0.55f);
    blackout->gameObject()->SetActive(false);
    gc->blackoutScreen = blackout->gameObject();
    gc->deathPanel =
        BuildEndPanel(root, gc, "DeathPanel", "Death", "CAUGHT!", "A seeker spotted you. Try another hideout!", UiTheme::danger);
    gc->winPanel = BuildEndPanel(root, gc, "WinPanel", "Win", "YOU WIN!", "You stayed hidden until the end.", UiTheme::success);
}

// Over the match on a portrait screen: turn the phone. Above the match's canvases and the in-house
// promotion, below the loading screen.
void BuildTurnPhoneScreen() {
    // Sorting order 990 puts it above the match canvas at 10 and the picker canvas at 20.
    Canvas* canvas = UiFactory::TurningCanvas("TurnPhoneCanvas", 990);
    // The component sits on the canvas, which is left active, and not on the panel it is given,
    // which starts inactive. On the panel it would be switched off together with it.
    auto* pause = canvas->gameObject()->AddComponent<PortraitPause>();
    RectTransform* panel = UiFactory::Node(canvas->transform(), "TurnPhonePanel");
    panel->Stretch();
    Image* back = panel->gameObject()->AddComponent<Image>();
    back->color = Color(0.07f, 0.10f, 0.22f, 0.97f);
    back->gradient = 0.35f;
    // A phone lying on its side, and the turn it takes.
    Image* phone = UiFactory::Panel(panel->transform(), "TurnPhoneIcon", Color(1, 1, 1, 0.06f), 36.0f);
    phone->outlineWidth = 10.0f;
    phone->outlineColor = Color(1, 1, 1, 0.85f);
    phone->shadowColor = Color::clear();
    phone->raycastTarget = false;
    phone->rectTransform()->Place(Vector2(0.5f, 0.5f), Vector2(0, 230), Vector2(380, 210));
    Text* arrow = UiFactory::Label(panel->transform(), "TurnPhoneArrow", kGlyphReplay, 120, TextAnchor::MiddleCenter, true);
    arrow->color = UiTheme::accent;
    arrow->raycastTarget = false;
    // The phone is centred at 230 and 210 high, so it ends at 335; the arrow, centred at 440 and
    // 160 high, starts at 360, just clear of it.
    arrow->rectTransform()->Place(Vector2(0.5f, 0.5f), Vector2(0, 440), Vector2(160, 160));
    Text* title = UiFactory::Label(panel->transform(), "TurnPhoneTitle", "Turn your phone", UiTheme::titleSize,
                                   TextAnchor::MiddleCenter, true);
    title->rectTransform()->Place(Vector2(0.5f, 0.5f), Vector2(0, -20), Vector2(900, 90));
    Text* line = UiFactory::Label(panel->transform(), "TurnPhoneText", "The match waits for you in landscape.",
                                  UiTheme::bodySize, TextAnchor::MiddleCenter);
    line->color = UiTheme::textMuted;
    line->rectTransform()->Place(Vector2(0.5f, 0.5f), Vector2(0, -120), Vector2(900, 100));
    panel->gameObject()->SetActive(false);
    pause->panel = panel->gameObject();
}

} // namespace

// Has to run before SetupColorPicker if the picker is to be connected: that function looks up
// "MatchCanvas" by name and fills the picker and brush fields of the GameCanvas found there, and
// skips this step when there is none.
void BuildMatchInterface(MatchObjects& m) {
    UiFactory::EventSystem();
    // Turning: its pause menu and end panels have portrait layouts.
    Canvas* uiCanvas = UiFactory::TurningCanvas("MatchCanvas", 10);
    Transform* root = uiCanvas->transform();
    GameObject* canvasObject = uiCanvas->gameObject();
    // Created ahead of all the builders, since they write their objects into its fields and
    // subscribe its handlers to their buttons.
    auto* gc = canvasObject->AddComponent<GameCanvas>();
    gc->pauseMenu = PauseMenuPrefab();
    // The top strip (countdown, hide meter, mode buttons) is where banners sit: none while playing.
    canvasObject->AddComponent<HideBanner>();

    // First, because it holds the full-screen trackpad: the stick and the buttons built afterwards
    // come later in the hierarchy and lie over it.
    BuildCharacterControls(root, gc, m);
    BuildSeekerMarks(root, m);
    BuildTopStrip(root, gc, m);
    BuildModeButtons(root, gc);
    // Movement stick, bottom left.
    FadingJoystick* stick = BuildJoystick(root, "Joystick");
    // GameCanvas and the player share this one stick. The paint stick is a separate object from
    // the same function, in the same corner of the picker's canvas.
    gc->joystick = stick;
    if (m.player) m.player->joystick = stick;
    BuildPoseControls(root, gc);
    BuildPlacementHint(root, gc);
    BuildPaintTools(root, gc, m);
    BuildEndPanels(root, gc);
    // Needs only the canvas object, as the place for the drag controller; the rest of its work is
    // on the camera.
    SetupOrbitCamera(m, canvasObject);
    BuildTurnPhoneScreen();
}

} // namespace hideout
