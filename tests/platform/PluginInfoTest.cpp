// Plug-in information from the shipped XINF resource, as the entry points hand it out.
#include "AlgorithmFixture.h"

#include "OrvantaPluginInfo.h"

#include <memory>

namespace {

using orvanta_test::Component;
using orvanta_test::DefinitionModule;
using orvanta_test::TestAlgorithm;

// Information comes through the algorithm, so the same query fails before one is attached and
// succeeds after FinishCreate. The instance holds a plain pointer; the unique_ptr owns the
// algorithm and releases it before TearDown detaches the container.
TEST_F(DefinitionModule, PluginInformationAnswersPerSelector) {
    PluginInstance instance{};
    instance.componentInfo = Component("RI2S");
    long value = 0;
    EXPECT_EQ(GetPluginInfo(instance, OUFourCC("apiv"), 0, &value), kOrvantaNotInitialised);
    auto algorithm = std::make_unique<TestAlgorithm>(instance.componentInfo, container);
    ASSERT_EQ(algorithm->FinishCreate(), 0);
    instance.algorithm = algorithm.get();
    EXPECT_EQ(GetPluginInfo(instance, OUFourCC("apiv"), 0, &value), 0);
    EXPECT_EQ(value, 314);
    EXPECT_EQ(GetPluginInfo(instance, OUFourCC("intv"), 0, &value), 0);
    EXPECT_EQ(value, 911);
    EXPECT_EQ(GetPluginInfo(instance, OUFourCC("rlev"), 0, &value), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(GetPluginInfo(instance, OUFourCC("nstr"), 0, &value), 0);
    EXPECT_EQ(value, 3);
    // Indexes start at 0, so with a count of 3 the last good one is 2.
    EXPECT_EQ(GetPluginInfo(instance, OUFourCC("strl"), 3, &value), kOrvantaBadIndex);
    EXPECT_EQ(GetPluginInfo(instance, OUFourCC("what"), 0, &value), kOrvantaBadSelector);
    EXPECT_EQ(GetPluginInfo(instance, OUFourCC("apiv"), 0, nullptr), kOrvantaNullArgument);
    char name[32] = {};
    // Despite the name, this call fills the caller's buffer. The text needs 19 bytes with its
    // terminator, so 32 are enough and the 5 offered below are refused.
    EXPECT_EQ(SetPluginInfo(instance, OUFourCC("libn"), 0, sizeof name, name), 0);
    EXPECT_STREQ(name, "OrvantaLib 7.1.dll");
    EXPECT_EQ(SetPluginInfo(instance, OUFourCC("libn"), 0, 5, name), kOrvantaBadIndex);  // does not fit
    EXPECT_EQ(SetPluginInfo(instance, OUFourCC("strg"), 9, sizeof name, name), kOrvantaBadIndex);
}

}  // namespace
