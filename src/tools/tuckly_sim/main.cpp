#include <cstdio>

int main() {
    std::puts("tuckly-sim: not built yet");
    return 1;
}
