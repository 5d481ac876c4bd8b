/*
 * Holds the process code's memory as vectors of 32-bit words and admits writes only where they
 * fit. The constructor fixes the sizes, blockFor maps a buffer's type and position to a block and
 * a first word, and apply walks a chain twice, first to check and then to copy. The vectors are
 * not resized after construction, so pointers into them stay valid while the object lives.
 */
#include "ProcessMemory.h"

#include "BUFFER_HEADER.h"
#include "DynaraAlgConstants.h"
#include "DynaraProcessLayout.h"
#include "OCFourCC.h"

#include <algorithm>
#include <cstring>

namespace dynara::host {
namespace {

// A chain longer than this is taken as a loop in its links rather than real data.
constexpr int longestChain = 4096;

}  // namespace

// The vectors may be larger than the layout asks, but coefsNum_ and statesNum_ keep the layout's
// own numbers, which are the limits for apply and exchangeStateWord.
ProcessMemory::ProcessMemory(const ProcessMemoryLayout& layout)
    : wordSize_(layout.wordSize),
      coefsNum_(layout.coefsNum),
      statesNum_(layout.statesNum),
      coefs_(static_cast<std::size_t>(std::max(layout.coefsNum, static_cast<int>(DynaraCoef::count))), 0u),
      states_(static_cast<std::size_t>(std::max(layout.statesNum, static_cast<int>(DynaraState::stereoCount))), 0u) {
    for (const OrvantaExecExternalBuffer& request : layout.externals) {
        // An 'LMEM' word is a long word: two native words (the release tables: 256 pairs).
        const std::size_t words =
            static_cast<std::size_t>(request.sizeInWords) * (request.memSpace == OUFourCC("LMEM") ? 2u : 1u);
        externalData_.emplace_back(words, 0u);
    }
    for (auto& data : externalData_) {
        ExternalBufferRef ref{};
        ref.data = data.data();
        ref.runner[0] = static_cast<std::uint32_t>(data.size());
        externalRefs_.push_back(ref);
    }
    // The process functions read two external records whatever was requested.
    while (externalRefs_.size() < 2) externalRefs_.push_back(ExternalBufferRef{});
}

// For states and coefficients the position is a word offset inside the block. For the external
// types it selects the block, and data starts at its word 0. A negative state or coefficient
// position is passed on in firstWord for apply to refuse.
std::vector<std::uint32_t>* ProcessMemory::blockFor(long type, long position, long& firstWord) {
    switch (type) {
        case DynaraBufferType::states:
            firstWord = position;
            return &states_;
        case DynaraBufferType::coefficients:
            firstWord = position;
            return &coefs_;
        case DynaraBufferType::releaseTables:
        case DynaraBufferType::workBuffer:
            firstWord = 0;
            if (position < 0 || static_cast<std::size_t>(position) >= externalData_.size()) return nullptr;
            return &externalData_[static_cast<std::size_t>(position)];
        default:
            return nullptr;
    }
}

long ProcessMemory::apply(const BUFFER_HEADER* chain) {
    if (wordSize_ != static_cast<int>(sizeof(std::uint32_t))) return kOrvantaExecBadBuffer;
    int length = 0;
    for (const BUFFER_HEADER* buffer = chain; buffer != nullptr; buffer = buffer->next) {
        // 4096 buffers pass; the 4097th ends the walk.
        if (++length > longestChain) return kOrvantaExecBadBuffer;
        long firstWord = 0;
        std::vector<std::uint32_t>* block = blockFor(buffer->type, buffer->startPosition, firstWord);
        if (block == nullptr || buffer->wordCount < 0 || firstWord < 0) return kOrvantaExecBadBuffer;
        // The named block's own size counts, not the rounded-up allocation behind it.
        std::size_t limit = block->size();
        if (block == &states_) limit = static_cast<std::size_t>(statesNum_);
        if (block == &coefs_) limit = static_cast<std::size_t>(coefsNum_);
        // Subtracting avoids a sum that could wrap. With a limit of 100 and a first word of 90, a
        // count of 10 fits and 11 is refused; the first test keeps the difference from going below
        // zero.
        if (static_cast<std::size_t>(firstWord) > limit ||
            static_cast<std::size_t>(buffer->wordCount) > limit - static_cast<std::size_t>(firstWord)) {
            return kOrvantaExecBadBuffer;
        }
        if (buffer->wordCount > 0 && buffer->data == nullptr) return kOrvantaExecBadBuffer;
    }
    // blockFor gets the same arguments as in the first pass, so block cannot be null here.
    for (const BUFFER_HEADER* buffer = chain; buffer != nullptr; buffer = buffer->next) {
        long firstWord = 0;
        std::vector<std::uint32_t>* block = blockFor(buffer->type, buffer->startPosition, firstWord);
        if (buffer->wordCount > 0) {
            std::memcpy(block->data() + firstWord, buffer->data,
                        static_cast<std::size_t>(buffer->wordCount) * sizeof(std::uint32_t));
        }
        // Counts each coefficient buffer, even an empty one.
        if (block == &coefs_) ++coefficientGeneration_;
    }
    return kOrvantaExecOK;
}

// value receives the word as it was before any reset, and is left alone when the index is outside.
bool ProcessMemory::exchangeStateWord(int index, bool reset, std::uint32_t resetWord, std::uint32_t& value) {
    if (index < 0 || index >= statesNum_) return false;
    value = states_[static_cast<std::size_t>(index)];
    if (reset) states_[static_cast<std::size_t>(index)] = resetWord;
    return true;
}

}  // namespace dynara::host
