// The editor's resources as the editor finds them: the plug-in library's resource table, the
// layout read through OrvantaLib's XML reader, and the elements of it that apply to one
// sub-component.
#pragma once

#include "CXMLElement.h"
#include "OrvantaResContainer.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dynara_test {

class PluginResources {
public:
    PluginResources();
    ~PluginResources();
    PluginResources(const PluginResources&) = delete;
    PluginResources& operator=(const PluginResources&) = delete;

    bool ok() const { return container_ != nullptr; }
    // The resource's bytes; empty when there is none.
    std::string Get(std::uint32_t type, std::int32_t id) const;
    bool Has(std::uint32_t type, std::int32_t id) const;
    // Every resource of the table, in table order.
    std::vector<std::pair<std::uint32_t, std::int32_t>> List() const;

private:
    void* module_ = nullptr;
    OTResContainerType* container_ = nullptr;
};

inline constexpr std::uint32_t kCursorType = 1;
inline constexpr std::uint32_t kCursorGroupType = 12;

// True when the element has no SubComp or its list names `sub`.
bool Applies(const orXML::CXMLElement& element, const std::string& sub);
// The children of that name that apply to `sub`, in order.
std::vector<const orXML::CXMLElement*> ChildrenFor(const orXML::CXMLElement& parent, const char* name,
                                                   const std::string& sub);
// The one child of that name that applies to `sub`; a test failure and an empty element when
// there is not exactly one.
const orXML::CXMLElement& OnlyChild(const orXML::CXMLElement& parent, const char* name, const std::string& sub);
// An attribute's value, empty when the element has none.
std::string Attribute(const orXML::CXMLElement& element, const char* name);

struct LayoutRect {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const LayoutRect&) const = default;
};

LayoutRect RectOf(const orXML::CXMLElement& element);

// The cCONTROLLER elements of that name that apply to `sub`.
std::vector<const orXML::CXMLElement*> ControllersFor(const orXML::CXMLElement& root, const std::string& name,
                                                      const std::string& sub);

// The editor layout read from the library's XGUI 1000 (the root element, GUITree).
orXML::CXMLElement ReadEmbeddedLayout(const PluginResources& resources);

}  // namespace dynara_test
