/*
 * Tests the manager that holds process code descriptions, the descriptions themselves and the
 * small processor record. The accessors return references, so the tests write through them and
 * then fetch the same description again to see the change. Destruction is tested through the base
 * class, and function names are tested for cutting and null.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "CProcessCodeManager.h"
#include "ProcessorModel.h"

namespace {

// Two external buffers and three cycle counts give the tests separate elements, so that changing
// one can be told from changing its neighbour.
CProcCodeDesc DspDescription() {
    CProcCodeDesc desc;
    desc.ProcessorFamily() = eProcessorFamilyDSP56k;
    desc.ResType_() = OUFourCC("os56");
    desc.ExternBuffDescs().emplace_back(OUFourCC("YMEM"), 193, 19, true);
    desc.ExternBuffDescs().emplace_back(OUFourCC("LMEM"), 256, 2, false);
    desc.CyclesList() = {432, 291, 0};
    return desc;
}

TEST(ProcessCodeManager, StartsEmptyWithResourceBaseZero) {
    CProcessCodeManager manager;
    EXPECT_EQ(manager.GetResBase(), 0);
    EXPECT_TRUE(manager.ProcCodeDescs().empty());
    manager.SetResBase(1000);
    EXPECT_EQ(manager.GetResBase(), 1000);
}

TEST(ProcessCodeManager, AccessorsReachTheHeldDescriptions) {
    CProcessCodeManager manager;
    manager.ProcCodeDescs().push_back(DspDescription());
    // The reference stays valid only while no description is added, because growth of the list may
    // move its elements.
    CProcCodeDesc& desc = manager.ProcCodeDescs()[0];
    desc.ExternBuffDescs()[0].theSize = 97;
    desc.ExternBuffDescs()[0].accessCount = 21;
    desc.CyclesList()[2] = 321;
    desc.InternalX() = 5;
    desc.Outputs() = 2;
    desc.HasMIDIInput() = true;
    desc.ResID_() = 11;
    desc.IdleResID_() = -1;
    CProcCodeDesc& again = manager.ProcCodeDescs()[0];
    EXPECT_EQ(again.ExternBuffDescs()[0].theSize, 97ul);
    EXPECT_EQ(again.ExternBuffDescs()[0].accessCount, 21ul);
    // The second buffer keeps its size although the first was changed.
    EXPECT_EQ(again.ExternBuffDescs()[1].theSize, 256ul);
    EXPECT_EQ(again.CyclesList()[2], 321);
    EXPECT_EQ(again.InternalX(), 5ul);
    EXPECT_EQ(again.Outputs(), 2ul);
    EXPECT_TRUE(again.HasMIDIInput());
    EXPECT_EQ(again.ResID_(), 11);
    EXPECT_EQ(again.IdleResID_(), -1);
    // Two calls must give the same result, not a fresh object each time.
    EXPECT_EQ(again.GetQXParams(), again.GetQXParams());
}

TEST(ProcessCodeManager, DestroysEveryDescriptionWithItsBuffers) {
    // Run under AddressSanitizer: a description destroyed twice or not at all is reported.
    auto* manager = new CProcessCodeManager;
    for (int i = 0; i < 3; ++i) manager->ProcCodeDescs().push_back(DspDescription());
    // Deleting through the base needs its virtual destructor to reach the list of descriptions.
    delete static_cast<CXMLable*>(manager);
}

TEST(ProcCodeDesc, FunctionNameIsCutAtItsCapacity) {
    CProcCodeDesc desc;
    EXPECT_STREQ(desc.GetProcessFuncName(), "");
    desc.SetProcessFuncName("OndynSproc");
    EXPECT_STREQ(desc.GetProcessFuncName(), "OndynSproc");
    const std::string longName(200, 'f');
    desc.SetProcessFuncName(longName.c_str());
    EXPECT_EQ(std::strlen(desc.GetProcessFuncName()), static_cast<std::size_t>(CProcCodeDesc::kFunctionNameCapacity));
    desc.SetProcessFuncName(nullptr);
    // Null leaves an empty name, so the getter still returns a readable string.
    EXPECT_STREQ(desc.GetProcessFuncName(), "");
}

TEST(ProcessorSpec, AssignmentCopiesBothWords) {
    SProcessorSpec source;
    source.family = eProcessorFamilyX86;
    source.model = 4;
    SProcessorSpec target;
    SProcessorSpec& result = (target = source);
    // The assignment must return the target itself, not a copy.
    EXPECT_EQ(&result, &target);
    EXPECT_EQ(target.family, eProcessorFamilyX86);
    EXPECT_EQ(target.model, 4);
}

}  // namespace
