// The framework's half of the plug-in information record: reading and writing the plug-in
// information resource (root PluginInfoDefault with FileName, Versions/APIVersion and
// InternalVersion, DynamicPluginLibName, DynamicPluginLibRelativeLevel and CompanyInfo/string).
#include "COrvantaInfo.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CXMLElement.h"
#include "OrvantaErrors.h"

namespace {

const char* const kRoot = "PluginInfoDefault";

// Text of blanks alone gives an empty string. For "  1.5 " the first kept position is 2 and the
// last is 4, so 4 - 2 + 1 = 3 characters remain.
std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Takes a null parent so that lookups can be chained: without a Versions element, its children are
// simply not found either.
const orXML::CXMLElement* Child(const orXML::CXMLElement* parent, const char* name) {
    return parent != nullptr ? parent->FindChild(name) : nullptr;
}

// A missing element and an empty one both give an empty string, which the number parsers refuse
// and the text fields store as it is.
std::string ChildText(const orXML::CXMLElement* parent, const char* name) {
    const orXML::CXMLElement* child = Child(parent, name);
    return child != nullptr ? Trimmed(child->GetText()) : std::string();
}

// A number with nothing else around it but blanks; false for anything else.
bool ParseDouble(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    // The whole text must be used up: "1.5" ends at the terminator, while "1.5b" stops at the b
    // and is refused. `value` is written only on success.
    if (errno == ERANGE || *end != '\0') return false;
    value = parsed;
    return true;
}

// Follows the same rules as ParseDouble. The base is fixed at 10, so "010" reads as 10 and "0x10"
// is refused at the x.
bool ParseLong(const std::string& text, long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno == ERANGE || *end != '\0') return false;
    value = parsed;
    return true;
}

// The shortest text that reads back as the same number.
std::string NumberText(double value) {
    // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so
    // 32 are enough and the conversion cannot run out of room. to_chars writes no terminator,
    // hence the length taken from result.ptr.
    char digits[32];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

// Cleared first because append adds to what the field already holds.
void SetText(OCFixedString<255>& field, const std::string& text) {
    field.clear();
    field.append(text.c_str());
}

}  // namespace

COrvantaInfo::COrvantaInfo() : realValue1(0.0), realValue2(0.0), longValue(0), infoFlag(0) {}

void COrvantaInfo::ReadFromXML(const orXML::CXMLElement* const element) {
    if (element == nullptr || element->GetName().compare(kRoot) != 0) {
        SetError(kOrvantaXMLUnexpected);
        return;
    }
    const orXML::CXMLElement* versions = Child(element, "Versions");
    // The numbers are parsed into locals first, so a bad or missing one leaves the values, texts
    // and list of the record as they were.
    double api = 0.0;
    double internal = 0.0;
    long level = 0;
    if (!ParseDouble(ChildText(versions, "APIVersion"), api) ||
        !ParseDouble(ChildText(versions, "InternalVersion"), internal) ||
        !ParseLong(ChildText(element, "DynamicPluginLibRelativeLevel"), level)) {
        SetError(kOrvantaBadDefinition);
        return;
    }
    realValue1 = api;
    realValue2 = internal;
    longValue = level;
    SetText(texts[eFileName], ChildText(element, "FileName"));
    SetText(texts[eLibraryName], ChildText(element, "DynamicPluginLibName"));
    // Emptied so that a second read replaces the company lines and does not add to them.
    textList.clear();
    if (const orXML::CXMLElement* company = Child(element, "CompanyInfo")) {
        for (unsigned long i = 0; i < company->GetNumChildren(); ++i) {
            const orXML::CXMLElement* entry = company->GetChild(i);
            // Other children are passed over, so textList may be shorter than the number of
            // children.
            if (entry->GetName().compare("string") != 0) continue;
            textList.emplace_back();
            textList.back().append(Trimmed(entry->GetText()).c_str());
        }
    }
    // Set only after every field is filled; IsValidSelf relies on it.
    infoFlag = 1;
    SetError(kOrvantaNoError);
}

// Fills the caller's element and returns that same pointer, or null for null. The old children are
// removed first, so writing twice into one element does not double them.
orXML::CXMLElement* COrvantaInfo::WriteToXML(orXML::CXMLElement* element) const {
    if (element == nullptr) return nullptr;
    element->SetName(kRoot);
    element->RemoveChildren();
    element->AddChild("FileName")->SetText(texts[eFileName].c_str());
    orXML::CXMLElement* versions = element->AddChild("Versions");
    versions->AddChild("APIVersion")->SetText(NumberText(realValue1));
    versions->AddChild("InternalVersion")->SetText(NumberText(realValue2));
    element->AddChild("DynamicPluginLibName")->SetText(texts[eLibraryName].c_str());
    element->AddChild("DynamicPluginLibRelativeLevel")->SetText(std::to_string(longValue));
    orXML::CXMLElement* company = element->AddChild("CompanyInfo");
    for (std::size_t i = 0; i < textList.size(); ++i) {
        orXML::CXMLElement* entry = company->AddChild("string");
        // The ID counts from 0 in list order. ReadFromXML does not look at it: the order of the
        // elements alone decides the order read back.
        entry->SetAttribute("ID", std::to_string(i).c_str());
        entry->SetText(textList[i].c_str());
    }
    return element;
}

// Valid once a resource has been read and it named the framework library.
bool COrvantaInfo::IsValidSelf() const { return infoFlag != 0 && !texts[eLibraryName].empty(); }
