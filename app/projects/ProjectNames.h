#pragma once

#include <QString>

// Names the user types for a project become its folder, its database file, a Save As target and
// an export target. These checks keep every such name a single file-name component under a known
// folder, and compare folders the way the file system will see them.
namespace projects {

enum class NameCheck
{
    Ok,
    Empty,
    NotAFileName // a separator, "." or "..", or a control character
};

// Checks a name that has already been trimmed.
NameCheck checkProjectName(const QString& trimmed);

// The folder a project of that name gets under root; empty when the name is not usable.
QString projectFolderFor(const QString& root, const QString& name);

// The folder an export writes into: name inside the chosen folder ("/" + name for "/"); empty
// when the name is not usable.
QString exportTarget(const QString& chosenFolder, const QString& name);

// Whether folder is root or lies below it. Both are made canonical where they exist and compared
// whole component by component, without regard to letter case, so "Root/../root/x" and
// "ROOT/x" count as inside while "root2" does not.
bool isSameOrInside(const QString& folder, const QString& root);

} // namespace projects
