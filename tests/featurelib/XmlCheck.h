#pragma once

#include <QByteArray>
#include <QString>

namespace featurelibtest {

// Well-formedness by a parser other than the library's own: xmllint when installed (the result
// says whether it ran), and Qt's stream reader always.
struct XmlVerdict
{
    bool xmllintRan = false;
    bool xmllintOk = false;
    bool qtOk = false;
    QString message;
};

XmlVerdict checkXml(const QByteArray& document);

} // namespace featurelibtest
