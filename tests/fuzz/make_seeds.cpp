// Writes a few seed inputs for picpopup-fuzz. The fuzzer reads choices from the end of its input
// and strings from the front, so any byte string decodes into some sequence of operations;
// these regular patterns reach every operation within a few bytes, and libFuzzer mutates from
// there.
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Seeds()
{
    std::vector<std::string> s;
    // Arithmetic byte sequences with different strides: each stride walks the op codes in
    // another order.
    for (int pattern = 0; pattern < 8; ++pattern) {
        std::string bytes;
        for (int i = 0; i < 200; ++i)
            bytes.push_back(static_cast<char>((i * (pattern * 2 + 1) + pattern * 7) & 0xFF));
        s.push_back(bytes);
    }
    // Short repeating groups of small values: many AddItems, shows and pointer operations.
    std::string a;
    for (int i = 0; i < 40; ++i)
        a += std::string{'\x00', '\x07', '\x0a', '\x0f', static_cast<char>(i)};
    s.push_back(a);
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : ".";
    int n = 0;
    for (const std::string& seed : Seeds()) {
        const std::string path = dir + "/seed-" + std::to_string(n++);
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(seed.data(), 1, seed.size(), f);
            std::fclose(f);
        }
    }
    std::printf("%d seeds written to %s\n", n, dir.c_str());
    return 0;
}
