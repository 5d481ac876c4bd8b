/*
 * Lays out and paints a fixed-size card of one-line explanations from two constant tables, one for
 * gestures and one for tool-bar buttons. HelpCardRect sizes the card from the full tables and
 * DrawHelpCard walks down it with a running row position, so both depend on the same spacing
 * constants. Nothing is kept between calls.
 */
#include "OrvantaHelpCard.h"

#include "OCFontInfo.h"
#include "OrvantaCairoGraphicManager.h"

#include <algorithm>

namespace orvanta {
namespace {

struct Line {
    const char* name;  // a gesture or a button as it reads
    const char* does;
};

// What the controls do with the mouse and the keys.
constexpr Line kGestures[] = {
    {"Drag", "a slider up or down to change it"},
    {"Alt-click", "a slider to reset it to its default"},
    {"Wheel", "steps the slider under the mouse, Shift finer"},
    {"Tab", "picks a slider in turn; Up and Down step it"},
};

// The buttons, by their tool-bar type.
struct Button {
    // Compared exactly, case included, with the types passed to DrawHelpCard; a type spelled
    // differently simply gets no row.
    const char* type;
    Line line;
};
constexpr Button kButtons[] = {
    {"Switch", {"Setup A", "switches between setups A and B"}},
    {"Copy", {"A\u2192B", "copies the setup shown onto the other"}},
    {"Undo", {"Undo", "steps back through your changes"}},
    {"Redo", {"Redo", "steps forward again"}},
    {"Load", {"Load", "the next factory preset"}},
    {"Save", {"Save", "writes both setups to the setups file"}},
    {"About", {"i", "about the plug-in"}},
    {"Help", {"?", "this card"}},
};

// Two paddings and the name column leave 300 - 24 - 62 = 214 for a description, the room a changed
// text has to fit.
constexpr short kWidth = 300;
constexpr short kPadding = 12;
constexpr short kTitleHeight = 22;
constexpr short kLineHeight = 13;
constexpr short kGap = 6;
constexpr short kNameWidth = 62;

// Against the card the texts read at 8.9:1, the names at 6.7:1 and the title at 11.7:1.
constexpr unsigned long kCardColour = 0x16181C;
constexpr unsigned long kEdgeColour = 0x3E434C;
constexpr unsigned long kTitleColour = 0xCDD2DA;
constexpr unsigned long kNameColour = 0x68A0F0;
constexpr unsigned long kTextColour = 0xB2B8C2;

OURect<short> Rows(short top, short left, short height, short right) {
    return OURect<short>(top, left, static_cast<short>(top + height), right);
}

}  // namespace

// Four gestures, eight buttons and the closing line give 24 + 22 + 12 + 13 * 13 = 227. A new table
// row is counted by itself; a new gap or heading must be added here as well as in DrawHelpCard.
OURect<short> HelpCardRect(const OURect<short>& view) {
    // As tall as the most lines a full tool bar gives, so the card is the same in every edition.
    const short height = static_cast<short>(2 * kPadding + kTitleHeight + 2 * kGap +
                                            kLineHeight * (std::size(kGestures) + std::size(kButtons) + 1));
    // A view 400 high with its top at 0 gives (400 - 227) / 2 = 86. In a view lower than the card
    // the offset is negative and the card runs past both edges.
    const short top = static_cast<short>(view.top + (view.Height() - height) / 2);
    const short left = static_cast<short>(view.left + (view.Width() - kWidth) / 2);
    return OURect<short>(top, left, static_cast<short>(top + height), static_cast<short>(left + kWidth));
}

void DrawHelpCard(OrvantaCairoGraphicManager& gm, const OURect<short>& card, const std::vector<std::string>& buttons) {
    // The edge colour fills the whole card and the card colour all but its outer pixel, which
    // leaves a one-pixel border.
    gm.FillRect(card, kEdgeColour);
    gm.FillRect(OURect<short>(static_cast<short>(card.top + 1), static_cast<short>(card.left + 1),
                              static_cast<short>(card.bottom - 1), static_cast<short>(card.right - 1)),
                kCardColour);
    OCFontInfo title, name, text;
    title.SetFont(11, "DejaVu Sans", 1, 0);
    name.SetFont(9, "DejaVu Sans", 1, 0);
    text.SetFont(9, "DejaVu Sans", 0, 0);
    const short left = static_cast<short>(card.left + kPadding);
    const short right = static_cast<short>(card.right - kPadding);
    const short described = static_cast<short>(left + kNameWidth);
    short row = static_cast<short>(card.top + kPadding);
    gm.DrawAlignedText("Using the editor", Rows(row, left, kTitleHeight, right), title, kTitleColour,
                       OrvantaTextAlign::left);
    row = static_cast<short>(row + kTitleHeight);
    auto drawLine = [&](const Line& line) {
        gm.DrawAlignedText(line.name, Rows(row, left, kLineHeight, described), name, kNameColour,
                           OrvantaTextAlign::left);
        gm.DrawAlignedText(line.does, Rows(row, described, kLineHeight, right), text, kTextColour,
                           OrvantaTextAlign::left);
        row = static_cast<short>(row + kLineHeight);
    };
    for (const Line& line : kGestures) drawLine(line);
    row = static_cast<short>(row + kGap);
    // A button that is not in the tool bar takes no row, so the closing line moves up: with five
    // of the eight shown, 39 pixels more stay free at the bottom.
    for (const Button& button : kButtons) {
        if (std::find(buttons.begin(), buttons.end(), button.type) != buttons.end()) drawLine(button.line);
    }
    row = static_cast<short>(row + kGap);
    gm.DrawAlignedText("Click anywhere to close the card.", Rows(row, left, kLineHeight, right), text, kTextColour,
                       OrvantaTextAlign::left);
}

}  // namespace orvanta
