// Reading the library's text files: lines, blanks and numbers, independent
// of the locale (a laboratory PC set to French still writes "0.5").
// Internal to the library.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unc::detail {

// Lines of a text, without their "\n" and a final "\r".
std::vector<std::string_view> split_lines(std::string_view text);
// Without the blanks (space, tab, CR, VT, FF) at either end.
std::string_view trim(std::string_view s);
// Blank-separated words.
std::vector<std::string_view> words(std::string_view s);

// A whole word as a finite number ("1.5", "-2e-3"); nothing for "1.5x",
// "inf", "nan", "" or hexadecimal.
std::optional<double> number(std::string_view word);
// The number at the start of a word, and the rest of the word after it.
struct NumberPrefix {
    double value;
    std::string_view rest;
};
std::optional<NumberPrefix> number_prefix(std::string_view word);

// Shortest text that reads back as the same double.
std::string shortest(double v);

// 10^n, exact for |n| <= 22.
double power_of_ten(int n);

}  // namespace unc::detail
