/*
 * Drives a live picker through a test engine and checks what outside code sees: which events fire,
 * how the open key and eyedropper behave, and what lands on disk. The event tests count in a log
 * that is cleared once the picker is built, so building does not count. The persistence tests
 * follow one path: a picker's end writes a record into a folder named after its reference, and the
 * next picker with that reference loads it while being built. Damaged, unreadable and unwanted
 * records are put in that path to show when defaults stand.
 */
#include <gtest/gtest.h>

#include "colorpicker/configuration/ColorPickerData.h"
#include "colorpicker/colormath/ColorUtility.h"
#include "colorpicker/configuration/SerializationManager.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RectTransform.h"
#include "tests/colorpicker/PickerFixture.h"

namespace hideout {
namespace {

using test::PickerTest;

// Each value needs a case in the EventMatrix switch; without one nothing would run and the row
// would check an idle picker.
enum class Op { SetHSV, SetRGB, AssignColor, AssignHSV, PickEnv, FireEvents, Open, Close };

// How many changed and preview events one operation raises, counted from a cleared log.
struct Outcome {
    int changed, preview;
};
// One operation with its expected counts. The index into states is 2 for open plus 1 for preview,
// so 2 means open with preview off; notice holds for all four states.
struct Row {
    Op op;
    const char* name;
    bool notice;
    // closed/preview off, closed/preview on, open/preview off, open/preview on
    Outcome states[4];
};

// An HSV change goes to preview only while the picker is open with preview on, and to changed
// otherwise. The two RGB assignments raise just the notice. Open with preview on raises preview
// even from closed, and Close with preview on raises changed even when already closed.
const Row kMatrix[] = {
    {Op::SetHSV, "set CurrentColorHSV", true, {{1, 0}, {1, 0}, {1, 0}, {0, 1}}},
    {Op::SetRGB, "set CurrentColor", true, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {Op::AssignColor, "AssignColor", true, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {Op::AssignHSV, "AssignColorHSV", true, {{1, 0}, {1, 0}, {1, 0}, {0, 1}}},
    {Op::PickEnv, "PickColorFromEnvironment", true, {{1, 0}, {1, 0}, {1, 0}, {0, 1}}},
    {Op::FireEvents, "FireEvents", false, {{1, 0}, {1, 0}, {1, 0}, {0, 1}}},
    {Op::Open, "Open", false, {{1, 0}, {0, 1}, {1, 0}, {0, 1}}},
    {Op::Close, "Close", false, {{0, 0}, {1, 0}, {0, 0}, {1, 0}}},
};

TEST_F(PickerTest, EventMatrix) {
    for (const Row& row : kMatrix) {
        for (int state = 0; state < 4; ++state) {
            const bool open = state >= 2, preview = state % 2 == 1;
            auto w = Build([&](ColorPicker& p) {
                p.closedOnStart = !open;
                p.useColorPreview = preview;
                // With loading off, a record saved by an earlier picker cannot alter this one's
                // starting state.
                p.serializeColor = p.serializePosition = p.serializeSettings = p.serializeState = false;
            });
            ColorPicker* p = w.picker;
            ASSERT_EQ(p->Isopen(), open);
            log.Clear();
            switch (row.op) {
                case Op::SetHSV:
                    p->SetCurrentColorHSV(HSVColor(0.5f, 1, 1, 1));
                    break;
                case Op::SetRGB:
                    p->SetCurrentColor(Color::green());
                    break;
                case Op::AssignColor:
                    p->AssignColor(Color::blue());
                    break;
                case Op::AssignHSV:
                    p->AssignColorHSV(0.5f, -1, -1, -1);
                    break;
                case Op::PickEnv:
                    p->PickColorFromEnvironment(Color::green());
                    break;
                case Op::FireEvents:
                    p->FireEvents();
                    break;
                case Op::Open:
                    p->Open();
                    break;
                case Op::Close:
                    p->Close();
                    break;
            }
            const std::string where =
                std::string(row.name) + (open ? " open" : " closed") + (preview ? " preview on" : " preview off");
            EXPECT_EQ(log.notices, row.notice ? 1 : 0) << where;
            EXPECT_EQ(log.changed, row.states[state].changed) << where;
            EXPECT_EQ(log.preview, row.states[state].preview) << where;
            // Open and Close announce themselves even when the picker is already in that state.
            EXPECT_EQ(log.opening, row.op == Op::Open ? 1 : 0) << where;
            EXPECT_EQ(log.closing, row.op == Op::Close ? 1 : 0) << where;
        }
    }
}

TEST_F(PickerTest, PreviewWhileOpenThenTheFinalColourAtClose) {
    auto w = Build([](ColorPicker& p) { p.closedOnStart = false; });
    log.Clear();
    // Two picks give two previews and hold back the changed event; closing then sends one, with
    // the second colour.
    w.picker->PickColorFromEnvironment(Color(0, 0, 1, 1));
    w.picker->PickColorFromEnvironment(Color(0, 1, 0, 1));
    EXPECT_EQ(log.preview, 2);
    EXPECT_EQ(log.changed, 0);
    w.picker->Close();
    EXPECT_EQ(log.changed, 1);
    EXPECT_EQ(log.lastChanged, Color(0, 1, 0, 1));
}

TEST_F(PickerTest, AssignColorHsvChangesOnlyTheValidComponents) {
    auto w = Build();
    w.picker->SetCurrentColorHSV(HSVColor(0.1f, 0.9f, 0.8f, 1.0f));
    w.picker->AssignColorHSV(0.5f, -1, -1, -1);
    EXPECT_EQ(w.picker->CurrentColorHSV(), HSVColor(0.5f, 0.9f, 0.8f, 1.0f));
    // Components are judged one by one: 1.5 is refused and hue stays 0.5, while the 0.2 in the
    // same call is taken.
    w.picker->AssignColorHSV(1.5f, 0.2f, -1, -1);
    EXPECT_EQ(w.picker->CurrentColorHSV(), HSVColor(0.5f, 0.2f, 0.8f, 1.0f));
}

TEST_F(PickerTest, OpenKeyTogglesOnePressAtATime) {
    auto w = Build();
    ASSERT_FALSE(w.picker->Isopen());
    EXPECT_FALSE(w.body->gameObject()->activeSelf());
    for (bool expected : {true, false, true}) {
        InputSystem::Instance().KeyDown(KeyCode::C);
        engine_->Frames(1);
        // The release and its frame come before the check, so a release that toggled again would
        // be caught; they also make the next KeyDown a new press.
        InputSystem::Instance().KeyUp(KeyCode::C);
        engine_->Frames(1);
        EXPECT_EQ(w.picker->Isopen(), expected);
        EXPECT_EQ(w.body->gameObject()->activeSelf(), expected);
    }
}

TEST_F(PickerTest, EyedropperNotices) {
    std::vector<bool> seen;
    auto w = Build();
    GameObject* listener = GameObject::Create("EyedropperListener");
    // The event belongs to the class, not to this picker, and the handler refers to the local
    // vector, so it has to be unsubscribed before the vector goes out of scope.
    ColorPicker::onEyedropperStateChange.Subscribe(listener, this, [&](bool on) { seen.push_back(on); });
    w.picker->StopEyedropper(); // idle: nothing
    w.picker->StartEyedropper();
    w.picker->StartEyedropper(); // already running: nothing
    w.picker->ToggleEyedropper();
    // The toggle has stopped the eyedropper by now, so only this switch keeps the next start from
    // raising a third notice.
    w.picker->eyedropperEnabled = false;
    w.picker->StartEyedropper();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    ColorPicker::onEyedropperStateChange.Unsubscribe(listener, this);
}

TEST_F(PickerTest, StateSurvivesARestartInItsReferenceFolder) {
    {
        auto w = Build();
        w.picker->SetCurrentColorHSV(HSVColor(0.5f, 0.5f, 0.5f, 1.0f));
        w.picker->draggable = false;
        w.picker->openKey = KeyCode::K;
        w.body->SetPosition(Vector2(300, 200));
        engine_->Frames(1);
        // Restart ends the picker, which writes its state; the block closes here so that w is not
        // used afterwards.
        Restart();
    }
    const auto file =
        SerializationManager::SerializationDir() / kId.ToString() / (SerializationManager::FileName("hideout::ColorPickerData"));
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(file.filename().string().substr(0, 18), "686964656f75743a3a"); // "hideout::" in hex

    auto w = Build();
    const Color c = w.picker->CurrentColor();
    // Colours are stored with eight bits a channel, so red 0.25 comes back as 64/255, about 0.251.
    // The expected colour takes the same round trip, or the tolerance of 1e-6 would fail.
    const Color want = ColorUtility::DecompressColor(ColorUtility::CompressColor(HSVColor(0.5f, 0.5f, 0.5f, 1).ToRGB()));
    EXPECT_NEAR(c.r, want.r, 1e-6f);
    EXPECT_NEAR(c.g, want.g, 1e-6f);
    EXPECT_FALSE(w.picker->draggable);
    EXPECT_EQ(w.picker->openKey, KeyCode::K);
    EXPECT_NEAR(w.body->position().x, 300, 1e-3f);
    EXPECT_NEAR(w.body->position().y, 200, 1e-3f);

    // Another reference keeps its own file: defaults there.
    Restart();
    auto other = Build([](ColorPicker&) {}, SerializableGuid(0x3333, 0x4444));
    EXPECT_TRUE(other.picker->draggable);
    EXPECT_EQ(other.picker->CurrentColor(), Color::red());
}

TEST_F(PickerTest, CorruptOrForeignStateIsLoggedAndDefaultsStand) {
    const auto folder = SerializationManager::SerializationDir() / kId.ToString();
    const auto file = folder / SerializationManager::FileName(ColorPickerData::kTypeName);
    // A valid record to corrupt.
    ColorPickerData good(false, true, true, true, true, KeyCode::K, KeyCode::K, Color::blue(), Vector2(1, 2), kId.ToString());
    // Key K and blue differ from the defaults, so a damaged record applied even in part would show
    // below.
    ASSERT_TRUE(SerializationManager::Serialize(good));
    const std::string bytes = *FileUtil::ReadFile(file);
    std::string badVersion = bytes;
    badVersion[4] = 9;
    std::string nanX = bytes;
    const size_t at = nanX.find("\x04xPos\x03") + 6; // length, name, tag, then the float
    // Read as a little-endian float these four bytes are 0x7FC00000, a quiet NaN: the record keeps
    // its layout but holds no usable position.
    nanX[at] = '\x00', nanX[at + 1] = '\x00', nanX[at + 2] = '\xc0', nanX[at + 3] = '\x7f';
    std::string badKey = bytes;
    // One length byte, eight letters and a tag make 10, the offset of the value. The literal is
    // split because \x08 followed directly by c would be read as one longer hex escape.
    badKey[badKey.find("\x08"
                       "closeKey"
                       "\x02") +
           10] = '\x7f';
    // Besides the altered fields, a record that is empty, is plain text, ends three bytes early or
    // has one byte too many counts as damaged.
    const std::string cases[] = {"", "garbage", bytes.substr(0, bytes.size() - 3), bytes + "x", badVersion, nanX, badKey};
    for (const std::string& content : cases) {
        ASSERT_TRUE(FileUtil::WriteFileAtomic(file, content));
        // The capture has to exist before Build, since loading happens there.
        Log::Capture capture;
        auto w = Build();
        EXPECT_TRUE(test::Mentions(capture, "is damaged")) << content.size();
        // Kept aside rather than lost to the next save.
        auto corrupt = file;
        corrupt += ".corrupt";
        EXPECT_EQ(FileUtil::ReadFile(corrupt), content) << content.size();
        EXPECT_TRUE(w.picker->draggable);
        EXPECT_EQ(w.picker->openKey, KeyCode::C);
        EXPECT_EQ(w.picker->CurrentColor(), Color::red());
        engine_.reset(); // writes a sound record again
        ColorPickerData back;
        // The reference picks the folder, so it must be set before the load.
        back.reference = kId.ToString();
        EXPECT_TRUE(SerializationManager::Deserialize(back));
    }
}

// A state file that cannot be read is not damaged: it is neither moved aside nor written over.
TEST_F(PickerTest, StateThatCannotBeReadIsLeftAsItIs) {
    const auto folder = SerializationManager::SerializationDir() / kId.ToString();
    const auto file = folder / SerializationManager::FileName(ColorPickerData::kTypeName);
    std::filesystem::create_directories(file); // a folder where the file should be: unreadable even to root
    {
        Log::Capture capture;
        auto w = Build();
        EXPECT_TRUE(test::Mentions(capture, "the file is left as it is"));
        EXPECT_EQ(w.picker->CurrentColor(), Color::red());
        // The save must take the failed load into account, or it would try to put defaults over a
        // state it could not read.
        engine_.reset(); // the picker's save at its end
    }
    EXPECT_TRUE(std::filesystem::is_directory(file));
    auto corrupt = file;
    corrupt += ".corrupt";
    EXPECT_FALSE(std::filesystem::exists(corrupt));
}

TEST_F(PickerTest, WithEverySwitchOffNothingIsReadButTheStateIsStillWritten) {
    ColorPickerData stored(false, true, true, true, true, KeyCode::K, KeyCode::K, Color::blue(), Vector2(1, 2), kId.ToString());
    ASSERT_TRUE(SerializationManager::Serialize(stored));
    auto w =
        Build([](ColorPicker& p) { p.serializeColor = p.serializePosition = p.serializeSettings = p.serializeState = false; });
    EXPECT_EQ(w.picker->CurrentColor(), Color::red());
    EXPECT_TRUE(w.picker->draggable);
    // Ending the picker saves although the four switches are off, so the stored blue gives way to
    // the default red.
    Restart();
    ColorPickerData back;
    back.reference = kId.ToString();
    ASSERT_TRUE(SerializationManager::Deserialize(back));
    EXPECT_TRUE(back.draggable);
    EXPECT_EQ(static_cast<uint32_t>(back.currentColor), 0xFF0000FFu);
}

TEST(SerializationManagerTest, ReferencesThatAreNotHexNeverNameAFolder) {
    test::TempDir dir;
    // The override is global and would outlast this test, so the last line takes it back.
    DataFolder::SetOverride(dir.path());
    Log::Capture capture;
    // A valid id followed by a path is refused too, so checking only the first 32 characters would
    // not be enough.
    for (const char* bad : {"", "..", "../escape", "00000000000000010000000000000001/../x", "0000000000000001000000000000000A"}) {
        ColorPickerData data;
        data.reference = bad;
        EXPECT_FALSE(SerializationManager::Serialize(data)) << bad;
        EXPECT_FALSE(SerializationManager::Deserialize(data)) << bad;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()) || !std::filesystem::exists(dir.path() / "escape"));
    // Each character becomes two hex digits, a being 61 and b 62, which keeps the colons of a
    // qualified type name out of the file name.
    EXPECT_EQ(SerializationManager::FileName("ab"), "6162.bin");
    DataFolder::SetOverride(std::nullopt);
}

} // namespace
} // namespace hideout
