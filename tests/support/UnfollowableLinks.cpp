#include "tests/support/UnfollowableLinks.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace sondrix::test {

namespace {

// One link more than the system follows one after another (ELOOP).
constexpr int kChainTooLong = 41;

} // namespace

const char* const kLinkLeadsNowhereLogged =
    "Nothing was exported: a link on the way to that folder leads nowhere or round in a circle. "
    "Choose another folder.";

void PrintTo(const UnfollowableLink& form, std::ostream* out)
{
    *out << form.name;
}

const QList<UnfollowableLink>& unfollowableLinks()
{
    static const QList<UnfollowableLink> forms{
        {"ToItselfAtTheTarget", {{"loop", "loop"}}, 0, "loop"},
        {"ToItselfOnTheWay", {{"loop", "loop"}}, 0, "loop/Export Demo"},
        {"ACircleOfTwoAtTheTarget", {{"a", "b"}, {"b", "a"}}, 0, "a"},
        {"ACircleOfTwoOnTheWay", {{"a", "b"}, {"b", "a"}}, 0, "a/Export Demo"},
        {"ACircleOfThreeOnTheWay", {{"a", "b"}, {"b", "c"}, {"c", "a"}}, 0, "b/x/Export Demo"},
        {"AfterALinkThatLeadsOn", {{"Card2", "."}, {"loop", "loop"}}, 0, "Card2/loop/Export Demo"},
        {"AChainTooLongAtTheTarget", {}, kChainTooLong, "l0"},
        {"AChainTooLongOnTheWay", {}, kChainTooLong, "l0/Export Demo"},
        {"ToADanglingLinkAtTheTarget", {{"d", "gone"}, {"gone", "nowhere"}}, 0, "d"},
        {"ToADanglingLinkOnTheWay", {{"d", "gone"}, {"gone", "nowhere"}}, 0, "d/Export Demo"},
    };
    return forms;
}

QString makeUnfollowableLink(const QString& folder, const UnfollowableLink& form)
{
    QList<std::pair<QByteArray, QByteArray>> links;
    for (const auto& [link, leadsTo] : form.links)
        links.append(std::pair(QByteArray(link), QByteArray(leadsTo)));
    for (int i = 0; i < form.chain; ++i) {
        const QByteArray next =
            i + 1 == form.chain ? QByteArray("out") : "l" + QByteArray::number(i + 1);
        links.append(std::pair("l" + QByteArray::number(i), next));
    }
    if (form.chain > 0 && !QDir().mkpath(folder + QStringLiteral("/out")))
        return QString();
    for (const auto& [link, leadsTo] : links) {
        const QByteArray path = QFile::encodeName(folder) + '/' + link;
        if (::symlink(leadsTo.constData(), path.constData()) != 0)
            return QString();
    }
    const QString target = folder + QLatin1Char('/') + QLatin1String(form.target);
    struct stat followed = {};
    if (::stat(QFile::encodeName(target).constData(), &followed) == 0 ||
        (errno != ELOOP && errno != ENOENT))
        return QString();
    return target;
}

} // namespace sondrix::test
