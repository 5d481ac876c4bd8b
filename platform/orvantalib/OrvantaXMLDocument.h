// Reading XML documents into the framework's element tree and writing trees back.
//
// Reading keeps what the definition resources mean and drops what they do not: comments, the
// XML declaration, processing instructions and text made only of white space between elements.
// An element's text is all its character data (CDATA included) as written, blanks around it
// kept; line ends arrive as LF. Readers of values trim the blanks (OrvantaXMLValues.h).
// Writing produces CR LF line ends and one tab per level.
#pragma once

#include "CXMLElement.h"

#include <cstddef>
#include <string>

namespace orXML {

// Deeper documents are refused: nothing the framework reads nests this deep, and the tree's
// own operations recurse.
inline constexpr int kMaxDocumentDepth = 64;

// Parses `size` bytes into `root`, which receives the document element. On failure `root` is
// left as it was and the result is kOrvantaXMLMalformed (not well-formed, no root element) or
// kOrvantaXMLUnexpected (nested too deep); `error`, when given, says what and where.
long ReadDocument(const void* bytes, std::size_t size, CXMLElement& root, std::string* error = nullptr);

enum class EDeclaration { eNone, eStandalone };

// Writes `root` and everything below it as a document.
void WriteDocument(const CXMLElement& root, std::string& out, EDeclaration declaration = EDeclaration::eNone);

}  // namespace orXML
