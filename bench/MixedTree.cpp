#include "bench/MixedTree.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "metadata/ExifTags.h"

namespace sorvane::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kFilesPerFolder = 100;
// One file in so many has a sidecar beside it, and one of so many of those no capture time of
// its own.
constexpr int kSidecarEvery = 10;
constexpr size_t kMiB = 1024 * 1024;

std::string Big(uint64_t value, int count) {
    std::string bytes(count, '\0');
    for (int i = 0; i < count; ++i) bytes[count - 1 - i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

std::string Little(uint64_t value, int count) {
    std::string bytes = Big(value, count);
    return {bytes.rbegin(), bytes.rend()};
}

std::string Box(const std::string& type, const std::string& payload) {
    return Big(8 + payload.size(), 4) + type + payload;
}

std::string FullBox(const std::string& type, const std::string& payload) {
    return Box(type, std::string(4, '\0') + payload);
}

// A little-endian TIFF block as a camera writes it: IFD0 with make, model and the link to the
// EXIF directory, which holds the shooting values; a maker note of makerNoteBytes sits in
// between, as in a RAW file.
std::string CameraTiff(const std::string& make, const std::string& model,
                       const std::string& dateTime, size_t makerNoteBytes = 0) {
    struct Entry {
        uint16_t tag, format;
        std::string value;  // as it is stored, inline when it fits in four bytes
    };
    auto directory = [](uint32_t at, const std::vector<Entry>& entries, std::string& data) {
        const uint32_t valuesAt = at + 2 + 12 * static_cast<uint32_t>(entries.size()) + 4;
        std::string bytes = Little(entries.size(), 2);
        for (const Entry& entry : entries) {
            const uint32_t elementSize = entry.format == 5   ? 8
                                         : entry.format == 4 ? 4
                                         : entry.format == 3 ? 2
                                                             : 1;
            bytes += Little(entry.tag, 2) + Little(entry.format, 2) +
                     Little(entry.value.size() / elementSize, 4);
            if (entry.value.size() <= 4) {
                bytes += entry.value + std::string(4 - entry.value.size(), '\0');
            } else {
                bytes += Little(valuesAt + data.size(), 4);
                data += entry.value;
            }
        }
        return bytes + Little(0, 4);
    };
    std::string ifd0Data;
    const std::string ifd0Probe = directory(8,
                                            {{exif::kMake, exif::kAscii, make + '\0'},
                                             {exif::kModel, exif::kAscii, model + '\0'},
                                             {exif::kExifDirectory, exif::kLong, Little(0, 4)}},
                                            ifd0Data);
    const uint32_t exifAt = static_cast<uint32_t>(8 + ifd0Probe.size() + ifd0Data.size());
    ifd0Data.clear();
    const std::string ifd0 = directory(8,
                                       {{exif::kMake, exif::kAscii, make + '\0'},
                                        {exif::kModel, exif::kAscii, model + '\0'},
                                        {exif::kExifDirectory, exif::kLong, Little(exifAt, 4)}},
                                       ifd0Data);
    std::string exifData;
    const std::string exif =
        directory(exifAt,
                  {{exif::kFNumber, exif::kRational, Little(18, 4) + Little(10, 4)},
                   {exif::kIsoSpeedRatings, exif::kShort, Little(200, 2)},
                   {exif::kDateTimeOriginal, exif::kAscii, dateTime + '\0'},
                   {exif::kFocalLength, exif::kRational, Little(26, 4) + Little(1, 4)},
                   {exif::kMakerNote, exif::kUndefined, std::string(makerNoteBytes, 'm')}},
                  exifData);
    return "II" + Little(42, 2) + Little(8, 4) + ifd0 + ifd0Data + exif + exifData;
}

std::string Filler(size_t bytes) { return std::string(bytes, '\x5A'); }

// A camera's head: EXIF with a 12 KiB thumbnail (as an APP1 payload), an ICC profile, the tables,
// about 17 KiB in all; a JPG that lost its EXIF block on the way (an export, a messenger) has the
// rest of it.
std::string JpegHead(bool withExif) {
    const std::string exif =
        "Exif" + std::string(2, '\0') + CameraTiff("Canon", "Canon EOS R5", "2022:03:04 05:06:07");
    auto section = [](char marker, const std::string& payload) {
        return std::string("\xFF") + marker + Big(payload.size() + 2, 2) + payload;
    };
    return "\xFF\xD8" + (withExif ? section('\xE1', exif + Filler(12 * 1024)) : "") +
           section('\xE2', "ICC_PROFILE" + Filler(3 * 1024)) + section('\xDB', Filler(130)) +
           section('\xC0', std::string("\x08\x0F\xA0\x17\x70\x03", 6) + Filler(9)) +
           section('\xC4', Filler(400)) + section('\xDA', Filler(10)) + Filler(3 * kMiB) +
           "\xFF\xD9";
}

std::string Jpeg() { return JpegHead(true); }
std::string JpegWithoutExif() { return JpegHead(false); }

// A Google Takeout JSON as Takeout writes one beside each photo, and an XMP sidecar as a photo
// editor writes one, each with the photo's capture time.
std::string TakeoutJson() {
    return R"({
  "title": "photo.jpg",
  "description": "",
  "imageViews": "12",
  "creationTime": {"timestamp": "1700000000", "formatted": "Nov 14, 2023, 10:13:20 PM UTC"},
  "photoTakenTime": {"timestamp": "1646370367", "formatted": "Mar 4, 2022, 5:06:07 AM UTC"},
  "geoData": {"latitude": 37.5665, "longitude": 126.978, "altitude": 38.0,
              "latitudeSpan": 0.0, "longitudeSpan": 0.0},
  "googlePhotosOrigin": {"mobileUpload": {"deviceType": "ANDROID_PHONE"}}
})";
}

