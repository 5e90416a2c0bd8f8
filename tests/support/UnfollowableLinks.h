#pragma once

#include <QList>
#include <QString>

#include <ostream>
#include <utility>

// Links on a card that no path can be followed through: a link to itself, circles, a chain
// longer than the system follows, a link to a dangling link; and a folder at or below them that
// a note of a killed export names.
namespace sondrix::test {

struct UnfollowableLink
{
    const char* name;
    QList<std::pair<const char*, const char*>> links; // each link and where it leads
    int chain;          // links "l0", "l1" ... leading one to the next, the last to "out"
    const char* target; // at or below the links
};

void PrintTo(const UnfollowableLink& form, std::ostream* out);

// Every form, at the target and on the way to it.
const QList<UnfollowableLink>& unfollowableLinks();

// Makes the links of form in folder; the absolute target, or empty when a link could not be
// made or the system follows the target after all.
QString makeUnfollowableLink(const QString& folder, const UnfollowableLink& form);

// What the start and the export say of such a folder, in English.
extern const char* const kLinkLeadsNowhereLogged;

} // namespace sondrix::test
