/*
 * Opens the file through one connection object and empties it again when the schema cannot be
 * prepared. ReSetConn creates that object on the first Load and later only removes its database,
 * so SetConnType must be called before then.
 */
#include "projectdb/CPDbMgr.h"

#include "platform/Text.h"
#include "projectdb/CPDBConnection.h"

#include <QDebug>
#include <QSqlDatabase>

CPDbMgr::CPDbMgr() = default;

CPDbMgr::~CPDbMgr()
{
    // By now the derived part is destroyed, so databaseClosing resolves to the base version; a
    // derived class must let go of its copies of the handle through its own destruction.
    Release();
}

bool CPDbMgr::Load()
{
    return Load(m_fullPath);
}

bool CPDbMgr::Load(const QString& path)
{
    ReSetConn();
    m_fullPath = path;
    return InitDb(path) && isDbOpen();
}

QSqlDatabase* CPDbMgr::GetDabaBase() const
{
    return m_pConn ? m_pConn->GetDataBase() : nullptr;
}

bool CPDbMgr::Release()
{
    if (m_pConn) {
        databaseClosing();
        m_pConn->RemoveDataBase();
        delete m_pConn;
        m_pConn = nullptr;
    }
    return true;
}

void CPDbMgr::ReSetConn()
{
    if (m_pConn)
        RemoveDataBase();
    else
        CreateConnect();
}

void CPDbMgr::CreateConnect()
{
    m_pConn = CPDbConnFatory::CreateConnect(m_connType);
}

bool CPDbMgr::InitDb(const QString& path)
{
    if (!m_pConn)
        return false;
    const QByteArray name = platform::toGb(path);
    if (!m_pConn->createConnection(path, name.constData()))
        return false;
    if (m_pConn->intiDb())
        return true;
    // A file whose schema is not ready must not be used.
    qDebug() << "database schema could not be prepared:" << path;
    RemoveDataBase();
    return false;
}

bool CPDbMgr::isDbOpen() const
{
    return m_pConn && m_pConn->dbConnected();
}

void CPDbMgr::RemoveDataBase()
{
    databaseClosing();
    m_pConn->close();
    m_pConn->RemoveDataBase();
}
