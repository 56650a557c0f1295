// The precedence of files and bases, and the lookups built from it: the
// order in which the rules go into the sets, so that a set's last match is
// git's deciding rule among the rules of its kind at its base.
#ifndef STRMATCH_IGNORE_PRECEDENCE_H
#define STRMATCH_IGNORE_PRECEDENCE_H

#include "ignore/state.h"

namespace strmatch_ignore_detail {

// Fills ig's groups, lookups and bases from the rules: one group for each
// base, and in it each rule's patterns in the lookup of their shape
// (ignore/shape.h), in git's order: files of a shallower base before deeper
// ones, at one depth in the order added, and in a file its rules in order.
// So in a group a later rule takes precedence, and a deeper group over a
// shallower one. False when out of memory (nothing is kept).
bool build_lookups(strmatch_ignore &ig);

// Frees what build_lookups made.
void release_lookups(strmatch_ignore &ig);

} // namespace strmatch_ignore_detail

#endif
