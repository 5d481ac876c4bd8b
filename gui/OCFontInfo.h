// A font of the editor: a size, a name of at most 63 characters, a style word and a justification.
#pragma once

#include "OCFixedString.h"
#include "OrvantaExport.h"

class OR_EXPORT OCFontInfo {
public:
    OCFontInfo();
    // The name up to the source's first NUL.
    OCFontInfo(const OCFontInfo& other)
        : fontSize(other.fontSize), fontName(), fontStyle(other.fontStyle), justification(other.justification) {
        fontName.append(other.fontName.c_str());
    }
    OCFontInfo& operator=(const OCFontInfo& other) {
        fontSize = other.fontSize;
        fontName = other.fontName;
        fontStyle = other.fontStyle;
        justification = other.justification;
        return *this;
    }
    virtual ~OCFontInfo();

    // Framework: the fields, for the layout reader and the drawing code.
    short GetFontSize() const;
    const OCFixedString<63>& GetFontName() const;
    long GetFontStyle() const;  // 1: bold
    void SetFont(short size, const char* name, long style, short justify);

private:
    short fontSize;  // framework state
    OCFixedString<63> fontName;
    long fontStyle;       // framework state
    short justification;  // framework state
};

static_assert(sizeof(OCFontInfo) == 92, "table pointer, 16-bit value, name, 32-bit and 16-bit values");
