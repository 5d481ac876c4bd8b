// Nanoseconds per frame of x42-plugins' look-ahead limiter "dpl" in stereo, the peer that the
// process functions are measured against: loaded through lilv, run on the same signal as the
// process benchmark (KernelSignals::benchmarkAudio) at 48000 Hz, block after block, for each block size.
// A 64-bit program of its own, as the LV2 plug-in is 64-bit.
//
// Prints one line per block size: "dpl/stereo/block:<n> ns/frame=<value>".
#include "KernelSignals.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Times a plug-in limiter on long runs of audio and prints one cost per block size. Ports are
// sorted by class: control and atom ports get memory that stays connected for the whole run, while
// audio ports are only noted by index and connected later, outputs for each block size and inputs
// before each run. One instance serves all the block sizes, so its internal state carries over
// from one to the next. The URI table is shared by the plug-in, through the map feature, and by
// main, so both sides use the same numbers.
constexpr const char* pluginUri = "http://gareus.org/oss/lv2/dpl#stereo";
constexpr double sampleRate = 48000.0;
// 131072 frames are a whole number of blocks at each size measured (2048 of 64, 256 of 512, 32 of
// 4096), so every pass covers the audio to its last frame.
constexpr std::size_t audioLength = 1u << 17;

// The URID map the plug-in requires: URIs numbered in the order they are asked for.
std::vector<std::string>& uris() {
    static std::vector<std::string> known;
    return known;
}
// An identifier is the URI's place in the table plus one, since LV2 reserves 0 for no URID: the
// first URI gets 1, the second 2, and asking again returns the same number. Entries must therefore
// never be removed or reordered. Nothing locks the table, so calls must not overlap.
LV2_URID mapUri(LV2_URID_Map_Handle, const char* uri) {
    auto& known = uris();
    const auto found = std::find(known.begin(), known.end(), uri);
    if (found != known.end()) return static_cast<LV2_URID>(found - known.begin() + 1);
    known.emplace_back(uri);
    return static_cast<LV2_URID>(known.size());
}

