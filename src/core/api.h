// The library exports its public functions and nothing else: every internal
// function is hidden (see the build), and these are marked for export.
#ifndef STRMATCH_CORE_API_H
#define STRMATCH_CORE_API_H

#if defined(__GNUC__)
#define STRMATCH_API extern "C" __attribute__((visibility("default")))
#else
#define STRMATCH_API extern "C"
#endif

#endif
