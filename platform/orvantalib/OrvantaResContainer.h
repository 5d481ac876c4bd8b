// Resource containers: an opened view of the resource table embedded in a module (see
// ResourceTable.md). A container is opened with RMAttachResContainer from the module reference
// the host passes in the PluginInstance record (the module's dlopen handle, or any address
// inside the module) and closed with RMDetachResContainer. While open it keeps the module
// loaded, so the resource bytes it hands out stay valid until it is closed.
#pragma once

#include "OrvantaExport.h"

#include <cstdint>

struct OTResContainerType;

// Opens the container of `moduleRef` into *container, closing a container the field still holds.
// `flags` is reserved and must be 0. On failure *container is null and the result says why
// (OrvantaErrors.h).
OR_EXPORT long RMAttachResContainer(void* moduleRef, OTResContainerType** container, long flags);

// Closes *container and clears the field; a field that is already null is accepted (result 0).
OR_EXPORT long RMDetachResContainer(OTResContainerType** container);

// The bytes of the resource of `type` (four-character code, letters compared without regard to
// case) and `id`. Result 0, or kOrvantaNoContainer / kOrvantaResourceNotFound with the outputs
// cleared. The bytes are not NUL-terminated.
OR_EXPORT long RMGetResource(const OTResContainerType* container, std::uint32_t type, std::int32_t id,
                             const void** data, std::uint32_t* size);

// The number of resources, and resource `index` of them in table order, for listing.
OR_EXPORT long RMCountResources(const OTResContainerType* container);
OR_EXPORT long RMGetIndexedResource(const OTResContainerType* container, long index, std::uint32_t* type,
                                    std::int32_t* id, const void** data, std::uint32_t* size);
