#pragma once

#include "harnex_export.h"

#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A strict reader of plain XML, several times quicker than the full reader:
// ASCII only, an optional UTF-8 byte-order mark and XML declaration, elements with attributes in
// double or single quotes, and character data without references. Whatever else it meets
// (comments, references, CDATA, a document type, processing instructions, bytes outside ASCII,
// carriage returns, control characters, malformed or mismatched markup) it gives up on, and the
// caller reads the document with the full reader instead. So a document it reads to its root's
// end gives the tokens the full reader gives (start and end of elements, character data),
// without the tokens the track reader passes over.
class HARNEX_EXPORT PlainXmlScanner
{
public:
    // Gives the next piece of the document; an empty piece ends it.
    using Source = std::function<QByteArray()>;

    explicit PlainXmlScanner(Source source);

    // StartElement, EndElement, Characters; EndDocument once the root has ended; Invalid when it
    // gave up, and from then on.
    QXmlStreamReader::TokenType readNext();
    bool gaveUp() const { return m_gaveUp; }

    // Of the current token; valid until the next.
    QStringView qualifiedName() const { return m_name; }
    QStringView text() const { return m_text; }
    // The value of the start element's attribute of that name; empty when it has none. Valid
    // until the next call.
    QStringView attribute(QLatin1StringView name) const;

private:
    struct Attribute
    {
        std::string_view name;
        std::string_view value;
    };

    QXmlStreamReader::TokenType giveUp();
    QXmlStreamReader::TokenType firstToken();
    QXmlStreamReader::TokenType nextToken();
    bool refill(const char* tokenStart);
    bool atEnd();
    bool prolog();
    bool declaration();
    QXmlStreamReader::TokenType startTag();
    QXmlStreamReader::TokenType endTag();
    QXmlStreamReader::TokenType characters();
    bool attributes();
    bool quoted(std::string_view& value);
    bool name(std::string_view& name);
    void skipSpace();
    bool at(std::string_view text);

    Source m_source;
    std::string m_buffer; // from the start of the current token on
    const char* m_at;
    const char* m_end;
    std::vector<std::string> m_open; // names of the elements not yet ended
    std::vector<Attribute> m_attributes;
    QString m_name;
    QString m_text;
    mutable QString m_value;
    bool m_started = false;
    bool m_endPending = false; // an empty-element tag gave its start; its end comes next
    bool m_gaveUp = false;
    bool m_hitEnd = false; // the token read ran into the end of the buffer
};
