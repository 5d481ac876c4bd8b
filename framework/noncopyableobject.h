// A base that makes its derived class impossible to copy or assign.
#pragma once

#include "OrvantaExport.h"

namespace orThread {

class OR_EXPORT noncopyableobject {
public:
    noncopyableobject(const noncopyableobject&) = delete;
    noncopyableobject& operator=(const noncopyableobject&) = delete;

protected:
    noncopyableobject() {}
    ~noncopyableobject() = default;
};

}  // namespace orThread
