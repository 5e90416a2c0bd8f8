#include "tracks/PlainXmlScanner.h"

#include <cstring>

namespace {

bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// An ASCII character XML admits in character data, other than a carriage return (the full reader
// turns line ends into line feeds).
bool isPlainChar(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return (code >= 0x20 && code < 0x80) || c == '\t' || c == '\n';
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

void setAscii(QString& out, std::string_view in)
{
    out.resize(static_cast<qsizetype>(in.size()));
    QChar* to = out.data();
    for (const char c : in)
        *to++ = QLatin1Char(c);
}

} // namespace

PlainXmlScanner::PlainXmlScanner(Source source)
    : m_source(std::move(source)), m_at(m_buffer.data()), m_end(m_buffer.data())
{}

// A token that runs into the end of what has been read is read again from its start once the
// next piece is there.
QXmlStreamReader::TokenType PlainXmlScanner::readNext()
{
    if (m_gaveUp)
        return QXmlStreamReader::Invalid;
    if (m_endPending) {
        m_endPending = false;
        m_attributes.clear();
        return QXmlStreamReader::EndElement;
    }
    if (m_started && m_open.empty())
        return QXmlStreamReader::EndDocument;
    for (;;) {
        const char* const start = m_at;
        m_hitEnd = false;
        const QXmlStreamReader::TokenType token = m_started ? nextToken() : firstToken();
        if (token != QXmlStreamReader::Invalid) {
            m_started = true;
            return token;
        }
        if (!m_hitEnd || !refill(start))
            return giveUp();
    }
}

QXmlStreamReader::TokenType PlainXmlScanner::firstToken()
{
    return prolog() ? startTag() : QXmlStreamReader::Invalid;
}

QXmlStreamReader::TokenType PlainXmlScanner::nextToken()
{
    if (atEnd())
        return QXmlStreamReader::Invalid;
    if (*m_at != '<')
        return characters();
    return at("</") ? endTag() : startTag();
}

bool PlainXmlScanner::refill(const char* tokenStart)
{
    const QByteArray piece = m_source();
    if (piece.isEmpty())
        return false;
    m_buffer.erase(0, static_cast<std::size_t>(tokenStart - m_buffer.data()));
    m_buffer.append(piece.constData(), static_cast<std::size_t>(piece.size()));
    m_at = m_buffer.data();
    m_end = m_at + m_buffer.size();
    return true;
}

bool PlainXmlScanner::atEnd()
{
    m_hitEnd = m_hitEnd || m_at == m_end;
    return m_at == m_end;
}

QStringView PlainXmlScanner::attribute(QLatin1StringView name) const
{
    const std::string_view wanted(name.data(), static_cast<std::size_t>(name.size()));
    for (const Attribute& attribute : m_attributes) {
        if (attribute.name == wanted) {
            setAscii(m_value, attribute.value);
            return m_value;
        }
    }
    return {};
}

QXmlStreamReader::TokenType PlainXmlScanner::giveUp()
{
    m_gaveUp = true;
    return QXmlStreamReader::Invalid;
}

// Byte-order mark, declaration and white space up to the root's start tag.
bool PlainXmlScanner::prolog()
{
    if (at("\xEF\xBB\xBF"))
        m_at += 3;
    if (at("<?xml") && !declaration())
        return false;
    skipSpace();
    return !atEnd() && *m_at == '<';
}

// <?xml version="1.0" [encoding="UTF-8"] [standalone="yes"|"no"] ?>, in this order; anything
// else is left to the full reader.
bool PlainXmlScanner::declaration()
{
    m_at += 5;
    if (!attributes() || m_attributes.empty())
        return false;
    constexpr std::string_view kOrder[] = {"version", "encoding", "standalone"};
    std::size_t next = 0;
    for (const Attribute& pair : m_attributes) {
        while (next < 3 && pair.name != kOrder[next] && next > 0)
            ++next;
        if (next == 3 || pair.name != kOrder[next])
            return false;
        const bool known = next == 0   ? pair.value == "1.0"
                           : next == 1 ? equalsIgnoringAsciiCase(pair.value, "utf-8")
                                       : pair.value == "yes" || pair.value == "no";
        if (!known)
            return false;
        ++next;
    }
    m_attributes.clear();
    if (!at("?>"))
        return false;
    m_at += 2;
    return true;
}

// The tag's effects (elements open, an end to come) only once the whole tag has been read.
QXmlStreamReader::TokenType PlainXmlScanner::startTag()
{
    ++m_at; // '<'
    std::string_view tag;
    if (!name(tag) || !attributes())
        return QXmlStreamReader::Invalid;
    if (at("/>")) {
        m_at += 2;
        m_endPending = true; // an empty element ends at once, as the full reader reports it
    } else if (at(">")) {
        ++m_at;
        m_open.emplace_back(tag);
    } else {
        return QXmlStreamReader::Invalid;
    }
    setAscii(m_name, tag);
    return QXmlStreamReader::StartElement;
}

QXmlStreamReader::TokenType PlainXmlScanner::endTag()
{
    m_at += 2; // "</"
    std::string_view tag;
    if (!name(tag))
        return QXmlStreamReader::Invalid;
    skipSpace();
    if (!at(">") || m_open.empty() || m_open.back() != tag)
        return QXmlStreamReader::Invalid;
    ++m_at;
    setAscii(m_name, tag);
    m_open.pop_back();
    m_attributes.clear();
    return QXmlStreamReader::EndElement;
}

QXmlStreamReader::TokenType PlainXmlScanner::characters()
{
    const char* const start = m_at;
    for (; !atEnd() && *m_at != '<'; ++m_at) {
        const char c = *m_at;
        if (!isPlainChar(c) || c == '&')
            return QXmlStreamReader::Invalid;
        if (c == '>' && m_at - start >= 2 && m_at[-1] == ']' && m_at[-2] == ']')
            return QXmlStreamReader::Invalid; // "]]>" is not allowed in character data
    }
    if (m_at == m_end)
        return QXmlStreamReader::Invalid;
    setAscii(m_text, std::string_view(start, static_cast<std::size_t>(m_at - start)));
    return QXmlStreamReader::Characters;
}

// White space separated attributes up to the tag's end ('>', "/>" or "?>"), left unread; each
// name at most once.
bool PlainXmlScanner::attributes()
{
    m_attributes.clear();
    for (;;) {
        const char* const before = m_at;
        skipSpace();
        if (atEnd())
            return false;
        if (*m_at == '>' || *m_at == '/' || *m_at == '?')
            return true;
        Attribute attribute;
        if (m_at == before || !name(attribute.name))
            return false;
        skipSpace();
        if (!at("="))
            return false;
        ++m_at;
        skipSpace();
        if (!quoted(attribute.value))
            return false;
        for (const Attribute& other : m_attributes) {
            if (other.name == attribute.name)
                return false;
        }
        m_attributes.push_back(attribute);
    }
}

// A value in quotes without references, '<' or white space other than blanks (the full reader
// would replace tabs and line ends).
bool PlainXmlScanner::quoted(std::string_view& value)
{
    if (atEnd() || (*m_at != '"' && *m_at != '\''))
        return false;
    const char quote = *m_at++;
    const char* const start = m_at;
    for (; !atEnd() && *m_at != quote; ++m_at) {
        const char c = *m_at;
        if (!isPlainChar(c) || c == '\t' || c == '\n' || c == '&' || c == '<')
            return false;
    }
    if (m_at == m_end)
        return false;
    value = std::string_view(start, static_cast<std::size_t>(m_at - start));
    ++m_at;
    return true;
}

// An ASCII name, with at most one prefix ("xsi:schemaLocation").
bool PlainXmlScanner::name(std::string_view& name)
{
    const char* const start = m_at;
    for (int part = 0; part < 2; ++part) {
        if (atEnd() || !isNameStart(*m_at))
            return false;
        while (!atEnd() && isNameChar(*m_at))
            ++m_at;
        if (atEnd() || *m_at != ':')
            break;
        if (part == 1)
            return false;
        ++m_at;
    }
    name = std::string_view(start, static_cast<std::size_t>(m_at - start));
    return true;
}

void PlainXmlScanner::skipSpace()
{
    while (!atEnd() && isSpace(*m_at))
        ++m_at;
}

// Too few bytes left to tell counts as running into the end.
bool PlainXmlScanner::at(std::string_view text)
{
    if (static_cast<std::size_t>(m_end - m_at) < text.size()) {
        m_hitEnd = true;
        return false;
    }
    return std::memcmp(m_at, text.data(), text.size()) == 0;
}
