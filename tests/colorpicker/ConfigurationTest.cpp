/*
 * Checks the picker's configuration records: their defaults, copies, derived panel switches,
 * equality and hashes. Fields of a panel that is switched off drop out of both equality and hash,
 * so that equal records still hash equal. The outer record combines the parts but leaves otherData
 * out of its hash, though not out of its equality.
 */
#include <gtest/gtest.h>

#include "colorpicker/configuration/ColorPickerConfigurationData.h"

namespace hideout {
namespace {

TEST(ConfigurationTest, DefaultsFollowTheRuleAndDefaultIsAFreshCopy) {
    OtherData d = OtherData::Default();
    EXPECT_TRUE(d.includeSwatches && d.includeHSV && d.includeCloseButton);
    EXPECT_TRUE(PickerConfig::ColorsEqual(d.rLabelColor, PickerConfig::kLightGrey));
    EXPECT_TRUE(PickerConfig::ColorsEqual(d.lowerPanelColor, PickerConfig::kDarkGrey));
    EXPECT_TRUE(PickerConfig::ColorsEqual(d.titlePanelColor, Color::white()));
    EXPECT_EQ(d.colorSliderTextureSize, 256);
    EXPECT_EQ(d.title, "Color Picker");
    EXPECT_EQ(HueDrawerData::Default().textureSize, 512);
    EXPECT_EQ(SVSelectorData::Default().selectorSize, 0.1f);
    // Editing one default must leave the next intact; a shared instance would answer Paint and 64
    // below.
    ColorPickerConfigurationData changed = ColorPickerConfigurationData::Default();
    changed.otherData.title = "Paint";
    changed.hueDrawerData.textureSize = 64;
    EXPECT_EQ(ColorPickerConfigurationData::Default().otherData.title, "Color Picker");
    EXPECT_EQ(ColorPickerConfigurationData::Default().hueDrawerData.textureSize, 512);
    EXPECT_TRUE(changed.Clone().Equals(changed));
    EXPECT_EQ(changed.Clone().GetHashCode(), changed.GetHashCode());
}

TEST(ConfigurationTest, DerivedPanelSwitches) {
    OtherData d;
    // With all four off the lower panel goes, and alpha input alone brings it back.
    d.includeSwatches = d.includeHexadecimalInput = d.includeAlphaInput = d.includeColorInput = false;
    EXPECT_FALSE(d.IncludeLowerPanel());
    d.includeAlphaInput = true;
    EXPECT_TRUE(d.IncludeLowerPanel());
    d.includeColorPicker = d.includeMemorySwatches = false;
    EXPECT_FALSE(d.IncludeUpperPanel());
    d.includeTitle = d.includeCloseButton = false;
    EXPECT_FALSE(d.IncludeTitlePanel());
}

// Only the fields a panel's switches leave in use take part; equal records hash equal.
TEST(ConfigurationTest, EqualityAndHashFollowTheSwitches) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(OtherData&);
        bool equalWithDefault;
    };
    // A shift of 1e-6 is 1e-12 when squared, below the colour tolerance of 1e-10. A switch counts
    // by itself, as the close button row shows, so the hex label row differs from the default
    // through its switch whether or not the label colour counts.
    const Case cases[] = {
        {"lower panel colour", [](OtherData& d) { d.lowerPanelColor = Color::black(); }, false},
        {"colour within the tolerance", [](OtherData& d) { d.lowerPanelColor.r += 1e-6f; }, true},
        {"hex label colour with hex input off",
         [](OtherData& d) {
             d.includeHexadecimalInput = false;
             d.hexadecimalLabelColor = Color::black();
         },
         false},
        {"title", [](OtherData& d) { d.title = "color picker"; }, false},
        {"slider texture", [](OtherData& d) { d.colorSliderTextureSize = 128; }, false},
        {"close button", [](OtherData& d) { d.includeCloseButton = false; }, false},
    };
    for (const Case& c : cases) {
        OtherData d;
        c.change(d);
        EXPECT_EQ(d.Equals(OtherData()), c.equalWithDefault) << c.what;
    }
    // With the lower panel off on both, its colour no longer counts, nor in the hash.
    OtherData a, b;
    // The switch is turned off on both sides so that the colours are the only difference left
    // between the records.
    a.includeLowerPanel = b.includeLowerPanel = false;
    b.lowerPanelColor = Color::black();
    b.rLabelColor = Color::black();
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(b.Equals(a));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // The same with the title off: the text no longer counts.
    OtherData t1, t2;
    t1.includeTitle = t2.includeTitle = false;
    t2.title = "other";
    EXPECT_TRUE(t1.Equals(t2));
    EXPECT_EQ(t1.GetHashCode(), t2.GetHashCode());
    // Turning the title off still changes the hash, even though the title texts are the same here.
    EXPECT_NE(OtherData().GetHashCode(), t1.GetHashCode());
}

TEST(ConfigurationTest, OtherDataStaysOutOfTheConfigurationHash) {
    ColorPickerConfigurationData a, b;
    b.otherData.includeSwatches = false;
    // Equal hashes with unequal records are allowed; a lookup by hash still has to call Equals to
    // tell these two apart.
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_FALSE(a.Equals(b));
    // Copying a over b removes the difference in otherData, so the next checks see the selector
    // colour alone.
    b = a;
    b.svSelectorData.color = Color::black();
    EXPECT_FALSE(a.Equals(b));
    EXPECT_NE(a.GetHashCode(), b.GetHashCode());
    // The parts' own hashes and equality.
    HueDrawerData h1, h2;
    h2.rotation = 90;
    EXPECT_FALSE(h1.Equals(h2));
    EXPECT_NE(h1.GetHashCode(), h2.GetHashCode());
    SVDrawerData s1, s2;
    EXPECT_TRUE(s1.Equals(s2));
    // Pins the hash as a weighted sum over the defaults 256, 0.95 and 1; changing a default or a
    // multiplier breaks it.
    EXPECT_EQ(s1.GetHashCode(), 37 * std::hash<int>{}(256) + 41 * std::hash<float>{}(0.95f) + 43 * std::hash<float>{}(1.0f));
    HueSelectorData c1, c2;
    c2.color.g -= 1e-6f;
    EXPECT_TRUE(c1.Equals(c2)); // colours within 1e-10 in squared distance
}

} // namespace
} // namespace hideout
