/*
 * Compiles a shape notation into tokens (literals, digit runs, any text, half-day words) and reads
 * a date from a file stem by a backtracking walk over them. Compile merges neighbouring literals
 * and neighbouring stars, and turns a run of date letters into digits only when it is whole fields
 * that no other ASCII letter touches. It refuses a shape that lacks a year, month or day, or holds
 * any field twice. Read runs a Matcher over the stem, which fills a Reading digit by digit, and
 * then turns a 12-hour hour into a 24-hour one.
 */
#include "engine/NameDateShape.h"

#include <algorithm>
#include <array>

#include "platform/AsciiText.h"

namespace sorvane {
namespace {

// The words of a 12-hour clock's halves, each written "morning|afternoon".
constexpr std::string_view kHalfDayWords[] = {"오전|오후", "AM|PM"};
// The characters that can form a run of date places; any other character is a literal unless it
// begins a half-day pair or is '*'.
constexpr std::string_view kDatePlaces = "YMDhms#";

// ASCII only, so a byte of a UTF-8 character such as 가 never counts as touching a run of date
// letters.
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// How many letters a field has when written whole.
size_t WholeWidth(char letter) { return letter == 'Y' ? 4 : 2; }

}  // namespace

// Walks the tokens over a stem. Only texts of any length leave a choice; where the shape has
// several, the places from which the rest of the shape failed are remembered, so a crafted
// shape cannot make the walk take time by a power of the stem's length.
class NameDateShape::Matcher {
public:
    // One slot per pair of token index (plus the end) and stem offset (plus the end): 3 tokens
    // over a 10-byte stem give 4 * 11 = 44 slots. Without memo the table stays empty, and Match
    // tests for that before using it.
    Matcher(const std::vector<Token>& tokens, std::string_view stem, bool memo)
        : tokens_(tokens), stem_(stem) {
        if (memo) failed_.assign((tokens.size() + 1) * (stem.size() + 1), false);
    }

    // Success needs every token used with the walk ending exactly at the stem's end. Whether the
    // tokens from token onward match from at never depends on what the reading holds, so a failure
    // can be remembered by those two numbers alone.
    bool Match(size_t token, size_t at, Reading& reading) {
        if (token == tokens_.size()) return at == stem_.size();
        const size_t key = token * (stem_.size() + 1) + at;
        if (!failed_.empty() && failed_[key]) return false;
        const bool matched = MatchToken(token, at, reading);
        if (!matched && !failed_.empty()) failed_[key] = true;
        return matched;
    }

private:
    bool MatchToken(size_t index, size_t at, Reading& reading) {
        const Token& token = tokens_[index];
        // at never passes the stem's size, because every step advances only within rest.
        const std::string_view rest = stem_.substr(at);
        switch (token.kind) {
            case Token::Kind::kLiteral:
                return rest.size() >= token.literal.size() &&
                       EqualIgnoringAsciiCase(rest.substr(0, token.literal.size()),
                                              token.literal) &&
                       Match(index + 1, at + token.literal.size(), reading);
            case Token::Kind::kAnyText:
                // The shortest text first: the earliest date a name holds is its date.
                for (size_t length = 0; length <= rest.size(); ++length) {
                    // Each length is tried on a copy, so digits read along a path that later fails
                    // never reach the caller's reading.
                    Reading tried = reading;
                    if (Match(index + 1, at + length, tried)) {
                        reading = tried;
                        return true;
                    }
                }
                return false;
            case Token::Kind::kDigits: return MatchDigits(token, index, at, reading);
            case Token::Kind::kHalfDay: {
                const std::string_view words = token.literal;
                const size_t bar = words.find('|');
                for (HalfDay half : {HalfDay::kMorning, HalfDay::kAfternoon}) {
                    const std::string_view word =
                        half == HalfDay::kMorning ? words.substr(0, bar) : words.substr(bar + 1);
                    if (rest.size() < word.size() ||
                        !EqualIgnoringAsciiCase(rest.substr(0, word.size()), word))
                        continue;
                    Reading tried = reading;
                    tried.halfDay = half;
                    if (Match(index + 1, at + word.size(), tried)) {
                        reading = tried;
                        return true;
                    }
                }
                return false;
            }
        }
        return false;
    }

