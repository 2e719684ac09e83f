#pragma once

// The one reader of XML that comes from outside (scenario files, calendar templates from the
// library or from an album). A lab's file is a small tree; a forged one can make a tree builder
// spend minutes (the cost of nesting and of an element's attributes grows with their square),
// so its shape is bounded in one linear pass before any tree is built.

#include <QDomDocument>
#include <QString>

namespace zv::doc {

// Limits no real file comes near: the demo's templates and scenarios nest 5 deep, carry at most
// 3 attributes on an element and about 300 elements, in a few KiB.
inline constexpr int kMaxXmlDepth = 64;
inline constexpr int kMaxXmlAttributes = 64;
inline constexpr int kMaxXmlElements = 10000;
inline constexpr qsizetype kMaxXmlChars = 16 * 1024 * 1024;

// Parses the text into a document without namespace processing; text nodes of blanks only are
// dropped. No document type declaration is allowed, so no entity of any kind is defined,
// expanded or fetched. Throws zv::Exception (Kind::Protocol) for a text that is refused or is no
// well-formed XML with a document element; the message names the line.
QDomDocument ParseXmlDocument(const QString &text);

} // namespace zv::doc
