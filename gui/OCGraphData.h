// A graph the editor draws: a drawable, XML-able object with two names, a byte vector, a word and
// its vertex arrays. It draws itself through the DrawSelf hook unless it is hidden.
#pragma once

#include <vector>

#include "CDrawable.h"
#include "CXMLable.h"
#include "OCFixedString.h"
#include "OCOGLArrays.h"
#include "OrvantaExport.h"

class OR_EXPORT OCGraphData : public CDrawable, public CXMLable {
public:
    OCGraphData();
    OCGraphData(const OCGraphData& other)
        : CDrawable(other),
          CXMLable(),
          className(),
          graphName(),
          data(other.data),
          graphID(other.graphID),
          glArrays(other.glArrays) {
        className.append(other.className.c_str());
        graphName.append(other.graphName.c_str());
    }

    // ---- virtual operations, in the order of the virtual table ----
    ~OCGraphData() override;
    virtual long FinishCreate(CGraphicManagerAbs* gm);
    virtual OCGraphData* Clone() const;
    virtual unsigned long GetGraphSize() const;
    virtual void ResizeGraph(unsigned long size);
    virtual void DrawSelf() {}
    void ReadFromXML(const orXML::CXMLElement* const element) override;
    orXML::CXMLElement* WriteToXML(orXML::CXMLElement* element) const override;

    void Draw() {
        if (!IsHidden()) DrawSelf();
    }
    OCOGLArrays& GetGLArrays() { return glArrays; }

protected:
    OCFixedString<127> className;  // framework state
    OCFixedString<31> graphName;   // framework state
    std::vector<char> data;        // framework state
    long graphID;                  // framework state
    OCOGLArrays glArrays;
};
