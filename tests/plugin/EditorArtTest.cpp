// The editor's images and cursors inside the plug-in library: one image for every ID the layout
// names, each at its size and pixel form; erase bitmaps that erase invisibly; cursors in the
// standard resource forms; and a generator that gives the same bytes every time.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EditorResources.h"
#include "PluginHost.h"

namespace {

using dynara_test::Attribute;
using dynara_test::ChildrenFor;
using dynara_test::ControllersFor;
using dynara_test::LayoutRect;
using dynara_test::OnlyChild;
using dynara_test::RectOf;
using orXML::CXMLElement;

// Holds what the PNG header says beside what the decoder makes of it. Decoding turns the pixels
// into RGBA in either case, so colourType is what tells whether the file stored alpha. A width of
// 0 marks a failed decode, even where the header fields are already filled.
struct Picture {
    int width = 0;
    int height = 0;
    int colourType = -1;  // from the PNG header: 2 RGB, 6 RGBA
    int bitDepth = 0;
    int interlace = -1;
    std::vector<std::uint8_t> rgba;  // decoded, four bytes a pixel

    // The pixels of a rectangle, row by row.
    std::vector<std::uint8_t> Region(int x, int y, int w, int h) const {
        std::vector<std::uint8_t> out;
        for (int row = y; row < y + h; ++row) {
            // Rows are packed without padding. In a picture 361 wide, x = 253 and y = 70 start at
            // byte (70 * 361 + 253) * 4 = 102092. The rectangle has to lie inside the picture,
            // since nothing is clipped here.
            const auto* start = rgba.data() + (static_cast<size_t>(row) * width + x) * 4;
            out.insert(out.end(), start, start + static_cast<size_t>(w) * 4);
        }
        return out;
    }
};

// PNG numbers have their highest byte first. Each byte passes through unsigned char because a
// plain char of 0x80 or more may be negative and would fill the upper bits with ones.
std::uint32_t BigEndian32(const std::string& bytes, size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

unsigned Little(const std::string& bytes, size_t at, int count) {
    unsigned value = 0;
    // Runs from the last byte to the first, so the highest one is shifted furthest: bytes 0x40
    // 0x00 give 64. Four bytes are the most an unsigned can take here.
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// Reads the header as it is stored and decodes the pixels; a failure leaves width 0.
Picture Decode(const std::string& png) {
    Picture picture;
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // 33 bytes are the signature's 8 plus the IHDR chunk: 4 for its length, 4 for its name, 13 of
    // data and 4 of checksum. Past this test the fixed offsets below can be read.
    if (png.size() < 33 || png.compare(0, 8, kSignature, 8) != 0 || png.compare(12, 4, "IHDR") != 0) return picture;
    // The chunk's data begins at byte 16 with width and height, 4 bytes each, so the bit depth is
    // at 24, the colour type at 25 and the interlace method at 28.
    picture.bitDepth = static_cast<unsigned char>(png[24]);
    picture.colourType = static_cast<unsigned char>(png[25]);
    picture.interlace = static_cast<unsigned char>(png[28]);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return picture;
    // Has to be set between the two calls: the first fills in the image's size, the second
    // converts to the format asked for. An RGB file gets alpha 255, so pictures stored with and
    // without alpha can be compared byte for byte. The buffer size below depends on this format.
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for tightly packed rows, which Region counts on.
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) return picture;
    // The size is stored only after both calls have succeeded; this is what keeps the width at 0
    // on failure.
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    EXPECT_EQ(BigEndian32(png, 16), image.width);
    return picture;
}

class EditorArt : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(resources.ok());
        root = dynara_test::ReadEmbeddedLayout(resources);
    }

    Picture Image(int id) const { return Decode(resources.Get(OUFourCC("PNG_"), id)); }

    dynara_test::PluginResources resources;
    CXMLElement root;
};