// An atom-sequence port's buffer, 8-byte aligned.
struct AtomBuffer {
    std::vector<std::uint64_t> words = std::vector<std::uint64_t>(1024);
    auto* sequence() { return reinterpret_cast<LV2_Atom_Sequence*>(words.data()); }
    void resetInput(LV2_URID sequenceType) {
        // The size of an atom counts the bytes after its header, so a size of just the sequence
        // body means a sequence without events.
        sequence()->atom.size = sizeof(LV2_Atom_Sequence_Body);
        sequence()->atom.type = sequenceType;
        sequence()->body.unit = 0;
        sequence()->body.pad = 0;
    }
    void resetOutput(LV2_URID chunkType) {
        // Before a run, an output port tells the plug-in how much room it has: 1024 words of 8
        // bytes less the 8-byte atom header, 8184 bytes. The plug-in puts its own size and type
        // over these, which is why they are set again for every run.
        sequence()->atom.size = static_cast<std::uint32_t>(words.size() * sizeof(std::uint64_t) - sizeof(LV2_Atom));
        sequence()->atom.type = chunkType;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const double secondsPerBlockSize = argc > 1 ? std::atof(argv[1]) : 1.0;
    LilvWorld* world = lilv_world_new();
    lilv_world_load_all(world);
    LilvNode* uri = lilv_new_uri(world, pluginUri);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
    if (plugin == nullptr) {
        std::fprintf(stderr, "error: the LV2 plug-in %s is not installed (Debian package x42-plugins)\n", pluginUri);
        return 1;
    }

    // The plug-in may keep these pointers and call the map later, so the map has to outlive the
    // instance. The handle is null because mapUri ignores it.
    LV2_URID_Map map{nullptr, mapUri};
    LV2_Feature mapFeature{LV2_URID__map, &map};
    const LV2_Feature* features[] = {&mapFeature, nullptr};
    LilvInstance* instance = lilv_plugin_instantiate(plugin, sampleRate, features);
    if (instance == nullptr) {
        std::fprintf(stderr, "error: cannot instantiate %s\n", pluginUri);
        return 1;
    }

    LilvNode* inputClass = lilv_new_uri(world, LV2_CORE__InputPort);
    LilvNode* audioClass = lilv_new_uri(world, LV2_CORE__AudioPort);
    LilvNode* controlClass = lilv_new_uri(world, LV2_CORE__ControlPort);
    LilvNode* atomClass = lilv_new_uri(world, LV2_ATOM__AtomPort);
    const std::uint32_t portCount = lilv_plugin_get_num_ports(plugin);
    std::vector<float> defaults(portCount, 0.0f);
    lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
    // Ports are connected to the addresses of single elements, so this vector must keep its size
    // from here on.
    std::vector<float> controls(portCount, 0.0f);
    std::vector<AtomBuffer> atomInputs, atomOutputs;
    atomInputs.reserve(portCount);
    atomOutputs.reserve(portCount);
    std::vector<std::uint32_t> audioIn, audioOut;
    for (std::uint32_t i = 0; i < portCount; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
        const bool input = lilv_port_is_a(plugin, port, inputClass);
        if (lilv_port_is_a(plugin, port, audioClass)) {
            (input ? audioIn : audioOut).push_back(i);
        } else if (lilv_port_is_a(plugin, port, controlClass)) {
            // lilv reports NaN for a port that has no default, and such a port starts at 0.
            controls[i] = std::isnan(defaults[i]) ? 0.0f : defaults[i];  // enabled, -1 dB threshold
            lilv_instance_connect_port(instance, i, &controls[i]);
        } else if (lilv_port_is_a(plugin, port, atomClass)) {
            auto& buffers = input ? atomInputs : atomOutputs;
            buffers.emplace_back();
            lilv_instance_connect_port(instance, i, buffers.back().sequence());
        } else {
            std::fprintf(stderr, "error: port %u of %s is of an unknown kind\n", i, pluginUri);
            return 1;
        }
    }
    // The timing loop uses indices 0 and 1 of both lists without further checks. Ports were
    // visited in ascending order, so index 0 is the lower-numbered port and carries the left
    // channel.
    if (audioIn.size() != 2 || audioOut.size() != 2) {
        std::fprintf(stderr, "error: %s does not have two audio inputs and outputs\n", pluginUri);
        return 1;
    }
    const LV2_URID sequenceType = mapUri(nullptr, LV2_ATOM__Sequence);
    const LV2_URID chunkType = mapUri(nullptr, LV2_ATOM__Chunk);

    const std::vector<float> left = KernelSignals::benchmarkAudio(audioLength, 0.0);
    const std::vector<float> right = KernelSignals::benchmarkAudio(audioLength, 1.3);
    lilv_instance_activate(instance);
    for (const std::uint32_t blockSize : {64u, 512u, 4096u}) {
        // These buffers die at the end of each pass and leave the output ports pointing at freed
        // memory. The next pass reconnects them before it runs anything, and no run may follow the
        // loop.
        std::vector<float> outLeft(blockSize), outRight(blockSize);
        lilv_instance_connect_port(instance, audioOut[0], outLeft.data());
        lilv_instance_connect_port(instance, audioOut[1], outRight.data());
        std::size_t position = 0;
        std::int64_t frames = 0;
        std::chrono::steady_clock::duration spent{};
        while (std::chrono::duration<double>(spent).count() < secondsPerBlockSize) {
            const auto start = std::chrono::steady_clock::now();
            // The clock is read once per 64 blocks, so that its own cost hardly counts even at 64
            // frames a block. The time limit is tested only between such batches, so a size can
            // run past it by up to a batch: 4096 frames at the smallest size, 262144 at the
            // largest.
            for (int block = 0; block < 64; ++block) {
                // With blocks of 4096, position 126976 still fits, as it ends exactly at 131072;
                // the next block starts again at 0.
                if (position + blockSize > audioLength) position = 0;
                // The inputs are read where they lie, as the process benchmark's functions do.
                lilv_instance_connect_port(instance, audioIn[0], const_cast<float*>(left.data() + position));
                lilv_instance_connect_port(instance, audioIn[1], const_cast<float*>(right.data() + position));
                for (auto& buffer : atomInputs) buffer.resetInput(sequenceType);
                for (auto& buffer : atomOutputs) buffer.resetOutput(chunkType);
                lilv_instance_run(instance, blockSize);
                position += blockSize;
                frames += blockSize;
            }
            spent += std::chrono::steady_clock::now() - start;
        }
        const double nanoseconds = std::chrono::duration<double, std::nano>(spent).count();
        std::printf("dpl/stereo/block:%u ns/frame=%.4f\n", blockSize, nanoseconds / static_cast<double>(frames));
    }
    lilv_instance_deactivate(instance);
    lilv_instance_free(instance);
    // The nodes belong to the world and go before it; the plug-in description is the world's own
    // and is not freed here.
    for (LilvNode* node : {uri, inputClass, audioClass, controlClass, atomClass}) lilv_node_free(node);
    lilv_world_free(world);
    return 0;
}
