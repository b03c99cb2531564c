#!/usr/bin/env bash
# Makes the dating fixtures in this folder (run here; needs ffmpeg, exiftool and python3, which
# the tests themselves do not). Made on Debian 12 with ffmpeg 5.1 and exiftool 12.57.
#
# takeout/   photos without a capture time of their own, each beside its Google Takeout JSON in
#            one of the forms Takeout names them, each JSON with its own photoTakenTime (10:00
#            UTC on the day given; the tests take it to local time as the program does):
#              IMG_1.JPG         IMG_1.JPG.json                                     2021-01-01
#              IMG_2.JPG         IMG_2.JPG.supplemental-metadata.json               2021-02-02
#              IMG_3(1).JPG      IMG_3.JPG(1).json                                  2021-03-03
#              a name of 47 characters: its "NAME.EXT.json" cut to 51 characters     2021-04-04
#              PXL_20230412_153012345.jpg: its supplemental name cut to 51          2021-05-05
# xmp/       scan_a.jpg with scan_a.xmp, the date as an attribute of rdf:Description (as
#            Lightroom writes it, with a zone); scan_b.jpg with scan_b.jpg.xmp, photoshop:
#            DateCreated as an element (as exiftool writes it); scan_c.jpg, which holds only
#            DateTimeDigitized (exiftool's CreateDate, as a scanner writes it), with scan_c.xmp
#            holding the date of the picture scanned.
# tiff/      tail-directory.tif: 1.1 MiB of image data, then its directories; damaged-entry.tif:
#            an entry of an unknown type (99) between Make and the EXIF sub-directory.
set -euo pipefail
cd "$(dirname "$0")"
rm -rf takeout xmp tiff
mkdir takeout xmp tiff
ff="ffmpeg -hide_banner -loglevel error -y"

# A JPEG without EXIF, as Takeout leaves many: ffmpeg writes a JFIF head only.
$ff -f lavfi -i color=c=0x3366cc:s=16x16 -frames:v 1 plain.jpg

takeout_json() {  # NAME SECONDS FILE
  cat > "$3" <<JSON
{
  "title": "$1",
  "description": "",
  "imageViews": "3",
  "creationTime": {"timestamp": "1700000000", "formatted": "Nov 14, 2023, 10:13:20 PM UTC"},
  "photoTakenTime": {"timestamp": "$2", "formatted": "sometime"},
  "geoData": {"latitude": 37.5665, "longitude": 126.978, "altitude": 0.0},
  "url": "https://photos.google.com/photo/x"
}
JSON
}
long="Screenshot_20201231-235959_Samsung Internet"
cp plain.jpg takeout/IMG_1.JPG
takeout_json IMG_1.JPG 1609495200 takeout/IMG_1.JPG.json                     # 2021-01-01 10:00 UTC
cp plain.jpg takeout/IMG_2.JPG
takeout_json IMG_2.JPG 1612260000 takeout/IMG_2.JPG.supplemental-metadata.json  # 2021-02-02 10:00
cp plain.jpg "takeout/IMG_3(1).JPG"
takeout_json "IMG_3(1).JPG" 1614765600 "takeout/IMG_3.JPG(1).json"            # 2021-03-03 10:00
# Takeout cuts a JSON's name, ".json" included, to 51 characters.
cut() { local name=$1; echo "${name:0:46}.json"; }
cp plain.jpg "takeout/$long.jpg"
takeout_json "$long.jpg" 1617530400 "takeout/$(cut "$long.jpg")"            # 2021-04-04 10:00
pxl=PXL_20230412_153012345.jpg
cp plain.jpg "takeout/$pxl"
takeout_json "$pxl" 1620208800 "takeout/$(cut "$pxl.supplemental-metadata")"  # 2021-05-05 10:00

cp plain.jpg xmp/scan_a.jpg
cat > xmp/scan_a.xmp <<'XMP'
<x:xmpmeta xmlns:x="adobe:ns:meta/" x:xmptk="Adobe XMP Core 7.0">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about=""
    xmlns:xmp="http://ns.adobe.com/xap/1.0/"
    xmlns:exif="http://ns.adobe.com/exif/1.0/"
    xmp:CreateDate="2024-06-01T08:00:00+09:00"
    exif:DateTimeOriginal="1987-07-15T14:20:00+09:00"/>
 </rdf:RDF>
</x:xmpmeta>
XMP
cp plain.jpg xmp/scan_b.jpg
exiftool -q -o xmp/scan_b.jpg.xmp -XMP-photoshop:DateCreated="1992:11:03 09:15:00" xmp/scan_b.jpg
cp plain.jpg xmp/scan_c.jpg
exiftool -q -overwrite_original -EXIF:CreateDate="2024:06:01 08:00:00" xmp/scan_c.jpg
exiftool -q -o xmp/scan_c.xmp -XMP-exif:DateTimeOriginal="1979:05:20 16:45:00" xmp/scan_c.jpg
rm plain.jpg

python3 - <<'PY'
import struct

def tiff(entries_ifd0, entries_exif, data_before_ifd):
    """A little-endian TIFF: header, image data, then IFD0 and the EXIF directory at the end."""
    out = bytearray(b"II*\0" + struct.pack("<I", 0))
    out += data_before_ifd
    def directory(at, entries, link_exif=None):
        values = bytearray()
        body = struct.pack("<H", len(entries))
        values_at = at + 2 + 12 * len(entries) + 4
        for tag, kind, count, value in entries:
            if isinstance(value, bytes) and len(value) > 4:
                body += struct.pack("<HHII", tag, kind, count, values_at + len(values))
                values += value
            elif isinstance(value, bytes):
                body += struct.pack("<HHI", tag, kind, count) + value.ljust(4, b"\0")
            else:
                body += struct.pack("<HHII", tag, kind, count, value)
        return body + struct.pack("<I", 0) + values
    ifd0_at = len(out)
    probe = directory(ifd0_at, entries_ifd0 + [(0x8769, 4, 1, 0)])
    exif_at = ifd0_at + len(probe)
    out += directory(ifd0_at, entries_ifd0 + [(0x8769, 4, 1, exif_at)])
    out += directory(exif_at, entries_exif)
    struct.pack_into("<I", out, 4, ifd0_at)
    return bytes(out)

make = (0x010F, 2, 6, b"Nikon\0")
model = (0x0110, 2, 11, b"NIKON D850\0")
taken = [(0x9003, 2, 20, b"2019:08:07 06:05:04\0"), (0x8827, 3, 1, 64)]
image = bytes(1100 * 1024)  # 1.1 MiB of image data before the directories
with open("tiff/tail-directory.tif", "wb") as f:
    f.write(tiff([make, model], taken, image))
unknown = (0x0131, 99, 1, 0)  # Software, of a type no standard has
with open("tiff/damaged-entry.tif", "wb") as f:
    f.write(tiff([make, unknown, model], taken, bytes(64)))
PY
