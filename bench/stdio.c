/* The greeting as most people write it in C. */
#include <stdio.h>

int main(void)
{
    puts("Hello, World!");
    return 0;
}
