#include "engine/BoundedRegexReplace.h"

#include <iterator>

namespace sorvane {
namespace {

// Counts the matcher's steps and watches how deep it has recursed, and makes it give up the way
// std::regex_error reports an engine that gives up.
class WorkMeter {
public:
    explicit WorkMeter(const RegexWorkLimits& limits)
        : limits_(limits), stackStart_(FrameAddress()) {}

    void Step() {
        if (++steps_ > limits_.maxSteps) {
            throw std::regex_error(std::regex_constants::error_complexity);
        }
        // The stack grows downwards on every platform this runs on.
        const uintptr_t here = FrameAddress();
        if (here < stackStart_ && stackStart_ - here > limits_.maxStackBytes) {
            throw std::regex_error(std::regex_constants::error_stack);
        }
    }

private:
    // The real frame, not the address of a local: sanitizers may move locals off the stack.
    static uintptr_t FrameAddress() {
        return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    }

    RegexWorkLimits limits_;
    uintptr_t stackStart_;
    uint64_t steps_ = 0;
};

// A character pointer that reports every move and read to the meter. The matcher is a template
// over its iterator, so it runs the very same algorithm as over a string, only metered.
template <typename Char>
class MeteredIterator {
public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = Char;
    using difference_type = std::ptrdiff_t;
    using pointer = const Char*;
    using reference = const Char&;

    MeteredIterator() = default;
    MeteredIterator(const Char* position, WorkMeter* meter) : position_(position), meter_(meter) {}

    reference operator*() const {
        meter_->Step();
        return *position_;
    }
    MeteredIterator& operator++() {
        meter_->Step();
        ++position_;
        return *this;
    }
    MeteredIterator operator++(int) {
        MeteredIterator before = *this;
        ++*this;
        return before;
    }
    MeteredIterator& operator--() {
        meter_->Step();
        --position_;
        return *this;
    }
    MeteredIterator operator--(int) {
        MeteredIterator before = *this;
        --*this;
        return before;
    }
    bool operator==(const MeteredIterator& other) const { return position_ == other.position_; }

private:
    const Char* position_ = nullptr;
    WorkMeter* meter_ = nullptr;
};

}  // namespace

template <typename Char>
std::basic_string<Char> BoundedRegexReplace(
    const std::type_identity_t<std::basic_string<Char>>& text,
    const std::basic_regex<Char>& pattern,
    const std::type_identity_t<std::basic_string<Char>>& format, RegexWorkLimits limits) {
    WorkMeter meter(limits);
    const MeteredIterator<Char> begin(text.data(), &meter);
    const MeteredIterator<Char> end(text.data() + text.size(), &meter);
    std::basic_string<Char> result;
    std::regex_replace(std::back_inserter(result), begin, end, pattern, format);
    return result;
}

std::string WithSealedReferences(const std::string& format) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::string sealed;
    sealed.reserve(format.size() + 4);
    for (size_t i = 0; i < format.size(); ++i) {
        sealed += format[i];
        if (format[i] != '$') continue;
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (next == '$' || next == '&' || next == '`' || next == '\'') {
            sealed += next;  // a whole reference already: "$$", "$&", "$`", "$'"
            ++i;
        } else if (isDigit(next)) {
            // Two digits are read as one number; a single one is given its leading zero.
            const bool twoDigits = i + 2 < format.size() && isDigit(format[i + 2]);
            if (!twoDigits) sealed += '0';
            sealed += format.substr(i + 1, twoDigits ? 2 : 1);
            i += twoDigits ? 2 : 1;
        } else {
            sealed += '$';  // a dollar sign on its own
        }
    }
    return sealed;
}

template <typename Char>
bool BoundedRegexSearch(const std::type_identity_t<std::basic_string<Char>>& text,
                        const std::basic_regex<Char>& pattern, RegexWorkLimits limits) {
    WorkMeter meter(limits);
    const MeteredIterator<Char> begin(text.data(), &meter);
    const MeteredIterator<Char> end(text.data() + text.size(), &meter);
    return std::regex_search(begin, end, pattern);
}

template std::string BoundedRegexReplace<char>(const std::string&, const std::regex&,
                                               const std::string&, RegexWorkLimits);
template std::wstring BoundedRegexReplace<wchar_t>(const std::wstring&, const std::wregex&,
                                                   const std::wstring&, RegexWorkLimits);
template bool BoundedRegexSearch<char>(const std::string&, const std::regex&, RegexWorkLimits);
template bool BoundedRegexSearch<wchar_t>(const std::wstring&, const std::wregex&, RegexWorkLimits);

}  // namespace sorvane
