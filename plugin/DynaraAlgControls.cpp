// The algorithm's answer to the editor's question for a control class it does not know.
#include <new>

#include "OCFixedStringOperators.h"
#include "OCSliderToggle.h"
#include "cDynara_ALG.h"

cControl_X* cDynara_ALG::CreateSpecificControls(CStandardGUI_X* editor, const OCFixedStringBase& className) {
    if (!(className == "SliderToggle")) {
        return nullptr;
    }
    return new (std::nothrow) OCSliderToggle(editor);
}
