// dynara-art: draws the editor's images and cursors from the layout and the parameter list, and
// a preview of each editor. Run by the build; the same sources always give the same bytes.
//
//   dynara-art --layout XGUI_1000.xml --parameters XPRM_1000.xml --font REGULAR.ttf
//              --bold-font BOLD.ttf --version 1.0.0 --out DIR [--previews DIR]
#include "Art.h"
#include "CursorArt.h"
#include "Geometry.h"
#include "Palette.h"
#include "Parts.h"

#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using art::Canvas;
using art::PixelForm;

struct Options {
    std::string layout;
    std::string parameters;
    std::string font;
    std::string boldFont;
    std::string version;
    std::string out;
    std::string previews;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    // The map points into the local options, so it serves only until the return.
    std::map<std::string, std::string*> fields = {
        {"--layout", &options.layout},      {"--parameters", &options.parameters}, {"--font", &options.font},
        {"--bold-font", &options.boldFont}, {"--version", &options.version},       {"--out", &options.out},
        {"--previews", &options.previews}};
    for (int i = 1; i < argc; ++i) {
        // Each option takes the next argument as its value, whatever it looks like: "--font
        // --version" stores "--version" as the font. A repeated option keeps its last value, and
        // an option at the very end is refused for want of one.
        const auto field = fields.find(argv[i]);
        if (field == fields.end() || i + 1 >= argc) {
            throw std::runtime_error(std::string("unknown option or missing value: ") + argv[i]);
        }
        *field->second = argv[++i];
    }
    // An empty value counts as missing. The map is sorted by name, so with no arguments at all the
    // message names --bold-font.
    for (const auto& [name, value] : fields) {
        if (value->empty() && name != "--previews") throw std::runtime_error("missing option " + name);
    }
    return options;
}

// The form is chosen where the image is drawn and kept for the encoding in Run; kRgb is only for a
// canvas that is opaque throughout.
struct Image {
    std::unique_ptr<Canvas> canvas;
    PixelForm form;
};

// The images by resource ID. An ID that both editors use is drawn once and must come out the
// same size for both.
class ImageSet {
public:
    void Add(int id, std::unique_ptr<Canvas> canvas, PixelForm form) {
        const auto found = images_.find(id);
        if (found != images_.end()) {
            // Only the sizes are compared. The first canvas and its form stay, and the later ones
            // are dropped even if their pixels differ.
            if (found->second.canvas->width() != canvas->width() ||
                found->second.canvas->height() != canvas->height()) {
                throw std::runtime_error("image " + std::to_string(id) + " is needed at two sizes");
            }
            return;
        }
        images_[id] = Image{std::move(canvas), form};
    }
    bool Has(int id) const { return images_.count(id) != 0; }
    // The reference stays good while the set lives, since an image once added is neither replaced
    // nor removed.
    const Canvas& Get(int id) const {
        const auto found = images_.find(id);
        if (found == images_.end()) throw std::runtime_error("image " + std::to_string(id) + " was not drawn");
        return *found->second.canvas;
    }
    const std::map<int, Image>& All() const { return images_; }

private:
    std::map<int, Image> images_;
};

struct Size {
    int width;
    int height;
};

// Sizes the layout does not give: the tool-bar faces, the shadows and the about picture.
Size ToolButtonSize(const std::string& type) {
    // A tool-bar type new to the layout needs an entry here, or the run ends with the error below.
    static const std::map<std::string, Size> sizes = {{"Switch", {141, 15}}, {"Copy", {36, 15}},  {"Load", {36, 15}},
                                                      {"Save", {36, 15}},    {"About", {16, 14}}, {"Undo", {28, 15}},
                                                      {"Redo", {28, 15}},    {"Help", {16, 15}}};
    const auto found = sizes.find(type);
    if (found == sizes.end()) throw std::runtime_error("no button face for the tool-bar button type " + type);
    return found->second;
}

Size ShadowSize(int id) {
    // Keyed by the shadow's image ID, so a shadow given a new ID in the layout needs an entry too.
    static const std::map<int, Size> sizes = {{5505, {92, 67}}, {5515, {91, 76}}, {5525, {88, 68}}, {5545, {92, 67}}};
    const auto found = sizes.find(id);
    if (found == sizes.end()) throw std::runtime_error("no shadow size for image " + std::to_string(id));
    return found->second;
}

constexpr Size kAboutSize{290, 290};

// The mono editor's clip lamps are stored as RGB, the stereo editor's as RGBA.
const std::set<int> kOpaqueLamps = {5304, 5305};

