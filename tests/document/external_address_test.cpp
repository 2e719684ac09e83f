/*
 * Runs address strings through a yes-or-no check and through the function that returns the parsed
 * URL. Web and mail schemes pass, while other schemes, bare host names and file paths fail. The
 * two tests share no state.
 */
#include "document/external_address.h"

#include <gtest/gtest.h>

using zv::doc::isSafeExternalAddress;
using zv::doc::safeExternalUrl;

TEST(ExternalAddress, OnlyWebPagesAndMailAddressesPass)
{
    const struct {
        const char *address;
        bool safe;
    } cases[] = {
        {"http://127.0.0.1:8080/help/index.html", true},
        {"https://lab.example/gallery?kind=frames&page=2", true},
        {"HTTPS://LAB.EXAMPLE/", true},
        {"mailto:orders@lab.example", true},
        {"mailto:orders@lab.example?subject=Album", true},
        {"  http://lab.example/  ", true},
        {"", false},
        {"   ", false},
        {"www.lab.example", false},
        {"lab.example/help", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"C:\\Windows\\notepad.exe", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"ftp://lab.example/", false},
        {"smb://lab.example/share", false},
        {"vbscript:msgbox", false},
        {"http://", false},
        {"http:///local/path", false},
        {"http:relative", false},
        {"mailto:", false},
        {"http://lab example/", false},
        {"http://lab.example/\x01", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(isSafeExternalAddress(QString::fromUtf8(c.address)), c.safe);
    }
}

TEST(ExternalAddress, TheCheckedUrlIsTheOneToOpen)
{
    // The outer blanks and the newline are gone from the returned URL, so this value is the one to
    // open, not the raw text.
    const auto url = safeExternalUrl(QStringLiteral("  https://lab.example/help \n"));
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->toString(), QStringLiteral("https://lab.example/help"));
    EXPECT_EQ(url->scheme(), QStringLiteral("https"));
    EXPECT_FALSE(safeExternalUrl(QStringLiteral("file:///tmp/x")).has_value());
}
