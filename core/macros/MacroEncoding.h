#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/protocol/FlashDataMap.h"

// A macro reaches the mouse as a MacroRecord: key events, each with the time
// to wait after it. The macro page holds a macro as event-list rows, the
// macro folder as lines of a text file; both are read into the one form
// below first, and one encoder builds the record from it, so a macro gives
// the same record whichever road it takes.
struct MacroStep
{
    enum Kind { Key, Delay };
    Kind kind = Key;
    QString text;                    // Key: the display name; Delay: as written
    uint8_t action = EventPress;     // Key only: MacroEventAction
    quint32 delay = 0;               // Delay only: ms
};
using MacroStepList = QVector<MacroStep>;

// One row of the macro page's event list: its text and item type.
struct MacroRow
{
    QString text;
    int type = 0; // 1 a released key, 0 anything else
};
using MacroRowList = QVector<MacroRow>;

namespace MacroEncoding {

// The cycle line's values: a repeat count, or one of the three modes that
// repeat until the button says stop.
constexpr int smallestRepeatCount = 1;
constexpr int largestRepeatCount = 250;
constexpr int untilPressedAgainCycle = 253;
constexpr int untilReleasedCycle = 254;
constexpr int untilAnyPressedCycle = 255;

// A repeat count or one of the three modes.
bool IsCycleValue(int value);

// The repeat count a new macro starts with; it also stands for any cycle
// value the page cannot show.
constexpr int newMacroRepeatCount = 1;

// The one reading of a cycle value, the macro page's: what the page shows is
// what a button holding the macro gets. A cycle value stays; any other
// (251, 300, -1) is newMacroRepeatCount.
int CycleOfValue(int value);

// The cycle value of a macro file's first line: its first blank-separated
// part read as a decimal number, blanks and the line end around it ignored,
// through CycleOfValue; a line without a number ("abc", blank) gives
// newMacroRepeatCount too.
int CycleOfLine(const QString &line);

// The longest wait after one event of a macro record: a day. The delay
// entry offers up to 65,535 ms, but a recording measures its pauses as they
// come and delays in a row add up; a longer wait is held at this one, and an
// imported configuration holding more is refused.
constexpr quint32 longestEventWaitMs = 24u * 60 * 60 * 1000;

// The action field of a key line in a macro file.
inline constexpr char pressField[] = "0";
inline constexpr char releaseField[] = "1";

// A row of the event list is a delay when its text contains "ms".
bool IsDelayText(const QString &text);

// The milliseconds of a delay text: the text with every "ms" removed, read
// as a decimal number; 0 when that is no number.
quint32 DelayOfText(const QString &text);

// One row of the event list: a text containing "ms" is a delay; any other is
// a key, released for item type 1 and pressed for any other type.
MacroStep StepOfItem(const QString &text, int itemType);
MacroStepList StepsOfRows(const MacroRowList &rows);

// A row that came from outside the program (an imported file), taken as a
// step only when it is a row the page itself makes: a key the key table
// names, or a delay of decimal digits followed by "ms" (a line end, even a
// last one, makes it neither). False, with *step untouched, for any other.
bool StepOfOutsideRow(const MacroRow &row, MacroStep *step);

// The cycle line's value of a text from outside: 1 to 250, 253, 254 or 255
// in decimal digits alone; -1 for any other text.
int CycleValueOfText(const QString &text);

// The event lines of a macro text file for steps, without line ends: a key
// is its code text, kind digit and action ("0" press, "1" release), or the
// action alone for a name the key table lacks; a delay is its milliseconds
// and "ms". Only what the steps hold reaches the file, never a row's text.
QStringList FileLines(const MacroStepList &steps);

// The name as the record holds it: every U+0000 removed, UTF-8, at most 30
// bytes, cut before the first character that would not fit whole.
QByteArray NameBytes(const QString &name);

// The record of a macro. Steps are read by content: a key fills the next
// event; a delay adds to the wait of the event before it (delays in a row
// add up to at most longestEventWaitMs, a delay before the first key is
// dropped). When a delay follows the last key, one all-zero event ends the
// record. At most 70 events: keys beyond them, and delays after such keys,
// are dropped. Every byte the record does not use is zero.
MacroRecord Encode(const QString &name, const MacroStepList &steps);

// The event rows of a macro text file (everything after its cycle line),
// each line as read with its line end: what the macro page shows and, read
// as steps, what the mouse gets. A line of three blank-separated parts is a
// key row (code text, kind, action) when its action is "0" (pressed) or "1"
// (released) followed by the line end; a line of one part holding "ms" is a
// delay row; every other line is skipped, the rest of the file still read.
MacroRowList RowsOfFileLines(const QStringList &lines);

// The key events among the steps: a record holds at most
// MacroRecord::maxEvents of them, and a macro with more does not fit.
int KeyEventCount(const MacroStepList &steps);

// Whether every byte of the event is zero: the event Encode adds after a
// wait that follows the last key, which plays nothing.
bool IsEmptyEvent(const MacroEvent &event);

// The event-list rows of a record, as the macro page shows a macro: a key
// row per event (released for a release), and between two events a delay
// row with the wait after the earlier one. The last event's wait gets no
// row. An all-zero last event, which Encode adds after a wait that follows
// the last key, gets no row: the wait before it is the last row. At most
// MacroRecord::maxEvents events are read.
MacroRowList RowsOfRecord(const MacroRecord &record);

} // namespace MacroEncoding

// The macro file <macro folder>/<name>.ini, read once for a button: the
// record sent, whether the macro fits it and the cycle value all speak of
// the same file, whatever is saved meanwhile.
struct MacroFileRead
{
    // False, and the record all zero, while device writes are not enabled,
    // for a name MacroNames refuses, and for a file that is missing or
    // cannot be read. A file without key events gives one all-zero event.
    bool found = false;
    MacroRecord record;
    // Whether the key events fit one record; true for a file that cannot be
    // read (there is nothing to cut short). Told whether device writes are
    // enabled or not: a read of the mouse must not put a shorter record
    // over a longer file.
    bool fitsRecord = true;
    // An empty file: a macro never saved, which plays nothing.
    bool empty = false;
    // The cycle value of the first line (CycleOfLine), as the macro page
    // shows it; for an empty file the count a new macro starts with
    // (newMacroRepeatCount); 0 when the file is not found.
    int cycle = 0;
};
MacroFileRead ReadMacroFile(const QString &name);

// The same whether device writes are enabled or not: what the file would
// give a button, for comparing it with what a button holds.
MacroFileRead ReadMacroFileAsSent(const QString &name);

// The cycle value a button holding the macro gets, as ReadMacroFile gives
// it (whether device writes are enabled or not): the first line's, through
// MacroEncoding::CycleOfLine, newMacroRepeatCount for an empty file; 0 when
// the file is missing or unreadable.
int ReadMacroCycle(const QString &name);

// The lines of a macro file's text, each with its line end, as the reader
// takes them from the file (device open in text mode).
QStringList MacroFileLines(QIODevice &device);

// What a macro file of those lines (MacroFileLines) gives a button holding
// the macro of name, whether device writes are enabled or not.
MacroFileRead MacroFileOfLines(const QString &name, QStringList lines);

// The lines of the macro file <macro folder>/<name>.ini, each as read in
// text mode with its line end, appended to lines; false for a name
// MacroNames refuses and a file that is missing or cannot be read.
bool ReadMacroFileLines(const QString &name, QStringList &lines);
