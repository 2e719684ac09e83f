#pragma once

// The library-folder fixture the page layout tests share: a fresh set of program, documents,
// data and temporary folders with every library folder made, and the page layout window on a
// test album at sheet 11.

#include "document/folders.h"
#include "tests/document/document_ops_fixture.h"
#include "tests/support/test_env.h"
#include "wizard/page_layout.h"

#include <QDir>

#include <memory>

namespace zv::test {

inline doc::Folders libraryFolders(const QString &root)
{
    const doc::Folders f = doc::makeFolders(root + "program", root + "docs", root + "data", root + "temp");
    for (const QString &d : f.LibraryDirs)
        QDir().mkpath(d);
    QDir().mkpath(f.TempDir);
    return f;
}

struct PageLayoutFixture : OpsFixture {
    doc::Folders folders;
    std::unique_ptr<wizard::TForm_PageLayout> pageLayout;

    void SetUp() override
    {
        OpsFixture::SetUp();
        folders = libraryFolders(newTempFolder("libraries"));
        pageLayout = std::make_unique<wizard::TForm_PageLayout>(*album, renderer, sheets, folders);
        goToSheet(11);
    }
};

} // namespace zv::test
