/*
 * Moves audio between libsndfile and interleaved floats, with separate paths for 16-bit, other
 * integer and remaining sample formats. A reader opens a named file, a redirected regular file or
 * a pipe, gathers tags and the declared length up front, then counts the frames it delivers so
 * that a premature end can be measured afterwards. A writer puts tags first, then samples, and its
 * result reaches the destination only through a commit that closes the libsndfile handle before
 * anything else. Descriptor ownership differs by source and target, which decides who closes what.
 */
#include "AudioFile.h"

#include "RepeatableOutput.h"
#include "StandardInput.h"
#include "StandardStream.h"
#include "TagsCarried.h"
#include "UnnamedFile.h"
#include "VorbisComments.h"
#include "WriteAll.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace dynara::render {
namespace {

SNDFILE* handle(void* file) { return static_cast<SNDFILE*>(file); }

// A few megabytes of output between the starts of writing it out.
constexpr std::size_t samplesPerWriteback = std::size_t{1} << 21;

// Copies from the current offset of `from` to its end. On false, errno is what the caller reports.
bool copyAll(int from, int to) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got == 0) return true;
        if (got < 0) {
            // A signal that interrupts the read is no failure; the same read is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        if (!tools::writeAll(to, buffer.data(), static_cast<std::size_t>(got))) return false;
    }
}

// Bytes of one frame for the formats whose data chunk a premature end can be measured in.
int bytesPerFrame(const AudioFormat& format) {
    // The mask drops the container bits, so WAV and AIFF share these cases. 24-bit stereo gives 6
    // bytes; a result of 0 means that a frame has no fixed size known here, and callers must test
    // for it before dividing.
    switch (format.sndfileFormat & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_ULAW:
        case SF_FORMAT_ALAW:
            return format.channels;
        case SF_FORMAT_PCM_16:
            return 2 * format.channels;
        case SF_FORMAT_PCM_24:
            return 3 * format.channels;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
            return 4 * format.channels;
        case SF_FORMAT_DOUBLE:
            return 8 * format.channels;
        default:
            return 0;
    }
}

// libsndfile takes the length of a WAV or AIFF file whose data chunk claims more than the file
// holds from the file, and says so only in its log: "data : 384000 (should be 255971)".
std::int64_t bytesClaimedBeyondTheFile(SNDFILE* file) {
    // The log is text of unbounded length, and only what fits in this buffer is searched.
    std::vector<char> log(16384);
    sf_command(file, SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size()));
    std::istringstream lines(std::string(log.data()));
    for (std::string line; std::getline(lines, line);) {
        long long claimed = 0;
        long long present = 0;
        char chunk[8] = {};
        // The width 7 leaves room for the terminator in `chunk`. Lines that lack either number
        // yield fewer than three conversions and are passed over.
        if (std::sscanf(line.c_str(), "%7s : %lld (should be %lld)", chunk, &claimed, &present) != 3) continue;
        if (std::strcmp(chunk, "data") != 0 && std::strcmp(chunk, "SSND") != 0) continue;
        // A stream written to a pipe has a placeholder for its length, not a claim.
        if (claimed >= 0x7FFFF000LL) return 0;
        // For the line quoted above this is 384000 - 255971 = 128029 bytes. The floor of 0 covers
        // a chunk that claims less than is present.
        return std::max(0LL, claimed - present);
    }
    return 0;
}

// Copies the strings out, since libsndfile's pointers belong to the handle. The broadcast block is
// kept as the raw bytes of its struct, which lets the header do without libsndfile's types;
// writeTags turns them back.
AudioTags readTags(SNDFILE* file) {
    AudioTags tags;
    for (int kind = SF_STR_FIRST; kind <= SF_STR_LAST; ++kind) {
        if (const char* text = sf_get_string(file, kind)) tags.strings.emplace_back(kind, text);
    }
    SF_BROADCAST_INFO broadcast{};
    if (sf_command(file, SFC_GET_BROADCAST_INFO, &broadcast, sizeof broadcast) == SF_TRUE) {
        const auto* bytes = reinterpret_cast<const char*>(&broadcast);
        tags.broadcastInfo.assign(bytes, bytes + sizeof broadcast);
    }
    return tags;
}

