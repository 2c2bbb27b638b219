/*
 * Checks how the user, picture and program folders are derived from the home folder, a folder set
 * by hand and the application's own folder.
 */
#include <QTest>

#include "SandboxHome.h"
#include "core/files/AppPaths.h"

class TestAppPaths : public QObject
{
    Q_OBJECT

private slots:
    void userDirFollowsHome()
    {
        SandboxHome home;
        QCOMPARE(AppPaths::UserDir(), home.Home() + QStringLiteral("/AppData/Local/Veltrane"));
    }

    void programDirOverride()
    {
        AppPaths::SetProgramDir(QStringLiteral("/tmp/elsewhere"));
        QCOMPARE(AppPaths::PictureDir(QStringLiteral("Main")), QStringLiteral("/tmp/elsewhere/Picture/Main/"));
        // The override is static and outlives this test unless replaced.
        AppPaths::SetProgramDir(QString());
        QCOMPARE(AppPaths::ProgramDir(), QCoreApplication::applicationDirPath());
    }
};

QTEST_GUILESS_MAIN(TestAppPaths)
#include "tst_apppaths.moc"