// Any other state name gives the idle face, without an error.
art::ButtonState ButtonStateOf(const std::string& state) {
    if (state == "Selected") return art::ButtonState::kSelected;
    if (state == "Disabled") return art::ButtonState::kDisabled;
    return art::ButtonState::kIdle;
}

// The editions drawn, by sub-component, with the name each one's panel carries.
struct Edition {
    const char* subComponent;
    const char* label;
};
// The order matters: where both editions use an image ID, the picture drawn for the first entry is
// the one kept.
constexpr Edition kEditions[] = {{"RI2S", "STEREO"}, {"RI2M", "MONO"}};

// Adds every image one edition needs. The base picture is drawn first because the meters' erase
// bitmaps and the opaque lamps take their pixels from it, and it is handed to the set last.
void DrawEditor(const art::EditorLayout& layout, const art::Parameters& parameters, const Edition& edition,
                const Options& options, const art::Typeface& type, ImageSet& images) {
    auto base = art::DrawBasePicture(layout, parameters, edition.label, type);
    for (const art::MeterLayout& meter : layout.meters) {
        images.Add(meter.background, art::DrawMeter(meter, parameters, false), PixelForm::kRgb);
        images.Add(meter.foreground, art::DrawMeter(meter, parameters, true), PixelForm::kRgb);
        const art::Rect& w = meter.valueRect;
        // A piece of the bare panel under the value window, cut before anything is placed there.
        images.Add(meter.erase, base->Crop(w.left, w.top, w.Width(), w.Height()), PixelForm::kRgba);
    }
    for (const art::LampLayout& lamp : layout.lamps) {
        for (size_t i = 0; i < lamp.images.size(); ++i) {
            // A lamp stored without alpha carries the panel around its glass.
            const bool opaque = kOpaqueLamps.count(lamp.images[i]) != 0;
            // The picture underneath and the form must be chosen together: without the panel in
            // its corners the lamp would not be opaque, as kRgb requires. Image 1 is the lit one,
            // image 0 the dark one.
            images.Add(lamp.images[i],
                       art::DrawLamp(lamp.rect.Width(), lamp.rect.Height(), i == 1, opaque ? base.get() : nullptr,
                                     lamp.rect.left, lamp.rect.top),
                       opaque ? PixelForm::kRgb : PixelForm::kRgba);
        }
    }
    // Matched by position with the slider's list of state images, so the order here must follow
    // the layout's.
    static const art::ThumbState kStates[] = {art::ThumbState::kIdle, art::ThumbState::kAutomated,
                                              art::ThumbState::kSelected, art::ThumbState::kActive};
    for (const art::SliderLayout& slider : layout.sliders) {
        // A slider with fewer than four states gets just those images; entries past the fourth are
        // not drawn.
        for (size_t i = 0; i < slider.states.size() && i < 4; ++i) {
            images.Add(slider.states[i], art::DrawThumb(slider, layout, kStates[i]), PixelForm::kRgba);
        }
        const Size shadow = ShadowSize(slider.shadow);
        images.Add(slider.shadow, art::DrawThumbShadow(slider, layout, shadow.width, shadow.height), PixelForm::kRgba);
        const art::Rect& w = slider.textRelative;
        // Cut from the first state's thumb as the set holds it, so the loop above must have run
        // and the slider needs at least one state. The rectangle counts from the thumb's corner,
        // not the panel's.
        images.Add(slider.erase, images.Get(slider.states.front()).Crop(w.left, w.top, w.Width(), w.Height()),
                   PixelForm::kRgba);
    }
    for (const art::ToolLayout& tool : layout.tools) {
        const Size size = ToolButtonSize(tool.type);
        for (const auto& [state, id] : tool.images) {
            // An ID listed for several states, or by both editions, keeps the face drawn first.
            // Skipping here saves drawing a face that Add would drop.
            if (images.Has(id)) continue;
            images.Add(id, art::DrawToolButton(tool.type, size.width, size.height, ButtonStateOf(state), type),
                       PixelForm::kRgba);
        }
    }
    // The about picture depends on the version but not on the edition, so one drawing serves both
    // editors when they share its ID.
    if (!images.Has(layout.about)) {
        images.Add(layout.about, art::DrawAboutPicture(kAboutSize.width, kAboutSize.height, options.version, type),
                   PixelForm::kRgb);
    }
    // The move empties base, so everything that reads its pixels has to come before this line.
    images.Add(layout.base, std::move(base), PixelForm::kRgba);
}

