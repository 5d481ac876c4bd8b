// The framework's half of a graph.
#include "OCGraphData.h"

OCGraphData::OCGraphData() : graphID(0) {}
OCGraphData::~OCGraphData() {}
// Nothing is left to finish, so the graphic manager is not used and may be null.
long OCGraphData::FinishCreate(CGraphicManagerAbs*) { return 0; }
// The caller owns the copy and must delete it.
OCGraphData* OCGraphData::Clone() const { return new OCGraphData(*this); }
unsigned long OCGraphData::GetGraphSize() const { return static_cast<unsigned long>(data.size()); }
void OCGraphData::ResizeGraph(unsigned long size) { data.resize(size); }
void OCGraphData::ReadFromXML(const orXML::CXMLElement* const) {}
// Adds nothing and returns the caller's element.
orXML::CXMLElement* OCGraphData::WriteToXML(orXML::CXMLElement* element) const { return element; }
