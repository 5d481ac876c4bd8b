// The plug-in library's dynamic interface, member by member: every export is listed in the table
// (DynaraExports.txt) and every name of the table is exported; the entry points the table names
// are the library's entry-point list, in its order.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ElfSymbols.h"

namespace {

using dynara_test::ExportedSymbols;
using dynara_test::ReadableSymbol;

struct ExportTable {
    std::set<std::string> names;
    std::vector<std::string> duplicates;
};

ExportTable ReadTable(const std::string& path) {
    ExportTable table;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (!table.names.insert(line).second) table.duplicates.push_back(line);
    }
    return table;
}

// The table's entry points (the plain OP_ names), in the table's order.
std::vector<std::string> TableEntryPoints(const std::string& path) {
    std::vector<std::string> names;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("OP_", 0) == 0) names.push_back(line);
    }
    return names;
}

std::string Listing(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += "\n  " + name;
    return text;
}

TEST(ExportTable, DemanglesAsTheTableWritesNames) {
    const struct {
        const char* mangled;
        const char* readable;
    } cases[] = {
        {"OP_CreateInstance", "OP_CreateInstance"},
        {"_ZN17OCFixedStringBaseC2EPci", "OCFixedStringBase::OCFixedStringBase(char*, int)"},
        {"_ZNK5orXML11CXMLElement15GetAttribStringERNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE",
         "orXML::CXMLElement::GetAttribString(std::string&) const"},
        {"_ZN10cALGORITHM41GetPluginDynamicFactoryPresetsDirectoriesERSt6vectorI22OCDynamicFactoryPresetSaIS1_EE",
         "cALGORITHM::GetPluginDynamicFactoryPresetsDirectories(std::vector<OCDynamicFactoryPreset>&)"},
        {"_ZN10cALGORITHM28PrepareScaleFunctionsMapSelfERSt3mapI13OCFixedStringILi127EE19sUserScaleFunctions"
         "17OUFixedStringLessSaISt4pairIKS2_S3_EEE",
         "cALGORITHM::PrepareScaleFunctionsMapSelf(std::map<OCFixedString<127>, sUserScaleFunctions, "
         "OUFixedStringLess>&)"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadableSymbol(c.mangled), c.readable) << c.mangled;
}

TEST(ExportTable, PluginExportsExactlyTheTable) {
    const ExportTable table = ReadTable(DYNARA_EXPORT_TABLE);
    ASSERT_FALSE(table.names.empty()) << "cannot read " << DYNARA_EXPORT_TABLE;
    EXPECT_TRUE(table.duplicates.empty()) << "listed more than once:" << Listing(table.duplicates);

    const std::vector<std::string> symbols = ExportedSymbols(DYNARA_PLUGIN_PATH);
    ASSERT_FALSE(symbols.empty()) << "no dynamic symbols in " << DYNARA_PLUGIN_PATH;
    std::set<std::string> exported;
    for (const std::string& symbol : symbols) exported.insert(ReadableSymbol(symbol));

    std::vector<std::string> missing, extra;
    for (const std::string& name : table.names) {
        if (exported.count(name) == 0) missing.push_back(name);
    }
    for (const std::string& name : exported) {
        if (table.names.count(name) == 0) extra.push_back(name);
    }
    EXPECT_TRUE(missing.empty()) << "listed but not exported:" << Listing(missing);
    EXPECT_TRUE(extra.empty()) << "exported but not listed:" << Listing(extra);
}

// The host's binding and the tests' tables are made from the list, so an entry point missing from
// it would be exported but never bound.
TEST(ExportTable, EntryPointListIsTheTablesEntryPoints) {
    const std::vector<std::string> listed = {
#define DYNARA_ENTRY(name) #name,
#include "DynaraEntryPointList.h"
#undef DYNARA_ENTRY
    };
    EXPECT_EQ(listed.size(), 65u);
    EXPECT_EQ(TableEntryPoints(DYNARA_EXPORT_TABLE), listed);
}

}  // namespace
