#pragma once

#include "widgets/ModalRunner.h"

// How the test build of the program, started by a process test, answers its
// dialogs: with VELTRANE_MODAL_REPORT naming a file, each dialog is answered
// and one JSON line is appended to the file: {"dialog": <object name>,
// "text": <DialogText>, "answer": <code>, "closedItself": <bool>}. With
// VELTRANE_MODAL_CLICK naming a button, that button of the dialog is clicked;
// a dialog still open afterwards (or without such a button) is closed with
// VELTRANE_MODAL_ANSWER (0 when unset), the reported answer.
//
// Empty when VELTRANE_MODAL_REPORT is not set.
ModalRunner::Answerer EnvironmentAnswerer();
