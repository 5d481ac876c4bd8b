/*
 * Opens each library in the target rows with dlopen and looks up both process functions by name;
 * RTLD_NOW resolves undefined functions at load, so a missing one fails there with dlerror's text.
 */
#include "DynaraKernelTargetRows.h"
#include "DynaraProcessLayout.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KernelLibraries, EachExportsBothProcessFunctions) {
    for (const DynaraKernelTargetRow& row : dynaraKernelTargetRows) {
        const char* const name = row.name;
        const std::string path = std::string(DYNARA_KERNEL_DIR) + "/" + name + ".so";
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        EXPECT_NE(dlsym(handle, "OndynMproc"), nullptr) << name;
        EXPECT_NE(dlsym(handle, "OndynSproc"), nullptr) << name;
        dlclose(handle);
    }
}

}  // namespace
