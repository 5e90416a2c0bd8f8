#pragma once

#include "morvask_export.h"

class CPDBConnection;

enum enumdbConnectionType
{
    DB_CONN_BASE = 0,
    DB_CONN_PROJECT = 1,
    DB_CONN_LAYOUT = 2
};

// Makes the connection class for a kind of data store; the caller owns the result.
class MORVASK_EXPORT CPDbConnFatory
{
public:
    static CPDBConnection* CreateConnect(enumdbConnectionType type);
};