// A stream's header claims no length when it was written to a pipe: a 32-bit size at its
// placeholder, or (where libsndfile works the length out from the file's) one beyond any file.
bool claimsNoLength(const SF_INFO& info, const AudioFormat& format) {
    // At 4 bytes a frame, as in 16-bit stereo, 536869888 frames or more count as no length.
    constexpr std::int64_t placeholderBytes = 0x7FFFF000LL;
    constexpr std::int64_t beyondAnyFile = std::int64_t{1} << 50;
    const int frameBytes = bytesPerFrame(format);
    // The order matters: the second test bounds the frames, so the multiplication in the third
    // cannot overflow. When the frame size is 0 the divisor becomes 1 and the third test is
    // skipped.
    return info.frames == SF_COUNT_MAX || info.frames >= beyondAnyFile / std::max(frameBytes, 1) ||
           (frameBytes > 0 && info.frames * frameBytes >= placeholderBytes);
}

// Bytes of a file from its descriptor, for a look at its comments; the file's offset is left alone.
ByteSource bytesOf(int fd) {
    // The lambda holds the descriptor number without owning it, so the descriptor must stay open
    // while the source is in use. A read error looks the same as the end: 0 bytes.
    return [fd](std::uint64_t offset, char* into, std::size_t size) -> std::size_t {
        const ssize_t got = ::pread(fd, into, size, static_cast<off_t>(offset));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    };
}

// Only the container is compared, so every codec inside Ogg counts.
bool hasCommentBlock(int format) {
    const int container = format & SF_FORMAT_TYPEMASK;
    return container == SF_FORMAT_FLAC || container == SF_FORMAT_OGG;
}

// libsndfile keeps a file's path in a buffer of 1024 bytes and cannot open a longer one. Such a
// file is opened by a short path through its folder, one that keeps the file's own name, since
// libsndfile tells some headerless formats by their extension.
constexpr std::size_t longestSndfilePath = 1023;

SNDFILE* openForReading(const std::string& path, SF_INFO& info) {
    const auto slash = path.find_last_of('/');
    // A path of up to 1023 bytes leaves room for the terminator. A longer one without a slash has
    // no folder to go through and is passed on as it is.
    if (path.size() <= longestSndfilePath || slash == std::string::npos) {
        return sf_open(path.c_str(), SFM_READ, &info);
    }
    const int folder = ::open(slash == 0 ? "/" : path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return nullptr;
    // `substr(slash)` keeps the slash, so with descriptor 7 and a file a.wav the result is
    // /proc/self/fd/7/a.wav. The folder has to stay open until sf_open has resolved this path, and
    // can be closed straight after.
    const std::string shortPath = "/proc/self/fd/" + std::to_string(folder) + path.substr(slash);
    SNDFILE* file = sf_open(shortPath.c_str(), SFM_READ, &info);
    ::close(folder);
    return file;
}

}  // namespace

// Containers that hold no such tags refuse them; the audio matters more than its labels.
void writeTags(void* file, const AudioTags& tags) {
    for (const auto& [kind, text] : tags.strings) sf_set_string(handle(file), kind, text.c_str());
    // An empty vector means the input had no broadcast block. The bytes are copied into a real
    // struct because a char vector does not hold an object of that type.
    if (tags.broadcastInfo.size() == sizeof(SF_BROADCAST_INFO)) {
        SF_BROADCAST_INFO broadcast{};
        std::memcpy(&broadcast, tags.broadcastInfo.data(), sizeof broadcast);
        sf_command(handle(file), SFC_SET_BROADCAST_INFO, &broadcast, sizeof broadcast);
    }
}

// The result selects the conversion path in both read and write: 16 goes through shorts, other
// non-zero depths through ints, and 0 through floats.
int AudioFormat::integerBits() const {
    switch (sndfileFormat & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
            return 8;
        case SF_FORMAT_PCM_16:
            return 16;
        case SF_FORMAT_PCM_24:
            return 24;
        case SF_FORMAT_PCM_32:
            return 32;
        default:
            return 0;
    }
}

// The code returned has no container bits; 0 marks an unknown name.
int sampleFormatFromName(const std::string& name) {
    if (name == "16") return SF_FORMAT_PCM_16;
    if (name == "24") return SF_FORMAT_PCM_24;
    if (name == "32") return SF_FORMAT_PCM_32;
    if (name == "float") return SF_FORMAT_FLOAT;
    return 0;
}

