// Registration of the product's own scale type and display function with the framework.
#include "DisplayRLSType.h"
#include "DynaraScale.h"
#include "cDynara_ALG.h"

long cDynara_ALG::PrepareScaleFunctionsMapSelf(ScaleFunctionsMap& map) {
    sUserScaleFunctions& entry = map[OCFixedString<127>(kDynaraScaleName)];
    entry.stateToRealWorld = DynaraScaleStateToRealWorld;
    entry.realWorldToState = DynaraScaleRealWorldToState;
    return 0;
}

long cDynara_ALG::PrepareDisplayFunctionsMapSelf(DisplayFunctionsMap& map) {
    map[OCFixedString<127>(kDisplayRLSTypeName)] = DisplayRLSType;
    return 0;
}