std::string Xmp() {
    return R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/" x:xmptk="Adobe XMP Core 7.0">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about="" xmlns:xmp="http://ns.adobe.com/xap/1.0/"
    xmlns:exif="http://ns.adobe.com/exif/1.0/" xmlns:crs="http://ns.adobe.com/camera-raw-settings/1.0/"
    xmp:CreatorTool="Adobe Lightroom" xmp:Rating="3"
    exif:DateTimeOriginal="2022-03-04T05:06:07+09:00"
    crs:Exposure2012="+0.35" crs:Contrast2012="+12" crs:Highlights2012="-40"/>
 </rdf:RDF>
</x:xmpmeta>
<?xpacket end="w"?>)";
}

// As a phone writes it: the image items and the Exif item in mdat after a meta box of some
// kilobytes, the Exif item first.
std::string Heic() {
    const std::string item = Big(6, 4) + "Exif" + std::string(2, '\0') +
                             CameraTiff("Apple", "iPhone 13 Pro", "2022:02:16 12:55:41");
    auto infe = [](uint16_t id, const std::string& type) {
        return Box("infe", std::string("\x02\0\0\0", 4) + Big(id, 2) + Big(0, 2) + type + '\0');
    };
    std::string items = infe(1, "hvc1");
    for (uint16_t id = 2; id < 50; ++id) items += infe(id, "hvc1");
    items += infe(50, "Exif");
    auto meta = [&](uint32_t mdatPayload) {
        std::string locations;
        for (uint16_t id = 1; id < 50; ++id) {
            locations += Big(id, 2) + Big(0, 2) + Big(1, 2) +
                         Big(mdatPayload + item.size() + (id - 1) * 40000, 4) + Big(40000, 4);
        }
        locations += Big(50, 2) + Big(0, 2) + Big(1, 2) + Big(mdatPayload, 4) + Big(item.size(), 4);
        return FullBox("meta",
                       FullBox("hdlr", Big(0, 4) + "pict" + std::string(13, '\0')) +
                           FullBox("iinf", Big(50, 2) + items) +
                           FullBox("iloc", std::string("\x44\0", 2) + Big(50, 2) + locations) +
                           Box("iprp", Filler(1500)));
    };
    const std::string ftyp = Box("ftyp", "heic" + Big(0, 4) + "mif1heic");
    const uint32_t mdatPayload = static_cast<uint32_t>(ftyp.size() + meta(0).size() + 8);
    return ftyp + meta(mdatPayload) + Box("mdat", item + Filler(49 * 40000));
}

// A NEF-like RAW: the directories at the start, a maker note of 30 KiB, 20 MiB of sensor data.
std::string Raw() {
    return CameraTiff("NIKON CORPORATION", "NIKON D850", "2018:09:10 11:12:13", 30 * 1024) +
           Filler(20 * kMiB);
}

