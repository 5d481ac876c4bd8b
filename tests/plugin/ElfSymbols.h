// The names a shared object exports: the defined global and weak entries of its dynamic symbol
// table, read from the file.
#pragma once

#include <string>
#include <vector>

namespace dynara_test {

// Empty when the file is not a 32-bit ELF object with a dynamic symbol table.
std::vector<std::string> ExportedSymbols(const std::string& path);

// The name as the demangler prints it, with the standard string written std::string and the
// default allocator argument of the standard containers left out; plain names stay as they are.
std::string ReadableSymbol(const std::string& mangled);

}  // namespace dynara_test
