/*
 * Opens a module's resource table as a container and answers lookups from it. Attaching finds and
 * parses the table, takes a reference on the module and links the container into a global list;
 * detaching undoes this. Lookups hand out pointers into the module's own memory, not copies. A
 * mutex guards the list of open containers, but not the lookups or the callers' fields.
 */
#include "OrvantaResContainer.h"

#include "OrvantaErrors.h"
#include "OrvantaResourceTable.h"

#include <dlfcn.h>

#include <mutex>
#include <new>
#include <vector>

struct OTResContainerType {
    void* moduleHold = nullptr;  // our own reference on the module, released on detach
    // The entries point into the loaded module, so they are usable only while it stays mapped.
    std::vector<orvanta::ResourceEntry> entries;
    OTResContainerType* nextOpen = nullptr;  // the list of open containers
};

namespace {

// The containers that are open, linked through themselves (nothing to allocate or to destroy
// when the library unloads), so that attaching over a field can tell a container it still holds
// (closed first, not lost) from whatever else the field holds (left alone).
std::mutex openContainersLock;
// This head and the nextOpen links are read and changed under openContainersLock.
OTResContainerType* openContainers = nullptr;

// Compares addresses and does not follow `container`, so it can be asked about a field with
// arbitrary contents.
bool IsOpen(const OTResContainerType* container) {
    std::lock_guard<std::mutex> guard(openContainersLock);
    for (const OTResContainerType* open = openContainers; open != nullptr; open = open->nextOpen)
        if (open == container) return true;
    return false;
}

void Remember(OTResContainerType* container) {
    std::lock_guard<std::mutex> guard(openContainersLock);
    container->nextOpen = openContainers;
    openContainers = container;
}

// Walks the links rather than the nodes, so removing the head needs no special case.
void Forget(const OTResContainerType* container) {
    std::lock_guard<std::mutex> guard(openContainersLock);
    for (OTResContainerType** link = &openContainers; *link != nullptr; link = &(*link)->nextOpen) {
        if (*link == container) {
            *link = container->nextOpen;
            return;
        }
    }
}

}  // namespace

long RMAttachResContainer(void* moduleRef, OTResContainerType** container, long flags) {
    if (container == nullptr) return kOrvantaNullArgument;
    // IsOpen has released the lock by the time it returns. Detaching takes it again through
    // Forget, and std::mutex cannot be locked twice by one thread.
    if (IsOpen(*container)) RMDetachResContainer(container);  // closed, not lost
    *container = nullptr;
    // Tested after the old container is closed, so a call with bad flags still closes it and
    // leaves the field null.
    if (flags != 0) return kOrvantaBadSelector;
    const std::uint8_t* table = nullptr;
    std::size_t tableSize = 0;
    const char* path = nullptr;
    long result = orvanta::FindModuleResourceTable(moduleRef, &table, &tableSize, &path);
    if (result != kOrvantaNoError) return result;
    auto* opened = new (std::nothrow) OTResContainerType;
    if (opened == nullptr) return kOrvantaOutOfMemory;
    result = orvanta::ParseResourceTable(table, tableSize, opened->entries);
    if (result != kOrvantaNoError) {
        delete opened;
        return result;
    }
    // RTLD_NOLOAD only takes another reference on the module that is already there.
    if (path != nullptr) opened->moduleHold = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    // Linked in after the last step that can return an error, so the failure paths above have
    // nothing to unlink.
    Remember(opened);
    *container = opened;
    return kOrvantaNoError;
}

long RMDetachResContainer(OTResContainerType** container) {
    if (container == nullptr) return kOrvantaNullArgument;
    OTResContainerType* opened = *container;
    *container = nullptr;
    if (opened == nullptr) return kOrvantaNoError;
    // Must come before the delete, or other threads walking the list would follow a freed node.
    Forget(opened);
    // This may unload the module and end the life of the bytes handed out; the delete below frees
    // the entry list without touching them.
    if (opened->moduleHold != nullptr) dlclose(opened->moduleHold);
    delete opened;
    return kOrvantaNoError;
}

// Searches in table order, so the first of two entries with the same type and ID is returned.
// Either output may be null.
long RMGetResource(const OTResContainerType* container, std::uint32_t type, std::int32_t id, const void** data,
                   std::uint32_t* size) {
    if (data != nullptr) *data = nullptr;
    if (size != nullptr) *size = 0;
    if (container == nullptr) return kOrvantaNoContainer;
    for (const orvanta::ResourceEntry& entry : container->entries) {
        if (entry.id == id && orvanta::SameResourceType(entry.type, type)) {
            if (data != nullptr) *data = entry.data;
            if (size != nullptr) *size = entry.size;
            return kOrvantaNoError;
        }
    }
    return kOrvantaResourceNotFound;
}

long RMCountResources(const OTResContainerType* container) {
    return container == nullptr ? 0 : static_cast<long>(container->entries.size());
}

long RMGetIndexedResource(const OTResContainerType* container, long index, std::uint32_t* type, std::int32_t* id,
                          const void** data, std::uint32_t* size) {
    if (container == nullptr) return kOrvantaNoContainer;
    // With 3 entries, index 2 is the last and 3 gives kOrvantaBadIndex. Unlike RMGetResource, a
    // failure here leaves the outputs untouched.
    if (index < 0 || static_cast<unsigned long>(index) >= container->entries.size()) return kOrvantaBadIndex;
    const orvanta::ResourceEntry& entry = container->entries[static_cast<std::size_t>(index)];
    if (type != nullptr) *type = entry.type;
    if (id != nullptr) *id = entry.id;
    if (data != nullptr) *data = entry.data;
    if (size != nullptr) *size = entry.size;
    return kOrvantaNoError;
}