    // The digits of the fields take a whole run of digits of the name.
    bool MatchDigits(const Token& token, size_t index, size_t at, Reading& reading) {
        // A field may not start inside a longer number: with shape "*YYYYMMDD" over "x120240101",
        // the any-text length that ends after "x1" is refused here.
        if (at > 0 && IsDigit(stem_[at - 1])) return false;
        size_t run = 0;
        while (at + run < stem_.size() && IsDigit(stem_[at + run])) ++run;
        // run is the whole digit run from at, so a one-letter field takes "7" or "07", and
        // "YYYYMMDD" needs exactly 8 digits; 9 digits never match.
        const bool fits = token.oneOrTwoDigits ? run == 1 || run == 2 : run == token.places.size();
        if (!fits) return false;
        Reading tried = reading;
        for (size_t i = 0; i < run; ++i) {
            // Each digit shifts its field one decimal place, so 2, 0, 2, 4 build 2024. A '#' maps
            // to kIgnored, for which FieldOf gives null and the digit is dropped.
            const Field field = token.oneOrTwoDigits ? token.places.front() : token.places[i];
            if (int* number = FieldOf(field, tried.date))
                *number = *number * 10 + (stem_[at + i] - '0');
        }
        // The reading is written back only when the rest of the shape matched.
        if (!Match(index + 1, at + run, tried)) return false;
        reading = tried;
        return true;
    }

    static int* FieldOf(Field field, LocalDateTime& date) {
        switch (field) {
            case Field::kYear: return &date.year;
            case Field::kMonth: return &date.month;
            case Field::kDay: return &date.day;
            case Field::kHour: return &date.hour;
            case Field::kMinute: return &date.minute;
            case Field::kSecond: return &date.second;
            case Field::kIgnored: return nullptr;
        }
        return nullptr;
    }

