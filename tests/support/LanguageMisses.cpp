/*
 * Supplies the two hooks for failed language lookups: one fails the running test, the other lists
 * the key while an Expected lives. The list is shared by the whole process and guarded by a lock,
 * since lookups may come from several threads.
 */
#include "LanguageMisses.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QTest>
#include <QThread>

namespace LanguageMisses {
namespace {

QMutex expectedLock;
QStringList expectedKeys;

QString MissText(const LanguageTable &table, const QString &key)
{
    QString name = QStringLiteral("(a table of its own)");
    for (const QString &tableName : languageTextTables.TableNames()) {
        // Tables are told apart by address, so one that isn't registered keeps the placeholder
        // name.
        if (languageTextTables.FindTable(tableName) == &table)
            name = tableName;
    }
    return name + QLatin1Char(' ') + key;
}

void FailTheTest(const LanguageTable &table, const QString &key)
{
    const QByteArray message =
        "Looked up a language key that no language file has: " + MissText(table, key).toUtf8();
    const QCoreApplication *application = QCoreApplication::instance();
    const bool onTestThread = !application || QThread::currentThread() == application->thread();
    // A failure can be pinned only on a test function running on the application's thread;
    // elsewhere the process aborts with the message.
    if (onTestThread && QTest::currentTestFunction())
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    else
        qFatal("%s", message.constData());
}

void RecordExpected(const LanguageTable &table, const QString &key)
{
    const QString miss = MissText(table, key);
    QMutexLocker locker(&expectedLock);
    if (!expectedKeys.contains(miss))
        expectedKeys << miss;
}

} // namespace

void FailTests()
{
    SetLanguageMissHook(FailTheTest);
}

Expected::Expected()
{
    {
        // Emptied before the hook goes in, so that no key from an earlier Expected remains and no
        // new one is lost.
        QMutexLocker locker(&expectedLock);
        expectedKeys.clear();
    }
    previous = SetLanguageMissHook(RecordExpected);
}

Expected::~Expected()
{
    SetLanguageMissHook(previous);
}

QStringList Expected::Keys() const
{
    QMutexLocker locker(&expectedLock);
    return expectedKeys;
}

} // namespace LanguageMisses
