#include "metadata/VideoTags.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

#include "metadata/ByteCursor.h"
#include "platform/ByteOrder.h"
#include "metadata/FileWindow.h"
#include "metadata/IsoBoxReader.h"
#include "metadata/IsoDateText.h"

namespace sorvane {
namespace {

// Seconds from 1904-01-01, where QuickTime counts from, to 1970-01-01.
constexpr uint64_t kSeconds1904To1970 = 2082844800;
// Bytes of an Apple key's value worth reading: the longest text any tag keeps, with room.
constexpr size_t kMostValueBytes = 64;
// The type of a UTF-8 value in an ilst data box.
constexpr uint32_t kUtf8Value = 1;

enum class AppleKey { kOther, kCreationDate, kMake, kModel };

AppleKey KeyOfName(std::string_view name) {
    if (name == "com.apple.quicktime.creationdate") return AppleKey::kCreationDate;
    if (name == "com.apple.quicktime.make") return AppleKey::kMake;
    if (name == "com.apple.quicktime.model") return AppleKey::kModel;
    return AppleKey::kOther;
}

// Seconds since 1904 in UTC as local wall-clock time.
std::optional<std::string> LocalTimeOf1904Seconds(uint64_t seconds) {
    if (seconds == 0 || seconds < kSeconds1904To1970) return std::nullopt;
    const uint64_t unixSeconds = seconds - kSeconds1904To1970;
    if (unixSeconds > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    const auto time = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr || local.tm_year + 1900 > 9999) return std::nullopt;
    char text[64];
    std::snprintf(text, sizeof text, "%04d:%02d:%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// The capture values of one movie box (moov): the movie header, and Apple's keys in a meta box
// of moov or of its user data.
class MovieMetadata {
public:
    explicit MovieMetadata(ByteSource& file) : file_(file), boxes_(file) {}

    bool Read(VideoTags& tags) {
        IsoBox moov;
        if (!boxes_.Find(0, file_.Size(), FourCC("moov"), moov)) return false;
        // Damage inside the user data or a meta box only loses what lies there.
        const bool whole = boxes_.ForEachChild(moov, 0, [this](const IsoBox& box) {
            if (box.type == FourCC("mvhd")) ReadMovieHeader(box);
            if (box.type == FourCC("meta")) ReadMeta(box);
            if (box.type == FourCC("udta")) {
                boxes_.ForEachChild(box, 0, [this](const IsoBox& child) {
                    if (child.type == FourCC("meta")) ReadMeta(child);
                    return true;
                });
            }
            return true;
        });
        if (!whole) return false;
        tags.dateTime = keyTime_ ? *keyTime_ : headerTime_.value_or("");
        tags.make = make_;
        tags.model = model_;
        return true;
    }

private:
    // Version 0 holds 32-bit times, version 1 64-bit ones; the creation time comes first.
    void ReadMovieHeader(const IsoBox& mvhd) {
        const uint8_t* version = boxes_.Payload(mvhd, 1);
        if (version == nullptr) return;
        const size_t timeBytes = *version == 1 ? 8 : 4;
        const uint8_t* header = boxes_.Payload(mvhd, IsoBoxReader::kFullBoxHeader + timeBytes);
        if (header == nullptr) return;
        const uint64_t creation =
            BigEndian(header + IsoBoxReader::kFullBoxHeader, static_cast<int>(timeBytes));
        headerTime_ = LocalTimeOf1904Seconds(creation);
    }

    // QuickTime's meta box is a plain box whose first child is hdlr; ISO's is a full box,
    // with its version and flags before the children.
    void ReadMeta(const IsoBox& meta) {
        const uint8_t* start = boxes_.Payload(meta, 8);
        const uint64_t header = start != nullptr && BigEndian32(start + 4) == FourCC("hdlr")
                                    ? 0
                                    : IsoBoxReader::kFullBoxHeader;
        IsoBox keys, items;
        if (!boxes_.FindChild(meta, header, FourCC("keys"), keys) ||
            !boxes_.FindChild(meta, header, FourCC("ilst"), items)) {
            return;
        }
        ReadItems(items, ReadKeys(keys));
    }

    // The keys by their index in ilst (counting from 1).
    std::vector<AppleKey> ReadKeys(const IsoBox& keys) {
        std::vector<AppleKey> names;
        const uint8_t* payload = boxes_.WholePayload(keys);
        if (payload == nullptr) return names;
        ByteCursor cursor(payload, static_cast<size_t>(keys.PayloadSize()));
        cursor.Skip(IsoBoxReader::kFullBoxHeader);
        const uint32_t count = cursor.U32();
        for (uint32_t i = 0; i < count && boxes_.TakeStep(); ++i) {
            const uint32_t size = cursor.U32();
            cursor.Skip(4);  // the key's name space, "mdta"
            const uint8_t* name = size < 8 ? nullptr : cursor.Bytes(size - 8);
            if (name == nullptr) break;
            names.push_back(KeyOfName({reinterpret_cast<const char*>(name), size - 8}));
        }
        return names;
    }

    void ReadItems(const IsoBox& items, const std::vector<AppleKey>& keys) {
        boxes_.ForEachChild(items, 0, [&](const IsoBox& item) {
            const uint32_t index = item.type;
            if (index == 0 || index > keys.size() || keys[index - 1] == AppleKey::kOther) {
                return true;
            }
            const std::optional<std::string> text = ItemText(item);
            if (!text) return true;
            switch (keys[index - 1]) {
                case AppleKey::kCreationDate:
                    keyTime_ = ExifTextOfIsoDate(*text, IsoDateParts::kTimeOnly);
                    break;
                case AppleKey::kMake: make_ = *text; break;
                case AppleKey::kModel: model_ = *text; break;
                case AppleKey::kOther: break;
            }
            return true;
        });
    }

    // The UTF-8 text of an item's data box: its type, its locale, then the value.
    std::optional<std::string> ItemText(const IsoBox& item) {
        constexpr size_t kDataHeader = 8;
        IsoBox data;
        if (!boxes_.FindChild(item, 0, FourCC("data"), data)) return std::nullopt;
        const auto size = static_cast<size_t>(
            std::min<uint64_t>(data.PayloadSize(), kDataHeader + kMostValueBytes));
        const uint8_t* value = size <= kDataHeader ? nullptr : boxes_.Payload(data, size);
        if (value == nullptr || (BigEndian32(value) & 0x00FFFFFF) != kUtf8Value) {
            return std::nullopt;
        }
        return std::string(reinterpret_cast<const char*>(value) + kDataHeader, size - kDataHeader);
    }

    ByteSource& file_;
    IsoBoxReader boxes_;
    std::optional<std::string> headerTime_;
    std::optional<std::string> keyTime_;
    std::string make_;
    std::string model_;
};

}  // namespace

bool ReadVideoTags(ByteSource& file, VideoTags& tags) { return MovieMetadata(file).Read(tags); }

}  // namespace sorvane
