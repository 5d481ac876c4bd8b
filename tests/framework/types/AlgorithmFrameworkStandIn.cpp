// Minimal bodies for the framework's members of the algorithm base.
#include "AlgorithmFrameworkStandIn.h"

namespace standin {
namespace {
// One row of 32 words of 8 bytes, 256 bytes in all, for each setup. The storage is static: it
// starts as zeros, is shared by all algorithm objects and keeps its contents from one test to the
// next.
char blocks[2][kWords * 8];
// -1 stands for no request so far, as 0 is a valid setup and a valid index.
long lastSetup = -1;
long lastIndex = -1;
}  // namespace

// Does no range check, so the setup must be 0 or 1.
char* CoefBlock(long setup) { return blocks[setup]; }
long LastCoefSetup() { return lastSetup; }
long LastCoefIndex() { return lastIndex; }

}  // namespace standin

cALGORITHM::cALGORITHM(OrvantaComponentInfo& info, OTResContainerType* container)
    : pluginResContainer(container), componentInfo(info) {
    // Makes the algorithm the owner that its own meter manager turns to for readings. That is why
    // the class must be a meter listener.
    meterManager.SetListener(this);
}
cALGORITHM::~cALGORITHM() {}

char* cALGORITHM::GetPointerToCoef(long setup, long index) {
    // Recorded before the range check, so a refused request can be seen as well.
    standin::lastSetup = setup;
    standin::lastIndex = index;
    // Accepts setups 0 and 1 and indices 0 to 31, and answers anything else with null.
    if (setup < 0 || setup > 1 || index < 0 || index >= standin::kWords) return nullptr;
    // Index 12 gives byte 96 of the row.
    return standin::CoefBlock(setup) + index * 8;
}

void cALGORITHM::ReadFromXML(const orXML::CXMLElement* const) {}
// Hands back the caller's element with nothing added.
orXML::CXMLElement* cALGORITHM::WriteToXML(orXML::CXMLElement* element) const { return element; }
OCAlgorithmBroadcaster* cALGORITHM::Broadcaster() { return nullptr; }
// Reports 0 and leaves the output reference as the caller set it, as do the other bodies here that
// take one.
long cALGORITHM::TranslateTextToState(unsigned long, const OCFixedStringBase&, double&) { return 0; }
long cALGORITHM::TranslateTextToRealWorld(unsigned long, const OCFixedStringBase&, double&) { return 0; }
bool cALGORITHM::ToggleActiveSetup() { return false; }
long cALGORITHM::TransportChangeSelf(bool, bool, long, long) { return 0; }
long cALGORITHM::TranslateParam(unsigned long, double, OCFixedStringBase&) { return 0; }
long cALGORITHM::GetParamNumStates(unsigned long) { return 0; }
long cALGORITHM::GetDefaultProcessorForComponentSelf(SProcessorSpec&) { return 0; }
long cALGORITHM::ReadVU(long, short, long) { return 0; }
double cALGORITHM::ReadVU(long, short, double) { return 0.0; }
long cALGORITHM::ResetAllClip() { return 0; }
long cALGORITHM::DumpAllExternals() { return 0; }
CPresetsManager* cALGORITHM::GetPresetsManager() { return nullptr; }
// The preset filters accept everything, unlike the other bool members here, which answer false.
bool cALGORITHM::QueryPresetFilter(const CPresetInfo&) { return true; }
bool cALGORITHM::QueryPresetFilterSelf(const CPresetInfo&) { return true; }
bool cALGORITHM::AllowLoadPresetToPlugin(const CPresetInfo&) { return true; }
unsigned long cALGORITHM::GetNumChunks() { return 0; }
long cALGORITHM::SetChunk(unsigned, OCMemObj&) { return 0; }
long cALGORITHM::GetChunk(unsigned, OCMemObj&, bool) { return 0; }
OCFourCC cALGORITHM::GetIndexedChunkID(unsigned) { return 0; }
long cALGORITHM::GetChunkSize(unsigned, bool, unsigned long&) { return 0; }
long cALGORITHM::DoIdle(long) { return 0; }
long cALGORITHM::SetDefaultSkin() { return 0; }
CStandardGUI_X* cALGORITHM::CreateGUI(OTResContainerType*) { return nullptr; }
long cALGORITHM::Locate(LocateInfo*, long*, long*) { return 0; }
void cALGORITHM::UpdateMeterDisplay(unsigned long, OCParamExtensionMeter*) {}
void cALGORITHM::ReadMeters(OCMeterManager::sMeter*, unsigned long, bool) {}