// As a phone writes a video: moov after the media data, with two tracks' sample tables and
// Apple's keys at its end.
std::string Mp4() {
    const std::string mvhd = FullBox("mvhd", Big(3738393600u, 4) + Big(3738393600u, 4) +
                                                 Big(600, 4) + Big(6000, 4) + Filler(80));
    const std::string keys =
        FullBox("keys", Big(1, 4) + Big(8 + 32, 4) + "mdta" + "com.apple.quicktime.creationdate");
    const std::string ilst = Box(
        "ilst", Box(Big(1, 4), Box("data", Big(1, 4) + Big(0, 4) + "2022-02-16T12:55:41+0900")));
    const std::string meta = Box("meta", FullBox("hdlr", "mdta" + Filler(16)) + keys + ilst);
    const std::string moov =
        Box("moov", mvhd + Box("trak", Filler(40000)) + Box("trak", Filler(30000)) + meta);
    return Box("ftyp", "qt  " + Big(0, 4) + "qt  ") + Box("wide", "") +
           Box("mdat", Filler(8 * kMiB)) + moov;
}

// A screenshot-like PNG: the eXIf chunk before the image data.
std::string Png() {
    auto chunk = [](const std::string& type, const std::string& data) {
        return Big(data.size(), 4) + type + data + Big(0, 4);
    };
    return "\x89PNG\r\n\x1A\n" + chunk("IHDR", Filler(13)) +
           chunk("eXIf", CameraTiff("Google", "Pixel 7", "2017:01:02 03:04:05")) +
           chunk("IDAT", Filler(kMiB)) + chunk("IEND", "");
}

struct BaseFile {
    const char* name;
    ContainerKind kind;
    std::string (*bytes)();
};

const BaseFile kBaseFiles[] = {
    {"photo.jpg", ContainerKind::kJpeg, Jpeg}, {"photo.heic", ContainerKind::kHeif, Heic},
    {"photo.nef", ContainerKind::kTiff, Raw},  {"clip.mp4", ContainerKind::kVideo, Mp4},
    {"screen.png", ContainerKind::kPng, Png},
};
// The files that stand in for some of those above, or beside them: a JPG without a capture time,
// a Takeout JSON and an XMP sidecar.
const BaseFile kUndated = {"undated.jpg", ContainerKind::kJpeg, JpegWithoutExif};
const BaseFile kTakeoutJson = {"takeout.json", ContainerKind::kUnknown, TakeoutJson};
const BaseFile kXmp = {"sidecar.xmp", ContainerKind::kUnknown, Xmp};

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

std::vector<TreeFile> BuildMixedTree(const std::string& folder, int fileCount) {
    const std::string baseFolder = folder + "/base";
    fs::create_directories(baseFolder);
    for (const BaseFile* base : {&kBaseFiles[0], &kBaseFiles[1], &kBaseFiles[2], &kBaseFiles[3],
                                 &kBaseFiles[4], &kUndated, &kTakeoutJson, &kXmp})
        Write(baseFolder + "/" + base->name, base->bytes());
    std::vector<TreeFile> files;
    files.reserve(static_cast<size_t>(fileCount + fileCount / 10));
    auto add = [&](const BaseFile& base, const std::string& path) {
        if (link((baseFolder + "/" + base.name).c_str(), path.c_str()) != 0) {
            throw std::runtime_error("cannot link " + path);
        }
        files.push_back({path, base.kind});
    };
    constexpr int kKinds = static_cast<int>(std::size(kBaseFiles));
    for (int i = 0; i < fileCount; ++i) {
        const bool withSidecar = i % kSidecarEvery == kSidecarEvery - 1;
        const bool undated =
            i % (kSidecarEvery * kSidecarEvery) == kSidecarEvery * kSidecarEvery - 1;
        const BaseFile& base = undated ? kUndated : kBaseFiles[i % kKinds];
        const std::string subFolder = folder + "/" + std::to_string(i / kFilesPerFolder);
        if (i % kFilesPerFolder == 0) fs::create_directories(subFolder);
        const std::string stem = subFolder + "/" + std::to_string(i) + "_";
        const std::string name = base.name;
        add(base, stem + name);
        if (!withSidecar) continue;
        // Takeout's JSON and an editor's XMP by turns, among the undated JPGs too.
        if ((i / kSidecarEvery + i / (kSidecarEvery * kSidecarEvery)) % 2 == 0)
            add(kTakeoutJson, stem + name + ".supplemental-metadata.json");
        else
            add(kXmp, stem + name.substr(0, name.rfind('.')) + ".xmp");
    }
    return files;
}

}  // namespace sorvane::bench
