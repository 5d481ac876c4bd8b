/*
 * Merges the descriptions that apply to one instance into a single descriptor. SelectProcessCode
 * checks the root elements, indexes the descriptions of both documents by ID, and then gathers the
 * ordered list of IDs that match the sub-component, host type and system. One Selector applies the
 * listed descriptions in turn to a local result, so later descriptions overwrite fields set by
 * earlier ones. The first failure leaves its message in the Selector and ends the run. The
 * caller's selection is assigned after the last description has been applied.
 */
#include "OrvantaProcessCodeSelection.h"

#include "OrvantaErrors.h"
#include "OrvantaXMLValues.h"

#include <cstring>
#include <map>
#include <vector>

namespace orvanta {
namespace {

// The backslashes keep the question marks from being read as the start of a trigraph; the code is
// still four plain question marks.
constexpr OCFourCC kAnySubComponent = OUFourCC("?\?\?\?");

bool Named(const orXML::CXMLElement& element, const char* name) {
    return std::strcmp(element.GetName().c_str(), name) == 0;
}

// Holds what the descriptions of one run share: the number that "ResBase" stands for, and the
// message of the failure that stopped the run.
struct Selector {
    short resourceBase;
    std::string failure;

    // The result is always false, so a caller can record the message and fail in one expression,
    // as in "return Fail(...)" or "parsed || Fail(...)".
    bool Fail(const std::string& id, const std::string& what) {
        failure = "process-code description " + id + ": " + what;
        return false;
    }

    // Reads into a signed long first, so that "-1" is refused instead of wrapping to a huge count.
    // The field keeps its earlier value on failure.
    bool Unsigned(const orXML::CXMLElement& element, const std::string& id, unsigned long& field) {
        long value = 0;
        if (!orXML::ParseLong(element.GetText(), value) || value < 0)
            return Fail(id, std::string(element.GetName().c_str()) + " '" + element.GetText() + "' is not a count");
        field = static_cast<unsigned long>(value);
        return true;
    }

    bool Signed(const orXML::CXMLElement& element, const std::string& id, long& field) {
        if (orXML::ParseLong(element.GetText(), field)) return true;
        return Fail(id, std::string(element.GetName().c_str()) + " '" + element.GetText() + "' is not a number");
    }

    // The number goes through a long so that its range can be checked before narrowing: 40000
    // would turn into -25536 in a short, and is refused instead.
    bool ResourceID(const orXML::CXMLElement& element, const std::string& id, short& field) {
        if (orXML::Trimmed(element.GetText()) == "ResBase") {
            field = resourceBase;
            return true;
        }
        long value = 0;
        if (!Signed(element, id, value)) return false;
        if (value < -32768 || value > 32767) return Fail(id, "resource ID out of range");
        field = static_cast<short>(value);
        return true;
    }

    bool Code(const orXML::CXMLElement& element, const std::string& id, OCFourCC& field) {
        if (orXML::ParseFourCC(element.GetText(), field)) return true;
        return Fail(
            id, std::string(element.GetName().c_str()) + " '" + element.GetText() + "' is not a four-character code");
    }

