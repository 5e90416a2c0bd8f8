/*
 * Creates and destroys the engine; deletion works through CITransf's virtual destructor.
 */
#include "coordtransf/CAvrenta.h"
#include "coordtransf/CITransf.h"

#include <new>

extern "C" {

CITransf* CreateTransObject()
{
    return new (std::nothrow) avrenta::CAvrenta();
}

void DestroyTransObject(CITransf* object)
{
    delete object;
}
}