std::unique_ptr<AudioReader> AudioReader::open(const std::string& path, std::string& error) {
    SF_INFO info{};
    SNDFILE* file = nullptr;
    std::string name = path;
    std::unique_ptr<StandardInput> standardInput;
    ByteSource bytes;
    if (isStandardStream(path)) {
        name = "standard input";
        struct stat status {};
        // A redirected regular file can be seeked, so libsndfile may work on it directly. Anything
        // else, such as a pipe, goes through StandardInput.
        if (::fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode)) {
            // SF_TRUE makes sf_close close the descriptor too, so libsndfile gets a duplicate and
            // the process keeps its own standard input.
            const int fd = ::dup(STDIN_FILENO);
            file = fd >= 0 ? sf_open_fd(fd, SFM_READ, &info, SF_TRUE) : nullptr;
            if (file == nullptr) {
                if (fd >= 0) ::close(fd);
                error = "cannot read standard input as audio: " + std::string(sf_strerror(nullptr));
                return nullptr;
            }
            // The duplicate shares its offset with standard input; looking at the comments by
            // offset leaves the decoder's position undisturbed.
            bytes = bytesOf(STDIN_FILENO);
        } else {
            standardInput = StandardInput::open(STDIN_FILENO, error);
            if (!standardInput) return nullptr;
            file = standardInput->file();
            info = standardInput->info();
            // The raw pointer remains valid when the unique_ptr is moved into the reader below,
            // since the object itself does not move.
            const StandardInput* source = standardInput.get();
            bytes = [source](std::uint64_t offset, char* into, std::size_t size) {
                return source->bytesAt(offset, into, size);
            };
        }
    } else {
        file = openForReading(path, info);
        if (file == nullptr) {
            // libsndfile says "System error" for a missing file; say what the user can act on.
            FILE* probe = std::fopen(path.c_str(), "rb");
            // If even a plain open fails, errno names the cause. Otherwise the file is readable
            // and libsndfile's own message is the useful one.
            if (probe == nullptr) {
                error = "cannot open '" + path + "': " + std::strerror(errno);
            } else {
                std::fclose(probe);
                error = "cannot read '" + path + "' as audio: " + sf_strerror(nullptr);
            }
            return nullptr;
        }
    }
    if (info.channels < 1 || info.frames < 0) {
        // For a pipe the handle belongs to StandardInput, whose destructor runs on return; closing
        // it here would close it twice.
        if (!standardInput) sf_close(file);
        error = "'" + name + "' holds no audio channels";
        return nullptr;
    }
    const AudioFormat format{info.samplerate, info.channels, info.format};
    std::unique_ptr<AudioReader> reader(new AudioReader(file, format, name));
    // Has to be worked out before the move on the next line empties `standardInput`.
    const bool streamed = standardInput && standardInput->streamed();
    reader->standardInput_ = std::move(standardInput);
    reader->tags_ = readTags(file);
    // A placeholder length must not be stored, or missingFrames would report a huge shortfall at
    // the end of every such stream. The size test applies to streamed input only; a seekable
    // file's count is taken at its word.
    if (info.frames != SF_COUNT_MAX && !(streamed && claimsNoLength(info, format))) {
        reader->declaredFrames_ = info.frames;
    }
    // Runs after readTags because the comments are compared with the tags already found. A named
    // file is opened a second time for this, and if that fails the list just stays empty and the
    // reader is still returned.
    if (hasCommentBlock(info.format)) {
        int own = -1;
        if (!bytes) {
            own = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (own >= 0) bytes = bytesOf(own);
        }
        if (bytes) reader->commentsNotRead_ = render::commentsNotRead(vorbisComments(bytes), reader->tags_);
        if (own >= 0) ::close(own);
    }
    return reader;
}

AudioReader::AudioReader(void* file, const AudioFormat& format, std::string name)
    : file_(file), format_(format), name_(std::move(name)) {}

// With a pipe, the StandardInput member owns the handle and is destroyed after this body.
AudioReader::~AudioReader() {
    if (!standardInput_) sf_close(handle(file_));
}