// Walks the whole tree, so it finds Image elements at any depth, under controls and text windows
// too. An ID goes in once per mention, and a ResID that is not a number counts as 0.
void CollectImageIds(const CXMLElement& element, std::multiset<int>& ids) {
    if (std::string(element.GetName().c_str()) == "Image") ids.insert(std::atoi(Attribute(element, "ResID").c_str()));
    for (unsigned long i = 0; i < element.GetNumChildren(); ++i) CollectImageIds(*element.GetChild(i), ids);
}

TEST_F(EditorArt, EveryImageIsNamedByTheLayoutAndEveryNameHasOne) {
    std::multiset<int> named;
    CollectImageIds(root, named);
    const std::set<int> layoutIds(named.begin(), named.end());
    // A multiset, so that an ID listed twice shows: the comparison of the two sets would still
    // pass, but this size would be 60 and not 59.
    std::multiset<int> embedded;
    for (const auto& [type, id] : resources.List()) {
        if (type == OUFourCC("PNG_")) embedded.insert(id);
    }
    EXPECT_EQ(std::set<int>(embedded.begin(), embedded.end()), layoutIds);
    EXPECT_EQ(embedded.size(), 59u) << "one image per ID";
    EXPECT_EQ(layoutIds.size(), 59u);
}

TEST_F(EditorArt, ImagesDecodeAtTheirSizeAndPixelForm) {
    struct Expected {
        int first;
        int last;
        int width;
        int height;
        bool alpha;
    };
    const Expected table[] = {
        {160, 161, 141, 15, true},    {162, 167, 36, 15, true},        {168, 168, 16, 14, true},
        {170, 175, 28, 15, true},     {176, 177, 16, 15, true},        {5260, 5261, 11, 165, false},
        {5270, 5281, 11, 187, false}, {5290, 5291, 11, 165, false},    {5300, 5301, 20, 10, true},
        {5304, 5305, 19, 10, false},  {5501, 5504, 59, 23, true},      {5505, 5505, 92, 67, true},
        {5506, 5506, 39, 14, true},   {5511, 5514, 55, 23, true},      {5515, 5515, 91, 76, true},
        {5521, 5524, 54, 23, true},   {5525, 5525, 88, 68, true},      {5526, 5526, 39, 14, true},
        {5541, 5544, 55, 23, true},   {5545, 5545, 92, 67, true},      {5546, 5546, 39, 14, true},
        {6001, 6004, 39, 18, true},   {14899, 14899, 290, 290, false}, {14903, 14904, 361, 336, true},
    };
    int checked = 0;
    for (const Expected& e : table) {
        for (int id = e.first; id <= e.last; ++id) {
            if (!resources.Has(OUFourCC("PNG_"), id)) continue;  // the ranges hold gaps (5272-5279)
            SCOPED_TRACE(id);
            const Picture p = Image(id);
            EXPECT_EQ(p.width, e.width);
            EXPECT_EQ(p.height, e.height);
            EXPECT_EQ(p.colourType, e.alpha ? 6 : 2);
            EXPECT_EQ(p.bitDepth, 8);
            EXPECT_EQ(p.interlace, 0);
            ++checked;
        }
    }
    // Makes up for the skipping above: an image missing from the library is passed over by the
    // loop, and in this test only the count, then 58, tells of it.
    EXPECT_EQ(checked, 59);
}

