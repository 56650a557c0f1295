/* A C program that reads an ignore file through pkg-config: linked as C, it
 * shows that the ignore engine needs no C++ runtime either. */
#include <stdio.h>
#include <string.h>
#include <strmatch/ignore.h>

int main(void) {
    const char *rules = "build/\n*.o\n!keep.o\n";
    strmatch_ignore *ig = strmatch_ignore_new(0);
    if (ig == NULL || strmatch_ignore_add(ig, "", 0, rules, strlen(rules)) != 3 || strmatch_ignore_build(ig) != 0)
        return 1;
    printf("%d %d %d\n", strmatch_ignore_path(ig, "build/x.c", 9, 0), strmatch_ignore_path(ig, "src/keep.o", 10, 0),
           strmatch_ignore_path(ig, "main.o", 6, 0));
    strmatch_ignore_free(ig);
    return 0;
}
