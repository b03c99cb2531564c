#pragma once

#include <cstdint>

namespace sorvane {

// Everything the reader learns about one photo or video file. Texts are fixed-size,
// zero-terminated byte strings taken as they stand; the record starts zero-filled.
struct PhotoInfo {
    char exifVersion[4 + 1] = {};
    char make[31 + 1] = {};
    char model[39 + 1] = {};
    char dateTimeOriginal[19 + 1] = {};
    char dateTimeDigitized[19 + 1] = {};
    int32_t imageHeight = 0;
    int32_t imageWidth = 0;
    int32_t orientation = 0;
    int32_t isColor = 0;
    int32_t frameMarker = 0;
    int32_t flashFired = 0;
    float focalLength = 0;
    float exposureTime = 0;
    float fNumber = 0;
    float subjectDistance = 0;
    float sensorWidth = 0;
    float exposureBias = 0;
    int32_t lightSource = 0;
    int32_t meteringMode = 0;
    int32_t exposureProgram = 0;
    int32_t isoSpeed = 0;
    int32_t compressedBitsPerPixel = 0;
    float focalPlaneXResolution = 0;
    float focalPlaneYResolution = 0;
    float focalPlaneUnitInches = 0;
    float xResolution = 0;
    float yResolution = 0;
    float resolutionUnitInches = 0;
    float brightness = 0;
    // First byte of the embedded thumbnail inside the reader's retained EXIF section.
    const uint8_t* thumbnailOffset = nullptr;
    uint32_t thumbnailLength = 0;
    bool hasExif = false;
};

}  // namespace sorvane
