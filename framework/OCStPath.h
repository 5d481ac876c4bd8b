// File-system paths of the framework. A path is a text of directories and a name separated by
// '/'; the framework builds, joins and assigns them.
#pragma once

#include <string>

#include "OrvantaExport.h"

namespace orFM {

class OR_EXPORT OCStPath {
public:
    OCStPath();
    explicit OCStPath(const char* path);
    // A copy of base with relative joined behind it by one '/'; an empty or null relative part
    // gives a path equal to base, so this is also the copy constructor.
    OCStPath(const OCStPath& base, const char* relative = "");
    OCStPath& operator=(const OCStPath& other);
    virtual ~OCStPath();

    const char* c_str() const;
    bool empty() const;
    bool operator==(const OCStPath& other) const;

private:
    std::string text;
};

// A path into the framework's cache; it adds nothing of its own.
class OR_EXPORT OCStCachePath : public OCStPath {
public:
    OR_INTERNAL OCStCachePath() {}
    OR_INTERNAL explicit OCStCachePath(const char* path) : OCStPath(path) {}
    OCStCachePath(const OCStCachePath& other) : OCStPath(other) {}
    ~OCStCachePath() override {}
    OCStCachePath& operator=(const OCStCachePath& other) {
        OCStPath::operator=(other);
        return *this;
    }
};

}  // namespace orFM
