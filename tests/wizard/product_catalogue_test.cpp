// The catalogue as the wizard reads it from the demo lab's master database.
#include "document/master_database.h"
#include "platform/db/database.h"
#include "tests/support/test_env.h"
#include "wizard/product_catalogue.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace zv;
using namespace zv::wizard;

namespace {

// Every test works on its own copy of the built master database, so the edition's file is not the
// one being opened.
class DemoCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString edition = QStringLiteral(ZV_BUILD_DIR "/edition/");
        const QString path = test::newTempFolder(QStringLiteral("master")) + QStringLiteral("MASTER20.FDB");
        ASSERT_TRUE(QFile::copy(doc::masterDatabasePath(edition), path));
        // QFile::copy carries the source's permissions over, and a read-only source would give a
        // read-only copy. Owner read and write are therefore set before connecting.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // The credentials come from the edition's configuration, not from the temporary folder,
        // which holds just the database copy.
        m_master.ConnectMaster(path, doc::readDbCredentials(doc::editionConfigPath(edition)));
    }
    db::Transaction &tr() { return m_master.IBTransactionMaster(); }
    doc::MasterDatabase m_master;
};

} // namespace

// The ids found on one level feed the next: the first category gives the books, and the first book
// gives the price steps and options. Sizes are asserted before indexing, because reading past the
// end of a list would stop the whole run instead of failing one check.
TEST_F(DemoCatalogue, CategoriesProductsStepsOptionsAndMaterials)
{
    const QList<Category> categories = LoadCategories(tr());
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(categories[0].Name, QStringLiteral("Photo books"));
    EXPECT_FALSE(categories[0].Icon.isEmpty());

    const QList<Product> books = LoadProducts(tr(), categories[0].Id);
    ASSERT_EQ(books.size(), 2);
    EXPECT_EQ(books[1].Name, QStringLiteral("Leather photo book 25x25"));
    EXPECT_EQ(books[1].Width, 250);
    EXPECT_EQ(books[1].Dpi, 300);
    // The product row carries its parameters as text; they are parsed here into the material list
    // and the model.
    const ProductParams leather = ReadProductParams(books[1].Params);
    EXPECT_EQ(leather.Materials, (QList<int>{1, 2}));
    EXPECT_EQ(leather.ALModel, QStringLiteral("LTH25"));
    // An unknown category gives an empty list, not an error.
    EXPECT_TRUE(LoadProducts(tr(), 999).isEmpty());

    const QList<PriceStep> steps = LoadPriceSteps(tr(), books[0].Id);
    ASSERT_EQ(steps.size(), 11);
    EXPECT_EQ(steps.first().Pages, 10);
    EXPECT_EQ(steps.first().Price, 399000);

    const QList<ProductOption> options = LoadOptions(tr(), books[0].Id);
    ASSERT_EQ(options.size(), 3);
    EXPECT_EQ(options[1].Name, QStringLiteral("Page lamination"));
    EXPECT_EQ(options[1].PriceType, QStringLiteral("K"));
    ASSERT_EQ(options[2].Choices.size(), 3);
    EXPECT_EQ(options[2].Choices[2].Text, QStringLiteral("Linen box"));
    EXPECT_EQ(options[2].Choices[2].Price, 240000);

    // Asked for in the order 2, 1 and with 77, which has no row: the unknown id is left out, so
    // two materials come back.
    const QList<CoverMaterial> materials = LoadCoverMaterials(tr(), {2, 1, 77});
    ASSERT_EQ(materials.size(), 2);
    EXPECT_EQ(materials[0].Name, QStringLiteral("Black leather")); // KOLEJ order, not the list's
    EXPECT_FALSE(materials[0].Picture.isEmpty());
    EXPECT_TRUE(LoadCoverMaterials(tr(), {}).isEmpty());

    // A product's own list; one without it asks for id 0, which no material has; an unknown
    // product has none.
    EXPECT_EQ(ProductMaterialIds(tr(), 2), QList<int>({1, 2}));
    // The list holding 0 and the empty list are different answers, though both lead to no
    // materials. Code that tests for emptiness would treat a product without a list as having one.
    EXPECT_EQ(ProductMaterialIds(tr(), 1), QList<int>({0}));
    EXPECT_TRUE(LoadCoverMaterials(tr(), ProductMaterialIds(tr(), 1)).isEmpty());
    EXPECT_TRUE(ProductMaterialIds(tr(), 999).isEmpty());
}
