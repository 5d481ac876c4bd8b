// What the host-shell tests of session data and meters share: an instance of the built plug-in,
// the library's entry points as the host bound them, and the byte form of a record.
#pragma once

#include "HostInstance.h"
#include "OCMemObj.h"
#include "PluginLibrary.h"
#include "cALGORITHM.h"
#include "sCONTROL_PARAM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace host_session_test {

using namespace dynara::host;

// A record's byte form: a 32-byte header, then per setup and parameter the state and the
// real-world value as doubles; the checksum (FNV-1a over everything behind the header) at 28.
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kParameterCount = 27;

inline std::size_t StateOffset(int setup, std::size_t parameter) {
    return kHeaderBytes + (static_cast<std::size_t>(setup) * kParameterCount + parameter) * 16;
}
inline std::size_t RealWorldOffset(int setup, std::size_t parameter) { return StateOffset(setup, parameter) + 8; }

inline double ValueAt(const std::vector<char>& record, std::size_t offset) {
    double value;
    std::memcpy(&value, &record[offset], sizeof value);
    return value;
}

// Writes a value and makes the checksum fit, as a crafted record would.
inline void PutValue(std::vector<char>& record, std::size_t offset, double value) {
    std::memcpy(&record[offset], &value, sizeof value);
    std::uint32_t sum = 2166136261u;
    for (std::size_t i = kHeaderBytes; i < record.size(); ++i)
        sum = (sum ^ static_cast<unsigned char>(record[i])) * 16777619u;
    std::memcpy(&record[28], &sum, sizeof sum);
}

class HostSession : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        library_ = PluginLibrary::open(DYNARA_PLUGIN_PATH, error);
        ASSERT_NE(library_, nullptr) << error;
        op_ = &library_->entryPoints();
    }
    std::unique_ptr<HostInstance> make(const char (&subComponent)[5], int rate = 48000) {
        HostError error;
        auto instance = HostInstance::create(*library_, OUFourCC(subComponent), rate, error);
        EXPECT_NE(instance, nullptr) << error.message;
        return instance;
    }
    // Chunk 0, both setups and the active one.
    std::vector<char> chunk(HostInstance& instance) {
        OCMemObj memory;
        EXPECT_EQ(op_->OP_GetChunk(&instance.record(), 0, &memory, true), 0);
        return std::vector<char>(memory.GetPtr(), memory.GetPtr() + memory.GetSize());
    }
    long setChunk(HostInstance& instance, const std::vector<char>& bytes) {
        OCMemObj memory(bytes.data(), bytes.size());
        return op_->OP_SetChunk(&instance.record(), 0, &memory);
    }
    // Runs frames of a signal through the instance; every output sample must be a number.
    void run(HostInstance& instance, const std::vector<float>& input) {
        std::vector<float> output(input.size());
        HostError error;
        const auto frames = static_cast<std::int64_t>(input.size()) / instance.channels();
        ASSERT_TRUE(instance.process(input.data(), output.data(), frames, 512, error)) << error.message;
        lastOutput_ = output;
    }
    bool outputFinite() const {
        for (float sample : lastOutput_)
            if (!std::isfinite(sample)) return false;
        return true;
    }
    float outputPeak() const {
        float peak = 0.0f;
        for (float sample : lastOutput_) peak = std::max(peak, std::fabs(sample));
        return peak;
    }

    std::unique_ptr<PluginLibrary> library_;
    const PluginEntryPoints* op_ = nullptr;
    std::vector<float> lastOutput_;
};

// A sine of the given peak on every channel.
inline std::vector<float> Tone(int frames, int channels, float peak) {
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<std::size_t>(i * channels + c)] = peak * std::sin(0.05f * static_cast<float>(i));
    return samples;
}

// The state of a real-world value on the scale of one of the instance's parameters.
inline double StateOf(HostInstance& instance, unsigned long index, double realWorld) {
    return (*instance.record().algorithm->GetParamVector())[index].RealWorldToState(realWorld);
}

inline float DbToPeak(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

}  // namespace host_session_test