TEST_F(EditorArt, ImagesFitTheLayoutsRectangles) {
    for (const char* sub : {"RI2S", "RI2M"}) {
        SCOPED_TRACE(sub);
        const LayoutRect view = RectOf(OnlyChild(*root.FindChild("ViewRect_List"), "Rect", sub));
        for (const CXMLElement* picture : ChildrenFor(*root.FindChild("Pict_List"), "Image", sub)) {
            if (Attribute(*picture, "Type") != "Base") continue;
            const Picture base = Image(std::atoi(Attribute(*picture, "ResID").c_str()));
            EXPECT_EQ(base.width, view.Width());
            EXPECT_EQ(base.height, view.Height());
        }
        for (const CXMLElement* c : ChildrenFor(*root.FindChild("Control_List"), "cCONTROLLER", sub)) {
            const std::string type = Attribute(OnlyChild(*c, "Class", sub), "Type");
            const LayoutRect rect = RectOf(OnlyChild(*c, "ControlRect", sub));
            SCOPED_TRACE(Attribute(*c, "Name"));
            // A meter's images fill its rectangle exactly. {70, 253, 257, 264} is top, left,
            // bottom, right, so 11 wide and 187 high, the size given above for images 5270 to
            // 5281.
            if (type == "VU") {
                for (const CXMLElement* image : ChildrenFor(OnlyChild(*c, "ImageList", sub), "Image", sub)) {
                    const Picture p = Image(std::atoi(Attribute(*image, "ResID").c_str()));
                    EXPECT_EQ(p.width, rect.Width());
                    EXPECT_EQ(p.height, rect.Height());
                }
                const CXMLElement* window =
                    OnlyChild(*c->FindChild("ParameterList"), "Param", sub).FindChild("TextWin");
                const LayoutRect position = RectOf(*window->FindChild("PositionRect"));
                const Picture erase = Image(std::atoi(Attribute(*window->FindChild("Image"), "ResID").c_str()));
                EXPECT_EQ(erase.width, position.Width());
                EXPECT_EQ(erase.height, position.Height());
            } else if (type == "Slider") {
                const CXMLElement* selection = OnlyChild(*c, "ImageList", sub).FindChild("Selection");
                // Only the width of a thumb is compared, because it covers just part of the
                // slider's height: the rectangle {60, 257, 245, 316} is 59 wide and 185 high, its
                // thumbs are 59 by 23.
                for (unsigned long i = 0; i < selection->GetNumChildren(); ++i) {
                    EXPECT_EQ(Image(std::atoi(Attribute(*selection->GetChild(i), "ResID").c_str())).width,
                              rect.Width());
                }
                // Counted from the thumb's own corner: {4, 10, 18, 49} gives 39 by 14, the size of
                // erase bitmap 5506.
                const LayoutRect text = RectOf(*OnlyChild(*c, "Class", sub).FindChild("TextWindowRelativeToThumb"));
                const CXMLElement* window =
                    OnlyChild(*c->FindChild("ParameterList"), "Param", sub).FindChild("TextWin");
                const Picture erase = Image(std::atoi(Attribute(*window->FindChild("Image"), "ResID").c_str()));
                EXPECT_EQ(erase.width, text.Width());
                EXPECT_EQ(erase.height, text.Height());
            }
        }
    }
}

