#pragma once

#include <cstddef>
#include <cstdint>

// Turns the program's 10,460-byte image into the mouse's 6,912-byte flash
// dump and back (layout and fit rule in HIDUsb.h). Decode(Encode(image))
// gives the image back byte for byte whenever Encode accepts it.
class DumpCodec
{
public:
    // Bytes the image's records take in the dump's record area.
    static std::size_t RecordAreaBytes(const uint8_t *image);
    static bool Fits(const uint8_t *image);

    // Writes the whole dump; false (dump untouched) when the image does not fit.
    static bool Encode(const uint8_t *image, uint8_t *dump);
    // Writes the whole image; false when the record area is damaged, in
    // which case the records from the damaged one on are zero.
    static bool Decode(const uint8_t *dump, uint8_t *image);

    // The two light blocks as the mouse keeps them in its flash.
    static void EncodeDpiLed(const uint8_t *imageBytes, uint8_t *block);
    static void DecodeDpiLed(const uint8_t *block, uint8_t *imageBytes);
    static void EncodeMouseLight(const uint8_t *imageBytes, uint8_t *block);
    static void DecodeMouseLight(const uint8_t *block, uint8_t *imageBytes);

private:
    static std::size_t TrimmedLength(const uint8_t *record, std::size_t size);
    static const uint8_t *Record(const uint8_t *image, std::size_t index, std::size_t *size);
};