    // Walks the children in document order and stops at the first bad value. Elements with other
    // names are passed over without an error. A failure can leave `out` half changed, so the
    // caller must then discard it.
    bool Apply(const orXML::CXMLElement& description, const std::string& id, ProcessCodeSelection& out) {
        CProcCodeDesc& d = out.descriptor;
        // These flags last for one description. Its first ExternalReq or CanRunOn clears what
        // earlier descriptions gathered, and its further ones append: after a description with two
        // requests, one with three leaves three, not five or one.
        bool requestsReplaced = false;
        bool cyclesReplaced = false;
        for (unsigned long i = 0; i < description.GetNumChildren(); ++i) {
            const orXML::CXMLElement& e = *description.GetChild(i);
            bool ok = true;
            if (Named(e, "resType")) {
                ok = Code(e, id, d.ResType_());
            } else if (Named(e, "resID")) {
                ok = ResourceID(e, id, d.ResID_());
            } else if (Named(e, "IdleCodeResID")) {
                ok = ResourceID(e, id, d.IdleResID_());
            } else if (Named(e, "ProcessorFamily")) {
                // The family names are compared exactly after trimming, so "ppc" is an unknown
                // family and fails.
                const std::string_view family = orXML::Trimmed(e.GetText());
                if (family == "56k")
                    d.ProcessorFamily() = eProcessorFamilyDSP56k;
                else if (family == "PPC")
                    d.ProcessorFamily() = eProcessorFamilyPPC;
                else if (family == "x86")
                    d.ProcessorFamily() = eProcessorFamilyX86;
                else
                    ok = Fail(id, "unknown processor family '" + std::string(family) + "'");
            } else if (Named(e, "CanRunOn")) {
                if (!cyclesReplaced) d.CyclesList().clear();
                cyclesReplaced = true;
                long cycles = 0;
                // A CanRunOn without a CycleCount still adds an entry, with 0 cycles.
                if (const orXML::CXMLElement* count = e.FindChild("CycleCount")) ok = Signed(*count, id, cycles);
                d.CyclesList().push_back(cycles);
            } else if (Named(e, "NumInputs")) {
                ok = Unsigned(e, id, d.TotalInputs());
            } else if (Named(e, "NumSideChainInputs")) {
                ok = Unsigned(e, id, d.SideChainInputs());
            } else if (Named(e, "NumOutputs")) {
                ok = Unsigned(e, id, d.Outputs());
            } else if (Named(e, "MaxSampleRate")) {
                ok = Unsigned(e, id, d.GetMaxSampleRate());
            } else if (Named(e, "InternalX")) {
                ok = Unsigned(e, id, d.InternalX());
            } else if (Named(e, "InternalY")) {
                ok = Unsigned(e, id, d.InternalY());
            } else if (Named(e, "InternalP")) {
                ok = Unsigned(e, id, d.InternalP());
            } else if (Named(e, "MIDIInput")) {
                ok = orXML::ParseBool(e.GetText(), d.HasMIDIInput()) || Fail(id, "MIDIInput is not true or false");
            } else if (Named(e, "ProcessFunctionName")) {
                // The trimmed text is copied into a string to get a NUL-terminated pointer, which
                // is valid for this statement only.
                d.SetProcessFuncName(std::string(orXML::Trimmed(e.GetText())).c_str());
            } else if (Named(e, "States")) {
                ok = Signed(e, id, out.states);
            } else if (Named(e, "Coefs")) {
                ok = Signed(e, id, out.coefs);
            } else if (Named(e, "ExternalReq")) {
                if (!requestsReplaced) d.ExternBuffDescs().clear();
                requestsReplaced = true;
                CProcCodeDesc::SExternBuffDesc request;
                for (unsigned long f = 0; ok && f < e.GetNumChildren(); ++f) {
                    const orXML::CXMLElement& field = *e.GetChild(f);
                    // A field that is absent keeps the value a new request starts with. For cyclic
                    // the element's presence is enough; its text is not read.
                    if (Named(field, "memSpace"))
                        ok = Code(field, id, request.memSpace);
                    else if (Named(field, "theSize"))
                        ok = Unsigned(field, id, request.theSize);
                    else if (Named(field, "accessCount"))
                        ok = Unsigned(field, id, request.accessCount);
                    else if (Named(field, "cyclic"))
                        request.cyclic = true;
                }
                if (ok) d.ExternBuffDescs().push_back(request);
            }
            if (!ok) return false;
        }
        // Signed lets negative numbers through, so the two word counts are checked here, once the
        // whole description has been read.
        if (out.states < 0 || out.coefs < 0) return Fail(id, "negative word count");
        // Counts applications, not distinct descriptions: an ID listed twice is applied and
        // counted twice.
        ++out.applied;
        return true;
    }
};

// Maps IDs to elements of the tree without copying them, so the tree must outlive the map. A later
// description with the same ID takes the place of the earlier one as a whole; because the product
// is collected second, its description hides the default of that ID. Descriptions without an ID
// are skipped.
void CollectDescriptions(const orXML::CXMLElement& root, std::map<std::string, const orXML::CXMLElement*>& byID) {
    for (unsigned long i = 0; i < root.GetNumChildren(); ++i) {
        const orXML::CXMLElement& element = *root.GetChild(i);
        if (!Named(element, "ProcessCodeDescription")) continue;
        if (const std::string* id = element.FindAttribute("ID")) byID[std::string(orXML::Trimmed(*id))] = &element;
    }
}

// The description IDs one document lists for the instance, in order.
void CollectIDs(const orXML::CXMLElement& root, OCFourCC subComponent, OCFourCC hostType, const char* system,
                std::vector<std::string>& ids) {
    // IDs are appended without removing duplicates, since a repeated description can matter to
    // which value stands last.
    for (unsigned long i = 0; i < root.GetNumChildren(); ++i) {
        const orXML::CXMLElement& sub = *root.GetChild(i);
        if (!Named(sub, "SubComponent")) continue;
        const orXML::CXMLElement* type = sub.FindChild("SubComponentType");
        OCFourCC code = 0;
        // An entry whose type is absent or unreadable is skipped, not reported.
        if (type == nullptr || !orXML::ParseFourCC(type->GetText(), code)) continue;
        if (code != subComponent && code != kAnySubComponent) continue;
        for (unsigned long m = 0; m < sub.GetNumChildren(); ++m) {
            const orXML::CXMLElement& match = *sub.GetChild(m);
            if (!Named(match, "ProcessCodeMatch")) continue;
            bool forHost = false;
            // All children are searched for the host type before an ID is taken, so the thng
            // elements may stand before or after the IDs.
            for (unsigned long t = 0; t < match.GetNumChildren(); ++t) {
                OCFourCC thng = 0;
                if (Named(*match.GetChild(t), "thng") && orXML::ParseFourCC(match.GetChild(t)->GetText(), thng) &&
                    thng == hostType)
                    forHost = true;
            }
            if (!forHost) continue;
            for (unsigned long d = 0; d < match.GetNumChildren(); ++d) {
                const orXML::CXMLElement& entry = *match.GetChild(d);
                if (!Named(entry, "ProcessCodeDescriptionID")) continue;
                const std::string* os = entry.FindAttribute("os");
                // This test comes before the one for "final", so an entry for another system
                // neither adds its ID nor ends the list.
                if (os != nullptr && orXML::Trimmed(*os) != system) continue;
                ids.emplace_back(orXML::Trimmed(entry.GetText()));
                const std::string* final = entry.FindAttribute("final");
                // Leaves just the loop over this match's entries; later matches and later
                // SubComponents still add their IDs.
                if (final != nullptr && orXML::Trimmed(*final) == "yes") break;
            }
        }
    }
}

}  // namespace

long SelectProcessCode(const orXML::CXMLElement& defaults, const orXML::CXMLElement* product, OCFourCC subComponent,
                       OCFourCC hostProcessType, const char* system, short resourceBase,
                       ProcessCodeSelection& selection, std::string* error) {
    // Both roots are checked before either is read; a null product passes.
    for (const orXML::CXMLElement* root : {&defaults, product}) {
        if (root != nullptr && !Named(*root, "ComponentDefinitions")) {
            if (error != nullptr)
                *error = std::string("the root element is ") + root->GetName().c_str() + ", not ComponentDefinitions";
            return kOrvantaXMLUnexpected;
        }
    }
    std::map<std::string, const orXML::CXMLElement*> byID;
    // The map is completed from both documents before IDs are looked up, so a list in the defaults
    // can name a description that the product supplies.
    CollectDescriptions(defaults, byID);
    if (product != nullptr) CollectDescriptions(*product, byID);
    std::vector<std::string> ids;
    // The defaults' IDs go first so that the product wins field by field: if the defaults list A
    // with NumInputs 2 and the product lists B with NumInputs 4, the order A, B ends with 4.
    CollectIDs(defaults, subComponent, hostProcessType, system, ids);
    if (product != nullptr) CollectIDs(*product, subComponent, hostProcessType, system, ids);

    Selector selector{resourceBase, {}};
    // With no matching ID the loop does not run, and the call succeeds with a fresh descriptor and
    // `applied` 0.
    ProcessCodeSelection result;
    for (const std::string& id : ids) {
        const auto found = byID.find(id);
        // Descriptions are looked up and read when listed, so a bad description that no matching
        // entry lists causes no error.
        if (found == byID.end()) {
            selector.Fail(id, "listed by a match but not described");
            if (error != nullptr) *error = selector.failure;
            return kOrvantaBadDefinition;
        }
        if (!selector.Apply(*found->second, id, result)) {
            if (error != nullptr) *error = selector.failure;
            return kOrvantaBadDefinition;
        }
    }
    selection = result;
    return kOrvantaNoError;
}

}  // namespace orvanta