// The editor as it first shows: the base picture with every control's default image at its
// place in drawing order, the thumbs at the top of their travel, the tool bar idle with its texts.
std::unique_ptr<Canvas> DrawPreview(const art::EditorLayout& layout, const ImageSet& images,
                                    const art::Typeface& type) {
    // Reads finished images from the set, so DrawEditor must have run for this layout; an ID that
    // was not drawn makes Get throw.
    auto canvas = std::make_unique<Canvas>(layout.view.Width(), layout.view.Height());
    canvas->Place(images.Get(layout.base), 0, 0);
    // Controls later in the order cover earlier ones. A control whose name is not in the order
    // does not appear, and a name that matches no control is passed over.
    for (const std::string& name : layout.drawingOrder) {
        for (const art::MeterLayout& meter : layout.meters) {
            if (meter.name == name) canvas->Place(images.Get(meter.background), meter.rect.left, meter.rect.top);
        }
        for (const art::LampLayout& lamp : layout.lamps) {
            if (lamp.name == name) canvas->Place(images.Get(lamp.images.front()), lamp.rect.left, lamp.rect.top);
        }
        for (const art::SliderLayout& slider : layout.sliders) {
            if (slider.name != name) continue;
            const Canvas& thumb = images.Get(slider.states.front());
            const Canvas& shadow = images.Get(slider.shadow);
            const int top = art::ThumbTop(slider.rect, 1000.0);
            // Centres the shadow on the thumb, and goes first so that the thumb covers it. A
            // shadow 92 wide under a thumb 40 wide starts (92 - 40) / 2 = 26 pixels left of it.
            // The division is whole: with a thumb 41 wide it starts 25 to the left and reaches 26
            // past the right edge.
            canvas->Place(shadow, slider.rect.left - (shadow.width() - thumb.width()) / 2,
                          top - (shadow.height() - thumb.height()) / 2);
            canvas->Place(thumb, slider.rect.left, top);
        }
    }
    for (const art::ToolLayout& tool : layout.tools) {
        // The first image and the first text listed for a button stand for its idle look.
        canvas->Place(images.Get(tool.images.front().second), tool.rect.left, tool.rect.top);
        if (tool.hasTextWindow && !tool.texts.empty()) {
            type.Use(canvas->cr(), tool.fontBold, tool.fontSize);
            // Dividing by 2.0 below keeps the half pixel: a button from 10 to 151 has its text
            // centred on 80.5.
            art::UseColour(canvas->cr(), art::kLayoutToolText);
            art::DrawText(canvas->cr(), tool.texts.front(), (tool.rect.left + tool.rect.right) / 2.0,
                          (tool.rect.top + tool.rect.bottom) / 2.0, art::Align::kCentre);
        }
    }
    return canvas;
}

void Run(const Options& options) {
    const art::Typeface type(options.font, options.boldFont);
    ImageSet images;
    // Kept past the drawing loop because the previews need the layouts again.
    std::map<std::string, art::EditorLayout> layouts;
    for (const Edition& edition : kEditions) {
        const std::string sub = edition.subComponent;
        layouts[sub] = art::ReadEditorLayout(options.layout, sub);
        DrawEditor(layouts[sub], art::ReadParameters(options.parameters, sub), edition, options, type, images);
    }
    // Writing starts once both editions are drawn, so a bad layout or parameter list stops the run
    // before any file is written.
    for (const auto& [id, image] : images.All()) {
        art::WriteFile(options.out + "/png-" + std::to_string(id) + ".png", image.canvas->EncodePng(image.form));
    }
    for (const art::CursorResource& cursor : art::EditorCursors()) {
        // The cursor is encoded first because its group resource records the size of these bytes.
        const std::vector<std::uint8_t> bytes = art::CursorBytes(cursor);
        art::WriteFile(options.out + "/cursor-" + std::to_string(cursor.cursorId) + ".bin", bytes);
        art::WriteFile(options.out + "/cursor-group-" + std::to_string(cursor.groupId) + ".bin",
                       art::CursorGroupBytes(cursor, static_cast<std::uint32_t>(bytes.size())));
    }
    if (!options.previews.empty()) {
        // Goes by sub-component name, so RI2M is previewed before RI2S, unlike the drawing order.
        for (const auto& [sub, layout] : layouts) {
            art::WriteFile(options.previews + "/preview-" + sub + ".png",
                           DrawPreview(layout, images, type)->EncodePng(PixelForm::kRgba));
        }
    }
}

}  // namespace

// Option parsing is inside the try as well, so a wrong command line and a failed drawing both end
// in one message and exit code 1.
int main(int argc, char** argv) {
    try {
        Run(ParseOptions(argc, argv));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dynara-art: %s\n", error.what());
        return 1;
    }
    return 0;
}
