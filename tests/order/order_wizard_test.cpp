// The order wizard's rules: step enabling, the customer-data address, which navigation is the
// lab's reply, the reply's decoding, the calculator lines and the cover lines of the description.

#include "document/album.h"
#include "document/album_view.h"
#include "document/params.h"
#include "order/order_wizard.h"
#include "render/gen_arkusz.h"
#include "tests/render/sheet_render_album.h"
#include "tests/order/upload_support.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace zv;
using namespace zv::order;

TEST(OrderWizardRules, StepsAndActionsFollowTheStepTheDescriptionAndTheRunFlag)
{
    // The cases are filled by position, so the order of these flags and of OrderStepInput's
    // members matters. Trailing inputs that a case leaves out take their defaults.
    struct Case {
        const char *what;
        OrderStepInput in;
        // Index 0 is step 1, so {true, true, false} means that step 3 is closed.
        bool items[3];
        bool back, next, cancel, genPage, save, send, stop, grid, control;
    };
    // Neighbouring cases differ in little, to show what each input decides. In step 3 the inputs
    // 5, 4, true, true open both save and send; without FTP only send closes; with one ticked row
    // not generated both close, though generating stays possible.
    const Case cases[] = {
        {"step 1: the next step is open", {1, true, false, 0}, {true, true, false}, false, true, true, false, false, false, false, false, true},
        {"step 2 without description: step 3 closed", {2, true, false, 0}, {true, true, false}, true, false, true, false, false, false, false, false, true},
        {"step 2 with description", {2, true, false, 5}, {true, true, true}, true, true, true, false, false, false, false, false, true},
        {"step 3 nothing generated", {3, true, false, 5, 0, true, true}, {true, true, true}, true, false, true, true, false, false, false, true, true},
        {"step 3 complete", {3, true, false, 5, 4, true, true}, {true, true, true}, true, false, true, true, true, true, false, true, true},
        {"step 3 complete without ftp", {3, true, false, 5, 4, true, false}, {true, true, true}, true, false, true, true, true, false, false, true, true},
        {"step 3 one ticked row not generated", {3, true, false, 5, 3, false, true}, {true, true, true}, true, false, true, true, false, false, false, true, true},
        {"step 3 running", {3, false, true, 5, 4, true, true}, {true, true, true}, false, false, false, false, false, false, true, false, false},
        // Cancel stops the fetch of the lab's reply (and then closes); nothing else starts meanwhile.
        {"step 2 fetching the reply", {2, true, false, 5, 0, false, false, true}, {true, true, true}, false, false, true, false, false, false, false, false, false},
        {"step 3 fetching the reply", {3, true, false, 5, 4, true, true, true}, {true, true, true}, false, false, true, false, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const OrderStepState s = ComputeOrderSteps(c.in);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.items[i], c.items[i]) << i;
        EXPECT_EQ(s.aBack, c.back);
        EXPECT_EQ(s.aNext, c.next);
        EXPECT_EQ(s.aCancel, c.cancel);
        EXPECT_EQ(s.aGenPage, c.genPage);
        // One expected flag serves both actions: generating one page and generating all of them
        // open and close together.
        EXPECT_EQ(s.aGenAllPages, c.genPage);
        EXPECT_EQ(s.aSave, c.save);
        EXPECT_EQ(s.aSend, c.send);
        EXPECT_EQ(s.aStop, c.stop);
        EXPECT_EQ(s.pageGrid, c.grid);
        EXPECT_EQ(s.stepControl, c.control);
    }
}

TEST(OrderWizardRules, CustomerDataAddressReplacesTheFirstPlaceholdersWithEncodedValues)
{
    // A placeholder becomes name=value, so <pagescount> with 20 gives pagescount=20. The "?" and
    // "&" between them come from the template and are not added.
    EXPECT_EQ(CustomerDataUrl("http://lab.test/c?<albumid>&<pagescount>&<price>", "17", 20, "175.50"),
              "http://lab.test/c?albumid=17&pagescount=20&price=175.50");
    // Only the first occurrence; case counts.
    EXPECT_EQ(CustomerDataUrl("http://lab.test/?<price>&<price>&<ALBUMID>", "1", 2, "3"),
              "http://lab.test/?price=3&<price>&<ALBUMID>");
    // An address without placeholders comes back unchanged, and so does an empty one.
    EXPECT_EQ(CustomerDataUrl("http://lab.test/form.html", "1", 2, "3"), "http://lab.test/form.html");
    EXPECT_EQ(CustomerDataUrl("", "1", 2, "3"), "");
    // An album value cannot add a parameter, a fragment or another host.
    EXPECT_EQ(CustomerDataUrl("http://lab.test/?<albumid>&<price>", "7&admin=1#x", 2, "1,5 zł"),
              "http://lab.test/?albumid=7%26admin%3D1%23x&price=1%2C5%20z%C5%82");
}

