/*
 * Reduces the samples of a cell to count, range and median; Median finds the cell by measure, N
 * and implementation, then summarizes it.
 */
#include "Results.h"

#include <algorithm>

namespace bench {

// Takes a copy because it sorts; an empty vector gives all zeros.
Stat Summarize(std::vector<double> v)
{
    Stat s;
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    s.count = v.size();
    s.min = v.front();
    s.max = v.back();
    // An even count averages the middle two: 1, 2, 4, 9 gives 3.
    s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    return s;
}

double Median(const Results& res, const std::string& measure, int n, const std::string& impl, bool* ok)
{
    const auto m = res.data.find(measure);
    if (m != res.data.end()) {
        const auto byN = m->second.find(n);
        if (byN != m->second.end()) {
            const auto v = byN->second.find(impl);
            if (v != byN->second.end() && !v->second.empty()) {
                *ok = true;
                return Summarize(v->second).median;
            }
        }
    }
    *ok = false;
    return 0;
}

}  // namespace bench
