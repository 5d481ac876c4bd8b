/*
 * Loads the plug-in library as a module, attaches its resource table and answers queries by type
 * and id, then searches the parsed layout for elements that apply to one sub-component.
 * ReadEmbeddedLayout returns its tree by value, while the search functions hand back pointers and
 * references into the tree they are given, so that tree has to outlive their results. Failures to
 * load, parse or find exactly one child are recorded as non-fatal test failures, and the caller
 * goes on with what it got.
 */
#include "EditorResources.h"

#include <gtest/gtest.h>
#include <dlfcn.h>

#include <cstdlib>
#include <sstream>

#include "OrvantaXMLDocument.h"
#include "PluginHost.h"

namespace dynara_test {

PluginResources::PluginResources() {
    module_ = dlopen(DYNARA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    if (module_ == nullptr) {
        ADD_FAILURE() << dlerror();
        return;
    }
    // After a failed attach container_ is null, which is what ok(), Get, Has and List test.
    // module_ stays set, so the destructor still closes the library.
    if (RMAttachResContainer(module_, &container_, 0) != 0) {
        ADD_FAILURE() << "the plug-in library has no resource table";
        container_ = nullptr;
    }
}

PluginResources::~PluginResources() {
    // Detach comes before dlclose, because the container was attached through the module's handle.
    if (container_ != nullptr) RMDetachResContainer(&container_);
    if (module_ != nullptr) dlclose(module_);
}

std::string PluginResources::Get(std::uint32_t type, std::int32_t id) const {
    const void* data = nullptr;
    std::uint32_t size = 0;
    if (container_ == nullptr || RMGetResource(container_, type, id, &data, &size) != 0) return std::string();
    // The explicit size keeps zero bytes inside a binary resource; without it the string would end
    // at the first one.
    return std::string(static_cast<const char*>(data), size);
}

bool PluginResources::Has(std::uint32_t type, std::int32_t id) const {
    const void* data = nullptr;
    std::uint32_t size = 0;
    return container_ != nullptr && RMGetResource(container_, type, id, &data, &size) == 0;
}

std::vector<std::pair<std::uint32_t, std::int32_t>> PluginResources::List() const {
    std::vector<std::pair<std::uint32_t, std::int32_t>> list;
    const long count = container_ == nullptr ? 0 : RMCountResources(container_);
    for (long i = 0; i < count; ++i) {
        std::uint32_t type = 0;
        std::int32_t id = 0;
        const void* data = nullptr;
        std::uint32_t size = 0;
        if (RMGetIndexedResource(container_, i, &type, &id, &data, &size) == 0) list.emplace_back(type, id);
    }
    return list;
}

bool Applies(const orXML::CXMLElement& element, const std::string& sub) {
    const std::string* list = element.FindAttribute("SubComp");
    if (list == nullptr) return true;
    std::stringstream codes(*list);
    // Codes are compared whole and untrimmed: "RI2S,RI2M" names RI2M, but "RI2S, RI2M" yields "
    // RI2M" and does not. An attribute that is present but empty yields no code, so the element
    // applies to nothing.
    for (std::string code; std::getline(codes, code, ',');) {
        if (code == sub) return true;
    }
    return false;
}

std::vector<const orXML::CXMLElement*> ChildrenFor(const orXML::CXMLElement& parent, const char* name,
                                                   const std::string& sub) {
    std::vector<const orXML::CXMLElement*> found;
    for (unsigned long i = 0; i < parent.GetNumChildren(); ++i) {
        const orXML::CXMLElement* child = parent.GetChild(i);
        if (std::string(child->GetName().c_str()) == name && Applies(*child, sub)) found.push_back(child);
    }
    return found;
}

const orXML::CXMLElement& OnlyChild(const orXML::CXMLElement& parent, const char* name, const std::string& sub) {
    // Static, so that the reference returned on failure stays valid after the call.
    static const orXML::CXMLElement kEmpty;
    const std::vector<const orXML::CXMLElement*> found = ChildrenFor(parent, name, sub);
    if (found.size() != 1) {
        ADD_FAILURE() << found.size() << " elements " << name << " in " << parent.GetName().c_str() << " for " << sub;
        return kEmpty;
    }
    return *found.front();
}

std::string Attribute(const orXML::CXMLElement& element, const char* name) {
    const std::string* value = element.FindAttribute(name);
    return value == nullptr ? std::string() : *value;
}

LayoutRect RectOf(const orXML::CXMLElement& element) {
    auto number = [&](const char* name) {
        // A missing attribute reads as 0, and strtol stops at the first character that is no
        // digit.
        return static_cast<int>(std::strtol(Attribute(element, name).c_str(), nullptr, 10));
    };
    LayoutRect r;
    r.top = number("top");
    r.left = number("left");
    r.bottom = number("bottom");
    r.right = number("right");
    return r;
}

std::vector<const orXML::CXMLElement*> ControllersFor(const orXML::CXMLElement& root, const std::string& name,
                                                      const std::string& sub) {
    std::vector<const orXML::CXMLElement*> found;
    // The list is looked up by name alone; `sub` filters only the controllers inside it.
    const orXML::CXMLElement* list = root.FindChild("Control_List");
    if (list == nullptr) return found;
    for (const orXML::CXMLElement* controller : ChildrenFor(*list, "cCONTROLLER", sub)) {
        if (Attribute(*controller, "Name") == name) found.push_back(controller);
    }
    return found;
}

orXML::CXMLElement ReadEmbeddedLayout(const PluginResources& resources) {
    const std::string bytes = resources.Get(OUFourCC("XGUI"), 1000);
    orXML::CXMLElement root;
    std::string error;
    EXPECT_EQ(orXML::ReadDocument(bytes.data(), bytes.size(), root, &error), 0) << error;
    return root;
}

}  // namespace dynara_test
