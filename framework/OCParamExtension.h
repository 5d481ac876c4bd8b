// The base of the extra objects the framework can attach to a parameter. An extension points to a
// data object it does not own: copies share it and destruction leaves it alive.
#pragma once

#include "CXMLable.h"
#include "OrvantaExport.h"

class OR_EXPORT OCParamExtension : public CXMLable {
public:
    // The data of a concrete extension.
    class OR_EXPORT Data {
    public:
        Data() {}
        Data(const Data&) {}
        virtual ~Data() {}
        // A new data object equal to this one; the caller owns it.
        virtual Data* Clone() const = 0;

    protected:
        Data& operator=(const Data&) { return *this; }
    };

    OCParamExtension() : dataPtr(nullptr) {}
    OCParamExtension(const OCParamExtension& other) : CXMLable(other), dataPtr(other.dataPtr) {}
    OR_INTERNAL OCParamExtension& operator=(const OCParamExtension& other) {
        dataPtr = other.dataPtr;
        return *this;
    }
    ~OCParamExtension() override {}

    // The name of the concrete extension's kind.
    virtual const char* GetExtensionType() const = 0;
    virtual void SetDataPtr(Data* data) { dataPtr = data; }
    virtual Data* GetDataPtr() const { return dataPtr; }
    // A new data object of the concrete extension's kind; none by default.
    virtual Data* CreateData() const { return nullptr; }

private:
    Data* dataPtr;  // not owned
};
