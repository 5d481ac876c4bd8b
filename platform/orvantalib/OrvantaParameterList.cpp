/*
 * Builds parameter records from an XML element tree, in document order. Each record starts empty
 * or as a copy of an earlier one, and a reader then lays the element's own children over it,
 * passing by those meant for other sub-components. Next the scale and display names are resolved
 * to functions through the caller's maps, and only then are the start values computed, since they
 * depend on the scale. Records collect in a local list that replaces the caller's only when all
 * have succeeded; the first failure ends the run with a code and a message.
 */
#include "OrvantaParameterList.h"

#include "CXMLElement.h"
#include "OrvantaErrors.h"
#include "OrvantaScales.h"
#include "OrvantaXMLValues.h"

#include <cstring>

namespace orvanta {
namespace {

bool Named(const orXML::CXMLElement& element, const char* name) {
    return std::strcmp(element.GetName().c_str(), name) == 0;
}

// Replaces the old contents, which may have been copied from a parent. The length is passed
// explicitly because a view need not end in a NUL.
void Assign(OCFixedStringBase& field, std::string_view text) {
    field.clear();
    field.append(text.data(), static_cast<int>(text.size()));
}

// Carries the sub-component filter and the failure message through the nested read methods. They
// return false at the first problem, and ReadParameterList turns that into a result code.
struct Reader {
    OCFourCC subComponent;
    std::string* error;
    std::string failure;

    // Returns false so that a caller can record the message and give up in one return statement.
    bool Fail(const std::string& parameter, const std::string& what) {
        failure = "parameter " + parameter + ": " + what;
        return false;
    }

    bool Number(const orXML::CXMLElement& element, const std::string& parameter, double& value) {
        if (orXML::ParseDouble(element.GetText(), value)) return true;
        return Fail(parameter, std::string(element.GetName().c_str()) + " '" + element.GetText() + "' is not a number");
    }

    // Overwrites only the fields whose elements are present, so a parameter with a parent can
    // change Maximum alone and keep the inherited Minimum. When an element occurs twice for this
    // sub-component, the later one wins.
    bool ReadScale(const orXML::CXMLElement& scale, sCONTROL_PARAM& param, const std::string& name) {
        for (unsigned long i = 0; i < scale.GetNumChildren(); ++i) {
            const orXML::CXMLElement& child = *scale.GetChild(i);
            if (!AppliesTo(child, subComponent)) continue;
            if (Named(child, "ScaleType")) {
                Assign(param.scaleType, orXML::Trimmed(child.GetText()));
                continue;
            }
            double* field = Named(child, "Minimum")      ? &param.scaleInfo.minimum
                            : Named(child, "Maximum")    ? &param.scaleInfo.maximum
                            : Named(child, "Var")        ? &param.scaleInfo.var
                            : Named(child, "Resolution") ? &param.scaleInfo.resolution
                                                         : nullptr;
            if (field != nullptr && !Number(child, name, *field)) return false;
        }
        // Computed after the loop, so that it matches the final resolution whether inherited or
        // read here. A resolution of 0.5 gives 2; zero or a negative one gives 0 instead of a
        // division by zero.
        param.scaleInfo.invResolution = param.scaleInfo.resolution > 0.0 ? 1.0 / param.scaleInfo.resolution : 0.0;
        return true;
    }

    // A value without a Type attribute counts as RealWorld. The kind is stored before the number
    // is parsed, which does no harm on failure because the whole record is then dropped.
    bool ReadValue(const orXML::CXMLElement& element, const std::string& name, EParamValueKind& kind, double& value) {
        const std::string* type = element.FindAttribute("Type");
        const std::string_view typeText = type != nullptr ? orXML::Trimmed(*type) : std::string_view("RealWorld");
        if (typeText == "state")
            kind = eParamValueState;
        else if (typeText == "RealWorld")
            kind = eParamValueRealWorld;
        else
            return Fail(name, "unknown value type '" + std::string(typeText) + "'");
        return Number(element, name, value);
    }

