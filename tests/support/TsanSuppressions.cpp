// ThreadSanitizer cannot see the synchronisation inside the Qt libraries,
// which are not built with it (QThread::wait and QMutex use futexes
// directly). These entries silence only what follows from that: QtTest's
// watchdog thread being woken, joined and destroyed at the end of a run.
// Races in our own code stay reported. Linked into every test of a
// ThreadSanitizer build (tests/CMakeLists.txt).

extern "C" const char *__tsan_default_suppressions();

extern "C" const char *__tsan_default_suppressions()
{
    return "race:QWaitCondition::~QWaitCondition\n"
           "called_from_lib:libQt5Test.so.5\n";
}
