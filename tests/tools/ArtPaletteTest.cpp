// The editor art's colours: every text stands out from what it is written on by at least 4.5:1,
// the contrast ratio the web's accessibility guidelines ask of small text.
#include "Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using art::Colour;

// The relative luminance of an sRGB colour.
double Luminance(const Colour& c) {
    auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

double ContrastRatio(const Colour& a, const Colour& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ArtPalette, TheContrastRatioFollowsItsDefinition) {
    EXPECT_DOUBLE_EQ(ContrastRatio(Colour{255, 255, 255}, Colour{0, 0, 0}), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(Colour{90, 90, 90}, Colour{90, 90, 90}), 1.0);
    EXPECT_NEAR(ContrastRatio(Colour{118, 118, 118}, Colour{255, 255, 255}), 4.54, 0.01);
}

TEST(ArtPalette, EveryTextReadsAtLeastFourAndAHalfToOneAgainstWhatItStandsOn) {
    struct Case {
        const char* what;
        Colour text;
        Colour ground;
    };
    const Case cases[] = {
        // The panel runs from kPanelTop down to kPanelBottom.
        {"scale digits, top of the panel", art::kScaleText, art::kPanelTop},
        {"scale digits, bottom of the panel", art::kScaleText, art::kPanelBottom},
        {"titles", art::kTitle, art::kPanelTop},
        {"the edition's name", art::kAccentSelected, art::kPanelTop},
        {"tool-bar texts on an idle button", art::kLayoutToolText, art::kButtonIdle.top},
        {"tool-bar texts on an idle button, lower half", art::kLayoutToolText, art::kButtonIdle.bottom},
        {"tool-bar texts on a pressed button", art::kLayoutToolText, art::kButtonSelected.top},
        {"tool-bar symbols", art::kButtonIdle.symbol, art::kButtonIdle.top},
        {"value texts", art::kLayoutValueText, art::kWindow},
    };
    for (const Case& c : cases) EXPECT_GE(ContrastRatio(c.text, c.ground), 4.5) << c.what;
}

}  // namespace
