// Writes a few seed inputs for picpopup-fuzz. The fuzzer reads choices from the end of its input
// and strings from the front, so any byte string decodes into some sequence of operations;
// these regular patterns reach every operation within a few bytes, and libFuzzer mutates from
// there.
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds an input the way the fuzzer decodes it: choices are read from the end (one byte for a
// range of up to 256 values, the most significant byte first), strings from the front, each
// ended by a backslash and one more character.
class Script {
public:
    Script& Choice(unsigned value) { back_.push_back(static_cast<char>(value)); return *this; }
    Script& Choice16(unsigned value)
    {
        back_.push_back(static_cast<char>(value >> 8));
        back_.push_back(static_cast<char>(value & 0xFF));
        return *this;
    }
    Script& Text(const std::string& text) { front_ += text + "\\x"; return *this; }
    // Operations, as the fuzzer numbers them.
    Script& AddFixed(unsigned which) { return Choice(0).Choice(0).Choice(which).Choice(5).Choice(0); }
    Script& AddText(const std::string& caption) { Choice(0).Choice(4); Text(caption); return Choice(5).Choice(0); }
    Script& ShowMenuAt(int left, int top)
    {
        return Choice(7).Choice(2).Choice16(static_cast<unsigned>(left + 3000)).Choice(2).Choice16(
            static_cast<unsigned>(top + 3000));
    }
    std::string Bytes() const { return front_ + std::string(back_.rbegin(), back_.rend()); }

private:
    std::string front_;
    std::string back_;
};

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
    // 15 rows, a separator and a row 330 px wide: the first show is at the design size
    // (5040 x 4800 twips), which must still stretch the separator.
    Script design;
    for (int i = 0; i < 15; ++i)
        design.AddFixed(5);  // "New"
    design.AddFixed(0);      // "-"
    design.AddText(std::string(5, 'm') + std::string(77, 'i'));
    design.ShowMenuAt(1500, 1500);
    s.push_back(design.Bytes());
    // 32768 rows at once, SetItem on index 32767, the menu shown and its first row entered.
    Script many;
    many.AddFixed(5).Choice(19).Choice(7).Choice(11).Choice16(768).Choice(5);
    many.Choice(3).Choice(0).Choice(1).Choice(0).Choice(5).Choice(0).Choice(0);
    many.ShowMenuAt(0, 0);
    many.Choice(10).Choice(1).Choice16(0).Choice(10).Choice(40);
    s.push_back(many.Bytes());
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
