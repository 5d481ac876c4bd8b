// A block of memory holding one state chunk: the host makes one, the framework fills it
// (GetChunk) or reads it (SetChunk). Header-only, so a host needs nothing of OrvantaLib for it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

class OCMemObj {
public:
    OCMemObj() = default;
    OCMemObj(const void* bytes, std::size_t size) { Assign(bytes, size); }

    // Resizes the block, keeping its leading bytes; false (and unchanged) when memory runs out.
    bool SetSize(std::size_t size) {
        try {
            bytes_.resize(size);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    bool Assign(const void* bytes, std::size_t size) {
        if (!SetSize(size)) return false;
        if (size != 0) std::copy_n(static_cast<const char*>(bytes), size, bytes_.data());
        return true;
    }
    std::size_t GetSize() const { return bytes_.size(); }
    char* GetPtr() { return bytes_.data(); }
    const char* GetPtr() const { return bytes_.data(); }

private:
    std::vector<char> bytes_;
};
