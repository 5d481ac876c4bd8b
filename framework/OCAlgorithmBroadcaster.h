// Fans an algorithm's preset and setup events out to its listeners, front to back in the order
// they were inserted. Listeners are not owned; whoever inserts one removes it before deleting it.
// A listener inserted during an event is reached in the same walk. A handler must not remove
// listeners, nor destroy or assign the broadcaster that is calling it.
#pragma once

#include <list>

#include "EPluginSetup.h"
#include "OCAlgorithmListener.h"
#include "OrvantaExport.h"

class CPresetInfo;
class OCFixedStringBase;

class OR_EXPORT OCAlgorithmBroadcaster {
public:
    OCAlgorithmBroadcaster() {}
    OCAlgorithmBroadcaster(const OCAlgorithmBroadcaster& other) : listeners(other.listeners) {}
    OCAlgorithmBroadcaster& operator=(const OCAlgorithmBroadcaster& other) {
        if (&other != this) listeners = other.listeners;
        return *this;
    }
    virtual ~OCAlgorithmBroadcaster() { listeners.clear(); }

    // Appends the listener; the same one may be inserted more than once.
    void insert(OCAlgorithmListener* listener) { listeners.push_back(listener); }
    // Takes every entry of the listener out of the list; a listener not in the list is ignored.
    OR_INTERNAL void remove(OCAlgorithmListener* listener) { listeners.remove(listener); }

    virtual void PresetLoaded(const CPresetInfo& preset) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) (*it)->PresetLoaded(preset);
    }
    virtual void PresetModified(EPluginSetup setup) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) (*it)->PresetModified(setup);
    }
    virtual void SetupTitleChanged(EPluginSetup setup, const OCFixedStringBase& title) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) (*it)->SetupTitleChangedWithString(setup, title);
    }
    virtual void ActiveSetupChanged(EPluginSetup setup) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) (*it)->ActiveSetupChanged(setup);
    }

private:
    std::list<OCAlgorithmListener*> listeners;  // not owned, in insertion order
};
