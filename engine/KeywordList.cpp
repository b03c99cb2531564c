/*
 * Keeps the one table of keywords, each with its typed text and the picker's description, in
 * picker order. From it, a compile-time array indexed by Keyword value lets KeywordText find a
 * keyword's text without searching. KeywordList hands the table out as it stands, and the
 * expansion asks KeywordText for each keyword in enum order.
 */
#include "engine/KeywordList.h"

#include <array>

namespace sorvane {
namespace {

using enum Keyword;

constexpr KeywordEntry kKeywords[] = {
    {Id, "{ID}", "디렉토리내의 파일 생성 순서에 따른 일련번호 ex, 0001"},
    {Date, "{date}", "'2017-06-25' 형태로 날짜를 삽입"},
    {DateDigits, "{DATE}", "'20170625' 형태로 날짜를 삽입"},
    {Time, "{time}", "'1620' 형태로 시간을 삽입"},
    {TimeKorean, "{TIME}", "'16시20분' 형태로 시간을 삽입"},
    {TimeDetail, "{timedetail}", "'162022' 형태로 시간을 삽입"},
    {TimeDetailKorean, "{TIMEDETAIL}", "'16시20분22초' 형태로 시간을 삽입"},
    {Year, "{year}", "'2017' 형태로 년도를 삽입"},
    {Month, "{month}", "'05' 형태로 월을 삽입"},
    {Day, "{day}", "'25' 형태로 일을 삽입"},
    {Weekday, "{weekday}", "요일을 '월','화'와 같은 형태로 삽입"},
    {Maker, "{maker}", "[촬영 정보] 카메라 제조사(Camera Maker) 전체를 삽입"},
    {Maker1, "{maker1}", "[촬영 정보] 카메라 제조사(Camera Maker) 첫번째 단어를 삽입"},
    {Maker2, "{maker2}", "[촬영 정보] 카메라 제조사(Camera Maker) 두번째 단어를 삽입"},
    {Model, "{model}", "[촬영 정보] 카메라 모델(Camera Model) 전체를 삽입"},
    {Model1, "{model1}", "[촬영 정보] 카메라 모델(Camera Model) 첫번째 단어를 삽입"},
    {Model2, "{model2}", "[촬영 정보] 카메라 모델(Camera Model) 두번째 단어를 삽입"},
    {FNumber, "{Fnum}", "[촬영 정보] 조리개값을 F2.8 과 같은 형태로 삽입"},
    {FocalLength, "{FLen}", "[촬영 정보] 초점거리를 200mm와 같은 형태로 삽입"},
    {Iso, "{ISO}", "[촬영 정보] ISO감도를 'ISO200'과 같은 형태로 삽입"},
};
// A keyword added to the enum without an entry here stops the build.
static_assert(std::size(kKeywords) == kKeywordCount);

// The texts by keyword, looked up once.
constexpr std::array<const char*, kKeywordCount> TextsByKeyword() {
    // {} starts every slot as nullptr. Each entry then fills the slot at its enum value: for
    // example, Date goes to 0 and Id to 19.
    std::array<const char*, kKeywordCount> texts{};
    for (const KeywordEntry& entry : kKeywords)
        texts[static_cast<size_t>(entry.keyword)] = entry.text;
    return texts;
}
// Built during compilation, so reordering from picker order to enum order costs nothing at run
// time.
constexpr std::array<const char*, kKeywordCount> kTextsByKeyword = TextsByKeyword();

}  // namespace

std::span<const KeywordEntry> KeywordList() { return kKeywords; }

// The keyword must be a listed enumerator, since the index is used without a range check.
const char* KeywordText(Keyword keyword) { return kTextsByKeyword[static_cast<size_t>(keyword)]; }

}  // namespace sorvane
