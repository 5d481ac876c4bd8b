#include "StandardInput.h"

#include "MemoryFile.h"
#include "OutputFormat.h"
#include "UnnamedFile.h"
#include "VorbisComments.h"
#include "WriteAll.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

namespace dynara::render {
namespace {

// Enough for every format's first words; an ID3 tag before them is taken in as well, up to a
// size beyond which the input is copied whole to be read (as MPEG audio with such a tag is).
constexpr std::size_t firstBytes = 4096;
constexpr std::size_t longestTagLookedPast = std::size_t{16} << 20;
// How far ahead of what has come a jump over a chunk of the header is read through, when the
// header cannot be read without it.
constexpr std::int64_t longestJumpReadThrough = std::int64_t{16} << 20;

StandardInput& self(void* user) { return *static_cast<StandardInput*>(user); }

bool holdsAt(const std::vector<char>& bytes, std::size_t at, const char* magic) {
    const std::size_t size = std::strlen(magic);
    return bytes.size() >= at + size && std::memcmp(bytes.data() + at, magic, size) == 0;
}

std::size_t id3Length(const std::vector<char>& bytes) {
    return static_cast<std::size_t>(id3TagLength(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

// The formats that libsndfile reads front to back once it is past their header: a look beyond
// the header (WAV and CAF look for chunks after the audio) finds the end there and comes back.
bool readsForward(const std::vector<char>& bytes) {
    if (const std::size_t tag = id3Length(bytes); tag > 0) return holdsAt(bytes, tag, "fLaC");
    const bool riff = holdsAt(bytes, 0, "RIFF") || holdsAt(bytes, 0, "RIFX") || holdsAt(bytes, 0, "RF64") ||
                      holdsAt(bytes, 0, "BW64");
    return (riff && holdsAt(bytes, 8, "WAVE")) || (holdsAt(bytes, 0, "riff") && holdsAt(bytes, 24, "wave")) ||
           (holdsAt(bytes, 0, "FORM") && (holdsAt(bytes, 8, "AIFF") || holdsAt(bytes, 8, "AIFC"))) ||
           holdsAt(bytes, 0, ".snd") || holdsAt(bytes, 0, "dns.") || holdsAt(bytes, 0, "caff") ||
           holdsAt(bytes, 0, "fLaC") || holdsAt(bytes, 0, "OggS");
}

// The temporary folder, named for a message.
std::string temporaryFolderName() {
    std::string ignored;
    const std::string folder = temporaryFolder(ignored);
    return folder.empty() ? std::string("the temporary folder") : "'" + folder + "'";
}

}  // namespace

std::unique_ptr<StandardInput> StandardInput::open(int fd, std::string& error) {
    std::unique_ptr<StandardInput> input(new StandardInput(fd));
    auto unreadable = [&] {
        error = "cannot read standard input: " + input->failure_;
        return nullptr;
    };
    if (!input->takeMore(firstBytes)) return unreadable();
    if (const std::size_t tag = id3Length(input->kept_);
        tag > 0 && tag <= longestTagLookedPast && !input->takeMore(tag + firstBytes)) {
        return unreadable();
    }
    if (input->kept_.empty()) {
        error = "standard input is empty: there is no audio to render";
        return nullptr;
    }
    if (readsForward(input->kept_)) {
        static SF_VIRTUAL_IO callbacks{length, seek, read, write, tell};
        input->file_ = sf_open_virtual(&callbacks, SFM_READ, &input->info_, input.get());
        if (input->file_ == nullptr && input->jumpedAhead_ && input->failure_.empty()) {
            // A chunk before the audio reaches beyond the bytes that had come (a large one, such
            // as a picture or a long text): the header is read again from its start, every byte
            // still kept, this time reading such jumps through.
            input->readingThrough_ = true;
            input->position_ = 0;
            input->info_ = SF_INFO{};
            input->file_ = sf_open_virtual(&callbacks, SFM_READ, &input->info_, input.get());
        }
        if (input->file_ == nullptr) {
            if (!input->failure_.empty()) return unreadable();
            error = std::string("cannot read standard input as audio: ") + sf_strerror(nullptr);
            return nullptr;
        }
        // From here on the audio passes through; the header stays for libsndfile to come back to.
        input->keeping_ = false;
        return input;
    }
    // Any other format is copied whole first, but only once its first bytes show that it is one.
    std::string format = "its format";
    {
        MemoryFile head(input->kept_);
        SF_INFO info{};
        SNDFILE* known = head.open(SFM_READ, info);
        if (known != nullptr) {
            sf_close(known);
            format = containerName(info.format);
        } else if (sf_error(nullptr) == SF_ERR_UNRECOGNISED_FORMAT) {
            error = std::string("cannot read standard input as audio: ") + sf_strerror(nullptr);
            return nullptr;
        }
    }
    if (!input->spool(format, error)) return nullptr;
    input->file_ = sf_open_fd(input->spoolFd_, SFM_READ, &input->info_, SF_FALSE);
    if (input->file_ == nullptr) {
        error = std::string("cannot read standard input as audio: ") + sf_strerror(nullptr);
        return nullptr;
    }
    return input;
}

StandardInput::~StandardInput() {
    if (file_ != nullptr) sf_close(file_);
    if (spoolFd_ >= 0) ::close(spoolFd_);
}

std::size_t StandardInput::bytesAt(std::uint64_t offset, char* into, std::size_t size) const {
    if (spoolFd_ >= 0) {
        const ssize_t got = ::pread(spoolFd_, into, size, static_cast<off_t>(offset));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    if (offset >= kept_.size()) return 0;
    const std::size_t got = std::min<std::size_t>(size, kept_.size() - static_cast<std::size_t>(offset));
    std::memcpy(into, kept_.data() + offset, got);
    return got;
}

bool StandardInput::takeMore(std::size_t atLeast) {
    // Also reached from the audio library's C code, which no exception may cross.
    try {
        std::vector<char> more(1 << 16);
        while (kept_.size() < atLeast && !ended_) {
            const ssize_t got = ::read(fd_, more.data(), more.size());
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                failure_ = std::strerror(errno);
                return false;
            }
            if (got == 0) ended_ = true;
            kept_.insert(kept_.end(), more.data(), more.data() + got);
            taken_ += got;
        }
    } catch (const std::bad_alloc&) {
        failure_ = "not enough memory to keep the start of standard input";
        return false;
    }
    return true;
}

bool StandardInput::spool(const std::string& format, std::string& error) {
    std::string made;
    spoolFd_ = createUnnamedFile(made);
    const std::string why = "libsndfile reads " + format + " from a file only";
    if (spoolFd_ < 0) {
        error = "cannot read standard input: " + why + ", and " + made;
        return false;
    }
    auto cannotWrite = [&] {
        error = "cannot copy standard input into a temporary file in " + temporaryFolderName() + " (" + why +
                "): " + std::strerror(errno);
        return false;
    };
    if (!tools::writeAll(spoolFd_, kept_.data(), kept_.size())) return cannotWrite();
    std::vector<char> buffer(1 << 16);
    while (!ended_) {
        const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = std::string("cannot read standard input: ") + std::strerror(errno);
            return false;
        }
        if (got == 0) break;
        if (!tools::writeAll(spoolFd_, buffer.data(), static_cast<std::size_t>(got))) return cannotWrite();
    }
    kept_.clear();
    kept_.shrink_to_fit();
    if (::lseek(spoolFd_, 0, SEEK_SET) != 0) return cannotWrite();
    return true;
}

sf_count_t StandardInput::readAt(char* into, sf_count_t count) {
    if (keeping_ && position_ > taken_) {
        // A jump ahead of what has come, while the header is read.
        jumpedAhead_ = true;
        if (!readingThrough_ || position_ - taken_ > longestJumpReadThrough) return 0;
        if (!takeMore(static_cast<std::size_t>(position_))) return 0;
    }
    sf_count_t done = 0;
    if (position_ < taken_) {
        if (position_ >= static_cast<std::int64_t>(kept_.size())) {
            failure_ = "the audio library went back to bytes that are gone";
            return 0;
        }
        done = std::min<sf_count_t>(count, static_cast<sf_count_t>(kept_.size()) - position_);
        std::memcpy(into, kept_.data() + position_, static_cast<std::size_t>(done));
        position_ += done;
    }
    // A look beyond what has come is answered as the end, without waiting for those bytes.
    if (position_ != taken_) return done;
    while (done < count && !ended_ && failure_.empty()) {
        const ssize_t got = ::read(fd_, into + done, static_cast<std::size_t>(count - done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            failure_ = std::strerror(errno);
            break;
        }
        if (got == 0) {
            ended_ = true;
            break;
        }
        if (keeping_) {
            try {
                kept_.insert(kept_.end(), into + done, into + done + got);
            } catch (const std::bad_alloc&) {
                failure_ = "not enough memory to keep the start of standard input";
                break;
            }
        }
        done += got;
        taken_ += got;
        position_ += got;
    }
    return done;
}

// As long as any file: libsndfile takes the length of an audio chunk from the header, and the
// end of the stream ends the reading.
sf_count_t StandardInput::length(void*) { return std::numeric_limits<sf_count_t>::max(); }

sf_count_t StandardInput::seek(sf_count_t offset, int whence, void* user) {
    StandardInput& input = self(user);
    const sf_count_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? input.position_ : length(user);
    if (offset < 0 && from + offset < 0) return -1;
    input.position_ = offset > 0 && from > length(user) - offset ? length(user) : from + offset;
    return input.position_;
}

sf_count_t StandardInput::read(void* into, sf_count_t count, void* user) {
    return self(user).readAt(static_cast<char*>(into), count);
}

sf_count_t StandardInput::write(const void*, sf_count_t, void*) { return 0; }

sf_count_t StandardInput::tell(void* user) { return self(user).position_; }

}  // namespace dynara::render
