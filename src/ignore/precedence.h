// The precedence of files and bases: the order in which the rules go into
// the sets, so that a set's last match is git's deciding rule.
#ifndef STRMATCH_IGNORE_PRECEDENCE_H
#define STRMATCH_IGNORE_PRECEDENCE_H

#include "ignore/state.h"

namespace strmatch_ignore_detail {

// Fills ig->folders and ig->files_only from the rules, in git's order: files
// of a shallower base before deeper ones, at one depth in the order added,
// and in a file its rules in order. A later pattern takes precedence: that
// is the last match. False when out of memory (nothing is kept).
bool build_sets(strmatch_ignore &ig);

// Frees what build_sets made.
void release_sets(strmatch_ignore &ig);

} // namespace strmatch_ignore_detail

#endif
