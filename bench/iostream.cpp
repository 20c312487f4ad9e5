// The greeting as most people write it in C++.
#include <iostream>

int main()
{
    std::cout << "Hello, World!" << std::endl;
}
