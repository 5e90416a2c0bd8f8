#pragma once

// Kinds are plain integers throughout the library, the files and the databases.
namespace featurekind {
constexpr unsigned None = 0;
constexpr unsigned Point = 1;
constexpr unsigned Line = 2;
constexpr unsigned Area = 3;
constexpr unsigned Grid = 4;
} // namespace featurekind

namespace attrkind {
constexpr unsigned None = 0;
constexpr unsigned Number = 11;
constexpr unsigned Text = 12;
constexpr unsigned Menu = 13;
constexpr unsigned Group = 14;
} // namespace attrkind
