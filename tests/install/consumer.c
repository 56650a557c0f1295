/* A C program that finds strmatch through pkg-config. */
#include <stdio.h>
#include <strmatch/match.h>

int main(void) {
    printf("%d %d %d\n", strmatch("report.txt", "*.txt"), strmatch("abc", "A*"), strmatchi("abc", "A*"));
    return 0;
}