// The buffer must hold `count` * channels floats. `framesRead_` moves on only when the whole call
// succeeds, so the error messages add `done` to give the true position.
std::int64_t AudioReader::read(float* interleaved, std::int64_t count, std::string& error) {
    const int channels = format_.channels;
    const int bits = format_.integerBits();
    const auto samples = static_cast<std::size_t>(count * channels);
    if (bits == 16) {
        shorts_.resize(samples);
    } else if (bits > 0) {
        integers_.resize(samples);
    }
    // A decoder may hand out fewer frames than asked before its end: ask until it gives none.
    std::int64_t done = 0;
    // If 1000 frames are asked for and the decoder gives 600, the next turn asks for 400 and
    // writes them behind the first 600.
    while (done < count) {
        sf_count_t got = 0;
        float* at = interleaved + done * channels;
        if (bits == 16) {
            // 16-bit samples as they are stored, without a detour through 32 bits.
            got = sf_readf_short(handle(file_), shorts_.data(), count - done);
            // A negative count would become enormous as a size_t, hence the floor of 0 before the
            // cast.
            shortsToFloats(shorts_.data(), at, static_cast<std::size_t>(std::max<sf_count_t>(got, 0) * channels));
        } else if (bits > 0) {
            // Integers arrive left-aligned in 32 bits; 2^-31 maps them onto the float scale exactly.
            got = sf_readf_int(handle(file_), integers_.data(), count - done);
            // A 24-bit sample n arrives as n * 256, and n * 256 / 2^31 is n / 2^23, the scale the
            // header promises.
            integersToFloats(integers_.data(), at, static_cast<std::size_t>(std::max<sf_count_t>(got, 0) * channels));
        } else {
            got = sf_readf_float(handle(file_), at, count - done);
        }
        // Checked before libsndfile's own state, so that a failure of the pipe is reported with
        // its own reason and not as a decoding error.
        if (standardInput_ && !standardInput_->failure().empty()) {
            error = "reading standard input failed after " + std::to_string(framesRead_ + done) +
                    " frames: " + standardInput_->failure();
            return -1;
        }
        if (sf_error(handle(file_)) != SF_ERR_NO_ERROR) {
            error = "decoding '" + name_ + "' failed after " + std::to_string(framesRead_ + done) +
                    " frames: " + sf_strerror(handle(file_));
            return -1;
        }
        if (got <= 0) break;
        done += got;
    }
    framesRead_ += done;
    return done;
}

// Falls back on the log when the declared length was reached, because libsndfile may already have
// cut that length to what the file holds. With 128029 bytes missing and 4 bytes a frame, integer
// division gives 32007 whole frames.
std::int64_t AudioReader::missingFrames() const {
    if (declaredFrames_ && *declaredFrames_ > framesRead_) return *declaredFrames_ - framesRead_;
    const int frameBytes = bytesPerFrame(format_);
    return frameBytes > 0 ? bytesClaimedBeyondTheFile(handle(file_)) / frameBytes : 0;
}

std::unique_ptr<AudioWriter> AudioWriter::create(const std::string& path, const AudioFormat& format,
                                                 const AudioTags& tags, const WriteSettings& settings,
                                                 std::string& error) {
    SF_INFO info{};
    info.samplerate = format.sampleRate;
    info.channels = format.channels;
    info.format = format.sndfileFormat;
    // Tested before any output is created, so an impossible combination leaves nothing to remove.
    if (sf_format_check(&info) == 0) {
        error = "cannot write '" + path + "': this kind of file cannot hold this sample format";
        return nullptr;
    }
    std::unique_ptr<tools::PartialFile> partial;
    int spoolFd = -1;
    if (isStandardStream(path)) {
        spoolFd = createUnnamedFile(error);
        if (spoolFd < 0) return nullptr;
    } else {
        partial = tools::PartialFile::create(path, error);
        if (!partial) return nullptr;
    }
    // SF_FALSE leaves the descriptor open after sf_close, which commit relies on: it still has to
    // adjust, move or copy the finished file.
    SNDFILE* file = sf_open_fd(partial ? partial->descriptor() : spoolFd, SFM_WRITE, &info, SF_FALSE);
    if (file == nullptr) {
        error = "cannot create '" + path + "': " + sf_strerror(nullptr);
        // No writer exists yet to own the spool descriptor, so it is closed by hand; a PartialFile
        // is released by its unique_ptr.
        if (spoolFd >= 0) ::close(spoolFd);
        return nullptr;
    }
    // Tags go in before the first sample, since libsndfile accepts a broadcast block only until
    // audio has been written.
    writeTags(file, tags);
    return std::unique_ptr<AudioWriter>(new AudioWriter(file, format, path, std::move(partial), spoolFd, settings));
}

