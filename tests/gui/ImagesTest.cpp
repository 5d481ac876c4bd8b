// Images, image vectors and containers share loaded images and never free them; graphs draw
// only while shown.
#include <gtest/gtest.h>

#include <string>

#include "CORImage.h"
#include "CORImageContainer.h"
#include "CORImagesVector.h"
#include "GuiProbes.h"
#include "OCGraphData.h"
#include "OCImage.h"

namespace {

using gui_test::ImageProbe;

// Validity and loading are separate questions: the first looks at the resource ID, the second at
// the image reference.
TEST(Image, ValidityFollowsTheResourceIDAndLoadingTheReference) {
    struct Case {
        short id;
        bool valid;
    };
    // The ID -2 counts as valid, so -1 alone marks a missing resource here; a test for negative
    // numbers would fail the last case.
    for (const Case& c : {Case{0, true}, Case{-1, false}, Case{14904, true}, Case{-2, true}}) {
        CORImage image;
        image.SetResID(c.id);
        EXPECT_EQ(image.IsValid(), c.valid) << c.id;
    }
    CORImage image;
    EXPECT_FALSE(image.IsValid());
    EXPECT_FALSE(image.IsTextureLoaded());
    // Any non-null address serves as a loaded image, because the test only compares the pointer.
    int loaded = 0;
    image.SetImageRef(&loaded);
    EXPECT_TRUE(image.IsTextureLoaded());
    EXPECT_EQ(image.GetImageRef(), &loaded);
}

TEST(Image, CopiesShareTheLoadedImageAndTakeTheNameUpToItsFirstNul) {
    ImageProbe source(5501);
    source.SetName("Idle");
    source.SetBoundRect(OURect<short>(1, 2, 24, 61));
    source.SetPosition(OCPoint2D<short>(7, 8));
    int texture = 0;
    source.SetImageRef(&texture);
    // Writing the NUL through peek leaves four characters' worth of text in the buffer. The copy
    // must end at the NUL, so its size is 2, not 4.
    source.name.peek()[2] = '\0';  // "Id", then "le" behind the NUL
    ImageProbe copy(source);
    EXPECT_STREQ(copy.GetName().c_str(), "Id");
    EXPECT_EQ(copy.GetName().size(), 2);
    EXPECT_EQ(copy.GetResID(), 5501);
    EXPECT_EQ(copy.GetBoundRect(), OURect<short>(1, 2, 24, 61));
    EXPECT_EQ(copy.GetPosition(), OCPoint2D<short>(7, 8));
    EXPECT_EQ(copy.GetImageRef(), &texture);
    CORImage assigned;
    // Assigning the probe to a plain CORImage takes the base part, which holds all of the data.
    assigned = source;
    EXPECT_EQ(assigned.GetImageRef(), &texture);
    EXPECT_EQ(assigned.GetResID(), 5501);
}

TEST(Image, ANameOf63CharactersSurvivesCopying) {
    const std::string full(63, 'n');
    CORImage source;
    // The text has 66 characters, 63 times n and then "cut". SetName keeps the first 63, and the
    // copy must not lose one more to the closing NUL.
    source.SetName((full + "cut").c_str());
    EXPECT_EQ(source.GetName().size(), 63);
    CORImage copy(source);
    EXPECT_EQ(std::string(copy.GetName().c_str()), full);
}

// The vectors hold bare pointers, so the three images must outlive them; they are declared first
// for that reason.
TEST(ImagesVector, CopiesHoldTheSamePointersAndTheErrorCode) {
    CORImagesVector empty;
    EXPECT_TRUE(empty.empty());
    CORImage a, b, c;
    CORImagesVector source;
    for (CORImage* image : {&a, &b, &c}) source.AddImage(image);
    source.SetError(-5);
    CORImagesVector copy(source);
    CORImagesVector assigned;
    assigned = source;
    for (const CORImagesVector* v : {&copy, &assigned}) {
        EXPECT_FALSE(v->empty());
        ASSERT_EQ(v->GetNumImages(), 3u);
        EXPECT_EQ(v->GetImage(0), &a);
        EXPECT_EQ(v->GetImage(2), &c);
        EXPECT_EQ(v->GetError(), -5);
    }
    // An index equal to the count, here 3, gives null and not an access past the end.
    EXPECT_EQ(source.GetImage(3), nullptr);
}

// Under the sanitizers: every image of a container, its copies and assignments is destroyed once,
// and the loaded image they all refer to is freed by nobody.
TEST(ImageContainer, CopiesAndAssignmentsOwnTheirImagesByValue) {
    // The reference points at a local variable, so an attempt to free it would be reported at
    // once.
    int texture = 0;
    CORImageContainer container;
    // The image dies at the end of each pass, so the container has to keep a copy of its own.
    for (short id : {short{160}, short{161}, short{162}}) {
        CORImage image(id);
        image.SetImageRef(&texture);
        container.AddImage(image);
    }
    CORImageContainer copy(container);
    // One target starts with a single image and the other with four, so assigning three makes the
    // first grow and the second shrink.
    CORImageContainer shorter;
    shorter.AddImage(CORImage(1));
    CORImageContainer longer(container);
    longer.AddImage(CORImage(2));
    shorter = container;
    longer = container;
    for (const CORImageContainer* c : {&copy, &shorter, &longer}) {
        const std::vector<CORImage>* images = c->GetImageVec();
        ASSERT_EQ(images->size(), 3u);
        EXPECT_EQ((*images)[1].GetResID(), 161);
        EXPECT_EQ((*images)[2].GetImageRef(), &texture);
        // Distinct vector addresses show that each container has its own storage.
        EXPECT_NE(images, container.GetImageVec());
    }
}

class CountingGraph : public OCGraphData {
public:
    using OCGraphData::className;
    using OCGraphData::graphName;
    void DrawSelf() override { ++draws; }
    int draws = 0;
};

// A new graph is shown, so the first Draw reaches DrawSelf. Once hidden, the count stays at 1
// although Draw is called again.
TEST(Graph, DrawReachesTheHookOnlyWhileShown) {
    CountingGraph graph;
    graph.Draw();
    EXPECT_EQ(graph.draws, 1);
    graph.SetVisible(false);
    EXPECT_TRUE(graph.IsHidden());
    graph.Draw();
    EXPECT_EQ(graph.draws, 1);
    OCGraphData plain;
    plain.Draw();  // the default hook does nothing
}

TEST(Graph, CopiesTakeTheTextsTheDataAndTheVertexArrays) {
    CountingGraph source;
    source.className.append("Curve");
    source.graphName.append("gain");
    source.ResizeGraph(5);
    source.SetDrawableRect(OURect<short>(1, 2, 3, 4));
    source.GetGLArrays().GetVerticesArray2Df().push_back(OCPoint2D<float>(0.5f, -1.0f));
    CountingGraph copy(source);
    EXPECT_STREQ(copy.className.c_str(), "Curve");
    EXPECT_STREQ(copy.graphName.c_str(), "gain");
    EXPECT_EQ(copy.GetDrawableRect(), OURect<short>(1, 2, 3, 4));
    EXPECT_EQ(copy.GetGraphSize(), 5u);
    ASSERT_EQ(copy.GetGLArrays().GetVerticesArray2Df().size(), 1u);
    EXPECT_EQ(copy.GetGLArrays().GetVerticesArray2Df()[0], OCPoint2D<float>(0.5f, -1.0f));
    // Emptying the copy's vertices must leave the source's single vertex, which proves that the
    // arrays are copied and not shared.
    copy.GetGLArrays().GetVerticesArray2Df().clear();
    EXPECT_EQ(source.GetGLArrays().GetVerticesArray2Df().size(), 1u);
    OCOGLArrays assigned;
    assigned = source.GetGLArrays();
    EXPECT_EQ(assigned.GetVerticesArray2Df().size(), 1u);
    // Clone returns a new object that the caller must delete.
    OCGraphData* clone = copy.Clone();
    EXPECT_EQ(clone->GetGraphSize(), 5u);
    delete clone;
}

}  // namespace
