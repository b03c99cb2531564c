#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/NameDateShape.h"
#include "platform/LocalTime.h"

namespace sorvane {

// One shape of the names table: the shape, in NameDateShape's notation, and a name of it.
struct NameShapeRow {
    std::string_view shape;
    std::string_view example;
};

// The names that phones, cameras, messengers and desktops give their files, in the order they
// are tried; a date and time anywhere after "_" or "-" comes last.
std::span<const NameShapeRow> NameShapeTable();

// Reads the date and time that a file's stem carries: by the user's own shape first, when there
// is one, then by the shapes of the table. The first shape that fits the stem decides: when its
// date is not complete and plausible (a year from 1990 to latestYear, a day that its month has,
// leap years included, an hour from 0 to 23, minutes and seconds from 0 to 59) the name has no
// date. The weekday is that of the date.
class DatesInNames {
public:
    // The table's shapes alone.
    DatesInNames() = default;
    // The user's shape before them; a shape that does not name a full date is left out.
    explicit DatesInNames(std::string_view userShape);

    std::optional<LocalDateTime> DateOf(std::string_view stem, int latestYear) const;
    // With dates up to next year by this machine's clock.
    std::optional<LocalDateTime> DateOf(std::string_view stem) const;

private:
    std::optional<NameDateShape> userShape_;
};

// Why a text cannot be stored as the user's shape (NAME_DATE_PATTERN); empty when it
// can (an empty text too: no shape of the user's).
std::string NameDatePatternProblem(std::string_view pattern);

}  // namespace sorvane