// Dither takes effect only for integer depths up to 16 bits: with the setting on, 24-bit and float
// output still get none.
AudioWriter::AudioWriter(void* file, const AudioFormat& format, std::string path,
                         std::unique_ptr<tools::PartialFile> partial, int spoolFd, const WriteSettings& settings)
    : file_(file),
      format_(format),
      path_(std::move(path)),
      partial_(std::move(partial)),
      spoolFd_(spoolFd),
      repeatable_(settings.repeatable),
      seed_(settings.ditherSeed),
      quantiser_(format.integerBits(), settings.dither && format.integerBits() > 0 && format.integerBits() <= 16,
                 settings.ditherSeed) {}

// After a commit `file_` is null and only the spool is left to close. Without one, the handle is
// closed first, while its descriptor is still open; `partial_` is destroyed after this body.
AudioWriter::~AudioWriter() {
    if (file_ != nullptr) sf_close(handle(file_));
    if (spoolFd_ >= 0) ::close(spoolFd_);
}

// Must not be called after commit, which gives up the handle. Both integer paths gather statistics
// while quantising; the float path changes no samples and measures them separately.
bool AudioWriter::write(const float* interleaved, std::int64_t count, std::string& error) {
    const auto samples = static_cast<std::size_t>(count * format_.channels);
    const int bits = format_.integerBits();
    sf_count_t written = 0;
    if (bits == 16) {
        // Written as 16-bit values, which libsndfile stores as they are.
        shorts_.resize(samples);
        quantiser_.convert(interleaved, shorts_.data(), samples, statistics_);
        written = sf_writef_short(handle(file_), shorts_.data(), count);
    } else if (bits > 0) {
        integers_.resize(samples);
        quantiser_.convert(interleaved, integers_.data(), samples, statistics_);
        written = sf_writef_int(handle(file_), integers_.data(), count);
    } else {
        statistics_.add(floatStatistics(interleaved, samples));
        written = sf_writef_float(handle(file_), interleaved, count);
    }
    if (written != count) {
        error = "writing '" + path_ + "' failed: " + sf_strerror(handle(file_));
        return false;
    }
    // The threshold is 2097152 samples over all channels, about 22 seconds of stereo at 48 kHz.
    // Standard output's spool has no PartialFile and so skips this.
    samplesSinceWriteback_ += samples;
    if (partial_ && samplesSinceWriteback_ >= samplesPerWriteback) {
        partial_->startWriteback();
        samplesSinceWriteback_ = 0;
    }
    return true;
}

// To be called once, after the last write. Closing comes first because libsndfile completes the
// header then; the bytes can be made repeatable only after that, and the target is replaced or the
// spool copied last.
bool AudioWriter::commit(std::string& error) {
    const int closed = sf_close(handle(file_));
    // Cleared before the result is looked at, so the destructor does not close the handle a second
    // time when closing failed.
    file_ = nullptr;
    if (closed != 0) {
        error = "writing '" + path_ + "' failed: " + sf_error_number(closed);
        return false;
    }
    std::string failed;
    if (repeatable_ &&
        !makeRepeatable(partial_ ? partial_->descriptor() : spoolFd_, format_.sndfileFormat, seed_, failed)) {
        error = "writing '" + path_ + "' failed: " + failed;
        return false;
    }
    if (partial_) return partial_->commit(error);
    // Writing left the spool's offset away from its start, and copyAll begins at the current
    // offset.
    if (::lseek(spoolFd_, 0, SEEK_SET) != 0 || !copyAll(spoolFd_, STDOUT_FILENO)) {
        error = std::string("writing to standard output failed: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// The chain stops at the first failure, leaving its reason in `error` and the writer destroyed
// uncommitted. The empty braces mean no tags and default settings, so 16-bit output is dithered
// with seed 0.
bool writeAudioFile(const std::string& path, const AudioData& data, std::string& error) {
    auto writer = AudioWriter::create(path, data.format, {}, {}, error);
    return writer && writer->write(data.samples.data(), data.frames(), error) && writer->commit(error);
}

}  // namespace dynara::render
