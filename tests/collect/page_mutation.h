#pragma once
// Seeded mutations of a page as a broken or hostile site might serve it: cut
// anywhere, bytes flipped, tags repeated or dropped, stray markup and junk.
#include <random>
#include <string>

namespace collect_test {

inline std::string MutatePage(const std::string& seed, std::mt19937& random) {
    std::string page = seed;
    const auto pick = [&](std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const int edits = 1 + static_cast<int>(pick(8));
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = pick(page.size() + 1);
        switch (pick(6)) {
            case 0: page.resize(at); break;  // the page cut anywhere
            case 1:
                if (!page.empty()) page[pick(page.size())] = static_cast<char>(pick(256));
                break;
            case 2: {  // a tag repeated many times
                const std::size_t open = page.find('<', at);
                const std::size_t close = open == std::string::npos ? open : page.find('>', open);
                if (close != std::string::npos) {
                    const std::string tag = page.substr(open, close - open + 1);
                    std::string repeated;
                    for (std::size_t n = pick(200); n > 0; --n) repeated += tag;
                    page.insert(close + 1, repeated);
                }
                break;
            }
            case 3: {  // a tag dropped
                const std::size_t open = page.find('<', at);
                const std::size_t close = open == std::string::npos ? open : page.find('>', open);
                if (close != std::string::npos) page.erase(open, close - open + 1);
                break;
            }
            case 4: page.insert(at, pick(2) == 0 ? "<" : "&#"); break;
            default: {
                std::string junk;
                for (std::size_t n = pick(64); n > 0; --n) junk.push_back(static_cast<char>(pick(256)));
                page.insert(at, junk);
            }
        }
    }
    return page;
}

}  // namespace collect_test
