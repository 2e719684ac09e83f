#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace zv::doc {

// Addresses that come from the lab's data (the logo's link, the help address, links in product
// descriptions) and are handed to the desktop's "open": only web pages and mail addresses are
// let through, so a configured text can never start a program, open a local file or run script.
//
// Accepted: "http" and "https" with a host, "mailto" with an address; the scheme in any letter
// case, surrounding blanks ignored. Everything else, a text that is not a valid URL included, is
// refused. The URL to open is the one returned, never the raw text.
std::optional<QUrl> safeExternalUrl(const QString &address);
bool isSafeExternalAddress(const QString &address);

} // namespace zv::doc
