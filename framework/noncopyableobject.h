// A base that makes its derived class impossible to copy or assign.
#pragma once

namespace orThread {

class noncopyableobject {
public:
    noncopyableobject(const noncopyableobject&) = delete;
    noncopyableobject& operator=(const noncopyableobject&) = delete;

protected:
    noncopyableobject() {}
    ~noncopyableobject() = default;
};

}  // namespace orThread
