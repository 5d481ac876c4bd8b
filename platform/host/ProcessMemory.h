// The memory of one instance's process code: the coefficient block in force, the state block and
// the external buffers (work buffer, release tables), as 32-bit words. Buffer chains from the
// framework are checked against it as a whole and then copied in at the positions they name.
#pragma once

#include "DynaraProcessLayout.h"
#include "OrvantaExecCallback.h"

#include <cstdint>
#include <string>
#include <vector>

struct BUFFER_HEADER;

namespace dynara::host {

struct ProcessMemoryLayout {
    int wordSize = 4;
    int coefsNum = 0;
    int statesNum = 0;
    std::vector<OrvantaExecExternalBuffer> externals;
};

class ProcessMemory {
public:
    // Sizes every block from the layout; every word starts at 0. The blocks are never smaller
    // than the process-call layout, so the process code cannot read past them.
    explicit ProcessMemory(const ProcessMemoryLayout& layout);

    // Checks the whole chain first; copies it only when every buffer fits. Returns an
    // OrvantaExecResult code.
    long apply(const BUFFER_HEADER* chain);

    // Reads state word `index` and optionally replaces it; false when the index is outside.
    bool exchangeStateWord(int index, bool reset, std::uint32_t resetWord, std::uint32_t& value);

    DynaraCoefBlock* coefs() { return reinterpret_cast<DynaraCoefBlock*>(coefs_.data()); }
    DynaraStateBlock* states() { return reinterpret_cast<DynaraStateBlock*>(states_.data()); }
    const ExternalBufferRef* externals() const { return externalRefs_.data(); }
    std::size_t externalWords(std::size_t index) const {
        return index < externalData_.size() ? externalData_[index].size() : 0;
    }
    const std::vector<std::vector<std::uint32_t>>& externalData() const { return externalData_; }
    const std::vector<std::uint32_t>& coefWords() const { return coefs_; }
    const std::vector<std::uint32_t>& stateWords() const { return states_; }
    int statesNum() const { return statesNum_; }
    int coefsNum() const { return coefsNum_; }

    // Counts coefficient deliveries, so that a runner can re-check the coefficients it runs on.
    std::uint64_t coefficientGeneration() const { return coefficientGeneration_; }

private:
    std::vector<std::uint32_t>* blockFor(long type, long position, long& firstWord);

    int wordSize_;
    int coefsNum_;
    int statesNum_;
    std::vector<std::uint32_t> coefs_;
    std::vector<std::uint32_t> states_;
    std::vector<std::vector<std::uint32_t>> externalData_;
    std::vector<ExternalBufferRef> externalRefs_;
    std::uint64_t coefficientGeneration_ = 0;
};

}  // namespace dynara::host
