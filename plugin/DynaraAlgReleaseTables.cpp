// The release tables handed to the process code as the release-tables external buffer.
#include "DynaraReleaseTables.h"
#include "cDynara_ALG.h"

namespace {
char* WriteFractions(const double* values, int count, double scale, const DynaraWordConverters& converters,
                     char* destination) {
    for (int i = 0; i < count; ++i) {
        destination = WriteDynaraWord(DynaraWord::Fraction(values[i] * scale), converters, destination);
    }
    return destination;
}
}  // namespace

BUFFER_HEADER* cDynara_ALG::BuildReleaseTables() {
    const sEXT_BUFF* record = GetExternalBuffer(DynaraExternal::releaseTables);
    if (record == nullptr || record->entryCount < 1 || fracConverter == nullptr) {
        return nullptr;
    }
    // Longer records than the tables hold get the 256 entries there are.
    const DynaraReleaseTables tables = ComputeReleaseTables(sampleRate, static_cast<int>(record->entryCount));
    const int n = tables.count;
    const DynaraWordConverters converters = Converters();

    if (IsNative()) {
        // Natively one buffer: t1, then t2, back to back.
        BUFFER_HEADER* buffer =
            NewBuffer(DynaraBufferType::releaseTables, bufferTarget, 0, record->address, 2L * n, record->attribute);
        if (buffer == nullptr) {
            return nullptr;
        }
        char* next = WriteFractions(tables.t1, n, 1.0, converters, buffer->data);
        WriteFractions(tables.t2, n, 1.0, converters, next);
        return buffer;
    }

    // On a signal processor the tables are X:Y pairs at one address: t1 halved in X, t2 in Y.
    BUFFER_HEADER* first =
        NewBuffer(DynaraBufferType::releaseTables, bufferTarget, 0, record->address, n, record->attribute);
    if (first != nullptr) {
        WriteFractions(tables.t1, n, 0.5, converters, first->data);
    }
    // The second table takes the work buffer's type.
    BUFFER_HEADER* second =
        NewBuffer(DynaraBufferType::workBuffer, bufferTarget, 0, record->address, n, record->attribute);
    if (second == nullptr) {
        return first;
    }
    WriteFractions(tables.t2, n, 1.0, converters, second->data);
    return ChainBufs(first, second);
}
