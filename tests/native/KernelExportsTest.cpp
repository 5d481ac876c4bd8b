// The dynamic symbol table of every kernel library: the two process functions, plus, in the
// stand-alone libraries only, the members of the string revision that their version script lists.
#include "DynaraKernelLibrary.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

// Defined dynamic symbols, from `nm -D --defined-only`.
std::set<std::string> definedDynamicSymbols(const std::string& path, std::string& error) {
    std::set<std::string> symbols;
    // The redirection puts nm's complaints into the same pipe as its listing, so the error text
    // built below can quote them.
    const std::string command = "nm -D --defined-only '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        error = "cannot run nm";
        return symbols;
    }
    char line[4096];
    std::string output;
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        output += line;
        std::istringstream fields(line);
        std::string address, type, name;
        // A line with fewer than three fields adds nothing to the set.
        if (fields >> address >> type >> name) symbols.insert(name);
    }
    // The names gathered so far are returned even when nm fails, so a caller has to look at error
    // before it trusts the set.
    if (pclose(pipe) != 0) error = "nm failed: " + output;
    return symbols;
}

std::string demangled(const std::string& name) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                     &std::free);
    // Plain C names such as OndynMproc do not demangle and come back unchanged.
    return status == 0 && text ? std::string(text.get()) : name;
}

// The C++ names that the stand-alone libraries' version script exports.
std::set<std::string> revisionNamesOfTheVersionScript() {
    std::ifstream map(DYNARA_KERNEL_MAP);
    std::set<std::string> names;
    std::string line;
    while (std::getline(map, line)) {
        // Takes the text between the first quote and the last quote-semicolon pair. For two blanks
        // followed by "ab"; open is 2 and close is 5, so substr(3, 2) gives ab.
        const std::size_t open = line.find('"');
        const std::size_t close = line.rfind("\";");
        if (open != std::string::npos && close != std::string::npos && close > open) {
            names.insert(line.substr(open + 1, close - open - 1));
        }
    }
    return names;
}

bool memberOfTheStringRevision(const std::string& name) {
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    return name.rfind("OCFixedString<4u>::", 0) == 0 || name.rfind("OCFixedStringBase::", 0) == 0;
}

TEST(KernelExports, ExactlyTheProcessFunctionsAndInStandAloneLibrariesTheStringRevision) {
    const std::set<std::string> revision = revisionNamesOfTheVersionScript();
    for (const std::string& name : revision) {
        EXPECT_TRUE(memberOfTheStringRevision(name)) << "the version script exports " << name;
    }
    for (const DynaraFixture::Target& target : DynaraFixture::targets()) {
        SCOPED_TRACE(target.name);
        std::string error;
        const std::set<std::string> symbols =
            definedDynamicSymbols(DynaraFixture::kernelDirectory() + "/" + target.name + ".so", error);
        ASSERT_TRUE(error.empty()) << error;
        EXPECT_EQ(symbols.count("OndynMproc"), 1u);
        EXPECT_EQ(symbols.count("OndynSproc"), 1u);
        std::size_t revisionSymbols = 0;
        for (const std::string& symbol : symbols) {
            if (symbol == "OndynMproc" || symbol == "OndynSproc") continue;
            const std::string name = demangled(symbol);
            // All three conditions must hold, so in a library that is not stand-alone a listed
            // name is still an unexpected export.
            const bool allowed = target.standalone && memberOfTheStringRevision(name) && revision.count(name) == 1;
            EXPECT_TRUE(allowed) << "unexpected export " << symbol << " (" << name << ")";
            revisionSymbols += allowed ? 1u : 0u;
        }
        // One revision symbol is enough here. A listed name that a library lacks is not reported.
        if (target.standalone) {
            EXPECT_GT(revisionSymbols, 0u) << "the string revision is missing";
        }
    }
}

}  // namespace
