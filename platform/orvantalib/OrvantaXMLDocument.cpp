/*
 * Converts between XML text and the framework's element tree, with pugixml doing the parsing and
 * the formatting. Reading parses the bytes, copies the nodes into a local tree and assigns that to
 * the caller's root as the last step. Writing goes the other way: it builds a pugixml document
 * from the tree, saves it into a string and then widens the line ends. Both copies walk with a
 * stack of pending nodes instead of recursion.
 */
#include "OrvantaXMLDocument.h"

#include "OrvantaErrors.h"

#include <pugixml.hpp>

#include <utility>
#include <vector>

namespace orXML {
namespace {

// Fills `element` from `node`, children included, without recursion (a document's depth is
// checked before). Returns false when the tree is deeper than the limit.
bool CopyTree(const pugi::xml_node& top, CXMLElement& element) {
    struct Pending {
        pugi::xml_node node;
        CXMLElement* element;
        int depth;
    };
    std::vector<Pending> pending{{top, &element, 1}};
    while (!pending.empty()) {
        const Pending current = pending.back();
        pending.pop_back();
        // The document element has depth 1, so 64 levels pass and a 65th is refused.
        if (current.depth > kMaxDocumentDepth) return false;
        current.element->SetName(current.node.name());
        for (const pugi::xml_attribute& attribute : current.node.attributes())
            current.element->SetAttribute(attribute.name(), attribute.value());
        // Text on both sides of a child is joined: a<b/>c gives the text "ac" and the child b, and
        // where the child stood in the text is not kept.
        std::string text;
        std::vector<pugi::xml_node> elements;
        for (const pugi::xml_node& child : current.node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                text += child.value();
            else if (child.type() == pugi::node_element)
                elements.push_back(child);
        }
        current.element->SetText(text);
        // Children are added in order first, then visited, so their pointers stay put.
        std::vector<CXMLElement*> added;
        for (const pugi::xml_node& child : elements) added.push_back(current.element->AddChild(child.name()));
        for (std::size_t i = added.size(); i-- > 0;) pending.push_back({elements[i], added[i], current.depth + 1});
    }
    return true;
}

void WriteTree(const CXMLElement& element, pugi::xml_node parent) {
    struct Pending {
        const CXMLElement* element;
        pugi::xml_node parent;
    };
    std::vector<Pending> pending{{&element, parent}};
    while (!pending.empty()) {
        Pending current = pending.back();
        pending.pop_back();
        // The node is created when its element is visited, so the order of visits decides the
        // order of siblings in the output.
        pugi::xml_node node = current.parent.append_child(current.element->GetName().c_str());
        for (const CXMLElement::Attribute& attribute : current.element->GetAttributes())
            node.append_attribute(attribute.first.c_str()).set_value(attribute.second.c_str());
        // Text is written ahead of the children, whatever its place was in a document that was
        // read. An empty text adds no node.
        if (!current.element->GetText().empty())
            node.append_child(pugi::node_pcdata).set_value(current.element->GetText().c_str());
        // Pushed last to first because the stack hands out its back: with children a and b, b is
        // pushed, then a, and a is written first.
        for (unsigned long i = current.element->GetNumChildren(); i-- > 0;)
            pending.push_back({current.element->GetChild(i), node});
    }
}

}  // namespace

long ReadDocument(const void* bytes, std::size_t size, CXMLElement& root, std::string* error) {
    pugi::xml_document document;
    // The parser's default options are what drop comments, processing instructions, the
    // declaration and blank-only text, and turn line ends into LF.
    const unsigned options = pugi::parse_default & ~pugi::parse_wconv_attribute;  // keep attribute blanks
    // A default-made result counts as a failure, and a null pointer never reaches the parser.
    const pugi::xml_parse_result parsed =
        bytes == nullptr ? pugi::xml_parse_result() : document.load_buffer(bytes, size, options, pugi::encoding_utf8);
    if (bytes == nullptr || !parsed) {
        if (error != nullptr)
            *error = bytes == nullptr ? std::string("no document given")
                                      : std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
        return kOrvantaXMLMalformed;
    }
    const pugi::xml_node top = document.document_element();
    if (!top) {
        if (error != nullptr) *error = "the document has no root element";
        return kOrvantaXMLMalformed;
    }
    // A separate tree takes the copy, since CopyTree may give up halfway and the caller's root
    // must then be unchanged.
    CXMLElement tree;
    if (!CopyTree(top, tree)) {
        if (error != nullptr) *error = "elements nested deeper than " + std::to_string(kMaxDocumentDepth) + " levels";
        return kOrvantaXMLUnexpected;
    }
    root = tree;
    return kOrvantaNoError;
}

void WriteDocument(const CXMLElement& root, std::string& out, EDeclaration declaration) {
    pugi::xml_document document;
    // The declaration has to be appended before the root element, as XML allows it only at the
    // start.
    if (declaration == EDeclaration::eStandalone) {
        pugi::xml_node decl = document.append_child(pugi::node_declaration);
        decl.append_attribute("version").set_value("1.0");
        decl.append_attribute("standalone").set_value("yes");
    }
    WriteTree(root, document);
    struct Collect : pugi::xml_writer {
        std::string text;
        void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
    } writer;
    // Without format_no_declaration pugixml would put a declaration of its own in front of a
    // document that has none.
    document.save(writer, "\t",
                  pugi::format_indent | (declaration == EDeclaration::eNone ? pugi::format_no_declaration : 0u),
                  pugi::encoding_utf8);
    out.clear();
    // The extra sixteenth is an estimate of the CRs to come; the string still grows if there are
    // more.
    out.reserve(writer.text.size() + writer.text.size() / 16);
    for (char c : writer.text) {
        // Line ends inside element texts get a CR as well; reading turns them back into LF.
        if (c == '\n') out += '\r';
        out += c;
    }
}

}  // namespace orXML
