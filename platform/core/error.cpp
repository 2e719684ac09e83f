/*
 * Both public conversions run the same parser and differ only in what a refusal becomes: an
 * exception carrying the text, or the caller's default.
 */
#include "platform/core/error.h"

namespace zv {

namespace {
// Sets out only on success. The sign comes before the base prefix, so "-$1F" gives -31.
bool parseInt(const QString &text, int &out)
{
    if (text.isEmpty())
        return false;
    int i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // A bare sign or prefix, such as "-" or "0x", leaves no digits and is refused.
    if (i >= text.size())
        return false;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const int d = QChar(text[i]).isDigit() && text[i].unicode() < 128
                          ? text[i].unicode() - '0'
                          : (base == 16 && text[i].toLower() >= u'a' && text[i].toLower() <= u'f'
                                 ? text[i].toLower().unicode() - 'a' + 10
                                 : -1);
        if (d < 0 || d >= base)
            return false;
        value = value * base + d;
        // Tested after each digit, so value cannot overflow however long the text is. The extra 1
        // lets "-2147483648" through; "2147483648" then fails the final range check.
        if (value > qint64(INT_MAX) + 1)
            return false;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return false;
    out = int(value);
    return true;
}
} // namespace

int strToInt(const QString &text)
{
    int v = 0;
    if (!parseInt(text, v))
        throw ConversionError(text);
    return v;
}

int strToIntDef(const QString &text, int def)
{
    int v = 0;
    return parseInt(text, v) ? v : def;
}

} // namespace zv
