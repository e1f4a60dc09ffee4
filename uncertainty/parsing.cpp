#include "uncertainty/parsing.h"

#include <charconv>
#include <cmath>

namespace unc::detail {

namespace {
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && blank(s[i])) ++i;
        const size_t start = i;
        while (i < s.size() && !blank(s[i])) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

std::optional<NumberPrefix> number_prefix(std::string_view word) {
    double v = 0;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    // from_chars reads neither a leading '+' nor hexadecimal without being
    // asked; it does read "inf" and "nan", which no figure may be.
    const auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec != std::errc() || ptr == first || !std::isfinite(v)) return std::nullopt;
    return NumberPrefix{v, word.substr(static_cast<size_t>(ptr - first))};
}

std::optional<double> number(std::string_view word) {
    const auto p = number_prefix(word);
    if (!p || !p->rest.empty()) return std::nullopt;
    return p->value;
}

std::string shortest(double v) {
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

double power_of_ten(int n) {
    if (n < -22 || n > 22) return std::pow(10.0, n);
    double p = 1.0;
    for (int i = 0; i < (n < 0 ? -n : n); ++i) p *= 10.0;
    return n < 0 ? 1.0 / p : p;
}

}  // namespace unc::detail