// Erasing a value text draws the erase bitmap over it; what shows must be what was there before
// the text: the base picture under a meter's window, the thumb (in every state) under a slider's.
TEST_F(EditorArt, EraseBitmapsEqualWhatTheyErase) {
    int compared = 0;
    for (const char* sub : {"RI2S", "RI2M"}) {
        SCOPED_TRACE(sub);
        int baseId = 0;
        for (const CXMLElement* picture : ChildrenFor(*root.FindChild("Pict_List"), "Image", sub)) {
            if (Attribute(*picture, "Type") == "Base") baseId = std::atoi(Attribute(*picture, "ResID").c_str());
        }
        const Picture base = Image(baseId);
        for (const CXMLElement* c : ChildrenFor(*root.FindChild("Control_List"), "cCONTROLLER", sub)) {
            const std::string type = Attribute(OnlyChild(*c, "Class", sub), "Type");
            if (type == "Toggle") continue;
            SCOPED_TRACE(Attribute(*c, "Name"));
            const CXMLElement* window = OnlyChild(*c->FindChild("ParameterList"), "Param", sub).FindChild("TextWin");
            const Picture erase = Image(std::atoi(Attribute(*window->FindChild("Image"), "ResID").c_str()));
            const std::vector<std::uint8_t> all = erase.Region(0, 0, erase.width, erase.height);
            if (type == "VU") {
                const LayoutRect r = RectOf(*window->FindChild("PositionRect"));
                EXPECT_TRUE(base.Region(r.left, r.top, r.Width(), r.Height()) == all);
                ++compared;
            } else {
                const LayoutRect r = RectOf(*OnlyChild(*c, "Class", sub).FindChild("TextWindowRelativeToThumb"));
                const CXMLElement* selection = OnlyChild(*c, "ImageList", sub).FindChild("Selection");
                for (unsigned long i = 0; i < selection->GetNumChildren(); ++i) {
                    // One erase bitmap serves all the states of a slider, so the part of the thumb
                    // under the text has to look the same in each of them.
                    const Picture thumb = Image(std::atoi(Attribute(*selection->GetChild(i), "ResID").c_str()));
                    EXPECT_TRUE(thumb.Region(r.left, r.top, r.Width(), r.Height()) == all) << "state " << i;
                    ++compared;
                }
            }
            // An erase bitmap is opaque: nothing of the text may show through.
            for (size_t i = 3; i < all.size(); i += 4) ASSERT_EQ(all[i], 255u);
        }
    }
    // 16 and 15 make 31 comparisons. Without this count, a loop that found no controls would pass
    // with nothing compared.
    EXPECT_EQ(compared, (4 + 3 * 4) + (3 + 3 * 4));  // meters and thumb states of 'RI2S', then of 'RI2M'
}