    // Flags are only ever set here, so a flag inherited from a parent cannot be taken away. An
    // unknown flag name is an error, whereas an unknown child element is passed over.
    bool ReadParameter(const orXML::CXMLElement& element, sCONTROL_PARAM& param, const std::string& name) {
        for (unsigned long i = 0; i < element.GetNumChildren(); ++i) {
            const orXML::CXMLElement& child = *element.GetChild(i);
            if (!AppliesTo(child, subComponent)) continue;
            if (Named(child, "Scale")) {
                if (!ReadScale(child, param, name)) return false;
            } else if (Named(child, "Flags")) {
                for (unsigned long f = 0; f < child.GetNumChildren(); ++f) {
                    const orXML::CXMLElement& flag = *child.GetChild(f);
                    if (Named(flag, "PositiveTextEntryToNegative"))
                        param.flags.Set(eParamFlagPositiveTextEntryToNegative);
                    else if (Named(flag, "NotSavable"))
                        param.flags.Set(eParamFlagNotSavable);
                    else
                        return Fail(name, std::string("unknown flag ") + flag.GetName().c_str());
                }
            } else if (Named(child, "InitialValue")) {
                if (!ReadValue(child, name, param.initialKind, param.initialValue)) return false;
            } else if (Named(child, "ResetValue")) {
                if (!ReadValue(child, name, param.resetKind, param.resetValue)) return false;
            } else if (Named(child, "Label")) {
                Assign(param.label, orXML::Trimmed(child.GetText()));
            } else if (Named(child, "Units")) {
                Assign(param.units, orXML::Trimmed(child.GetText()));
            } else if (Named(child, "DisplayFunction")) {
                Assign(param.displayFunctionName, orXML::Trimmed(child.GetText()));
            }
            // Other elements (the editor's drawing hints) carry nothing the framework keeps.
        }
        return true;
    }
};

// Fills value[setup] with the state and value[setup + 2] with the real-world value, deriving one
// from the other. A real-world start is stored exactly as given, and only its state is converted.
// The scale's functions and state description must be in place before this runs.
void StartValues(sCONTROL_PARAM& param) {
    EParamValueKind kind = param.initialKind;
    double start = param.initialValue;
    // The reset value counts only when there is no initial value, inherited ones included: if the
    // parent has InitialValue 3 and the child adds just ResetValue 5, the child starts at 3.
    if (kind == eParamValueNone) {
        kind = param.resetKind;
        start = param.resetValue;
    }
    param.type = kind == eParamValueRealWorld ? eParamTypeRealWorld : eParamTypeState;
    for (int setup = 0; setup < kNumPluginSetups; ++setup) {
        if (kind == eParamValueRealWorld) {
            param.value[setup + 2] = start;
            param.value[setup] = param.RealWorldToState(start);
        } else {
            param.value[setup] = kind == eParamValueState ? start : 0.0;
            param.value[setup + 2] = param.StateToRealWorld(param.value[setup]);
        }
    }
}

}  // namespace

// An element without the attribute applies to every sub-component. Pieces of the list that do not
// parse as a code are skipped, not reported.
bool AppliesTo(const orXML::CXMLElement& element, OCFourCC subComponent) {
    const std::string* codes = element.FindAttribute("SubComp");
    if (codes == nullptr) return true;
    for (const std::string& piece : orXML::SplitList(*codes, ',')) {
        OCFourCC code = 0;
        if (orXML::ParseFourCC(piece, code) && code == subComponent) return true;
    }
    return false;
}

long ReadParameterList(const orXML::CXMLElement& root, OCFourCC subComponent,
                       const cALGORITHM::ScaleFunctionsMap& scales, const cALGORITHM::DisplayFunctionsMap& displays,
                       std::vector<sCONTROL_PARAM>& params, std::string* error) {
    Reader reader{subComponent, error, {}};
    // Copies the recorded message out if the caller wants one, and returns the code. On success
    // the caller's error string is left untouched.
    auto fail = [&](long code) {
        if (error != nullptr) *error = reader.failure;
        return code;
    };
    if (!Named(root, "Parameter_List")) {
        reader.failure = std::string("the root element is ") + root.GetName().c_str() + ", not Parameter_List";
        return fail(kOrvantaXMLUnexpected);
    }
    std::vector<sCONTROL_PARAM> list;
    for (unsigned long i = 0; i < root.GetNumChildren(); ++i) {
        const orXML::CXMLElement& element = *root.GetChild(i);
        if (!Named(element, "Parameter")) continue;
        const std::string* nameAttribute = element.FindAttribute("Name");
        const std::string name = nameAttribute != nullptr ? std::string(orXML::Trimmed(*nameAttribute)) : std::string();
        // Without a name the message uses the zero-based index instead, so the third parameter is
        // reported as "#2".
        if (name.empty()) {
            // Appended rather than prepended ("#" + ...): GCC 12 at -O3 takes that prepend for an
            // overlapping copy and warns (-Wrestrict) where nothing overlaps.
            reader.Fail(std::string("#").append(std::to_string(list.size())), "no Name");
            return fail(kOrvantaBadDefinition);
        }
        sCONTROL_PARAM param;
        if (const std::string* parent = element.FindAttribute("Parent")) {
            const std::string_view parentName = orXML::Trimmed(*parent);
            const sCONTROL_PARAM* found = nullptr;
            // The search runs to the end, so of several earlier parameters with the same name the
            // last one is the parent. A parent further down the document is not found.
            for (const sCONTROL_PARAM& earlier : list)
                if (earlier.name.compare(std::string(parentName).c_str()) == 0) found = &earlier;
            if (found == nullptr) {
                reader.Fail(name, "no earlier parameter '" + std::string(parentName) + "' to take the definition from");
                return fail(kOrvantaBadDefinition);
            }
            // The copy brings the parent's name and parentName along, so both are assigned after
            // it. It is also taken before push_back, which may move the list's records and leave
            // the pointer dangling.
            param = *found;
            Assign(param.parentName, parentName);
        }
        Assign(param.name, name);
        if (!reader.ReadParameter(element, param, name)) return fail(kOrvantaBadDefinition);

        // Looked up afresh even for a copied record, because the element may have changed the
        // scale type.
        const auto scale = scales.find(param.scaleType);
        if (scale == scales.end()) {
            reader.Fail(name, std::string("unknown scale type '") + param.scaleType.c_str() + "'");
            return fail(kOrvantaBadDefinition);
        }
        // Written as a negated condition so that a NaN limit is refused too. Limits of 20 and
        // 20000 pass; a Minimum of 0 does not.
        if (param.scaleType.compare("logarithmic") == 0 &&
            !(param.scaleInfo.minimum > 0.0 && param.scaleInfo.maximum > param.scaleInfo.minimum)) {
            reader.Fail(name, "a logarithmic scale needs 0 < Minimum < Maximum");
            return fail(kOrvantaBadDefinition);
        }
        param.stateToRealWorldFn = scale->second.stateToRealWorld;
        param.realWorldToStateFn = scale->second.realWorldToState;
        // Clears a pointer copied from the parent; the name, which may be inherited as well,
        // decides what is set.
        param.displayFunction = nullptr;
        if (!param.displayFunctionName.empty()) {
            const auto display = displays.find(param.displayFunctionName);
            if (display == displays.end()) {
                reader.Fail(name, std::string("unknown display function '") + param.displayFunctionName.c_str() + "'");
                return fail(kOrvantaBadDefinition);
            }
            param.displayFunction = display->second;
        }
        DescribeStates(param.scaleType, param.scaleInfo, param.numStates, param.stateStep);
        StartValues(param);
        param.updateFlag = 0;
        // Comes last because the text depends on the values just set.
        param.UpdateValueString(eSetupA);
        list.push_back(param);
    }
    // Reached only when every parameter was read, so a failure leaves the caller's list as it was.
    params.swap(list);
    return kOrvantaNoError;
}

}  // namespace orvanta
