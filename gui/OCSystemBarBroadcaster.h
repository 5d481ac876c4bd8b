// Fans each tool-bar command out to its listeners, front to back in insertion order. Listeners
// are not owned and cannot be removed one by one; a listener inserted during a broadcast is
// reached in the same broadcast. A handler must not destroy or assign the broadcaster calling it.
#pragma once

#include <list>

#include "OCSystemBarListener.h"
#include "OrvantaExport.h"

class OR_EXPORT OCSystemBarBroadcaster {
public:
    OCSystemBarBroadcaster() {}
    OCSystemBarBroadcaster(const OCSystemBarBroadcaster& other) : listeners(other.listeners) {}
    OCSystemBarBroadcaster& operator=(const OCSystemBarBroadcaster& other) {
        if (&other != this) listeners = other.listeners;
        return *this;
    }
    virtual ~OCSystemBarBroadcaster() { listeners.clear(); }

    // Appends the listener; the same one may be inserted more than once.
    void insert(OCSystemBarListener* listener) { listeners.push_back(listener); }

    // The walk takes the next entry only after each call, so appended listeners are reached.
    virtual void Broadcast_ExecuteAbout() {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) (*it)->System_ExecuteAbout();
    }
    virtual void Broadcast_ExecuteCopy() {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) (*it)->System_ExecuteCopy();
    }
    virtual void Broadcast_ExecuteHelp() {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) (*it)->System_ExecuteHelp();
    }
    virtual void Broadcast_ExecuteLoadPreset(OCPoint2D<short> point) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) (*it)->System_ExecuteLoadPreset(point);
    }
    virtual void Broadcast_ExecuteSavePreset(OCPoint2D<short> point) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) (*it)->System_ExecuteSavePreset(point);
    }
    virtual void Broadcast_ExecuteNextPreset() {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) (*it)->System_ExecuteNextPreset();
    }
    virtual void Broadcast_ExecutePrevPreset() {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) (*it)->System_ExecutePrevPreset();
    }
    virtual void Broadcast_ExecutePluginSpecific(const OCFixedStringBase& command) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) (*it)->System_ExecutePluginSpecific(command);
    }
    virtual void Broadcast_ExecuteUndo(unsigned short level) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) (*it)->System_ExecuteUndo(level);
    }
    virtual void Broadcast_ExecuteRedo(unsigned short level) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) (*it)->System_ExecuteRedo(level);
    }
    virtual void Broadcast_ExecuteSwitch() {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) (*it)->System_ExecuteSwitch();
    }
    virtual void Broadcast_ExecuteRenameSetup() {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) (*it)->System_ExecuteRenameSetup();
    }
    virtual void Broadcast_ExecuteReset() {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) (*it)->System_ExecuteReset();
    }

private:
    std::list<OCSystemBarListener*> listeners;  // not owned, in insertion order
};