TEST_F(EditorArt, CursorsInTheStandardForms) {
    struct Expected {
        // Group and cursor numbers do not run in step, so each pair is spelled out: group 1228
        // points to cursor 2, group 1229 to cursor 1.
        int group;
        int cursor;
        unsigned bits;
        unsigned hotspotX;
        unsigned hotspotY;
    };
    const Expected cursors[] = {{1228, 2, 4, 6, 7}, {1229, 1, 4, 6, 7}, {1230, 4, 1, 10, 1}, {1231, 3, 4, 6, 7}};
    // The colours in palette order, each as red, green, blue. A 1-bit cursor uses the first and
    // the last, black and white.
    static const unsigned char kStandard16[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                                     {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                                     {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                                     {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (const Expected& e : cursors) {
        SCOPED_TRACE(e.group);
        const std::string group = resources.Get(dynara_test::kCursorGroupType, e.group);
        const std::string cursor = resources.Get(dynara_test::kCursorType, e.cursor);
        // A header of 6 bytes and one entry of 14. A wrong size ends the test, since the fields
        // below are read at fixed offsets.
        ASSERT_EQ(group.size(), 20u);
        EXPECT_EQ(Little(group, 0, 2), 0u);
        EXPECT_EQ(Little(group, 2, 2), 2u);  // cursors
        EXPECT_EQ(Little(group, 4, 2), 1u);
        EXPECT_EQ(Little(group, 6, 2), 32u);
        // Twice the visible height: the colour rows and the mask rows are counted together.
        EXPECT_EQ(Little(group, 8, 2), 64u);
        EXPECT_EQ(Little(group, 10, 2), 1u);
        EXPECT_EQ(Little(group, 12, 2), e.bits);
        EXPECT_EQ(Little(group, 14, 4), cursor.size());
        EXPECT_EQ(Little(group, 18, 2), static_cast<unsigned>(e.cursor));

        const unsigned colours = 1u << e.bits;
        // Hotspot, bitmap header, palette, then 32 colour rows and 32 mask rows. With 4 bits this
        // is 4 + 40 + 64 + 512 + 128 = 748 bytes, with 1 bit 4 + 40 + 8 + 128 + 128 = 308. Bitmap
        // rows are filled up to a multiple of 4 bytes, but 32 pixels end on one at either depth,
        // so there is no padding to add.
        ASSERT_EQ(cursor.size(), 4 + 40 + 4 * colours + 32 * (32 * e.bits / 8) + 32 * 4);
        EXPECT_EQ(Little(cursor, 0, 2), e.hotspotX);
        EXPECT_EQ(Little(cursor, 2, 2), e.hotspotY);
        EXPECT_EQ(Little(cursor, 4, 4), 40u);
        EXPECT_EQ(Little(cursor, 8, 4), 32u);
        EXPECT_EQ(Little(cursor, 12, 4), 64u);
        EXPECT_EQ(Little(cursor, 16, 2), 1u);
        EXPECT_EQ(Little(cursor, 18, 2), e.bits);
        EXPECT_EQ(Little(cursor, 20, 4), 0u);
        for (unsigned i = 0; i < colours; ++i) {
            const unsigned char* rgb = e.bits == 4 ? kStandard16[i] : kStandard16[i == 0 ? 0 : 15];
            // Palette entries are stored blue, green, red, the reverse of the table.
            EXPECT_EQ(static_cast<unsigned char>(cursor[44 + 4 * i]), rgb[2]) << i;
            EXPECT_EQ(static_cast<unsigned char>(cursor[45 + 4 * i]), rgb[1]) << i;
            EXPECT_EQ(static_cast<unsigned char>(cursor[46 + 4 * i]), rgb[0]) << i;
        }
        // The mask (rows bottom-up): the hotspot is on the shape, the far corner shows the screen.
        const size_t mask = 44 + 4 * colours + 32 * (32 * e.bits / 8);
        auto transparent = [&](unsigned x, unsigned y) {
            // Eight pixels share a byte, the leftmost in the highest bit. The hotspot (6, 7) of a
            // 4-bit cursor is in stored row 31 - 7 = 24, so in byte 620 + 24 * 4 + 0 = 716, at bit
            // 7 - 6 = 1.
            const auto byte = static_cast<unsigned char>(cursor[mask + (31 - y) * 4 + x / 8]);
            return ((byte >> (7 - x % 8)) & 1u) != 0;
        };
        EXPECT_FALSE(transparent(e.hotspotX, e.hotspotY));
        EXPECT_TRUE(transparent(31, 0));
        EXPECT_TRUE(transparent(0, 31));
    }
}

// Files are read as binary, so no line ends are converted, and kept by name, so the order in which
// the folder lists them has no effect when two runs are compared.
std::map<std::string, std::string> ReadFolder(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST_F(EditorArt, GeneratingTwiceGivesTheEmbeddedBytes) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() /
        ("dynara-art-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::map<std::string, std::string> runs[2];
    for (int run = 0; run < 2; ++run) {
        const std::filesystem::path out = scratch / std::to_string(run);
        std::filesystem::create_directories(out);
        const std::string command = std::string(DYNARA_ART_COMMAND) + " --out " + out.string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        runs[run] = ReadFolder(out);
    }
    std::filesystem::remove_all(scratch);
    // The 59 images, and 4 cursor groups with their 4 cursors.
    EXPECT_EQ(runs[0].size(), 59u + 8u);
    EXPECT_TRUE(runs[0] == runs[1]);
    for (const auto& [name, bytes] : runs[0]) {
        // The name patterns below cannot be mixed up: the one for cursors finds no number in
        // cursor-group-1228.bin, where the text goes on with a letter.
        int id = 0;
        if (std::sscanf(name.c_str(), "png-%d.png", &id) == 1) {
            EXPECT_TRUE(resources.Get(OUFourCC("PNG_"), id) == bytes) << name;
        } else if (std::sscanf(name.c_str(), "cursor-group-%d.bin", &id) == 1) {
            EXPECT_TRUE(resources.Get(dynara_test::kCursorGroupType, id) == bytes) << name;
        } else if (std::sscanf(name.c_str(), "cursor-%d.bin", &id) == 1) {
            EXPECT_TRUE(resources.Get(dynara_test::kCursorType, id) == bytes) << name;
        } else {
            ADD_FAILURE() << "unexpected file " << name;
        }
    }
}

}  // namespace
