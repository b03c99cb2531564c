#pragma once

#include <cstdint>

namespace sorvane {

// One way a job changes the names it gives: values appended to a photo's name, the weekday
// after its date folder's, or the rename rules in place of the photo values.
enum class NameOption : uint32_t {
    AddAperture = 1,        // "(F2.8)" after a photo's name
    AddFocalLength = 2,     // "(35.0mm)", with the F-number as "(F2.8, 35.0mm)"
    AddWeekday = 4,         // "(일)" after the innermost date folder
    AddShootTime = 8,       // "(14시05분)" after a photo's name
    ApplyRenameRules = 16,  // the rename rules; the photo values are then not added
};

// The name options a job runs with, taken from the settings when it loads.
class NameOptions {
public:
    constexpr NameOptions() = default;
    constexpr NameOptions(NameOption option) : bits_(static_cast<uint32_t>(option)) {}

    constexpr bool Has(NameOption option) const {
        return (bits_ & static_cast<uint32_t>(option)) != 0;
    }
    constexpr NameOptions operator|(NameOptions other) const {
        NameOptions both;
        both.bits_ = bits_ | other.bits_;
        return both;
    }
    constexpr NameOptions& operator|=(NameOptions other) { return *this = *this | other; }
    constexpr bool operator==(const NameOptions&) const = default;

private:
    uint32_t bits_ = 0;
};

constexpr NameOptions operator|(NameOption first, NameOption second) {
    return NameOptions(first) | second;
}

}  // namespace sorvane
