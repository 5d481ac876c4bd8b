// The framework's half of the graphic manager: binding to a window.
#include "CGraphicManagerAbs.h"

#include "OrvantaErrors.h"

CGraphicManagerAbs::CGraphicManagerAbs() : window(nullptr), initialized(false), embedded(false) {}
CGraphicManagerAbs::~CGraphicManagerAbs() {}

long CGraphicManagerAbs::Initialize(OCWindow* target) {
    window = target;
    initialized = target != nullptr;
    return initialized ? kOrvantaNoError : kOrvantaNullArgument;
}

void CGraphicManagerAbs::Terminate() {
    initialized = false;
    window = nullptr;
}