    // A reference, so a Matcher must not outlive the tokens it was built on; Read uses it only as
    // a temporary.
    const std::vector<Token>& tokens_;
    std::string_view stem_;
    std::vector<bool> failed_;
};

namespace {

// The field of a date letter.
template <typename Field>
Field FieldOfLetter(char letter) {
    switch (letter) {
        case 'Y': return Field::kYear;
        case 'M': return Field::kMonth;
        case 'D': return Field::kDay;
        case 'h': return Field::kHour;
        case 'm': return Field::kMinute;
        case 's': return Field::kSecond;
        default: return Field::kIgnored;
    }
}

}  // namespace

// The same compile with the problem thrown away.
std::optional<NameDateShape> NameDateShape::Compile(std::string_view notation) {
    Problem problem;
    return Compile(notation, problem);
}

std::optional<NameDateShape> NameDateShape::Compile(std::string_view notation, Problem& problem) {
    std::vector<Token> tokens;
    // Appends to the last token when that is already a literal, so single characters and refused
    // date runs join into one literal.
    auto literal = [&tokens](std::string_view text) {
        if (tokens.empty() || tokens.back().kind != Token::Kind::kLiteral)
            tokens.push_back({Token::Kind::kLiteral, {}, {}});
        tokens.back().literal += text;
    };
    // A run of date letters as the places of its fields; nothing when it is no whole fields.
    auto places = [](std::string_view run, Token& token) {
        token = {Token::Kind::kDigits, {}, {}};
        if (run.size() == 1 && run[0] != 'Y' && run[0] != '#') {
            token.places.push_back(FieldOfLetter<Field>(run[0]));
            token.oneOrTwoDigits = true;
            return true;
        }
        for (size_t at = 0; at < run.size();) {
            size_t same = 1;
            while (at + same < run.size() && run[at + same] == run[at]) ++same;
            if (run[at] != '#' && same != WholeWidth(run[at])) return false;
            token.places.insert(token.places.end(), same, FieldOfLetter<Field>(run[at]));
            at += same;
        }
        return true;
    };
    for (size_t at = 0; at < notation.size();) {
        const std::string_view rest = notation.substr(at);
        // Half-day words are tried first at each position; otherwise the M of "AM" would start a
        // run of date letters.
        const auto half = std::find_if(std::begin(kHalfDayWords), std::end(kHalfDayWords),
                                       [rest](std::string_view w) { return rest.starts_with(w); });
        if (half != std::end(kHalfDayWords)) {
            tokens.push_back({Token::Kind::kHalfDay, std::string(*half), {}});
            at += half->size();
            continue;
        }
        // Neighbouring stars make one any-text token, so "**" is the same as "*" and counts once
        // toward the memo.
        if (notation[at] == '*') {
            if (tokens.empty() || tokens.back().kind != Token::Kind::kAnyText)
                tokens.push_back({Token::Kind::kAnyText, {}, {}});
            ++at;
            continue;
        }
        if (kDatePlaces.find(notation[at]) == std::string_view::npos) {
            literal(notation.substr(at, 1));
            ++at;
            continue;
        }
        size_t end = at;
        while (end < notation.size() && kDatePlaces.find(notation[end]) != std::string_view::npos)
            ++end;
        const std::string_view run = notation.substr(at, end - at);
        const bool hasLetter = run.find_first_not_of('#') != std::string_view::npos;
        const bool touched = (at > 0 && IsAsciiLetter(notation[at - 1])) ||
                             (end < notation.size() && IsAsciiLetter(notation[end]));
        Token token;
        // A run that is touched or is not whole fields becomes text as it stands.
        if ((hasLetter && touched) || !places(run, token))
            literal(run);
        else
            tokens.push_back(std::move(token));
        at = end;
    }

    // Indexed by Field's value. Neighbouring places of the same field count once, so "YYYY" counts
    // the year once, while "YYYY*YYYY" counts it twice and is refused.
    std::array<int, 7> fieldCounts{};
    size_t anyTexts = 0;
    for (const Token& token : tokens) {
        if (token.kind == Token::Kind::kAnyText) ++anyTexts;
        if (token.kind != Token::Kind::kDigits) continue;
        Field last = Field::kIgnored;
        for (Field field : token.places) {
            if (field != last && field != Field::kIgnored)
                ++fieldCounts[static_cast<size_t>(field)];
            last = field;
        }
    }
    // Year, month and day exactly once; hour, minute and second at most once.
    const bool fullDate = fieldCounts[0] == 1 && fieldCounts[1] == 1 && fieldCounts[2] == 1 &&
                          fieldCounts[3] <= 1 && fieldCounts[4] <= 1 && fieldCounts[5] <= 1;
    if (!fullDate) {
        problem = Problem::kNoFullDate;
        return std::nullopt;
    }
    problem = Problem::kNone;
    NameDateShape shape(std::move(tokens));
    // With at most one any-text token the walk never revisits a pair of token and offset, so the
    // table is only kept from two on.
    shape.needsMemo_ = anyTexts >= 2;
    return shape;
}

std::optional<LocalDateTime> NameDateShape::Read(std::string_view stem) const {
    Reading reading;
    if (!Matcher(tokens_, stem, needsMemo_).Match(0, 0, reading)) return std::nullopt;
    LocalDateTime& date = reading.date;
    // 12 AM gives 12 % 12 + 0 = 0, 12 PM gives 0 + 12 = 12, 3 PM gives 15; an hour of 0 or 13
    // becomes 24, outside 0 to 23, for the caller to refuse.
    if (reading.halfDay != HalfDay::kNone) {
        // 12 AM is midnight, 12 PM noon; an hour outside 1 to 12 is no time of such a clock.
        if (date.hour < 1 || date.hour > 12)
            date.hour = 24;
        else
            date.hour = date.hour % 12 + (reading.halfDay == HalfDay::kAfternoon ? 12 : 0);
    }
    return date;
}

}  // namespace sorvane
