// The failure channel of a record: an error code (0 for none) and a validity hook. A record is
// valid when its hook agrees and its code is 0. The code may be set on a const record, so that the
// const hook can report why it refused.
#pragma once

#include "OTErrName.h"
#include "OrvantaExport.h"

class OR_EXPORT OUValidatable {
public:
    OUValidatable(long errorCode = 0) : error(errorCode) {}
    OUValidatable(const OUValidatable& other) : error(other.error) {}
    // Copies only the code; the target keeps its own hook.
    OUValidatable& operator=(const OUValidatable& other) {
        error = other.error;
        return *this;
    }
    virtual ~OUValidatable() {}

    // The hook runs first and may change the code; the code is read only when the hook agrees.
    bool IsValid() const { return IsValidSelf() && error == 0; }
    // Hands out the code as it stood before the hook ran.
    bool IsValid(long& errorOut) const {
        errorOut = error;
        return IsValid();
    }
    char* ErrorName() const { return OTErrName(error); }
    void SetError(long code) const { error = code; }
    long GetError() const { return error; }

protected:
    virtual bool IsValidSelf() const { return true; }

private:
    mutable long error;  // 0: no error
};