TEST(OrderWizardRules, OnlyATxtAddressOfTheLabsOwnSiteIsTheReply)
{
    const QString page = "http://127.0.0.1:8080/customer?album=1";
    struct Case {
        const char *url;
        // Two separate answers: extension looks at the end of the address text alone, reply also
        // asks for the same scheme, host and port as the page.
        bool extension, reply;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/reply/order.txt", true, true},
        {"http://127.0.0.1:8080/reply/ORDER.TXT", false, false},     // upper case: followed as a page
        {"http://127.0.0.1:8080/order.txt?x=1", false, false},       // goes on after ".txt"
        {"http://localhost:8080/order.txt", true, false},            // another host
        {"http://127.0.0.1:9090/order.txt", true, false},            // another port
        {"https://127.0.0.1:8080/order.txt", true, false},           // another scheme
        {"file:///tmp/order.txt", true, false},
        {"http://127.0.0.1:8080/form.html", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        const QUrl url(QString::fromLatin1(c.url));
        EXPECT_EQ(IsReplyExtension(url.toString(QUrl::FullyEncoded)), c.extension);
        EXPECT_EQ(IsReplyAddress(url, page), c.reply);
    }
    // Host names ignore case and 443 is the default port of https, so these are the same site
    // although their texts differ.
    EXPECT_TRUE(IsReplyAddress(QUrl("https://lab.test/r/a.txt"), "https://LAB.test:443/form"));
    // An empty page address gives no site to compare with, so no address can be the reply.
    EXPECT_FALSE(IsReplyAddress(QUrl("http://lab.test/a.txt"), ""));
}

TEST(OrderWizardRules, TheReplyIsDecodedAsUtf8OrByItsMarkOrAsLatin1)
{
    const QByteArray utf8 = "[CUSTOMER]\r\nName=Zo\xC3\xAB\r\n";
    // The CRLF at the end closes the last line and adds no empty entry.
    EXPECT_EQ(DecodeReply(utf8, true), (QStringList{"[CUSTOMER]", QString::fromUtf8("Name=Zoë")}));
    // The three bytes of the mark have to be dropped, or the first line would not equal
    // "[CUSTOMER]".
    EXPECT_EQ(DecodeReply("\xEF\xBB\xBF" + utf8, true).first(), "[CUSTOMER]");
    // Without a mark and with the flag false, the byte EB is read as Latin-1 "ë"; alone it would
    // not be valid UTF-8.
    EXPECT_EQ(DecodeReply("Name=Zo\xEB\n", false), QStringList{QString::fromUtf8("Name=Zoë")});
    QByteArray utf16("\xFF\xFE", 2);
    // The mark FF FE announces the low byte first, so U+0142 is written as 42 01.
    for (const QChar ch : QString("A=\u0142\r\nB=2"))
        utf16.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
    // The flag is false here too, so it is the mark that keeps these bytes from being read as
    // Latin-1.
    EXPECT_EQ(DecodeReply(utf16, false), (QStringList{QString::fromUtf8("A=ł"), "B=2"}));
}

TEST(OrderWizardRules, CalculatorLinesCarryThePriceInTheUsersLocaleAndItsKind)
{
    test::loadLanguage();
    // A default-constructed QLocale takes the current default. It is put back at the end, so that
    // later tests in the same process do not run with the US locale.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Prices are whole numbers of ten-thousandths: 12345678 is 1234.5678, rounded to 1,234.57, and
    // 50000 is 5.00. The last field, A, K or R, picks the text after the slash.
    EXPECT_EQ(CalculatorLine({"Pages", "20 pages", 12345678, "A"}),
              QString("Pages=20 pages  -  1,234.57/") + doc::LangText(19007));
    EXPECT_EQ(CalculatorLine({"Extra", "x", 50000, "K"}), QString("Extra=x  -  5.00/") + doc::LangText(19008));
    EXPECT_EQ(CalculatorLine({"Page", "y", 0, "R"}), QString("Page=y  -  0.00/") + doc::LangText(19009));
    QLocale::setDefault(saved);
}

TEST(OrderWizardRules, TheDescriptionNamesTheInnerSideTheAlbumWizardStored)
{
    const QString path = test::newTempFolder("inside") + "Demo.kdv2";
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZV_BUILD_DIR "/edition/Albums/Demo.kdv2"), path));
    // QFile::copy takes the permissions along, so a read-only source would leave a copy that
    // cannot be opened for writing.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    doc::AlbumView view;
    render::TGenArkusz geometry(test::programDir() + QStringLiteral("Images/"));
    // The album is given view and geometry, so both are declared before it and are destroyed after
    // it.
    doc::Album album(view, geometry, test::kRenderCredentials);
    album.OpenAlbum(path);
    ASSERT_TRUE(album.AlbumOpen);
    // The lines are taken while the album is open, since they are built from its parameter table;
    // the list itself outlives CloseAlbum.
    const QStringList tail = OrderDescriptionTail(doc::AlbumParams(album.sqlAlbumParam()), {});
    album.CloseAlbum();
    EXPECT_TRUE(tail.contains(QStringLiteral("Inside=COLOR"))) << tail.join(u'|').toStdString();
    EXPECT_TRUE(tail.contains(QStringLiteral("InsideColor=FFFFFF"))) << tail.join(u'|').toStdString();
}
