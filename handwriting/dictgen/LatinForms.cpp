/*
 * Builds extra dictionary entries for other ways of writing digits and letters, and separately
 * redraws two-stroke signs as one stroke. LatinForms collects candidate forms for each character
 * and passes them to AddForm, which drops repeats and hands out code slots. WriteSignsInOneMove
 * changes the print entries in place and skips alphanumerics.
 */
#include "handwriting/dictgen/LatinForms.h"

#include <algorithm>
#include <cmath>

namespace wrenlo {

namespace {

double Extent(const Polyline& line)
{
    double lo = 1e9, hi = -1e9;
    for (const auto& [x, y] : line) {
        lo = std::min({lo, x, y});
        hi = std::max({hi, x, y});
    }
    return hi - lo;
}

// Strokes drawn downward or rightward, as most writers do; closed and curled strokes keep
// their own direction.
Strokes UsualDirections(Strokes strokes)
{
    for (Polyline& line : strokes) {
        const double dx = line.back().first - line.front().first;
        const double dy = line.back().second - line.front().second;
        if (std::hypot(dx, dy) < 0.5 * Extent(line))
            continue;
        // The longer axis decides: a stroke from (0, 100) to (30, 0) mainly rises, so it is
        // reversed to run down, although it then goes leftward.
        const bool backward = std::abs(dy) > std::abs(dx) ? dy < 0 : dx < 0;
        if (backward)
            std::reverse(line.begin(), line.end());
    }
    return strokes;
}

// The pen stays down from one stroke to the next.
Strokes Joined(const Strokes& strokes)
{
    // Appending the points makes a straight link from each stroke's end to the next one's start,
    // so stroke order and direction shape the result.
    Polyline one;
    for (const Polyline& line : strokes)
        one.insert(one.end(), line.begin(), line.end());
    return {one};
}

Strokes Reversed(Strokes strokes)
{
    std::reverse(strokes.begin(), strokes.end());
    return strokes;
}

// The same strokes in any order are one form.
Strokes Sorted(Strokes strokes)
{
    // Only the order of strokes is levelled out; a stroke drawn the other way still makes a
    // different form, and points must match exactly.
    std::sort(strokes.begin(), strokes.end());
    return strokes;
}

void AddForm(std::vector<CharacterEntry>& out, const CharacterEntry& base, const Strokes& form,
             const Strokes& printForm, uint16_t& next)
{
    const Strokes key = Sorted(form);
    if (key == Sorted(printForm))
        return;
    for (CharacterEntry& e : out) {
        if (e.unicode == base.unicode && Sorted(e.strokes) == key)
            return;
    }
    CharacterEntry e;
    // A slot is used up only once the form has passed both checks, so the new code indices stay
    // contiguous.
    e.codeIndex = next++;
    e.unicode = base.unicode;
    e.group = base.group;
    e.strokes = form;
    if (form.size() > 1)
        e.otherWays.push_back(Reversed(form));
    out.push_back(std::move(e));
}

} // namespace

bool IsAlphanumeric(uint16_t unicode)
{
    return (unicode >= '0' && unicode <= '9') || (unicode >= 'A' && unicode <= 'Z') ||
           (unicode >= 'a' && unicode <= 'z');
}

void WriteSignsInOneMove(std::vector<CharacterEntry>& print)
{
    for (CharacterEntry& e : print) {
        if (IsAlphanumeric(e.unicode) || e.strokes.size() != 2 ||
            e.strokes[0].front() != e.strokes[1].front())
            continue;
        // Strokes A-L and A-R become L-A-R: the first is turned round and the second skips its
        // first point, so the apex A is not doubled.
        Polyline one(e.strokes[0].rbegin(), e.strokes[0].rend());
        one.insert(one.end(), e.strokes[1].begin() + 1, e.strokes[1].end());
        e.strokes = {one};
    }
}

std::vector<CharacterEntry> LatinForms(const std::vector<CharacterEntry>& print,
                                       const std::vector<CharacterEntry>& script,
                                       uint16_t firstCodeIndex)
{
    std::vector<CharacterEntry> out;
    uint16_t next = firstCodeIndex;
    for (size_t k = 0; k < print.size(); ++k) {
        const CharacterEntry& p = print[k];
        if (!IsAlphanumeric(p.unicode) || p.strokes.empty())
            continue;
        // AddForm always drops the print strokes themselves; they are listed so that their joined
        // version is made.
        std::vector<Strokes> forms = {p.strokes, UsualDirections(p.strokes)};
        // Script glyphs are paired by position, so both lists need the same order; on a mismatch
        // the character just gets no script form.
        if (k < script.size() && script[k].unicode == p.unicode && !script[k].strokes.empty())
            forms.push_back(script[k].strokes);
        // Fixed before the loop because `forms` grows inside it. Three separate forms of several
        // strokes give six candidates, hence at most five new slots after the print form drops
        // out.
        const size_t separate = forms.size();
        for (size_t f = 0; f < separate; ++f) {
            if (forms[f].size() > 1)
                forms.push_back(Joined(forms[f]));
        }
        for (const Strokes& form : forms)
            AddForm(out, p, form, p.strokes, next);
    }
    return out;
}

} // namespace wrenlo
