/*
 * Keeps a font's size, name, style and justification, starting at size 10.
 */
#include "OCFontInfo.h"

OCFontInfo::OCFontInfo() : fontSize(10), fontStyle(0), justification(0) {}
OCFontInfo::~OCFontInfo() {}
short OCFontInfo::GetFontSize() const { return fontSize; }
const OCFixedString<63>& OCFontInfo::GetFontName() const { return fontName; }
long OCFontInfo::GetFontStyle() const { return fontStyle; }

void OCFontInfo::SetFont(short size, const char* name, long style, short justify) {
    fontSize = size;
    // Append adds to what is there, so the old name goes first.
    fontName.clear();
    fontName.append(name);
    fontStyle = style;
    justification = justify;
}
