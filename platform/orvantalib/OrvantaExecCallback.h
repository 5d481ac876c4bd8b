// The execution callback: how OrvantaLib reaches the side that runs an instance's process code.
//
// The host passes a callback of type OrvantaExecCallBack and a reference constant to
// OP_InitAlgToHardware. From then on the framework calls it, always on the thread of the entry
// point being served, as
//
//     long result = callback(selector, refCon, a, b, c);
//
// where `selector` is one of the OrvantaExecSelector values below and `refCon` is the host's
// reference constant, unchanged. The callback returns 0 when it did what was asked and any other
// value to refuse; the framework then passes that value back unchanged as the result of the
// operation that called it (InitProcessCode, InitData, ...), so the host should answer with the
// codes of OrvantaExecResult. Unused arguments are null. An unknown selector must be answered
// with kOrvantaExecUnknownSelector and no effect, so that newer framework versions can probe.
//
// Life of an instance, seen from the runner:
//   1. kOrvantaExecLoadProcessCode: the process-code image, the function to bind and the sizes of
//      every block. The runner (re)creates the instance's memory: a coefficient block of
//      coefsNum words, a state block of statesNum words and one buffer per external request.
//   2. kOrvantaExecDeliverBuffers, any number of times: buffer chains to copy into that memory
//      (initial coefficients and release tables, initial states and work buffer, coefficient
//      updates, bypass coefficients, a new active setup).
//   3. kOrvantaExecReadStateWords, any number of times: the meter words, read (and reset).
//   4. kOrvantaExecSetMute: mute on or off.
//   5. kOrvantaExecReleaseProcessCode: the instance is disposed; forget its memory.
//   Before making the initial states (step 2) the framework asks kOrvantaExecGetRandomSeed; a
//   host that answers it gets the same random numbers, and so the same output, on every run.
//
// Buffer chains handed back to the host by an entry point (OP_UpdatePar) are the same chains,
// to be applied as under kOrvantaExecDeliverBuffers. Every buffer belongs to the framework: the
// host never frees one, and a chain stays valid only until the next call into the same instance.
#pragma once

#include <cstdint>

struct BUFFER_HEADER;

// The callback's type (the first long is the selector, the second the reference constant).
using OrvantaExecCallBack = long (*)(long selector, long refCon, void* a, void* b, void* c);

enum OrvantaExecSelector : long {
    // a: const OrvantaExecProcessCode* (valid during the call only; copy what is needed).
    // The runner loads the image (an ELF shared object for native code), binds the function named
    // by functionName and allocates the blocks. A second call replaces the first.
    kOrvantaExecLoadProcessCode = 1,

    // a: const BUFFER_HEADER* chain (valid during the call only). For each buffer of the chain,
    // in chain order, the runner copies `count` words of `wordSize` bytes from the buffer's data
    // into its memory (wordSize as given at load):
    //   type 0 (state buffer):          the state block, from word `position`;
    //   type 1 (coefficient buffer):    the coefficient block in force, from word `position`;
    //   type 100 / 500 (external data): the external buffer whose index is the buffer's
    //                                   `position` (0 the work buffer, 1 the release tables),
    //                                   from its word 0. Natively type 100 is the release tables
    //                                   and 500 the work buffer; for signal-processor code type
    //                                   100 is X and type 500 Y memory of the same buffer.
    // A buffer that does not fit the block it names is refused with kOrvantaExecBadBuffer, and
    // then nothing of the chain is applied (check the whole chain first).
    kOrvantaExecDeliverBuffers = 2,

    // a: OrvantaExecWordRequest* array, b: count of requests as an std::intptr_t.
    // For each request the runner reads the state word `wordIndex` into `value` and, when `reset`
    // is non-zero, stores `resetWord` in its place. Read and reset of one word should be one
    // atomic exchange, since the process function may be running on another thread; a word
    // index outside the state block is refused with kOrvantaExecBadBuffer.
    kOrvantaExecReadStateWords = 3,

    // a: the mute state as an std::intptr_t, 0 or 1. While muted the runner writes silence to
    // the outputs and does not call the process function.
    kOrvantaExecSetMute = 4,

    // No arguments. The instance's process code and memory are no longer needed.
    kOrvantaExecReleaseProcessCode = 5,

    // a: std::uint32_t* to receive the seed. A host that wants repeatable output stores a seed and
    // answers kOrvantaExecOK: the instance's random source (OURand of its address) is then seeded
    // from it. Any other answer, kOrvantaExecUnknownSelector among them, leaves the instance seeded
    // from its own address, as before.
    kOrvantaExecGetRandomSeed = 6,
};

enum OrvantaExecResult : long {
    kOrvantaExecOK = 0,
    kOrvantaExecUnknownSelector = -7100,
    kOrvantaExecBadBuffer = -7101,      // a buffer or word index outside the instance's memory
    kOrvantaExecNoProcessCode = -7102,  // buffers or meters asked for before code was loaded
    kOrvantaExecLoadFailed = -7103,     // the image could not be loaded or its function bound
    kOrvantaExecOutOfMemory = -7104,
};

// One external buffer the process code asks for (the descriptions' ExternalReq).
struct OrvantaExecExternalBuffer {
    std::uint32_t memSpace;     // four-character code, 'YMEM' (work buffer) or 'LMEM' (tables)
    std::uint32_t sizeInWords;  // words of `wordSize` bytes ('LMEM' words are long words: two)
    std::uint32_t cyclic;       // 1 when the process code addresses it modulo its size
};

inline constexpr int kOrvantaExecMaxExternals = 8;

// What kOrvantaExecLoadProcessCode hands over.
struct OrvantaExecProcessCode {
    const void* image;           // the process-code image (native: ELF shared object bytes)
    std::uint32_t imageSize;     // bytes of the image
    std::uint32_t resourceType;  // four-character resource type the image came from
    std::int32_t resourceID;     // its resource ID
    const char* functionName;    // exported name of the process function; "" for DSP code
    std::int32_t isNative;       // 1: native float words; 0: signal-processor words
    std::int32_t wordSize;       // bytes per coefficient or state word
    std::int32_t coefsNum;       // words of the coefficient block
    std::int32_t statesNum;      // words of the state block
    std::int32_t inputs;         // channels in (side-chain inputs included)
    std::int32_t outputs;        // channels out
    std::int32_t sampleRate;     // the sample rate the data is computed for, in Hz
    std::int32_t externalCount;  // entries used in externals
    OrvantaExecExternalBuffer externals[kOrvantaExecMaxExternals];
};

// One meter word read by kOrvantaExecReadStateWords.
struct OrvantaExecWordRequest {
    std::int32_t wordIndex;   // the state word (the meter channel)
    std::int32_t reset;       // non-zero: store resetWord after reading
    std::uint32_t resetWord;  // the reset value, already in the process code's word form
    std::uint32_t value;      // out: the word as read, in the process code's word form
};
