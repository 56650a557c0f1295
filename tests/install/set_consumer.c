/* A C program that uses a pattern set through pkg-config: linked as C, it
 * shows that the set needs no C++ runtime either. */
#include <stdio.h>
#include <string.h>
#include <strmatch/match_set.h>

int main(void) {
    const char *rules[] = {"*.o", "build/*", "!build/keep.o"};
    strmatch_set *set = strmatch_set_new();
    if (set == NULL)
        return 1;
    for (size_t i = 0; i < 3; i++) {
        const char *glob = rules[i][0] == '!' ? rules[i] + 1 : rules[i];
        if (strmatch_set_add(set, glob, strlen(glob), 0) != (int)i)
            return 1;
    }
    if (strmatch_set_build(set) != 0)
        return 1;
    printf("%d %d %d\n", strmatch_set_last(set, "build/keep.o", 12), strmatch_set_first(set, "build/keep.o", 12),
           strmatch_set_first(set, "main.c", 6));
    strmatch_set_free(set);
    return 0;
}
