// One instance of the plug-in as the host shell drives it: its PluginInstance record, the
// entry-point calls in their binding orders, and the process runner that runs its audio.
#pragma once

#include "PluginInstance.h"
#include "PluginLibrary.h"
#include "ProcessRunner.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace dynara::host {

// A parameter as the plug-in's parameter list defines it.
struct ParameterInfo {
    unsigned long index = 0;
    std::string name;       // "PARAM_OUTPUT_GAIN"
    std::string label;      // "Gain"
    std::string units;      // "dB", "ms" or empty
    std::string scaleType;  // "DynaraScale", "linear", "logarithmic", "toggle"
    double minimum = 0.0;
    double maximum = 0.0;
    bool savable = true;  // false for the meters, which presets leave out
};

// One meter as the plug-in shows it: the meter parameter's position (0 to 1000) and its hold
// value in dB (the highest level, or the lowest gain, since the instance was initialised).
struct MeterReading {
    unsigned long index = 0;
    std::string name;
    double state = 0.0;
    double holdDb = 0.0;
};

// What went wrong, for a one-line message; `code` is the plug-in's result code where it gave one.
struct HostError {
    enum Kind {
        none,
        pluginRefused,
        noProcessCode,
        unknownPreset,
        unknownParameter,
        valueOutOfRange,
        processFailed,
        badSetups
    };
    Kind kind = none;
    long code = 0;
    std::string message;
};

class HostInstance {
public:
    // Creates the instance for a sub-component ('RI2M', 'RI2S', ...) of a library that outlives
    // it, and drives it to the point where it processes: OP_CreateInstance, OP_InitAlgToHardware
    // with the runner's execution callback, OP_SetProcessActive. Null with the reason when any
    // step fails. With a random seed the runner hands it to the framework, so that the instance
    // gives the same output on every run (its dither among it).
    static std::unique_ptr<HostInstance> create(const PluginLibrary& library, std::uint32_t subComponent,
                                                int sampleRate, HostError& error,
                                                std::optional<std::uint32_t> randomSeed = std::nullopt);
    // OP_DeleteInstance; the runner lets go of the process code after it.
    ~HostInstance();
    HostInstance(const HostInstance&) = delete;
    HostInstance& operator=(const HostInstance&) = delete;

    int channels() const { return runner_.channels(); }
    int sampleRate() const { return sampleRate_; }

    // The readers below take the plug-in's process mutex, as every call that changes the instance
    // does, so that another thread may change parameters meanwhile.
    std::vector<ParameterInfo> parameters() const;
    std::optional<ParameterInfo> findParameter(const std::string& name) const;
    // Sets a parameter by its real-world value through OP_UpdatePar and hands the update buffer
    // to the runner. `applied` receives the real-world value the plug-in settled on.
    bool setParameter(const std::string& name, double realWorld, double& applied, HostError& error);
    // The parameter's state (0 to 1000) in the active setup, as OP_GetParamState gives it.
    std::optional<double> parameterState(unsigned long index) const;
    // The parameter's real-world value in the active setup.
    std::optional<double> parameterValue(unsigned long index) const;

    std::vector<std::string> presetNames() const;
    // Loads a factory preset of the plug-in's edition into the active setup; every stored value
    // reaches the process code as an update buffer.
    bool loadPreset(const std::string& name, HostError& error);

    bool setBypass(bool bypass, HostError& error);

    // Makes setup A ('A') or B ('B') the active one; the framework sends its coefficients.
    bool setActiveSetup(char setup, HostError& error);
    // 'A', 'B', or '?' when the plug-in answers neither.
    char activeSetup() const;

    // The instance's setups A and B with the active one, as the framework's checked state chunk.
    bool saveSetups(std::vector<char>& bytes, HostError& error);
    // Restores setups saved by saveSetups (also by another instance of the same edition); the
    // framework checks the bytes and changes nothing when they are refused.
    bool loadSetups(const std::vector<char>& bytes, HostError& error);

    // The processing delay the plug-in reports, in samples.
    int latency() const;

    // Runs interleaved frames, as one process call per block of at most `blockSize` frames, and
    // refreshes the meters between blocks whenever they are due.
    bool process(const float* input, float* output, std::int64_t frames, int blockSize, HostError& error);

    // The meters are due after every `frames` frames of audio (counted across process calls, the
    // refresh made after the block that completes them); 0 leaves them to refreshMeters alone. An
    // instance starts with twenty times a second of audio, the pace of a meter display.
    void setMeterInterval(std::int64_t frames);
    std::int64_t meterInterval() const;

    // Has the plug-in read its meter words (between blocks) and refresh its meters now.
    bool refreshMeters(HostError& error);
    std::vector<MeterReading> meters() const;

    ProcessRunner& runner() { return runner_; }
    PluginInstance& record() { return record_; }

private:
    // The editor of the instance drives the same entry points under the same process mutex.
    friend class HostEditor;

    HostInstance(const PluginLibrary& library, int sampleRate);

    // Holds the plug-in's process mutex for one hand-over or reading (OP_ProcessFunctionLock).
    class ProcessLock {
    public:
        // Readers lock too: the mutex is the instance's, not part of what they read.
        explicit ProcessLock(const HostInstance& instance)
            : op_(instance.op_), record_(const_cast<PluginInstance*>(&instance.record_)) {
            op_.OP_ProcessFunctionLock(record_, true);
        }
        ~ProcessLock() { op_.OP_ProcessFunctionLock(record_, false); }
        ProcessLock(const ProcessLock&) = delete;
        ProcessLock& operator=(const ProcessLock&) = delete;

    private:
        const PluginEntryPoints& op_;
        PluginInstance* record_;
    };

    // The readers' work, for callers that hold the process lock.
    std::vector<ParameterInfo> parametersLocked() const;
    std::optional<ParameterInfo> findParameterLocked(const std::string& name) const;
    std::optional<double> parameterValueLocked(unsigned long index) const;

    const PluginEntryPoints& op_;  // the library's; it must outlive every instance
    PluginInstance record_{};
    ProcessRunner runner_;
    int sampleRate_;
    bool created_ = false;
    // The meters' pace, read and written under its own small lock by any thread: the audio side
    // counts each block's frames without taking the process mutex (which the editor holds while
    // it draws), and a refresh from another thread starts the count again. Neither side holds
    // this lock while it calls into the plug-in.
    mutable std::mutex meterPaceMutex_;
    std::int64_t meterInterval_;
    std::int64_t framesSinceMeters_ = 0;
};

}  // namespace dynara::host
