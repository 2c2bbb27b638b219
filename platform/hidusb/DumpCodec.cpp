/*
 * Converts settings between the image, where each record has a fixed place and size, and the
 * mouse's dump, where records are packed one behind another. Encode and Decode walk the same
 * blocks in the same order: general bytes, DPI levels, lights, bindings, then the records. A
 * packed record is a length and its bytes without trailing zeros, so its place depends on all
 * records before it. Both directions share GeneralDumpOffset and Record, so a layout change there
 * reaches both; the light blocks have paired functions that must be changed together.
 */
#include "DumpCodec.h"

#include "FlashLayout.h"

#include <cstring>

using namespace FlashLayout;

namespace {

// Image bytes 0x02 and 0x04 trade places in the general block, which puts
// the current DPI level at the address its one-byte read uses.
std::size_t GeneralDumpOffset(std::size_t imageOffset)
{
    if (imageOffset == imageCurrentDpiLevel)
        return dumpCurrentDpiLevel;
    if (imageOffset == imageFastClick)
        return imageCurrentDpiLevel;
    return imageOffset;
}

} // namespace

// Zeros inside a record count: 05 00 07 00 00 has length 3. An all-zero record has length 0.
std::size_t DumpCodec::TrimmedLength(const uint8_t *record, std::size_t size)
{
    while (size > 0 && record[size - 1] == 0)
        --size;
    return size;
}

// Numbers the records as the dump orders them: first a key sequence for each button, then the
// macros, so index buttonCount is the first macro.
const uint8_t *DumpCodec::Record(const uint8_t *image, std::size_t index, std::size_t *size)
{
    if (index < buttonCount) {
        *size = keySequenceSize;
        return image + imageKeySequences + index * keySequenceSize;
    }
    *size = macroRecordSize;
    return image + imageMacroRecords + (index - buttonCount) * macroRecordSize;
}

std::size_t DumpCodec::RecordAreaBytes(const uint8_t *image)
{
    std::size_t total = 0;
    for (std::size_t i = 0; i < recordCount; ++i) {
        std::size_t size = 0;
        const uint8_t *record = Record(image, i, &size);
        // An empty record still costs its length field.
        total += recordLengthSize + TrimmedLength(record, size);
    }
    return total;
}

bool DumpCodec::Fits(const uint8_t *image)
{
    return RecordAreaBytes(image) <= dumpRecordAreaSize;
}

// Moves the on byte from last to first; DecodeDpiLed must undo exactly this order.
void DumpCodec::EncodeDpiLed(const uint8_t *imageBytes, uint8_t *block)
{
    block[0] = imageBytes[3]; // on
    block[1] = imageBytes[0]; // mode
    block[2] = imageBytes[1]; // brightness
    block[3] = imageBytes[2]; // speed
}

void DumpCodec::DecodeDpiLed(const uint8_t *block, uint8_t *imageBytes)
{
    imageBytes[0] = block[1];
    imageBytes[1] = block[2];
    imageBytes[2] = block[3];
    imageBytes[3] = block[0];
}

void DumpCodec::EncodeMouseLight(const uint8_t *imageBytes, uint8_t *block)
{
    block[0] = imageBytes[6]; // on
    block[1] = imageBytes[0]; // mode
    block[2] = imageBytes[1]; // red
    block[3] = imageBytes[2]; // green
    block[4] = imageBytes[3]; // blue
    // Brightness and speed also trade places here, besides the on byte moving to the front.
    block[5] = imageBytes[5]; // brightness
    block[6] = imageBytes[4]; // speed
}

void DumpCodec::DecodeMouseLight(const uint8_t *block, uint8_t *imageBytes)
{
    imageBytes[0] = block[1];
    imageBytes[1] = block[2];
    imageBytes[2] = block[3];
    imageBytes[3] = block[4];
    imageBytes[4] = block[6];
    imageBytes[5] = block[5];
    imageBytes[6] = block[0];
}

bool DumpCodec::Encode(const uint8_t *image, uint8_t *dump)
{
    // The loop below writes records without checking bounds, so this test must come first. It also
    // leaves dump untouched on refusal.
    if (!Fits(image))
        return false;
    std::memset(dump, 0, dumpSize);
    for (std::size_t i = 0; i < imageGeneralSize; ++i)
        dump[GeneralDumpOffset(i)] = image[i];
    std::memcpy(dump + dumpDpiLevels, image + imageDpiLevels, dpiLevelsSize);
    EncodeDpiLed(image + imageDpiLed, dump + dumpDpiLed);
    EncodeMouseLight(image + imageMouseLight, dump + dumpMouseLight);
    std::memcpy(dump + dumpBindings, image + imageBindings, bindingsSize);
    dump[dumpSpare9B] = image[imageSpare9B];

    std::size_t at = dumpRecordArea;
    for (std::size_t i = 0; i < recordCount; ++i) {
        std::size_t size = 0;
        const uint8_t *record = Record(image, i, &size);
        const std::size_t length = TrimmedLength(record, size);
        // Low byte first: a length of 300 would be stored as 2C 01.
        dump[at] = uint8_t(length & 0xFF);
        dump[at + 1] = uint8_t(length >> 8);
        std::memcpy(dump + at + recordLengthSize, record, length);
        at += recordLengthSize + length;
    }
    return true;
}

bool DumpCodec::Decode(const uint8_t *dump, uint8_t *image)
{
    // Clearing the image restores the trailing zeros Encode cut off, as only the stored bytes are
    // copied below.
    std::memset(image, 0, imageSize);
    for (std::size_t i = 0; i < imageGeneralSize; ++i)
        image[i] = dump[GeneralDumpOffset(i)];
    std::memcpy(image + imageDpiLevels, dump + dumpDpiLevels, dpiLevelsSize);
    DecodeDpiLed(dump + dumpDpiLed, image + imageDpiLed);
    DecodeMouseLight(dump + dumpMouseLight, image + imageMouseLight);
    std::memcpy(image + imageBindings, dump + dumpBindings, bindingsSize);
    image[imageSpare9B] = dump[dumpSpare9B];

    std::size_t at = dumpRecordArea;
    for (std::size_t i = 0; i < recordCount; ++i) {
        std::size_t size = 0;
        // Record returns a const pointer for Encode's sake; the image is writable here, so the
        // cast is sound.
        uint8_t *record = const_cast<uint8_t *>(Record(image, i, &size));
        // The length field itself must lie inside the dump before it is read.
        if (at + recordLengthSize > dumpSize)
            return false;
        const std::size_t length = std::size_t(dump[at]) | (std::size_t(dump[at + 1]) << 8);
        // A length from the dump may be anything: one above the record's size would run into the
        // next record, one past the dump's end would read beyond it. Records decoded before stay
        // in the image.
        if (length > size || at + recordLengthSize + length > dumpSize)
            return false;
        std::memcpy(record, dump + at + recordLengthSize, length);
        at += recordLengthSize + length;
    }
    return true;
}
