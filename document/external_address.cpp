/*
 * Narrows a text to a web or mail URL through a chain of early refusals; the yes/no test runs the
 * same parse, so both answers agree.
 */
#include "document/external_address.h"

namespace zv::doc {

std::optional<QUrl> safeExternalUrl(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") {
        if (url.host().isEmpty())
            return std::nullopt;
        return url;
    }
    if (scheme == u"mailto") {
        // With "//" after the scheme the text lands in the host, so that form is refused.
        if (url.path().isEmpty() || !url.host().isEmpty())
            return std::nullopt;
        return url;
    }
    return std::nullopt;
}

bool isSafeExternalAddress(const QString &address)
{
    return safeExternalUrl(address).has_value();
}

} // namespace zv::doc
