#pragma once

#include <QString>

#include <cstdint>

#include "core/protocol/FlashDataMap.h"

// Key sequences of function kind 5: a key combination written as its names
// joined by "+" ("Shift+Ctrl+A"), or one consumer usage.
//
// A combination of n keys presses them in text order (events 0 to n-1) and
// releases them in reverse (event 2n-1-i releases key i); press and release
// of a key carry the same kind and code, every event the delay 10 ms.

// Every event of a key sequence waits this long.
constexpr uint32_t keySequenceEventDelay = 10;
// A combination holds at most this many keys: two events each fill the record.
constexpr int maxCombinationKeys = KeySequence::maxEvents / 2;

// The binding every key sequence is written with.
constexpr ButtonBinding keySequenceBinding{5, 0, 0};

// The parts of a combination text: split at every "+", nothing trimmed,
// empty parts kept (the empty text is one empty part).
int CombinationPartCount(const QString &text);

// record with events i and 2n-1-i filled for label (press and release);
// nothing else changes. A position that would reach past the record's last
// event, or lies outside 0..n-1, gives the record unchanged.
KeySequence KeyLabelToEvent(const QString &label, int position, int count, KeySequence record);

// The record of a combination text. A text of more than three parts (only
// product data can hold one) keeps its first three.
KeySequence ParseKeyCombination(const QString &text);

// The label of a stored combination: the names of its first eventCount / 2
// events joined by "+", reading no event past the record's sixth.
QString CombinationLabel(const KeySequence &record);

// The two-event record of the consumer usage (high << 8) | low.
KeySequence BuildConsumerSequence(uint8_t high, uint8_t low);
