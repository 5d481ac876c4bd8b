// The string revision that each Windows kernel exports, called through its export table as a
// client of the DLL would: byte-order comparison, the case-insensitive comparison, cutting at the
// capacity of OCFixedString<4> and the unsigned not-found value.
#include <gtest/gtest.h>

#include "KernelDll.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Members take the object in ECX on 32-bit Windows (thiscall). GCC applies the convention to plain
// function pointers too, but notes that it is meant for members.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
using Construct = void(__attribute__((thiscall)) *)(void* self);
using Destroy = void(__attribute__((thiscall)) *)(void* self);
using AssignText = void*(__attribute__((thiscall)) *)(void* self, const char* text);
using CompareText = int(__attribute__((thiscall)) *)(const void* self, const char* text);
using Text = const char*(__attribute__((thiscall)) *)(const void* self);
#pragma GCC diagnostic pop

template <typename Function>
Function exported(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// An OCFixedString<4> living in raw storage and driven only through the DLL's exports.
class ExportedString {
public:
    explicit ExportedString(HMODULE module)
        : construct_(exported<Construct>(module, "_ZN13OCFixedStringILj4EEC1Ev")),
          destroy_(exported<Destroy>(module, "_ZN13OCFixedStringILj4EED1Ev")),
          assign_(exported<AssignText>(module, "_ZN17OCFixedStringBaseaSEPKc")),
          compare_(exported<CompareText>(module, "_ZNK17OCFixedStringBase7compareEPKc")),
          caseCompare_(exported<CompareText>(module, "_ZNK17OCFixedStringBase24case_insensitive_compareEPKc")),
          text_(exported<Text>(module, "_ZNK17OCFixedStringBase5c_strEv")) {
        if (bound()) construct_(storage_);
    }
    ~ExportedString() {
        if (bound()) destroy_(storage_);
    }
    ExportedString(const ExportedString&) = delete;
    ExportedString& operator=(const ExportedString&) = delete;

    bool bound() const { return construct_ && destroy_ && assign_ && compare_ && caseCompare_ && text_; }
    void assign(const char* text) { assign_(storage_, text); }
    int compare(const char* text) const { return compare_(storage_, text); }
    int caseCompare(const char* text) const { return caseCompare_(storage_, text); }
    std::string text() const { return text_(storage_); }

private:
    Construct construct_;
    Destroy destroy_;
    AssignText assign_;
    CompareText compare_;
    CompareText caseCompare_;
    Text text_;
    // Three pointer-sized fields and 5 bytes of storage.
    alignas(4) unsigned char storage_[3 * sizeof(void*) + 8] = {};
};

class KernelStringRevision : public testing::TestWithParam<WindowsKernelTarget> {
protected:
    void SetUp() override { ASSERT_TRUE(dll.loaded()) << dll.path() << ": LoadLibrary failed"; }
    KernelDll dll{GetParam().name};
};

TEST_P(KernelStringRevision, ComparesInByteOrderAndCutsAtTheCapacity) {
    ExportedString string(dll.module());
    ASSERT_TRUE(string.bound()) << "a member of the string revision is not exported";
    struct Row {
        const char* value;
        const char* other;
        int compare;
        int caseCompare;
    };
    const Row rows[] = {
        {"aa", "b", -1, -1},  // byte order, not length first
        {"ab", "abcd", -1, -99}, {"ABX", "abx", -1, 0}, {"a", "D", 1, -3},
        {"ab", "abx", -1, -120}, {"abx", "abx", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.value) + " against " + row.other);
        string.assign(row.value);
        EXPECT_EQ(string.compare(row.other), row.compare);
        EXPECT_EQ(string.caseCompare(row.other), row.caseCompare);
    }
    EXPECT_EQ(string.compare(nullptr), 1);
    EXPECT_EQ(string.caseCompare(nullptr), 1);
    string.assign("abcdefg");
    EXPECT_EQ(string.text(), "abcd");

    const auto* npos = reinterpret_cast<const std::uint32_t*>(
        reinterpret_cast<const void*>(GetProcAddress(dll.module(), "_ZN17OCFixedStringBase4nposE")));
    ASSERT_NE(npos, nullptr);
    EXPECT_EQ(*npos, 0xFFFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(WindowsKernels, KernelStringRevision, testing::ValuesIn(windowsKernelTargets), targetName);

}  // namespace
