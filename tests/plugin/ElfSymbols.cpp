/*
 * Lists the exported names of a 32-bit ELF file by parsing its bytes, without loading the library,
 * and turns mangled names into readable ones. ExportedSymbols goes from the file header to the
 * section headers, from there to the dynamic symbol table and on to its string table.
 * ReadableSymbol works on one name at a time, and the two functions share no state.
 */
#include "ElfSymbols.h"

#include <cxxabi.h>
#include <elf.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace dynara_test {

std::vector<std::string> ExportedSymbols(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> names;
    // The size test comes first, so the magic and class bytes are read only when a full header is
    // there. A file that could not be opened gives no bytes and ends here too.
    if (bytes.size() < sizeof(Elf32_Ehdr) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0 ||
        bytes[EI_CLASS] != ELFCLASS32) {
        return names;
    }
    Elf32_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    // A header that would reach past the end of the file comes back zeroed, and its type then
    // fails the SHT_DYNSYM test below.
    const auto section = [&](size_t index) {
        Elf32_Shdr s{};
        const size_t at = header.e_shoff + index * header.e_shentsize;
        if (at + sizeof s <= bytes.size()) std::memcpy(&s, bytes.data() + at, sizeof s);
        return s;
    };
    for (size_t i = 0; i < header.e_shnum; ++i) {
        const Elf32_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM) continue;
        // For a symbol table, sh_link is the section index of the string table that holds its
        // names.
        const Elf32_Shdr strings = section(symbols.sh_link);
        for (size_t at = symbols.sh_offset; at + sizeof(Elf32_Sym) <= symbols.sh_offset + symbols.sh_size;
             at += sizeof(Elf32_Sym)) {
            Elf32_Sym sym;
            std::memcpy(&sym, bytes.data() + at, sizeof sym);
            const unsigned binding = ELF32_ST_BIND(sym.st_info);
            if (sym.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) continue;
            if (strings.sh_offset + sym.st_name < bytes.size()) {
                names.emplace_back(bytes.c_str() + strings.sh_offset + sym.st_name);
            }
        }
    }
    return names;
}

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains `from` is not
    // replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Removes every ", std::allocator<...>" argument with its nested brackets, and the blank that the
// demangler then leaves before the closing bracket of the container.
void DropAllocatorArguments(std::string& text) {
    const std::string argument = ", std::allocator<";
    for (size_t at = text.find(argument); at != std::string::npos; at = text.find(argument, at)) {
        size_t end = at + argument.size();
        // Depth starts at 1 for the bracket that ends the search text. In "std::vector<int,
        // std::allocator<int> >" the scan stops after the allocator's own bracket, the blank goes
        // too, and "std::vector<int>" is left.
        for (int depth = 1; end < text.size() && depth > 0; ++end) {
            depth += text[end] == '<' ? 1 : text[end] == '>' ? -1 : 0;
        }
        if (end < text.size() && text[end] == ' ' && end + 1 < text.size() && text[end + 1] == '>') ++end;
        text.erase(at, end - at);
    }
}

}  // namespace

std::string ReadableSymbol(const std::string& mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    if (status != 0 || demangled == nullptr) return mangled;
    std::string text(demangled);
    std::free(demangled);
    // This has to run before the allocator arguments are dropped, since the spelling searched for
    // contains one.
    ReplaceAll(text, "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string");
    DropAllocatorArguments(text);
    return text;
}

}  // namespace dynara_test
