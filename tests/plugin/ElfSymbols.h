// The names a shared object exports: the defined global and weak entries of its dynamic symbol
// table, read from the file.
#pragma once

#include <string>
#include <vector>

namespace dynara_test {

// Empty when the file is not a 32-bit ELF object with a dynamic symbol table.
std::vector<std::string> ExportedSymbols(const std::string& path);

}  // namespace dynara_test
