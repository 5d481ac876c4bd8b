// The chains the plug-in hands out, applied to process memory and run through every process-code
// image taken out of the plug-in's own resources, give the output of the stand-alone process-code
// library bit for bit.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DynaraProcessLayout.h"
#include "PluginHost.h"

namespace {

using namespace dynara_test;

// A loaded shared object, from a path or from bytes in memory.
class SharedObject {
public:
    explicit SharedObject(const std::string& path) { handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
    explicit SharedObject(const std::vector<char>& image) {
        fd_ = memfd_create("dynara-process-code", 0);
        if (fd_ < 0 || write(fd_, image.data(), image.size()) != static_cast<ssize_t>(image.size())) return;
        const std::string path = "/proc/self/fd/" + std::to_string(fd_);
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    ~SharedObject() {
        if (handle_ != nullptr) dlclose(handle_);
        if (fd_ >= 0) close(fd_);
    }
    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;
    DynaraProcessFunction Function(const std::string& name) const {
        return handle_ != nullptr ? reinterpret_cast<DynaraProcessFunction>(dlsym(handle_, name.c_str())) : nullptr;
    }
    bool ok() const { return handle_ != nullptr; }

private:
    void* handle_ = nullptr;
    int fd_ = -1;
};

// The process memory a run starts from: what the plug-in's chains left in it.
struct Memory {
    std::vector<std::uint32_t> coefs, states, work, tables;
};

// Speech-like bursts at changing levels, a quiet stretch and a transient, per channel.
std::vector<float> Programme(int frames, int channels) {
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    std::uint32_t noise = 12345;
    for (int i = 0; i < frames; ++i) {
        const double level = (i / 700) % 4 == 3 ? 0.0005 : 0.05 + 0.3 * ((i / 700) % 4);
        for (int c = 0; c < channels; ++c) {
            noise = noise * 1664525u + 1013904223u;
            const double n = (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 0.2;
            double x = level * std::sin(0.013 * i * (c + 1) + n) + n * level;
            if (i == frames / 2) x = 0.98;
            samples[static_cast<size_t>(i * channels + c)] = static_cast<float>(x);
        }
    }
    return samples;
}

// Runs the function over the programme in blocks of the given lengths (cycled), interleaved.
std::vector<float> RunBlocks(DynaraProcessFunction function, Memory memory, int channels,
                             const std::vector<float>& input, const std::vector<int>& blocks, Memory* end) {
    std::vector<float> in = input;
    std::vector<float> out(in.size(), -7.0f);
    const int frames = static_cast<int>(in.size()) / channels;
    ExternalBufferRef externals[2] = {{memory.work.data(), {}}, {memory.tables.data(), {}}};
    int at = 0;
    for (size_t b = 0; at < frames; ++b) {
        const int count = std::min(blocks[b % blocks.size()], frames - at);
        ProcessChannelDesc inputs[2], outputs[2];
        for (int c = 0; c < 2; ++c) {
            const int ch = c < channels ? c : 0;
            inputs[c] = {in.data() + at * channels + ch, channels, {}};
            outputs[c] = {out.data() + at * channels + ch, channels, {}};
        }
        std::int32_t processed = -1;
        function(inputs, channels, count, outputs, 0, &processed,
                 reinterpret_cast<const DynaraCoefBlock*>(memory.coefs.data()),
                 reinterpret_cast<DynaraStateBlock*>(memory.states.data()), externals);
        EXPECT_EQ(processed, count);
        at += count;
    }
    *end = memory;
    return out;
}

struct ImageCase {
    ProcessorType processor;
    const char* standalone;  // the stand-alone library of the same target settings
};

const ImageCase kImages[] = {
    {eProcessorGeneric, "kernel_generic"},   {eProcessorAthlon4, "kernel_athlon4"},
    {eProcessorPentium4, "kernel_pentium4"}, {eProcessorMulticore, "kernel_multicore"},
    {eProcessorPM, "kernel_pentium4"},       {eProcessorPP, "kernel_pentium4"},
};

struct InstanceCase {
    char code[5];
    long rate;
    int channels;
};

TEST(ProcessCodeEndToEnd, EveryCarriedImageMatchesTheStandAloneLibrary) {
    static PluginLibrary library;
    ASSERT_TRUE(library.ok()) << library.error();
    for (const InstanceCase& c :
         {InstanceCase{"RI2M", 48000, 1}, InstanceCase{"RI2S", 44100, 2}, InstanceCase{"RI2S", 96000, 2}}) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.rate));
        Instance instance(library, c.code);
        ASSERT_EQ(instance.createResult, 0);
        ASSERT_EQ(instance.InitAlgToHardware(c.rate), 0);
        ASSERT_EQ(library.op().OP_SetProcessActive(&instance.record, 1), 0);
        // A setting with every stage at work: leveler and gate on, a low threshold, output gain.
        instance.Update(20, 1000);                                       // leveler on
        instance.Update(22, 1000);                                       // gate on
        instance.Update(1, static_cast<long>(instance.State(1)) + 300);  // gate threshold up
        instance.Update(0, 600);                                         // compressor threshold
        instance.Update(9, 500);                                         // low-level gain
        instance.Update(7, 900);                                         // output gain
        const ProcessSide& side = instance.process;
        const Memory start{side.coefs(), side.states(), side.externals()[0], side.externals()[1]};
        const std::vector<float> input = Programme(9000, c.channels);
        const std::vector<int> blocks = {512, 1, 63, 64, 65, 1000, 7};

        for (const ImageCase& image : kImages) {
            SCOPED_TRACE(image.processor);
            long size = 0;
            ASSERT_EQ(library.op().OP_GetQXProcessSize(&instance.record, image.processor, eOSLinux, &size), 0);
            std::vector<char> bytes(static_cast<size_t>(size));
            ASSERT_EQ(library.op().OP_RetrieveQXProcessCode(&instance.record, image.processor, eOSLinux, bytes.data()),
                      0);
            SharedObject carried(bytes);
            SharedObject standalone(std::string(DYNARA_KERNEL_DIR) + "/" + image.standalone + ".so");
            ASSERT_TRUE(carried.ok()) << dlerror();
            ASSERT_TRUE(standalone.ok()) << dlerror();
            const DynaraProcessFunction fromImage = carried.Function(side.functionName);
            const DynaraProcessFunction reference = standalone.Function(side.functionName);
            ASSERT_NE(fromImage, nullptr);
            ASSERT_NE(reference, nullptr);

            Memory imageEnd, referenceEnd;
            const std::vector<float> a = RunBlocks(fromImage, start, c.channels, input, blocks, &imageEnd);
            const std::vector<float> b = RunBlocks(reference, start, c.channels, input, blocks, &referenceEnd);
            ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
            EXPECT_EQ(imageEnd.states, referenceEnd.states);
            EXPECT_EQ(imageEnd.work, referenceEnd.work);
            // The run did real work: output differs from input and nothing is left unwritten.
            EXPECT_NE(std::memcmp(a.data(), input.data(), a.size() * sizeof(float)), 0);
            for (float v : a) ASSERT_TRUE(std::isfinite(v) && v != -7.0f);
        }
    }
}

}  // namespace
