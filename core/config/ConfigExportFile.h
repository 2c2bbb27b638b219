#pragma once

#include <QString>

#include "core/product/DpiConversion.h"
#include "core/protocol/FlashDataMap.h"

// The file the mouse's whole configuration is exported to and imported
// from: three blocks as QDataStream::writeBytes writes them (a 32-bit
// big-endian byte count, then the bytes): the tag "Revoz" and the model's
// sensor name, each zero-padded to 12 bytes, then the 10,460-byte image.
// The exported file is 10,496 bytes long.
namespace ConfigExportFile {

// The tag of both exported files, the configuration and a macro.
inline constexpr char fileTag[] = "Revoz";
// The tag and the sensor name each fill a block of this many bytes.
constexpr int nameBlockSize = 12;

// What a file is checked against: the opened model's product data.
struct Model
{
    QString sensor;        // Drive<N>/Sensor
    int maxDpiLevels = 0;  // Drive<N>/DPIMaxGrade (0 when missing)
    DpiRangeSet dpiRanges; // Drive<N>/DPIRange
};

// The model of Config.ini's group Drive<driveIndex + 1>. Its DPI levels are
// read with the sensor table the program read (SensorHeader.h), as the
// sensor page shows them.
Model ModelOfDrive(int driveIndex);

// Writes the file whole or not at all (FileSave): a failed write keeps an
// earlier file at the path unchanged, with a warning. sensor is cut to the 12 bytes of its block.
[[nodiscard]] bool Write(const QString &path, const QString &sensor, const FlashDataMap &image);

// The import's answer, as the program-wide importResult keeps it.
enum class ReadResult {
    Accepted = 0,
    Unreadable = 1, // missing, damaged, without the tag, or a value the program never gives
    OtherModel = 2, // another sensor's, or a DPI level count of 0 or above the model's
};

// Reads and checks the file; *out is written only when it is accepted. The
// tag and the sensor are told before the image is read, so a damaged file
// of another model is another model's. An image block longer than the image
// gives its first 10,460 bytes; a shorter one is damaged. Every refusal but
// a wrong tag or sensor is traced with its reason.
ReadResult Read(const QString &path, const Model &model, FlashDataMap *out);

// Empty when every field the program reads from the image holds a value the
// program gives it (the count of DPI levels aside, which is the model's);
// else the first field that does not, named with its value. A DPI level is
// one the DPI editor stores for a DPI inside the model's ranges. Every key
// sequence and macro record goes to the mouse, whether its button uses it or
// not: a used one is a record as the program writes it (zero past its name
// and its last event), an unused one that or all zero (the factory's, a
// factory reset's); the buttons that play a macro of one name play the same
// record. Other bytes the program does not read are not looked at.
QString ValueProblem(const FlashDataMap &image, const Model &model);

} // namespace ConfigExportFile
