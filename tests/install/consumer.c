/* A C program that finds strmatch through pkg-config: the one-shot call, the
 * sized call on a name inside a longer buffer, and a compiled pattern. */
#include <stdio.h>
#include <string.h>
#include <strmatch/match.h>

int main(void) {
    const char *path = "docs/report.txt";
    const char *name = strrchr(path, '/') + 1;
    strmatch_pattern upper_a;
    if (strmatch_compile(&upper_a, "A*", 2, STRMATCH_ICASE) != 0)
        return 1;
    printf("%d %d %d\n", strnmatch(path, (size_t)(name - path - 1), "d*s", 3) && strmatch(name, "*.txt"),
           strmatch("abc", "A*"), strmatch_exec(&upper_a, "abc", 3));
    return 0;
}
