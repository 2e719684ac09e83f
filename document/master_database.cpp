/*
 * Locates the master database, reads its login from the edition's configuration and keeps the
 * connection with the PARAMETRY data set open on it. ConnectMaster takes the path and credentials
 * that the free functions supply. ReadMainWindowMasterParams depends only on a MasterParamSource,
 * so it can be fed from something other than a live database.
 */
#include "document/master_database.h"

#include "document/settings_file.h"
#include "platform/core/error.h"

#include <QFileInfo>

namespace zv::doc {

QString masterDatabasePath(const QString &dataDir)
{
    // Joined without a separator, so dataDir must end in one: "/data/" gives "/data/MASTER20.FDB".
    return dataDir + QStringLiteral("MASTER20.FDB");
}

QString editionConfigPath(const QString &dataDir)
{
    return dataDir + QStringLiteral("Zorvintelle.cfg");
}

DbCredentials readDbCredentials(const QString &configPath)
{
    if (!QFileInfo(configPath).isFile())
        throw Exception(QStringLiteral("The edition's configuration %1 is missing").arg(configPath),
                        Exception::Kind::NotFound);
    const SettingsFile cfg(configPath);
    DbCredentials c;
    c.user = cfg.readString(QStringLiteral("Database"), QStringLiteral("User"), QString());
    c.password = cfg.readString(QStringLiteral("Database"), QStringLiteral("Password"), QString());
    return c;
}

MainWindowMasterParams ReadMainWindowMasterParams(const MasterParamSource &master)
{
    const auto read = [&](const char *section, const char *name, const char *def) {
        return master.MasterParam(QString::fromLatin1(section), QString::fromLatin1(name), QString::fromLatin1(def));
    };
    MainWindowMasterParams p;
    p.CompanyId = read("firma", "kident", "");
    const QString themes = read("internet", "motywy", "");
    const QString frames = read("internet", "ramki", "");
    const QString masks = read("internet", "maski", "");
    const QString cliparts = read("internet", "kliparty", "");
    // The entries carry no panel name, so their order alone ties each one to its panel.
    p.panels = {{
        {QString(), QString()},                 // photos
        {QStringLiteral("OD"), themes},
        {QString(), frames},
        {QString(), masks},
        {QString(), QString()},                 // effects
        {QStringLiteral("OD"), cliparts},
        {QStringLiteral("ADR"), QString()},     // calendars
        {QStringLiteral("ADR"), QString()},     // layouts
    }};
    p.LogoHint = read("firma", "www", "");
    p.LogoHandCursor = !p.LogoHint.isEmpty();
    // Exactly "1" skips the step; any other stored text leaves it in place.
    p.SkipPhotosStep = read("inne_wizard", "skip_step_photos", "0") == u"1";
    return p;
}

// Each member is built on the one before it. C++ initialises members in the order the class
// declares them, so the declarations must keep this order.
MasterDatabase::MasterDatabase()
    : m_tr(m_db)
    , m_sqlMasterParam(m_tr, QStringLiteral("PARAMETRY"))
    , m_params(m_sqlMasterParam)
{
    m_sqlMasterParam.setSelectSql(QStringLiteral("select * from PARAMETRY"));
}

MasterDatabase::~MasterDatabase()
{
    try {
        // An exception leaving a destructor would end the program through std::terminate.
        Disconnect();
    } catch (...) {
        // Closing at exit: nothing left to tell anyone.
    }
}

void MasterDatabase::ConnectMaster(const QString &path, const DbCredentials &credentials)
{
    db::ConnectParams p;
    p.path = path;
    p.user = credentials.user;
    p.password = credentials.password;
    m_db.connect(p);
    // Needs the connection made just above. If opening throws, the database stays connected until
    // Disconnect runs.
    m_sqlMasterParam.open();
}

void MasterDatabase::Disconnect()
{
    // The data set is closed while its connection still exists. Both steps check their state
    // first, so a repeated call or a half-finished connect is handled.
    if (m_sqlMasterParam.isOpen())
        m_sqlMasterParam.close();
    if (m_db.connected())
        m_db.disconnect();
}

bool MasterDatabase::connected() const
{
    return m_db.connected();
}

} // namespace zv::doc
