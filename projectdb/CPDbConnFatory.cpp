/*
 * Turns a connection type into a new object of the matching class, with the base class for other
 * values; null when memory runs out.
 */
#include "projectdb/CPDbConnFatory.h"

#include "projectdb/CPDBConnLayOut.h"
#include "projectdb/CPDBConnProject.h"

#include <new>

CPDBConnection* CPDbConnFatory::CreateConnect(enumdbConnectionType type)
{
    switch (type) {
    case DB_CONN_PROJECT:
        return new (std::nothrow) CPDBConnProject;
    case DB_CONN_LAYOUT:
        return new (std::nothrow) CPDBConnLayOut;
    default:
        return new (std::nothrow) CPDBConnection;
    }
}
